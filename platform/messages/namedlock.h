// Named locks shared by unrelated processes of the session: one holder at a time, granted in the
// order they were asked for, and free again when the holder lets go or ends (a crash included).
// For a short exchange between processes that must not interleave with another of its kind.
#pragma once

#include <memory>
#include <string_view>

namespace platform::messages {

class NamedLock {
 public:
  // Waits, without a time limit, until everyone who asked before has let go; nullptr when the
  // station is unusable (then nothing is held).
  static std::unique_ptr<NamedLock> acquire(std::string_view name);
  ~NamedLock();  // lets go
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

 private:
  explicit NamedLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform::messages
