/*
 * Tests TFastTimer with an injected hand clock, whose Feuern runs the expiry on another thread and
 * joins it before returning. Each expiry posts a tick that the Qt event loop delivers to the
 * handler. The timer is one-shot: after a tick it is disabled unless the handler re-arms it with
 * SetEnabled(true). Pending ticks are capped at kMaxAusstehend.
 */
#include "qubra/devices/ftimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/messages/qtpump.h"
#include "tests/qubra/devices/handzeitgeber.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using test::THandzeitgeber;

// uhr is taken before the clock is moved into the timer and stays valid as long as timer owns it.
struct Aufbau {
  THandzeitgeber* uhr;
  std::unique_ptr<TFastTimer> timer;
  int ticks = 0;
  Aufbau() {
    platform::messages::attachToQtEventLoop();
    auto z = std::make_unique<THandzeitgeber>();
    uhr = z.get();
    timer = std::make_unique<TFastTimer>(std::move(z));
  }
};

// Although enabled with a 1000 ms default, the timer starts the clock only once it has a handler
// and a nonzero interval: 0 with a handler gives no start, 25 gives one.
TEST(FastTimer, ArmsOnlyWhenEnabledWithHandlerAndInterval) {
  Aufbau a;
  EXPECT_TRUE(a.timer->Enabled());
  EXPECT_EQ(a.timer->Interval(), 1000);
  EXPECT_EQ(a.uhr->gestartet, 0);  // no handler yet
  a.timer->SetInterval(0);
  a.timer->SetOnTimer([&] { ++a.ticks; });
  EXPECT_EQ(a.uhr->gestartet, 0);
  a.timer->SetInterval(25);
  EXPECT_EQ(a.uhr->gestartet, 1);
  EXPECT_EQ(a.uhr->letztes, 25);
  a.timer->SetEnabled(false);
  EXPECT_FALSE(a.uhr->scharf);
}

TEST(FastTimer, OneShotUnlessTheHandlerReArms) {
  Aufbau a;
  bool wieder = false;
  a.timer->SetInterval(10);
  a.timer->SetOnTimer([&] {
    ++a.ticks;
    if (wieder) a.timer->SetEnabled(true);
  });
  a.uhr->Feuern();
  ASSERT_TRUE(qubtest::waitFor([&] { return a.ticks == 1; }));
  EXPECT_FALSE(a.timer->Enabled());
  EXPECT_EQ(a.timer->PendingEvents(), 0);
  // A late expiry while disabled is dropped.
  a.uhr->Feuern();
  ASSERT_TRUE(qubtest::waitFor([&] { return a.timer->PendingEvents() == 0; }));
  // Gives a late tick time to reach the handler, so a tick that was not dropped would show up in
  // ticks.
  qubtest::runEventsFor(20);
  EXPECT_EQ(a.ticks, 1);

  wieder = true;
  const int vorher = a.uhr->gestartet;
  a.timer->SetEnabled(true);
  a.uhr->Feuern();
  ASSERT_TRUE(qubtest::waitFor([&] { return a.ticks == 2; }));
  EXPECT_TRUE(a.timer->Enabled());
  // One start comes from SetEnabled(true) above and one from the handler's re-arm.
  EXPECT_EQ(a.uhr->gestartet, vorher + 2);  // armed by the caller and again by the handler
}

TEST(FastTimer, AtMostFiveTicksArePending) {
  Aufbau a;
  a.timer->SetOnTimer([&] { ++a.ticks; });
  // Feuern joins its thread, so all eight expiries post before the GUI thread handles any; only
  // five stay pending.
  for (int i = 0; i < 8; ++i) a.uhr->Feuern();  // the GUI thread handles nothing meanwhile
  EXPECT_EQ(a.timer->PendingEvents(), TFastTimer::kMaxAusstehend);
  ASSERT_TRUE(qubtest::waitFor([&] { return a.timer->PendingEvents() == 0; }));
  // The first tick disables the timer, so the other four are dropped.
  EXPECT_EQ(a.ticks, 1);  // one-shot: the others came while disabled
  a.timer->SetEnabled(true);
  a.uhr->Feuern();
  ASSERT_TRUE(qubtest::waitFor([&] { return a.ticks == 2; }));
}

TEST(FastTimer, AnExceptionInTheHandlerDisablesTheTimer) {
  Aufbau a;
  bool gemeldet = false;
  a.timer->OnAusnahme = [&](std::exception_ptr) { gemeldet = true; };
  a.timer->SetOnTimer([&] {
    // Re-arming and then throwing still ends disabled with the clock stopped; OnAusnahme receives
    // the exception.
    a.timer->SetEnabled(true);
    throw std::runtime_error("x");
  });
  a.uhr->Feuern();
  ASSERT_TRUE(qubtest::waitFor([&] { return gemeldet; }));
  EXPECT_FALSE(a.timer->Enabled());
  EXPECT_FALSE(a.uhr->scharf);
}

// A default-built timer uses the system clock; the handler re-arms after ticks 1 and 2, so the
// timer stops after tick 3.
TEST(FastTimer, TheSystemClockTicks) {
  platform::messages::attachToQtEventLoop();
  TFastTimer timer;
  int ticks = 0;
  timer.SetInterval(5);
  timer.SetOnTimer([&] {
    if (++ticks < 3) timer.SetEnabled(true);
  });
  ASSERT_TRUE(qubtest::waitFor([&] { return ticks == 3; }));
  EXPECT_FALSE(timer.Enabled());
}

}  // namespace
}  // namespace qubra
