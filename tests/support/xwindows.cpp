/*
 * Answers questions about windows straight from the X server over xcb: most public functions open
 * their own Connection, read properties of the root or of one window, and disconnect. describe
 * gathers one window's size, its position in root coordinates, title, frame extents, state atoms,
 * map state and pid; managedWindows, managedWindow and serverWindow build on it. managerCaughtUp
 * first makes Qt's own connection reach the server, then sends the manager a frame-extents request
 * for an unmapped probe window and waits for the property change, twice. askManager sends client
 * messages as a pager would, and FrameLog keeps one connection open, listening on the root for
 * frame notifications to log each mapped frame's outer rectangle.
 */
#include "tests/support/xwindows.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/testenv.h"

namespace qubtest {
namespace {

// One connection per question: the answers come straight from the server.
struct Connection {
  // A null display name takes the DISPLAY environment variable; root is taken from the first
  // screen of the setup and stays 0 when the connection failed, which is what ok() tests.
  Connection() : c(xcb_connect(nullptr, nullptr)) {
    if (!xcb_connection_has_error(c)) root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  }
  ~Connection() { xcb_disconnect(c); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool ok() const { return root != 0; }

  xcb_atom_t atom(const char* name) const {
    // only_if_exists is 0, so the server creates an atom it does not know yet; a failed reply
    // gives XCB_ATOM_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  QString atomName(xcb_atom_t a) const {
    std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> r(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr), &std::free);
    if (!r) return {};
    return QString::fromLatin1(xcb_get_atom_name_name(r.get()),
                               xcb_get_atom_name_name_length(r.get()));
  }

  // The property's 32-bit values (or its bytes, for format 8).
  std::vector<std::uint32_t> values(xcb_window_t w, const char* property, xcb_atom_t type) const {
    // The length is counted in 4-byte units, so at most 4096 values are read. A type that does not
    // match the property's type gives a reply of format 0, and any format other than 32 yields an
    // empty vector.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), type, 0, 4096),
                               nullptr),
        &std::free);
    std::vector<std::uint32_t> out;
    if (!r || r->format != 32) return out;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The value length is in bytes: four cardinals arrive as 16 bytes and become 4 values.
    out.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
    return out;
  }

  QString text(xcb_window_t w, const char* property) const {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr),
        &std::free);
    // Any property type is accepted, but only 8-bit data is decoded, and always as UTF-8.
    if (!r || r->format != 8) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
  }

  xcb_connection_t* c;
  xcb_window_t root = 0;
};

XWindow describe(const Connection& x, xcb_window_t id) {
  XWindow w;
  // Geometry alone gives the position relative to the parent, which is the manager's frame for a
  // managed window; translating the origin to the root gives its place on the screen.
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
      xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, id), nullptr), &std::free);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> t(
      xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, id, x.root, 0, 0),
                                      nullptr),
      &std::free);
  // A window that is gone fails both requests and returns with id 0, which callers take as no such
  // window.
  if (!g || !t) return w;
  w.id = id;
  w.client = QRect(t->dst_x, t->dst_y, g->width, g->height);
  w.title = x.text(id, "_NET_WM_NAME");
  const auto extents = x.values(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  // _NET_FRAME_EXTENTS lists left, right, top, bottom while QMargins takes left, top, right,
  // bottom: extents {4, 4, 24, 4} become a top margin of 24.
  if (extents.size() == 4)
    w.frame = QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                       static_cast<int>(extents[1]), static_cast<int>(extents[3]));
  for (std::uint32_t a : x.values(id, "_NET_WM_STATE", XCB_ATOM_ATOM)) w.state << x.atomName(a);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
      xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, id), nullptr),
      &std::free);
  // Viewable means mapped with every ancestor mapped, so a client in an unmapped frame is not
  // viewable.
  w.viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  const auto pid = x.values(id, "_NET_WM_PID", XCB_ATOM_CARDINAL);
  if (pid.size() == 1) w.pid = static_cast<int>(pid[0]);
  return w;
}

}  // namespace

std::vector<XWindow> managedWindows() {
  Connection x;
  std::vector<XWindow> out;
  if (!x.ok()) return out;
  for (std::uint32_t id : x.values(x.root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
    XWindow w = describe(x, id);
    // A listed window destroyed before describe reaches it comes back with id 0 and is dropped.
    if (w.id) out.push_back(w);
  }
  return out;
}

XWindow managedWindow(std::uint32_t id) {
  // The whole list is built on each call; an id not in it gives the default XWindow with id 0.
  for (const XWindow& w : managedWindows())
    if (w.id == id) return w;
  return {};
}

std::vector<std::uint32_t> stackingOrder() {
  Connection x;
  if (!x.ok()) return {};
  return x.values(x.root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

std::uint32_t activeWindow() {
  Connection x;
  if (!x.ok()) return 0;
  const auto aktiv = x.values(x.root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
  // An absent property, or a property holding None, both give 0.
  return aktiv.size() == 1 ? aktiv[0] : 0;
}

XWindow serverWindow(std::uint32_t id) {
  Connection x;
  if (!x.ok()) return {};
  return describe(x, id);
}

namespace {

// Sends Qt's posted requests and waits until the server has them all: a round trip on Qt's own
// connection, whose requests come before any that another connection makes afterwards.
void qtRequestsAtServer() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // Without the X11 native interface there is no connection to round-trip on, and only the event
  // processing above takes place.
  if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Asks the manager for the frame extents of a window of the test's own that it does not manage;
// it answers in turn, so once the answer is there it has dealt with every request before.
bool managerAnswers(const Connection& x) {
  const xcb_atom_t bitte = x.atom("_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t antwort = x.atom("_NET_FRAME_EXTENTS");
  // The probe is never mapped, so the manager does not manage it; the property-change mask makes
  // PropertyNotify on it reach this connection.
  const xcb_window_t probe = xcb_generate_id(x.c);
  const std::uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(x.c, XCB_COPY_FROM_PARENT, probe, x.root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &maske);
  xcb_client_message_event_t frage{};
  frage.response_type = XCB_CLIENT_MESSAGE;
  frage.format = 32;
  frage.window = probe;
  frage.type = bitte;
  // Client messages for the manager go to the root with the substructure masks, which the manager
  // selects there.
  xcb_send_event(x.c, 0, x.root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&frage));
  xcb_flush(x.c);
  QElapsedTimer uhr;
  uhr.start();
  const qint64 grenze = scaledMs(10000);
  bool beantwortet = false;
  while (!beantwortet && !xcb_connection_has_error(x.c)) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(x.c)) {
      const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
      // Masking with 0x7f drops the bit the server sets on events sent with SendEvent, so such
      // events match as well.
      beantwortet = beantwortet || ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                    n->window == probe && n->atom == antwort);
      std::free(e);
    }
    const qint64 rest = grenze - uhr.elapsed();
    if (beantwortet || rest <= 0) break;
    // Each poll lasts at most a second, so a connection error is noticed within that second even
    // when the limit lies further off.
    pollfd p{xcb_get_file_descriptor(x.c), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<qint64>(rest, 1000)));
  }
  // The probe is destroyed whether the answer came or not.
  xcb_destroy_window(x.c, probe);
  xcb_flush(x.c);
  return beantwortet;
}

}  // namespace

bool managerCaughtUp() {
  Connection x;
  if (!x.ok()) return false;
  // Twice: Qt may answer what the manager did with requests of its own.
  for (int mal = 0; mal < 2; ++mal) {
    qtRequestsAtServer();
    // Without an answer within the limit the wait gives up at once and reports false.
    if (!managerAnswers(x)) return false;
  }
  return true;
}

namespace {

// A request to the window manager about window `id`, as a tool that acts for the user sends it.
bool askManager(std::uint32_t id, const char* request, std::uint32_t first, std::uint32_t second) {
  Connection x;
  if (!x.ok()) return false;
  xcb_client_message_event_t bitte{};
  bitte.response_type = XCB_CLIENT_MESSAGE;
  bitte.format = 32;
  // The message's window is the one the request is about; the root only routes it to the manager.
  bitte.window = id;
  bitte.type = x.atom(request);
  bitte.data.data32[0] = first;
  bitte.data.data32[1] = second;
  xcb_send_event(x.c, 0, x.root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&bitte));
  // At the server before the connection goes.
  std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
  // An error on the connection, including one from a failed connect, gives false.
  return !xcb_connection_has_error(x.c);
}

}  // namespace

// The source indication 2 says that a tool acts for the user: the manager obeys it.
bool askManagerToClose(std::uint32_t id) {
  return askManager(id, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
}

// _NET_ACTIVE_WINDOW puts the source indication first and the timestamp second, the reverse of
// _NET_CLOSE_WINDOW above.
bool askManagerToActivate(std::uint32_t id) {
  return askManager(id, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
}

QRect workArea() {
  Connection x;
  if (!x.ok()) return {};
  // _NET_WORKAREA holds x, y, width and height for each desktop in turn; the first four belong to
  // desktop 0.
  const auto a = x.values(x.root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
  if (a.size() < 4) return {};
  return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
               static_cast<int>(a[3]));
}

// Connects when made; root stays 0 when the connection failed, and read() then does nothing.
struct FrameLog::Connection {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_window_t root = 0;
};

FrameLog::FrameLog() : x_(std::make_unique<Connection>()) {
  if (xcb_connection_has_error(x_->c)) return;
  x_->root = xcb_setup_roots_iterator(xcb_get_setup(x_->c)).data->root;
  // The manager's frames are children of the root: their making, mapping and moving.
  const std::uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Selecting before querying the tree means that a frame made after the query still arrives as a
  // CreateNotify.
  xcb_change_window_attributes(x_->c, x_->root, XCB_CW_EVENT_MASK, &maske);
  // The frames there are already, and the windows in them.
  const auto kinder = [this](xcb_window_t w) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> r(
        xcb_query_tree_reply(x_->c, xcb_query_tree(x_->c, w), nullptr), &std::free);
    if (!r) return std::vector<xcb_window_t>{};
    const xcb_window_t* k = xcb_query_tree_children(r.get());
    return std::vector<xcb_window_t>(k, k + xcb_query_tree_children_length(r.get()));
  };
  for (const xcb_window_t rahmen : kinder(x_->root)) {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
        xcb_get_geometry_reply(x_->c, xcb_get_geometry(x_->c, rahmen), nullptr), &std::free);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
        xcb_get_window_attributes_reply(x_->c, xcb_get_window_attributes(x_->c, rahmen), nullptr),
        &std::free);
    if (!g || !a) continue;
    // The outer rectangle adds the border on both sides; any map state other than Unmapped,
    // Unviewable included, counts as mapped.
    frames_[rahmen] = {
        QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width),
        a->map_state != XCB_MAP_STATE_UNMAPPED};
    // Each child of a top-level frame is recorded as lying in that frame.
    for (const xcb_window_t fenster : kinder(rahmen)) frameOf_[fenster] = rahmen;
  }
}

FrameLog::~FrameLog() { xcb_disconnect(x_->c); }

std::vector<QRect> FrameLog::shown(std::uint32_t id) {
  read();
  // An id never shown gets an empty vector.
  return shown_[id];
}

void FrameLog::read() {
  if (!x_->root) return;
  // A round trip: every note the server made before it is queued here.
  std::free(xcb_get_input_focus_reply(x_->c, xcb_get_input_focus(x_->c), nullptr));
  // Appends the frame's current outer rectangle for every window in it; moves of an unmapped frame
  // add nothing.
  const auto zeigen = [this](std::uint32_t frame) {
    const Frame& f = frames_[frame];
    if (!f.mapped) return;
    for (const auto& [fenster, rahmen] : frameOf_)
      if (rahmen == frame) shown_[fenster].push_back(f.outer);
  };
  const auto aussen = [](int x, int y, int w, int h, int rand) {
    // With x 10, y 20, w 300, h 200 and border 1 this gives QRect(10, 20, 302, 202).
    return QRect(x, y, w + 2 * rand, h + 2 * rand);
  };
  while (xcb_generic_event_t* e = xcb_poll_for_event(x_->c)) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> halter(e, &std::free);
    switch (e->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* n = reinterpret_cast<xcb_create_notify_event_t*>(e);
        // Only children of the root count as frames, and a new frame starts unmapped until its
        // MapNotify.
        if (n->parent == x_->root)
          frames_[n->window] = {aussen(n->x, n->y, n->width, n->height, n->border_width), false};
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* n = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
        // The root is the old parent when a client goes into a frame and the new one when it
        // leaves, so both reparents reach this connection.
        if (n->parent == x_->root)
          frameOf_.erase(n->window);
        else
          frameOf_[n->window] = n->parent;
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        // Configure notes also come for other windows; only those of known frames, reported
        // through the root, update the rectangle.
        if (n->event != x_->root || !frames_.count(n->window)) break;
        frames_[n->window].outer = aussen(n->x, n->y, n->width, n->height, n->border_width);
        zeigen(n->window);
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* n = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (!frames_.count(n->window)) break;
        frames_[n->window].mapped = true;
        zeigen(n->window);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* n = reinterpret_cast<xcb_unmap_notify_event_t*>(e);
        // An unmapped frame keeps its last rectangle, so its next MapNotify logs it again.
        if (frames_.count(n->window)) frames_[n->window].mapped = false;
        break;
      }
      case XCB_DESTROY_NOTIFY:
        frames_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window);
        break;
      default:
        break;
    }
  }
}

}  // namespace qubtest
