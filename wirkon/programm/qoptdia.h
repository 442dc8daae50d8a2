// The dialog "QUBRA-Optionen": the exchange folder shared with qubra and the name of the
// editor's INI file. Changes are asked for and take effect at once; they are stored at the end.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace wirkon::programm {

struct TEinstellungen;

class TQOptDia : public QDialog {
 public:
  explicit TQOptDia(TEinstellungen& einstellungen, QWidget* parent = nullptr);

  // Runs after OK changed the settings: the exchange paths are built again.
  std::function<void()> PfadeNeuBilden;

  // "Voreinstellungen": qubra's temp folder and "wirkon15.ini", not stored yet.
  void Voreinstellungen();
  // OK: asks before a changed folder or name; any answer but Yes keeps the dialog open with
  // nothing stored. True when the dialog closed.
  bool Uebernehmen();

  QLineEdit* PPath;
  QLineEdit* IniFile;
  QPushButton* OKBtn;
  QPushButton* AbbrechenBtn;
  QPushButton* VoreinstellungenBtn;
  QPushButton* HilfeBtn;

  void reject() override { done(2); }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TEinstellungen& e_;
};

}  // namespace wirkon::programm
