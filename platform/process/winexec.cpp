/*
 * Starts programs through posix_spawn from a WinExec-style command line, turns failures into
 * WinExec codes, and wraps each child in a Process that can wait for it, signal it and hand out a
 * pidfd. winExec and winExecProcess split the line and pass everything to start, except
 * ".bat"/".cmd" files, whose first non-blank line goes to /bin/sh -c. Process keeps the pid and,
 * once the child is reaped, its exit code. release hands an unreaped child to reapWhenEnded, whose
 * detached thread waits for it; if no thread can be started, the child goes to gOrphans, which the
 * next start sweeps. The group functions read /proc/<pid>/stat so that ended but unreaped
 * processes do not count as running.
 */
#include "platform/process/winexec.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/files/direntries.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"

// Passed to posix_spawn, so the child inherits the caller's environment.
extern char** environ;

namespace platform::process {
namespace {

// Children whose reaper thread could not be started; reaped on later starts.
std::mutex gOrphansMutex;
// Guarded by gOrphansMutex.
std::vector<pid_t> gOrphans;

void reapOrphans() {
  std::lock_guard lock(gOrphansMutex);
  std::erase_if(gOrphans, [](pid_t pid) {
    int status = 0;
    // Nonzero means the pid was reaped (>0) or waitpid failed, e.g. ECHILD (-1); only 0, still
    // running, keeps the entry.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

// A child that nobody waits for any more is reaped as soon as it ends, however long that is
// (the model editor may run for hours): a small thread waits for it, so that it never lingers
// as a zombie.
void reapWhenEnded(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != 0) return;  // ended (reaped now) or not ours
  try {
    std::thread([pid] {
      int s = 0;
      // Retries only on EINTR; any other error ends the thread.
      while (::waitpid(pid, &s, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // std::thread throws std::system_error when no thread can be started; the pid waits in
    // gOrphans for reapOrphans at the next start.
    std::lock_guard lock(gOrphansMutex);
    gOrphans.push_back(pid);
  }
}

// Maps posix_spawn's error number to a WinExec code: EACCES gives 11, while anything unlisted,
// such as ENOMEM, gives 0.
unsigned codeForErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case ENOEXEC:
    case EISDIR:
      return kBadFormat;
    default:
      return kOutOfResources;
  }
}

bool endsWithIgnoreCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() &&
         cp1252::equalsIgnoreCase(s.substr(s.size() - tail.size()), tail);
}

// Whether the process `pid` (its /proc entry) is of `group` and not yet ended; system calls only.
bool runsInGroup(int proc, const char* pid, pid_t group) {
  char path[64];
  std::size_t n = 0;
  // Only digits are copied, so entries like "self" return false; the bound keeps 6 bytes free for
  // "/stat" and its terminator.
  for (const char* c = pid; *c && n < sizeof path - 6; ++c) {
    if (*c < '0' || *c > '9') return false;
    path[n++] = *c;
  }
  std::memcpy(path + n, "/stat", 6);
  const int fd = ::openat(proc, path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char stat[512];
  // Only the first 512 bytes are read; runningProcessGroup needs just the fields up to the group.
  const ssize_t got = ::read(fd, stat, sizeof stat);
  ::close(fd);
  return got > 0 && runningProcessGroup(stat, static_cast<std::size_t>(got)) == group;
}

long long monotonicMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  // Milliseconds from the monotonic clock, e.g. 3 s and 250000000 ns give 3250.
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Shell convention: SIGKILL (9) gives 137; any other status gives -1.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// A quote toggles grouping and counts as a token, so "" yields an empty argument and a"b c"d
// yields "ab cd"; an unclosed quote runs to the end.
std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  bool inQuotes = false, hasToken = false;
  for (char c : line) {
    if (c == '"') {
      inQuotes = !inQuotes;
      hasToken = true;
    } else if (!inQuotes && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (hasToken) out.push_back(current);
      current.clear();
      hasToken = false;
    } else {
      current.push_back(c);
      hasToken = true;
    }
  }
  if (hasToken) out.push_back(current);
  return out;
}

std::string quoteArgument(std::string_view arg) {
  // An empty argument is quoted as "" so that splitCommandLine keeps it.
  if (!arg.empty() && arg.find_first_of(" \t") == std::string_view::npos) return std::string(arg);
  std::string out;
  out.reserve(arg.size() + 2);
  out.push_back('"');
  out.append(arg);
  out.push_back('"');
  return out;
}

std::string shellQuote(std::string_view arg) {
  // Only arguments with no blank or shell metacharacter pass unquoted; an empty one becomes ''.
  if (!arg.empty() && arg.find_first_of(" \t\"'\\$`;&|<>()*?[]#~!") == std::string_view::npos)
    return std::string(arg);
  // Single quotes for the shell; a single quote inside is closed, escaped and reopened.
  std::string out = "'";
  for (char c : arg) {
    // E.g. it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  out += "'";
  return out;
}

// The moved-from object gets pid -1 so that its destructor hands nothing to the reaper.
Process::Process(Process&& other) noexcept : pid_(other.pid_), exitCode_(other.exitCode_) {
  other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // Any child held now is given up first, to the reaper if still unreaped.
    release();
    pid_ = other.pid_;
    exitCode_ = other.exitCode_;
    other.pid_ = -1;
  }
  return *this;
}

Process::~Process() { release(); }

void Process::release() {
  // Only a child without a recorded exit code is unreaped and still needs reaping.
  if (pid_ > 0 && !exitCode_) reapWhenEnded(pid_);
  pid_ = -1;
}

// wait(0) checks once with WNOHANG and records the exit code if the child has ended.
bool Process::running() { return pid_ > 0 && !wait(0).has_value(); }

std::optional<int> Process::wait(int timeoutMs) {
  // The cached code keeps later calls from waiting on a pid that may belong to another process by
  // then.
  if (exitCode_) return exitCode_;
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A pidfd becomes readable when the child ends: wait on it instead of polling.
  const int pidfd = timeoutMs == 0 ? -1 : static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  std::optional<int> result;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exitCode_ = decodeStatus(status);
      result = exitCode_;
      break;
    }
    // Other errors, such as ECHILD when the child was reaped elsewhere, settle the code at -1.
    if (r < 0 && errno != EINTR) {
      exitCode_ = -1;
      result = exitCode_;
      break;
    }
    // -1 means no limit; the rest rounds up, e.g. 1234.2 ms left gives 1235, so a wait never ends
    // just short of the deadline.
    int left = -1;
    if (timeoutMs >= 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) break;
      left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
    }
    if (pidfd >= 0) {
      pollfd pfd{pidfd, POLLIN, 0};
      ::poll(&pfd, 1, left);
    } else {
      // Without a pidfd, sleeps in steps of up to 5 ms; with timeoutMs 0 the deadline has already
      // passed, so the loop breaks after one check.
      std::this_thread::sleep_for(std::chrono::milliseconds(left < 0 ? 5 : std::min(left, 5)));
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  return result;
}

void Process::terminate() {
  // Once the exit code is known the pid may be reused, so no signal is sent.
  if (pid_ > 0 && !exitCode_) ::kill(pid_, SIGTERM);
}

void Process::kill() {
  if (pid_ > 0 && !exitCode_) ::kill(pid_, SIGKILL);
}

bool Process::killGroup() {
  if (pid_ <= 0 || exitCode_) return false;
  ::kill(-pid_, SIGKILL);
  return true;
}

int Process::endDescriptor() const {
  if (pid_ <= 0 || exitCode_) return -1;
  // Closes on exec by itself.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

pid_t runningProcessGroup(const char* stat, std::size_t size) {
  // "pid (name) state ppid pgrp ...": the name may hold anything, up to the last parenthesis.
  std::size_t at = size;
  for (std::size_t i = 0; i < size; ++i)
    if (stat[i] == ')') at = i;
  // After the last ')' there must be " S " and more: the state at at+2, ppid from at+4.
  if (at + 4 >= size || stat[at + 1] != ' ' || stat[at + 3] != ' ') return -1;
  const char state = stat[at + 2];
  // Zombie or dead: ended, though maybe not yet reaped.
  if (state == 'Z' || state == 'X' || state == 'x') return -1;
  std::size_t i = at + 4;
  while (i < size && stat[i] != ' ') ++i;  // ppid
  if (i == size) return -1;
  long long group = 0;
  std::size_t digits = 0;
  // At most 10 digits; a value above 2^31-1 is refused below.
  for (++i; i < size && stat[i] >= '0' && stat[i] <= '9' && digits < 10; ++i, ++digits)
    group = group * 10 + (stat[i] - '0');
  return digits == 0 || i == size || stat[i] != ' ' || group > 0x7fffffff
             ? -1
             : static_cast<pid_t>(group);
}

bool groupRunning(pid_t group) {
  // Signal 0 only tests for existence; ESRCH means no member is left, while other errors fall
  // through to the /proc scan.
  if (group <= 0 || (::kill(-group, 0) != 0 && errno == ESRCH)) return false;
  // The group exists, but its ended processes count there until they are reaped.
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Without /proc, kill's answer that the group exists is all there is.
  if (proc < 0) return true;
  bool running = false;
  files::forEachEntry(proc, [&](const char* name) {
    running = runsInGroup(proc, name, group);
    return !running;
  });
  ::close(proc);
  return running;
}

bool waitForGroupEnd(pid_t group, int timeoutMs) {
  // errno is restored because the calls below may change it.
  const int saved = errno;
  const long long deadline = monotonicMs() + timeoutMs;
  bool ended = false;
  // ended is set on each pass, so a timeout returns the last check's false.
  while (!(ended = !groupRunning(group)) && monotonicMs() < deadline) {
    // Killed processes are gone within moments; there is nothing to wait on for a group.
    const timespec pause{0, 5'000'000};
    ::nanosleep(&pause, nullptr);
  }
  errno = saved;
  return ended;
}

std::optional<Process> start(const std::string& program, const std::vector<std::string>& args,
                             const StartOptions& options, unsigned* error) {
  reapOrphans();
  std::string path = files::toNative(program);
  std::string executed = path;
  if (options.programFd >= 0) {
    // Executed through the process's own descriptor table: the child inherits the descriptor,
    // which closes on exec only once the program is loaded.
    executed = "/proc/self/fd/" + std::to_string(options.programFd);
  } else if (path.find('/') != std::string::npos) {
    // A path with a slash must exist: error 2 when its folder exists or is empty, 3 otherwise.
    // Bare names are left to posix_spawnp.
    if (auto resolved = files::resolveExisting(path))
      executed = path = *resolved;
    else {
      const std::string folder = files::folderOf(path);
      if (error)
        *error = folder.empty() || files::existsIgnoreCase(folder) ? kFileNotFound : kPathNotFound;
      return std::nullopt;
    }
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child never reads the caller's standard input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!options.outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The dup2 runs after the open in action order, so standard error joins the output file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  if (!options.workDir.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.ownGroup) {
    // Group 0 makes the child's pid its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  }

  std::vector<char*> argv;
  // argv[0] is the resolved path, not the /proc/self/fd path; the copy gives posix_spawn the
  // non-const strings it takes.
  argv.push_back(path.data());
  std::vector<std::string> argsCopy = args;
  for (auto& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  // A name with a slash runs as given; a bare name is searched on PATH.
  const int rc =
      executed.find('/') != std::string::npos
          ? ::posix_spawn(&pid, executed.c_str(), &actions, &attributes, argv.data(), environ)
          : ::posix_spawnp(&pid, executed.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number rather than setting errno.
  if (rc != 0) {
    if (error) *error = codeForErrno(rc);
    return std::nullopt;
  }
  if (error) *error = kStarted;
  return Process(pid);
}

std::optional<Process> winExecProcess(std::string_view commandLine, unsigned* error,
                                      const StartOptions& options) {
  std::vector<std::string> parts = splitCommandLine(commandLine);
  if (parts.empty()) {
    if (error) *error = kFileNotFound;
    return std::nullopt;
  }
  const std::string program = parts.front();
  parts.erase(parts.begin());
  // E.g. "run.bat x" runs /bin/sh -c <line> run.bat x, so the file is $0 and x is $1 for the line.
  if (endsWithIgnoreCase(program, ".bat") || endsWithIgnoreCase(program, ".cmd")) {
    // A command file holds one shell command line (CP1252 on disk).
    const auto content = files::readFile(program);
    if (!content) {
      const std::string folder = files::folderOf(files::toNative(program));
      if (error)
        *error = folder.empty() || files::existsIgnoreCase(folder) ? kFileNotFound : kPathNotFound;
      return std::nullopt;
    }
    std::string text = cp1252::toUtf8(*content);
    std::string line;
    // Takes the first line holding a non-blank; a blank or empty file leaves line empty.
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      line = text.substr(pos, end - pos);
      if (line.find_first_not_of(" \t") != std::string::npos) break;
      line.clear();
      pos = end + 1;
    }
    std::vector<std::string> shellArgs = {"-c", line, program};
    for (auto& p : parts) shellArgs.push_back(p);
    return start("/bin/sh", shellArgs, options, error);
  }
  return start(program, parts, options, error);
}

unsigned winExec(std::string_view commandLine, int /*show*/) {
  unsigned code = kOutOfResources;
  auto process = winExecProcess(commandLine, &code);
  // The Process is dropped here; its destructor hands the running child to the reaper.
  return process ? kStarted : code;
}

}  // namespace platform::process
