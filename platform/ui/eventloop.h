// Processing events until a condition holds: pick loops, splash screens and waits for another
// program. Sleeps in the event loop between events; no busy waiting.
#pragma once

#include <functional>

#include <QObject>

namespace platform::ui {

// Runs the event loop until `done()` is true (checked after every batch of events) or
// `timeoutMs` has passed (-1: no limit). True when `done()` became true.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = -1);

// The same for a flag that event handlers change.
bool processEventsUntilFlag(const bool& flag, bool expected = true, int timeoutMs = -1);

// The waits of processEventsUntil under way now return at their next check, as if their time
// were up; waits begun later are not affected.
void interruptWaits();

// A modal dialog (a message box, a file dialog, any dialog run by exec() or opened modal) or a
// popup menu is open: whatever the event loop runs now runs inside its wait, before the code that
// opened it has its answer.
bool modalWaitOpen();

// While it lives, calls `ended` after each modal dialog or popup menu has closed (from inside the
// closing, before the code that opened it has its answer: `ended` only schedules).
class ModalWaitsWatch : public QObject {
 public:
  explicit ModalWaitsWatch(std::function<void()> ended);
  ~ModalWaitsWatch() override;
  ModalWaitsWatch(const ModalWaitsWatch&) = delete;
  ModalWaitsWatch& operator=(const ModalWaitsWatch&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> ended_;
};

// While it lives nothing modal holds the program: the waits under way are interrupted, open popup
// menus close, and every modal dialog is cancelled, those open now and each one that shows later
// (once its own loop runs). For a program that is being ended and may not ask anything any more.
class ModalLoopsEnd : public QObject {
 public:
  ModalLoopsEnd();
  ~ModalLoopsEnd() override;
  ModalLoopsEnd(const ModalLoopsEnd&) = delete;
  ModalLoopsEnd& operator=(const ModalLoopsEnd&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform::ui
