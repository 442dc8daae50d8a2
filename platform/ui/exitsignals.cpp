#include "platform/ui/exitsignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/files/direntries.h"
#include "platform/process/winexec.h"

namespace platform::ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
// The end of a session sends SIGTERM and SIGHUP one right after the other: the second of them
// within this time is part of the same end, not a repeated request.
constexpr long long kPairNs = 250'000'000;
// How long an end at once waits for what it takes along to be gone, so that nothing they still
// write is left in the folder it empties.
constexpr int kTakenAlongMs = 500;

// Read in the signal handler: lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free &&
              std::atomic<long long>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free &&
              std::atomic<const char*>::is_always_lock_free);
int gWriteEnd = -1;
std::atomic<int> gFirstSignal{0};
std::atomic<long long> gFirstAt{0};
std::atomic<int> gChildFd{-1};
std::atomic<pid_t> gGroup{0};
std::atomic<int> gFolderFd{-1};
std::atomic<const char*> gInnerFolder{nullptr};
std::atomic<pid_t> gLoopThread{0};
// Set by an end at once before it reads what it takes along. Whoever replaces one of them
// checks it after the replacement (both sequentially consistent): either the end reads the new
// value, or the old one is neither closed nor let go, since the process is about to end.
std::atomic<bool> gEnding{false};

void waitUnlessEnding() {
  // The end runs on another thread and ends the whole process within moments.
  while (gEnding.load()) ::pause();
}

void letGo(int fd) {
  if (fd < 0) return;
  waitUnlessEnding();
  ::close(fd);
}

long long monotonicNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Removes the files (not the folders) of the folder.
void emptyFolder(int dirFd) {
  // Entries removed while the folder is read may hide others: it is read again until none goes,
  // a few times at most (another thread may still be writing).
  bool removed = true;
  for (int pass = 0; removed && pass < 8; ++pass) {
    removed = false;
    platform::files::forEachEntry(dirFd, [&](const char* name) {
      removed = ::unlinkat(dirFd, name, 0) == 0 || removed;
      return true;
    });
  }
}

void emptyFolders(int dirFd, const char* inner) {
  emptyFolder(dirFd);
  if (!inner) return;
  const int innerFd = ::openat(dirFd, inner, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (innerFd < 0) return;
  emptyFolder(innerFd);
  ::close(innerFd);
  ::unlinkat(dirFd, inner, AT_REMOVEDIR);
}

[[noreturn]] void endAtOnce(int signal) {
  gEnding.store(true);
  const int child = gChildFd.load();
  const pid_t group = gGroup.load();
  const int folder = gFolderFd.load();
  const char* const inner = gInnerFolder.load();
#ifdef SYS_pidfd_send_signal
  if (child >= 0) ::syscall(SYS_pidfd_send_signal, child, SIGKILL, nullptr, 0);
#endif
  if (group > 0) ::kill(-group, SIGKILL);
  if (folder >= 0) {
    const long long deadline = monotonicNs() + kTakenAlongMs * 1'000'000LL;
    const auto leftMs = [&] {
      const long long left = (deadline - monotonicNs()) / 1'000'000;
      return left > 0 ? static_cast<int>(left) : 0;
    };
    if (child >= 0) {
      pollfd ended{child, POLLIN, 0};
      ::poll(&ended, 1, leftMs());
    }
    if (group > 0) platform::process::waitForGroupEnd(group, leftMs());
    emptyFolders(folder, inner);
  }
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
  // The end runs on the thread of the event loop: any other may write into the folder that the
  // end empties, right up to the end, while this one cannot.
  if (const pid_t loop = gLoopThread.load(); loop > 0 && ::gettid() != loop) {
    ::syscall(SYS_tgkill, ::getpid(), loop, signal);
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
  gLoopThread = ::gettid();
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
  gLoopThread = 0;
  gFirstSignal = 0;
  gFirstAt = 0;
}

void ExitSignals::setChildToEnd(pid_t pid) {
  int fd = -1;
#ifdef SYS_pidfd_open
  if (pid > 0) fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
  letGo(gChildFd.exchange(fd < 0 ? -1 : fd));
}

void ExitSignals::setGroupToEnd(pid_t leader) {
  gGroup.exchange(leader > 0 ? leader : 0);
  // The caller reaps the old leader next.
  waitUnlessEnding();
}

void ExitSignals::setFolderToEmpty(int folderFd, const char* innerFolder) {
  gInnerFolder.store(innerFolder);
  // A description of its own: reading it moves no position of the caller's.
  const int own = folderFd < 0 ? -1 : ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  letGo(gFolderFd.exchange(own));
}

}  // namespace platform::ui
