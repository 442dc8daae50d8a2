#include "platform/messages/clipboard.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {
namespace {

// The clipboard is one shared-memory file of the station: a header, then the block. The block
// is "QCB1", then per format: number and length (32 bits each, little endian as the machine)
// and the bytes; it must parse exactly to its end, otherwise it counts as empty.
//
// The header's owner word is the lock: 0 when free, else pid and the low bits of the process
// start time of the process that has the clipboard open. An owner that ended is replaced.
// The sequence number is odd while a block is being written; a new owner that finds it odd
// (the writer died half-way) empties the clipboard, so no torn block is ever read. The file
// only grows; a zero-filled file is an empty, free clipboard.
constexpr char kMagic[4] = {'Q', 'C', 'B', '1'};

struct Header {
  std::uint64_t owner;
  std::uint64_t sequence;
  std::uint64_t length;
  std::uint64_t reserved[5];
};
static_assert(sizeof(Header) == 64);
constexpr std::size_t kInitialSize = 64 * 1024;

struct State {
  int fd = -1;
  unsigned char* map = nullptr;
  std::size_t mapSize = 0;
  std::uint64_t self = 0;  // this process's owner word
  bool open = false;
  HWND owner = 0;
  // The formats of the block with the sequence number they were parsed at.
  std::uint64_t parsedSequence = 1;  // odd: nothing parsed
  std::map<UINT, std::string> formats;
};

State& state() {
  static State s;
  return s;
}

// A forked child is another process: it must not take its parent's lock for its own.
void forgetIdentityInChild() { state().self = 0; }

std::uint64_t ownerWord(pid_t pid, std::uint64_t startTime) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pid)) << 32) |
         static_cast<std::uint32_t>(startTime);
}

std::atomic_ref<std::uint64_t> word(State& s, std::uint64_t Header::*field) {
  return std::atomic_ref<std::uint64_t>(reinterpret_cast<Header*>(s.map)->*field);
}

unsigned char* blockBytes(State& s) { return s.map + sizeof(Header); }

void unmap(State& s) {
  if (s.map) ::munmap(s.map, s.mapSize);
  s.map = nullptr;
  s.mapSize = 0;
}

// Maps the file at its current size (at least `need` bytes, grown when `grow`).
bool mapAtLeast(State& s, std::size_t need, bool grow) {
  if (s.map && s.mapSize >= need) return true;
  struct stat st {};
  if (::fstat(s.fd, &st) != 0) return false;
  std::size_t size = static_cast<std::size_t>(st.st_size);
  if (size < need) {
    if (!grow) return false;
    size = std::max(need, size * 2);
    if (::ftruncate(s.fd, static_cast<off_t>(size)) != 0) return false;
  }
  void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, 0);
  if (m == MAP_FAILED) return false;
  unmap(s);
  s.map = static_cast<unsigned char*>(m);
  s.mapSize = size;
  return true;
}

bool ensureFile(State& s) {
  if (s.self == 0) {
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, forgetIdentityInChild); });
    const pid_t pid = ::getpid();
    s.self = ownerWord(pid, detail::processStartTime(pid));
  }
  if (s.fd >= 0) return true;
  if (stationDir().empty()) return false;
  s.fd = ::open((stationDir() + "/clipboard.shm").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (s.fd < 0) return false;
  if (!mapAtLeast(s, kInitialSize, true)) {
    ::close(s.fd);
    s.fd = -1;
    return false;
  }
  return true;
}

bool ownerAlive(const State& s, std::uint64_t owner) {
  const auto pid = static_cast<pid_t>(owner >> 32);
  if (owner == s.self) return false;  // ours from before (the transport was restarted)
  const std::uint64_t start = detail::processStartTime(pid);
  if (start == 0) return detail::processAlive(pid, 0);
  return detail::processAlive(pid, start) && static_cast<std::uint32_t>(start) == (owner & ~0u);
}

std::map<UINT, std::string> parse(const unsigned char* data, std::size_t size) {
  std::map<UINT, std::string> out;
  if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) return out;
  std::size_t pos = sizeof kMagic;
  while (pos < size) {
    if (size - pos < 8) return {};
    std::uint32_t fmt, len;
    std::memcpy(&fmt, data + pos, 4);
    std::memcpy(&len, data + pos + 4, 4);
    pos += 8;
    if (size - pos < len) return {};
    out[fmt].assign(reinterpret_cast<const char*>(data + pos), len);
    pos += len;
  }
  return out;
}

// Maps the block of `length` bytes, the header's word that another process wrote: false when
// the file does not hold that many (also when the header's size added to it wraps around).
bool mapBlock(State& s, std::uint64_t length) {
  return length <= std::numeric_limits<std::size_t>::max() - sizeof(Header) &&
         mapAtLeast(s, sizeof(Header) + length, false);
}

// The formats of the block; with the clipboard open nobody writes meanwhile.
const std::map<UINT, std::string>& load(State& s) {
  const std::uint64_t seq = word(s, &Header::sequence).load(std::memory_order_acquire);
  if (seq == s.parsedSequence) return s.formats;
  const std::size_t length = word(s, &Header::length).load(std::memory_order_relaxed);
  if ((seq & 1) != 0 || !mapBlock(s, length)) {
    s.formats.clear();
  } else {
    s.formats = parse(blockBytes(s), length);
  }
  s.parsedSequence = seq;
  return s.formats;
}

// Writes the formats as the block. The sequence number is odd while the bytes change.
bool store(State& s) {
  std::size_t size = 0;
  if (!s.formats.empty()) {
    size = sizeof kMagic;
    for (const auto& [fmt, bytes] : s.formats) size += 8 + bytes.size();
  }
  if (!mapAtLeast(s, sizeof(Header) + size, true)) return false;
  auto seq = word(s, &Header::sequence);
  const std::uint64_t odd = seq.load(std::memory_order_relaxed) | 1;
  seq.store(odd, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  unsigned char* out = blockBytes(s);
  if (size > 0) {
    std::memcpy(out, kMagic, sizeof kMagic);
    out += sizeof kMagic;
    for (const auto& [fmt, bytes] : s.formats) {
      const std::uint32_t f = fmt;
      const auto len = static_cast<std::uint32_t>(bytes.size());
      std::memcpy(out, &f, 4);
      std::memcpy(out + 4, &len, 4);
      if (detail::clipboardWriteHook) detail::clipboardWriteHook();
      std::memcpy(out + 8, bytes.data(), bytes.size());
      out += 8 + bytes.size();
    }
  }
  word(s, &Header::length).store(size, std::memory_order_relaxed);
  seq.store(odd + 1, std::memory_order_release);
  s.parsedSequence = odd + 1;
  return true;
}

}  // namespace

bool openClipboard(HWND owner) {
  State& s = state();
  if (s.open) return s.owner == owner;
  if (!ensureFile(s)) return false;
  auto lock = word(s, &Header::owner);
  std::uint64_t seen = 0;
  while (!lock.compare_exchange_strong(seen, s.self, std::memory_order_acquire)) {
    if (ownerAlive(s, seen)) return false;  // another process has it open
    // Its owner ended without closing it: take it over (seen holds the value to replace).
  }
  auto seq = word(s, &Header::sequence);
  if (const std::uint64_t v = seq.load(std::memory_order_acquire); (v & 1) != 0) {
    // A writer died half-way: the clipboard is empty.
    word(s, &Header::length).store(0, std::memory_order_relaxed);
    seq.store(v + 1, std::memory_order_release);
  }
  s.open = true;
  s.owner = owner;
  return true;
}

bool closeClipboard() {
  State& s = state();
  if (!s.open) return false;
  s.open = false;
  s.owner = 0;
  word(s, &Header::owner).store(0, std::memory_order_release);
  return true;
}

bool emptyClipboard() {
  State& s = state();
  if (!s.open) return false;
  s.formats.clear();
  return store(s);
}

bool setClipboardData(UINT format, std::string_view bytes) {
  State& s = state();
  if (!s.open || format == 0 || bytes.size() > 0x7FFFFFFF) return false;
  load(s);
  s.formats[format] = std::string(bytes);
  return store(s);
}

std::optional<std::string> getClipboardData(UINT format) {
  State& s = state();
  if (!s.open) return std::nullopt;
  const auto& formats = load(s);
  auto it = formats.find(format);
  if (it == formats.end()) return std::nullopt;
  return it->second;
}

bool isClipboardFormatAvailable(UINT format) {
  State& s = state();
  if (s.open) return load(s).count(format) != 0;
  if (!ensureFile(s)) return false;
  // Not locked: a copy counts only when no write began or ended while it was taken.
  auto seq = word(s, &Header::sequence);
  const std::uint64_t before = seq.load(std::memory_order_acquire);
  if ((before & 1) != 0) return false;
  const std::size_t length = word(s, &Header::length).load(std::memory_order_relaxed);
  if (!mapBlock(s, length)) return false;
  std::string copy(reinterpret_cast<const char*>(blockBytes(s)), length);
  std::atomic_thread_fence(std::memory_order_acquire);
  if (seq.load(std::memory_order_relaxed) != before) return false;
  return parse(reinterpret_cast<const unsigned char*>(copy.data()), copy.size()).count(format) != 0;
}

namespace detail {

void (*clipboardWriteHook)() = nullptr;

void closeClipboardFile() {
  State& s = state();
  if (s.open && s.map) word(s, &Header::owner).store(0, std::memory_order_release);
  unmap(s);
  if (s.fd >= 0) ::close(s.fd);
  const std::uint64_t self = s.self;
  s = State{};
  s.self = self;
}

}  // namespace detail

}  // namespace platform::messages
