#include "platform/messages/namedevent.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/files/folderlock.h"
#include "platform/messages/filewatch.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {
namespace {

// State file: two characters, manual reset ('0'/'1') and signalled ('0'/'1').
// Reference file: every open handle holds a shared lock on it; nobody holding one means the
// event does not exist and is created anew.

// A holder keeps the state lock for a read and a write of two bytes. One that keeps it longer
// was stopped or hangs: nobody waits for it without end, the call fails instead.
constexpr int kStateLockPatienceMs = 2000;

bool writeState(int fd, bool manual, bool signalled) {
  const char buf[2] = {manual ? '1' : '0', signalled ? '1' : '0'};
  ssize_t n;
  do {
    n = ::pwrite(fd, buf, 2, 0);
  } while (n < 0 && errno == EINTR);
  return n == 2;
}

bool readState(int fd, bool& manual, bool& signalled) {
  char buf[2];
  ssize_t n;
  do {
    n = ::pread(fd, buf, 2, 0);
  } while (n < 0 && errno == EINTR);
  if (n != 2) return false;
  manual = buf[0] == '1';
  signalled = buf[1] == '1';
  return true;
}

}  // namespace

std::unique_ptr<NamedEvent> NamedEvent::create(std::string_view name, bool manualReset,
                                               bool initialState, bool* existed) {
  if (existed) *existed = false;
  if (name.empty() || name.size() > 100 || stationDir().empty()) return nullptr;
  std::unique_ptr<NamedEvent> ev(new NamedEvent());
  ev->name_ = std::string(name);
  const std::string stem = stationDir() + "/" + detail::namedObjectStem("ev-", name);
  ev->statePath_ = stem + ".state";
  ev->stateFd_ = ::open(ev->statePath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ev->refFd_ = ::open((stem + ".ref").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (ev->stateFd_ < 0 || ev->refFd_ < 0) return nullptr;
  if (files::lockWithin(ev->stateFd_, kStateLockPatienceMs) != 0) return nullptr;
  bool ok = true;
  bool old = false;
  if (::flock(ev->refFd_, LOCK_EX | LOCK_NB) == 0) {
    ok = writeState(ev->stateFd_, manualReset, initialState);
  } else {
    old = true;
  }
  // Under the state lock nobody else converts, so the change to shared loses nothing, and only a
  // holder that is no event of ours could keep the exclusive lock.
  ok = ok && ::flock(ev->refFd_, LOCK_SH | LOCK_NB) == 0;
  ::flock(ev->stateFd_, LOCK_UN);
  if (!ok) return nullptr;
  if (existed) *existed = old;
  return ev;
}

NamedEvent::~NamedEvent() {
  for (int fd : {refFd_, stateFd_}) {
    if (fd >= 0) ::close(fd);
  }
}

int NamedEvent::exchange(int signalled, bool consume) {
  if (files::lockWithin(stateFd_, kStateLockPatienceMs) != 0) return -1;
  bool manual = false, was = false;
  int result = -1;
  if (readState(stateFd_, manual, was)) {
    result = was ? 1 : 0;
    bool now = was;
    if (signalled >= 0) now = signalled != 0;
    if (consume && was && !manual) now = false;
    if ((now != was || signalled > 0) && !writeState(stateFd_, manual, now)) result = -1;
  }
  ::flock(stateFd_, LOCK_UN);
  return result;
}

bool NamedEvent::set() { return exchange(1, false) >= 0; }

bool NamedEvent::reset() { return exchange(0, false) >= 0; }

WaitResult NamedEvent::wait(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  if (!watch_) {
    watch_ = std::make_unique<detail::FileWatch>();
    // Without a watch the wait looks again now and then.
    watch_->add(statePath_, IN_MODIFY | IN_ATTRIB);
  }
  for (;;) {
    // Drop old notices first: a change after this point wakes the sleep below.
    watch_->drain();
    const int state = exchange(-1, true);
    if (state < 0) return WaitResult::Failed;
    if (state == 1) return WaitResult::Signalled;
    const std::optional<int> ms = detail::pollMsUntil(timeoutMs, deadline);
    if (!ms) return WaitResult::Timeout;
    if (!watch_->sleep(*ms)) return WaitResult::Failed;
  }
}

}  // namespace platform::messages
