// Waiting runs the Qt event loop, so it lives apart from the Qt-free helpers of testenv.cpp.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <utility>

#include "tests/support/testenv.h"

namespace qubtest {

void runEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  // Each pass runs a nested loop for 5 ms, so the total can exceed `ms` by up to one step.
  while (clock.elapsed() < ms) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  const int limit = scaledMs(timeoutMs);
  while (!done()) {
    // `done` is asked once more at the time-out, so a condition met during the last step still
    // counts.
    if (clock.elapsed() > limit) return done();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void runAfterEarlierTimers(QObject* holder, std::function<void()> f) {
  // The timer is a child of `holder`. If `holder` is destroyed first, the timer goes with it and
  // `f` never runs; otherwise the timer deletes itself after firing.
  auto* t = new QTimer(holder);
  t->setSingleShot(true);
  QObject::connect(t, &QTimer::timeout, t, [t, f = std::move(f)] {
    t->deleteLater();
    f();
  });
  t->start(0);
}

}  // namespace qubtest
