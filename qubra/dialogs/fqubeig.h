// The program settings dialog `TQUBRAEinstellungenForm`: made once by its binding and opened
// modally by "QUBRA-Einstellungen..." in both menus. It edits what belongs to the program, not to
// a project: the main window's docking, the colours of element names and marks, the colour-depth
// keys and the core program's floating-point exception mode. Docking and colours act at once and
// "Abbruch" undoes them; "OK" writes QUBRA.INI (not in network mode).
#pragma once

#include <QDialog>
#include <QPoint>

#include <string>
#include <utility>
#include <vector>

#include "qubra/base/lvutils.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qubra {

class ColorGrid;
class TEinstellungsfenster;
class THauptfenster;

// The values "OK" writes.
struct TProgrammeinstellungen {
  bool ObenRechts = false;
  TFarbe Elementnamenfarbe = 0;
  TFarbe Markenfarbe = 0;
  bool FarbtiefeAutomatisch = false;
  std::int32_t Farbtiefe = 16;
};

// The depth a button shows for a stored depth: 8 and 24 as they are, anything else 16.
std::int32_t FarbtiefeGezeigt(std::int32_t farbtiefe);
// The five keys of QUBRA.INI with their values, in the order they are written.
std::vector<std::pair<std::string, std::string>> Einstellungsschluessel(
    const TProgrammeinstellungen& e);

class TQUBRAEinstellungenForm : public QDialog {
 public:
  TQUBRAEinstellungenForm(THauptfenster& form, TEinstellungsfenster& fenster);

  // Modal; 1 OK, anything else "Abbruch".
  int ShowModal();

  QRadioButton* rFreiPositionierbar;
  QRadioButton* rStetsRechtsOben;
  QToolButton* belementnamen;
  QToolButton* bmarken;
  QLabel* lelementnamen;
  QLabel* lmarken;
  QGroupBox* xfarbe;
  ColorGrid* cgfarbe;
  QPushButton* banderefarbe;
  QCheckBox* cautofarbtiefe;
  QRadioButton* r8bit;
  QRadioButton* r16bit;
  QRadioButton* r24bit;
  QGroupBox* xfehlerbehandlung;
  QRadioButton* rUngenaueExceptions;
  QRadioButton* rGenaueExceptions;
  QPushButton* bok;
  QPushButton* babbruch;

  // The colour depth was touched since the dialog was shown.
  bool FarbtiefeGeaendert = false;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void done(int ergebnis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void FormShow();
  void FarbknopfDruecken(bool namen);
  void cgfarbeChange();
  void banderefarbeClick();
  // The colour of the pressed button := `farbe`; its glyph and every output window follow.
  void FarbeSetzen(TFarbe farbe);
  void GitterWaehlen(TFarbe farbe);
  void AlleNeuZeichnen();
  void PositionFrei();
  void PositionRechtsOben();
  void OkAusfuehren();
  void AbbruchAusfuehren();

  THauptfenster& form_;
  TEinstellungsfenster& fenster_;
  bool gezeigt_ = false;
  // Kept at showing for "Abbruch".
  QPoint lage_;
  bool obenRechts_ = false;
  TFarbe namenfarbe_ = 0;
  TFarbe markenfarbe_ = 0;
  bool genau_ = true;
  // Keeps the grid's change handler quiet while the dialog moves the selection itself.
  bool ruhig_ = false;
};

// The dialog of the running main window (nullptr before its binding and after the main window,
// which owns it, is gone).
TQUBRAEinstellungenForm* QUBRAEinstellungenForm();
// Makes the dialog for the main window and connects the two menu items that open it.
TQUBRAEinstellungenForm& EinstellungenAnbinden(THauptfenster& form, TEinstellungsfenster& fenster);

}  // namespace qubra
