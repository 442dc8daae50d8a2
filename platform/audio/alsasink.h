// The sound device through ALSA. Buffers go into the device's ring as it takes them (served by
// socket notifiers on the GUI thread); a buffer is done when the ring has taken all of it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audiosink.h"

class QSocketNotifier;
typedef struct _snd_pcm snd_pcm_t;

namespace platform::audio {

class AlsaSink : public AudioSink {
 public:
  explicit AlsaSink(std::string device = "default");
  ~AlsaSink() override;
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  bool open(const PcmFormat& format, BufferDone done) override;
  bool isOpen() const override { return pcm_ != nullptr; }
  void pause() override;
  void restart() override;
  bool write(std::unique_ptr<AudioBuffer> buffer) override;
  std::vector<std::unique_ptr<AudioBuffer>> reset() override;
  void close() override;

 private:
  void feed();
  void updateNotifiers();
  void reportDone();

  std::string device_;
  snd_pcm_t* pcm_ = nullptr;
  PcmFormat format_;
  BufferDone done_;
  bool paused_ = false;
  std::deque<std::unique_ptr<AudioBuffer>> queue_;
  std::size_t writtenBytes_ = 0;  // of the first queued buffer
  std::vector<std::unique_ptr<AudioBuffer>> finished_;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
  bool reportPosted_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::audio
