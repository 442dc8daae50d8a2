// A test's own process with its descriptors used up, for the paths that must cope without one.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qubtest {

// This process's descriptors used up but `free` of them, while it lives.
class FewDescriptors {
 public:
  explicit FewDescriptors(int free) {
    ::getrlimit(RLIMIT_NOFILE, &before_);
    rlimit few = before_;
    few.rlim_cur = std::min<rlim_t>(before_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &few);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) used_.push_back(fd);
    full_ = errno == EMFILE;
    for (int i = 0; i < free && !used_.empty(); ++i) {
      ::close(used_.back());
      used_.pop_back();
    }
  }
  ~FewDescriptors() {
    for (const int fd : used_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &before_);
  }
  bool full() const { return full_; }

 private:
  rlimit before_{};
  std::vector<int> used_;
  bool full_ = false;
};

}  // namespace qubtest
