// Bringing a minimised top-level window back in the state it had before it was minimised.
#pragma once

class QWidget;

namespace platform::ui {

// Brings the minimised top-level `window` back as it was before, maximised or full screen too.
// Qt can lose that state while a window is minimised (the window manager's reports during the
// minimising can leave it out); the manager keeps it for the hidden window, so its word counts
// too. Once the manager has shown the window again, a state that it dropped on the way is asked
// for once more. A window that is not minimised is left as it is.
void restoreMinimised(QWidget& window);

}  // namespace platform::ui
