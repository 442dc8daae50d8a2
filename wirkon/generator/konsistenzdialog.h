// The consistency dialog before a generation: the fault counts of the preparation and whether
// a program may be written. Result 1 ("Kernprogramm erzeugen") means: write it.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace wirkon::generator {

class TKP_Erzeuger;

class TKonsistenzDialog : public QDialog {
 public:
  explicit TKonsistenzDialog(QWidget* parent = nullptr);

  // Set by the caller before showing.
  std::uint16_t UngueltigeSymbole = 0;
  std::uint16_t Zirkelbezuege = 0;
  std::uint16_t Zeitlogikfehler = 0;
  std::uint16_t Syntaxfehler = 0;
  std::uint16_t Wertuebernahmefehler = 0;
  std::uint8_t Erzeugbar = 0;
  // Copies the five counts and Erzeugbar of a prepared generator.
  void Uebernehmen(const TKP_Erzeuger& erzeuger);

  // Fills the labels and the button from the fields (on show and on activation).
  void Anzeigen();

  QLabel* USLabel;
  QLabel* ZBLabel;
  QLabel* ZLLabel;
  QLabel* SYLabel;
  QLabel* WULabel;
  // The caller's verdict: "möglich.", "möglich, aber ohne Gewähr." or "hier nicht möglich.".
  QLabel* EKPMoeglichLabel;
  QPushButton* KPBtn;
  QPushButton* AbbrechenBtn;
  QPushButton* HilfeBtn;

  void reject() override { done(2); }

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;
};

}  // namespace wirkon::generator
