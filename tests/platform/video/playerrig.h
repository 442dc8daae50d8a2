// A player with a timer ticked by hand and a null sound device, for the player's tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/audio/nullsink.h"
#include "platform/gdi/devicecontext.h"
#include "platform/video/aviplayer.h"
#include "platform/video/frametimer.h"
#include "tests/platform/video/aviclips.h"

namespace playertest {

struct TimerState {
  bool active = false;
  int period = 0;
  int starts = 0;
  std::function<void()> tick;
};

class HandTimer : public platform::video::FrameTimer {
 public:
  explicit HandTimer(std::shared_ptr<TimerState> s) : s_(std::move(s)) {}
  void start(int periodMs, std::function<void()> tick) override {
    s_->active = true;
    s_->period = periodMs;
    ++s_->starts;
    s_->tick = std::move(tick);
  }
  void stop() override { s_->active = false; }
  bool isActive() const override { return s_->active; }

 private:
  std::shared_ptr<TimerState> s_;
};

struct Rig {
  std::shared_ptr<TimerState> timer = std::make_shared<TimerState>();
  platform::audio::NullSink* sink = nullptr;
  std::unique_ptr<platform::video::TDCAVIPlayer> player;

  explicit Rig(bool device = true) {
    auto s = std::make_unique<platform::audio::NullSink>(device);
    sink = s.get();
    player = std::make_unique<platform::video::TDCAVIPlayer>(std::make_unique<HandTimer>(timer),
                                                             std::move(s));
  }
  // One tick of the running timer; false when it does not run.
  bool tick() {
    if (!timer->active) return false;
    timer->tick();
    return true;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  // The current frame drawn at (0, 0) on black in the player's size.
  QImage drawn() {
    QImage img(std::max(1, player->Width()), std::max(1, player->Height()), QImage::Format_RGB32);
    img.fill(Qt::black);
    platform::gdi::DeviceContext dc(img);
    player->DrawFrame(dc, 0, 0);
    return img;
  }
  // The frame number the player shows; -1 when it draws nothing readable.
  int shown() {
    const QImage img = drawn();
    return aviclips::frameNumber(img, 0, 0, img.width(), img.height());
  }
};

}  // namespace playertest
