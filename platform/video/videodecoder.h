// Frame-exact pictures of an AVI video stream through FFmpeg. Frame k is the stream's sample k:
// the picture of the last chunk at or before k, so that an empty chunk repeats the frame before
// it. A jump seeks to the key frame before the wanted one and decodes forward; the next frame
// after the last one costs one decode.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/ffmpeginput.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform::video {

// The largest picture we decode: a 32-bit image of at most this many bytes (Qt's own limit
// for images it reads).
constexpr std::int64_t kMaxImageBytes = std::int64_t(256) << 20;
bool imageSizeFits(std::int64_t width, std::int64_t height);

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens FFmpeg's stream `index` of the file; the stream's samples run from `start` for
  // `length`. False when FFmpeg cannot read it or has no decoder for it.
  bool open(const std::string& path, int index, std::int64_t start, std::int64_t length);
  void close();
  bool isOpen() const { return decoder_ != nullptr; }

  // Frame k as a 32-bit RGB image of the decoded size, or nullptr when there is none or it
  // cannot be decoded. Valid until the next call.
  const QImage* frame(std::int64_t k);
  // Pictures decoded since opening (for tests and benchmarks).
  std::int64_t decodes() const { return decodes_; }
  // Grows with every picture converted, so that a copy made of the image can tell it is stale.
  std::int64_t imageSerial() const { return serial_; }

 private:
  struct Entry {
    std::int64_t sample = 0;
    bool key = false;
  };
  bool fail();
  bool buildTable();
  bool seekTo(std::size_t keyEntry);
  bool decodeUntil(std::int64_t sample);
  bool convert(const AVFrame* frame);

  std::string path_;
  FfmpegInput input_;
  AVCodecContext* decoder_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* rgb_ = nullptr;  // the scaler's output, copied into image_
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::int64_t start_ = 0, length_ = 0;
  std::vector<Entry> table_;
  bool indexed_ = false;    // FFmpeg can seek by its index
  std::int64_t last_ = -1;  // sample of the last decoded picture, -1 after a seek
  bool flushed_ = false;    // the end of the stream was sent to the decoder
  QImage image_;
  std::int64_t imageSample_ = -1;  // the sample image_ shows, -1 none
  std::int64_t decodes_ = 0;
  std::int64_t serial_ = 0;
};

}  // namespace platform::video
