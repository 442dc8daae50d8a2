/*
 * Plays PCM buffers on an ALSA playback device that is opened non-blocking and driven from the Qt
 * event loop. write() queues buffers, and feed() pushes whole frames into the device's ring until
 * the ring would block. Socket notifiers on the device's poll descriptors call feed() again when
 * the ring can take more; they are enabled only while the device is open and unpaused and buffers
 * are queued. Buffers written to the end move to finished_ and are handed to the done callback
 * from a zero-delay timer, which the shared alive_ flag keeps from touching a destroyed sink.
 */
#include "platform/audio/alsasink.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <QSocketNotifier>
#include <QTimer>
#include <utility>

namespace platform::audio {

namespace {

// Ring latency asked of the device: short enough to stop promptly, long enough not to starve.
constexpr unsigned kLatencyUs = 200000;

// A machine without a device is normal here: ALSA's complaints would only fill the terminal.
void quietErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AudioSink> makeDeviceSink() { return std::make_unique<AlsaSink>(); }

AlsaSink::AlsaSink(std::string device) : device_(std::move(device)) {}

// Clearing the flag first makes any report timer that is still posted return without touching this
// object.
AlsaSink::~AlsaSink() {
  *alive_ = false;
  close();
}

bool AlsaSink::open(const PcmFormat& format, BufferDone done) {
  // Refuses a second open while a device is held, and any format with no channels or no rate.
  if (pcm_ || format.channels <= 0 || format.sampleRate <= 0) return false;
  // The silent error handler is installed once per process, on the first open.
  static const bool quiet = [] {
    snd_lib_error_set_handler(quietErrors);
    return true;
  }();
  (void)quiet;
  // Non-blocking, so a full ring makes writei return -EAGAIN instead of stalling the GUI thread.
  if (snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    pcm_ = nullptr;
    return false;
  }
  if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                         unsigned(format.channels), unsigned(format.sampleRate), 1,
                         kLatencyUs) < 0) {
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    return false;
  }
  format_ = format;
  done_ = std::move(done);
  paused_ = false;
  // The notifiers start disabled; updateNotifiers turns them on only once there is something to
  // feed.
  const int count = snd_pcm_poll_descriptors_count(pcm_);
  std::vector<pollfd> fds(std::size_t(count > 0 ? count : 0));
  if (count > 0) snd_pcm_poll_descriptors(pcm_, fds.data(), unsigned(count));
  for (const pollfd& p : fds) {
    const auto type = (p.events & POLLOUT) ? QSocketNotifier::Write : QSocketNotifier::Read;
    auto n = std::make_unique<QSocketNotifier>(p.fd, type);
    n->setEnabled(false);
    QObject::connect(n.get(), &QSocketNotifier::activated, [this] { feed(); });
    notifiers_.push_back(std::move(n));
  }
  return true;
}

void AlsaSink::pause() {
  paused_ = true;
  updateNotifiers();
}

void AlsaSink::restart() {
  paused_ = false;
  feed();
}

bool AlsaSink::write(std::unique_ptr<AudioBuffer> buffer) {
  // A buffer smaller than one frame is refused: with stereo, bytesPerFrame is 4, so a 3-byte
  // buffer is rejected and freed.
  if (!pcm_ || !buffer || buffer->bytes.size() < std::size_t(format_.bytesPerFrame())) return false;
  queue_.push_back(std::move(buffer));
  if (!paused_) feed();
  return true;
}

void AlsaSink::feed() {
  if (!pcm_) return;
  const std::size_t frameBytes = std::size_t(format_.bytesPerFrame());
  while (!paused_ && !queue_.empty()) {
    AudioBuffer& b = *queue_.front();
    // Only whole frames are written: a 10-byte stereo buffer with nothing written yet gives 2
    // frames (8 bytes), and the 2 bytes left over are never sent.
    const std::size_t frames = (b.bytes.size() - writtenBytes_) / frameBytes;
    snd_pcm_sframes_t n =
        frames ? snd_pcm_writei(pcm_, b.bytes.data() + writtenBytes_, snd_pcm_uframes_t(frames))
               : 0;
    // The ring is full; the enabled notifiers will call feed again when it has room.
    if (n == -EAGAIN) break;
    if (n < 0) {
      // An underrun or a suspended device: start the ring again; give up on anything else.
      if (snd_pcm_recover(pcm_, int(n), 1) < 0) break;
      continue;
    }
    // A short write only advances the offset, so the next pass resumes in the middle of this
    // buffer.
    writtenBytes_ += std::size_t(n) * frameBytes;
    // Fewer than a frame's bytes remaining counts as done, and the offset is reset for the next
    // buffer.
    if (b.bytes.size() - writtenBytes_ < frameBytes) {
      writtenBytes_ = 0;
      finished_.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
  }
  updateNotifiers();
  // Done buffers are reported from the event loop, never inside write() or restart().
  if (!finished_.empty() && !reportPosted_) {
    reportPosted_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, [this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      reportDone();
    });
  }
}

void AlsaSink::reportDone() {
  reportPosted_ = false;
  // The list is moved out before any callback runs; buffers that a receiver's own write finishes
  // then land in a fresh finished_ and post a new report.
  std::vector<std::unique_ptr<AudioBuffer>> done = std::move(finished_);
  finished_.clear();
  for (auto& b : done)
    if (done_) {
      // A copy, because the receiver may close the sink, which drops done_; after that, the
      // remaining buffers are freed unreported.
      const BufferDone receiver = done_;
      receiver(std::move(b));
    }
}

void AlsaSink::updateNotifiers() {
  const bool want = pcm_ && !paused_ && !queue_.empty();
  for (auto& n : notifiers_) n->setEnabled(want);
}

// Finished but unreported buffers come back too, so none of them is reported after a reset; drop
// empties the ring and prepare readies the device for new writes.
std::vector<std::unique_ptr<AudioBuffer>> AlsaSink::reset() {
  std::vector<std::unique_ptr<AudioBuffer>> back;
  for (auto& b : finished_) back.push_back(std::move(b));
  finished_.clear();
  for (auto& b : queue_) back.push_back(std::move(b));
  queue_.clear();
  writtenBytes_ = 0;
  if (pcm_) {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }
  updateNotifiers();
  return back;
}

void AlsaSink::close() {
  // What reset hands back is discarded; the notifiers go before the device is closed.
  reset();
  notifiers_.clear();
  if (pcm_) snd_pcm_close(pcm_);
  pcm_ = nullptr;
  done_ = nullptr;
  paused_ = false;
}

}  // namespace platform::audio
