// A one-shot fast timer whose ticks arrive as a registered window message ("TFastTimer") on the
// GUI thread: a timer thread posts the message to a hidden window, which calls OnTimer. A handler
// that wants the next tick sets Enabled again.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/messages/types.h"

namespace qubra {

// The one-shot clock behind a fast timer: `abgelaufen` runs on a thread of the clock once the
// delay has passed. Tests put a clock of their own in.
class TZeitgeberquelle {
 public:
  virtual ~TZeitgeberquelle() = default;
  // Starts (or restarts) the delay; false when the clock could not be set.
  virtual bool Starten(std::uint16_t ms) = 0;
  virtual void Anhalten() = 0;
  std::function<void()> abgelaufen;
};

// The system clock: a timerfd served by a thread of its own.
std::unique_ptr<TZeitgeberquelle> SystemZeitgeber();

class TFastTimer {
 public:
  // Posted at most this many ticks ahead of the GUI thread.
  static constexpr std::uint16_t kMaxAusstehend = 5;

  explicit TFastTimer(std::unique_ptr<TZeitgeberquelle> quelle = SystemZeitgeber());
  ~TFastTimer();
  TFastTimer(const TFastTimer&) = delete;
  TFastTimer& operator=(const TFastTimer&) = delete;

  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool an);
  std::uint16_t Interval() const { return Interval_; }
  void SetInterval(std::uint16_t ms);
  void SetOnTimer(std::function<void()> handler);
  std::uint16_t PendingEvents() const { return PendingEvents_.load(); }

  // Where an exception of OnTimer goes (the timer is disabled first); default: standard error.
  std::function<void(std::exception_ptr)> OnAusnahme;

  // The registered message number, registered once per process.
  static platform::messages::UINT Nachricht();

 private:
  void Aktualisieren();
  void Abgelaufen();  // on the clock's thread
  platform::messages::LRESULT Fensterprozedur(platform::messages::UINT msg);

  bool Enabled_ = true;
  std::uint16_t Interval_ = 1000;
  std::function<void()> OnTimer_;
  std::atomic<std::uint16_t> PendingEvents_{0};
  platform::messages::HWND Fenster_ = 0;
  std::unique_ptr<TZeitgeberquelle> Quelle_;
};

}  // namespace qubra
