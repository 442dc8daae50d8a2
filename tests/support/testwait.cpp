// Waiting runs the Qt event loop, so it lives apart from the Qt-free helpers of testenv.cpp.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "tests/support/testenv.h"

namespace qubtest {

void runEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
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
    if (clock.elapsed() > limit) return done();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace qubtest
