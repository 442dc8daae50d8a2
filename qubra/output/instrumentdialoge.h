// The six property dialogs of the instruments, each created once and reused: they centre
// themselves on the main window the first time they show, and check the element name (empty
// or another element's name: the label turns red and OK is disabled). Filling and reading back
// for the big display, the pointer, the bar and the three forms of the slider element live here
// too.
#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qubra {

class TAnimationselement;
class TBalkendarstellung;
class TGrossanzeige;
class TSchieber;
class TZeigerinstrument;

class TInstrumentdialog : public QDialog {
 public:
  TInstrumentdialog(const QString& titel, QWidget* eltern);

  // Modal; 1 OK, anything else cancel.
  int ShowModal();
  // On every change of the name and when the dialog shows.
  void enameChange();
  bool NameGueltig() const;

  TAnimationselement* Element = nullptr;
  bool Platziert = false;
  QLabel* lname = nullptr;
  QLineEdit* ename = nullptr;
  QPushButton* bok = nullptr;
  QPushButton* babbruch = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  // Rows of label and control above the buttons; the subclasses fill them, then `Abschliessen`.
  QGridLayout* Raster() const { return raster_; }
  int Zeile() { return zeile_++; }
  void ZeileMitLabel(const QString& text, QWidget* feld);
  void Abschliessen();

 private:
  QGridLayout* raster_;
  int zeile_ = 0;
};

class Tdlg_zeigerinstrument : public TInstrumentdialog {
 public:
  explicit Tdlg_zeigerinstrument(QWidget* eltern);
  QComboBox* cid_gr_varliste;
};

class Tdlg_balkendarstellung : public TInstrumentdialog {
 public:
  explicit Tdlg_balkendarstellung(QWidget* eltern);
  QComboBox* cid_gr_varliste;
  QRadioButton *rid_hor, *rid_vert;
  QComboBox *cid_farbe, *cid_afarbe;
  QCheckBox *cid_overflow_visible, *cid_changecolor;
  QSpinBox *ebreite, *ehoehe;
  QRadioButton *rObenRechts, *rUntenLinks;
};

class Tdlg_grossanzeige : public TInstrumentdialog {
 public:
  explicit Tdlg_grossanzeige(QWidget* eltern);
  QComboBox* cid_ge_varliste;
  QLineEdit *eid_gr_feldgr, *eid_gr_nachk, *eid_gr_einheit, *eid_gr_komm;
  QComboBox* cid_farbe;
  QRadioButton *rid_gr_zuweis, *rid_gr_nurzahl;
};

// `Tdlg_schieber`, `Tdlg_schalter` and `Tdlg_taster` in one class: each form makes only its
// own controls (the others stay nullptr).
class Tdlg_schieberart : public TInstrumentdialog {
 public:
  Tdlg_schieberart(std::int16_t untertyp, QWidget* eltern);
  const std::int16_t Untertyp;
  QLineEdit *eid_var, *eid_gr_komm, *eid_gr_komm2;
  QLineEdit* eid_gr_einheit = nullptr;
  QLineEdit *eid_minwert = nullptr, *eid_maxwert = nullptr, *eid_gd_scale_x = nullptr;
  QRadioButton *rid_linear = nullptr, *rid_logarith = nullptr;
  QLineEdit *estellung0 = nullptr, *estellung1 = nullptr;
  QRadioButton *rid_to_0 = nullptr, *rid_to_1 = nullptr;
  QRadioButton *rid_hor, *rid_vert;
  QRadioButton *rstart, *rimmer;
};

// The dialogs, made on first use with the main window as parent.
Tdlg_zeigerinstrument& dlg_zeigerinstrument();
Tdlg_balkendarstellung& dlg_balkendarstellung();
Tdlg_grossanzeige& dlg_grossanzeige();
Tdlg_schieberart& dlg_schieberart(std::int16_t untertyp);
// Frees the dialogs (program end, tests).
void InstrumentdialogeFreigeben();

// The big display's dialog from and back into the element (reading back: OK was pressed).
void GrossanzeigeFuellen(Tdlg_grossanzeige& d, const TGrossanzeige& e);
void GrossanzeigeLesen(const Tdlg_grossanzeige& d, TGrossanzeige& e);
// The pointer's and the bar's dialogs the same way. A bar that does not lie along its longer
// side has width and height exchanged about its centre.
void ZeigerinstrumentFuellen(Tdlg_zeigerinstrument& d, const TZeigerinstrument& e);
void ZeigerinstrumentLesen(const Tdlg_zeigerinstrument& d, TZeigerinstrument& e);
void BalkendarstellungFuellen(Tdlg_balkendarstellung& d, const TBalkendarstellung& e);
void BalkendarstellungLesen(const Tdlg_balkendarstellung& d, TBalkendarstellung& e);
// The kind-30 dialog of the element's subtype.
void SchieberFuellen(Tdlg_schieberart& d, const TSchieber& e);
void SchieberLesen(const Tdlg_schieberart& d, TSchieber& e);

// A dialog's whole number: `TextAlsZahl`, rounded, clamped into 16 bits; `abNull`: negatives
// count as 0.
std::int16_t Zahl16(const QString& text, bool abNull);

// Installs the dialogs as the instruments' properties dialogs.
void InstrumentdialogeAnbinden();

}  // namespace qubra
