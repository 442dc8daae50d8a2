// Ending from outside: SIGTERM and SIGHUP (a `kill`, the end of the session) reach the Qt event
// loop through a pipe, so a program can close as from its close box instead of dying with its
// work unsaved or its helpers still running. A repeated signal ends the program at once, in the
// signal handler: whoever sends it again does not want to wait, and the event loop may be stuck.
// It takes the children it was given along and empties the folder it was given.
#pragma once

#include <sys/types.h>

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace platform::ui {

class ExitSignals : public QObject {
 public:
  // `onEnd` runs in the event loop with the signal number, once. A second signal ends the
  // process at once with the exit code 128 + signal, also while the loop is busy; only the other
  // signal of a pair sent together (SIGTERM and SIGHUP at the end of a session) counts as the
  // same end. One instance at a time.
  explicit ExitSignals(std::function<void(int)> onEnd, QObject* parent = nullptr);
  // The signals get their default action back.
  ~ExitSignals() override;

  // A child that an end at once takes along (SIGKILL), so that it does not run on without the
  // program; 0 forgets it. Held as a process descriptor: a process id that the system has given
  // to another process since is never hit.
  static void setChildToEnd(pid_t pid);
  // The process group led by `leader`, a child of ours, that an end at once takes along with
  // every program in it (a compile and the compiler and linker below it); 0 forgets it. Forget
  // it before the leader is reaped: only an unreaped leader keeps the group's number ours.
  static void setGroupToEnd(pid_t leader);
  // A folder that an end at once empties once the child and the group have ended: its files,
  // and the folder `innerFolder` in it (a name that lives as long as the program) with its files.
  // -1 forgets it; the descriptor stays the caller's.
  static void setFolderToEmpty(int folderFd, const char* innerFolder = nullptr);

 private:
  std::function<void(int)> onEnd_;
  QSocketNotifier* notifier_ = nullptr;
  int readEnd_ = -1;
};

}  // namespace platform::ui
