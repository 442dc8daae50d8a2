#include "platform/video/ffmpeginput.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform::video {

FfmpegInput::~FfmpegInput() { close(); }

bool FfmpegInput::open(const std::string& path, int index, int mediaType) {
  close();
  // Bad files are ours to judge; FFmpeg's complaints would only fill the terminal.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  const AVInputFormat* avi = av_find_input_format("avi");
  if (!avi) return false;
  // The name comes from a project file: it is a local file, never one of FFmpeg's other
  // protocols ("pipe:", "http:", ...).
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const std::string url = "file:" + path;
  const int r = avformat_open_input(&format_, url.c_str(), avi, &options);
  av_dict_free(&options);
  if (r < 0) {
    format_ = nullptr;
    return false;
  }
  if (index < 0 || unsigned(index) >= format_->nb_streams ||
      format_->streams[index]->codecpar->codec_type != mediaType) {
    close();
    return false;
  }
  index_ = index;
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (int(i) != index) format_->streams[i]->discard = AVDISCARD_ALL;
  return true;
}

void FfmpegInput::close() {
  if (format_) avformat_close_input(&format_);
  format_ = nullptr;
  index_ = -1;
}

AVStream* FfmpegInput::stream() const { return format_ ? format_->streams[index_] : nullptr; }

bool FfmpegInput::read(AVPacket* packet) {
  if (!format_) return false;
  while (av_read_frame(format_, packet) >= 0) {
    if (packet->stream_index == index_) return true;
    av_packet_unref(packet);
  }
  return false;
}

}  // namespace platform::video
