// The class library's rule that setting a radio button or check box in code runs its click
// handler, as if the user had clicked it. Qt's setChecked only emits toggled; forms that rely on
// the old rule (a click handler that enables or clears other controls) set their buttons through
// this shim.
#pragma once

class QAbstractButton;

namespace platform::ui {

// Sets the check state. When it changes, the button's clicked signal follows, for a radio
// button only when it becomes checked. A disabled button is set and clicked all the same.
void setCheckedWithClick(QAbstractButton* button, bool checked);

}  // namespace platform::ui
