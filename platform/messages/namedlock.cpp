#include "platform/messages/namedlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {
namespace {

// The queue of a lock: every asker makes a file of its own (the stem, "." and six characters),
// locked from the start, and waits for the lock on the file of the asker before it. The stem's
// ".tail" file names the last asker's file. Only the next asker ever opens that file, and it
// removes the name at once, so a lock leaves no more than its tail and one asker's file behind.
constexpr std::size_t kUnique = 6;

// The name the tail holds, when it is one of this lock's queue files (and nothing outside them).
std::string queueFileOf(int tail, const std::string& stem) {
  char buf[256];
  ssize_t n;
  do {
    n = ::pread(tail, buf, sizeof buf, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return {};
  const std::string name(buf, static_cast<std::size_t>(n));
  if (name.size() != stem.size() + 1 + kUnique || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.')
    return {};
  for (std::size_t i = stem.size() + 1; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return {};
  }
  return name;
}

bool writeTail(int tail, const std::string& name) {
  ssize_t n;
  do {
    n = ::pwrite(tail, name.data(), name.size(), 0);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(name.size()) && ::ftruncate(tail, n) == 0;
}

// The file of the asker before, opened and its name removed; -1 when there is none (it let go
// with nobody after it, and the next asker found its file, or the tail names no queue file).
int takePredecessor(const std::string& dir, const std::string& name, const std::string& own) {
  if (name.empty() || name == own) return -1;
  const std::string path = dir + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::unlink(path.c_str());
  return fd;
}

}  // namespace

std::unique_ptr<NamedLock> NamedLock::acquire(std::string_view name) {
  if (name.empty() || name.size() > 100 || stationDir().empty()) return nullptr;
  const std::string dir = stationDir();
  const std::string stem = detail::namedObjectStem("lk-", name);
  // Taking a place in the queue is short and one asker at a time.
  const int tail =
      ::open((dir + "/" + stem + ".tail").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (tail < 0) return nullptr;
  if (!detail::lockFile(tail, LOCK_EX)) {
    ::close(tail);
    return nullptr;
  }
  std::string path = dir + "/" + stem + "." + std::string(kUnique, 'X');
  const int own = ::mkostemp(path.data(), O_CLOEXEC);
  // Nobody knows the new file yet: its lock is free.
  if (own < 0 || !detail::lockFile(own, LOCK_EX)) {
    if (own >= 0) {
      ::close(own);
      ::unlink(path.c_str());
    }
    ::close(tail);
    return nullptr;
  }
  const std::string ownName = path.substr(dir.size() + 1);
  const int before = takePredecessor(dir, queueFileOf(tail, stem), ownName);
  // A tail that cannot be written leaves the next asker without this one to wait for: it goes
  // first, as when there was no queue; nobody waits for ever.
  writeTail(tail, ownName);
  ::close(tail);
  // The asker before holds its file's lock from its turn in the queue until it lets go or ends.
  if (before >= 0) {
    detail::lockFile(before, LOCK_EX);
    ::close(before);
  }
  return std::unique_ptr<NamedLock>(new NamedLock(own));
}

NamedLock::~NamedLock() { ::close(fd_); }

}  // namespace platform::messages
