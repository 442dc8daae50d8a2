// Dialogs as wide as their captions: a window manager cuts a title that is wider than its
// window's title bar.
#pragma once

class QApplication;
class QObject;
class QWidget;

namespace platform::ui {

// The width the top-level `window` needs to show its whole caption: the caption's width in the
// bold form of the window's font (as window managers draw it) plus room for the title bar's icon
// and buttons, at most the width of the free area of its screen.
int captionWidth(const QWidget& window);

// Widens `window` to captionWidth where it is narrower; a window of fixed width keeps a fixed
// width, any other keeps it as its least width. A window wide enough, held at least that wide, or
// without a title bar (frameless) is left as it is.
void widenForCaption(QWidget& window);

// Widens every dialog of the application for its caption as it is shown and, while it shows,
// whenever its caption changes or it is resized (a dialog that sizes itself as it shows). Gives the
// application's one event filter that does it; deleting it ends the widening.
QObject* keepCaptionsWhole(QApplication& app);

}  // namespace platform::ui
