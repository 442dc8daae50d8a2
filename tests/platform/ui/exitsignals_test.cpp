// Ending from outside: the first SIGTERM or SIGHUP reaches the event loop once; a repeated one
// ends the process at once in the signal handler, also when the loop never runs again; the
// other signal of a session's end, sent together with the first, is part of the same end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/exitsignals.h"
#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

namespace files = platform::files;
namespace process = platform::process;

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

// The state letter of a process in /proc ('Z' zombie ...); 0 when it is gone.
char procState(pid_t pid) {
  const auto stat = files::readFile("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return 0;
  const auto p = stat->rfind(") ");
  return p == std::string::npos || p + 2 >= stat->size() ? 0 : (*stat)[p + 2];
}

pid_t pidIn(const std::string& file) {
  return static_cast<pid_t>(std::stol(files::readFile(file).value_or("0")));
}

// In a process of its own: a child, a group (a shell with a program below it) and a folder with
// a file and two folders with a file each, one of them named, are given to the end at once,
// which two signals bring. The pids go to `dir`.
[[noreturn]] void takeAlongThenEndTwice(const std::string& dir) {
  const ExitSignals exitSignals([](int) {});
  process::StartOptions group;
  group.ownGroup = true;
  auto leader = process::start("/bin/sh",
                               {"-c", "sleep 600 & echo $! > '" + dir + "/below.tmp'; mv '" + dir +
                                          "/below.tmp' '" + dir + "/below'; wait"},
                               group);
  auto child = process::start("/bin/sleep", {"600"});
  if (!leader || !child ||
      !qubtest::waitFor([&] { return files::readFile(dir + "/below").has_value(); }))
    std::_Exit(1);
  qubtest::writeFile(dir + "/leader", std::to_string(leader->pid()));
  qubtest::writeFile(dir + "/child", std::to_string(child->pid()));
  std::filesystem::create_directories(dir + "/folder/inner");
  std::filesystem::create_directories(dir + "/folder/other");
  qubtest::writeFile(dir + "/folder/file", "x");
  qubtest::writeFile(dir + "/folder/inner/file", "x");
  qubtest::writeFile(dir + "/folder/other/file", "x");
  const int folder = ::open((dir + "/folder").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ExitSignals::setChildToEnd(child->pid());
  ExitSignals::setGroupToEnd(leader->pid());
  ExitSignals::setFolderToEmpty(folder, "inner");
  ::close(folder);
  ::raise(SIGTERM);
  ::raise(SIGTERM);
  std::_Exit(2);
}

// The end at once takes the child and the whole group along before the process goes, then
// empties the folder and removes the named folder in it with its files; another folder stays.
TEST(ExitSignals, AnEndAtOnceTakesItsChildrenAlongAndEmptiesTheFolder) {
  // The process of the death test runs this case again: it takes the folder made here.
  const char* given = std::getenv("QUB_EXIT_TEST_DIR");
  const std::string dir = given ? given : qubtest::makeTempDir("ende");
  ::setenv("QUB_EXIT_TEST_DIR", dir.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(takeAlongThenEndTwice(dir), ::testing::ExitedWithCode(128 + SIGTERM), "");
  const pid_t below = pidIn(dir + "/below"), leader = pidIn(dir + "/leader"),
              child = pidIn(dir + "/child");
  ASSERT_GT(below, 0);
  ASSERT_GT(leader, 0);
  ASSERT_GT(child, 0);
  for (const pid_t pid : {below, leader, child}) {
    const char state = procState(pid);
    EXPECT_TRUE(state == 0 || state == 'Z') << pid << " " << state;
    if (state != 0 && state != 'Z') ::kill(pid, SIGKILL);
  }
  std::string left;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir + "/folder"))
    left += e.path().lexically_relative(dir + "/folder").string() + " ";
  EXPECT_EQ(left, "other other/file ");
}

}  // namespace
}  // namespace platform::ui
