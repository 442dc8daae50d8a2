// Placing a window: the once-only centring of the program's dialogs, and a stored window size
// brought onto the screen.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace platform::ui {

// Moves `window` so that its outer frame is centred over the outer frame of `owner`: left :=
// owner's left + (owner's width - window's width) / 2, top likewise; halves are rounded toward
// zero, as integer division does.
void centerOver(QWidget& window, const QWidget& owner);

// The outer frame `frame` within `available`: shrunk to it where larger, then moved the least
// that brings it inside. An empty `available` (no screen known) leaves `frame` as it is.
QRect fitInto(const QRect& frame, const QRect& available);

// Gives the top-level `window` the client size `size` and keeps its outer frame on the free area
// of its screen (fitInto). A maximised or full-screen window stays so and takes the fitted size
// when it is restored.
void resizeOnScreen(QWidget& window, QSize size);

}  // namespace platform::ui
