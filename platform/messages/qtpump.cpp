/*
 * Hooks the session's poll descriptor into the Qt event loop with one read notifier owned by the
 * application. Each readiness, and one queued call made at attach time, runs pumpAll. Detaching
 * disables the notifier and deletes it later.
 */
#include "platform/messages/qtpump.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include "platform/messages/session.h"

namespace platform::messages {
namespace {

// A QPointer reads as null once the application deletes the notifier, so attaching can then run
// again.
QPointer<QSocketNotifier>& notifier() {
  static QPointer<QSocketNotifier> n;
  return n;
}

}  // namespace

void pumpPendingMessages() { detail::Session::instance().pumpAll(); }

void attachToQtEventLoop() {
  if (notifier() || !QCoreApplication::instance()) return;
  auto& session = detail::Session::instance();
  auto* n =
      new QSocketNotifier(session.pollFd(), QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(n, &QSocketNotifier::activated, n, [] { pumpPendingMessages(); });
  notifier() = n;
  // Messages that came before the notifier existed.
  QMetaObject::invokeMethod(
      n, [] { pumpPendingMessages(); }, Qt::QueuedConnection);
}

void detachFromQtEventLoop() {
  if (QSocketNotifier* n = notifier()) {
    n->setEnabled(false);
    n->deleteLater();
  }
  notifier() = nullptr;
}

}  // namespace platform::messages
