// The normal geometry of a top-level window, whatever state it is in. One holder keeps what a
// window is to take in its normal state until it is there: a maximised, minimised or full-screen
// window keeps its state and takes it when it next returns to the normal state (leaving the
// state only to size the window and entering it again races with the window manager, which can
// leave the frame maximised and the contents laid out at the normal size). The later call wins.
#pragma once

#include <QRect>
#include <QSize>

class QPoint;
class QWidget;

namespace platform::ui {

// Gives the top-level `window` the outer position `pos` and the client size `size` of its normal
// state: at once when it is in the normal state, else when it returns to it.
void setNormalGeometry(QWidget& window, const QPoint& pos, const QSize& size);

// Gives the top-level `window` the client size `size` that it had when it was stored, and keeps
// its outer frame on the free area of its screen (fitInto); like setNormalGeometry, but the
// position is kept where it fits. A window that its window manager has not framed yet takes the
// size at once and is fitted again, decorations included, when it first shows. A size whose
// frame covers the free area in both directions was that of a maximised window, no normal size:
// the window is maximised (or stays so) and keeps its own normal geometry for its restore, the
// one it had before it took the size unframed.
void takeStoredSize(QWidget& window, QSize size);

// What the window takes in its normal state, whatever state it is in now: the outer position and
// the client size (a size held for its restore included).
QRect normalFrameGeometry(QWidget& window);

// Follows the decorations of the window's normal state from now on, which normalFrameGeometry
// needs while the window is maximised; for a window whose normal bounds are stored. The calls
// above start it too.
void keepNormalFrame(QWidget& window);

}  // namespace platform::ui
