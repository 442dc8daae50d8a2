// Placing a window: the once-only centring of the program's dialogs, and a frame fitted onto the
// free area of the screen (windowstate.h sizes windows with it).
#pragma once

#include <QRect>
#include <QSize>

class QPoint;
class QWidget;

namespace platform::ui {

// Moves `window` so that its outer frame is centred over the outer frame of `owner`: left :=
// owner's left + (owner's width - window's width) / 2, top likewise; halves are rounded toward
// zero, as integer division does. The frame is then kept on the free area of the owner's screen
// (fitInto, without shrinking it), so that the title bar is always on the screen. Placed as
// moveFrame places it, also from a show handler, before the window manager has framed it.
void centerOver(QWidget& window, const QWidget& owner);

// Puts the outer frame of the top-level `window` at `pos`, also of a window just shown, restored
// or not yet framed by its window manager (also from its show handler).
void moveFrame(QWidget& window, const QPoint& pos);

// The outer frame `frame` within `available`: shrunk to it where larger, then moved the least
// that brings it inside. An empty `available` (no screen known) leaves `frame` as it is.
QRect fitInto(const QRect& frame, const QRect& available);

// The free area of the screen that `window` is on (of the primary screen before it has one);
// empty when no screen is known.
QRect freeArea(const QWidget& window);

}  // namespace platform::ui
