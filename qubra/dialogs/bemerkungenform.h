// The project's remarks: "Projekt-Bemerkungen editieren" in development mode, "Projekt-Bemerkungen
// ansehen" (read-only) in immediate-start mode. The memo shows Bemerkungen.txt of the temp folder;
// "OK" in development mode writes it back and marks the project changed. A write that fails says
// so and keeps the dialog open with the text. Made once by the dialogs' binding, which connects
// the three remarks items.
#pragma once

#include <QDialog>

class QPushButton;

namespace platform::ui {
class Cp1252PlainTextEdit;
}

namespace qubra {

class THauptfenster;

class TProjektBemerkungenForm : public QDialog {
 public:
  explicit TProjektBemerkungenForm(THauptfenster& form);

  // Filled from the file, modal; 1 OK, anything else cancel.
  int ShowModal();

  platform::ui::Cp1252PlainTextEdit* mBemerkungen = nullptr;
  QPushButton* bok = nullptr;
  QPushButton* babbruch = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void done(int ergebnis) override;

 private:
  THauptfenster& form_;
  bool zentriert_ = false;
};

// The dialog of the running main window (nullptr before the binding and after the main window).
TProjektBemerkungenForm* ProjektBemerkungenForm();
TProjektBemerkungenForm& BemerkungenAnbinden(THauptfenster& form);

}  // namespace qubra
