#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/text/cp1252.h"

namespace platform::messages::detail {
namespace {

std::string oneLine(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

// Writes `text` to a fresh temporary file in the station; its path, or empty on failure.
std::string writeTemp(const std::string& text) {
  std::string path = stationDir() + "/.tmp-XXXXXX";
  int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return {};
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return {};
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return path;
}

// Claims and removals of registrations take this lock, so a dead window's file is never removed
// just after another process took its handle.
class RegLock {
 public:
  RegLock() {
    fd_ = ::open((stationDir() + "/.reglock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~RegLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  RegLock(const RegLock&) = delete;
  RegLock& operator=(const RegLock&) = delete;

 private:
  int fd_ = -1;
};

std::optional<Registration> readLive(HWND hwnd, bool haveLock);

// The stamp table: one 64-bit word per handle in a shared file of the station, changed whenever
// the handle is claimed or given up, so a peer that remembers a handle's owner can tell in one
// memory read that the handle still means the same window. Word 0 counts the claims.
constexpr std::size_t kStampWords = 0x10000;
constexpr std::size_t kStampBytes = kStampWords * sizeof(std::uint64_t);

struct StampTable {
  std::mutex mutex;
  std::uint64_t* words = nullptr;  // nullptr: not mapped (yet, or it failed)
  bool tried = false;
};
// Never destroyed: the transport still gives up its handles while statics end at exit.
StampTable& stampTable() {
  static auto* t = new StampTable;
  return *t;
}

std::uint64_t* stampWords() {
  StampTable& t = stampTable();
  std::lock_guard guard(t.mutex);
  if (t.tried) return t.words;
  t.tried = true;
  if (stationDir().empty()) return nullptr;
  const int fd = ::open((stationDir() + "/.stamps").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // Growing only: every process sets the same size, and a zero word is a valid "no window".
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (st.st_size < static_cast<off_t>(kStampBytes) &&
                                ::ftruncate(fd, static_cast<off_t>(kStampBytes)) != 0)) {
    ::close(fd);
    return nullptr;
  }
  void* map = ::mmap(nullptr, kStampBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map != MAP_FAILED) t.words = static_cast<std::uint64_t*>(map);
  return t.words;
}

void setStamp(HWND hwnd, bool claimed) {
  std::uint64_t* w = stampWords();
  if (!w) return;
  std::uint64_t value = 0;
  if (claimed) value = std::atomic_ref<std::uint64_t>(w[0]).fetch_add(1) + 1;
  std::atomic_ref<std::uint64_t>(w[hwnd]).store(value);
}

}  // namespace

std::uint64_t handleStamp(HWND hwnd) {
  std::uint64_t* w = stampWords();
  if (!w || hwnd < kFirstHandle || hwnd > kLastHandle) return 0;
  return std::atomic_ref<std::uint64_t>(w[hwnd]).load();
}

void closeStampTable() {
  StampTable& t = stampTable();
  std::lock_guard guard(t.mutex);
  if (t.words) ::munmap(t.words, kStampBytes);
  t.words = nullptr;
  t.tried = false;
}

std::optional<std::string> readSmallFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > (1u << 20)) break;
  }
  ::close(fd);
  return out;
}

std::string registrationPath(HWND hwnd) {
  char name[8];
  std::snprintf(name, sizeof name, "w%04X", static_cast<unsigned>(hwnd));
  return stationDir() + "/" + name;
}

std::string encodeRegistration(const Registration& reg) {
  return "QW1\n" + std::to_string(reg.pid) + " " + std::to_string(reg.startTime) + " " +
         (reg.topLevel ? "1" : "0") + "\n" + oneLine(reg.className) + "\n" + oneLine(reg.title) +
         "\n";
}

std::optional<Registration> decodeRegistration(HWND hwnd, std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size() && lines.size() < 4) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) return std::nullopt;
    lines.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  if (lines.size() != 4 || lines[0] != "QW1") return std::nullopt;
  Registration reg;
  reg.hwnd = hwnd;
  const std::string ids(lines[1]);
  long long pid = 0;
  unsigned long long start = 0;
  int top = 0;
  // A pid beyond pid_t's range would name another process once cut to it.
  if (std::sscanf(ids.c_str(), "%lld %llu %d", &pid, &start, &top) != 3 || pid <= 0 ||
      pid > std::numeric_limits<pid_t>::max()) {
    return std::nullopt;
  }
  reg.pid = static_cast<pid_t>(pid);
  reg.startTime = start;
  reg.topLevel = top != 0;
  reg.className = std::string(lines[2]);
  reg.title = std::string(lines[3]);
  return reg;
}

HWND claimHandle(Registration reg, HWND startAt) {
  if (stationDir().empty()) return 0;
  constexpr unsigned kCount = kLastHandle - kFirstHandle + 1;
  unsigned offset =
      (startAt >= kFirstHandle && startAt <= kLastHandle) ? startAt - kFirstHandle : 0;
  std::string temp;
  RegLock lock;
  for (unsigned i = 0; i < kCount; ++i) {
    const HWND h = static_cast<HWND>(kFirstHandle + (offset + i) % kCount);
    reg.hwnd = h;
    temp = writeTemp(encodeRegistration(reg));
    if (temp.empty()) return 0;
    const std::string path = registrationPath(h);
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (::link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        setStamp(h, true);
        return h;
      }
      if (errno != EEXIST) {
        ::unlink(temp.c_str());
        return 0;
      }
      // Taken: free it only when its owner has ended.
      if (attempt == 0 && !readLive(h, true)) continue;
      break;
    }
    ::unlink(temp.c_str());
  }
  return 0;
}

bool rewriteRegistration(const Registration& reg) {
  const std::string temp = writeTemp(encodeRegistration(reg));
  if (temp.empty()) return false;
  if (::rename(temp.c_str(), registrationPath(reg.hwnd).c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void removeRegistration(HWND hwnd) {
  // The stamp first: from here on no peer takes its remembered owner for granted.
  setStamp(hwnd, false);
  ::unlink(registrationPath(hwnd).c_str());
}

void removeEndedRegistration(const Registration& reg) {
  RegLock lock;
  const std::string path = registrationPath(reg.hwnd);
  const auto text = readSmallFile(path);
  if (!text) return;
  const auto now = decodeRegistration(reg.hwnd, *text);
  if (!now || now->pid != reg.pid || now->startTime != reg.startTime) return;
  setStamp(reg.hwnd, false);
  ::unlink(path.c_str());
}

std::optional<Registration> liveRegistration(HWND hwnd) { return readLive(hwnd, false); }

namespace {
std::optional<Registration> readLive(HWND hwnd, bool haveLock) {
  if (hwnd < kFirstHandle || hwnd > kLastHandle || stationDir().empty()) return std::nullopt;
  const std::string path = registrationPath(hwnd);
  auto text = readSmallFile(path);
  if (!text) return std::nullopt;
  auto reg = decodeRegistration(hwnd, *text);
  if (reg && processAlive(reg->pid, reg->startTime)) return reg;
  // Unreadable or its process ended: remove it, unless it changed meanwhile.
  std::optional<RegLock> lock;
  if (!haveLock) lock.emplace();
  auto again = readSmallFile(path);
  if (again && *again == *text) {
    setStamp(hwnd, false);
    ::unlink(path.c_str());
  }
  return std::nullopt;
}
}  // namespace

namespace {
// The handles that have a registration file, in order; nullopt when the station cannot be read.
std::optional<std::vector<HWND>> registeredHandles() {
  if (stationDir().empty()) return std::nullopt;
  DIR* dir = ::opendir(stationDir().c_str());
  if (!dir) return std::nullopt;
  std::vector<HWND> handles;
  while (dirent* e = ::readdir(dir)) {
    const char* n = e->d_name;
    if (n[0] != 'w' || std::char_traits<char>::length(n) != 5) continue;
    char* end = nullptr;
    unsigned long v = std::strtoul(n + 1, &end, 16);
    if (*end || v < kFirstHandle || v > kLastHandle) continue;
    handles.push_back(static_cast<HWND>(v));
  }
  ::closedir(dir);
  std::sort(handles.begin(), handles.end());
  return handles;
}
}  // namespace

std::vector<Registration> liveRegistrations() {
  std::vector<Registration> out;
  for (HWND h : registeredHandles().value_or(std::vector<HWND>{})) {
    if (auto reg = liveRegistration(h)) out.push_back(std::move(*reg));
  }
  return out;
}

std::optional<std::set<pid_t>> windowOwners() {
  const auto handles = registeredHandles();
  if (!handles) return std::nullopt;
  std::set<pid_t> owners;
  for (HWND h : *handles) {
    // Read only: a registration that cannot be read now is no sign of a dead window.
    const auto text = readSmallFile(registrationPath(h));
    if (!text) {
      if (errno == ENOENT) continue;  // given up meanwhile
      return std::nullopt;
    }
    const auto reg = decodeRegistration(h, *text);
    if (reg && processAlive(reg->pid, reg->startTime)) owners.insert(reg->pid);
  }
  return owners;
}

bool namesEqual(std::string_view utf8a, std::string_view utf8b) {
  return cp1252::equalsIgnoreCase(cp1252::fromUtf8(utf8a), cp1252::fromUtf8(utf8b));
}

}  // namespace platform::messages::detail
