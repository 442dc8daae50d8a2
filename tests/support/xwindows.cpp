#include "tests/support/xwindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace qubtest {
namespace {

// One connection per question: the answers come straight from the server.
struct Connection {
  Connection() : c(xcb_connect(nullptr, nullptr)) {
    if (!xcb_connection_has_error(c)) root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  }
  ~Connection() { xcb_disconnect(c); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool ok() const { return root != 0; }

  xcb_atom_t atom(const char* name) const {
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
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(property), type, 0, 4096),
                               nullptr),
        &std::free);
    std::vector<std::uint32_t> out;
    if (!r || r->format != 32) return out;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    out.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
    return out;
  }

  QString text(xcb_window_t w, const char* property) const {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr),
        &std::free);
    if (!r || r->format != 8) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
  }

  xcb_connection_t* c;
  xcb_window_t root = 0;
};

XWindow describe(const Connection& x, xcb_window_t id) {
  XWindow w;
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
      xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, id), nullptr), &std::free);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> t(
      xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, id, x.root, 0, 0),
                                      nullptr),
      &std::free);
  if (!g || !t) return w;
  w.id = id;
  w.client = QRect(t->dst_x, t->dst_y, g->width, g->height);
  w.title = x.text(id, "_NET_WM_NAME");
  const auto extents = x.values(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  if (extents.size() == 4)
    w.frame = QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                       static_cast<int>(extents[1]), static_cast<int>(extents[3]));
  for (std::uint32_t a : x.values(id, "_NET_WM_STATE", XCB_ATOM_ATOM)) w.state << x.atomName(a);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
      xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, id), nullptr),
      &std::free);
  w.viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  return w;
}

}  // namespace

std::vector<XWindow> managedWindows() {
  Connection x;
  std::vector<XWindow> out;
  if (!x.ok()) return out;
  for (std::uint32_t id : x.values(x.root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
    XWindow w = describe(x, id);
    if (w.id) out.push_back(w);
  }
  return out;
}

XWindow managedWindow(std::uint32_t id) {
  for (const XWindow& w : managedWindows())
    if (w.id == id) return w;
  return {};
}

XWindow serverWindow(std::uint32_t id) {
  Connection x;
  if (!x.ok()) return {};
  return describe(x, id);
}

QRect workArea() {
  Connection x;
  if (!x.ok()) return {};
  const auto a = x.values(x.root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
  if (a.size() < 4) return {};
  return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
               static_cast<int>(a[3]));
}

}  // namespace qubtest
