#include "platform/ui/windowstate.h"

#include <QEvent>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

namespace {

constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Holds the geometry until its window is back in the normal state, then applies it once.
class PendingNormalGeometry : public QObject {
 public:
  explicit PendingNormalGeometry(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("pendingNormalGeometry"));
    window.installEventFilter(this);
  }

  QPoint pos;
  QSize size;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
        !(window_.windowState() & kNotNormal)) {
      window_.removeEventFilter(this);
      window_.resize(size);
      // The window manager puts the frame there with the decorations of the normal state;
      // move() would reckon with those of the state just left.
      if (QWindow* handle = window_.windowHandle())
        handle->setFramePosition(pos);
      else
        window_.move(pos);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
};

PendingNormalGeometry* pendingOf(QWidget& window) {
  // Found by name: the holder is the only child of that name.
  return static_cast<PendingNormalGeometry*>(window.findChild<QObject*>(
      QStringLiteral("pendingNormalGeometry"), Qt::FindDirectChildrenOnly));
}

}  // namespace

void setNormalGeometry(QWidget& window, const QPoint& pos, const QSize& size) {
  PendingNormalGeometry* pending = pendingOf(window);
  if (!(window.windowState() & kNotNormal)) {
    if (pending) {
      window.removeEventFilter(pending);
      delete pending;
    }
    window.move(pos);
    window.resize(size);
    return;
  }
  if (!pending) pending = new PendingNormalGeometry(window);
  pending->pos = pos;
  pending->size = size;
}

}  // namespace platform::ui
