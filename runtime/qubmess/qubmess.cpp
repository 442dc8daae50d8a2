// The C ABI of qubmess.dll over platform/messages. Strings are CP1252 outside, UTF-8 inside.
// No exception leaves a call: the caller is Pascal code.
#define QUBMESS_BUILD
#include "runtime/qubmess/qubmess.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"

namespace pm = platform::messages;

namespace {

// A null pointer from the Pascal side becomes an empty string instead of reaching the converter.
std::string utf8(const char* cp1252) {
  return cp1252 ? platform::cp1252::toUtf8(cp1252) : std::string();
}

// Narrows a transport message to the 20-byte qm_msg: message and wParam keep their low 16 bits,
// and reserved, ptX and ptY stay 0 from the reset before the copies.
void toC(const pm::MSG& in, qm_msg* out) {
  *out = qm_msg{};
  out->hwnd = in.hwnd;
  out->message = static_cast<uint16_t>(in.message);
  out->wParam = static_cast<uint16_t>(in.wParam);
  out->lParam = in.lParam;
  out->time = in.time;
}

// Widens a qm_msg back for dispatch; the reserved and point fields are not carried over.
pm::MSG fromC(const qm_msg* in) {
  pm::MSG m;
  m.hwnd = in->hwnd;
  m.message = in->message;
  m.wParam = in->wParam;
  m.lParam = in->lParam;
  m.time = in->time;
  return m;
}

// Event handles are integers counted upward from 1, so 0 stays free to mean failure; the map owns
// each event until qm_CloseHandle erases it.
struct Events {
  std::map<int32_t, std::unique_ptr<pm::NamedEvent>> open;
  int32_t next = 1;
};

Events& events() {
  static Events e;
  return e;
}

// Null for an unknown or already closed handle; every caller turns that into its own failure
// result.
pm::NamedEvent* event(int32_t h) {
  auto it = events().open.find(h);
  return it == events().open.end() ? nullptr : it->second.get();
}

// Runs f and turns any exception into onError, so nothing unwinds into the Pascal caller. onError
// must have f's exact return type, which is why the uint16_t calls pass uint16_t(0).
template <typename F>
auto guarded(F f, decltype(f()) onError) noexcept -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    return onError;
  }
}

}  // namespace

extern "C" {

// Without proc the window gets an empty WindowProc. The lambda captures the function pointer by
// value, so it stays valid after this call; lParam passes through unchanged.
uint16_t qm_CreateWindow(const char* className, const char* title, qm_wndproc proc) {
  return guarded(
      [&]() -> uint16_t {
        pm::WindowProc wp;
        if (proc) {
          wp = [proc](pm::HWND h, pm::UINT msg, pm::WPARAM w, pm::LPARAM l) -> pm::LRESULT {
            // Wider numbers do not exist for the core program.
            if (msg > 0xFFFF) return 0;
            return proc(h, static_cast<uint16_t>(msg), static_cast<uint16_t>(w), l);
          };
        }
        return pm::createWindow(utf8(className), utf8(title), std::move(wp));
      },
      0);
}

int32_t qm_DestroyWindow(uint16_t hwnd) {
  return guarded([&] { return int32_t(pm::destroyWindow(hwnd)); }, 0);
}

int32_t qm_IsWindow(uint16_t hwnd) {
  return guarded([&] { return int32_t(pm::isWindow(hwnd)); }, 0);
}

int32_t qm_SetWindowText(uint16_t hwnd, const char* title) {
  return guarded([&] { return int32_t(pm::setWindowText(hwnd, utf8(title))); }, 0);
}

// A null class name finds nothing; a null title selects the class-only overload, so any title
// matches.
uint16_t qm_FindWindow(const char* className, const char* title) {
  return guarded(
      [&]() -> uint16_t {
        if (!className) return 0;
        if (title) return pm::findWindow(utf8(className), utf8(title));
        return pm::findWindow(utf8(className));
      },
      0);
}

int32_t qm_SendMessage(uint16_t hwnd, uint16_t msg, uint16_t wParam, int32_t lParam) {
  return guarded([&] { return pm::sendMessage(hwnd, msg, wParam, lParam); }, 0);
}

int32_t qm_PostMessage(uint16_t hwnd, uint16_t msg, uint16_t wParam, int32_t lParam) {
  return guarded([&] { return int32_t(pm::postMessage(hwnd, msg, wParam, lParam)); }, 0);
}

// -1 on a null msg or an exception keeps failure apart from WM_QUIT's 0 and an ordinary message's
// 1.
int32_t qm_GetMessage(qm_msg* msg, uint16_t hwnd, uint16_t msgMin, uint16_t msgMax) {
  if (!msg) return -1;
  return guarded(
      [&]() -> int32_t {
        pm::MSG m;
        bool more;
        // Wider numbers would arrive cut to 16 bits as another message: drop them.
        do {
          more = pm::getMessage(m, hwnd, msgMin, msgMax);
        } while (more && m.message > 0xFFFF);
        toC(m, msg);
        return more ? 1 : 0;
      },
      -1);
}

int32_t qm_PeekMessage(qm_msg* msg, uint16_t hwnd, uint16_t msgMin, uint16_t msgMax,
                       uint16_t removeFlags) {
  if (!msg) return 0;
  return guarded(
      [&]() -> int32_t {
        pm::MSG m;
        // Each wide message found is removed, so the next peek sees the one behind it; without the
        // extra PM_REMOVE a non-removing peek would find the same wide message on every pass.
        for (;;) {
          if (!pm::peekMessage(m, hwnd, msgMin, msgMax, removeFlags)) return 0;
          if (m.message <= 0xFFFF) break;
          // Too wide for the core program: dropped, also when only looked at.
          if ((removeFlags & pm::PM_REMOVE) == 0)
            pm::peekMessage(m, hwnd, msgMin, msgMax, pm::PM_REMOVE);
        }
        toC(m, msg);
        return 1;
      },
      0);
}

int32_t qm_WaitMessage(int32_t timeoutMs) {
  return guarded([&] { return int32_t(pm::waitMessage(timeoutMs)); }, 0);
}

// The message is not read.
int32_t qm_TranslateMessage(const qm_msg*) { return 0; }

int32_t qm_DispatchMessage(const qm_msg* msg) {
  if (!msg) return 0;
  return guarded([&] { return pm::dispatchMessage(fromC(msg)); }, 0);
}

// The comma expression gives the lambda an int result, so guarded can wrap a call that returns
// nothing.
void qm_PostQuitMessage(int32_t exitCode) {
  guarded([&] { return (pm::postQuitMessage(exitCode), 0); }, 0);
}

// The transport's timer id is cut to 16 bits for the caller.
uint16_t qm_SetTimer(uint16_t hwnd, uint16_t id, uint32_t elapseMs) {
  return guarded([&] { return static_cast<uint16_t>(pm::setTimer(hwnd, id, elapseMs)); },
                 uint16_t(0));
}

int32_t qm_KillTimer(uint16_t hwnd, uint16_t id) {
  return guarded([&] { return int32_t(pm::killTimer(hwnd, id)); }, 0);
}

uint16_t qm_RegisterWindowMessage(const char* name) {
  return guarded([&] { return static_cast<uint16_t>(pm::registerWindowMessage(utf8(name))); },
                 uint16_t(0));
}

uint16_t qm_RegisterClipboardFormat(const char* name) {
  return guarded([&] { return static_cast<uint16_t>(pm::registerClipboardFormat(utf8(name))); },
                 uint16_t(0));
}

int32_t qm_OpenClipboard(uint16_t hwnd) {
  return guarded([&] { return int32_t(pm::openClipboard(hwnd)); }, 0);
}

int32_t qm_CloseClipboard(void) {
  return guarded([&] { return int32_t(pm::closeClipboard()); }, 0);
}

int32_t qm_EmptyClipboard(void) {
  return guarded([&] { return int32_t(pm::emptyClipboard()); }, 0);
}

// Null data with a nonzero size is refused before the view is built; null with size 0 passes an
// empty view.
int32_t qm_SetClipboardData(uint16_t format, const void* data, uint32_t size) {
  if (!data && size) return 0;
  return guarded(
      [&] {
        return int32_t(
            pm::setClipboardData(format, std::string_view(static_cast<const char*>(data), size)));
      },
      0);
}

// The full size is returned even when bufSize cut the copy, so a result above bufSize tells the
// caller the data did not fit; a null buffer copies nothing but still reports the size.
int32_t qm_GetClipboardData(uint16_t format, void* buffer, uint32_t bufSize) {
  return guarded(
      [&]() -> int32_t {
        auto data = pm::getClipboardData(format);
        if (!data) return -1;
        const size_t n = std::min<size_t>(bufSize, data->size());
        if (n && buffer) std::memcpy(buffer, data->data(), n);
        return static_cast<int32_t>(data->size());
      },
      -1);
}

int32_t qm_IsClipboardFormatAvailable(uint16_t format) {
  return guarded([&] { return int32_t(pm::isClipboardFormatAvailable(format)); }, 0);
}

// *alreadyExisted is written from what create reported even when no event comes back; only a
// created event is given a handle.
int32_t qm_CreateEvent(const char* name, int32_t manualReset, int32_t initialState,
                       int32_t* alreadyExisted) {
  return guarded(
      [&]() -> int32_t {
        bool existed = false;
        auto ev = pm::NamedEvent::create(utf8(name), manualReset != 0, initialState != 0, &existed);
        if (alreadyExisted) *alreadyExisted = existed ? 1 : 0;
        if (!ev) return 0;
        const int32_t h = events().next++;
        events().open[h] = std::move(ev);
        return h;
      },
      0);
}

int32_t qm_SetEvent(int32_t h) {
  return guarded(
      [&] {
        auto* e = event(h);
        return int32_t(e && e->set());
      },
      0);
}

int32_t qm_ResetEvent(int32_t h) {
  return guarded(
      [&] {
        auto* e = event(h);
        return int32_t(e && e->reset());
      },
      0);
}

// An unknown handle and any WaitResult other than Signalled or Timeout both give QM_WAIT_FAILED.
int32_t qm_WaitForSingleObject(int32_t h, int32_t timeoutMs) {
  return guarded(
      [&]() -> int32_t {
        auto* e = event(h);
        if (!e) return QM_WAIT_FAILED;
        switch (e->wait(timeoutMs)) {
          case pm::WaitResult::Signalled:
            return QM_WAIT_OBJECT_0;
          case pm::WaitResult::Timeout:
            return QM_WAIT_TIMEOUT;
          default:
            return QM_WAIT_FAILED;
        }
      },
      QM_WAIT_FAILED);
}

// erase returns the number of entries removed, so closing the same handle a second time gives 0;
// destroying the unique_ptr releases the event.
int32_t qm_CloseHandle(int32_t h) {
  return guarded([&] { return int32_t(events().open.erase(h) == 1); }, 0);
}

}  // extern "C"
