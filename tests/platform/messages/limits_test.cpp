// Peers that misbehave on purpose: endless nesting, peers that never read, silent peers at
// the descriptor limit. The process under attack must stay responsive and keep serving others.
#include <dirent.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/messages/namedevent.h"
#include "platform/messages/session.h"
#include "platform/messages/station.h"
#include "tests/platform/messages/peerfixture.h"

namespace msgtest {
namespace {

using detail::Session;

std::string ownSocket() { return stationDir() + "/p" + std::to_string(::getpid()); }

// Serves messages until `done()` holds; false when it does not within `ms`.
bool serveUntil(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG m;
    while (peekMessage(m, 0, 0, 0, PM_REMOVE)) dispatchMessage(m);
    waitMessage(20);  // a process end or a served send is no posted message: look again soon
  }
  return true;
}

// Serves messages until `p` has ended; its exit code, nullopt when it still runs after `ms`.
std::optional<int> serveUntilEnded(platform::process::Process& p, int ms) {
  if (!serveUntil([&p] { return !p.running(); }, ms)) return std::nullopt;
  return p.wait(0);
}

int openDescriptors() {
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return -1;
  int n = 0;
  while (::readdir(d)) ++n;
  ::closedir(d);
  return n - 3;  // ".", ".." and the folder's own descriptor
}

TEST_F(PeerTest, EndlessNestingIsCutAtTheLimit) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  on[peer::kChain] = [b](WPARAM n, LPARAM) -> LRESULT {
    if (n == 0) return 0;
    return static_cast<LRESULT>(n) + sendMessage(b, peer::kChain, n - 1, 0);
  };
  // Each side answers with another request; without a limit one of them runs out of stack.
  sendMessage(b, peer::kChain, 100000, 0);
  EXPECT_GT(count(peer::kChain), 0u);
  EXPECT_LE(count(peer::kChain), static_cast<size_t>(Session::kMaxServeDepth));
  EXPECT_TRUE(peerProcess(0).running());
  // Honest depths are served in full, afterwards as before.
  log.clear();
  EXPECT_EQ(sendMessage(b, peer::kChain, 12, 0), 12 * 13 / 2);
  EXPECT_EQ(count(peer::kChain), 6u);
}

TEST_F(PeerTest, APeerThatNeverReadsIsDisconnected) {
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  auto flood = platform::process::start(RAWPEER, {ownSocket(), "flood", std::to_string(self)});
  ASSERT_TRUE(flood);
  // The replies it does not read pile up to the cap; then it is cut off.
  EXPECT_EQ(serveUntilEnded(*flood, 60000), 0);
  EXPECT_EQ(sendMessage(b, peer::kSlow, 0, 77), 77);
}

TEST_F(PeerTest, SilentPeersAtTheDescriptorLimit) {
  Session::instance().setSilentLimit(std::chrono::milliseconds(300));
  auto connected = NamedEvent::create("rawpeer-connected", true, false);
  ASSERT_TRUE(connected);
  connected->reset();  // left set by an earlier run in this process
  auto silent = platform::process::start(RAWPEER, {ownSocket(), "silent", "12"});
  ASSERT_TRUE(silent);
  ASSERT_EQ(connected->wait(20000), WaitResult::Signalled);

  // Room for three more descriptors: the other connections wait in the backlog.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(openDescriptors() + 3);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  MSG m;
  peekMessage(m, 0, 0, 0, PM_NOREMOVE);
  pollfd p{Session::instance().pollFd(), POLLIN, 0};
  const int busy = ::poll(&p, 1, 0);
  // Silent connections are closed after the limit, so the waiting ones get their turn.
  const auto ended = serveUntilEnded(*silent, 30000);
  ::setrlimit(RLIMIT_NOFILE, &old);
  Session::instance().setSilentLimit(Session::kSilentLimit);

  EXPECT_EQ(busy, 0) << "the listening socket keeps the loop awake";
  EXPECT_EQ(ended, 0);
  // New peers are served again.
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  EXPECT_EQ(sendMessage(b, peer::kSlow, 0, 5), 5);
}

// Sockets this process holds (listening, accepted and connected).
int openSockets() {
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return -1;
  int n = 0;
  while (const dirent* e = ::readdir(d)) {
    char ziel[64] = {};
    const std::string pfad = std::string("/proc/self/fd/") + e->d_name;
    if (::readlink(pfad.c_str(), ziel, sizeof ziel - 1) > 0 &&
        std::string(ziel).starts_with("socket:"))
      ++n;
  }
  ::closedir(d);
  return n;
}

TEST_F(PeerTest, IdlePeersGiveWayAtTheDescriptorLimit) {
  constexpr UINT kFrage = 0x0400;  // what rawpeer sends
  const HWND b = startPeer();
  ASSERT_NE(b, 0);
  auto jetzt = std::chrono::steady_clock::now();
  Session::instance().setClock([&jetzt] { return jetzt; });
  auto connected = NamedEvent::create("rawpeer-connected", true, false);
  auto more = NamedEvent::create("rawpeer-more", true, false);
  ASSERT_TRUE(connected && more);
  connected->reset();  // left set by an earlier run in this process
  more->reset();
  const int sockets = openSockets();
  auto idle = platform::process::start(RAWPEER, {ownSocket(), "idle", "12", std::to_string(self)});
  ASSERT_TRUE(idle);
  // Sent messages are served inside the wait, which returns for posted ones only.
  ASSERT_TRUE(serveUntil([&] { return count(kFrage) == 12; }, 20000));
  ASSERT_EQ(connected->wait(20000), WaitResult::Signalled);

  // No descriptor left: the next connection waits in the backlog until idle ones give way.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(openDescriptors());
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  jetzt += Session::kIdleLimit;
  more->set();
  const auto ended = serveUntilEnded(*idle, 30000);
  ::setrlimit(RLIMIT_NOFILE, &old);
  Session::instance().setClock({});

  EXPECT_EQ(ended, 0) << "the new connection was served and the idle ones were closed";
  EXPECT_EQ(count(kFrage), 13u);
  // The peer with a window kept its connection, as idle as it was.
  EXPECT_TRUE(serveUntil([&] { return openSockets() == sockets; }, 5000)) << openSockets();
  EXPECT_EQ(sendMessage(b, peer::kSlow, 0, 5), 5);
}

}  // namespace
}  // namespace msgtest
