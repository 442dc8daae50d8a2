// "Automatische Funktionen:": the five automatic-function switches of an editor as check boxes,
// "OK" or "Abbruch". Made once with the main window; "&Autofunktionen..." fills the boxes from
// the active editor's switches and writes them back on OK.
#pragma once

#include <QDialog>

#include "qubra/coreprogram/vorverarbeitung.h"

class QCheckBox;
class QPushButton;

namespace qubra {

class THauptfenster;
class TEditorfenster;

class Tautofunktionenform : public QDialog {
 public:
  explicit Tautofunktionenform(QWidget* parent);
  QCheckBox* cid_aindent;
  QCheckBox* cid_acheck;
  QCheckBox* cid_aassign;
  QCheckBox* cid_aformat;
  QCheckBox* cid_akompr;
  QPushButton* bok;
  QPushButton* babbruch;

  void SchalterZeigen(const coreprogram::Editorschalter& s);
  coreprogram::Editorschalter Schalter() const;
  // Shows the dialog modally for the editor's switches; OK writes them back.
  void Bearbeiten(TEditorfenster& editor);

 protected:
  void showEvent(QShowEvent* event) override;
};

// Makes the dialog and connects "&Autofunktionen...".
void AutofunktionenAnbinden(THauptfenster& form);

}  // namespace qubra
