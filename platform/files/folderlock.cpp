#include "platform/files/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files/paths.h"

namespace platform::files {
namespace {

constexpr std::string_view kLockName = ".folder.lock";

// Gives the lock file, made or left by this user, to whom the folder gives writing: root hands
// it to the folder's owner, and the folder's group may take it where it may write the folder
// (not in a sticky folder, where only an entry's owner may replace it). Others never.
void matchFolder(int fd, const std::string& folder) {
  struct stat dir {
  }, own{};
  if (::stat(folder.c_str(), &dir) != 0 || ::fstat(fd, &own) != 0) return;
  const bool root = ::geteuid() == 0;
  const bool group = (dir.st_mode & S_IWGRP) && !(dir.st_mode & S_ISVTX);
  const uid_t owner = root ? dir.st_uid : own.st_uid;
  const gid_t gid = root || group ? dir.st_gid : own.st_gid;
  // Failing that (a group this user is not in), the group gets no right to it below.
  if ((owner != own.st_uid || gid != own.st_gid) && ::fchown(fd, owner, gid) == 0) {
    own.st_uid = owner;
    own.st_gid = gid;
  }
  const mode_t mode = group && own.st_gid == dir.st_gid ? 0660 : 0600;
  if ((own.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

// The folder's lock file, open for writing (made when missing); -1 when this process may not
// write it or something else than a file lies under its name.
int openLockFile(const std::string& folder) {
  const std::string path = folderLockFile(folder);
  // Made without any right for others; O_NONBLOCK: a fifo planted under the name must not block.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Only a file of this name alone is given on: a hard link planted under the name could hand
  // another file of this user (of root's, for a program run by root) to the folder's owner.
  if (st.st_uid == ::geteuid() && st.st_nlink == 1) matchFolder(fd, folder.empty() ? "." : folder);
  return fd;
}

// The lock files whose holder kept them past a take's patience, held open so that no other file
// takes their inode meanwhile.
struct Stuck {
  std::mutex mutex;
  std::vector<int> fds;
};
Stuck& stuck() {
  static Stuck& s = *new Stuck;
  return s;
}

bool sameFile(int a, int b) {
  struct stat x {
  }, y{};
  return ::fstat(a, &x) == 0 && ::fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The place in stuck().fds of the file open as `fd`, or -1.
int stuckIndex(int fd) {
  const auto& fds = stuck().fds;
  for (std::size_t i = 0; i < fds.size(); ++i)
    if (sameFile(fds[i], fd)) return static_cast<int>(i);
  return -1;
}

}  // namespace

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

std::string folderLockFile(const std::string& folder) {
  return join(folder.empty() ? "." : folder, kLockName);
}

bool isFolderLockName(std::string_view name) { return name == kLockName; }

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  const int fd = openLockFile(folder);
  if (fd < 0) return;
  Stuck& s = stuck();
  std::unique_lock known(s.mutex);
  const int index = stuckIndex(fd);
  known.unlock();
  // A writer holds it only for a read and a write; one that kept it past the patience before is
  // not waited for again.
  if (lockWithin(fd, index >= 0 ? 0 : static_cast<int>(patience.count())) == 0) {
    fd_ = fd;
    if (index < 0) return;
    // Its holder let go: the next one is waited for again.
    const std::lock_guard again(s.mutex);
    if (const int i = stuckIndex(fd); i >= 0) {
      ::close(s.fds[static_cast<std::size_t>(i)]);
      s.fds.erase(s.fds.begin() + i);
    }
    return;
  }
  if (index < 0) {
    const std::lock_guard again(s.mutex);
    if (stuckIndex(fd) < 0) {
      s.fds.push_back(fd);
      return;
    }
  }
  ::close(fd);
}

FolderLock::~FolderLock() {
  // Closing the only descriptor of this open lock file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::files
