// The sound stream of an AVI file, read by its own samples (the unit of its stream header:
// for PCM one block of all channels) and delivered as 16-bit interleaved PCM through FFmpeg's
// decoder and resampler, so that any sound FFmpeg can decode plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audiosink.h"
#include "platform/video/ffmpeginput.h"
#include "platform/video/riffheaders.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace platform::video {

class AudioStream {
 public:
  AudioStream();
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Opens FFmpeg's stream `index` with its header from the file; false when it cannot be
  // decoded.
  bool open(const std::string& path, int index, const AviStreamHeader& header);
  void close();
  bool isOpen() const { return decoder_ != nullptr; }

  const AviStreamHeader& header() const { return header_; }
  std::int64_t start() const { return header_.start; }
  std::int64_t end() const { return std::int64_t(header_.start) + header_.length; }
  const audio::PcmFormat& format() const { return format_; }

  // Appends samples [sample, sample + count) as PCM to `out`; false when they are not all
  // there (the end of the stream, a damaged chunk).
  bool read(std::int64_t sample, std::int64_t count, std::vector<std::uint8_t>& out);

 private:
  bool fail();
  // The PCM frame at which a stream sample begins.
  std::int64_t pcmFrameOf(std::int64_t sample) const;
  bool seek(std::int64_t pcmFrame);
  bool decodeMore();
  // PCM frames buffered: the silence, then pending_.
  std::int64_t buffered() const;
  // Drops the first `frames` buffered frames (the silence first).
  void drop(std::int64_t frames);

  std::string path_;
  AviStreamHeader header_;
  FfmpegInput input_;
  AVCodecContext* decoder_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwrContext* resampler_ = nullptr;
  audio::PcmFormat format_;
  // PCM not yet delivered, beginning at PCM frame pcmPos_ (-1: unknown after a seek): silence_
  // frames of silence (before sound that starts late), then the decoded pending_.
  std::int64_t silence_ = 0;
  std::vector<std::uint8_t> pending_;
  std::int64_t pcmPos_ = 0;
  bool ended_ = false;
};

}  // namespace platform::video
