// The AVI player of a video element: it opens an AVI file, knows its frame count, frame size
// and milliseconds per frame, draws the current frame into a device context, and plays a range
// of frames on its own timer with the file's sound. It is never shown, so it has no window:
// it keeps a control's size (100 x 50 when new) for stretching, and draws only opaquely.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audiosink.h"
#include "platform/video/riffheaders.h"

class QImage;

namespace platform::gdi {
class DeviceContext;
}

namespace platform::video {

class AudioStream;
class FrameTimer;
class TAudioPlay;
class VideoDecoder;

class TDCAVIPlayer {
 public:
  // Without a timer the player ticks on a precise QTimer; without a sink it plays on the
  // machine's sound device.
  explicit TDCAVIPlayer(std::unique_ptr<FrameTimer> timer = nullptr,
                        std::unique_ptr<audio::AudioSink> sink = nullptr);
  ~TDCAVIPlayer();
  TDCAVIPlayer(const TDCAVIPlayer&) = delete;
  TDCAVIPlayer& operator=(const TDCAVIPlayer&) = delete;

  bool Active() const { return active_; }
  void SetActive(bool Value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  bool Center() const { return center_; }
  void SetCenter(bool Value) { center_ = Value; }
  int Delay() const { return delay_; }
  const std::string& FileName() const { return fileName_; }
  // Closes the current file and opens the new one (when the name changes).
  void SetFileName(const std::string& Value);
  bool PlaySound() const { return playSound_; }
  void SetPlaySound(bool Value);
  int Repetitions() const { return repetitions_; }
  void SetRepetitions(int Value) { repetitions_ = Value; }
  int StartFrame() const { return startFrame_; }
  void SetStartFrame(int Value);
  int StopFrame() const { return stopFrame_; }
  void SetStopFrame(int Value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value) { stretch_ = Value; }
  int Position() const { return position_; }
  // Stops playing and moves to the frame, clamped to the open stream.
  void SetPosition(int Value);
  // Frames of the open stream; 0 without one.
  int FrameCount() const { return frameCount_; }
  bool IsOpen() const { return isOpen_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int Value) { SetBounds(Value, height_); }
  void SetHeight(int Value) { SetBounds(width_, Value); }
  void SetBounds(int Width, int Height);

  std::function<void()> OnOpen, OnClose, OnStart, OnStop;

  // Plays frames FromFrame..ToFrame Count times (0 or less: endlessly) from FromFrame on.
  void Play(int FromFrame, int ToFrame, int Count);
  void Stop();
  // Draws the current frame with its top left at (X, Y): in the frame's size, or stretched to
  // the player's size with Stretch. Nothing when there is no frame.
  void DrawFrame(gdi::DeviceContext& DC, int X, int Y);

  // The sound device (tests look into it).
  audio::AudioSink& soundDevice();
  // Pictures decoded since the file was opened (tests and benchmarks).
  std::int64_t decodes() const;

 private:
  void OpenFile();
  void CloseFile();
  void ClampFrame(int& Frame) const;
  void AdjustSize();
  void CheckEnd();
  void Tick();
  void PlaySoundPart(int From, int To);
  void StopSoundPart();
  int ComputeDelay() const;

  bool isOpen_ = false;
  int remaining_ = 0;
  int frameCount_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::optional<AviStreamHeader> video_;
  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<AudioStream> sound_;
  std::unique_ptr<FrameTimer> timer_;
  std::unique_ptr<TAudioPlay> audioPlay_;

  bool active_ = false;
  bool autoSize_ = true;
  bool center_ = true;
  int delay_ = 0;
  std::string fileName_;
  bool playSound_ = true;
  int repetitions_ = 0;
  int startFrame_ = 1;
  int stopFrame_ = 0;
  bool stretch_ = false;
  int position_ = 0;
  int width_ = 100, height_ = 50;

  // The last stretched picture, kept while frame and size stay.
  std::unique_ptr<QImage> stretched_;
  std::int64_t stretchedDecodes_ = -1;
};

}  // namespace platform::video
