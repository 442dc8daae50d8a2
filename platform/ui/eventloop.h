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
