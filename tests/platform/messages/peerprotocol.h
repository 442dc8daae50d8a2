// Messages between the tests and their peer program (msgpeer).
#pragma once

#include "platform/messages/types.h"

namespace peer {

using platform::messages::UINT;
using platform::messages::WM_USER;

constexpr UINT kReady = WM_USER + 1;   // peer -> test, posted: wParam the peer's window
constexpr UINT kAsk = WM_USER + 10;    // test -> peer, sent: peer sends kReply, gives lParam + 1000
constexpr UINT kReply = WM_USER + 11;  // peer -> test, sent: lParam the asked value × 2
constexpr UINT kPostThree = WM_USER + 12;  // test -> peer: peer posts kSeq 1, 2, 3
constexpr UINT kSeq = WM_USER + 13;
constexpr UINT kHang = WM_USER + 14;      // peer sets the event kInHandlerEvent and blocks
constexpr UINT kSendBack = WM_USER + 15;  // peer sends kBack to the test, gives its result
constexpr UINT kBack = WM_USER + 16;
constexpr UINT kChain = WM_USER + 17;  // wParam n: n > 0 sends kChain n-1 back, gives n + that
constexpr UINT kSlow = WM_USER + 18;   // peer sleeps wParam ms, then gives lParam
constexpr UINT kHello = WM_USER + 20;  // broadcast: peer posts kAck with its window
constexpr UINT kAck = WM_USER + 21;
constexpr UINT kClipWrite =
    WM_USER + 22;  // peer puts the pattern block under "cf_qubra", sends kClipReady
constexpr UINT kClipReady = WM_USER + 23;
constexpr UINT kClipCheck =
    WM_USER + 24;                         // peer gives 1 when the clipboard holds the pattern block
constexpr UINT kRegister = WM_USER + 25;  // peer registers kNames[wParam], gives the number
constexpr UINT kPing = WM_USER + 31;      // posted to the peer: it sends kPong, then posts kPong
constexpr UINT kPong = WM_USER + 32;
constexpr UINT kWho = WM_USER + 33;       // peer gives its process id
constexpr UINT kRecreate = WM_USER + 34;  // peer destroys this window, gives its new window
constexpr UINT kClipDie = WM_USER + 35;   // peer dies half-way through writing a clipboard block
constexpr UINT kExitNow = WM_USER + 36;   // peer exits normally, its window still registered
constexpr UINT kTakeLock = WM_USER + 37;  // peer takes the named lock kLockName, gives 1 then

constexpr const char* kNames[] = {"ZETA_msg", "CF_QUBRA", "Alpha-Message"};
constexpr const char* kInHandlerEvent = "peer-in-handler";
constexpr const char* kLockName = "peer-lock";
constexpr int kBlockSize = 1536;

inline unsigned char patternByte(int i) {
  return static_cast<unsigned char>((i * 151 + 7) ^ (i >> 8));
}

}  // namespace peer
