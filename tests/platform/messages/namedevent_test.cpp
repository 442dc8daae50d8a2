// Named events. Two handles of one name behave as two processes would (each holds its own
// locks); the cross-process case runs in crossprocess_test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <thread>

#include "platform/messages/namedevent.h"
#include "platform/messages/station.h"
#include "tests/platform/messages/fewdescriptors.h"
#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"

using namespace platform::messages;

namespace {

TEST(NamedEvent, AutoResetReleasesOneWait) {
  bool existed = true;
  auto ev = NamedEvent::create("QUBRA_Start_Event", false, true, &existed);
  ASSERT_TRUE(ev);
  EXPECT_FALSE(existed);
  EXPECT_EQ(ev->wait(10000), WaitResult::Signalled);
  EXPECT_EQ(ev->wait(20), WaitResult::Timeout);
  EXPECT_TRUE(ev->set());
  EXPECT_EQ(ev->wait(0), WaitResult::Signalled);
  EXPECT_EQ(ev->wait(0), WaitResult::Timeout);
}

// A process of the user stopped while it held the event's files (between the read and the
// write of its state) holds up no open, set or wait for longer than a short patience: each fails
// then, and a second start that waits for the start event goes on.
TEST(NamedEvent, AHolderThatDoesNotLetGoHoldsUpNoCallWithoutEnd) {
  auto ev = NamedEvent::create("QUBRA_Start_Event", false, false);
  ASSERT_TRUE(ev);
  const struct {
    const char* call;
    std::function<bool()> fails;
  } faelle[] = {
      {"open", [] { return !NamedEvent::create("QUBRA_Start_Event", false, false); }},
      {"set", [&] { return !ev->set(); }},
      {"wait", [&] { return ev->wait(100) == WaitResult::Failed; }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.call);
    qubtest::LockHolder halter(stationDir());
    auto ergebnis = std::async(std::launch::async, f.fails);
    const bool beendet = ergebnis.wait_for(std::chrono::milliseconds(qubtest::scaledMs(6000))) ==
                         std::future_status::ready;
    EXPECT_TRUE(beendet) << "still waiting for the holder";
    // Once it let go, a call that waits for it ends too.
    halter.letGo();
    EXPECT_TRUE(ergebnis.get());
  }
  EXPECT_TRUE(ev->set());
  EXPECT_EQ(ev->wait(0), WaitResult::Signalled);
}

TEST(NamedEvent, ManualResetStaysSignalledUntilReset) {
  auto ev = NamedEvent::create("manuell", true, false);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->wait(10), WaitResult::Timeout);
  ev->set();
  EXPECT_EQ(ev->wait(0), WaitResult::Signalled);
  EXPECT_EQ(ev->wait(0), WaitResult::Signalled);
  ev->reset();
  EXPECT_EQ(ev->wait(0), WaitResult::Timeout);
}

TEST(NamedEvent, OpeningKeepsTheStateAndTheLastCloseEndsIt) {
  auto first = NamedEvent::create("Ereignis", false, false);
  bool existed = false;
  auto second = NamedEvent::create("Ereignis", true, true, &existed);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(existed);
  EXPECT_EQ(second->wait(0), WaitResult::Timeout) << "the initial state of an open is ignored";
  second->set();
  EXPECT_EQ(first->wait(0), WaitResult::Signalled);
  EXPECT_EQ(second->wait(0), WaitResult::Timeout) << "still auto-reset";
  first.reset();
  second.reset();
  // Nobody holds it: created anew with the new initial state.
  auto third = NamedEvent::create("Ereignis", false, true, &existed);
  ASSERT_TRUE(third);
  EXPECT_FALSE(existed);
  EXPECT_EQ(third->wait(0), WaitResult::Signalled);
  // Names are case-sensitive, as kernel object names were.
  auto other = NamedEvent::create("EREIGNIS", false, false, &existed);
  EXPECT_FALSE(existed);
}

TEST(NamedEvent, SetWakesAWaiterAndOnlyOne) {
  auto a = NamedEvent::create("wecker", false, false);
  auto b = NamedEvent::create("wecker", false, false);
  auto c = NamedEvent::create("wecker", false, false);
  using Clock = std::chrono::steady_clock;
  std::atomic<int> released{0};
  std::atomic<Clock::rep> releasedAt{0};
  std::latch waiting(3);
  auto waiter = [&](NamedEvent* e) {
    waiting.arrive_and_wait();
    if (e->wait(qubtest::scaledMs(400)) == WaitResult::Signalled) {
      ++released;
      releasedAt = Clock::now().time_since_epoch().count();
    }
  };
  std::thread t1(waiter, b.get()), t2(waiter, c.get());
  waiting.arrive_and_wait();
  const auto setAt = Clock::now();
  a->set();
  t1.join();
  t2.join();
  EXPECT_EQ(released.load(), 1);
  EXPECT_LT(Clock::time_point(Clock::duration(releasedAt.load())) - setAt,
            std::chrono::milliseconds(qubtest::scaledMs(200)));
  EXPECT_EQ(a->wait(0), WaitResult::Timeout);
}

// With no inotify instance to be had (here: no descriptor left for one) a wait still ends: by its
// time while the event is reset, and signalled once another sets it.
TEST(NamedEvent, AWaitWithoutAWatchStillEnds) {
  auto ev = NamedEvent::create("ohne Beobachter", false, false);
  auto other = NamedEvent::create("ohne Beobachter", false, false);
  ASSERT_TRUE(ev && other);
  WaitResult whileReset = WaitResult::Failed, afterSet = WaitResult::Failed;
  bool full = false;
  {
    const qubtest::FewDescriptors few(0);
    full = few.full();
    whileReset = ev->wait(30);
    std::thread setter([&] { other->set(); });
    afterSet = ev->wait(qubtest::scaledMs(10000));
    setter.join();
  }
  ASSERT_TRUE(full);
  EXPECT_EQ(whileReset, WaitResult::Timeout);
  EXPECT_EQ(afterSet, WaitResult::Signalled);
}

}  // namespace
