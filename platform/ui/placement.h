// Placing a window over another: the once-only centring of the program's dialogs.
#pragma once

class QWidget;

namespace platform::ui {

// Moves `window` so that its outer frame is centred over the outer frame of `owner`: left :=
// owner's left + (owner's width - window's width) / 2, top likewise; halves are rounded toward
// zero, as integer division does.
void centerOver(QWidget& window, const QWidget& owner);

}  // namespace platform::ui
