// What the X server and the window manager of the test display (owndisplay) say about the
// program windows, also those of programs that a test starts: where a window lies, its frame
// and its state as the window manager keeps them, not as Qt believes them.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qubtest {

struct XWindow {
  std::uint32_t id = 0;
  QString title;          // _NET_WM_NAME
  QRect client;           // in root coordinates
  QMargins frame;         // the window manager's decorations (_NET_FRAME_EXTENTS)
  QStringList state;      // the atoms of _NET_WM_STATE ("_NET_WM_STATE_MAXIMIZED_VERT", ...)
  bool viewable = false;  // mapped, and so are the windows it lies in (the manager's frame)
  int pid = 0;            // the process that owns it (_NET_WM_PID), 0 when it does not say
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

// The managed windows from the bottom of the stack to its top (_NET_CLIENT_LIST_STACKING).
std::vector<std::uint32_t> stackingOrder();

// The window the manager has given the focus (_NET_ACTIVE_WINDOW); 0 when none.
std::uint32_t activeWindow();

// The window of that X id as the server has it now, whether the window manager manages it or not
// (a window withdrawn from the screen is not managed); id 0 when there is no such window.
XWindow serverWindow(std::uint32_t id);

// Every outer frame at which the window manager has shown a window, from the making of the log
// on: the frame where it is mapped, and again after each move or resize while it is mapped. Read
// from the server's notes about the manager's frames, so a frame that shows only for a moment is
// there too, which no look at the window afterwards would see.
class FrameLog {
 public:
  FrameLog();
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // The frames that the window of that X id (a QWidget's winId()) was shown at so far, in order.
  std::vector<QRect> shown(std::uint32_t id);

 private:
  struct Frame {
    QRect outer;
    bool mapped = false;
  };
  void read();
  struct Connection;
  std::unique_ptr<Connection> x_;
  std::map<std::uint32_t, Frame> frames_;           // the manager's frames, by their X id
  std::map<std::uint32_t, std::uint32_t> frameOf_;  // the frame a window lies in now
  std::map<std::uint32_t, std::vector<QRect>> shown_;
};

// Waits until the window manager has dealt with everything that this program asked of the X
// server so far (Qt's posted requests sent first), and with what those asks made Qt send in
// turn: what the server says about the windows afterwards is the manager's answer, not a moment
// in between. Asks the manager for the frame extents of a window of its own and waits for its
// answer, which it gives after the requests before. False when no answer came.
bool managerCaughtUp();

// Asks the window manager to close the window of that X id, as its close button does
// (_NET_CLOSE_WINDOW); the manager then asks the program to close it. False when the request
// could not be sent.
bool askManagerToClose(std::uint32_t id);

// Asks the window manager to raise the window of that X id and give it the focus, as a task bar
// does on a click (_NET_ACTIVE_WINDOW from a tool that acts for the user, which the manager does
// not weigh against the focus of other programs). False when the request could not be sent.
bool askManagerToActivate(std::uint32_t id);

// The area that windows may take (_NET_WORKAREA of the first desktop); the screen without the
// panels the window manager keeps free.
QRect workArea();

}  // namespace qubtest
