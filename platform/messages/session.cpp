/*
 * Runs this process's message transport. One Session, made on first use, owns an epoll set with
 * four parts: a wake eventfd, a timerfd for due WM_TIMERs, a second timerfd for silent connections
 * and a paused listener, and a listening SEQPACKET socket that processes of the same user connect
 * to. Windows are claimed as station registrations and kept in windows_; windows_ and queue_ are
 * guarded by mutex_ so other threads can post, while connections, pending sends, timers and the
 * owner cache are kept without that lock. A send to a peer's window queues a kSend frame and pumps
 * until the matching kReply arrives, the connection is lost or the time runs out. peek drains the
 * transport through pump, then looks at queue_, then the quit flag, then the due timers.
 */
#include "platform/messages/session.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"

namespace platform::messages::detail {
namespace {

// pump tells events apart by these tags; any other tag value is taken as a connection id.
constexpr std::uint64_t kTagListen = 1;
constexpr std::uint64_t kTagWake = 2;
constexpr std::uint64_t kTagTimer = 3;
constexpr std::uint64_t kTagSilent = 4;
// While no descriptor is left for accepting, accepting is tried again this often.
constexpr std::chrono::milliseconds kAcceptRetry{1000};

// Steady-clock milliseconds cut to 32 bits, so MSG.time wraps about every 49.7 days like a tick
// count.
std::uint32_t nowTicks() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Both bounds zero means no filter; otherwise the range is inclusive, so 0x100..0x108 takes both
// 0x100 and 0x108.
bool inRange(UINT msg, UINT msgMin, UINT msgMax) {
  if (msgMin == 0 && msgMax == 0) return true;
  return msg >= msgMin && msg <= msgMax;
}

bool matches(const MSG& m, HWND hwnd, UINT msgMin, UINT msgMax) {
  // WM_QUIT passes every filter, as in Windows.
  if (m.message == WM_QUIT) return true;
  return (hwnd == 0 || m.hwnd == hwnd) && inRange(m.message, msgMin, msgMax);
}

// A peer counts only when its uid is ours; its pid from SO_PEERCRED is handed back so the
// connection can be keyed by it.
bool peerIsUs(int fd, pid_t* pid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  if (cred.uid != ::getuid()) return false;
  *pid = cred.pid;
  return true;
}

// Rejects a path that would not fit together with its terminating null; with the usual 108-byte
// sun_path, 107 characters still fit. The memset leaves the rest zero.
bool fillAddress(sockaddr_un& addr, const std::string& path) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

namespace {
// The transport of this process: made at first use, ended by restartTransport() or at exit.
std::mutex gSessionMutex;
// The owning pointer lives in a function static, and gSession caches the raw pointer so instance()
// skips the mutex once the Session exists.
std::unique_ptr<Session>& sessionSlot() {
  static std::unique_ptr<Session> s;
  return s;
}
std::atomic<Session*> gSession{nullptr};
}  // namespace

// The acquire load pairs with the release store below, so a thread that sees the pointer also sees
// the finished Session. After end(), the next call builds a new one.
Session& Session::instance() {
  if (Session* s = gSession.load(std::memory_order_acquire)) return *s;
  std::lock_guard lock(gSessionMutex);
  auto& slot = sessionSlot();
  if (!slot) {
    slot.reset(new Session);
    gSession.store(slot.get(), std::memory_order_release);
  }
  return *slot;
}

// Clears the fast pointer before destroying, under the same mutex instance() takes. A reference
// obtained earlier must not be used after this.
void Session::end() {
  std::lock_guard lock(gSessionMutex);
  gSession.store(nullptr, std::memory_order_release);
  sessionSlot().reset();
}

Session::Session() {
  pid_ = ::getpid();
  owner_ = std::this_thread::get_id();
  startTime_ = processStartTime(pid_);
  // Spread the handles of different processes, so a handle is not reused at once.
  nextHandle_ = static_cast<HWND>(kFirstHandle + (static_cast<unsigned>(pid_) * 97u) %
                                                     (kLastHandle - kFirstHandle + 1));
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  silent_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  // Holds one descriptor back so closeIdle can free it to read the registrations when the process
  // has run out of descriptors.
  reserve_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kTagWake;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
  ev.data.u64 = kTagTimer;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &ev);
  ev.data.u64 = kTagSilent;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, silent_, &ev);
  // listen_ is set only when bind, chmod and listen all succeed; createWindow refuses windows
  // while it is negative.
  openTransport();
}

void Session::openTransport() {
  if (stationDir().empty()) return;
  socketPath_ = socketPath(pid_);
  sockaddr_un addr{};
  if (!fillAddress(addr, socketPath_)) return;
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::unlink(socketPath_.c_str());  // left by an ended process with our pid
  // The mode of a socket file comes from the umask; peers need only read and write.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return;
  }
  listen_ = fd;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kTagListen;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &ev);
}

// Registrations and stamps are given up first, so peers stop routing to this pid. The socket file
// is removed only when this process bound it.
Session::~Session() {
  for (auto& [h, w] : windows_) removeRegistration(h);
  for (auto& [id, c] : conns_) ::close(c.fd);
  if (listen_ >= 0) {
    ::close(listen_);
    ::unlink(socketPath_.c_str());
  }
  for (int fd : {wake_, timer_, silent_, reserve_, epoll_}) {
    if (fd >= 0) ::close(fd);
  }
}

// --- windows -----------------------------------------------------------------------------

HWND Session::createWindow(std::string_view className, std::string_view title, WindowProc proc,
                           bool topLevel) {
  // Without a listener no peer could reach the window, so no handle is claimed.
  if (listen_ < 0) return 0;
  Registration reg;
  reg.pid = pid_;
  reg.startTime = startTime_;
  reg.topLevel = topLevel;
  reg.className = std::string(className);
  reg.title = std::string(title);
  // claimHandle searches from nextHandle_ and wraps around. nextHandle_ then moves just past the
  // result, and after kLastHandle it restarts at kFirstHandle.
  const HWND h = claimHandle(reg, nextHandle_);
  if (h == 0) return 0;
  nextHandle_ = h == kLastHandle ? kFirstHandle : static_cast<HWND>(h + 1);
  // Held by shared_ptr, so a handler running from a copy that ownWindow returned keeps its Window
  // alive after the entry is erased.
  auto w = std::make_shared<Window>();
  w->proc = std::move(proc);
  w->className = reg.className;
  w->title = reg.title;
  w->topLevel = topLevel;
  std::lock_guard lock(mutex_);
  windows_[h] = std::move(w);
  return h;
}

bool Session::destroyWindow(HWND hwnd) {
  auto w = ownWindow(hwnd);
  if (!w) return false;
  // WM_DESTROY reaches the handler while the window is still in windows_, so the handler can still
  // send to it. The lookup below checks that the entry is still this same Window.
  if (w->proc) w->proc(hwnd, WM_DESTROY, 0, 0);
  {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || it->second != w) return true;  // destroyed by its own handler
    windows_.erase(it);
    std::erase_if(queue_, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  }
  // Queued posts for the handle were dropped with the window above; the handle's timers and
  // registration go here, outside the lock.
  std::erase_if(timers_, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  removeRegistration(hwnd);
  rearmTimerFd();
  return true;
}

bool Session::isOwnWindow(HWND hwnd) { return ownWindow(hwnd) != nullptr; }

bool Session::setWindowText(HWND hwnd, std::string_view title) {
  auto w = ownWindow(hwnd);
  if (!w) return false;
  Registration reg;
  reg.hwnd = hwnd;
  reg.pid = pid_;
  reg.startTime = startTime_;
  reg.topLevel = w->topLevel;
  reg.className = w->className;
  reg.title = std::string(title);
  // The file is rewritten first, and the cached title changes only when that succeeded, so peers
  // and this process see the same title.
  if (!rewriteRegistration(reg)) return false;
  std::lock_guard lock(mutex_);
  w->title = reg.title;
  return true;
}

std::shared_ptr<Session::Window> Session::ownWindow(HWND hwnd) {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second;
}

// --- sending and posting -----------------------------------------------------------------

LRESULT Session::send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The result stays 0 when the peer is lost, the time runs out or the handle is unknown.
  LRESULT result = 0;
  sendTimeout(hwnd, msg, wParam, lParam, -1, result);
  return result;
}

SendOutcome Session::sendTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs,
                                 LRESULT& result) {
  result = 0;
  // A broadcast is posted, not sent: it reports Answered with result 0. An own window's proc is
  // called directly on the calling thread.
  if (hwnd == HWND_BROADCAST) {
    broadcast(msg, wParam, lParam);
    return SendOutcome::Answered;
  }
  if (auto w = ownWindow(hwnd)) {
    if (w->proc) result = w->proc(hwnd, msg, wParam, lParam);
    return SendOutcome::Answered;
  }
  // The time counts from here: a peer that takes no connections holds the connect.
  std::optional<Clock::time_point> ende;
  // A negative timeoutMs sets no deadline, so neither the connect nor the wait has a limit.
  if (timeoutMs >= 0) ende = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool connectTimedOut = false;
  auto conn = ownerConnection(hwnd, ende, &connectTimedOut);
  if (!conn) return connectTimedOut ? SendOutcome::TimedOut : SendOutcome::Lost;
  std::uint32_t seq = nextSeq_++;
  // Sequence 0 is never used; when the counter yields 0, the next value is taken.
  if (seq == 0) seq = nextSeq_++;
  // The entry exists before the frame goes out. If queueFrame closes the connection,
  // closeConnection marks the entry lost and the loop below ends at once.
  pending_[seq] = Pending{*conn, false, false, 0, false};
  Frame f;
  f.kind = kSend;
  f.seq = seq;
  f.hwnd = hwnd;
  f.message = msg;
  f.wParam = wParam;
  f.lParam = lParam;
  // Counts nested sends: the pump below may serve an incoming kSend whose handler sends again.
  ++sendDepth_;
  queueFrame(*conn, f);
  SendOutcome outcome = SendOutcome::Answered;
  // Pumping meanwhile serves incoming sends and posts, so two processes that send to each other
  // both make progress. Each pump waits at most the time left, rounded up, so 2.3 ms left waits 3
  // ms.
  for (;;) {
    auto it = pending_.find(seq);
    if (it == pending_.end() || it->second.done) break;
    int warten = -1;
    if (ende) {
      // Rounded up: the send gives up no earlier than its time-out.
      const auto rest = std::chrono::ceil<std::chrono::milliseconds>(*ende - Clock::now()).count();
      if (rest <= 0) {
        // The answer may still come; it is dropped then (see kReply).
        it->second.abandoned = true;
        outcome = SendOutcome::TimedOut;
        break;
      }
      warten = static_cast<int>(rest);
    }
    pump(warten);
  }
  --sendDepth_;
  // An abandoned entry stays for a late kReply or for closeConnection to erase.
  if (auto it = pending_.find(seq); it != pending_.end() && !it->second.abandoned) {
    result = it->second.result;
    if (it->second.lost) outcome = SendOutcome::Lost;
    pending_.erase(it);
  }
  // Timers that fell due while we waited are made by the next message call; let event loops
  // that watch the timer descriptor know.
  if (sendDepth_ == 0) rearmTimerFd();
  return outcome;
}

bool Session::post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) return broadcast(msg, wParam, lParam);
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  // The eventfd counter value is irrelevant: pump only drains it, and any thread blocked in
  // epoll_wait wakes up.
  m.time = nowTicks();
  {
    std::lock_guard lock(mutex_);
    if (windows_.count(hwnd)) {
      queue_.push_back(m);
      const std::uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
      return true;
    }
  }
  // Other threads reach only this process's windows; the sockets belong to the owner.
  if (std::this_thread::get_id() != owner_) return false;
  auto conn = ownerConnection(hwnd);
  if (!conn) return false;
  Frame f;
  f.kind = kPost;
  f.hwnd = hwnd;
  f.message = msg;
  f.wParam = wParam;
  f.lParam = lParam;
  // True means sent or queued in the connection's out list, not that the frame was delivered.
  return queueFrame(*conn, f);
}

// Reaches only top-level windows, in handle order. Own windows go through post; every other window
// gets a kPost frame on the one connection per pid. On the owner thread it returns true even when
// nothing was reached.
bool Session::broadcast(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (std::this_thread::get_id() != owner_) return false;
  for (const Registration& reg : liveRegistrations()) {
    if (!reg.topLevel) continue;
    if (reg.pid == pid_) {
      if (isOwnWindow(reg.hwnd)) post(reg.hwnd, msg, wParam, lParam);
      continue;
    }
    auto conn = connectionTo(reg.pid);
    if (!conn) continue;
    Frame f;
    f.kind = kPost;
    f.hwnd = reg.hwnd;
    f.message = msg;
    f.wParam = wParam;
    f.lParam = lParam;
    queueFrame(*conn, f);
  }
  return true;
}

// Writes no wake, unlike post: the kPost path calls this from inside pump, whose caller looks at
// queue_ next.
void Session::enqueue(const MSG& msg) {
  std::lock_guard lock(mutex_);
  queue_.push_back(msg);
}

void Session::wakeUp() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
}

// --- the message loop --------------------------------------------------------------------

bool Session::takeQueued(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, bool remove) {
  std::lock_guard lock(mutex_);
  // Takes the oldest matching message, so messages left out by a filter keep their order. A queued
  // WM_QUIT matches any filter.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (!matches(*it, hwnd, msgMin, msgMax)) continue;
    msg = *it;
    if (remove) queue_.erase(it);
    return true;
  }
  return false;
}

// Hands out the first due timer in timers_ order. Removing it reschedules it from now, so missed
// intervals collapse into one message: a 10 ms timer read 35 ms late fires once and is next due 10
// ms later.
bool Session::takeTimer(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, bool remove) {
  if (!inRange(WM_TIMER, msgMin, msgMax)) return false;
  const auto now = Clock::now();
  for (Timer& t : timers_) {
    if (hwnd != 0 && t.hwnd != hwnd) continue;
    if (t.due > now) continue;
    msg = MSG{};
    msg.hwnd = t.hwnd;
    msg.message = WM_TIMER;
    msg.wParam = t.id;
    msg.lParam = 0;
    msg.time = nowTicks();
    if (remove) {
      t.due = now + t.interval;
      rearmTimerFd();
    }
    return true;
  }
  return false;
}

// Adding 1 ms minus 1 ns before truncating gives a ceiling: 2.0001 ms gives 3, exactly 2 ms gives
// 2, and an overdue timer gives 0 so pump only polls. The result is -1 when there is no timer, and
// pump then waits without limit.
int Session::msUntilTimer(HWND hwnd, UINT msgMin, UINT msgMax) const {
  if (!inRange(WM_TIMER, msgMin, msgMax)) return -1;
  const auto now = Clock::now();
  std::optional<Clock::duration> best;
  for (const Timer& t : timers_) {
    if (hwnd != 0 && t.hwnd != hwnd) continue;
    auto d = t.due > now ? t.due - now : Clock::duration::zero();
    if (!best || d < *best) best = d;
  }
  if (!best) return -1;
  using namespace std::chrono;
  // Round up, so the wait does not end just before the timer is due.
  return static_cast<int>(
      duration_cast<milliseconds>(*best + milliseconds(1) - nanoseconds(1)).count());
}

// Arms the timerfd once for the earliest due time, or disarms it with the all-zero itimerspec when
// there are no timers.
void Session::rearmTimerFd() {
  std::optional<Clock::time_point> next;
  if (!timers_.empty()) {
    next = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
             return a.due < b.due;
           })->due;
  }
  // Unchanged and not yet read: the descriptor already tells what it should.
  if (next == timerArmed_ && !timerFired_) return;
  // pump sets timerFired_ after its read used up the expiry, so the descriptor must be armed again
  // even for the same time.
  timerArmed_ = next;
  timerFired_ = false;
  itimerspec due{};
  if (next) {
    auto d = *next - Clock::now();
    // A zero it_value would disarm the timer, so a time already past becomes 1 ns.
    if (d <= Clock::duration::zero()) d = std::chrono::nanoseconds(1);
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(d).count();
    due.it_value.tv_sec = ns / 1000000000;
    due.it_value.tv_nsec = ns % 1000000000;
  }
  ::timerfd_settime(timer_, 0, &due, nullptr);
}

bool Session::peek(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags) {
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  // Incoming frames are handled first, and kSend requests are served right here, before anything
  // is looked at.
  pump(0);
  if (takeQueued(msg, hwnd, msgMin, msgMax, remove)) return true;
  // The quit flag comes after queued messages, so messages already posted are not overtaken.
  // PM_NOREMOVE leaves the flag set.
  if (quit_) {
    msg = MSG{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(quitCode_);
    msg.time = nowTicks();
    if (remove) quit_ = false;
    return true;
  }
  return takeTimer(msg, hwnd, msgMin, msgMax, remove);
}

// Returns false only for WM_QUIT. It blocks in pump until the nearest matching timer or, with
// none, until any descriptor is ready; events that match nothing just loop.
bool Session::get(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax) {
  for (;;) {
    if (peek(msg, hwnd, msgMin, msgMax, PM_REMOVE)) return msg.message != WM_QUIT;
    pump(msUntilTimer(hwnd, msgMin, msgMax));
  }
}

// True as soon as a message, a quit or a due timer is there, without removing it. A negative
// timeoutMs waits without limit. The +999 µs rounds the rest up, so 1.2 ms left waits 2 ms.
bool Session::wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    MSG m;
    if (peek(m, 0, 0, 0, PM_NOREMOVE)) return true;
    int ms = msUntilTimer(0, 0, 0);
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now() + std::chrono::microseconds(999));
      if (left.count() <= 0) return false;
      const int l = static_cast<int>(left.count());
      ms = ms < 0 ? l : std::min(ms, l);
    }
    pump(ms);
  }
}

// Returns 0 for a handle this process does not own or one without a proc. The proc runs without
// mutex_ held, so it may post or destroy windows.
LRESULT Session::dispatch(const MSG& msg) {
  auto w = ownWindow(msg.hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Only sets the flag; the wake makes a blocked pump return so get sees the quit.
void Session::postQuit(int exitCode) {
  quit_ = true;
  quitCode_ = exitCode;
  wakeUp();
}

// hwnd 0 makes a thread timer with a fresh id, and the counter restarts at 0x7F00 after wrapping
// to 0. A window timer keeps the caller's id, and an existing pair of hwnd and id is reset rather
// than added twice. An elapse of 0 becomes 1 ms.
UINT Session::setTimer(HWND hwnd, UINT id, UINT elapseMs) {
  if (hwnd != 0 && !isOwnWindow(hwnd)) return 0;
  if (hwnd == 0) {
    id = nextTimerId_++;
    if (nextTimerId_ == 0) nextTimerId_ = 0x7F00;
  }
  const auto interval = std::chrono::milliseconds(std::max<UINT>(elapseMs, 1));
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) {
    timers_.push_back(Timer{hwnd, id, interval, Clock::now() + interval});
  } else {
    it->interval = interval;
    it->due = Clock::now() + interval;
  }
  rearmTimerFd();
  return hwnd == 0 ? id : (id == 0 ? 1 : id);
}

// False when no timer has this hwnd and id.
bool Session::killTimer(HWND hwnd, UINT id) {
  const size_t before = timers_.size();
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (timers_.size() == before) return false;
  rearmTimerFd();
  return true;
}

void Session::pumpAll() {
  pump(0);
  size_t n;
  {
    std::lock_guard lock(mutex_);
    n = queue_.size();
  }
  // Only what is there now: messages posted by the handlers wait for the next round.
  for (size_t i = 0; i < n; ++i) {
    MSG m;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) break;
      m = queue_.front();
      queue_.pop_front();
    }
    // A WM_QUIT taken from the queue is not dispatched; it sets the quit flag for the next peek.
    if (m.message == WM_QUIT) {
      quit_ = true;
      quitCode_ = static_cast<int>(m.wParam);
      continue;
    }
    dispatch(m);
  }
  // Bounded by the count: a 1 ms timer whose handler runs longer would otherwise be due again and
  // keep the loop going.
  const size_t timers = timers_.size();
  for (size_t i = 0; i < timers; ++i) {
    MSG m;
    if (!takeTimer(m, 0, 0, 0, true)) break;
    dispatch(m);
  }
  rearmTimerFd();
  std::lock_guard lock(mutex_);
  // Posts made by handlers this round wait here; the wake makes the poll descriptor readable so
  // the event loop calls back for them.
  if (!queue_.empty()) wakeUp();
}

// --- the transport -----------------------------------------------------------------------

void Session::pump(int timeoutMs) {
  // Up to 32 events per call; the rest stay ready for the next call.
  epoll_event events[32];
  int n;
  do {
    n = ::epoll_wait(epoll_, events, 32, timeoutMs);
  } while (n < 0 && errno == EINTR);
  // On a time-out, or an error other than EINTR, nothing is handled.
  if (n <= 0) return;
  // Connections are looked up by id for every event: a handler may close any of them.
  for (int i = 0; i < n; ++i) {
    const std::uint64_t tag = events[i].data.u64;
    if (tag == kTagWake) {
      std::uint64_t v;
      // Draining resets the counter, so the level-triggered entry stops reporting.
      [[maybe_unused]] ssize_t r = ::read(wake_, &v, sizeof v);
    } else if (tag == kTagTimer) {
      std::uint64_t v;
      [[maybe_unused]] ssize_t r = ::read(timer_, &v, sizeof v);
      timerFired_ = true;
    } else if (tag == kTagSilent) {
      std::uint64_t v;
      [[maybe_unused]] ssize_t r = ::read(silent_, &v, sizeof v);
      closeSilent();
    } else if (tag == kTagListen) {
      acceptAll();
    } else {
      // flush and readConnection each look the id up again, so either one copes with the other
      // having closed it.
      if (events[i].events & EPOLLOUT) flush(tag);
      if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) readConnection(tag);
    }
  }
}

void Session::acceptAll() {
  for (;;) {
    int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Peers that only hold a connection give way to the one that waits.
        if (errno != ENOBUFS && errno != ENOMEM && closeIdle()) continue;
        // The waiting connection keeps the socket readable: stop watching it until a
        // connection closes (or the retry), instead of waking up for it again and again.
        setListening(false);
      }
      // Any other error, including EAGAIN once the backlog is empty, ends this round.
      return;
    }
    pid_t pid = 0;
    if (!peerIsUs(fd, &pid)) {
      ::close(fd);  // another user
      continue;
    }
    // What the peer sent before we accepted is served at once.
    readConnection(addConnection(fd, pid, true));
  }
}

// Accepted connections start silent: closeSilent ends them after silentLimit_ unless a frame
// arrives first. connByPid_ keeps the first connection for a pid; a second one, such as one
// accepted and one made, is used only after the first closes.
std::uint64_t Session::addConnection(int fd, pid_t pid, bool accepted) {
  const std::uint64_t id = nextConnId_++;
  Connection& c = conns_[id];
  c.id = id;
  c.fd = fd;
  c.pid = pid;
  c.silent = accepted;
  c.since = now();
  if (!connByPid_.count(pid)) connByPid_[pid] = id;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = id;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
  if (accepted) rearmSilentFd();
  return id;
}

// Does nothing when the state is unchanged. Pausing sets the events to 0 so the readable listener
// stops waking us, and the silent timer is rearmed because a paused listener adds the retry
// deadline.
void Session::setListening(bool on) {
  if (listen_ < 0 || listenPaused_ == !on) return;
  listenPaused_ = !on;
  epoll_event ev{};
  ev.events = on ? EPOLLIN : 0u;
  ev.data.u64 = kTagListen;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &ev);
  rearmSilentFd();
}

// Runs on the silent timer. Its setListening(true) is also the kAcceptRetry retry for a paused
// listener.
void Session::closeSilent() {
  const auto t = now();
  std::vector<std::uint64_t> due;
  for (const auto& [id, c] : conns_) {
    if (c.silent && t - c.since >= silentLimit_) due.push_back(id);
  }
  for (std::uint64_t id : due) closeConnection(id);
  setListening(true);  // descriptors may have been freed elsewhere too
  rearmSilentFd();
}

// Candidates are connections with no frame for kIdleLimit that no unfinished, unabandoned send
// waits on. Returns true when at least one was closed, so acceptAll tries again.
bool Session::closeIdle() {
  const auto t = now();
  std::vector<std::uint64_t> idle;
  for (const auto& [id, c] : conns_) {
    if (t - c.since < kIdleLimit) continue;
    const bool waited = std::any_of(pending_.begin(), pending_.end(), [id = id](const auto& p) {
      return p.second.conn == id && !p.second.done && !p.second.abandoned;
    });
    if (!waited) idle.push_back(id);
  }
  if (idle.empty()) return false;
  // Registrations are read only here, at the limit, with the reserved descriptor: a process
  // with a window is one of the programs. When they cannot be read, nothing is closed.
  if (reserve_ >= 0) ::close(reserve_);
  const std::optional<std::set<pid_t>> withWindow = windowOwners();
  // Reopened at once so the reserve is there for the next shortage; if the open fails, reserve_ is
  // -1 and the next call reads without it.
  reserve_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (!withWindow) return false;
  bool closed = false;
  for (std::uint64_t id : idle) {
    const auto it = conns_.find(id);
    if (it == conns_.end() || withWindow->count(it->second.pid)) continue;
    closeConnection(id);
    closed = true;
  }
  return closed;
}

// Fires at the earliest silent deadline or, while listening is paused, at most kAcceptRetry from
// now. A connection accepted 0.5 s before the pause fires at the earlier of its silentLimit_ and
// 1.5 s after its accept.
void Session::rearmSilentFd() {
  std::optional<Clock::time_point> next;
  for (const auto& [id, c] : conns_) {
    if (c.silent && (!next || c.since + silentLimit_ < *next)) next = c.since + silentLimit_;
  }
  const auto t = now();
  if (listenPaused_ && (!next || t + kAcceptRetry < *next)) next = t + kAcceptRetry;
  itimerspec due{};
  if (next) {
    auto d = *next - t;
    if (d <= Clock::duration::zero()) d = std::chrono::nanoseconds(1);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    due.it_value.tv_sec = ns / 1000000000;
    due.it_value.tv_nsec = ns % 1000000000;
  }
  ::timerfd_settime(silent_, 0, &due, nullptr);
}

// EPOLLOUT is asked for only while frames wait in out; otherwise a writable socket would wake
// every pump.
void Session::watch(const Connection& c) {
  epoll_event ev{};
  ev.events = EPOLLIN | (c.wantOut ? EPOLLOUT : 0u);
  ev.data.u64 = c.id;
  ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
}

std::optional<std::uint64_t> Session::ownerConnection(HWND hwnd,
                                                      std::optional<Clock::time_point> deadline,
                                                      bool* timedOut) {
  // A remembered owner is used only while its connection lives and the handle's stamp is
  // unchanged.
  if (auto it = owners_.find(hwnd); it != owners_.end()) {
    if (conns_.count(it->second.conn) && handleStamp(hwnd) == it->second.stamp) {
      return it->second.conn;
    }
    owners_.erase(it);
  }
  // The stamp is read before and after the registration: if it did not change, the
  // registration read belongs to that stamp and the owner may be remembered with it.
  const std::uint64_t stamp = handleStamp(hwnd);
  auto reg = liveRegistration(hwnd);
  // A registration of this process's own pid is never reached over a socket.
  if (!reg || reg->pid == pid_) return std::nullopt;
  auto conn = connectionTo(reg->pid, deadline, timedOut);
  if (!conn) return std::nullopt;
  // A stamp of 0 means no table or no claim, so nothing is remembered.
  if (stamp != 0 && handleStamp(hwnd) == stamp) owners_[hwnd] = Owner{*conn, stamp};
  return conn;
}

std::optional<std::uint64_t> Session::connectionTo(pid_t pid,
                                                   std::optional<Clock::time_point> deadline,
                                                   bool* timedOut) {
  if (timedOut) *timedOut = false;
  // Any connection to the pid is reused, accepted ones included; timedOut stays false then.
  if (auto it = connByPid_.find(pid); it != connByPid_.end()) return it->second;
  sockaddr_un addr{};
  if (!fillAddress(addr, socketPath(pid))) return std::nullopt;
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  int rc;
  for (;;) {
    if (deadline) {
      // A connect waits while the peer's queue of connections is full, as long as the socket's
      // send time-out allows (0 would mean no limit, so the last moment does not wait at all).
      const auto left = std::chrono::ceil<std::chrono::microseconds>(*deadline - Clock::now());
      // 2.5 ms left becomes an SO_SNDTIMEO of 2500 µs. With nothing left, the socket turns
      // non-blocking and a full backlog fails at once.
      const long long us = std::max<long long>(left.count(), 0);
      const timeval tv{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
      const int flags = ::fcntl(fd, F_GETFL);
      ::fcntl(fd, F_SETFL, us == 0 ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (rc == 0 || errno != EINTR) break;
  }
  // EAGAIN and EINPROGRESS count as a time-out only when there is a deadline; every other failure
  // counts as lost.
  if (rc != 0 && timedOut) *timedOut = deadline && (errno == EAGAIN || errno == EINPROGRESS);
  pid_t peer = 0;
  // peer != pid rejects a socket file that another process now serves under that pid's path.
  if (rc != 0 || !peerIsUs(fd, &peer) || peer != pid) {
    ::close(fd);
    return std::nullopt;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return addConnection(fd, pid, false);
}

// Sends at once only when nothing is queued, which keeps frames in order. A SEQPACKET send takes
// all of a frame or none, so any other count closes the connection. Closing also marks the sends
// pending on it lost.
bool Session::queueFrame(std::uint64_t id, const Frame& frame) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return false;
  Connection& c = it->second;
  if ((c.out.size() + 1) * sizeof(Frame) > kMaxQueuedBytes) {
    closeConnection(id);  // the peer does not read what it asks for
    return false;
  }
  if (c.out.empty()) {
    ssize_t n;
    do {
      n = ::send(c.fd, &frame, sizeof frame, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof frame)) return true;
    if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      closeConnection(id);
      return false;
    }
  }
  c.out.push_back(frame);
  if (!c.wantOut) {
    c.wantOut = true;
    watch(c);
  }
  return true;
}

// Called on EPOLLOUT. It stops at EAGAIN, keeping the rest, and drops EPOLLOUT once out is empty.
void Session::flush(std::uint64_t id) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  Connection& c = it->second;
  while (!c.out.empty()) {
    ssize_t n = ::send(c.fd, &c.out.front(), sizeof(Frame), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n != static_cast<ssize_t>(sizeof(Frame))) {
      closeConnection(id);
      return;
    }
    c.out.pop_front();
  }
  c.wantOut = false;
  watch(c);
}

void Session::readConnection(std::uint64_t id) {
  for (;;) {
    auto it = conns_.find(id);
    if (it == conns_.end()) return;
    // One byte more than a frame, so a longer packet is seen as such.
    alignas(Frame) unsigned char buf[sizeof(Frame) + 1];
    ssize_t n = ::recv(it->second.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n != static_cast<ssize_t>(sizeof(Frame))) {
      closeConnection(id);  // ended, failed, or not a frame
      return;
    }
    Frame f;
    std::memcpy(&f, buf, sizeof f);
    // The first frame makes an accepted connection no longer silent, and since restarts the idle
    // clock used by closeIdle.
    it->second.silent = false;
    it->second.since = now();
    // The handler may close this connection; the lookup at the top of the loop notices that.
    handleFrame(id, f);
    // After a request or an answer the peer waits for us (or we got what we waited for): it
    // has nothing more to send now, and the next round sees whatever it sent anyway, so the
    // read that would only find the socket empty is saved.
    if (f.kind == kSend || f.kind == kReply) return;
  }
}

void Session::handleFrame(std::uint64_t connId, const Frame& f) {
  // A wrong magic, an unknown kind, a handle out of range on kSend or kPost, or a kReply matching
  // no waiting send of this connection ends the connection at the bottom.
  const bool validTarget = f.hwnd >= kFirstHandle && f.hwnd <= kLastHandle;
  if (f.magic != kFrameMagic) {
    closeConnection(connId);
    return;
  }
  switch (f.kind) {
    case kSend: {
      if (!validTarget) break;
      LRESULT result = 0;
      // Every nested level holds a stack frame of the handlers: a peer that answers each
      // request with another one gets 0 beyond the limit, unserved.
      if (auto w = ownWindow(static_cast<HWND>(f.hwnd));
          w && w->proc && serveDepth_ < kMaxServeDepth) {
        // Restores serveDepth_ even when the handler throws.
        struct Level {
          int& depth;
          explicit Level(int& d) : depth(d) { ++depth; }
          ~Level() { --depth; }
        } level(serveDepth_);
        result = w->proc(static_cast<HWND>(f.hwnd), f.message, f.wParam, f.lParam);
      }
      // The reply goes out even when nothing was served, with result 0, so the sender's wait ends.
      Frame reply;
      reply.kind = kReply;
      reply.seq = f.seq;
      reply.result = result;
      queueFrame(connId, reply);
      return;
    }
    case kReply: {
      auto it = pending_.find(f.seq);
      if (it == pending_.end() || it->second.conn != connId || it->second.done) break;
      if (it->second.abandoned) {
        pending_.erase(it);  // the sender stopped waiting
        return;
      }
      it->second.done = true;
      it->second.result = f.result;
      return;
    }
    case kPost: {
      if (!validTarget) break;
      if (!isOwnWindow(static_cast<HWND>(f.hwnd))) return;  // destroyed meanwhile
      MSG m;
      m.hwnd = static_cast<HWND>(f.hwnd);
      m.message = f.message;
      m.wParam = f.wParam;
      m.lParam = f.lParam;
      m.time = nowTicks();
      enqueue(m);
      return;
    }
    default:
      break;
  }
  closeConnection(connId);
}

void Session::closeConnection(std::uint64_t id) {
  auto it = conns_.find(id);
  if (it == conns_.end()) return;
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.fd, nullptr);
  ::close(it->second.fd);
  // Read before erasing, because erasing the entry invalidates it.
  const pid_t pid = it->second.pid;
  const bool wasSilent = it->second.silent;
  conns_.erase(it);
  // Owners remembered with this connection are forgotten. If it was the pid's main connection,
  // another connection to the same pid takes its place.
  std::erase_if(owners_, [id](const auto& e) { return e.second.conn == id; });
  setListening(true);  // a descriptor is free again
  if (wasSilent) rearmSilentFd();
  if (auto p = connByPid_.find(pid); p != connByPid_.end() && p->second == id) {
    connByPid_.erase(p);
    for (auto& [cid, c] : conns_) {
      if (c.pid == pid) {
        connByPid_[pid] = cid;
        break;
      }
    }
  }
  // Every SendMessage waiting on this peer gives 0.
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Abandoned entries have no waiter left, so they are erased. Waiting ones are marked lost, so
    // sendTimeout returns Lost with 0.
    if (it->second.conn == id && it->second.abandoned) {
      it = pending_.erase(it);
      continue;
    }
    if (it->second.conn == id && !it->second.done) {
      it->second.done = true;
      it->second.result = 0;
      it->second.lost = true;
    }
    ++it;
  }
}

}  // namespace platform::messages::detail

namespace platform::messages {

// The session ends first because its destructor gives up registrations through the stamp table;
// only then are the shared mappings closed and the station taken again. The next instance() builds
// a fresh Session.
void restartTransport() {
  detail::Session::end();
  detail::closeClipboardFile();
  detail::closeStampTable();
  detail::forgetRegisteredNames();
  detail::takeStationFromEnvironment();
}

}  // namespace platform::messages
