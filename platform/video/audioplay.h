// Plays a range of samples of a sound stream on a sound device: eight buffers in flight, each
// one refilled from the stream when the device hands it back, until the range is exhausted.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audiosink.h"

namespace platform::video {

class AudioStream;

// Bytes of one buffer at least, and the buffers kept queued.
constexpr std::int64_t kSoundBufferBytes = 2048;
constexpr int kSoundBuffers = 8;

class TAudioPlay {
 public:
  explicit TAudioPlay(std::unique_ptr<audio::AudioSink> device);
  ~TAudioPlay();
  TAudioPlay(const TAudioPlay&) = delete;
  TAudioPlay& operator=(const TAudioPlay&) = delete;

  // Plays samples [StartSample, EndSample) of the stream, stopping a playing sound first; a
  // negative start is the stream's start, a negative end its end. False when the range is
  // empty or the device cannot be opened.
  bool PlayRange(AudioStream* Stream, std::int64_t EndSample, std::int64_t StartSample);
  void StopSound();
  bool Playing() const { return playing_; }
  audio::AudioSink& device() { return *device_; }

 private:
  bool OpenDevice(AudioStream* Stream);
  bool QueueBuffer();
  void BufferDone(std::unique_ptr<audio::AudioBuffer> buffer);

  std::int64_t bufferSize_ = 0;
  AudioStream* stream_ = nullptr;
  std::int64_t sampleSize_ = 0;
  std::int64_t end_ = 0;
  bool playing_ = false;
  std::unique_ptr<audio::AudioSink> device_;
  std::int64_t start_ = 0;
  std::int64_t next_ = 0;
};

}  // namespace platform::video
