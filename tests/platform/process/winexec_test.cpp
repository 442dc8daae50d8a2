#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"

using namespace platform::process;
using platform::files::readFile;

namespace {

// The state letter of a process in /proc ('S' sleeping, 'Z' zombie ...); 0 when it is gone.
char procState(pid_t pid) {
  const auto stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return 0;
  const auto p = stat->rfind(") ");
  return p == std::string::npos || p + 2 >= stat->size() ? 0 : (*stat)[p + 2];
}

}  // namespace

TEST(WinExec, SplitsCommandLines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(splitCommandLine(R"(kern.exe 1234 1 "a b" "")"),
            (V{"kern.exe", "1234", "1", "a b", ""}));
  EXPECT_EQ(splitCommandLine("  x\ty  "), (V{"x", "y"}));
  EXPECT_EQ(splitCommandLine(R"("/p q/tpcw.exe"/Q)"), (V{"/p q/tpcw.exe/Q"}));
  EXPECT_TRUE(splitCommandLine("   ").empty());
}

TEST(WinExec, CommandFileOutputLandsInItsRedirectFile) {
  const std::string dir = qubtest::makeTempDir("Mit Leer");
  const std::string out = dir + "/t.err";
  // A one-line command file with quoted full paths and ">" redirection, CP1252 on disk.
  qubtest::writeFile(dir + "/tpcstart.bat",
                     "echo \"Gr\xF6\xDF"
                     "e\" > " +
                         shellQuote(out) + "\r\n");
  unsigned code = 0;
  auto process = winExecProcess(quoteArgument(dir + "/TPCSTART.BAT"), &code);
  ASSERT_TRUE(process.has_value());
  EXPECT_GT(code, 32u);
  EXPECT_EQ(process->wait(10000), 0);
  EXPECT_EQ(readFile(out), "Größe\n");
}

TEST(WinExec, ProgramWithArguments) {
  const std::string dir = qubtest::makeTempDir("p");
  EXPECT_GT(winExec("/bin/sh -c \"echo $0 > '" + dir + "/x'\" eins", SW_HIDE), 32u);
  auto p = winExecProcess("/bin/sh -c \"echo done > '" + dir + "/y'\"");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wait(10000), 0);
  EXPECT_EQ(readFile(dir + "/y"), "done\n");
}

TEST(WinExec, FailureCodes) {
  const std::string dir = qubtest::makeTempDir("f");
  qubtest::writeFile(dir + "/data.txt", "not a program");
  struct Case {
    std::string commandLine;
    unsigned code;
  } cases[] = {
      {dir + "/missing.exe", kFileNotFound},
      {dir + "/nofolder/missing.exe", kPathNotFound},
      {dir + "/missing.bat", kFileNotFound},
      {dir + "/data.txt", kBadFormat},
      {"", kFileNotFound},
  };
  for (const auto& c : cases) {
    const unsigned code = winExec(c.commandLine);
    EXPECT_LE(code, 32u) << c.commandLine;
    EXPECT_EQ(code, c.code) << c.commandLine;
  }
}

TEST(Process, WaitTerminateAndExitCodes) {
  auto p = start("/bin/sh", {"-c", "exit 3"});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wait(10000), 3);
  EXPECT_FALSE(p->running());

  auto sleeper = start("/bin/sleep", {"30"});
  ASSERT_TRUE(sleeper);
  EXPECT_TRUE(sleeper->running());
  EXPECT_FALSE(sleeper->wait(20).has_value());
  sleeper->kill();
  EXPECT_EQ(sleeper->wait(10000), 128 + 9);
}

// A child given up while it runs (the model editor started by the main program) is reaped when
// it ends: no zombie keeps its /proc entry. One that has ended before is reaped at once.
TEST(Process, AChildGivenUpIsReapedWhenItEnds) {
  for (const bool endetVorher : {false, true}) {
    SCOPED_TRACE(endetVorher);
    pid_t pid = -1;
    {
      auto p = start("/bin/sleep", {"30"});
      ASSERT_TRUE(p);
      pid = p->pid();
      if (endetVorher) {
        ::kill(pid, SIGTERM);
        // Ended but not yet waited for: a zombie until the release.
        ASSERT_TRUE(qubtest::waitFor([&] { return procState(pid) == 'Z'; }));
      }
    }
    if (!endetVorher) ::kill(pid, SIGTERM);
    EXPECT_TRUE(qubtest::waitFor([&] { return procState(pid) == 0; }));
  }
}

TEST(Process, OutputFileAndWorkingFolder) {
  const std::string dir = qubtest::makeTempDir("w");
  StartOptions options;
  options.workDir = dir;
  options.outputFile = dir + "/log";
  auto p = start("/bin/sh", {"-c", "pwd; echo err >&2"}, options);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wait(10000), 0);
  EXPECT_EQ(readFile(dir + "/log"), std::filesystem::canonical(dir).string() + "\nerr\n");
}

// A program started from its open descriptor: what runs is the opened file, whatever the name
// says (here a name under which nothing exists); the name is its argv[0].
TEST(Process, RunsTheOpenedProgramNotTheNamedOne) {
  const std::string dir = qubtest::makeTempDir("fd");
  const int fd = ::open("/bin/sh", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  StartOptions options;
  options.programFd = fd;
  options.outputFile = dir + "/log";
  auto p = start(dir + "/fehlt/kern.exe", {"-c", "echo \"$0\""}, options);
  ::close(fd);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wait(10000), 0);
  EXPECT_EQ(readFile(dir + "/log"), dir + "/fehlt/kern.exe\n");
}

// A program started as the leader of its own group is ended with the programs it started (as a
// compile with the compiler and the linker below it); its ended processes do not count as
// running, and a reaped leader's group is no longer touched.
TEST(Process, AGroupLeaderIsEndedWithTheProgramsItStarted) {
  const std::string dir = qubtest::makeTempDir("gruppe");
  StartOptions o;
  o.ownGroup = true;
  auto leader = start("/bin/sh",
                      {"-c", "sleep 600 & echo $! > '" + dir + "/pid.tmp'; mv '" + dir +
                                 "/pid.tmp' '" + dir + "/pid'; wait"},
                      o);
  ASSERT_TRUE(leader);
  ASSERT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(dir + "/pid"); }));
  const pid_t below = static_cast<pid_t>(std::stol(readFile(dir + "/pid").value_or("0")));
  struct Cleanup {
    pid_t pid;
    ~Cleanup() { ::kill(pid, SIGKILL); }
  } cleanup{below};
  EXPECT_TRUE(groupRunning(leader->pid()));

  EXPECT_TRUE(leader->killGroup());
  EXPECT_TRUE(waitForGroupEnd(leader->pid(), qubtest::scaledMs(5000)));
  EXPECT_FALSE(groupRunning(leader->pid()));
  const char state = procState(below);
  EXPECT_TRUE(state == 0 || state == 'Z') << state;
  EXPECT_EQ(leader->wait(qubtest::scaledMs(5000)), 128 + SIGKILL);
  EXPECT_FALSE(leader->killGroup());
}

// A process's group as its /proc stat line gives it: after the last parenthesis, since the name
// may hold parentheses and blanks; none for an ended process or a line cut short.
TEST(Process, TheGroupOfAProcessFromItsStatLine) {
  struct Case {
    const char* name;
    std::string line;
    pid_t group;
  };
  const Case cases[] = {
      {"running", "4711 (fpc) S 4700 4690 4690 0 -1 4194560", 4690},
      {"a name with parentheses", "4711 (a) Z 1 2 (b) R 4700 4690 4690 0", 4690},
      {"ended", "4711 (sh) Z 4700 4690 4690 0", -1},
      {"cut after the group", "4711 (fpc) S 4700 4690", -1},
      {"no group", "4711 (fpc) S 4700 ", -1},
      {"no parenthesis", "4711 fpc S 4700 4690 4690", -1},
      {"too many digits", "4711 (fpc) S 4700 99999999999 0", -1},
      {"empty", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runningProcessGroup(c.line.data(), c.line.size()), c.group);
  }
}
