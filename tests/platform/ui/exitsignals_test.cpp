// Ending from outside: the first SIGTERM or SIGHUP reaches the event loop once; a repeated one
// ends the process at once in the signal handler, also when the loop never runs again; the
// other signal of a session's end, sent together with the first, is part of the same end.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <vector>

#include "platform/ui/eventloop.h"
#include "platform/ui/exitsignals.h"
#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

// In a process of its own: raises the signals one after the other, then runs the event loop
// until the end arrives and exits with 10 + the number of ends it saw.
[[noreturn]] void raiseThenRunLoop(const std::vector<int>& raised) {
  int ends = 0;
  const ExitSignals exitSignals([&](int) { ++ends; });
  for (int s : raised) ::raise(s);
  processEventsUntil([&] { return ends > 0; }, qubtest::scaledMs(5000));
  std::_Exit(10 + ends);
}

TEST(ExitSignals, ARepeatedSignalEndsAtOnceAndASessionsPairEndsOnce) {
  struct Case {
    const char* name;
    std::vector<int> raised;
    int exitCode;
  };
  const Case cases[] = {
      {"SIGTERM", {SIGTERM}, 11},
      {"SIGTERM twice", {SIGTERM, SIGTERM}, 128 + SIGTERM},
      {"SIGHUP twice", {SIGHUP, SIGHUP}, 128 + SIGHUP},
      {"SIGTERM and SIGHUP together", {SIGTERM, SIGHUP}, 11},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(raiseThenRunLoop(c.raised), ::testing::ExitedWithCode(c.exitCode), "");
  }
}

}  // namespace
}  // namespace platform::ui
