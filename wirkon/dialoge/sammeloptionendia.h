// The stock's properties dialog: start value (or slider) and the formula of its rate of change.
#pragma once

#include <string>

#include "wirkon/dialoge/formeleingabe.h"
#include "wirkon/dialoge/symboloptionen.h"

class QTabWidget;

namespace wirkon::dialoge {

// The check on OK. Valid: Farbindex 1 when either output box is set, else 2; state 0.
// Otherwise Farbindex 0 and, each later one overriding: 5 start value not a number, 4 formula,
// 3 name, 3 derived name; when none of these fails, a state 0 becomes 1.
struct TSammelpruefung {
  bool Name = true;
  bool Formel = true;
  bool Startwert = true;      // as a formula: decides validity
  bool StartwertZahl = true;  // as a number: decides state 5
  bool AbgeleiteterName = true;
};
void SammelgroesseBewerten(core::TSymbol& s, const TSammelpruefung& p);

class TSammelOptionen : public TSymbolOptionen {
 public:
  explicit TSammelOptionen(QWidget* parent = nullptr);

  QLineEdit* NameEdit;
  QLineEdit* AbgeleiteterNameEdit;  // read only: "d" + name
  QLineEdit* StartwertEdit;
  QCheckBox* SchieberCheck;
  QLineEdit* BeschreibungEdit;
  QCheckBox* Ausgabe;
  QCheckBox* AbgeleitetenAusgabe;
  QWidget* Berechnung;
  QLabel* GleichungLabel;
  QLineEdit* GleichungEdit;
  TFormeleingabe* Eingabe;
  QTabWidget* Beschriftungsseiten;  // "Name" and "Beschreibung"
  TBeschriftungsgruppe* NameGruppe;
  TBeschriftungsgruppe* AbgeleiteterNameGruppe;
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void SeitenZuruecksetzen() override;
  void Fuellen(const core::TSymbol& symbol) override;
  void BeschriftungenAktualisieren() override;
  void Schreiben(core::TSymbol& symbol) override;
  unsigned long Hilfekontext() const override;

 private:
  void SchieberUmschalten();
  std::string merkStartwert_;
};

}  // namespace wirkon::dialoge
