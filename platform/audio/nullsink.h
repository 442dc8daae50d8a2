// A sound device that plays nothing: it accepts every format, keeps a record of each buffer
// written, and plays on a clock that its owner advances, so that tests see every buffer and
// decide when one is done.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/audiosink.h"

namespace platform::audio {

class NullSink : public AudioSink {
 public:
  struct Record {
    std::int64_t firstSample = 0;
    std::int64_t sampleCount = 0;
    std::vector<std::uint8_t> bytes;
  };

  // `accepts` false plays a machine without a device: open fails.
  explicit NullSink(bool accepts = true) : accepts_(accepts) {}
  ~NullSink() override;

  bool open(const PcmFormat& format, BufferDone done) override;
  bool isOpen() const override { return open_; }
  void pause() override { paused_ = true; }
  void restart() override { paused_ = false; }
  bool write(std::unique_ptr<AudioBuffer> buffer) override;
  std::vector<std::unique_ptr<AudioBuffer>> reset() override;
  void close() override;

  // Plays `ms` milliseconds of the queue (nothing while paused or closed) and then reports the
  // buffers that were played to the end, oldest first.
  void advanceClock(int ms);

  const std::vector<Record>& written() const { return written_; }
  void clearWritten() { written_.clear(); }
  std::size_t queued() const { return queue_.size(); }
  bool paused() const { return paused_; }
  int opens() const { return opens_; }
  const PcmFormat& format() const { return format_; }

 private:
  bool accepts_;
  bool open_ = false;
  bool paused_ = false;
  int opens_ = 0;
  PcmFormat format_;
  BufferDone done_;
  std::deque<std::unique_ptr<AudioBuffer>> queue_;
  std::size_t playedBytes_ = 0;  // of the first queued buffer
  std::vector<Record> written_;
};

}  // namespace platform::audio
