// Peer program of the message tests: msgpeer <test window> <class name> [first handle].
// Creates a window (searching a free handle from the given one), announces it with kReady and
// answers the test's requests until the test window is gone.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/namedlock.h"
#include "platform/messages/session.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/window.h"
#include "tests/platform/messages/peerprotocol.h"

using namespace platform::messages;

namespace {

// Handle of the test window from argv[1]; every reply and post goes to it, and the timer checks
// that it still exists.
HWND gTest = 0;
HWND gSelf = 0;
std::string gClass;
std::unique_ptr<NamedLock> gLock;  // held until the peer ends

// Declared ahead because makeWindow passes proc before its body appears.
LRESULT proc(HWND self, UINT msg, WPARAM wParam, LPARAM lParam);

HWND makeWindow() {
  gSelf = createWindow(gClass, "Peer", proc);
  // Every 200 ms the WM_TIMER case asks isWindow(gTest) and posts quit once the test window is
  // gone.
  if (gSelf != 0) setTimer(gSelf, 1, 200);  // ends with the test
  return gSelf;
}

// Builds a block of kBlockSize bytes from patternByte; kClipWrite stores it and kClipCheck
// compares against the same block.
std::string pattern() {
  std::string block(peer::kBlockSize, '\0');
  for (int i = 0; i < peer::kBlockSize; ++i) block[i] = static_cast<char>(peer::patternByte(i));
  return block;
}

LRESULT proc(HWND self, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case peer::kAsk:
      sendMessage(gTest, peer::kReply, 0, lParam * 2);
      return lParam + 1000;
    case peer::kPostThree:
      for (WPARAM i = 1; i <= 3; ++i) postMessage(gTest, peer::kSeq, i, 0);
      return 0;
    // Sets the event so the test knows the handler was entered, then pauses forever without
    // returning.
    case peer::kHang: {
      auto ev = NamedEvent::create(peer::kInHandlerEvent, false, false);
      if (ev) ev->set();
      for (;;) ::pause();
    }
    case peer::kSlow:
      ::usleep(static_cast<useconds_t>(wParam) * 1000);
      return lParam;
    case peer::kSendBack:
      return sendMessage(gTest, peer::kBack, wParam, lParam);
    case peer::kChain:
      // Each level adds its depth to the test's answer for one less; if the test answers the same
      // way, wParam 3 gives 3+2+1 = 6.
      if (wParam == 0) return 0;
      return static_cast<LRESULT>(wParam) + sendMessage(gTest, peer::kChain, wParam - 1, 0);
    case peer::kHello:
      postMessage(gTest, peer::kAck, self, lParam);
      return 0;
    case peer::kClipWrite: {
      const UINT fmt = registerClipboardFormat("cf_qubra");
      if (!openClipboard(self)) return -1;
      emptyClipboard();
      setClipboardData(fmt, pattern());
      closeClipboard();
      return sendMessage(gTest, peer::kClipReady, 0, 0);
    }
    case peer::kClipDie: {
      const UINT fmt = registerClipboardFormat("cf_qubra");
      if (!openClipboard(self)) return -1;
      // The hook kills the process while setClipboardData writes, leaving the clipboard open and
      // its data half written; -2 is returned only if the hook never runs.
      detail::clipboardWriteHook = [] { ::raise(SIGKILL); };
      setClipboardData(fmt, pattern());
      return -2;
    }
    case peer::kExitNow:
      std::exit(0);
    case peer::kTakeLock:
      gLock = NamedLock::acquire(peer::kLockName);
      return gLock ? 1 : 0;
    case peer::kWho:
      return static_cast<LRESULT>(::getpid());
    case peer::kRecreate:
      destroyWindow(self);
      // makeWindow updates gSelf and returns the new handle to the sender.
      return makeWindow();
    case peer::kClipCheck: {
      const UINT fmt = registerClipboardFormat("cf_qubra");
      if (!openClipboard(self)) return -1;
      auto data = getClipboardData(fmt);
      closeClipboard();
      return data && *data == pattern() ? 1 : 0;
    }
    case peer::kRegister:
      // A wParam past the end of kNames gives 0.
      if (wParam >= std::size(peer::kNames)) return 0;
      return static_cast<LRESULT>(registerWindowMessage(peer::kNames[wParam]));
    case peer::kPing:
      sendMessage(gTest, peer::kPong, 1, 0);
      postMessage(gTest, peer::kPong, 2, 0);
      return 0;
    case WM_TIMER:
      if (!isWindow(gTest)) postQuitMessage(0);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // Base 0 accepts decimal or 0x hex handles.
  gTest = static_cast<HWND>(std::strtoul(argv[1], nullptr, 0));
  gClass = argv[2];
  if (argc > 3) {
    // Set before makeWindow, so the window's handle is searched from this value.
    detail::Session::instance().setNextHandle(static_cast<HWND>(std::strtoul(argv[3], nullptr, 0)));
  }
  const HWND self = makeWindow();
  // Exit code 2 means too few arguments; 3 means no window.
  if (self == 0) return 3;
  // wParam carries the new window's handle.
  postMessage(gTest, peer::kReady, self, 0);
  MSG msg;
  while (getMessage(msg)) dispatchMessage(msg);
  // Uses gSelf, not self, because kRecreate may have replaced the window.
  destroyWindow(gSelf);
  return 0;
}
