// Window messages between real processes: this test process and msgpeer.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/namedlock.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "tests/platform/messages/peerfixture.h"
#include "tests/support/testenv.h"

namespace platform::messages {
// Names in failure messages.
void PrintTo(SendOutcome outcome, std::ostream* os) {
  static const char* const names[] = {"Answered", "TimedOut", "Lost"};
  *os << names[static_cast<int>(outcome)];
}
}  // namespace platform::messages

namespace msgtest {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(PeerTest, ReplySentInsideTheHandlerArrivesBeforeTheResult) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  size_t repliesAtReturn = 0;
  const LRESULT r = sendMessage(b, peer::kAsk, 0, 21);
  repliesAtReturn = count(peer::kReply);
  EXPECT_EQ(r, 1021);
  ASSERT_EQ(repliesAtReturn, 1u);
  EXPECT_EQ(log.back().message, peer::kReply);
  EXPECT_EQ(log.back().lParam, 42);
}

TEST_F(PeerTest, NestedSendsToAnyDepth) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  on[peer::kChain] = [b](WPARAM n, LPARAM) -> LRESULT {
    if (n == 0) return 0;
    return static_cast<LRESULT>(n) + sendMessage(b, peer::kChain, n - 1, 0);
  };
  EXPECT_EQ(sendMessage(b, peer::kChain, 12, 0), 12 * 13 / 2);
  EXPECT_EQ(count(peer::kChain), 6u);
}

TEST_F(PeerTest, PostedMessagesKeepTheirOrderAndWaitForTheLoop) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  sendMessage(b, peer::kPostThree, 0, 0);
  EXPECT_EQ(count(peer::kSeq), 0u) << "posted messages are queued, not handled while sending";
  // Filtered retrieval takes only the asked messages, oldest first.
  std::vector<WPARAM> order;
  for (int i = 0; i < 3; ++i) {
    MSG m;
    ASSERT_TRUE(getMessage(m, self, peer::kSeq, peer::kSeq));
    order.push_back(m.wParam);
  }
  EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));
}

// Runs `send` while another thread kills the peer as soon as its handler runs; the time from the
// kill to the return of `send`.
template <typename Send>
std::chrono::milliseconds killDuringSend(pid_t pid, Send send, LRESULT* result) {
  auto ev = platform::messages::NamedEvent::create(peer::kInHandlerEvent, false, false);
  EXPECT_TRUE(ev);
  std::atomic<Clock::time_point> killedAt{Clock::time_point{}};
  std::thread killer([&] {
    if (ev->wait(10000) == platform::messages::WaitResult::Signalled) {
      killedAt = Clock::now();
      ::kill(pid, SIGKILL);
    }
  });
  *result = send();
  const auto returnedAt = Clock::now();
  killer.join();
  EXPECT_NE(killedAt.load(), Clock::time_point{}) << "the peer never reached its handler";
  return std::chrono::duration_cast<std::chrono::milliseconds>(returnedAt - killedAt.load());
}

TEST_F(PeerTest, KilledPeerEndsTheWaitingSendAtOnce) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  LRESULT r = -1;
  const auto took = killDuringSend(
      peerProcess(0).pid(), [&] { return sendMessage(b, peer::kHang, 0, 0); }, &r);
  EXPECT_EQ(r, 0);
  EXPECT_LT(took.count(), qubtest::scaledMs(1000));  // at once, not after some time-out
  // Its handle is dead now: messages give 0 / false, and its registration goes away.
  peerProcess(0).wait(5000);
  EXPECT_EQ(sendMessage(b, peer::kAsk, 0, 1), 0);
  EXPECT_FALSE(postMessage(b, peer::kAsk, 0, 1));
  EXPECT_FALSE(isWindow(b));
  EXPECT_EQ(findWindow("TMsgPeer"), 0);
}

TEST_F(PeerTest, KilledPeerEndsNestedWaitsToo) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  LRESULT inner = -1;
  // A sends to B, B sends back to A, A's handler sends to B again, and B dies there.
  on[peer::kBack] = [&](WPARAM, LPARAM) -> LRESULT {
    inner = sendMessage(b, peer::kHang, 0, 0);
    return 77;
  };
  LRESULT outer = -1;
  const auto took = killDuringSend(
      peerProcess(0).pid(), [&] { return sendMessage(b, peer::kSendBack, 0, 0); }, &outer);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(outer, 0);
  EXPECT_LT(took.count(), qubtest::scaledMs(1000));  // at once, not after some time-out
}

// The file the named lock's tail names: the last place taken.
std::string lastPlace() {
  const std::string tail = platform::messages::stationDir() + "/" +
                           platform::messages::detail::namedObjectStem("lk-", peer::kLockName) +
                           ".tail";
  return platform::messages::stationDir() + "/" +
         platform::messages::detail::readSmallFile(tail).value_or("");
}

// A named lock whose holder is killed is free for the one who waits for it.
TEST_F(PeerTest, AKilledHolderLetsANamedLockGo) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  ASSERT_EQ(sendMessage(b, peer::kTakeLock, 0, 0), 1);
  const std::string holder = lastPlace();
  std::atomic<bool> taken{false};
  std::thread waiter(
      [&] { taken = platform::messages::NamedLock::acquire(peer::kLockName) != nullptr; });
  EXPECT_TRUE(
      qubtest::waitFor([&] { return qubtest::watchesFile(static_cast<int>(::getpid()), holder); }));
  EXPECT_FALSE(taken);
  ::kill(peerProcess(0).pid(), SIGKILL);
  waiter.join();
  EXPECT_TRUE(taken);
}

// One who waits for a named lock and is killed lets nobody past the holder: the one after it
// waits on until the holder lets go.
TEST_F(PeerTest, AKilledWaiterLetsNobodyPastTheHolder) {
  auto holder = platform::messages::NamedLock::acquire(peer::kLockName);
  ASSERT_TRUE(holder);
  const std::string held = lastPlace();
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  ASSERT_TRUE(postMessage(b, peer::kTakeLock, 0, 0));
  ASSERT_TRUE(qubtest::waitFor([&] { return lastPlace() != held; }));
  const std::string killed = lastPlace();
  std::atomic<bool> taken{false};
  std::thread third(
      [&] { taken = platform::messages::NamedLock::acquire(peer::kLockName) != nullptr; });
  ASSERT_TRUE(qubtest::waitFor([&] { return lastPlace() != killed; }));
  ::kill(peerProcess(0).pid(), SIGKILL);
  EXPECT_EQ(peerProcess(0).wait(5000), 128 + SIGKILL);
  // The third goes past the killed one's place and waits for the holder's.
  EXPECT_TRUE(qubtest::waitFor(
      [&] { return taken || qubtest::watchesFile(static_cast<int>(::getpid()), held); }));
  EXPECT_FALSE(taken);
  holder.reset();
  third.join();
  EXPECT_TRUE(taken);
}

TEST_F(PeerTest, SendWithTimeoutGivesUpAndDropsTheLateAnswer) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  LRESULT r = -1;
  EXPECT_TRUE(sendMessageTimeout(b, peer::kSlow, 0, 7, 5000, r));
  EXPECT_EQ(r, 7);
  const auto start = Clock::now();
  // It gives up after 50 ms, long before the answer would come.
  EXPECT_FALSE(sendMessageTimeout(b, peer::kSlow, qubtest::scaledMs(400), 8, 50, r));
  EXPECT_EQ(r, 0);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(qubtest::scaledMs(350)));
  // The slow answer arrives while this send waits; it must neither end this send nor break the
  // connection.
  EXPECT_EQ(sendMessage(b, peer::kAsk, 0, 21), 1021);
  EXPECT_EQ(sendMessage(b, peer::kAsk, 0, 22), 1022);
  EXPECT_TRUE(isWindow(b));
}

// A send with a time-out tells an answer from none: a peer that ends before its handler returns,
// or whose window is dead, gives 0 as ever, and says it did not answer.
TEST_F(PeerTest, SendWithTimeoutTellsAnAnswerFromAPeerThatEnded) {
  enum class Peer { Answers, Killed, Exits, DeadBefore, Slow };
  const struct {
    const char* name;
    Peer peer;
    UINT message;
    bool returned;
    LRESULT result;
    SendOutcome outcome;
  } cases[] = {
      {"answered", Peer::Answers, peer::kAsk, true, 1021, SendOutcome::Answered},
      {"killed in its handler", Peer::Killed, peer::kHang, true, 0, SendOutcome::Lost},
      {"ended in its handler", Peer::Exits, peer::kExitNow, true, 0, SendOutcome::Lost},
      {"ended before the send", Peer::DeadBefore, peer::kAsk, true, 0, SendOutcome::Lost},
      {"no answer in time", Peer::Slow, peer::kSlow, false, 0, SendOutcome::TimedOut},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const HWND b = startPeer();
    ASSERT_NE(b, 0);
    platform::process::Process& p = peerProcess(i);
    if (c.peer == Peer::DeadBefore) {
      ::kill(p.pid(), SIGKILL);
      ASSERT_EQ(p.wait(qubtest::scaledMs(5000)), 128 + SIGKILL);
    }
    LRESULT r = -1;
    SendOutcome outcome = SendOutcome::Answered;
    bool returned = false;
    // The slow peer answers long after the time-out; the others well within it.
    const auto send = [&] {
      returned =
          sendMessageTimeout(b, c.message, c.peer == Peer::Slow ? qubtest::scaledMs(400) : 0, 21,
                             c.peer == Peer::Slow ? 50 : qubtest::scaledMs(5000), r, &outcome);
      return r;
    };
    if (c.peer == Peer::Killed) {
      LRESULT killedResult = -1;
      killDuringSend(p.pid(), send, &killedResult);
    } else {
      send();
    }
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(outcome, c.outcome);
  }
  LRESULT r = -1;
  SendOutcome outcome = SendOutcome::Lost;
  EXPECT_TRUE(sendMessageTimeout(self, peer::kAck, 0, 0, 0, r, &outcome));
  EXPECT_EQ(outcome, SendOutcome::Answered);
}

// Stops a process and waits until it is stopped.
bool stopProcess(pid_t pid) {
  if (::kill(pid, SIGSTOP) != 0) return false;
  return qubtest::waitFor([pid] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() &&
           (stat[end + 2] == 'T' || stat[end + 2] == 't');
  });
}

// Connections a stopped process has not taken, as many as its queue holds: until it takes them,
// another connect to it waits.
struct FullConnectionQueue {
  std::vector<int> fds;
  bool full = false;
  explicit FullConnectionQueue(pid_t pid) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = detail::socketPath(pid);
    if (path.size() >= sizeof addr.sun_path) return;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    for (;;) {
      const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) return;
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        fds.push_back(fd);
        continue;
      }
      full = errno == EAGAIN && !fds.empty();
      ::close(fd);
      return;
    }
  }
  ~FullConnectionQueue() {
    for (const int fd : fds) ::close(fd);
  }
};

// A peer that takes no connections holds a connect to it; a send with a time-out gives up within
// its time all the same, the wait for the connection included.
TEST_F(PeerTest, SendWithTimeoutEndsWhileThePeerTakesNoConnection) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  const pid_t pid = peerProcess(0).pid();
  ASSERT_TRUE(stopProcess(pid));
  FullConnectionQueue queue(pid);
  ASSERT_TRUE(queue.full);
  // The peer's own connection to this process would carry the message: a new transport has none.
  restartTransport();
  // Should a connect wait on, the peer is killed, which ends it: the test fails, but ends.
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!cv.wait_for(lock, std::chrono::milliseconds(qubtest::scaledMs(10000)),
                     [&] { return done; }))
      ::kill(pid, SIGKILL);
  });
  for (const int timeout : {0, 200}) {
    SCOPED_TRACE(timeout);
    LRESULT r = -1;
    SendOutcome outcome = SendOutcome::Answered;
    const auto start = Clock::now();
    EXPECT_FALSE(sendMessageTimeout(b, peer::kAsk, 0, 1, timeout, r, &outcome));
    const auto took = Clock::now() - start;
    EXPECT_EQ(outcome, SendOutcome::TimedOut);
    EXPECT_EQ(r, 0);
    EXPECT_GE(took, std::chrono::milliseconds(timeout));
    EXPECT_LT(took, std::chrono::milliseconds(qubtest::scaledMs(timeout + 1000)));
  }
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  cv.notify_one();
  watchdog.join();
}

TEST_F(PeerTest, FindWindowComparesTheClassWithoutCase) {
  const HWND b = startPeer("TPeerFenster");
  ASSERT_NE(b, 0);
  EXPECT_EQ(findWindow("tpeerFENSTER"), b);
  EXPECT_EQ(findWindow("TPEERFENSTER", "peer"), b);
  EXPECT_EQ(findWindow("TPeerFenster", "anders"), 0);
  EXPECT_EQ(findWindow("TPeerFenste"), 0);
  EXPECT_EQ(windowClass(b), "TPeerFenster");
  EXPECT_TRUE(isWindow(b));
  EXPECT_FALSE(isOwnWindow(b));
  EXPECT_EQ(findWindow("tmsgtest"), self);
}

TEST_F(PeerTest, BroadcastReachesEveryOtherProcess) {
  const HWND b = startPeer();
  const HWND c = startPeer();
  ASSERT_NE(b, 0);
  ASSERT_NE(c, 0);
  ASSERT_NE(b, c);
  EXPECT_TRUE(postMessage(HWND_BROADCAST, peer::kHello, 0, 5));
  ASSERT_TRUE(pumpUntil([&] { return count(peer::kAck) == 2; }));
  std::set<WPARAM> from;
  for (const auto& m : log) {
    if (m.message == peer::kAck) from.insert(m.wParam);
  }
  EXPECT_EQ(from, (std::set<WPARAM>{b, c}));
  // This process's own top-level window got it too, as Windows delivered it.
  EXPECT_EQ(count(peer::kHello), 1u);
}

TEST_F(PeerTest, ClipboardBlockCrossesProcessesByteExact) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  const UINT fmt = registerClipboardFormat("cf_qubra");
  std::string expected(peer::kBlockSize, '\0');
  for (int i = 0; i < peer::kBlockSize; ++i) expected[i] = static_cast<char>(peer::patternByte(i));

  // Peer writes, we read inside the handler of its message (the output step).
  std::optional<std::string> got;
  on[peer::kClipReady] = [&](WPARAM, LPARAM) -> LRESULT {
    if (openClipboard(self)) {
      got = getClipboardData(fmt);
      closeClipboard();
    }
    return 0;
  };
  sendMessage(b, peer::kClipWrite, 0, 0);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, expected);

  // We write, the peer reads.
  ASSERT_TRUE(openClipboard(self));
  EXPECT_TRUE(emptyClipboard());
  EXPECT_TRUE(setClipboardData(fmt, expected));
  // While we hold it open nobody else gets it.
  EXPECT_EQ(sendMessage(b, peer::kClipCheck, 0, 0), -1);
  EXPECT_TRUE(closeClipboard());
  EXPECT_EQ(sendMessage(b, peer::kClipCheck, 0, 0), 1);
  expected[700] ^= 1;
  ASSERT_TRUE(openClipboard(self));
  EXPECT_TRUE(setClipboardData(fmt, expected));
  EXPECT_TRUE(closeClipboard());
  EXPECT_EQ(sendMessage(b, peer::kClipCheck, 0, 0), 0);
}

TEST_F(PeerTest, ReusedHandleReachesItsNewOwnerNotTheRememberedOne) {
  const HWND h = startPeer();
  ASSERT_NE(h, 0);
  const LRESULT first = static_cast<LRESULT>(peerProcess(0).pid());
  // Twice: the second message goes by what the first one learnt about the owner.
  ASSERT_EQ(sendMessage(h, peer::kWho, 0, 0), first);
  ASSERT_EQ(sendMessage(h, peer::kWho, 0, 0), first);

  // The first peer gives the handle up but stays connected; a second peer takes it.
  const HWND moved = static_cast<HWND>(sendMessage(h, peer::kRecreate, 0, 0));
  ASSERT_NE(moved, 0);
  ASSERT_NE(moved, h);
  ASSERT_EQ(startPeer("TMsgPeer", h), h);
  const LRESULT second = static_cast<LRESULT>(peerProcess(1).pid());

  EXPECT_EQ(sendMessage(h, peer::kWho, 0, 0), second);
  EXPECT_TRUE(postMessage(h, peer::kHello, 0, 77));
  ASSERT_TRUE(pumpUntil([&] { return count(peer::kAck) == 1; }));
  EXPECT_EQ(log.back().wParam, h);
  EXPECT_EQ(log.back().lParam, 77);
  // The first peer still answers under its new handle.
  EXPECT_EQ(sendMessage(moved, peer::kWho, 0, 0), first);
}

TEST_F(PeerTest, NormalExitRemovesTheRegistrationsOfWindowsLeftOpen) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  const pid_t pid = peerProcess(0).pid();
  const std::string registration = detail::registrationPath(b);
  const std::string socket = detail::socketPath(pid);
  ASSERT_EQ(::access(registration.c_str(), F_OK), 0);
  ASSERT_EQ(::access(socket.c_str(), F_OK), 0);

  // Exit runs the static destructors with the window still registered.
  ASSERT_TRUE(postMessage(b, peer::kExitNow, 0, 0));
  const auto status = peerProcess(0).wait(qubtest::scaledMs(5000));
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(::access(registration.c_str(), F_OK), 0);
  EXPECT_NE(::access(socket.c_str(), F_OK), 0);
}

// The wait for a window's process: a window of this process and a peer that runs have not ended
// when the wait's time is up; a peer that ends while it is waited for has, and its window is
// found no more; a handle that names no window has ended already.
TEST_F(PeerTest, WaitForWindowEndWaitsForTheOwnersEnd) {
  EXPECT_FALSE(waitForWindowEnd(self, 0));
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  EXPECT_FALSE(waitForWindowEnd(b, 0));
  ASSERT_TRUE(postMessage(b, peer::kExitNow, 0, 0));
  EXPECT_TRUE(waitForWindowEnd(b, qubtest::scaledMs(5000)));
  EXPECT_EQ(findWindow("TMsgPeer"), 0);
  EXPECT_TRUE(waitForWindowEnd(b, 0));
}

TEST_F(PeerTest, WriterKilledMidBlockLeavesAnEmptyClipboard) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  const UINT fmt = registerClipboardFormat("cf_qubra");
  // A previous block of the same size: a half-written one would parse as whole.
  ASSERT_TRUE(openClipboard(self));
  ASSERT_TRUE(setClipboardData(fmt, std::string(peer::kBlockSize, 'x')));
  ASSERT_TRUE(closeClipboard());

  // The peer dies holding the clipboard open, its block half written.
  EXPECT_EQ(sendMessage(b, peer::kClipDie, 0, 0), 0);
  ASSERT_TRUE(peerProcess(0).wait(qubtest::scaledMs(5000)).has_value());

  EXPECT_FALSE(isClipboardFormatAvailable(fmt));
  ASSERT_TRUE(openClipboard(self));
  EXPECT_FALSE(getClipboardData(fmt).has_value());
  EXPECT_FALSE(isClipboardFormatAvailable(fmt));
  // And it works on as before.
  EXPECT_TRUE(setClipboardData(fmt, "next"));
  EXPECT_TRUE(closeClipboard());
  ASSERT_TRUE(openClipboard(self));
  EXPECT_EQ(getClipboardData(fmt), std::optional<std::string>("next"));
  EXPECT_TRUE(closeClipboard());
}

TEST_F(PeerTest, RegisteredNamesGiveEqualNumbersInEveryProcess) {
  const UINT first = registerClipboardFormat("cf_qubra");
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  const LRESULT zeta = sendMessage(b, peer::kRegister, 0, 0);
  EXPECT_EQ(static_cast<UINT>(sendMessage(b, peer::kRegister, 1, 0)), first);
  EXPECT_GE(first, kFirstRegistered);
  EXPECT_EQ(registerWindowMessage("zeta_MSG"), static_cast<UINT>(zeta));
  EXPECT_NE(static_cast<UINT>(zeta), first);
  const UINT alpha = registerWindowMessage("alpha-message");
  EXPECT_EQ(static_cast<UINT>(sendMessage(b, peer::kRegister, 2, 0)), alpha);
  EXPECT_NE(alpha, first);
  EXPECT_NE(alpha, static_cast<UINT>(zeta));
}

}  // namespace
}  // namespace msgtest
