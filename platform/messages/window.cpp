/*
 * The window calls of this process, most of them handed to the process's Session, the rest read
 * from the station's registration files. Sending, posting, queues, timers and this process's own
 * windows go to Session::instance(). Questions about any window of the session (isWindow,
 * windowText, windowClass, findWindow) read live registrations, and reading them removes those of
 * ended processes. waitForWindowEnd watches the owner through a pidfd, and tickCount reads the
 * monotonic clock.
 */
#include "platform/messages/window.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/messages/session.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages {

using detail::Session;

HWND createWindow(std::string_view className, std::string_view title, WindowProc proc,
                  WindowOptions options) {
  return Session::instance().createWindow(className, title, std::move(proc), options.topLevel);
}

bool destroyWindow(HWND hwnd) { return Session::instance().destroyWindow(hwnd); }

bool isWindow(HWND hwnd) {
  // A window of this process counts on the session's word alone; any other window needs a
  // registration whose process still lives.
  return Session::instance().isOwnWindow(hwnd) || detail::liveRegistration(hwnd).has_value();
}

bool isOwnWindow(HWND hwnd) { return Session::instance().isOwnWindow(hwnd); }

bool waitForWindowEnd(HWND hwnd, int timeoutMs) {
  if (Session::instance().isOwnWindow(hwnd)) return false;
  const std::optional<detail::Registration> reg = detail::liveRegistration(hwnd);
  if (!reg) return true;
  // A registration with this process's pid that the session does not hold as its own reads as
  // running, because waiting on oneself could never end.
  if (reg->pid == ::getpid()) return false;
  // A pidfd becomes readable once the process has ended, zombie or reaped; it does not depend on
  // what /proc says of the process meanwhile.
  const int endFd = static_cast<int>(::syscall(SYS_pidfd_open, reg->pid, 0));
  if (endFd < 0) {
    // ESRCH means the pid names no process any more, so the owner has ended and its registration
    // file is removed.
    if (errno != ESRCH) return false;  // cannot be watched: it counts as running
    detail::removeEndedRegistration(*reg);
    return true;
  }
  // The pid may have been given to another process between the look and the pidfd.
  bool ended = !detail::processAlive(reg->pid, reg->startTime);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ended) {
    pollfd p{endFd, POLLIN, 0};
    // pollMsUntil gives -1 when there is no limit and nullopt once the deadline has passed; the 0
    // used then still makes one last check. For example, timeoutMs 0 checks once without waiting.
    const int n = ::poll(&p, 1, detail::pollMsUntil(timeoutMs, deadline).value_or(0));
    // A signal retries with what is left of the same deadline, not a fresh time-out.
    if (n < 0 && errno == EINTR) continue;
    // n == 0 is the time-out; any other poll error also leaves the process counted as running.
    ended = n > 0;
    break;
  }
  ::close(endFd);
  if (ended) detail::removeEndedRegistration(*reg);
  return ended;
}

bool setWindowText(HWND hwnd, std::string_view title) {
  return Session::instance().setWindowText(hwnd, title);
}

std::optional<std::string> windowText(HWND hwnd) {
  if (auto reg = detail::liveRegistration(hwnd)) return reg->title;
  return std::nullopt;
}

std::optional<std::string> windowClass(HWND hwnd) {
  if (auto reg = detail::liveRegistration(hwnd)) return reg->className;
  return std::nullopt;
}

HWND findWindow(std::string_view className, std::optional<std::string_view> title) {
  for (const auto& reg : detail::liveRegistrations()) {
    // Registrations come in handle order, so the lowest matching handle wins; child windows are
    // never found.
    if (!reg.topLevel || !detail::namesEqual(reg.className, className)) continue;
    if (title && !detail::namesEqual(reg.title, *title)) continue;
    return reg.hwnd;
  }
  return 0;
}

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Session::instance().send(hwnd, msg, wParam, lParam);
}

bool sendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs,
                        LRESULT& result, SendOutcome* outcome) {
  const SendOutcome o =
      Session::instance().sendTimeout(hwnd, msg, wParam, lParam, timeoutMs, result);
  if (outcome) *outcome = o;
  // Lost also gives true with result 0; only TimedOut gives false.
  return o != SendOutcome::TimedOut;
}

bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Session::instance().post(hwnd, msg, wParam, lParam);
}

bool getMessage(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax) {
  return Session::instance().get(msg, hwnd, msgMin, msgMax);
}

bool peekMessage(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags) {
  return Session::instance().peek(msg, hwnd, msgMin, msgMax, removeFlags);
}

bool waitMessage(int timeoutMs) { return Session::instance().wait(timeoutMs); }

LRESULT dispatchMessage(const MSG& msg) { return Session::instance().dispatch(msg); }

void postQuitMessage(int exitCode) { Session::instance().postQuit(exitCode); }

UINT setTimer(HWND hwnd, UINT id, UINT elapseMs) {
  return Session::instance().setTimer(hwnd, id, elapseMs);
}

bool killTimer(HWND hwnd, UINT id) { return Session::instance().killTimer(hwnd, id); }

std::uint32_t tickCount() {
  using namespace std::chrono;
  // Cut to 32 bits, the count wraps after 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform::messages
