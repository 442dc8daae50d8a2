/*
 * Gives the test process its own X server (Xvfb) and window manager (openbox), and points DISPLAY
 * and Qt's platform at them. The constructor makes a temporary home folder for logs and the
 * manager's settings, starts Xvfb with -displayfd and reads its display number from a pipe, then
 * watches the root window's properties over xcb while openbox starts; openbox's startup command
 * sets a ready mark there. Both waits share one deadline. Failures print a message and end the
 * whole process with status 2; those after Xvfb starts first call end(), which stops both children
 * and removes the folder.
 */
#include "tests/support/owndisplay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/support/testenv.h"

namespace qubtest {
namespace {

using Clock = std::chrono::steady_clock;

// std::_Exit ends at once, so no destructors or atexit handlers run.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "test display: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

// Starts `argv` as a child that ends with this process, also when this one crashes; `inChild`
// runs in the child before the program replaces it. Output goes to `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::string& log,
            const std::function<void()>& inChild) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork failed");
  if (pid > 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The death signal only takes effect if the parent is still alive when it is set; if the parent
  // already died between fork and prctl, the child has a new parent and exits instead of running
  // orphaned.
  if (::getppid() != parent) std::_Exit(1);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  // Runs after the redirect, so anything it prints also goes to the log.
  if (inChild) inChild();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  // Reached only when execvp fails; 127 is the status a shell gives for a missing command.
  std::_Exit(127);
}

std::string readLog(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

int msLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The server writes its display number to the pipe once it takes connections.
std::string readDisplayNumber(int fd, Clock::time_point deadline) {
  std::string number;
  while (true) {
    pollfd p{fd, POLLIN, 0};
    // A timeout or poll error gives an empty number; once the deadline has passed, msLeft gives 0
    // and poll returns at once.
    if (::poll(&p, 1, msLeft(deadline)) <= 0) return {};
    char c;
    const ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return {};
    // For example, Xvfb writing "1\n" gives "1", which becomes the display ":1".
    if (c == '\n') return number;
    number.push_back(c);
  }
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  // An atom that could not be interned reads as XCB_ATOM_NONE.
  const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// The mark that the window manager's start command puts on the root window once the manager runs
// its event loop. Its own check window comes earlier, while it still loads its configuration:
// a window mapped then may stay unmanaged.
constexpr const char* kReadyMark = "_QUB_WM_READY";

bool managerReady(xcb_connection_t* c, xcb_window_t root, xcb_atom_t ready) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, ready, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  // Set means one 32-bit CARDINAL item (4 bytes), as the xprop command's "32c" format writes it.
  const bool set = r && r->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(r) == 4;
  std::free(r);
  return set;
}

bool childEnded(pid_t pid) {
  int status = 0;
  // WNOHANG returns at once; the pid comes back only when the child has ended, and that call also
  // reaps it.
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

void stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace

OwnDisplay::OwnDisplay() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/qubdisplay-XXXXXX";
  if (!::mkdtemp(dir.data())) fail("no temporary folder");
  home_ = dir;
  // A single deadline covers both the server's start and the manager's.
  const auto deadline = Clock::now() + std::chrono::milliseconds(scaledMs(30000));

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) fail("no pipe");
  const std::string serverLog = home_ + "/xvfb.log";
  server_ = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset"},
                  serverLog, [&] { ::close(pipeFds[0]); });
  ::close(pipeFds[1]);
  // Xvfb gets the pipe's write end, and its child closes the read end; the parent closes its own
  // write end before reading, so the read sees end of file if Xvfb dies.
  const std::string number = readDisplayNumber(pipeFds[0], deadline);
  ::close(pipeFds[0]);
  if (number.empty()) {
    const std::string log = readLog(serverLog);
    end();
    fail("Xvfb did not start (is the package xvfb installed?)\n" + log);
  }
  const std::string display = ":" + number;
  ::setenv("DISPLAY", display.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);

  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    end();
    fail("cannot connect to " + display);
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t readyMark = atom(c, kReadyMark);
  // Hear of every property change on the root before looking, so none is missed.
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // The subscription comes before openbox is started, so the mark cannot be set unseen between the
  // first check and the wait.
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);

  const std::string managerLog = home_ + "/openbox.log";
  const std::string home = home_;
  const std::string mark =
      std::string("xprop -root -f ") + kReadyMark + " 32c -set " + kReadyMark + " 1";
  manager_ = spawn({"openbox", "--sm-disable", "--startup", mark}, managerLog, [home] {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  });

  // Checks once before waiting, in case the mark is already set.
  bool ready = managerReady(c, root, readyMark);
  while (!ready && msLeft(deadline) > 0 && !childEnded(manager_)) {
    // Wake on the server's events, and now and then to see whether the manager has died.
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    ::poll(&p, 1, std::min(msLeft(deadline), 200));
    bool changed = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      // The 0x7f mask drops the bit that marks events sent by another client.
      changed = changed || (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
      std::free(e);
    }
    // The property is read again only after some property on the root has changed.
    if (changed) ready = managerReady(c, root, readyMark);
  }
  // The connection serves only this wait; Qt makes its own through DISPLAY.
  xcb_disconnect(c);
  if (!ready) {
    const std::string log = readLog(managerLog);
    end();
    fail("openbox did not take the screen (are the packages openbox and x11-utils installed?)\n" +
         log);
  }
}

OwnDisplay::~OwnDisplay() { end(); }

void OwnDisplay::end() {
  // The manager is stopped before the server it is a client of.
  stop(manager_);
  stop(server_);
  std::error_code ec;
  if (!home_.empty()) std::filesystem::remove_all(home_, ec);
}

std::unique_ptr<OwnDisplay> startOwnDisplayUnlessListing() {
  // When gtest only lists the tests, no display is started; the offscreen platform lets Qt run
  // without one.
  if (::testing::GTEST_FLAG(list_tests)) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return nullptr;
  }
  return std::make_unique<OwnDisplay>();
}

}  // namespace qubtest
