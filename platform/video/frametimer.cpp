/*
 * Provides the default FrameTimer, a QTimer whose timeouts call the callback stored by the latest
 * start. A timeout with no callback set does nothing.
 */
#include "platform/video/frametimer.h"

#include <QTimer>
#include <utility>

namespace platform::video {

namespace {

class PreciseFrameTimer : public FrameTimer {
 public:
  PreciseFrameTimer() {
    // A precise timer keeps to the millisecond instead of the coarse timer's looser timing.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (tick_) tick_();
    });
  }
  void start(int periodMs, std::function<void()> tick) override {
    tick_ = std::move(tick);
    timer_.start(periodMs);
  }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> tick_;
};

}  // namespace

std::unique_ptr<FrameTimer> makePreciseFrameTimer() {
  return std::make_unique<PreciseFrameTimer>();
}

}  // namespace platform::video
