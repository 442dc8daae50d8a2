// "Info über ..." the program: its icon, title, version and build, when the program file was last
// changed and which system it runs on, and the credits. Made once by the dialogs' binding, which
// connects "&Info über...".
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace qubra {

class THauptfenster;

// "QUBRA 2002 - Version 4.93 Build 8": the title, the container version with two decimals and
// the build number.
QString Versionszeile();
// " am 13.12.2026 um 09:05:00 Uhr".
QString Aenderungszeile(const QDateTime& zeit);
// The distribution, " - Version " and the kernel's version.
QString Betriebssystemzeile();

class Thaupt_info : public QDialog {
 public:
  explicit Thaupt_info(THauptfenster& form);

  // Filled, modal.
  int ShowModal();

  QLabel* lversion = nullptr;
  QLabel* ldatum = nullptr;
  QLabel* lbetriebssystem = nullptr;
  QPushButton* bschliessen = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  THauptfenster& form_;
};

// The dialog of the running main window (nullptr before the binding and after the main window).
Thaupt_info* HauptInfo();
Thaupt_info& HauptInfoAnbinden(THauptfenster& form);

}  // namespace qubra
