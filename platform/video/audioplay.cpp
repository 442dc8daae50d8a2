/*
 * Plays a sample range by keeping kSoundBuffers buffers queued on the sink. PlayRange pauses the
 * device, fills every buffer from the stream, then restarts it. Each buffer the device hands back
 * through the open callback is freed, and while playing_ is set it triggers another refill.
 */
#include "platform/video/audioplay.h"

#include <algorithm>
#include <utility>

#include "platform/video/audiostream.h"

namespace platform::video {

TAudioPlay::TAudioPlay(std::unique_ptr<audio::AudioSink> device) : device_(std::move(device)) {}

TAudioPlay::~TAudioPlay() { StopSound(); }

bool TAudioPlay::PlayRange(AudioStream* Stream, std::int64_t EndSample, std::int64_t StartSample) {
  StopSound();
  if (!Stream || !Stream->isOpen()) return false;
  if (StartSample < 0) StartSample = Stream->start();
  if (EndSample < 0) EndSample = Stream->end();
  if (StartSample >= EndSample || !OpenDevice(Stream)) return false;
  // Paused while the first buffers are queued, so playback begins with all of them in place.
  device_->pause();
  start_ = next_ = StartSample;
  end_ = EndSample;
  playing_ = true;
  for (int i = 0; i < kSoundBuffers; ++i) QueueBuffer();
  device_->restart();
  return true;
}

bool TAudioPlay::OpenDevice(AudioStream* Stream) {
  sampleSize_ = Stream->header().sampleSize;
  if (sampleSize_ <= 0) return false;
  bufferSize_ = std::max(sampleSize_, kSoundBufferBytes);
  stream_ = Stream;
  return device_->open(Stream->format(),
                       [this](std::unique_ptr<audio::AudioBuffer> b) { BufferDone(std::move(b)); });
}

// A buffer with nothing left to read, or whose read came up short, is not written and goes
// at once.
bool TAudioPlay::QueueBuffer() {
  auto buffer = std::make_unique<audio::AudioBuffer>();
  // At most one buffer's whole samples, never past the range end: with sampleSize 4 and 2048
  // bytes, that is 512 samples.
  const std::int64_t n = std::min(end_ - next_, bufferSize_ / sampleSize_);
  if (n > 0 && stream_->read(next_, n, buffer->bytes)) {
    buffer->firstSample = next_;
    buffer->sampleCount = n;
    next_ += n;
    device_->write(std::move(buffer));
  }
  playing_ = true;
  return true;
}

void TAudioPlay::BufferDone(std::unique_ptr<audio::AudioBuffer> buffer) {
  buffer.reset();
  if (playing_) QueueBuffer();
}

void TAudioPlay::StopSound() {
  // Also runs from the destructor and before each play; a closed device has nothing to undo.
  if (!device_->isOpen()) return;
  playing_ = false;
  device_->reset();  // the buffers handed back are freed here
  device_->close();
}

}  // namespace platform::video
