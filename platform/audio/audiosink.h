// Sound output behind a small interface, in the manner of the original platform's wave output:
// buffers are queued on an open device and come back one by one when played.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// Signed 16-bit little-endian samples, channels interleaved.
struct PcmFormat {
  int channels = 0;
  int sampleRate = 0;
  int bytesPerFrame() const { return 2 * channels; }
  friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

struct AudioBuffer {
  std::vector<std::uint8_t> bytes;
  // The samples of the source that the buffer holds, for whoever watches the queue.
  std::int64_t firstSample = 0;
  std::int64_t sampleCount = 0;
};

class AudioSink {
 public:
  // Receives each played buffer back, on the GUI thread from the event loop (or the test's
  // clock), never from inside a call of the sink.
  using BufferDone = std::function<void(std::unique_ptr<AudioBuffer>)>;

  virtual ~AudioSink() = default;
  // False when there is no device or it refuses the format.
  virtual bool open(const PcmFormat& format, BufferDone done) = 0;
  virtual bool isOpen() const = 0;
  // While paused, queued buffers wait.
  virtual void pause() = 0;
  virtual void restart() = 0;
  // Queues the buffer behind the others; false (and the buffer freed) when the device is not
  // open or the buffer holds no whole frame.
  virtual bool write(std::unique_ptr<AudioBuffer> buffer) = 0;
  // Stops at once and hands back every queued buffer; none of them is reported as done.
  virtual std::vector<std::unique_ptr<AudioBuffer>> reset() = 0;
  // Resets, frees what reset handed back, and closes.
  virtual void close() = 0;
};

// The sound device of this machine (ALSA's default device).
std::unique_ptr<AudioSink> makeDeviceSink();

}  // namespace platform::audio
