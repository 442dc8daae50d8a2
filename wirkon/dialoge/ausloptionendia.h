// The trigger's properties dialog: its key and the number it fires.
#pragma once

#include <string_view>

#include "wirkon/dialoge/symboloptionen.h"

class QComboBox;

namespace wirkon::dialoge {

enum class TTastenpruefung { Gueltig, Leer, Unzulaessig };
// A key passes when its first character is a lower-case letter "a" to "z".
TTastenpruefung TastePruefen(std::string_view taste);

class TAuslOptionen : public TSymbolOptionen {
 public:
  explicit TAuslOptionen(QWidget* parent = nullptr);

  QLineEdit* BeschreibungEdit;
  QComboBox* TasteEdit;
  QRadioButton* Nummer[4];
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void Fuellen(const core::TSymbol& symbol) override;
  void Schreiben(core::TSymbol& symbol) override;
  // Asks before a missing or unusual key is accepted; No keeps the dialog open.
  void OKGeklickt() override;
};

}  // namespace wirkon::dialoge
