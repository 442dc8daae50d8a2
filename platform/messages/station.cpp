#include "platform/messages/station.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/files/heldfolder.h"
#include "platform/files/windowsfolder.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {
namespace {

namespace files = platform::files;

// The station in `parent` (made when missing): `parent` and the way to it no other user can
// change, and the station is a private folder of the user. Empty otherwise, and `refused` gets
// why unless it holds a refusal already (the first one is reported).
std::string stationIn(const std::string& parent, StationRefusal* refused) {
  const std::string dir = parent + "/qubwin";
  const auto refuse = [&](files::FolderCheck why) {
    if (refused && refused->folder.empty()) *refused = {dir, std::move(why)};
    return std::string();
  };
  files::FolderCheck way = files::checkForOwnEntries(parent);
  if (way.risk == files::FolderRisk::missing && files::makeFolder(parent, 0700))
    way = files::checkForOwnEntries(parent);
  if (way.risk == files::FolderRisk::missing) return {};
  if (!way.safe()) return refuse(std::move(way));
  if (files::makePrivateFolder(dir)) return dir;
  // Another user's folder (or a link) under the name: every program passes it over alike.
  if (files::FolderCheck why = files::refusalOf(dir);
      why.risk == files::FolderRisk::link || why.risk == files::FolderRisk::otherOwner)
    return refuse(std::move(why));
  return {};
}

}  // namespace

namespace detail {

std::string computeStationDir(StationRefusal* refused) {
  // The process sockets ("/p" and a pid) must fit a socket address.
  constexpr size_t kRoom = sizeof(sockaddr_un{}.sun_path) - 1 - 12;
  if (refused) *refused = {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && std::string(runtime).size() + 7 <= kRoom)
    if (std::string dir = stationIn(runtime, refused); !dir.empty()) return dir;
  // Not in /tmp: there another user could take the name first.
  const std::string cache = files::userCacheFolder();
  if (cache.empty() || cache.size() + 7 > kRoom) return {};
  return stationIn(cache, refused);
}

}  // namespace detail

namespace {
struct Cached {
  std::mutex mutex;
  bool known = false;
  std::string dir;
  StationRefusal refused;
};
// Never destroyed: the session's destructor at exit still builds paths in the station folder,
// and function-local statics made after the session would be gone by then.
Cached& stationCache() {
  static Cached& c = *new Cached;
  return c;
}
}  // namespace

const std::string& stationDir() {
  Cached& c = stationCache();
  std::lock_guard lock(c.mutex);
  if (!c.known) {
    c.dir = detail::computeStationDir(&c.refused);
    c.known = true;
  }
  return c.dir;
}

StationRefusal refusedStation() {
  stationDir();
  Cached& c = stationCache();
  std::lock_guard lock(c.mutex);
  return c.refused;
}

int removeStaleSockets() {
  const std::string& dir = stationDir();
  if (dir.empty()) return 0;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() < 2 || name[0] != 'p' ||
        name.find_first_not_of("0123456789", 1) != std::string::npos || name.size() > 11)
      continue;
    const long pid = std::strtol(name.c_str() + 1, nullptr, 10);
    const std::string path = dir + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

namespace detail {

bool lockFile(int fd, int op) {
  while (::flock(fd, op) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

std::string namedObjectStem(std::string_view prefix, std::string_view name) {
  static const char hex[] = "0123456789abcdef";
  std::string out(prefix);
  for (unsigned char c : name) {
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

// The folder is made (or checked) at its next use, as at process start.
void takeStationFromEnvironment() {
  Cached& c = stationCache();
  std::lock_guard lock(c.mutex);
  c.known = false;
}
}  // namespace detail

namespace detail {

namespace {

struct ProcStat {
  char state = '?';
  std::uint64_t startTime = 0;
};

// State and start time from /proc/<pid>/stat; nullopt when the process does not exist.
std::optional<ProcStat> readProcStat(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buf[1024];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  buf[n] = 0;
  // Fields after the command name (which may hold blanks) start after the last ')'.
  const char* p = nullptr;
  for (ssize_t i = n - 1; i >= 0; --i) {
    if (buf[i] == ')') {
      p = buf + i + 1;
      break;
    }
  }
  if (!p) return std::nullopt;
  ProcStat st;
  // Field 3 is the state, field 22 the start time.
  for (int field = 3; field <= 22; ++field) {
    while (*p == ' ') ++p;
    if (!*p) return st;
    if (field == 3) st.state = *p;
    if (field == 22) st.startTime = std::strtoull(p, nullptr, 10);
    while (*p && *p != ' ') ++p;
  }
  return st;
}

}  // namespace

std::uint64_t processStartTime(pid_t pid) {
  auto st = readProcStat(pid);
  return st ? st->startTime : 0;
}

bool processAlive(pid_t pid, std::uint64_t startTime) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) return startTime == 0 || startTime == processStartTime(pid);
  auto st = readProcStat(pid);
  if (!st) {
    // No /proc: ask the kernel whether the pid exists at all.
    return ::kill(pid, 0) == 0 || errno == EPERM;
  }
  if (st->state == 'Z' || st->state == 'X') return false;  // ended, not yet reaped
  return startTime == 0 || st->startTime == startTime;
}

std::string socketPath(pid_t pid) { return stationDir() + "/p" + std::to_string(pid); }

}  // namespace detail
}  // namespace platform::messages
