// What the X server and the window manager of the test display (owndisplay) say about the
// program windows, also those of programs that a test starts: where a window lies, its frame
// and its state as the window manager keeps them, not as Qt believes them.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qubtest {

struct XWindow {
  std::uint32_t id = 0;
  QString title;          // _NET_WM_NAME
  QRect client;           // in root coordinates
  QMargins frame;         // the window manager's decorations (_NET_FRAME_EXTENTS)
  QStringList state;      // the atoms of _NET_WM_STATE ("_NET_WM_STATE_MAXIMIZED_VERT", ...)
  bool viewable = false;  // mapped, and so are the windows it lies in (the manager's frame)
  QRect outer() const { return client.marginsAdded(frame); }
  bool maximized() const {
    return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
           state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
  }
};

// The windows the window manager manages (_NET_CLIENT_LIST), in the order it lists them.
std::vector<XWindow> managedWindows();

// The managed window of that X id (a QWidget's winId()); id 0 when it is not managed.
XWindow managedWindow(std::uint32_t id);

// The window of that X id as the server has it now, whether the window manager manages it or not
// (a window withdrawn from the screen is not managed); id 0 when there is no such window.
XWindow serverWindow(std::uint32_t id);

// The area that windows may take (_NET_WORKAREA of the first desktop); the screen without the
// panels the window manager keeps free.
QRect workArea();

}  // namespace qubtest
