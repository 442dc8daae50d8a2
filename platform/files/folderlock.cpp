#include "platform/files/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace platform::files {

int lockWithin(int fd, int timeoutMs) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  // Looking again soon, then less often: a short hold is seen at once, a long one costs little.
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) return errno;
    auto wait = std::chrono::steady_clock::duration(pause);
    if (timeoutMs >= 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return ETIMEDOUT;
      wait = std::min(wait, deadline - now);
    }
    std::this_thread::sleep_for(wait);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
}

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // A writer holds it only for a read and a write.
  if (lockWithin(fd, static_cast<int>(patience.count())) == 0) {
    fd_ = fd;
    return;
  }
  ::close(fd);
}

FolderLock::~FolderLock() {
  // Closing the only descriptor of the open folder releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::files
