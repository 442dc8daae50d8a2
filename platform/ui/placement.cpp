#include "platform/ui/placement.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::ui {

QRect freeArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void moveFrame(QWidget& window, const QPoint& pos) {
  QWindow* handle = window.windowHandle();
  if (!handle || !window.isVisible() || QGuiApplication::platformName() != QLatin1String("xcb")) {
    window.move(pos);
    return;
  }
  // Being shown (from a show handler) the window is not framed yet, and the showing would put the
  // native window back where the widget is: both take the place, the client area at it for now.
  // Mapped with a frame position, the window manager then puts the frame there.
  if (!handle->isExposed()) window.setGeometry(QRect(pos, window.size()));
  // On X a shown window leaves it to the window manager, which reckons with the decorations of
  // the state the window is in now; move() would reckon with those last seen, those of the
  // maximised state when the window has just been restored, none before it was framed.
  handle->setFramePosition(pos);
}

void centerOver(QWidget& window, const QWidget& owner) {
  const QRect o = owner.frameGeometry();
  const QRect w = window.frameGeometry();
  const QRect centred(o.left() + (o.width() - w.width()) / 2,
                      o.top() + (o.height() - w.height()) / 2, w.width(), w.height());
  // An owner partly or wholly off the screen would take the title bar with it.
  moveFrame(window, fitInto(centred, freeArea(owner)).topLeft());
}

QRect fitInto(const QRect& frame, const QRect& available) {
  if (available.isEmpty()) return frame;
  QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
  r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
  return r;
}

}  // namespace platform::ui
