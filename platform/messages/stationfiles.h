// Internal: the files of the window station and the identity of processes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages/station.h"
#include "platform/messages/types.h"

namespace platform::messages::detail {

// What poll() is to wait until `deadline`, in whole milliseconds rounded up: -1 for no time-out
// (timeoutMs < 0), nullopt once the deadline has passed.
inline std::optional<int> pollMsUntil(int timeoutMs,
                                      std::chrono::steady_clock::time_point deadline) {
  if (timeoutMs < 0) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now() + std::chrono::microseconds(999));
  if (left.count() <= 0) return std::nullopt;
  return static_cast<int>(left.count());
}

// The station folder by the rule of stationDir() and the environment now, created when missing;
// empty when it cannot be made safe. stationDir() keeps the first answer. `refused` gets the
// first folder passed over and why (see refusedStation), else stays empty.
std::string computeStationDir(StationRefusal* refused = nullptr);

// Parts of restartTransport(): the station path, the cached registered names, the clipboard.
void takeStationFromEnvironment();
void forgetRegisteredNames();
void closeClipboardFile();
// For tests: called while a clipboard block is half written (a writer that dies there).
extern void (*clipboardWriteHook)();

// Start time of a process (clock ticks since boot), 0 when unknown; with the pid it names a
// process even after the pid is reused.
std::uint64_t processStartTime(pid_t pid);
bool processAlive(pid_t pid, std::uint64_t startTime);

// The listening socket of a process.
std::string socketPath(pid_t pid);

// A window registration: the file "w" + four hex digits in the station.
struct Registration {
  HWND hwnd = 0;
  pid_t pid = 0;
  std::uint64_t startTime = 0;
  bool topLevel = true;
  std::string className;  // UTF-8
  std::string title;
};

std::string registrationPath(HWND hwnd);
std::string encodeRegistration(const Registration& reg);
std::optional<Registration> decodeRegistration(HWND hwnd, std::string_view text);

// Claims a free handle for `reg` (the file appears whole, or not at all); 0 when none is free.
// Registrations of ended processes found on the way are removed.
HWND claimHandle(Registration reg, HWND startAt);
bool rewriteRegistration(const Registration& reg);
void removeRegistration(HWND hwnd);
// Removes `reg`'s file once its process is known to have ended, unless the handle belongs to
// another process by now.
void removeEndedRegistration(const Registration& reg);

// A number that changes whenever `hwnd` is claimed or given up (0: no window, or unknown). Equal
// stamps before and after reading a registration mean the registration still holds.
std::uint64_t handleStamp(HWND hwnd);
// Unmaps the stamp table (restartTransport); it is mapped again at its next use.
void closeStampTable();

// The registration of a live window; a dead one's file is removed.
std::optional<Registration> liveRegistration(HWND hwnd);
// All live registrations in handle order; dead ones are removed.
std::vector<Registration> liveRegistrations();
// The processes that own a live window; nullopt when the station or a registration in it cannot
// be read (then nobody can be told to own none).
std::optional<std::set<pid_t>> windowOwners();

// Names compared without case: the CP1252 form of the UTF-8 text.
bool namesEqual(std::string_view utf8a, std::string_view utf8b);

// Reads a whole small file; nullopt when it cannot be read.
std::optional<std::string> readSmallFile(const std::string& path);

// flock(fd, op), again after a signal; false when it fails otherwise.
bool lockFile(int fd, int op);

// The stem of a named object's files in the station: `prefix` and the name's bytes in hex, so
// that every name gives a plain file name of its own ("ev-" events, "lk-" locks).
std::string namedObjectStem(std::string_view prefix, std::string_view name);

}  // namespace platform::messages::detail
