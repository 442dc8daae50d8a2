#include "platform/ui/eventloop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace platform::ui {

bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
  // A precise timer wakes the loop at the deadline, so the wait below never outlives it.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QEventLoop loop;
  while (!done()) {
    if (deadline.hasExpired()) return done();
    if (timeoutMs >= 0) wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    // Deferred deletes are handled too, as in a modal loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  return true;
}

bool processEventsUntilFlag(const bool& flag, bool expected, int timeoutMs) {
  return processEventsUntil([&] { return flag == expected; }, timeoutMs);
}

}  // namespace platform::ui
