// The control value's properties dialog: put out a bit pattern, or switch a relay on while a
// condition holds.
#pragma once

#include "wirkon/dialoge/symboloptionen.h"

namespace wirkon::dialoge {

class TSteuerwertOptionen : public TSymbolOptionen {
 public:
  explicit TSteuerwertOptionen(QWidget* parent = nullptr);

  QLineEdit* NameEdit;
  QLineEdit* BeschreibungEdit;
  QCheckBox* Ausgabe;
  QRadioButton* BitmusterAusgeben;
  QRadioButton* RelaisSchalten;
  QLabel* BedingungLabel;
  QLineEdit* BedingungEdit;
  TBeschriftungsgruppe* NameGruppe;
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void Fuellen(const core::TSymbol& symbol) override;
  void BeschriftungenAktualisieren() override;
  // Validates nothing but the name.
  void Schreiben(core::TSymbol& symbol) override;

 private:
  void BedingungFreigeben();
};

}  // namespace wirkon::dialoge
