// The trigger: a key that fires every value takeover of its number.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TAusloeser : public TSymbolart<TAusloeser, core::oaAusloeser> {
 public:
  static constexpr const char* Klassenname = "TAusloeser";

  TAusloeser() = default;  // CreateLeer
  // "Ausloeser" + n, key "a", number 1.
  TAusloeser(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
             core::TSymbolgroesse groesse);

  // TSymbol's fields, then Taste (length byte and one character byte), Ausloesernummer.
  void Laden(core::TObjectStream& s) override;
  void Speichern(core::TObjectStream& s) const override;
  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  bool KannPfeilAussenden() const override { return false; }
  bool NimmtPfeilAn(const core::TSymbol&) const override { return false; }
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  std::string Taste = "a";           // at most one character; stored cut to one
  std::uint8_t Ausloesernummer = 1;  // 1 to 4 as the dialog writes it
};

}  // namespace wirkon::symbols
