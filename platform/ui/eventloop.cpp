#include "platform/ui/eventloop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// Counts the interruptions; a wait that sees it change returns.
unsigned gInterruptions = 0;

}  // namespace

bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
  const unsigned interruptions = gInterruptions;
  // A precise timer wakes the loop at the deadline, so the wait below never outlives it.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QEventLoop loop;
  while (!done()) {
    if (deadline.hasExpired() || gInterruptions != interruptions) return done();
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

void interruptWaits() { ++gInterruptions; }

bool modalWaitOpen() {
  return QApplication::activeModalWidget() != nullptr ||
         QApplication::activePopupWidget() != nullptr;
}

ModalWaitsWatch::ModalWaitsWatch(std::function<void()> ended) : ended_(std::move(ended)) {
  if (qApp) qApp->installEventFilter(this);
}

ModalWaitsWatch::~ModalWaitsWatch() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ModalWaitsWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWidgetType()) {
    const auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup)) ended_();
  }
  return false;
}

ModalLoopsEnd::ModalLoopsEnd() {
  interruptWaits();
  // Closing a popup menu ends its loop; one that refuses is left after a round.
  QWidget* previous = nullptr;
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (popup == previous) break;
    previous = popup;
    popup->close();
  }
  // Cancelling one dialog may destroy another: they are held by guarded pointers.
  std::vector<QPointer<QDialog>> dialogs;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w)) dialogs.emplace_back(d);
  for (const QPointer<QDialog>& d : dialogs)
    if (d && d->isVisible() && d->isModal()) d->reject();
  qApp->installEventFilter(this);
}

ModalLoopsEnd::~ModalLoopsEnd() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ModalLoopsEnd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType())
    if (auto* d = qobject_cast<QDialog*>(watched); d && d->isModal())
      // Cancelled from its own loop: a dialog that is only just showing has none to leave yet.
      QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
  return false;
}

}  // namespace platform::ui
