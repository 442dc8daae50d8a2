// qubmess.dll driven by a small C core program in another process.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"

using namespace platform::messages;

namespace {

// These offsets must equal the ones in qmclient.c. For example, kStep and STEP are both user
// message + 40.
constexpr UINT kReady = WM_USER + 1;
constexpr UINT kStep = WM_USER + 40, kGetdata = WM_USER + 41;
constexpr UINT kAsk = WM_USER + 42, kRequest = WM_USER + 43, kAnswer = WM_USER + 44;
constexpr UINT kSlider = WM_USER + 46, kGschieber = WM_USER + 47, kRschieber = WM_USER + 48;
constexpr UINT kSliderValue = WM_USER + 49;
constexpr UINT kTimerTest = WM_USER + 50, kEventTest = WM_USER + 51, kQuit = WM_USER + 52;
constexpr UINT kFind = WM_USER + 53, kEcho = WM_USER + 54, kEchoed = WM_USER + 55;

// SetUp creates the test window, starts qmclient with that window's handle and the folder of
// qubmess.dll, and pumps messages until the client's READY arrives.
class Qubmess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every message is recorded in got before the handler registered in on for it runs. The
    // handler's result goes back to the sender.
    self = createWindow("TMsgTest", "Haupt", [this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      got.push_back({m, w, l});
      if (auto it = on.find(m); it != on.end()) return it->second(w, l);
      return 0;
    });
    ASSERT_NE(self, 0);
    char arg[16];
    // The client reads the handle with strtoul, so decimal text works.
    std::snprintf(arg, sizeof arg, "%u", static_cast<unsigned>(self));
    auto p = platform::process::start(QMCLIENT, {arg, qubtest::binDir()});
    ASSERT_TRUE(p);
    client = std::make_unique<platform::process::Process>(std::move(*p));
    // kern is set only by pumpUntil seeing READY. Without it, every test body would address window
    // 0.
    ASSERT_TRUE(pumpUntil([&] { return kern != 0; }));
  }
  void TearDown() override {
    if (client) {
      // kill runs even when the test already made the client quit.
      client->kill();
      client->wait(5000);
    }
  }

  bool pumpUntil(const std::function<bool()>& done) {
    // At most 500 rounds. Each round drains the queue and then waits up to 20 ms, so an unmet
    // condition gives up after roughly ten seconds.
    for (int i = 0; i < 500 && !done(); ++i) {
      MSG m;
      while (peekMessage(m, 0, 0, 0, PM_REMOVE)) {
        // READY is picked off before dispatch, so kern is set without a handler in on.
        if (m.message == kReady) kern = static_cast<HWND>(m.wParam);
        dispatchMessage(m);
      }
      if (!done()) waitMessage(20);
    }
    return done();
  }

  struct Got {
    UINT msg;
    WPARAM w;
    LPARAM l;
  };
  HWND self = 0;
  HWND kern = 0;
  std::vector<Got> got;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> on;
  std::unique_ptr<platform::process::Process> client;
};

TEST_F(Qubmess, OutputStepThroughTheClipboard) {
  const UINT cf = registerClipboardFormat("CF_QUBRA");
  std::optional<std::string> block;
  on[kGetdata] = [&](WPARAM, LPARAM) -> LRESULT {
    if (openClipboard(self)) {
      block = getClipboardData(cf);
      closeClipboard();
    }
    return 40;
  };
  // lParam 9 seeds the byte pattern. The result 41 is the handler's 40 plus the client's one.
  EXPECT_EQ(sendMessage(kern, kStep, 0, 9), 41);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 1536u);
  for (int i = 0; i < 1536; ++i) {
    ASSERT_EQ(static_cast<unsigned char>((*block)[i]), static_cast<unsigned char>(i * 13 + 9)) << i;
  }
}

TEST_F(Qubmess, ReplyInsideTheRequestAndSixteenBitWParam) {
  on[kRequest] = [&](WPARAM, LPARAM) -> LRESULT {
    // A Real48 reply: bytes 0..1 in wParam, 2..5 in lParam; wider bits are cut to 16.
    sendMessage(kern, kAnswer, 0x10081, -5);
    return 5;
  };
  // The client adds the 16-bit wParam 0x81 to lParam -5.
  EXPECT_EQ(sendMessage(kern, kAsk, 0, 0), 0x81 - 5);
}

TEST_F(Qubmess, SliderReadWaitsForThePostedValue) {
  on[kRschieber] = [&](WPARAM w, LPARAM) -> LRESULT {
    postMessage(kern, WM_USER + 99, 0, 0);  // not what it waits for
    postMessage(kern, kGschieber, 0x0081 + w, 0x1234);
    return 0;
  };
  ASSERT_TRUE(postMessage(kern, kSlider, 0, 0));
  // Posted messages arrive only while pumping, so the check must run inside pumpUntil.
  ASSERT_TRUE(pumpUntil([&] { return !got.empty() && got.back().msg == kSliderValue; }));
  // 0x81 from the handler plus the 3 that the client sent with RSCHIEBER.
  EXPECT_EQ(got.back().w, 0x84u);
  EXPECT_EQ(got.back().l, 0x1234);
}

TEST_F(Qubmess, PostedNumbersAbove16BitsNeverArrive) {
  // Cut to 16 bits these would be WM_QUIT and the echo request.
  ASSERT_TRUE(postMessage(kern, 0x10000 + WM_QUIT, 0, 0));
  ASSERT_TRUE(postMessage(kern, 0x10000 + kEcho, 1, 0));
  ASSERT_TRUE(postMessage(kern, kEcho, 2, 0));
  // ECHO 2 is posted last, so once its ECHOED arrives the two earlier posts would have had their
  // turn.
  ASSERT_TRUE(pumpUntil([&] { return !got.empty() && got.back().msg == kEchoed; }));
  std::vector<WPARAM> echos;
  for (const Got& g : got)
    if (g.msg == kEchoed) echos.push_back(g.w);
  EXPECT_EQ(echos, std::vector<WPARAM>{2});
  // A WM_QUIT delivered from the 0x10000 post would have ended the client.
  EXPECT_TRUE(client->running());
}

TEST_F(Qubmess, TimersEventsFindWindowAndQuit) {
  EXPECT_EQ(sendMessage(kern, kTimerTest, 0, 0), 1);
  // The event must exist before kEventTest, because the client reports failure unless the event
  // already existed.
  auto ev = NamedEvent::create("qm-ereignis", false, false);
  ASSERT_TRUE(ev);
  EXPECT_EQ(sendMessage(kern, kEventTest, 0, 0), 1);
  EXPECT_EQ(ev->wait(0), WaitResult::Signalled);
  EXPECT_EQ(sendMessage(kern, kFind, 0, 0), self);
  // The lower-case class name still finds the client's "TKernFenster" window.
  EXPECT_EQ(findWindow("tkernfenster"), kern);
  EXPECT_EQ(sendMessage(kern, kQuit, 0, 0), 0);
  // 5 is the code the client passed to PostQuitMessage.
  EXPECT_EQ(client->wait(5000), 5);
  EXPECT_FALSE(isWindow(kern));
}

TEST(QubmessLibrary, ExportsOnlyItsAbi) {
  const std::string dll = qubtest::binDir() + "/qubmess.dll";
  // nm -D --defined-only lists one defined dynamic symbol per line, with the name as the last
  // space-separated field.
  FILE* nm = ::popen(("nm -D --defined-only '" + dll + "'").c_str(), "r");
  ASSERT_TRUE(nm);
  char line[512];
  int count = 0;
  while (std::fgets(line, sizeof line, nm)) {
    std::string name(line);
    name = name.substr(name.rfind(' ') + 1);
    // Drops the newline that fgets keeps.
    name.pop_back();
    EXPECT_EQ(name.rfind("qm_", 0), 0u) << name;
    ++count;
  }
  EXPECT_EQ(::pclose(nm), 0);
  // 28 qm_ exports in total.
  EXPECT_EQ(count, 28);
}

}  // namespace
