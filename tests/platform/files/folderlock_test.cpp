#include "platform/files/folderlock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/support/testenv.h"

namespace platform::files {
namespace {

// Another process that holds the folder's lock until it is told to let go (a byte on its pipe)
// or is ended.
class Halter {
 public:
  explicit Halter(const std::string& ordner) {
    int bereit[2];
    EXPECT_EQ(::pipe(bereit), 0);
    EXPECT_EQ(::pipe(los_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(los_[1]);
      const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      char c = 1;
      if (::write(bereit[1], &c, 1) != 1) ::_exit(1);
      if (::read(los_[0], &c, 1) < 0) ::_exit(1);
      ::_exit(0);
    }
    ::close(bereit[1]);
    char c = 0;
    EXPECT_EQ(::read(bereit[0], &c, 1), 1);
    ::close(bereit[0]);
    ::close(los_[0]);
  }
  ~Halter() {
    loslassen();
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  void loslassen() {
    if (los_[1] < 0) return;
    ::close(los_[1]);
    los_[1] = -1;
  }

 private:
  pid_t pid_ = -1;
  int los_[2] = {-1, -1};
};

// A holder that does not let go keeps nobody waiting past the patience; one that lets go hands
// the lock on.
TEST(FolderLock, AHolderThatDoesNotLetGoKeepsNobodyWaiting) {
  using namespace std::chrono;
  const std::string ordner = qubtest::makeTempDir("gesperrt");
  {
    Halter halter(ordner);
    const auto vorher = steady_clock::now();
    const FolderLock sperre(ordner, milliseconds(150));
    EXPECT_FALSE(sperre.held());
    EXPECT_GE(steady_clock::now() - vorher, milliseconds(150));

    halter.loslassen();
    const FolderLock danach(ordner, minutes(1));
    EXPECT_TRUE(danach.held());
  }
  const FolderLock frei(ordner, milliseconds(0));
  EXPECT_TRUE(frei.held());
}

}  // namespace
}  // namespace platform::files
