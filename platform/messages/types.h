// The Windows message types as the transport uses them. A window handle is a 16-bit number
// 0x100..0xFFFE, unique in the user's session; 0xFFFF addresses every top-level window.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::messages {

using HWND = std::uint16_t;
using UINT = std::uint32_t;
using WPARAM = std::uint32_t;  // the core program sees and sends only the low 16 bits
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;

constexpr HWND kNoWindow = 0;
constexpr HWND kFirstHandle = 0x100;
constexpr HWND kLastHandle = 0xFFFE;
constexpr HWND HWND_BROADCAST = 0xFFFF;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;

// First number given out by RegisterWindowMessage / RegisterClipboardFormat.
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::uint32_t time = 0;  // milliseconds of the monotonic clock, like GetTickCount
};

// How a send with a time-out ended.
enum class SendOutcome {
  Answered,  // the handler returned (a window of this process, or the broadcast address)
  TimedOut,  // no answer within the time, reaching the window's process included
  Lost,      // none will come: the window is unknown or dead, or its process ended or closed the
             // connection before the handler returned
};

// One window procedure per window; the caller picks its handler by message number.
using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

}  // namespace platform::messages
