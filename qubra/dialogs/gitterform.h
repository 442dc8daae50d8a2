// "Gitter-Eigenschaften": edits the output windows' grid while it is open. Every change of a
// control takes effect at once (the windows redraw while the grid is shown); "Abbruch" brings
// back the values of the showing, "OK" keeps the current ones. Made once by the dialogs'
// binding, which connects "Gitter-Eigenscha&ften...".
#pragma once

#include <QDialog>

#include "qubra/base/gitter.h"

class QPushButton;
class QRadioButton;

namespace qubra {

class ColorGrid;
class SpinEdit;
class THauptfenster;

class Tgitterform : public QDialog {
 public:
  explicit Tgitterform(THauptfenster& form);

  // Filled from the grid, modal; 1 OK, anything else cancel.
  int ShowModal();

  SpinEdit* egitterursprungx = nullptr;
  SpinEdit* egitterursprungy = nullptr;
  SpinEdit* egitterweite = nullptr;
  QRadioButton* rhinterallenelementen = nullptr;
  QRadioButton* rvorallenelementen = nullptr;
  ColorGrid* cgfarbe = nullptr;
  QPushButton* banderefarbe = nullptr;
  QPushButton* bok = nullptr;
  QPushButton* babbruch = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void done(int ergebnis) override;

 private:
  void Fuellen();
  // The spin edits and radio buttons into the grid.
  void Geaendert();
  void cgfarbeChange();
  void banderefarbeClick();
  void FarbeSetzen(TFarbe farbe);
  void KnopffarbeSetzen(TFarbe farbe);
  // Every output window redraws while the grid is shown.
  void NeuZeichnen();

  THauptfenster& form_;
  TGitter gemerkt_;
  bool ruhig_ = false;
  bool zentriert_ = false;
};

// The dialog of the running main window (nullptr before the binding and after the main window).
Tgitterform* Gitterform();
// Makes the dialog with `form` as its owner and connects the menu item.
Tgitterform& GitterformAnbinden(THauptfenster& form);

}  // namespace qubra
