// An AVI file opened by FFmpeg's demuxer for one of its streams: the others are discarded, so
// that reading yields only that stream's packets. Shared by the picture and the sound reader.
#pragma once

#include <string>

struct AVFormatContext;
struct AVStream;
struct AVPacket;

namespace platform::video {

class FfmpegInput {
 public:
  FfmpegInput() = default;
  ~FfmpegInput();
  FfmpegInput(const FfmpegInput&) = delete;
  FfmpegInput& operator=(const FfmpegInput&) = delete;

  // Opens the file as AVI and keeps stream `index` if FFmpeg sees it as `mediaType`
  // (AVMediaType); false otherwise.
  bool open(const std::string& path, int index, int mediaType);
  void close();
  bool isOpen() const { return format_ != nullptr; }
  AVFormatContext* format() const { return format_; }
  AVStream* stream() const;
  int index() const { return index_; }
  // The next packet of the stream into `packet`; false at the end or on an error.
  bool read(AVPacket* packet);

 private:
  AVFormatContext* format_ = nullptr;
  int index_ = -1;
};

}  // namespace platform::video
