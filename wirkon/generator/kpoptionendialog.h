// The dialog of the generator options. It edits its own copy of the record: the controls are
// loaded from it when the dialog is shown and stored back into it whenever it closes.
#pragma once

#include <QDialog>

#include "wirkon/generator/kpoptionen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wirkon::generator {

class TKPOptionenDialog : public QDialog {
 public:
  explicit TKPOptionenDialog(QWidget* parent = nullptr);

  TKPOptionen Optionen;

  // Controls loaded from / stored into Optionen.
  void Laden();
  void Speichern();

  QRadioButton* BtnEu;
  QRadioButton* BtnEV;
  QRadioButton* BtnRK;
  QCheckBox* PseudoBox;
  QRadioButton* BtnDQ;
  QRadioButton* BtnQN;
  QRadioButton* BtnFP;
  QLineEdit* Et0;
  QLineEdit* Edt;
  QRadioButton* BtnZe;
  QRadioButton* BtnAB;
  QLineEdit* EtEnde;
  QLineEdit* EBedingung;
  QCheckBox* EKommentare;
  QCheckBox* EStartwerte;
  QCheckBox* EAusgabeAlle;
  QLineEdit* EZeitschritte;
  QLineEdit* EAblage;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;
  QPushButton* HilfeBtn;

  void done(int r) override;
  // Escape and the window's close button answer Abbrechen.
  void reject() override { done(2); }

 protected:
  // Loading happens when the dialog is shown, not on every activation: the window is activated
  // again whenever the user comes back from another program, and reloading then would throw
  // away what was typed.
  void showEvent(QShowEvent* e) override;
};

// "&Vorgaben ..." (Alt+F9) of the editor window: copies the editor's options into the dialog,
// shows it modally and copies them back only on OK. True on OK; the editor then repaints.
bool VorgabenBearbeiten(TKPOptionenDialog& dialog, TKPOptionen& editorOptionen);

}  // namespace wirkon::generator
