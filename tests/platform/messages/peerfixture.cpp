/*
 * Runs a test window in this process that logs every message it gets and lets a test add handling
 * per message through `on`. startPeer starts msgpeer with this window's handle and the class name
 * as arguments, then pumps until a new kReady arrives and takes the peer's window from that
 * message's wParam. pumpUntil dispatches posted messages, then checks its condition, then waits,
 * until the condition holds or a scaled deadline passes. TearDown kills and waits for every
 * started peer before it destroys the window.
 */
#include "tests/platform/messages/peerfixture.h"

#include <chrono>
#include <cstdio>

#include "tests/support/testenv.h"

namespace msgtest {

void PeerTest::SetUp() {
  self = createWindow("TMsgTest", "Test", [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    // The message is logged before any handler in `on` runs, so a handler that reads `log` already
    // finds it there.
    log.push_back(MSG{h, msg, w, l, 0});
    if (auto it = on.find(msg); it != on.end()) return it->second(w, l);
    return 0;
  });
  ASSERT_NE(self, 0);
}

void PeerTest::TearDown() {
  for (auto& p : peers_) {
    p.kill();
    p.wait(5000);
  }
  destroyWindow(self);
}

HWND PeerTest::startPeer(const std::string& className, HWND firstHandle) {
  char arg[16];
  std::snprintf(arg, sizeof arg, "%u", static_cast<unsigned>(self));
  std::vector<std::string> args{arg, className};
  if (firstHandle != 0) args.push_back(std::to_string(firstHandle));
  auto p = platform::process::start(MSGPEER, args);
  EXPECT_TRUE(p.has_value());
  if (!p) return 0;
  peers_.push_back(std::move(*p));
  // Only a kReady beyond those already logged counts, so an earlier peer's announcement is not
  // taken for this one's; the newest kReady in the log is then read back.
  const size_t before = count(peer::kReady);
  if (!pumpUntil([&] { return count(peer::kReady) > before; })) return 0;
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    if (it->message == peer::kReady) return static_cast<HWND>(it->wParam);
  }
  return 0;
}

bool PeerTest::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(qubtest::scaledMs(timeoutMs));
  for (;;) {
    MSG m;
    while (peekMessage(m, 0, 0, 0, PM_REMOVE)) dispatchMessage(m);
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    waitMessage(static_cast<int>(left.count()));
  }
}

size_t PeerTest::count(UINT msg) const {
  size_t n = 0;
  for (const auto& m : log) n += m.message == msg;
  return n;
}

}  // namespace msgtest
