// The stamping dialog `Td_stempeln`: whether an output window stamps, and every how many steps.
// Created once and reused; the caller sets the check box and `Schritt`, shows it and reads both
// controls on OK.
#pragma once

#include <QDialog>

#include <cstdint>

#include "qubra/frame/spinedit.h"

class QCheckBox;
class QPushButton;

namespace qubra {

class Td_stempeln : public QDialog {
 public:
  explicit Td_stempeln(QWidget* eltern);

  // Modal; 1 OK, anything else cancel.
  int ShowModal();

  // The step put into the spin edit when the dialog shows or is activated.
  std::int32_t Schritt = 1;
  QCheckBox* cid_stempeln_ein = nullptr;
  SpinEdit* cid_stempelschritt = nullptr;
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
