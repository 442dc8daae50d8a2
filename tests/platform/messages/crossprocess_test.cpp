// Window messages between real processes: this test process and msgpeer.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/namedlock.h"
#include "platform/messages/stationfiles.h"
#include "tests/platform/messages/peerfixture.h"
#include "tests/support/testenv.h"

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
