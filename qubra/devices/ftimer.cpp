/*
 * A timerfd on CLOCK_MONOTONIC, served by its own thread, reports each expiry to
 * TFastTimer::Abgelaufen, which posts the registered message to a hidden window. The window
 * procedure then disarms the timer and runs OnTimer on the GUI thread. PendingEvents_ is shared by
 * both threads: it is counted up when a tick is posted and down when one arrives. Setting Enabled,
 * Interval or the handler rearms or stops the clock through Aktualisieren.
 */
#include "qubra/devices/ftimer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/messages/window.h"

namespace qubra {
namespace msg = platform::messages;

namespace {

class TTimerfdQuelle : public TZeitgeberquelle {
 public:
  TTimerfdQuelle()
      : Timer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
        Ende_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Without both descriptors no thread runs, and Starten then refuses.
    if (Timer_ >= 0 && Ende_ >= 0) Faden_ = std::thread([this] { Laufen(); });
  }
  ~TTimerfdQuelle() override {
    if (Faden_.joinable()) {
      const std::uint64_t eins = 1;
      // Writing to the eventfd wakes poll in Laufen, which then returns, so join does not block.
      [[maybe_unused]] const auto n = ::write(Ende_, &eins, sizeof eins);
      Faden_.join();
    }
    if (Timer_ >= 0) ::close(Timer_);
    if (Ende_ >= 0) ::close(Ende_);
  }
  bool Starten(std::uint16_t ms) override {
    if (!Faden_.joinable()) return false;
    itimerspec t{};
    // This sets a relative one-shot delay: 1500 ms gives 1 s and 500000000 ns, and it_interval
    // stays zero so the timer fires once.
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // An all-zero it_value would disarm the timer, so 0 ms fires after 1 ns instead.
    if (ms == 0) t.it_value.tv_nsec = 1;
    return timerfd_settime(Timer_, 0, &t, nullptr) == 0;
  }
  void Anhalten() override {
    if (Timer_ < 0) return;
    const itimerspec aus{};
    timerfd_settime(Timer_, 0, &aus, nullptr);
  }

 private:
  void Laufen() {
    pollfd fds[2] = {{Timer_, POLLIN, 0}, {Ende_, POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0) continue;
      // The end signal wins over a timer expiry seen in the same wakeup.
      if (fds[1].revents != 0) return;
      std::uint64_t abgelaufenZahl = 0;
      if (::read(Timer_, &abgelaufenZahl, sizeof abgelaufenZahl) > 0 && abgelaufen) abgelaufen();
    }
  }

  int Timer_;
  int Ende_;
  std::thread Faden_;
};

}  // namespace

std::unique_ptr<TZeitgeberquelle> SystemZeitgeber() { return std::make_unique<TTimerfdQuelle>(); }

msg::UINT TFastTimer::Nachricht() {
  static const msg::UINT nummer = msg::registerWindowMessage("TFastTimer");
  return nummer;
}

TFastTimer::TFastTimer(std::unique_ptr<TZeitgeberquelle> quelle) : Quelle_(std::move(quelle)) {
  Fenster_ = msg::createWindow(
      "TFastTimer", "",
      [this](msg::HWND, msg::UINT m, msg::WPARAM, msg::LPARAM) { return Fensterprozedur(m); },
      {.topLevel = false});
  Quelle_->abgelaufen = [this] { Abgelaufen(); };
}

TFastTimer::~TFastTimer() {
  Enabled_ = false;
  // The clock's thread ends before the window and the counter go.
  Quelle_.reset();
  if (Fenster_ != 0) msg::destroyWindow(Fenster_);
}

void TFastTimer::SetEnabled(bool an) {
  Enabled_ = an;
  Aktualisieren();
}

void TFastTimer::SetInterval(std::uint16_t ms) {
  Interval_ = ms;
  Aktualisieren();
}

void TFastTimer::SetOnTimer(std::function<void()> handler) {
  OnTimer_ = std::move(handler);
  Aktualisieren();
}

void TFastTimer::Aktualisieren() {
  if (Enabled_ && OnTimer_ && Interval_ != 0) {
    if (!Quelle_->Starten(Interval_)) std::fprintf(stderr, "TFastTimer: clock refused\n");
  } else {
    Quelle_->Anhalten();
  }
}

void TFastTimer::Abgelaufen() {
  // Only posts; a GUI thread that falls behind gets at most kMaxAusstehend ticks queued.
  std::uint16_t n = PendingEvents_.load();
  while (n < kMaxAusstehend) {
    // On failure compare_exchange_weak reloads n. The loop retries until the increment succeeds,
    // or until n reaches kMaxAusstehend and the tick is dropped.
    if (PendingEvents_.compare_exchange_weak(n, static_cast<std::uint16_t>(n + 1))) {
      if (!msg::postMessage(Fenster_, Nachricht(), 0, 0)) --PendingEvents_;
      return;
    }
  }
}

msg::LRESULT TFastTimer::Fensterprozedur(msg::UINT m) {
  if (m != Nachricht()) return 0;
  // A tick dropped while disabled is counted off too, so stale ticks cannot block new ones.
  if (PendingEvents_.load() > 0) --PendingEvents_;
  if (!Enabled_) return 0;
  // The timer is disabled and disarmed before the handler runs; SetEnabled(true) inside the
  // handler rearms the clock through Aktualisieren.
  Enabled_ = false;
  Quelle_->Anhalten();
  try {
    if (OnTimer_) OnTimer_();
  } catch (...) {
    // This is repeated after the handler so that a handler which re-enabled before throwing still
    // leaves the timer stopped.
    Enabled_ = false;
    Quelle_->Anhalten();
    if (OnAusnahme)
      OnAusnahme(std::current_exception());
    else
      std::fprintf(stderr, "TFastTimer: exception in OnTimer\n");
  }
  return 0;
}

}  // namespace qubra
