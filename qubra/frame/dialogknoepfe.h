// The button row of the program's small dialogs: "OK" (default) ends the dialog with 1,
// "Abbruch" with 2; and the red caption with which a dialog marks invalid input.
#pragma once

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;

namespace qubra {

// Appends the row to `aussen` and gives back its two buttons: right-aligned, or `zentriert`
// with both buttons as wide and the gap between them on the row's middle.
void OkAbbruchZeile(QDialog* dialog, QBoxLayout* aussen, QPushButton*& ok, QPushButton*& abbruch,
                    bool zentriert = false);

// The label's text in red while `rot`, else in the window-text colour of its dialog.
void BeschriftungRot(QLabel* label, bool rot);

}  // namespace qubra
