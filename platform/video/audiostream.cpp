#include "platform/video/audiostream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace platform::video {

namespace {

// A jump ahead by at most this many PCM frames decodes through instead of seeking.
constexpr std::int64_t kDecodeThrough = 1 << 16;
constexpr std::int64_t kMaxFramesPerSample = 1 << 16;
// A read fills one sound buffer, a fraction of a second; one of more PCM frames than this
// comes from damaged header fields and is refused.
constexpr std::int64_t kMaxReadFrames = 1 << 20;

}  // namespace

AudioStream::AudioStream() = default;

AudioStream::~AudioStream() { close(); }

void AudioStream::close() {
  avcodec_free_context(&decoder_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  swr_free(&resampler_);
  input_.close();
  silence_ = 0;
  pending_.clear();
  pcmPos_ = 0;
  ended_ = false;
}

bool AudioStream::fail() {
  close();
  return false;
}

bool AudioStream::open(const std::string& path, int index, const AviStreamHeader& header) {
  close();
  path_ = path;
  header_ = header;
  if (header.rate == 0 || header.scale == 0) return false;
  if (!input_.open(path, index, AVMEDIA_TYPE_AUDIO)) return false;
  const AVCodecParameters* par = input_.stream()->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return fail();
  decoder_ = avcodec_alloc_context3(codec);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!decoder_ || !frame_ || !packet_ || avcodec_parameters_to_context(decoder_, par) < 0)
    return fail();
  decoder_->thread_count = 1;
  decoder_->pkt_timebase = input_.stream()->time_base;
  if (avcodec_open2(decoder_, codec, nullptr) < 0) return fail();
  const int channels = decoder_->ch_layout.nb_channels;
  if (channels <= 0 || channels > 8 || decoder_->sample_rate <= 0) return fail();
  format_ = {channels, decoder_->sample_rate};
  // A stream sample stands for a block of sound; one of minutes is no sound we can queue.
  if (pcmFrameOf(1) > kMaxFramesPerSample) return fail();
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, channels);
  const int r = swr_alloc_set_opts2(&resampler_, &layout, AV_SAMPLE_FMT_S16, format_.sampleRate,
                                    &decoder_->ch_layout, decoder_->sample_fmt,
                                    decoder_->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&layout);
  if (r < 0 || swr_init(resampler_) < 0) return fail();
  return true;
}

std::int64_t AudioStream::pcmFrameOf(std::int64_t sample) const {
  // Sample s begins at s * scale / rate seconds.
  return av_rescale_rnd(sample, std::int64_t(header_.scale) * format_.sampleRate, header_.rate,
                        AV_ROUND_DOWN);
}

bool AudioStream::seek(std::int64_t pcmFrame) {
  avcodec_flush_buffers(decoder_);
  silence_ = 0;
  pending_.clear();
  ended_ = false;
  pcmPos_ = -1;
  const AVRational tb = input_.stream()->time_base;
  const std::int64_t ts = av_rescale_q(pcmFrame, AVRational{1, format_.sampleRate}, tb);
  if (av_seek_frame(input_.format(), input_.index(), ts, AVSEEK_FLAG_BACKWARD) < 0 &&
      !input_.open(path_, input_.index(), AVMEDIA_TYPE_AUDIO))
    return false;
  // A seek that lands behind the target starts over from the beginning.
  if (!decodeMore()) return false;
  if (pcmPos_ > pcmFrame) {
    avcodec_flush_buffers(decoder_);
    pending_.clear();
    ended_ = false;
    pcmPos_ = -1;
    if (!input_.open(path_, input_.index(), AVMEDIA_TYPE_AUDIO) || !decodeMore()) return false;
    // Sound that starts late is preceded by silence, counted rather than held: a damaged
    // time stamp may put the start beyond any memory.
    if (pcmPos_ > pcmFrame) {
      silence_ = pcmPos_ - pcmFrame;
      pcmPos_ = pcmFrame;
    }
  }
  return true;
}

// Decodes at least one more frame into pending_; false at the end of the stream.
bool AudioStream::decodeMore() {
  while (!ended_) {
    const int r = avcodec_receive_frame(decoder_, frame_);
    if (r == 0) {
      if (pcmPos_ < 0) {
        std::int64_t ts = frame_->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = frame_->pts;
        pcmPos_ = ts == AV_NOPTS_VALUE ? 0
                                       : av_rescale_q(ts, input_.stream()->time_base,
                                                      AVRational{1, format_.sampleRate});
      }
      const int maxOut = swr_get_out_samples(resampler_, frame_->nb_samples);
      if (maxOut < 0) return false;
      const std::size_t before = pending_.size();
      pending_.resize(before + std::size_t(maxOut) * format_.bytesPerFrame());
      std::uint8_t* out = pending_.data() + before;
      const int got =
          swr_convert(resampler_, &out, maxOut,
                      const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples);
      av_frame_unref(frame_);
      pending_.resize(before + std::size_t(std::max(got, 0)) * format_.bytesPerFrame());
      if (got > 0) return true;
      continue;
    }
    if (r != AVERROR(EAGAIN)) {
      ended_ = true;
      break;
    }
    if (input_.read(packet_)) {
      avcodec_send_packet(decoder_, packet_);
      av_packet_unref(packet_);
    } else {
      avcodec_send_packet(decoder_, nullptr);
    }
  }
  return false;
}

std::int64_t AudioStream::buffered() const {
  return silence_ + std::int64_t(pending_.size() / std::size_t(format_.bytesPerFrame()));
}

void AudioStream::drop(std::int64_t frames) {
  const std::int64_t silent = std::min(silence_, frames);
  silence_ -= silent;
  const std::size_t bytes = std::size_t(frames - silent) * std::size_t(format_.bytesPerFrame());
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(bytes));
  pcmPos_ += frames;
}

bool AudioStream::read(std::int64_t sample, std::int64_t count, std::vector<std::uint8_t>& out) {
  if (!decoder_ || count <= 0) return false;
  const std::int64_t from = pcmFrameOf(sample), to = pcmFrameOf(sample + count);
  if (to - from > kMaxReadFrames) return false;
  const std::size_t frameBytes = std::size_t(format_.bytesPerFrame());
  if (pcmPos_ < 0 || from < pcmPos_ || from - pcmPos_ - kDecodeThrough > buffered()) {
    if (!seek(from)) return false;
  }
  // Drop what lies before the range, decoding through a short gap.
  while (buffered() < from - pcmPos_)
    if (!decodeMore()) return false;
  drop(from - pcmPos_);
  while (buffered() < to - from)
    if (!decodeMore()) return false;
  const std::int64_t silent = std::min(silence_, to - from);
  out.insert(out.end(), std::size_t(silent) * frameBytes, 0);
  const std::size_t sound = std::size_t(to - from - silent) * frameBytes;
  out.insert(out.end(), pending_.begin(), pending_.begin() + std::ptrdiff_t(sound));
  drop(to - from);
  return true;
}

}  // namespace platform::video
