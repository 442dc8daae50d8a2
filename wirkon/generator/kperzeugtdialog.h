// The report after a generation with information: the program's length in lines, and the
// text window's save and clipboard commands at hand.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wirkon::generator {

class TTextfenster;

class TKPErzeugtDialog : public QDialog {
 public:
  explicit TKPErzeugtDialog(QWidget* parent = nullptr);

  // Set by the caller before showing.
  int Zeilenanzahl = 0;
  // Whose commands "Speichern unter..." and "in die Zwischenablage kopieren" run (may be null).
  TTextfenster* Textfenster = nullptr;

  QLabel* LaengeLabel;
  QPushButton* SpeichernBtn;
  QPushButton* KopierenBtn;
  QPushButton* OKBtn;
  QPushButton* HilfeBtn;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace wirkon::generator
