// Windows, messages and timers of the calling process, shared across the user's session.
//
// Every window gets a handle unique in the session (a registration file in the window station,
// see station.h). SendMessage to a window of this process calls its procedure directly; to a
// window of another process it blocks until that procedure returned and gives its result.
// While it waits it serves messages sent to this process's windows (nested to any depth) and
// queues posted ones. When the peer ends or closes its connection every SendMessage waiting on
// it returns 0 at once, nested ones included. A message to an unknown or dead handle gives 0.
//
// Threads: the transport belongs to the thread that first used it (the GUI thread). Only
// postMessage to a window of this process may be called from other threads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/messages/types.h"

namespace platform::messages {

struct WindowOptions {
  // Top-level windows are found by findWindow and reached by a broadcast; child windows only
  // by their handle.
  bool topLevel = true;
};

// Registers a window of this process; 0 when no handle is free or the station is unusable.
// Class and title are UTF-8.
HWND createWindow(std::string_view className, std::string_view title, WindowProc proc,
                  WindowOptions options = {});

// Removes the window: its registration, its posted messages and its timers. A message that is
// already being handled finishes. False for a handle that is not a window of this process.
bool destroyWindow(HWND hwnd);

// True for a live window of any process of the session.
bool isWindow(HWND hwnd);

// True for a window of this process.
bool isOwnWindow(HWND hwnd);

// Waits until the process that owns `hwnd`, a window of another process, has ended, at most
// `timeoutMs` (-1: no limit), serving nothing meanwhile: true when it has, or when `hwnd` is no
// live window; false while it runs (and for a window of this process). An ending process closes
// its connections a moment before its registration reads as ended: this waits for the end itself
// and then removes the registration, so that findWindow no longer gives it.
bool waitForWindowEnd(HWND hwnd, int timeoutMs);

bool setWindowText(HWND hwnd, std::string_view title);  // windows of this process only
std::optional<std::string> windowText(HWND hwnd);       // any live window of the session
std::optional<std::string> windowClass(HWND hwnd);      // any live window of the session

// The first top-level window whose class (and title, when given) matches, compared without
// case (CP1252 letters); 0 when none. Registrations of ended processes are removed on the way.
HWND findWindow(std::string_view className, std::optional<std::string_view> title = {});

// Synchronous; see above. HWND_BROADCAST posts to every top-level window instead and gives 0.
LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// As sendMessage, but gives up after `timeoutMs` (serving sent messages meanwhile), the wait for
// room in the queue of connections of the window's process included: false then, and the
// answer, should it come later, is dropped. True with the handler's result otherwise (0 for an
// unknown or dead window, or a peer that ended before it answered). `outcome`, when given, tells
// an answer from none (SendOutcome::Lost), which the result 0 cannot.
bool sendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs,
                        LRESULT& result, SendOutcome* outcome = nullptr);

// Asynchronous; messages of one sender arrive in their order. HWND_BROADCAST posts to every
// top-level window of the session, those of this process included (as Windows did). False for
// an unknown or dead handle.
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Waits for a posted message (or a due timer) for `hwnd` (0: any) with a number in
// [msgMin, msgMax] (both 0: any), serving sent messages meanwhile. False when it took WM_QUIT.
bool getMessage(MSG& msg, HWND hwnd = 0, UINT msgMin = 0, UINT msgMax = 0);

// As getMessage without waiting; true when a message was there. PM_REMOVE takes it out of the
// queue, PM_NOREMOVE leaves it.
bool peekMessage(MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags);

// Blocks until a message is queued or a timer is due (serving sent messages meanwhile), at most
// `timeoutMs` (-1: no limit). True when one is there. Returns at once when one already is.
bool waitMessage(int timeoutMs = -1);

// Calls the procedure of the message's window (of this process); 0 when there is none.
LRESULT dispatchMessage(const MSG& msg);

// Makes the next getMessage, once no matching message is queued, give WM_QUIT.
void postQuitMessage(int exitCode);

// Every `elapseMs` a WM_TIMER (wParam the id) for `hwnd` becomes due; like Windows it is made
// when the queue holds nothing else for the caller, and a late timer gives one message, not
// several. Setting an existing id again restarts it. With hwnd 0 a new id is chosen and
// returned. 0 on failure.
UINT setTimer(HWND hwnd, UINT id, UINT elapseMs);
bool killTimer(HWND hwnd, UINT id);

// The same number (kFirstRegistered..) for the same name, compared without case, in every
// process of the session; shared with registerClipboardFormat. 0 for an empty name.
UINT registerWindowMessage(std::string_view name);

// Milliseconds of the monotonic clock (wraps like GetTickCount).
std::uint32_t tickCount();

}  // namespace platform::messages
