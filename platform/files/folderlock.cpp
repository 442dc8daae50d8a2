#include "platform/files/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"

namespace platform::files {
namespace {

constexpr std::string_view kLockName = ".folder.lock";
// A new lock file on its way under kLockName, and for a moment what it replaces, lie under this
// prefix and a random end.
constexpr std::string_view kTempPrefix = ".folder.lock.";
// Tries to take the lock under a name that changes meanwhile, when the patience ran out.
constexpr int kTries = 3;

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

// `path` opened for writing, made when missing without any right for others, with its status in
// `st`; -1 when it cannot be opened so or something else than a file lies there. Never through a
// link; O_NONBLOCK: a fifo planted under the name must not block.
int openFileForWriting(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The folder's lock file, open for writing (made when missing); -1 when this process may not
// open it for writing or something else than a file lies under its name.
int openLockFile(const std::string& folder, const std::string& path) {
  struct stat st {};
  const int fd = openFileForWriting(path, st);
  if (fd < 0) return -1;
  // Only a file of this name alone is given on: a hard link planted under the name could hand
  // another file of this user (of root's, for a program run by root) to the folder's owner.
  if (st.st_uid == ::geteuid() && st.st_nlink == 1) matchFolder(fd, folder);
  return fd;
}

// Whether `path` itself (no link followed) is the file open as `fd`.
bool namesFile(const std::string& path, int fd) {
  struct stat name {
  }, held{};
  return ::lstat(path.c_str(), &name) == 0 && ::fstat(fd, &held) == 0 &&
         name.st_dev == held.st_dev && name.st_ino == held.st_ino;
}

int msUntil(std::chrono::steady_clock::time_point deadline) {
  // Rounded up: a wait of the whole patience never ends before the deadline.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

enum class Replaced {
  held,      // a new lock file lies under the name, held
  again,     // the name changed meanwhile: open it again
  fallback,  // this process may write the folder, but not replace what lies under the name
  none,      // this process may not write the folder
};

// Puts a new lock file of this process under the lock name in place of what lies there and this
// process cannot open for writing: made under a temporary name (so the kernel says whether this
// process may write the folder), given on, locked, and swapped with the name in one step.
Replaced replaceLockFile(const std::string& folder, const std::string& path,
                         std::chrono::steady_clock::time_point deadline, int& fd) {
  std::string temp = join(folder, std::string(kTempPrefix) + "XXXXXX");
  fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Replaced::none;
  const auto drop = [&](Replaced why) {
    ::unlink(temp.c_str());
    ::close(fd);
    fd = -1;
    return why;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return drop(Replaced::none);
  matchFolder(fd, folder);
  // Only an empty folder planted under the name is removed; one with files keeps them.
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // Gone or a file by now: another writer removed it first.
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
      return drop(Replaced::fallback);
    return drop(Replaced::again);
  }
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT) return drop(Replaced::again);
    // A file system that cannot swap (NFS) only replaces: what lay under the name is not seen.
    if ((errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) ||
        ::rename(temp.c_str(), path.c_str()) != 0)
      return drop(Replaced::fallback);
    return Replaced::held;
  }
  // What lay under the name is now under the temporary name.
  if (::lstat(temp.c_str(), &st) != 0) return Replaced::held;
  if (S_ISDIR(st.st_mode)) {
    if (::rmdir(temp.c_str()) == 0) return Replaced::held;
    // A folder with files planted meanwhile goes back under its name.
    ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    return drop(Replaced::fallback);
  }
  // A lock file that another writer put there since this process looked is removed only once
  // its holder let go: whoever waits for it then finds that the name leads elsewhere. A holder of
  // a file this process cannot open is not seen.
  const int old =
      S_ISREG(st.st_mode)
          ? ::open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
          : -1;
  if (old >= 0 && namesFile(temp, old)) lockWithin(old, msUntil(deadline));
  ::unlink(temp.c_str());
  if (old >= 0) ::close(old);
  return Replaced::held;
}

// The user's own lock of `folder`, in the private folder, for a folder whose lock name this
// process can neither open nor replace; -1 without one.
int openPrivateLockFile(const std::string& folder) {
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return -1;
  const std::string mine = privateFallbackFolder();
  if (mine.empty()) return -1;
  char name[64];
  std::snprintf(name, sizeof name, "folder-%llx-%llx.lock",
                static_cast<unsigned long long>(dir.st_dev),
                static_cast<unsigned long long>(dir.st_ino));
  struct stat st {};
  return openFileForWriting(join(mine, name), st);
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

// Locks the open lock file `fd`, waiting at most `patienceMs`; false (and `fd` is closed or kept
// in stuck()) when its holder does not let go.
bool take(int fd, int patienceMs) {
  Stuck& s = stuck();
  std::unique_lock known(s.mutex);
  const int index = stuckIndex(fd);
  known.unlock();
  // A writer holds it only for a read and a write; one that kept it past the patience before is
  // not waited for again.
  if (lockWithin(fd, index >= 0 ? 0 : patienceMs) == 0) {
    if (index < 0) return true;
    // Its holder let go: the next one is waited for again.
    const std::lock_guard again(s.mutex);
    if (const int i = stuckIndex(fd); i >= 0) {
      ::close(s.fds[static_cast<std::size_t>(i)]);
      s.fds.erase(s.fds.begin() + i);
    }
    return true;
  }
  if (index < 0) {
    const std::lock_guard again(s.mutex);
    if (stuckIndex(fd) < 0) {
      s.fds.push_back(fd);
      return false;
    }
  }
  ::close(fd);
  return false;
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

bool isFolderLockName(std::string_view name) {
  return name == kLockName || name.starts_with(kTempPrefix);
}

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds patience) {
  const std::string dir = folder.empty() ? "." : folder;
  const std::string path = folderLockFile(dir);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The name may be given a new file between the open and the lock: a few tries, more while the
  // patience lasts.
  for (int tries = 1;; ++tries) {
    int fd = openLockFile(dir, path);
    bool taken = false;
    if (fd < 0) {
      const Replaced replaced = replaceLockFile(dir, path, deadline, fd);
      if (replaced == Replaced::none) return;
      taken = replaced == Replaced::held;
      // What lies under the name may have changed since this process looked: a lock file it can
      // open now is taken as any other, so that no program of the user goes elsewhere meanwhile.
      if (replaced == Replaced::fallback && (fd = openLockFile(dir, path)) < 0) {
        // This user's programs still exclude each other.
        if (const int own = openPrivateLockFile(dir); own >= 0 && take(own, msUntil(deadline)))
          fd_ = own;
        return;
      }
    }
    if (fd >= 0 && !taken && !take(fd, msUntil(deadline))) return;
    if (fd >= 0 && namesFile(path, fd)) {
      fd_ = fd;
      return;
    }
    if (fd >= 0) ::close(fd);
    if (tries >= kTries && std::chrono::steady_clock::now() >= deadline) return;
  }
}

FolderLock::~FolderLock() {
  // Closing the only descriptor of this open lock file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::files
