// Waiting runs the Qt event loop, so it lives apart from the Qt-free helpers of testenv.cpp.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "tests/support/testenv.h"

namespace qubtest {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return done();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace qubtest
