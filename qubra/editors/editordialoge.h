// The editors' small find and replace dialogs: a search text (and a replacement), the options
// "match case" and "whole word", no direction. They act on the editor that owns them.
#pragma once

#include <QDialog>

#include "qubra/coreprogram/editorhilfen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qubra {

class TEditorfenster;

class TSuchdialog : public QDialog {
 public:
  TSuchdialog(TEditorfenster* editor, bool ersetzen);

  QLineEdit* Suchtext() const { return suchtext_; }
  QLineEdit* Ersatztext() const { return ersatztext_; }
  QCheckBox* GrossKlein() const { return grossKlein_; }
  QCheckBox* GanzesWort() const { return ganzesWort_; }
  coreprogram::Suchoptionen Optionen() const;

  // Centred over the main window in the dialog's fixed size.
  void Platzieren(const QWidget* hauptfenster);

  void WeitersuchenClick();
  void ErsetzenClick();
  void AllesErsetzenClick();

 private:
  TEditorfenster* editor_;
  QLineEdit* suchtext_ = nullptr;
  QLineEdit* ersatztext_ = nullptr;
  QCheckBox* grossKlein_ = nullptr;
  QCheckBox* ganzesWort_ = nullptr;
};

}  // namespace qubra
