// The free text: Name is the text, drawn in NameFont; its size is the text's extent.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TTextSymbol : public TSymbolart<TTextSymbol, core::oaText> {
 public:
  static constexpr const char* Klassenname = "TTextSymbol";

  TTextSymbol() = default;  // CreateLeer
  // "Text" + n in size class 0, sized to its text.
  TTextSymbol(platform::gdi::DeviceContext* canvas, int n, core::TPoint position);

  // The size follows the text, not a size class.
  void GroesseSetzen(core::TSymbolgroesse) override {}
  std::string Statustext() const override;
  // The text on an opaque background (drawing: symbolzeichnen.cpp).
  void Zeichnen() override;
  bool KannPfeilAussenden() const override { return false; }
  bool NimmtPfeilAn(const core::TSymbol&) const override { return false; }
  // The text dialog with text and font; on OK the symbol takes both and resizes.
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  // Breite and Hoehe := the extent of Name in NameFont, measured as it is drawn (on Canvas, or
  // on a scratch surface while the symbol has none).
  void GroesseBerechnen();
};

}  // namespace wirkon::symbols
