#include "platform/messages/filewatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::messages::detail {
namespace {

// Without a watch a change is seen this late at most.
constexpr int kLongestPauseMs = 50;

}  // namespace

FileWatch::~FileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWatch::add(const std::string& path, std::uint32_t mask) {
  if (fd_ < 0) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // One file unwatched would sleep through its change: then every sleep is a short one.
  watched_ = fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), mask) >= 0;
  return watched_;
}

void FileWatch::drain() {
  if (!watched_) return;
  char buf[4096];
  while (::read(fd_, buf, sizeof buf) > 0) {
  }
}

bool FileWatch::sleep(int ms) {
  if (!watched_) {
    // Looking again soon, then less often: a short hold is seen at once, a long one costs little.
    const int pause = ms < 0 ? pauseMs_ : std::min(ms, pauseMs_);
    pauseMs_ = std::min(pauseMs_ * 2, kLongestPauseMs);
    if (pause > 0) ::poll(nullptr, 0, pause);
    return true;
  }
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, ms) >= 0 || errno == EINTR;
}

}  // namespace platform::messages::detail
