/*
 * Gives every GoogleTest case a fresh folder and environment. setUpScratch makes one temporary
 * folder per process, records the environment as it then stands and appends a listener. At each
 * case start the listener builds the next folder (c1, c2, …) with its variables, then runs the
 * entry's start hook and then each routine from beforeEachCase. At each case end it runs the end
 * hook, restores the recorded environment and removes the folder. The other helpers read /proc for
 * memory, CPU time and inotify watches, fork processes, and create files under the running case's
 * folder.
 */
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/testentry.h"

namespace qubtest {
namespace {

std::string gRoot;     // the folder of this process
std::string gScratch;  // the folder of the running case
int gCaseNumber = 0;
std::vector<std::string> gEnvironment;  // as the process started
// A function-local static, so beforeEachCase can fill it from namespace-scope initializers in
// other files no matter which file is initialized first.
std::vector<void (*)()>& routines() {
  static std::vector<void (*)()> r;
  return r;
}
CaseHooks gHooks;

// Everything set during a case is dropped, then each recorded entry is set again. The value is
// everything after the first '=', so "A=b=c" gives A the value "b=c"; an entry without '=' is
// skipped.
void restoreEnvironment() {
  ::clearenv();
  for (const std::string& e : gEnvironment) {
    const auto eq = e.find('=');
    if (eq != std::string::npos) ::setenv(e.substr(0, eq).c_str(), e.c_str() + eq + 1, 1);
  }
}

// The counter rises before use, so the first case gets c1. Any folder left with that name is
// removed first, and run is made owner-only (0700).
void newScratch() {
  gScratch = gRoot + "/c" + std::to_string(++gCaseNumber);
  std::filesystem::remove_all(gScratch);
  std::filesystem::create_directories(gScratch + "/windows");
  std::filesystem::create_directories(gScratch + "/run");
  std::filesystem::permissions(gScratch + "/run", std::filesystem::perms::owner_all);
  ::setenv("QUBRA_WINDIR", (gScratch + "/windows").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (gScratch + "/run").c_str(), 1);
  ::setenv("HOME", gScratch.c_str(), 1);
  // The desktop's file types and applications: the user's folders fresh, and a fresh system
  // folder first, ahead of the system's own (its icon themes and MIME database stay visible).
  for (const char* d : {"/xdg/data", "/xdg/config", "/xdg/etc", "/xdg/share"})
    std::filesystem::create_directories(gScratch + d);
  ::setenv("XDG_DATA_HOME", (gScratch + "/xdg/data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (gScratch + "/xdg/config").c_str(), 1);
  ::setenv("XDG_CONFIG_DIRS", (gScratch + "/xdg/etc").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (gScratch + "/xdg/share:/usr/local/share:/usr/share").c_str(), 1);
  // Programs that tests start never wait for a person at a message box.
  ::setenv("QUB_UI_LOG", (gScratch + "/boxes.log").c_str(), 1);
}

// Ends what a case left behind: what the entry's hook clears (windows, transport, message
// script), then its environment and its folder.
void endCase() {
  // The hook runs first, while the case's variables and folder still exist.
  if (gHooks.end) gHooks.end();
  restoreEnvironment();
  std::error_code ec;
  std::filesystem::remove_all(gScratch, ec);
}

class CaseEnvironment : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    newScratch();
    if (gHooks.start) gHooks.start();
    for (void (*r)() : routines()) r();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { endCase(); }
};

}  // namespace

// The environment is recorded after HOME and the others point into gRoot, so every restore brings
// back these process-wide values. mkdtemp fills in the XXXXXX in place; if it fails, the process
// aborts.
void setUpScratch(const CaseHooks& hooks) {
  gHooks = hooks;
  std::string base = std::filesystem::temp_directory_path().string() + "/qubtest-XXXXXX";
  if (!::mkdtemp(base.data())) std::abort();
  gRoot = base;
  // Until the first case starts (test discovery, the application object), the process's own.
  gScratch = gRoot;
  ::setenv("QUBRA_WINDIR", (gRoot + "/windows").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", gRoot.c_str(), 1);
  ::setenv("HOME", gRoot.c_str(), 1);
  for (char** e = environ; *e; ++e) gEnvironment.emplace_back(*e);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CaseEnvironment);
}

void tearDownScratch() {
  std::error_code ec;
  // Removes the whole root, including a case folder still present.
  if (!gRoot.empty()) std::filesystem::remove_all(gRoot, ec);
}

const std::string& scratchDir() { return gScratch; }

// Example: 50000 pages of 4096 bytes is 204800000 bytes now; with extraBytes 100000000 the soft
// limit becomes 304800000. The hard limit keeps the value from getrlimit. If statm gives no pages
// or either rlimit call fails, `work` never runs and the exit code is 1. _Exit skips destructors
// and atexit handlers.
void runWithinAddressLimit(std::size_t extraBytes, const std::function<bool()>& work) {
  // The first field of statm: the pages mapped now.
  std::ifstream statm("/proc/self/statm");
  std::size_t seiten = 0;
  statm >> seiten;
  const std::size_t jetzt = seiten * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  rlimit grenze{};
  bool ok = seiten > 0 && ::getrlimit(RLIMIT_AS, &grenze) == 0;
  grenze.rlim_cur = static_cast<rlim_t>(jetzt + extraBytes);
  ok = ok && ::setrlimit(RLIMIT_AS, &grenze) == 0;
  try {
    ok = ok && work();
  } catch (...) {
    ok = false;
  }
  tearDownScratch();
  std::_Exit(ok ? 0 : 1);
}

// Both fields are in kB in /proc, so they are multiplied by 1024; a missing field gives 0. The
// result is 0 when the peak is not above the starting value.
std::uint64_t peakResidentGrowth(const std::function<void()>& work) {
  const auto field = [](const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind(name, 0) == 0) return std::stoull(line.substr(name.size())) * 1024;
    return 0ull;
  };
  // 5 resets the peak (VmHWM) to what is resident now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const std::uint64_t before = field("VmRSS:");
  work();
  const std::uint64_t peak = field("VmHWM:");
  return peak > before ? peak - before : 0;
}

// A routine registered twice still runs once per case.
bool beforeEachCase(void (*routine)()) {
  for (void (*r)() : routines())
    if (r == routine) return true;
  routines().push_back(routine);
  return true;
}

double timeFactor() {
  const char* env = std::getenv("QUB_TIME_FACTOR");
  // A non-numeric value reads as 0; it and anything below 1 become 1. For example "0.5" gives 1
  // and "2.5" gives 2.5.
  const double f = env ? std::atof(env) : 1.0;
  return f > 1.0 ? f : 1.0;
}

// The cast truncates: 333 ms at factor 1.5 gives 499, not 500.
int scaledMs(int ms) { return static_cast<int>(ms * timeFactor()); }

std::string makeTempDir(const std::string& name) {
  const std::string dir = gScratch + "/" + name;
  std::filesystem::create_directories(dir);
  return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed ASSERT here returns only from writeFile; the calling test goes on.
  ASSERT_TRUE(out.good()) << path;
}

std::string makeProgramFolder(const std::string& name, const std::vector<std::string>& files) {
  const std::string dir = makeTempDir(name);
  for (const std::string& f : files) {
    const std::string from = binDir() + "/" + f;
    const std::string to = dir + "/" + f;
    std::error_code ec;
    // A hard link fails across filesystems, so a copy is tried next. Only when both fail is a
    // nonfatal failure reported.
    std::filesystem::create_hard_link(from, to, ec);
    if (ec) std::filesystem::copy_file(from, to, ec);
    EXPECT_FALSE(ec) << from << ": " << ec.message();
  }
  return dir;
}

std::string hex(std::string_view bytes) {
  static const char* z = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    // High nibble then low nibble, so byte 0x1F becomes "1F".
    out.push_back(z[c >> 4]);
    out.push_back(z[c & 15]);
  }
  return out;
}

long cpuTimeMs(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // Fields after the command name (which may hold blanks); utime and stime are fields 14, 15.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // The text after ") " starts at field 3. The loop counts fields from there and sums only 14 and
  // 15. For example, 250 ticks at 100 ticks per second is 2500 ms.
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  long ticks = 0;
  for (int field = 3; field <= 15 && fields >> f; ++field)
    if (field >= 14) ticks += std::stol(f);
  return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

bool watchesFile(int pid, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // A watch's line in an inotify descriptor's fdinfo: "inotify wd:1 ino:1a2b sdev:... mask:...".
  std::error_code ec;
  const std::string proc = "/proc/" + std::to_string(pid) + "/fdinfo";
  // A process that does not exist leaves ec set and the loop empty, so the result is false. The
  // match is on the inode number alone, read as hex from the fdinfo line.
  for (const auto& e : std::filesystem::directory_iterator(proc, ec)) {
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      const auto at = line.find(" ino:");
      if (line.rfind("inotify ", 0) == 0 && at != std::string::npos &&
          std::stoull(line.substr(at + 5), nullptr, 16) == st.st_ino)
        return true;
    }
  }
  return false;
}

std::string binDir() {
  const char* env = std::getenv("QUB_BIN_DIR");
  return env ? env : QUB_BIN_DIR_DEFAULT;
}

EnvSetting::EnvSetting(const char* name, const char* value) : name_(name) {
  // The old value is captured before the change, so the destructor restores it, or removes the
  // variable if there was none.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

EnvSetting::~EnvSetting() {
  if (old_)
    ::setenv(name_, old_->c_str(), 1);
  else
    ::unsetenv(name_);
}

void inProcesses(int count, const std::function<bool(int)>& each) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves with _exit, so it runs no GoogleTest teardown or destructors of the
    // parent's objects.
    if (child == 0) ::_exit(each(i) ? 0 : 1);
    children.push_back(child);
  }
  // All children are started before any is waited for, so they run at the same time. A failed fork
  // or waitpid ends the function early.
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

}  // namespace qubtest
