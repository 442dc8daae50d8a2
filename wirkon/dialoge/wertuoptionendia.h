// The value takeover's properties dialog: fired by a trigger number or by a condition.
#pragma once

#include "wirkon/dialoge/symboloptionen.h"

namespace wirkon::dialoge {

class TWertuOptionen : public TSymbolOptionen {
 public:
  explicit TWertuOptionen(QWidget* parent = nullptr);

  QLineEdit* BeschreibungEdit;
  QRadioButton* DurchAusloeser;
  QRadioButton* DurchBedingung;
  QRadioButton* Nummer[4];
  QLineEdit* BedingungEdit;
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void Fuellen(const core::TSymbol& symbol) override;
  // The fields only: the symbol decides its state from its arrows afterwards.
  void Schreiben(core::TSymbol& symbol) override;

 private:
  void ArtUmschalten();
};

}  // namespace wirkon::dialoge
