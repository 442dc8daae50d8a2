#include "platform/ui/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {

QRect freeArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void resizeNormal(QWidget& window, QSize size) {
  const QRect client = window.geometry();
  const QRect frame = window.frameGeometry();
  // Window-manager decorations; none before the window was first shown.
  const QMargins decorations(client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom());
  const QRect wanted(frame.topLeft(), size.grownBy(decorations));
  const QRect fitted = fitInto(wanted, freeArea(window));
  window.resize(fitted.size().shrunkBy(decorations));
  if (fitted.topLeft() != frame.topLeft()) window.move(fitted.topLeft());
}

// Holds a size for a maximised window until it is restored.
class PendingSize : public QObject {
 public:
  PendingSize(QWidget& window, QSize size) : QObject(&window), window_(&window), size_(size) {
    setObjectName(QStringLiteral("platform_ui_pending_size"));
    window.installEventFilter(this);
  }
  void set(QSize size) { size_ = size; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (window_ && watched == window_ && event->type() == QEvent::WindowStateChange &&
        !(window_->windowState() &
          (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
      QWidget& window = *window_;
      window.removeEventFilter(this);
      setObjectName(QString());
      deleteLater();
      resizeNormal(window, size_);
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QSize size_;
};

}  // namespace

void centerOver(QWidget& window, const QWidget& owner) {
  const QRect o = owner.frameGeometry();
  const QRect w = window.frameGeometry();
  window.move(o.left() + (o.width() - w.width()) / 2, o.top() + (o.height() - w.height()) / 2);
}

QRect fitInto(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
  r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
  return r;
}

void resizeOnScreen(QWidget& window, QSize size) {
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    auto* pending = window.findChild<PendingSize*>(QStringLiteral("platform_ui_pending_size"),
                                                   Qt::FindDirectChildrenOnly);
    if (pending)
      pending->set(size);
    else
      new PendingSize(window, size);
    return;
  }
  resizeNormal(window, size);
}

}  // namespace platform::ui
