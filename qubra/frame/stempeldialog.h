// The stamping dialog `Td_stempeln`: whether an output window stamps, and every how many steps.
// Created once and reused; the caller sets the check box and `Schritt`, shows it and reads both
// controls on OK.
#pragma once

#include <QDialog>
#include <QSpinBox>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qubra {

// The step's spin edit: takes any typed text of up to three characters, as the edit the caller
// reads it from did; the caller decides what text that is no number means.
class TSchrittfeld : public QSpinBox {
 public:
  explicit TSchrittfeld(QWidget* eltern);
  QLineEdit* Eingabe() const { return lineEdit(); }

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
};

class Td_stempeln : public QDialog {
 public:
  explicit Td_stempeln(QWidget* eltern);

  // Modal; 1 OK, anything else cancel.
  int ShowModal();

  // The step put into the spin edit when the dialog shows or is activated.
  std::int32_t Schritt = 1;
  QCheckBox* cid_stempeln_ein = nullptr;
  TSchrittfeld* cid_stempelschritt = nullptr;
  QPushButton* bok = nullptr;
  QPushButton* babbruch = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void changeEvent(QEvent* ereignis) override;

 private:
  // Centred on the main window, with the step in the spin edit.
  void Vorbereiten();
};

// The dialog, made on first use with the main window as parent.
Td_stempeln& d_stempeln();

}  // namespace qubra
