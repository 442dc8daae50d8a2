// The rate's properties dialog: the formula of the quantity whose rate of change it gives.
#pragma once

#include "wirkon/dialoge/formeleingabe.h"
#include "wirkon/dialoge/symboloptionen.h"

class QTabWidget;

namespace wirkon::dialoge {

// The check on OK. Valid: Farbindex 1 when either output box is set, else 2; state 0.
// Otherwise Farbindex 0 and, each later one overriding: 4 formula, 3 name, 3 derived name; when
// none of these fails, a state 0 becomes 1.
void VeraenderungsgroesseBewerten(core::TSymbol& v, bool name, bool formel, bool abgeleitet);

class TVeraendeOptionen : public TSymbolOptionen {
 public:
  explicit TVeraendeOptionen(QWidget* parent = nullptr);

  QLineEdit* NameEdit;
  QLineEdit* AbgeleiteterNameEdit;  // read only: "d" + name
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
};

}  // namespace wirkon::dialoge
