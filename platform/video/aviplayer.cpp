/*
 * Plays an AVI's first video stream by frame number, with its first sound stream alongside.
 * OpenFile reads the headers, opens the picture decoder and, when there is one, the sound stream.
 * Play sets the range and starts the timer. Each Tick runs CheckEnd, which wraps to the start or
 * stops once the count runs out, and then advances position_. Sound ranges follow the same frames,
 * converted through milliseconds into audio samples. DrawFrame fetches the decoded picture at
 * position_, so nothing is drawn by the tick itself.
 */
#include "platform/video/aviplayer.h"

#include <QImage>
#include <limits>
#include <utility>

#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/video/audioplay.h"
#include "platform/video/audiostream.h"
#include "platform/video/frametimer.h"
#include "platform/video/muldiv.h"
#include "platform/video/videodecoder.h"

namespace platform::video {

// A null timer or sink gets the default, so timer_ and audioPlay_ are never null afterwards.
TDCAVIPlayer::TDCAVIPlayer(std::unique_ptr<FrameTimer> timer,
                           std::unique_ptr<audio::AudioSink> sink)
    : decoder_(std::make_unique<VideoDecoder>()),
      sound_(std::make_unique<AudioStream>()),
      timer_(timer ? std::move(timer) : makePreciseFrameTimer()),
      audioPlay_(std::make_unique<TAudioPlay>(sink ? std::move(sink) : audio::makeDeviceSink())) {}

TDCAVIPlayer::~TDCAVIPlayer() {
  // The callbacks are cleared first, so the Stop and CloseFile below run no owner code on a
  // half-destroyed player.
  OnOpen = OnClose = OnStart = OnStop = nullptr;
  Stop();
  CloseFile();
  audioPlay_.reset();
}

audio::AudioSink& TDCAVIPlayer::soundDevice() { return audioPlay_->device(); }

std::int64_t TDCAVIPlayer::decodes() const { return decoder_->decodes(); }

// Gives milliseconds per frame, rounded: scale 1 and rate 15 give 1000/15 = 66.7, so 67. A result
// below 1 (0 for very high rates, -1 from MulDiv) means Play starts no timer. With no file open,
// the last delay_ is kept.
int TDCAVIPlayer::ComputeDelay() const {
  if (!video_) return delay_;
  return MulDiv(std::int32_t(video_->scale), 1000, std::int32_t(video_->rate));
}

// Every failed step returns with nothing open and isOpen_ false. Only the first "vids" stream is
// used.
void TDCAVIPlayer::OpenFile() {
  if (fileName_.empty()) return;
  const std::optional<std::string> path = files::resolveExisting(fileName_);
  if (!path) return;
  const std::optional<AviHeaders> headers = readAviHeadersFromFile(*path);
  if (!headers) return;
  const int v = headers->firstStream("vids");
  if (v < 0) return;
  const AviStreamHeader& h = headers->streams[std::size_t(v)];
  // A stream without a format, without a rate, or whose pictures no image can hold stays shut;
  // so does one whose frame numbers leave the integer range.
  constexpr std::int64_t kMaxFrame = std::numeric_limits<std::int32_t>::max();
  // Capping start + length at the int32 maximum keeps the int casts below exact. For example,
  // start 10 with length 2147483647 is rejected.
  if (!h.hasFormat || h.rate == 0 || !imageSizeFits(h.frameWidth(), h.frameHeight()) ||
      !imageSizeFits(h.formatWidth, h.formatHeight) ||
      std::int64_t(h.start) + std::int64_t(h.length) > kMaxFrame)
    return;
  if (!decoder_->open(*path, v, h.start, h.length)) return;
  const int a = headers->firstStream("auds");
  // A sound stream that fails to open does not keep the file shut. PlaySoundPart checks
  // sound_->isOpen() instead.
  if (a >= 0) sound_->open(*path, a, headers->streams[std::size_t(a)]);
  video_ = h;
  frameCount_ = int(h.length);
  frameWidth_ = h.frameWidth();
  frameHeight_ = h.frameHeight();
  startFrame_ = int(h.start);
  stopFrame_ = int(h.length) - 1;
  delay_ = ComputeDelay();
  position_ = startFrame_;
  isOpen_ = true;
  // This must come after isOpen_ is set, since AdjustSize does nothing while closed.
  AdjustSize();
  if (OnOpen) OnOpen();
}

void TDCAVIPlayer::CloseFile() {
  if (!isOpen_) return;
  // Playback stops before the decoder closes, so no tick or sound outlives the file.
  if (active_) Stop();
  decoder_->close();
  sound_->close();
  video_.reset();
  stretched_.reset();
  isOpen_ = false;
  frameCount_ = 0;
  if (OnClose) OnClose();
}

void TDCAVIPlayer::SetFileName(const std::string& Value) {
  if (Value == fileName_) return;
  fileName_ = Value;
  const bool wasActive = active_;
  CloseFile();
  OpenFile();
  // This resumes playback over the stored range. If the new file failed to open, Play returns
  // early and active_ stays false.
  if (wasActive) SetActive(true);
}

void TDCAVIPlayer::Play(int FromFrame, int ToFrame, int Count) {
  // Stop comes first so a running playback ends with its OnStop before the new range is set.
  // SetPosition clamps FromFrame against the open stream.
  Stop();
  if (!isOpen_) return;
  SetStartFrame(FromFrame);
  SetPosition(FromFrame);
  SetStopFrame(ToFrame);
  // With Count 2, the first arrival at stopFrame_ leaves 1 and wraps; the second reaches 0 and
  // stops. A Count of 0 or less is never decremented, so playback loops without end.
  remaining_ = Count;
  delay_ = ComputeDelay();
  if (OnStart) OnStart();
  active_ = true;
  // Sound starts at the current frame before the first tick arrives.
  PlaySoundPart(position_, stopFrame_);
  // The tick only moves the position; the owner draws the frame when it paints.
  if (delay_ >= 1) timer_->start(delay_, [this] { Tick(); });
}

void TDCAVIPlayer::Stop() {
  // The timer is stopped even when inactive, but OnStop fires only when playback was running.
  if (timer_->isActive()) timer_->stop();
  if (!active_) return;
  StopSoundPart();
  active_ = false;
  if (OnStop) OnStop();
}

void TDCAVIPlayer::SetActive(bool Value) {
  if (Value == active_) return;
  if (Value)
    Play(startFrame_, stopFrame_, repetitions_);
  else
    Stop();
}

void TDCAVIPlayer::SetPosition(int Value) {
  // An equal value returns without stopping playback.
  if (Value == position_) return;
  Stop();
  ClampFrame(Value);
  position_ = Value;
}

void TDCAVIPlayer::ClampFrame(int& Frame) const {
  // While closed, nothing is clamped, so values set before opening are kept as they are. With 10
  // frames, 12 becomes 9 and -3 becomes 0.
  if (!isOpen_) return;
  if (Frame > frameCount_ - 1) Frame = frameCount_ - 1;
  if (Frame < 0) Frame = 0;
}

void TDCAVIPlayer::SetStartFrame(int Value) {
  ClampFrame(Value);
  startFrame_ = Value;
}

void TDCAVIPlayer::SetStopFrame(int Value) {
  ClampFrame(Value);
  stopFrame_ = Value;
}

void TDCAVIPlayer::SetAutoSize(bool Value) {
  if (Value == autoSize_) return;
  autoSize_ = Value;
  AdjustSize();
}

void TDCAVIPlayer::SetPlaySound(bool Value) {
  // The flag is stored even while idle, for the next Play. While playing, sound restarts from the
  // current frame to the stop frame.
  playSound_ = Value;
  if (!active_) return;
  if (Value)
    PlaySoundPart(position_, stopFrame_);
  else
    StopSoundPart();
}

void TDCAVIPlayer::SetBounds(int Width, int Height) {
  width_ = Width;
  height_ = Height;
  AdjustSize();
}

void TDCAVIPlayer::AdjustSize() {
  // While open with AutoSize, the frame size overrides any size given through SetBounds.
  if (!autoSize_ || !isOpen_) return;
  width_ = frameWidth_;
  height_ = frameHeight_;
}

void TDCAVIPlayer::Tick() {
  // CheckEnd runs before the increment. A wrap sets startFrame_ - 1, so the increment lands on the
  // start frame: with start 0 and stop 4, a tick at 4 gives -1 and then 0.
  CheckEnd();
  ++position_;
}

void TDCAVIPlayer::CheckEnd() {
  if (position_ < stopFrame_) return;
  if (remaining_ > 0) {
    --remaining_;
    if (remaining_ == 0) {
      Stop();
      return;
    }
  }
  position_ = startFrame_ - 1;
  // Each repetition replays the sound of the whole range.
  PlaySoundPart(startFrame_, stopFrame_);
}

namespace {

// A stream's sample at a time and back, in whole milliseconds, bounded by the stream. Header
// fields are 32-bit, so the products need more than 64 bits.
using Wide = __int128;

// Bounds a sample to [start, start + length], with the end included.
std::int64_t clampSample(Wide sample, const AviStreamHeader& s) {
  const std::int64_t end = std::int64_t(s.start) + s.length;
  return sample < s.start ? s.start : sample > end ? end : std::int64_t(sample);
}

Wide sampleToTime(std::int64_t sample, const AviStreamHeader& s) {
  // With video scale 1 and rate 25, frame 50 gives 50 * 1 * 1000 / 25 = 2000 ms. The division
  // truncates.
  return Wide(clampSample(sample, s)) * s.scale * 1000 / s.rate;
}

std::int64_t timeToSample(Wide ms, const AviStreamHeader& s) {
  // With audio scale 1 and rate 22050, 2000 ms gives 2000 * 22050 / 1000 = 44100 samples.
  return clampSample(ms * s.rate / (Wide(s.scale) * 1000), s);
}

}  // namespace

void TDCAVIPlayer::PlaySoundPart(int From, int To) {
  if (!sound_->isOpen() || !playSound_ || !video_) return;
  const AviStreamHeader& a = sound_->header();
  // Frames go to milliseconds on the video stream's clock, then to samples on the sound stream's
  // clock.
  const std::int64_t startSample = timeToSample(sampleToTime(From, *video_), a);
  const std::int64_t endSample = timeToSample(sampleToTime(To, *video_), a);
  audioPlay_->PlayRange(sound_.get(), endSample, startSample);
}

void TDCAVIPlayer::StopSoundPart() { audioPlay_->StopSound(); }

void TDCAVIPlayer::DrawFrame(gdi::DeviceContext& DC, int X, int Y) {
  if (!isOpen_) return;
  const QImage* frame = decoder_->frame(position_);
  if (!frame) return;
  const int srcW = frameWidth_, srcH = frameHeight_;
  const int dstW = stretch_ ? width_ : srcW, dstH = stretch_ ? height_ : srcH;
  if (dstW <= 0 || dstH <= 0) return;
  // The header's frame rectangle may differ in size from the decoded picture.
  const bool whole = srcW == frame->width() && srcH == frame->height();
  // The direct blit is used only for an unstretched frame whose picture has exactly the frame's
  // size.
  if (dstW == srcW && dstH == srcH && whole) {
    DC.bitBlt(X, Y, srcW, srcH, *frame, 0, 0, gdi::Rop3::SrcCopy);
    return;
  }
  // The halftone stretch of the original becomes an area-averaging scale; the result is kept
  // while the frame and the size stay, since the owner draws on every step.
  if (!stretched_ || stretchedDecodes_ != decoder_->imageSerial() || stretched_->width() != dstW ||
      stretched_->height() != dstH) {
    // A frame rectangle beyond the decoded picture is filled black.
    const QImage source = whole ? *frame : frame->copy(0, 0, srcW, srcH);
    stretched_ = std::make_unique<QImage>(
        source.scaled(dstW, dstH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    stretchedDecodes_ = decoder_->imageSerial();
  }
  DC.bitBlt(X, Y, dstW, dstH, *stretched_, 0, 0, gdi::Rop3::SrcCopy);
}

}  // namespace platform::video
