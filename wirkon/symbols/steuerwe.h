// The control value: switches a relay by a condition or puts out a bit pattern.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TSteuerwert : public TSymbolart<TSteuerwert, core::oaSteuerwert> {
 public:
  static constexpr const char* Klassenname = "TSteuerwert";

  TSteuerwert() = default;  // CreateLeer
  // "ST" + n, bit pattern, no condition.
  TSteuerwert(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
              core::TSymbolgroesse groesse);

  // TSymbol's fields, then RelaisSchalten, Bedingung.
  void Laden(core::TObjectStream& s) override;
  void Speichern(core::TObjectStream& s) const override;
  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  bool KannPfeilAussenden() const override { return false; }
  // One input at most, never from a value takeover.
  bool NimmtPfeilAn(const core::TSymbol& quelle) const override;
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  // Switches a relay (RelaisSchalten 1) rather than putting out a bit pattern.
  bool SchaltetRelais() const { return RelaisSchalten == 1; }

  std::uint8_t RelaisSchalten = 0;
  std::string Bedingung;  // the relay condition, not validated
};

}  // namespace wirkon::symbols
