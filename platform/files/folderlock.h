// One change at a time to the files of a folder, across all processes of all users: an exclusive
// advisory lock (flock) on the folder itself. A file that is read, changed and written back
// whole (a settings file that several programs write) keeps a key another process wrote only
// when each writer re-reads it under this lock. Locking the folder rather than a lock file
// creates nothing, so it works the same in a folder the program may not write (where the write
// itself then fails as before). Hold it only for the read and the write: never across a dialog
// or a wait, and never lock the same folder twice in one process (the second lock would wait for
// the first).
#pragma once

#include <chrono>
#include <string>

namespace platform::files {

// A writer holds the lock for milliseconds; one that keeps it this long is stopped or hangs, and
// no program waits for it without end (a second start waits under a bound of its own).
inline constexpr std::chrono::milliseconds kFolderLockPatience{5000};

// Takes the exclusive flock of `fd`, trying without blocking and backing off, at most
// `timeoutMs` (-1: no limit): flock has no time-out of its own. 0, else the errno (ETIMEDOUT when
// the time ran out).
int lockWithin(int fd, int timeoutMs);

class FolderLock {
 public:
  // Waits until the lock of `folder` is free and takes it, at most `patience`. Without it (no
  // such folder, a file system without locks, a holder that does not let go) held() is false
  // and the caller goes on as without a lock.
  explicit FolderLock(const std::string& folder,
                      std::chrono::milliseconds patience = kFolderLockPatience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform::files
