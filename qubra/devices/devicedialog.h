// The definition dialog of one COM-port instrument ("Serielles Gerät hinzufügen/bearbeiten").
#pragma once

#include <QDialog>

#include <string>

#include "qubra/devices/qubmessx.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;
class QHBoxLayout;

namespace qubra {

// The devices' dialogs' button row: "OK" (default) and "Abbrechen", right-aligned.
QHBoxLayout* OkAbbrechenZeile(QDialog* dialog, QPushButton*& ok, QPushButton*& abbrechen);

class TDeviceDialog : public QDialog {
 public:
  explicit TDeviceDialog(QWidget* parent = nullptr);

  // Shows the dialog modally for the definition; true when OK wrote it under the alias.
  bool Bearbeiten(const QString& caption, const std::string& alias,
                  const TGeraetedefinition& definition);

  // OK needs an alias that can be stored and found again, and a choice in every list.
  bool OkErlaubt() const;

  QLineEdit* EAlias;
  QLineEdit* EFirma;
  QLineEdit* EName;
  QLineEdit* EInitText;
  QLineEdit* ESendekommando;
  QLineEdit* EAbfrageintervall;
  QLineEdit* EDatenformat;  // hidden
  QLabel* Formathinweis;    // hidden
  QComboBox* CBBaudrate;
  QComboBox* CBStopbits;
  QComboBox* CBDatenbits;
  QComboBox* CBParitaet;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;

 private:
  void OkKlick();
  void OkAktualisieren();

  std::string AlterAlias_;
};

}  // namespace qubra
