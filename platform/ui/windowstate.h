// The normal geometry of a top-level window, whatever state it is in.
#pragma once

class QPoint;
class QSize;
class QWidget;

namespace platform::ui {

// Gives the top-level `window` the outer position `pos` and the size `size` of its normal state.
// A window in its normal state takes them at once. A maximised, minimised or full-screen window
// keeps its state and its size and takes them when it next returns to the normal state: leaving
// the state only to size the window and entering it again races with the window manager, which
// can leave the frame maximised and the contents laid out at the normal size.
void setNormalGeometry(QWidget& window, const QPoint& pos, const QSize& size);

}  // namespace platform::ui
