// The window station's clean-up at start: sockets of ended processes go, live ones stay.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/messages/station.h"
#include "tests/support/testenv.h"

namespace platform::messages {
namespace {

// A socket file at `path` whose listener is closed, as a killed process leaves it.
void socketDatei(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
  ::close(fd);
}

// Forks a child that exits at once and reaps it, giving the pid of a process that has ended.
pid_t beendeterProzess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// lstat checks the entry itself, so a socket or link counts as present without being followed.
bool da(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

TEST(Station, EntferntNurSocketsBeendeterProzesse) {
  const std::string dir = stationDir();
  ASSERT_FALSE(dir.empty());
  // This child stays in pause until the test kills it, so its pid names a live process for the
  // first clean-up.
  const pid_t lebend = ::fork();
  if (lebend == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string tot = dir + "/p" + std::to_string(beendeterProzess());
  const std::string lebendig = dir + "/p" + std::to_string(lebend);
  const std::string keinSocket = dir + "/p" + std::to_string(beendeterProzess());
  const std::string andererName = dir + "/q" + std::to_string(beendeterProzess());
  socketDatei(tot);
  socketDatei(lebendig);
  socketDatei(andererName);
  qubtest::writeFile(keinSocket, "");

  // Of the four entries only `tot` is removed, a socket named p plus the pid of an ended process;
  // the plain file and the q-named socket stay although their pids have ended too.
  EXPECT_EQ(removeStaleSockets(), 1);
  EXPECT_FALSE(da(tot));
  EXPECT_TRUE(da(lebendig));
  EXPECT_TRUE(da(keinSocket));
  EXPECT_TRUE(da(andererName));
  ::kill(lebend, SIGKILL);
  ::waitpid(lebend, nullptr, 0);
  // With the child killed and reaped, the socket of `lebendig` is now the one stale entry.
  EXPECT_EQ(removeStaleSockets(), 1);
  EXPECT_FALSE(da(lebendig));
}

}  // namespace
}  // namespace platform::messages
