#include "platform/ui/restore.h"

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ui/windowwatch.h"

namespace platform::ui {

namespace {

constexpr Qt::WindowStates kKept = Qt::WindowMaximized | Qt::WindowFullScreen;

template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* xConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

struct Atoms {
  xcb_atom_t state = XCB_ATOM_NONE, hidden = XCB_ATOM_NONE, maxHorz = XCB_ATOM_NONE,
             maxVert = XCB_ATOM_NONE, fullScreen = XCB_ATOM_NONE;
};

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
  const XReply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

const Atoms& atomsOf(xcb_connection_t* c) {
  // One connection per process; the atoms stay the same for it.
  static xcb_connection_t* of = nullptr;
  static Atoms atoms;
  if (of != c) {
    atoms = {intern(c, "_NET_WM_STATE"), intern(c, "_NET_WM_STATE_HIDDEN"),
             intern(c, "_NET_WM_STATE_MAXIMIZED_HORZ"), intern(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
             intern(c, "_NET_WM_STATE_FULLSCREEN")};
    of = c;
  }
  return atoms;
}

// What the window manager keeps for the window (its _NET_WM_STATE).
struct ManagerState {
  bool known = false;  // no X display, or the window has none yet
  bool hidden = false;
  Qt::WindowStates kept;  // maximised, full screen
};

xcb_window_t xWindow(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? static_cast<xcb_window_t>(handle->winId()) : 0;
}

ManagerState managerState(const QWidget& window) {
  ManagerState s;
  xcb_connection_t* c = xConnection();
  const xcb_window_t id = xWindow(window);
  if (!c || !id) return s;
  const Atoms& a = atomsOf(c);
  const XReply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, a.state, XCB_ATOM_ATOM, 0, 64), nullptr),
      &std::free);
  if (!r) return s;
  s.known = true;
  if (r->format != 32) return s;
  const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
  bool horz = false, vert = false;
  for (int i = 0, n = xcb_get_property_value_length(r.get()) / 4; i < n; ++i) {
    if (v[i] == a.hidden) s.hidden = true;
    if (v[i] == a.maxHorz) horz = true;
    if (v[i] == a.maxVert) vert = true;
    if (v[i] == a.fullScreen) s.kept |= Qt::WindowFullScreen;
  }
  if (horz && vert) s.kept |= Qt::WindowMaximized;
  return s;
}

// The size that the X server has for the window now; empty without one.
QSize serverSize(const QWidget& window) {
  xcb_connection_t* c = xConnection();
  const xcb_window_t id = xWindow(window);
  if (!c || !id) return {};
  const XReply<xcb_get_geometry_reply_t> r(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
  if (!r) return {};
  const qreal ratio = window.windowHandle()->devicePixelRatio();
  return QSize(qRound(r->width / ratio), qRound(r->height / ratio));
}

// Asks the window manager to add `states` to the shown window's state (EWMH _NET_WM_STATE).
void askManager(const QWidget& window, Qt::WindowStates states) {
  xcb_connection_t* c = xConnection();
  const xcb_window_t id = xWindow(window);
  if (!c || !id) return;
  const Atoms& a = atomsOf(c);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto send = [&](xcb_atom_t one, xcb_atom_t two) {
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = id;
    e.type = a.state;
    e.data.data32[0] = 1;  // add
    e.data.data32[1] = one;
    e.data.data32[2] = two;
    e.data.data32[3] = 1;  // from an application
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
  };
  if (states & Qt::WindowMaximized) send(a.maxHorz, a.maxVert);
  if (states & Qt::WindowFullScreen) send(a.fullScreen, XCB_ATOM_NONE);
  xcb_flush(c);
}

// Waits until the window manager has shown the window again and then asks once more for the
// states that it dropped on the way. Acts on the manager's answers, not on time.
class KeptStateCheck : public WindowWatch {
 public:
  KeptStateCheck(QWidget& window, Qt::WindowStates wanted)
      : WindowWatch(window, QStringLiteral("keptStateCheck")), wanted_(wanted) {
    watchNative();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool stateChange = watched == window_ && event->type() == QEvent::WindowStateChange;
    const bool exposed = watched == native_ && event->type() == QEvent::Expose;
    // The program set a state without the wanted one (a project opened in the window): the later
    // call wins, and the manager is not asked for the old state again.
    if (stateChange && !event->spontaneous() && window_ &&
        (window_->windowState() & wanted_) != wanted_) {
      end();
      return false;
    }
    if ((stateChange || exposed) && window_ && !window_->isMinimized()) check();
    return false;
  }

 private:
  void check() {
    const ManagerState m = managerState(*window_);
    if (m.known && m.hidden) return;  // not shown yet
    if (m.known && (wanted_ & ~m.kept)) askManager(*window_, wanted_ & ~m.kept);
    end();
  }

  Qt::WindowStates wanted_;
};

// Lays a maximised or full-screen window out at the size that the X server has for it. The window
// manager keeps such a window at its own size and turns down a size that the program asked for
// meanwhile (a project opened while the window came back from minimised); Qt hears of no change
// then, and the contents stay laid out and drawn at the size asked for, the rest left black.
class ManagedSize : public QObject {
 public:
  explicit ManagedSize(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("managedSize"));
    window.installEventFilter(this);
    watchNative();
  }

  static void ensure(QWidget& window) {
    if (!window.findChild<QObject*>(QStringLiteral("managedSize"), Qt::FindDirectChildrenOnly))
      new ManagedSize(window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_) {
      if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) watchNative();
      // The manager's word on the state; the program's own changes are sized by Qt.
      if (event->type() == QEvent::WindowStateChange && event->spontaneous()) follow();
    } else if (watched == native_ && event->type() == QEvent::Expose) {
      follow();
    }
    return false;
  }

 private:
  void watchNative() {
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == native_) return;
    if (native_) native_->removeEventFilter(this);
    native_ = handle;
    handle->installEventFilter(this);
  }

  void follow() {
    const Qt::WindowStates kept = window_.windowState() & kKept;
    if (!native_ || window_.isMinimized() || !kept) return;
    const QSize has = serverSize(window_);
    // Only once the manager has the state and no size asked for is under way: an answer to come
    // is told by Qt itself.
    if (has.isEmpty() || has == window_.size() || has != native_->size()) return;
    const ManagerState m = managerState(window_);
    if (!m.known || m.hidden || (kept & ~m.kept)) return;
    // Told as Qt tells a size that the manager gave: the widget takes its native window's size.
    QResizeEvent resized(has, window_.size());
    QCoreApplication::sendEvent(native_, &resized);
  }

  QWidget& window_;
  QPointer<QWindow> native_;
};

}  // namespace

void restoreMinimised(QWidget& window) {
  const ManagerState m = managerState(window);
  if (!window.isMinimized()) {
    if (!m.hidden) return;
    // Qt lost the minimised state too (a report of the manager's from before the minimising came
    // after it): minimised again in Qt's eyes, so that leaving the state shows the window.
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
  }
  ManagedSize::ensure(window);
  if (auto* earlier = WindowWatch::of<KeptStateCheck>(window, QStringLiteral("keptStateCheck")))
    earlier->end();
  const Qt::WindowStates wanted = (window.windowState() & ~Qt::WindowMinimized) | m.kept;
  window.setWindowState(wanted);
  if (m.known && (wanted & kKept)) new KeptStateCheck(window, wanted & kKept);
}

}  // namespace platform::ui
