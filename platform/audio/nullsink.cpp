/*
 * Implements the test sink: open checks the accepts flag and the format, and write keeps a copy of
 * each buffer in written_ and queues it. Nothing plays until advanceClock turns milliseconds into
 * whole-frame bytes and consumes the queue from the front. playedBytes_ carries the position
 * inside the front buffer from one advance to the next.
 */
#include "platform/audio/nullsink.h"

#include <utility>

namespace platform::audio {

NullSink::~NullSink() { close(); }

bool NullSink::open(const PcmFormat& format, BufferDone done) {
  if (!accepts_ || open_ || format.channels <= 0 || format.sampleRate <= 0) return false;
  open_ = true;
  paused_ = false;
  // opens_ counts successful opens only.
  ++opens_;
  format_ = format;
  done_ = std::move(done);
  return true;
}

bool NullSink::write(std::unique_ptr<AudioBuffer> buffer) {
  if (!open_ || !buffer || buffer->bytes.size() < std::size_t(format_.bytesPerFrame()))
    return false;
  written_.push_back({buffer->firstSample, buffer->sampleCount, buffer->bytes});
  queue_.push_back(std::move(buffer));
  return true;
}

std::vector<std::unique_ptr<AudioBuffer>> NullSink::reset() {
  std::vector<std::unique_ptr<AudioBuffer>> back;
  for (auto& b : queue_) back.push_back(std::move(b));
  queue_.clear();
  playedBytes_ = 0;
  return back;
}

void NullSink::close() {
  reset();
  open_ = false;
  paused_ = false;
  done_ = nullptr;
}

void NullSink::advanceClock(int ms) {
  if (!open_ || paused_ || ms <= 0) return;
  // At 44100 Hz stereo, 10 ms gives 441 frames × 4 = 1764 bytes; the division truncates to whole
  // frames.
  std::size_t bytes = std::size_t(std::int64_t(ms) * format_.sampleRate / 1000) *
                      std::size_t(format_.bytesPerFrame());
  std::vector<std::unique_ptr<AudioBuffer>> played;
  while (!queue_.empty() && bytes > 0) {
    const std::size_t left = queue_.front()->bytes.size() - playedBytes_;
    // A partly played buffer stays at the front with its position advanced.
    if (bytes < left) {
      playedBytes_ += bytes;
      break;
    }
    bytes -= left;
    // Bytes left over after a finished buffer go on to the next one.
    playedBytes_ = 0;
    played.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  // Reported after the clock moved, so that buffers queued in reply wait for the next advance.
  for (auto& b : played) {
    if (done_) {
      // A copy: the receiver may close the sink, which drops done_.
      const BufferDone done = done_;
      done(std::move(b));
    }
  }
}

}  // namespace platform::audio
