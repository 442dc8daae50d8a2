// Ending from outside: SIGTERM and SIGHUP (a `kill`, the end of the session) reach the Qt event
// loop through a pipe, so the program can close as from its close box instead of dying with its
// core program still running and its temp folder full.
#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace qubra {

class TSignalende : public QObject {
 public:
  // `beenden` runs in the event loop with the signal number. One instance at a time.
  explicit TSignalende(std::function<void(int)> beenden, QObject* parent = nullptr);
  // The signals get their default action back.
  ~TSignalende() override;

 private:
  std::function<void(int)> beenden_;
  QSocketNotifier* melder_ = nullptr;
  int leseende_ = -1;
};

}  // namespace qubra
