// The player's periodic tick. The default is a precise QTimer on the GUI thread; ticks missed
// while the thread is busy are not made up. Tests put in a timer of their own and tick by hand.
#pragma once

#include <functional>
#include <memory>

namespace platform::video {

class FrameTimer {
 public:
  virtual ~FrameTimer() = default;
  // Calls `tick` every `periodMs` milliseconds until stop(); a running timer starts anew.
  virtual void start(int periodMs, std::function<void()> tick) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
};

std::unique_ptr<FrameTimer> makePreciseFrameTimer();

}  // namespace platform::video
