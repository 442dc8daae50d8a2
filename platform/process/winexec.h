// Starting programs the way WinExec did: a command line of a program and its arguments, or of a
// command file (".bat"/".cmd"), whose one line is run by the shell (so ">" redirection works).
// The result follows WinExec: above 32 started, 32 or below failed (2 file not found, 3 path not
// found, 11 not a program, 0 out of resources).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWMINNOACTIVE = 7;

constexpr unsigned kStarted = 33;
constexpr unsigned kOutOfResources = 0;
constexpr unsigned kFileNotFound = 2;
constexpr unsigned kPathNotFound = 3;
constexpr unsigned kBadFormat = 11;

// Splits a command line: blanks separate, double quotes group (and are removed).
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Quotes an argument for a WinExec command line (double quotes) when it holds a blank.
std::string quoteArgument(std::string_view arg);

// Quotes an argument for the shell line of a command file.
std::string shellQuote(std::string_view arg);

// A started program. Not copyable; the destructor neither waits for nor ends the process, and
// a child given up while it runs is reaped when it ends, so none lingers as a zombie.
class Process {
 public:
  Process() = default;
  explicit Process(pid_t pid) : pid_(pid) {}
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to `timeoutMs` (-1: no limit); the exit code, or nullopt while it still runs.
  // A process ended by a signal gives 128 + signal.
  std::optional<int> wait(int timeoutMs = -1);
  void terminate();  // SIGTERM
  void kill();       // SIGKILL
  // SIGKILL to the process group it leads (started with `ownGroup`), the programs it started
  // included, also after it has ended itself. False once it is reaped: its group's number may
  // belong to others by then.
  bool killGroup();
  // A descriptor that becomes readable once the process has ended (a pidfd), for an event loop
  // to watch; the caller closes it. -1 when the system has none, or the process is reaped.
  int endDescriptor() const;

 private:
  void release();
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

struct StartOptions {
  std::string workDir;     // empty: the caller's
  std::string outputFile;  // standard output and error appended here; empty: inherited
  // An open descriptor of the program (an executable, not a script): the program is run from it,
  // `program` only names it. Nobody can redirect such a start by renaming files.
  int programFd = -1;
  // The program leads a process group of its own, which the programs it starts join: they can
  // be ended together (Process::killGroup).
  bool ownGroup = false;
};

// The process group of a process from the bytes of its /proc/<pid>/stat; -1 when it has ended
// (not yet reaped) or the bytes are no such line. Safe in a signal handler.
pid_t runningProcessGroup(const char* stat, std::size_t size);

// A process of the group `group` still runs (ended ones not yet reaped do not count). Safe in a
// signal handler: system calls only.
bool groupRunning(pid_t group);

// Waits until no process of `group` runs, up to `timeoutMs`; true then. Safe in a signal
// handler. Only while the group's leader is an unreaped child of ours: its number is no one
// else's then.
bool waitForGroupEnd(pid_t group, int timeoutMs);

// Starts `program` with `args`; nullopt with `error` (a WinExec code) when it could not start.
std::optional<Process> start(const std::string& program, const std::vector<std::string>& args,
                             const StartOptions& options = {}, unsigned* error = nullptr);

// WinExec: starts the command line and returns its code; the process runs on unobserved.
unsigned winExec(std::string_view commandLine, int show = SW_SHOWNORMAL);

// As winExec, but gives the started process to the caller.
std::optional<Process> winExecProcess(std::string_view commandLine, unsigned* error = nullptr,
                                      const StartOptions& options = {});

}  // namespace platform::process
