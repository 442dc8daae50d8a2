#include "platform/messages/namedlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "platform/files/folderlock.h"
#include "platform/messages/filewatch.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {
namespace {

// The queue of a lock: every place is a file of its own in the station (the stem, "." and six
// characters), locked by its owner from the start until it lets go, leaves or ends. The file says
// "W" and the name of the place before while its owner waits, "H" once it has had its turn. The
// stem's ".tail" names the last place. An owner that lets go removes its file; the one after
// removes the file of an owner that left or ended, and then waits for the place that one waited
// for. So the end of a waiter lets nobody past the holder.
constexpr std::size_t kUnique = 6;
constexpr char kWaiting = 'W';
constexpr char kHad = 'H';

// `name` when it is one of the queue files of the lock with `stem` (and nothing outside them).
std::string queueFileOf(const std::string& name, const std::string& stem) {
  if (name.size() != stem.size() + 1 + kUnique || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.')
    return {};
  for (std::size_t i = stem.size() + 1; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return {};
  }
  return name;
}

// The first bytes of a small file; nullopt when it cannot be read.
std::optional<std::string> readFrom(int fd) {
  char buf[256];
  ssize_t n;
  do {
    n = ::pread(fd, buf, sizeof buf, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return std::nullopt;
  return std::string(buf, static_cast<std::size_t>(n));
}

// Makes the file hold `bytes`; 0, or the errno.
int writeWhole(int fd, const std::string& bytes) {
  ssize_t n;
  do {
    n = ::pwrite(fd, bytes.data(), bytes.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  if (n != static_cast<ssize_t>(bytes.size())) return EIO;
  return ::ftruncate(fd, n) == 0 ? 0 : errno;
}

// Removes `path` when it still names the file open as `fd`; false when that fails.
bool removeIfSame(const std::string& path, int fd) {
  struct stat named {
  }, open{};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &open) != 0 || named.st_dev != open.st_dev ||
      named.st_ino != open.st_ino)
    return true;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

using detail::FileWatch;

}  // namespace

std::unique_ptr<NamedLock> NamedLock::join(std::string_view name, int* error, int timeoutMs) {
  const auto fail = [error](int e) {
    if (error) *error = e;
    return std::unique_ptr<NamedLock>();
  };
  if (name.empty() || name.size() > 100) return fail(EINVAL);
  const std::string dir = stationDir();
  if (dir.empty()) return fail(ENOENT);
  const std::string stem = detail::namedObjectStem("lk-", name);
  // Taking a place is short and one asker at a time.
  Descriptor tail{::open((dir + "/" + stem + ".tail").c_str(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (tail.fd < 0) return fail(errno);
  // Another holds the tail only while it takes its place, unless it was stopped there or is no
  // lock of ours: then the time limits the wait.
  if (const int e = files::lockWithin(tail.fd, timeoutMs)) return fail(e);
  std::string path = dir + "/" + stem + "." + std::string(kUnique, 'X');
  Descriptor own{::mkostemp(path.data(), O_CLOEXEC)};
  if (own.fd < 0) return fail(errno);
  const std::string ownName = path.substr(dir.size() + 1);
  // Nobody knows the new file yet: its lock is free.
  int e = detail::lockFile(own.fd, LOCK_EX) ? 0 : errno;
  const std::optional<std::string> last = readFrom(tail.fd);
  if (!e && !last) e = errno;
  std::string before = last ? queueFileOf(*last, stem) : std::string();
  if (before == ownName) before.clear();
  // The file says whom it waits for before anyone can find it.
  if (!e) e = writeWhole(own.fd, kWaiting + before);
  if (!e) {
    e = writeWhole(tail.fd, ownName);
    if (e) writeWhole(tail.fd, *last);
  }
  if (e) {
    ::unlink(path.c_str());
    return fail(e);
  }
  const int fd = own.fd;
  own.fd = -1;
  return std::unique_ptr<NamedLock>(new NamedLock(fd, dir, stem, ownName, before));
}

bool NamedLock::takeTurn() {
  // Failing to say so only matters if this owner ends while it holds: the one after then waits
  // for the place before, which is gone by now.
  writeWhole(fd_, std::string(1, kHad));
  before_.clear();
  held_ = true;
  return true;
}

NamedLock::Turn NamedLock::wait(int timeoutMs, int* error) {
  if (held_) return Turn::Held;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const auto failed = [error](int e) {
    if (error) *error = e;
    return Turn::Failed;
  };
  Descriptor before;
  FileWatch watch;
  for (;;) {
    if (before_.empty() || before_ == own_) {
      takeTurn();
      return Turn::Held;
    }
    const std::string path = dir_ + "/" + before_;
    if (before.fd < 0) {
      before.fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      struct stat st {};
      if (before.fd < 0 || ::fstat(before.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Gone: its owner let go. A link or a folder is no place of the queue.
        if (before.fd >= 0 || errno == ENOENT || errno == ELOOP) {
          before_.clear();
          continue;
        }
        return failed(errno);
      }
      // Only its owner has it open for writing: the close comes when the owner lets go, leaves
      // or ends. Without a watch the wait looks again now and then.
      watch.add("/proc/self/fd/" + std::to_string(before.fd), IN_CLOSE_WRITE);
    }
    // Old notices first: a close after this point wakes the sleep below.
    watch.drain();
    if (::flock(before.fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return failed(errno);
      const std::optional<int> ms = detail::pollMsUntil(timeoutMs, deadline);
      if (!ms) return Turn::TimedOut;
      if (!watch.sleep(*ms)) return failed(errno);
      continue;
    }
    const std::optional<std::string> state = readFrom(before.fd);
    if (state && !state->empty() && (*state)[0] == kWaiting) {
      // Its owner left or ended while it waited: wait for the place it waited for. This file
      // says so first, for the one after this place.
      const std::string further = queueFileOf(state->substr(1), stem_);
      if (const int e = writeWhole(fd_, kWaiting + further)) return failed(e);
      if (!removeIfSame(path, before.fd)) return failed(errno);
      before.reset();
      before_ = further;
      continue;
    }
    // Its owner had its turn and ended without letting go, or the file is none of the queue's.
    removeIfSame(path, before.fd);
    before_.clear();
  }
}

std::unique_ptr<NamedLock> NamedLock::acquire(std::string_view name) {
  std::unique_ptr<NamedLock> lock = join(name);
  if (!lock || lock->wait(-1) != Turn::Held) return nullptr;
  return lock;
}

NamedLock::~NamedLock() {
  // A holder's file goes, so the one after takes its turn. A place that never had its turn
  // leaves its file saying whom it waited for: the one after waits for that one instead.
  if (held_) ::unlink((dir_ + "/" + own_).c_str());
  ::close(fd_);
}

}  // namespace platform::messages
