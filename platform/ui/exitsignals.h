// Ending from outside: SIGTERM and SIGHUP (a `kill`, the end of the session) reach the Qt event
// loop through a pipe, so a program can close as from its close box instead of dying with its
// work unsaved or its helpers still running.
#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace platform::ui {

class ExitSignals : public QObject {
 public:
  // `onEnd` runs in the event loop with the signal number. One instance at a time.
  explicit ExitSignals(std::function<void(int)> onEnd, QObject* parent = nullptr);
  // The signals get their default action back.
  ~ExitSignals() override;

 private:
  std::function<void(int)> onEnd_;
  QSocketNotifier* notifier_ = nullptr;
  int readEnd_ = -1;
};

}  // namespace platform::ui
