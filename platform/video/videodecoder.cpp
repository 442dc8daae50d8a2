#include "platform/video/videodecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace platform::video {

bool imageSizeFits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
         width * height * 4 <= kMaxImageBytes;
}

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { close(); }

void VideoDecoder::close() {
  avcodec_free_context(&decoder_);
  av_frame_free(&picture_);
  av_frame_free(&rgb_);
  av_packet_free(&packet_);
  sws_freeContext(scaler_);
  scaler_ = nullptr;
  input_.close();
  table_.clear();
  image_ = QImage();
  imageSample_ = -1;
  last_ = -1;
  flushed_ = false;
  decodes_ = 0;
}

bool VideoDecoder::open(const std::string& path, int index, std::int64_t start,
                        std::int64_t length) {
  close();
  path_ = path;
  start_ = start;
  length_ = length;
  if (!input_.open(path, index, AVMEDIA_TYPE_VIDEO)) return false;
  const AVCodecParameters* par = input_.stream()->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return fail();
  decoder_ = avcodec_alloc_context3(codec);
  picture_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!decoder_ || !picture_ || !packet_ || avcodec_parameters_to_context(decoder_, par) < 0)
    return fail();
  // One thread: frame threads would hold pictures back, and frame k must cost one decode.
  decoder_->thread_count = 1;
  decoder_->pkt_timebase = input_.stream()->time_base;
  if (avcodec_open2(decoder_, codec, nullptr) < 0 || !buildTable()) return fail();
  return true;
}

bool VideoDecoder::fail() {
  close();
  return false;
}

// The samples that hold a picture, from FFmpeg's index (chunk samples; empty chunks are not
// listed but counted) or, for a file without one, from reading the stream once.
bool VideoDecoder::buildTable() {
  AVStream* st = input_.stream();
  const int n = avformat_index_get_entries_count(st);
  indexed_ = n > 0;
  for (int i = 0; i < n; ++i) {
    const AVIndexEntry* e = avformat_index_get_entry(st, i);
    if (e && e->size > 0) table_.push_back({e->timestamp, (e->flags & AVINDEX_KEYFRAME) != 0});
  }
  if (!indexed_) {
    while (input_.read(packet_)) {
      if (packet_->size > 0 && packet_->pts != AV_NOPTS_VALUE)
        table_.push_back({packet_->pts, (packet_->flags & AV_PKT_FLAG_KEY) != 0});
      av_packet_unref(packet_);
    }
    if (!input_.open(path_, input_.index(), AVMEDIA_TYPE_VIDEO)) return false;
  }
  std::stable_sort(table_.begin(), table_.end(),
                   [](const Entry& a, const Entry& b) { return a.sample < b.sample; });
  if (!table_.empty()) table_.front().key = true;  // decoding starts there in any case
  return true;
}

bool VideoDecoder::seekTo(std::size_t keyEntry) {
  avcodec_flush_buffers(decoder_);
  last_ = -1;
  flushed_ = false;
  const std::int64_t target = table_[keyEntry].sample;
  if (indexed_ && av_seek_frame(input_.format(), input_.index(), target, AVSEEK_FLAG_BACKWARD) >= 0)
    return true;
  // Without an index: read again from the start up to the key frame.
  if (!input_.open(path_, input_.index(), AVMEDIA_TYPE_VIDEO)) return false;
  while (input_.read(packet_)) {
    if (packet_->pts != AV_NOPTS_VALUE && packet_->pts >= target) {
      avcodec_send_packet(decoder_, packet_);
      av_packet_unref(packet_);
      return true;
    }
    av_packet_unref(packet_);
  }
  return false;
}

// Decodes forward until the picture of `sample` came out (true) or was passed or the stream
// ended (false).
bool VideoDecoder::decodeUntil(std::int64_t sample) {
  for (;;) {
    const int r = avcodec_receive_frame(decoder_, picture_);
    if (r == 0) {
      ++decodes_;
      std::int64_t at = picture_->best_effort_timestamp;
      if (at == AV_NOPTS_VALUE) at = picture_->pts;
      if (at == AV_NOPTS_VALUE) at = last_ + 1;
      last_ = at;
      if (at == sample) {
        const bool ok = convert(picture_);
        av_frame_unref(picture_);
        return ok;
      }
      av_frame_unref(picture_);
      if (at > sample) return false;
      continue;
    }
    if (r == AVERROR_EOF) return false;
    if (r != AVERROR(EAGAIN)) return false;
    if (flushed_) return false;
    if (input_.read(packet_)) {
      // A packet the decoder refuses loses its picture; the next ones may still decode.
      avcodec_send_packet(decoder_, packet_);
      av_packet_unref(packet_);
    } else {
      flushed_ = true;
      avcodec_send_packet(decoder_, nullptr);
    }
  }
}

bool VideoDecoder::convert(const AVFrame* f) {
  if (!imageSizeFits(f->width, f->height)) return false;
  scaler_ = sws_getCachedContext(scaler_, f->width, f->height, AVPixelFormat(f->format), f->width,
                                 f->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  // The scaler writes whole blocks of pixels, past the end of a row and of the last one, so it
  // gets a frame of FFmpeg's own with aligned rows and padding, never the image's tight rows.
  if (!rgb_ || rgb_->width != f->width || rgb_->height != f->height) {
    av_frame_free(&rgb_);
    rgb_ = av_frame_alloc();
    if (!rgb_) return false;
    rgb_->format = AV_PIX_FMT_BGRA;
    rgb_->width = f->width;
    rgb_->height = f->height;
    if (av_frame_get_buffer(rgb_, 0) < 0) {
      av_frame_free(&rgb_);
      return false;
    }
  }
  if (sws_scale(scaler_, f->data, f->linesize, 0, f->height, rgb_->data, rgb_->linesize) !=
      f->height)
    return false;
  if (image_.width() != f->width || image_.height() != f->height)
    image_ = QImage(f->width, f->height, QImage::Format_RGB32);
  if (image_.isNull()) return false;
  ++serial_;
  av_image_copy_plane(image_.bits(), int(image_.bytesPerLine()), rgb_->data[0], rgb_->linesize[0],
                      f->width * 4, f->height);
  return true;
}

const QImage* VideoDecoder::frame(std::int64_t k) {
  if (!decoder_ || k < start_ || k >= start_ + length_) return nullptr;
  // The last chunk with a picture at or before k.
  auto it = std::upper_bound(table_.begin(), table_.end(), k,
                             [](std::int64_t s, const Entry& e) { return s < e.sample; });
  if (it == table_.begin()) return nullptr;
  const std::size_t entry = std::size_t(it - table_.begin()) - 1;
  const std::int64_t sample = table_[entry].sample;
  if (sample == imageSample_) return &image_;
  std::size_t key = entry;
  while (!table_[key].key) --key;
  // Forward from the last decoded picture when no key frame lies between it and the target.
  if (flushed_ || !(last_ >= table_[key].sample && last_ < sample)) {
    if (!seekTo(key)) {
      imageSample_ = -1;
      return nullptr;
    }
  }
  imageSample_ = -1;
  if (!decodeUntil(sample)) return nullptr;
  imageSample_ = sample;
  return &image_;
}

}  // namespace platform::video
