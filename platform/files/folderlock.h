// One change at a time to the files of a folder, across all processes of all users: an exclusive
// advisory lock (flock) on a lock file in the folder. A file that is read, changed and written
// back whole (a settings file that several programs write) keeps a key another process wrote only
// when each writer re-reads it under this lock. Hold it only for the read and the write: never
// across a dialog or a wait, and never lock the same folder twice in one process (the second lock
// would wait for the first).
//
// flock needs no right to write, so the lock is one that only the folder's writers can open: the
// lock file is opened for writing, never through a link, and grants nothing to other accounts.
// It gives its owner and, where the folder lets its group write, that group the right to take it
// (a class's shared program folder), as the folder gives them the right to replace the settings
// file. An account that may only read the folder can open nothing of the lock, and a folder the
// program may not write gets no lock file: the write goes on without a lock and fails as before.
//
// A writer that finds under the lock's name a file it cannot open for writing (left by root or
// the folder's owner before the folder was given to a group) or no file at all (a link, a fifo,
// an empty folder) puts a new lock file of its own there in one step, and each taker looks after
// taking the lock whether the name still leads to the file it holds. Where the name cannot be
// replaced (a sticky folder, a folder with files under the name), the user's programs take a
// lock in the user's private folder instead: they exclude each other, not other accounts.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace platform::files {

// A writer holds the lock for milliseconds; one that keeps it this long is stopped or hangs, and
// no program waits for it without end (a second start waits under a bound of its own).
inline constexpr std::chrono::milliseconds kFolderLockPatience{5000};

// Takes the exclusive flock of `fd`, trying without blocking and backing off, at most
// `timeoutMs` (-1: no limit): flock has no time-out of its own. 0, else the errno (ETIMEDOUT when
// the time ran out).
int lockWithin(int fd, int timeoutMs);

// The file in `folder` whose lock FolderLock takes.
std::string folderLockFile(const std::string& folder);
// Whether a folder entry of this name is that file or one on its way there: a list of a folder's
// files that the user sees leaves it out.
bool isFolderLockName(std::string_view name);

class FolderLock {
 public:
  // Waits until the lock of `folder` is free and takes it, at most `patience`. Without it (no
  // such folder, a folder this process may not write and whose lock it cannot open, a file system
  // without locks, a holder that does not let go) held() is false and the caller goes on as without
  // a lock. A holder that kept it past a take's patience costs this process that wait once: later
  // takes of the lock only look whether it is free, until one finds it so and the patience holds
  // again.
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
