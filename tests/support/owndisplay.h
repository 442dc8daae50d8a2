// A real X display for a test program that judges what only a window manager decides: a maximized
// state, frame decorations, where a window may lie on the screen. The program starts its own
// server (Xvfb, 1280 x 1024, no fixed display number) and window manager (openbox) and ends both
// with it, so programs run side by side without sharing a display.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace qubtest {

class OwnDisplay {
 public:
  // Starts the server and the window manager and waits until the manager has taken the screen;
  // sets DISPLAY and QT_QPA_PLATFORM=xcb for the program and what it starts. Ends the process
  // with a message when either cannot start.
  OwnDisplay();
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

 private:
  void end();

  pid_t server_ = -1;
  pid_t manager_ = -1;
  std::string home_;  // the window manager's own home (its configuration and cache)
};

// For a test entry: a display of its own, or none when the program only lists its cases (as
// ctest does to find them); then the offscreen platform serves.
std::unique_ptr<OwnDisplay> startOwnDisplayUnlessListing();

}  // namespace qubtest
