// The function quantity's properties dialog: its formula as an equation, a condition or a slider.
#pragma once

#include "wirkon/dialoge/formeleingabe.h"
#include "wirkon/dialoge/symboloptionen.h"

class QStackedWidget;

namespace wirkon::dialoge {

// The check on OK: valid when name and formula pass: Farbindex 1 when output, else 2, state 0.
// Otherwise Farbindex 0; state 4 when the formula fails, then 3 when the name fails; when
// neither fails, a state 0 becomes 1.
void FunktionsgroesseBewerten(core::TSymbol& f, bool nameGueltig, bool formelGueltig);

class TFktgrOptionen : public TSymbolOptionen {
 public:
  explicit TFktgrOptionen(QWidget* parent = nullptr);

  QLineEdit* NameEdit;
  QLineEdit* BeschreibungEdit;
  QCheckBox* ausgebenCheckBox;
  QWidget* Berechnung;
  QRadioButton* GleichungRadio;
  QRadioButton* BedingungRadio;
  QRadioButton* SchieberRadio;
  QStackedWidget* Arten;
  QLabel* GleichungLabel;
  QLineEdit* GleichungEdit;
  QLineEdit* WennEdit;
  QLabel* DannLabel;
  QLineEdit* DannEdit;
  QLabel* SonstLabel;
  QLineEdit* SonstEdit;
  TFormeleingabe* Eingabe;
  TBeschriftungsgruppe* NameGruppe;
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void Fuellen(const core::TSymbol& symbol) override;
  void BeschriftungenAktualisieren() override;
  void Schreiben(core::TSymbol& symbol) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ArtWaehlen(int art);
};

}  // namespace wirkon::dialoge
