// The screen cursor of the class library: one cursor for the whole application that overrides
// every window's own. Qt's override cursors stack and one left unbalanced stays for good, so the
// screen cursor keeps at most one override of its own and replaces it.
#pragma once

class QCursor;

namespace platform::ui {

// Shows `cursor` over the whole application, replacing a screen cursor set before.
void setScreenCursor(const QCursor& cursor);
// Back to the windows' own cursors.
void resetScreenCursor();
// Whether a screen cursor is set.
bool screenCursorSet();

}  // namespace platform::ui
