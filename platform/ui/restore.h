// Bringing a minimised top-level window back in the state it had before it was minimised.
#pragma once

class QWidget;

namespace platform::ui {

// Brings the minimised top-level `window` back as it was before, maximised or full screen too.
// Qt can lose that state while a window is minimised (the window manager's reports during the
// minimising can leave it out); the manager keeps it for the hidden window, so its word counts
// too. Once the manager has shown the window again, a state that it dropped on the way is asked
// for once more, unless the program has set another state meanwhile. A window that neither Qt nor
// the manager has minimised is left as it is. A maximised or full-screen window brought back so is
// laid out from then on at the size that the manager gives it.
void restoreMinimised(QWidget& window);

}  // namespace platform::ui
