// The table of registered names: one file in the station, read and extended under its lock.
// Window messages and clipboard formats share it, as they did in Windows.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/messages/clipboard.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"

namespace platform::messages {
namespace {

// Key: the upper-case CP1252 form, so names equal without case share a number.
std::string key(std::string_view utf8) { return cp1252::toUpper(cp1252::fromUtf8(utf8)); }

// Names already looked up: a number never changes within a station.
struct Cache {
  std::mutex mutex;
  std::map<std::string, UINT> numbers;
};
Cache& atomCache() {
  static Cache c;
  return c;
}

UINT lookUpOrAdd(std::string_view name) {
  if (name.empty()) return 0;
  for (char c : name) {
    if (c == '\n' || c == '\r' || c == '\0') return 0;
  }
  auto& [mutex, cache] = atomCache();
  const std::string k = key(name);
  std::lock_guard guard(mutex);
  if (auto it = cache.find(k); it != cache.end()) return it->second;
  if (stationDir().empty()) return 0;

  const std::string path = stationDir() + "/atoms";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return 0;
    }
  }
  // Lines: four hex digits, a blank, the name (UTF-8).
  UINT found = 0;
  UINT highest = kFirstRegistered - 1;
  auto text = detail::readSmallFile(path);
  if (text) {
    size_t pos = 0;
    while (pos < text->size()) {
      size_t nl = text->find('\n', pos);
      if (nl == std::string::npos) break;  // a torn last line is ignored
      const std::string line = text->substr(pos, nl - pos);
      pos = nl + 1;
      if (line.size() < 6 || line[4] != ' ') continue;
      const std::string zahl = line.substr(0, 4);  // `end` points into it
      char* end = nullptr;
      const unsigned long v = std::strtoul(zahl.c_str(), &end, 16);
      if (*end || v < kFirstRegistered || v > kLastRegistered) continue;
      const std::string k2 = key(line.substr(5));
      cache.emplace(k2, static_cast<UINT>(v));
      if (v > highest) highest = static_cast<UINT>(v);
      // The first line of a name wins, as in the cache: a number once given out stays.
      if (k2 == k && !found) found = static_cast<UINT>(v);
    }
    // A torn line left by a writer that died gave no number out: it is cut off, so that it never
    // reads as an entry (ended, it could name a number other than the one given out since) and
    // the next entry starts on its own line. Only ended when the file was not read whole.
    if (!text->empty() && text->back() != '\n') {
      struct stat st {};
      const std::size_t gut = text->rfind('\n') + 1;  // 0 without a whole line
      const bool ganz =
          ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == text->size();
      if (!ganz || ::ftruncate(fd, static_cast<off_t>(gut)) != 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, "\n", 1);
      }
    }
  }
  if (!found && highest < kLastRegistered) {
    char head[8];
    std::snprintf(head, sizeof head, "%04X ", highest + 1);
    const std::string line = head + std::string(name) + "\n";
    if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      found = highest + 1;
      cache.emplace(k, found);
    }
  }
  ::close(fd);  // releases the lock
  return found;
}

}  // namespace

UINT registerWindowMessage(std::string_view name) { return lookUpOrAdd(name); }
UINT registerClipboardFormat(std::string_view name) { return lookUpOrAdd(name); }

namespace detail {
void forgetRegisteredNames() {
  Cache& c = atomCache();
  std::lock_guard guard(c.mutex);
  c.numbers.clear();
}
}  // namespace detail

}  // namespace platform::messages
