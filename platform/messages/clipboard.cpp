#include "platform/messages/clipboard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {
namespace {

// The file: "QCB1", then per format: number and length (32 bits each, little endian as the
// machine) and the bytes. It must parse exactly to its end; otherwise it counts as empty.
constexpr char kMagic[4] = {'Q', 'C', 'B', '1'};

struct State {
  int fd = -1;
  bool open = false;
  HWND owner = 0;
  bool loaded = false;
  std::map<UINT, std::string> formats;
};

State& state() {
  static State s;
  return s;
}

bool ensureFile(State& s) {
  if (s.fd >= 0) return true;
  if (stationDir().empty()) return false;
  s.fd = ::open((stationDir() + "/clipboard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  return s.fd >= 0;
}

std::map<UINT, std::string> parse(const std::string& data) {
  std::map<UINT, std::string> out;
  if (data.size() < sizeof kMagic || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) {
    return out;
  }
  size_t pos = sizeof kMagic;
  while (pos < data.size()) {
    if (data.size() - pos < 8) return {};
    std::uint32_t fmt, len;
    std::memcpy(&fmt, data.data() + pos, 4);
    std::memcpy(&len, data.data() + pos + 4, 4);
    pos += 8;
    if (data.size() - pos < len) return {};
    out[fmt] = data.substr(pos, len);
    pos += len;
  }
  return out;
}

std::optional<std::string> readAll(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  data.resize(done);
  return data;
}

bool load(State& s) {
  if (s.loaded) return true;
  auto data = readAll(s.fd);
  if (!data) return false;
  s.formats = parse(*data);
  s.loaded = true;
  return true;
}

bool store(State& s) {
  std::string data;
  if (!s.formats.empty()) {
    data.append(kMagic, sizeof kMagic);
    for (const auto& [fmt, bytes] : s.formats) {
      const std::uint32_t f = fmt;
      const std::uint32_t len = static_cast<std::uint32_t>(bytes.size());
      data.append(reinterpret_cast<const char*>(&f), 4);
      data.append(reinterpret_cast<const char*>(&len), 4);
      data.append(bytes);
    }
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::pwrite(s.fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return ::ftruncate(s.fd, static_cast<off_t>(data.size())) == 0;
}

}  // namespace

bool openClipboard(HWND owner) {
  State& s = state();
  if (s.open) return s.owner == owner;
  if (!ensureFile(s)) return false;
  int rc;
  do {
    rc = ::flock(s.fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return false;  // another process has it open
  s.open = true;
  s.owner = owner;
  s.loaded = false;
  s.formats.clear();
  return true;
}

bool closeClipboard() {
  State& s = state();
  if (!s.open) return false;
  s.open = false;
  s.owner = 0;
  s.loaded = false;
  s.formats.clear();
  ::flock(s.fd, LOCK_UN);
  return true;
}

bool emptyClipboard() {
  State& s = state();
  if (!s.open) return false;
  s.formats.clear();
  s.loaded = true;
  return ::ftruncate(s.fd, 0) == 0;
}

bool setClipboardData(UINT format, std::string_view bytes) {
  State& s = state();
  if (!s.open || format == 0 || bytes.size() > 0x7FFFFFFF) return false;
  if (!load(s)) return false;
  s.formats[format] = std::string(bytes);
  return store(s);
}

std::optional<std::string> getClipboardData(UINT format) {
  State& s = state();
  if (!s.open || !load(s)) return std::nullopt;
  auto it = s.formats.find(format);
  if (it == s.formats.end()) return std::nullopt;
  return it->second;
}

bool isClipboardFormatAvailable(UINT format) {
  State& s = state();
  if (s.open) {
    if (!load(s)) return false;
    return s.formats.count(format) != 0;
  }
  if (!ensureFile(s)) return false;
  auto data = readAll(s.fd);
  return data && parse(*data).count(format) != 0;
}

namespace detail {
void closeClipboardFile() {
  State& s = state();
  if (s.fd >= 0) ::close(s.fd);  // also drops our lock
  s = State{};
}
}  // namespace detail

}  // namespace platform::messages
