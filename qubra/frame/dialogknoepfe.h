// The button row of the program's small dialogs: "OK" (default) ends the dialog with 1,
// "Abbruch" with 2.
#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

namespace qubra {

// Appends the row, right-aligned, to `aussen` and gives back its two buttons.
void OkAbbruchZeile(QDialog* dialog, QBoxLayout* aussen, QPushButton*& ok, QPushButton*& abbruch);

}  // namespace qubra
