// Another process that takes an exclusive flock on whatever it can open of a folder and of the
// files in it, and keeps them until it is ended: an account that may only read the folder, or a
// process of the user that does not let go. And a folder that other accounts may pass through.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qubtest {

// An account that is not the user's and in none of its groups.
inline constexpr uid_t kOtherAccount = 65534;

// A folder under the system's temp folder that every account may pass through (mode 0711, not
// list): the case's own folder is closed to other accounts. Removed with what it holds.
class PassableFolder {
 public:
  PassableFolder() : path_(std::filesystem::temp_directory_path().string() + "/qubtest-XXXXXX") {
    if (::mkdtemp(path_.data()) && ::chmod(path_.c_str(), 0711) == 0) return;
    ADD_FAILURE() << "no passable folder";
    path_.clear();
  }
  ~PassableFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  PassableFolder(const PassableFolder&) = delete;
  PassableFolder& operator=(const PassableFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class LockHolder {
 public:
  // As the account `uid` with the group `gid` alone (this process's own when `uid` is), opens
  // the folder and each entry it holds now, for reading or else for writing (a lock needs either,
  // and a program open for writing could not be run), and locks each it could open.
  explicit LockHolder(const std::string& folder, uid_t uid = ::geteuid(), gid_t gid = ::getegid()) {
    paths_.push_back(folder);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      paths_.push_back(e.path().string());
    std::sort(paths_.begin() + 1, paths_.end());
    int ready[2];
    if (::pipe(ready) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    const bool other = uid != ::geteuid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only calls that are safe in the child of a process with threads.
      ::close(ready[0]);
      if (other && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                    ::setresuid(uid, uid, uid) != 0))
        ::_exit(1);
      for (std::size_t i = 0; i < paths_.size(); ++i) {
        const char* path = paths_[i].c_str();
        int fd = -1;
        if (i == 0) {
          fd = ::open(path, O_RDONLY | O_DIRECTORY);
        } else {
          for (const int how : {O_RDONLY, O_WRONLY})
            if ((fd = ::open(path, how | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)) >= 0) break;
        }
        const char got = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        if (::write(ready[1], &got, 1) != 1) ::_exit(1);
      }
      // Holds until it is ended.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    for (const std::string& path : paths_) {
      char got = 0;
      if (::read(ready[0], &got, 1) != 1) {
        ADD_FAILURE() << "the holder ended early";
        break;
      }
      if (got) held_.push_back(path);
    }
    ::close(ready[0]);
  }
  ~LockHolder() { letGo(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  pid_t pid() const { return pid_; }
  bool holds(const std::string& path) const {
    return std::find(held_.begin(), held_.end(), path) != held_.end();
  }
  const std::vector<std::string>& held() const { return held_; }

  // Ends it (also when stopped); once this returns, its locks are free.
  void letGo() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::vector<std::string> paths_;
  std::vector<std::string> held_;
};

}  // namespace qubtest
