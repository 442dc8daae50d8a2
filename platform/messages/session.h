// Internal: the transport of one process. Single-threaded except for postMessage to own windows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/messages/types.h"
#include "platform/messages/wire.h"

namespace platform::messages::detail {

class Session {
 public:
  // Limits that keep a misbehaving peer from exhausting the process:
  // sent messages served inside each other (deeper ones are answered 0 unserved),
  static constexpr int kMaxServeDepth = 100;
  // bytes of frames queued for a peer that does not read (past them it is disconnected),
  static constexpr std::size_t kMaxQueuedBytes = 4u << 20;
  // the time a peer that connected may stay silent before it is disconnected,
  static constexpr std::chrono::milliseconds kSilentLimit{10000};
  // and, while no descriptor is left for a new connection, the time after which a connection
  // whose process has no registered window and sent nothing is closed to make room.
  static constexpr std::chrono::milliseconds kIdleLimit{10000};

  static Session& instance();
  // Ends the transport; the next instance() opens a new one.
  static void end();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The epoll descriptor that becomes readable when something arrives (for event loops).
  int pollFd() const { return epoll_; }

  HWND createWindow(std::string_view className, std::string_view title, WindowProc proc,
                    bool topLevel);
  bool destroyWindow(HWND hwnd);
  bool isOwnWindow(HWND hwnd);
  bool setWindowText(HWND hwnd, std::string_view title);

  LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // `timeoutMs` (-1: no limit) bounds the connect to the window's process too.
  SendOutcome sendTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs,
                          LRESULT& result);
  bool post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool broadcast(UINT msg, WPARAM wParam, LPARAM lParam);

  bool get(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax);
  bool peek(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags);
  bool wait(int timeoutMs);
  LRESULT dispatch(const MSG& msg);
  void postQuit(int exitCode);

  UINT setTimer(HWND hwnd, UINT id, UINT elapseMs);
  bool killTimer(HWND hwnd, UINT id);

  // Serves what is due now and dispatches the posted messages and timers present (Qt pump).
  void pumpAll();

  // For tests: the time a connected peer may stay silent.
  void setSilentLimit(std::chrono::milliseconds limit) { silentLimit_ = limit; }
  // For tests: the clock by which connections age (empty: the steady clock).
  void setClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    clock_ = std::move(clock);
  }
  // For tests: the handle from which the next window's search for a free handle starts.
  void setNextHandle(HWND hwnd) {
    if (hwnd >= kFirstHandle && hwnd <= kLastHandle) nextHandle_ = hwnd;
  }

 private:
  using Clock = std::chrono::steady_clock;

  struct Window {
    WindowProc proc;
    std::string className;
    std::string title;
    bool topLevel = true;
  };
  struct Connection {
    std::uint64_t id = 0;
    int fd = -1;
    pid_t pid = 0;
    std::deque<Frame> out;  // frames the socket did not take yet
    bool wantOut = false;
    bool silent = false;                            // accepted, and no frame came yet
    std::chrono::steady_clock::time_point since{};  // accepted or connected, or the last frame
  };
  struct Pending {
    std::uint64_t conn = 0;
    bool done = false;
    bool abandoned = false;  // the sender gave up waiting; a late answer is dropped
    LRESULT result = 0;
    bool lost = false;  // the connection closed before the answer came
  };
  // Which connection reaches another process's window: kept while the connection is open and
  // the handle's stamp is unchanged, so a message needs no registration read.
  struct Owner {
    std::uint64_t conn = 0;
    std::uint64_t stamp = 0;
  };
  struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    Clock::duration interval{};
    Clock::time_point due{};
  };

  Session();
  void openTransport();

  // One round of the event loop: waits at most `timeoutMs` (-1: no limit, 0: none), then serves
  // every ready source once.
  void pump(int timeoutMs);
  void acceptAll();
  void setListening(bool on);
  void closeSilent();
  // At the descriptor limit: closes the connections that have been idle for kIdleLimit and
  // whose process owns no registered window and waits for no answer; true when one was closed.
  bool closeIdle();
  Clock::time_point now() const { return clock_ ? clock_() : Clock::now(); }
  void rearmSilentFd();
  void readConnection(std::uint64_t id);
  void handleFrame(std::uint64_t connId, const Frame& frame);
  void flush(std::uint64_t id);
  bool queueFrame(std::uint64_t id, const Frame& frame);
  void closeConnection(std::uint64_t id);
  // A new connection waits for room in the peer's queue of connections until `deadline`
  // (nullopt: no limit); `timedOut` tells when that was why none was made.
  std::optional<std::uint64_t> connectionTo(pid_t pid,
                                            std::optional<Clock::time_point> deadline = {},
                                            bool* timedOut = nullptr);
  // The connection to the process that owns `hwnd` (another process's live window).
  std::optional<std::uint64_t> ownerConnection(HWND hwnd,
                                               std::optional<Clock::time_point> deadline = {},
                                               bool* timedOut = nullptr);
  std::uint64_t addConnection(int fd, pid_t pid, bool accepted);
  void watch(const Connection& c);

  std::shared_ptr<Window> ownWindow(HWND hwnd);
  void enqueue(const MSG& msg);
  bool takeQueued(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, bool remove);
  bool takeTimer(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, bool remove);
  int msUntilTimer(HWND hwnd, UINT msgMin, UINT msgMax) const;
  void rearmTimerFd();
  void wakeUp();

  pid_t pid_ = 0;
  std::thread::id owner_;  // the thread that runs the transport
  std::uint64_t startTime_ = 0;
  int epoll_ = -1;
  int listen_ = -1;
  int wake_ = -1;     // eventfd: a message was queued
  int timer_ = -1;    // timerfd: the next timer is due
  int silent_ = -1;   // timerfd: a silent connection is due to be closed, or accepting is retried
  int reserve_ = -1;  // held for reading the registrations when no descriptor is left
  bool listenPaused_ = false;  // no descriptors were left for accepting
  std::chrono::milliseconds silentLimit_ = kSilentLimit;
  std::function<Clock::time_point()> clock_;
  std::string socketPath_;

  std::mutex mutex_;  // windows_ and queue_ (postMessage may come from other threads)
  std::map<HWND, std::shared_ptr<Window>> windows_;
  std::deque<MSG> queue_;

  std::map<std::uint64_t, Connection> conns_;
  std::map<pid_t, std::uint64_t> connByPid_;
  std::unordered_map<HWND, Owner> owners_;
  std::uint64_t nextConnId_ = 16;
  std::uint32_t nextSeq_ = 1;
  std::map<std::uint32_t, Pending> pending_;
  int sendDepth_ = 0;
  int serveDepth_ = 0;  // sent messages being served inside each other

  std::vector<Timer> timers_;
  // What the timer descriptor is set to (nullopt: disarmed), and whether its expiry was read
  // since: only then must it be set again.
  std::optional<Clock::time_point> timerArmed_;
  bool timerFired_ = false;
  UINT nextTimerId_ = 0x7F00;
  bool quit_ = false;
  int quitCode_ = 0;
  HWND nextHandle_ = kFirstHandle;
};

}  // namespace platform::messages::detail
