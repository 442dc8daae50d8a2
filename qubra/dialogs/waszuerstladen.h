// "Projekt wird geöffnet": which program comes first for a project with a model-editor document.
// While it is open the main window waits hidden; it comes back where it was however the question
// ends. The question has no close button; any end but "&Wirkon zuerst laden" (Esc, the
// window manager) counts as the main program first.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace qubra {

class THauptfenster;

class Twas_zuerst_ladenform : public QDialog {
 public:
  explicit Twas_zuerst_ladenform(THauptfenster& form);

  // Modal; 1 main program first, 2 model editor first.
  int ShowModal();

  QLabel* lprojekt = nullptr;
  QPushButton* bqubra_zuerst_laden = nullptr;
  QPushButton* bwirkon_zuerst_laden = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void hideEvent(QHideEvent* ereignis) override;

 private:
  THauptfenster& form_;
  bool verschoben_ = false;
};

// The dialog of the running main window (nullptr before the binding and after the main window).
Twas_zuerst_ladenform* WasZuerstLadenForm();
Twas_zuerst_ladenform& WasZuerstLadenAnbinden(THauptfenster& form);
// The question for the project file at `pfad`: 1 or 2 (1 when there is no dialog).
int WasZuerstLadenFragen(const std::string& pfad);

}  // namespace qubra
