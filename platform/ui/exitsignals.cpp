#include "platform/ui/exitsignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform::ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
// The end of a session sends SIGTERM and SIGHUP one right after the other: the second of them
// within this time is part of the same end, not a repeated request.
constexpr long long kPairNs = 250'000'000;

// Read in the signal handler: lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free);
int gWriteEnd = -1;
std::atomic<int> gFirstSignal{0};
std::atomic<long long> gFirstAt{0};
std::atomic<int> gChildFd{-1};

long long monotonicNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

[[noreturn]] void endAtOnce(int signal) {
#ifdef SYS_pidfd_send_signal
  if (const int child = gChildFd.load(); child >= 0)
    ::syscall(SYS_pidfd_send_signal, child, SIGKILL, nullptr, 0);
#endif
  ::_exit(128 + signal);
}

// Only async-signal-safe work here: one byte into the pipe for the first signal, the end at
// once for a repeated one.
void signalReceived(int signal) {
  const int saved = errno;
  const long long now = monotonicNs();
  int first = 0;
  if (gFirstSignal.compare_exchange_strong(first, signal)) {
    gFirstAt.store(now);
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (gWriteEnd >= 0) {
      const ssize_t n = ::write(gWriteEnd, &byte, 1);
      (void)n;  // a full pipe already holds a pending end
    }
    errno = saved;
    return;
  }
  // A time not yet stored belongs to a first signal that another thread is taking right now.
  const long long firstAt = gFirstAt.load();
  if (signal != first && (firstAt == 0 || now - firstAt < kPairNs)) {
    errno = saved;
    return;
  }
  endAtOnce(signal);
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int)> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_ = ends[0];
  gWriteEnd = ends[1];
  gFirstSignal = 0;
  gFirstAt = 0;
  notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    unsigned char byte = 0;
    int signal = 0;
    while (::read(readEnd_, &byte, 1) == 1) signal = byte;
    if (signal == 0) return;
    // One end is enough; a later signal is the handler's.
    notifier_->setEnabled(false);
    if (onEnd_) onEnd_(signal);
  });
  struct sigaction sa {};
  sa.sa_handler = signalReceived;
  // The handler does not run inside itself for the other signal on the same thread.
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_RESTART;
  for (int s : kSignals) ::sigaction(s, &sa, nullptr);
}

ExitSignals::~ExitSignals() {
  if (readEnd_ < 0) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) ::sigaction(s, &sa, nullptr);
  delete notifier_;
  ::close(gWriteEnd);
  gWriteEnd = -1;
  ::close(readEnd_);
  gFirstSignal = 0;
  gFirstAt = 0;
}

void ExitSignals::setChildToEnd(pid_t pid) {
  int fd = -1;
#ifdef SYS_pidfd_open
  if (pid > 0) fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
  const int old = gChildFd.exchange(fd < 0 ? -1 : fd);
  if (old >= 0) ::close(old);
}

}  // namespace platform::ui
