// Each test case runs in its own Windows folder and window station, so cases that run in
// parallel or one after another in one process never see each other's windows, temp files,
// settings or environment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace qubtest {

// The fresh folder of the running case (removed when the case ends); the case's Windows folder
// ($QUBRA_WINDIR), window station ($XDG_RUNTIME_DIR), $HOME and the XDG data and configuration
// folders (xdg/data, xdg/config, xdg/etc, and xdg/share ahead of the system's) lie in it.
const std::string& scratchDir();

// Registers a routine that runs before every case, e.g. one that resets a program's globals.
// Returns true, so that a test file can register from a namespace-scope initializer.
bool beforeEachCase(void (*routine)());

// The factor for upper time bounds: $QUB_TIME_FACTOR (default 1, at least 1), for machines that
// are loaded or slow. Lower bounds are never scaled.
double timeFactor();
// `ms` times timeFactor().
int scaledMs(int ms);

// A new empty folder under scratchDir().
std::string makeTempDir(const std::string& name);

// Bytes as upper-case hex pairs separated by blanks ("00 1F"), for readable failure output.
std::string hex(std::string_view bytes);

// Writes a file (bytes as given); the test fails on error.
void writeFile(const std::string& path, const std::string& bytes);

// The program folder of the build (build/bin).
std::string binDir();

// A program folder of its own for a test (QUBRA.INI lives beside the program): the named files
// of build/bin linked (or copied) into a new folder under scratchDir().
std::string makeProgramFolder(const std::string& name, const std::vector<std::string>& files);

// For the child of a death test in the style "threadsafe" (a process of its own): limits the
// address space to what the process maps now plus `extraBytes`, runs `work`, removes the child's
// scratch folders and ends the process with 0 when `work` gave true, 1 when it gave false or
// threw (an allocation beyond the limit).
[[noreturn]] void runWithinAddressLimit(std::size_t extraBytes, const std::function<bool()>& work);

// How far the process's peak resident memory rises above what it holds now while `work` runs,
// in bytes (the peak is counted afresh; for a death test's child of its own).
std::uint64_t peakResidentGrowth(const std::function<void()>& work);

// Runs the Qt event loop for `ms` (not scaled): a window in which something must NOT happen.
void runEventsFor(int ms);

// CPU time (user + system) that a process has used, in ms; -1 when it does not exist. Shows that
// a peer that takes no messages is busy in its own loop.
long cpuTimeMs(int pid);

// Whether a process watches the file at `path` with inotify now (as one that waits for a named
// event or for its turn at a named lock does); false when the file is gone.
bool watchesFile(int pid, const std::string& path);

// Runs the Qt event loop in short steps until `done()` or the time-out (scaled by timeFactor());
// for waiting on another process where no event tells us (a window appearing, a process ending).
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

// Runs `f` from a timer of 0 ms started now, owned by `holder`: after every timer started before
// it, as the one that run control queues its waiting work with.
void runAfterEarlierTimers(QObject* holder, std::function<void()> f);

// Runs `each(0)` to `each(count - 1)` in as many processes at the same time and expects every one
// to return true.
void inProcesses(int count, const std::function<bool(int)>& each);

// Sets (a null value or nullopt removes) an environment variable for one scope and gives the
// old value back at its end.
class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value);
  EnvSetting(const char* name, const std::optional<std::string>& value)
      : EnvSetting(name, value ? value->c_str() : nullptr) {}
  ~EnvSetting();
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace qubtest
