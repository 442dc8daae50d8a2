// The measured value: a quantity read from an input channel of the measuring interface in
// every step.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

enum TMessart : std::uint8_t {
  maZaehlrad = 0,
  maSonar = 1,
  maMaus = 2,
  maSpannung = 3,
  maImpulse = 4,
  maBitmuster = 5,
};

class TMesswert : public TSymbolart<TMesswert, core::oaMesswert> {
 public:
  static constexpr const char* Klassenname = "TMesswert";

  TMesswert() = default;  // CreateLeer
  // "M" + n, counter wheel, range 10 V, no channel.
  TMesswert(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
            core::TSymbolgroesse groesse);

  // TSymbol's fields, then Messart, Messbereich, Kanal.
  void Laden(core::TObjectStream& s) override;
  void Speichern(core::TObjectStream& s) const override;
  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  bool KannPfeilAussenden() const override { return true; }
  // A measured value has no inputs.
  bool NimmtPfeilAn(const core::TSymbol&) const override { return false; }
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  std::uint8_t Messart = maZaehlrad;  // TMessart
  std::uint8_t Messbereich = 0;       // 0 "10 V", 1 "1 V", 2 "0.1 V", 3 "0.01 V"
  std::string Kanal;                  // as typed
};

// The voltage range as text ("10", "1", "0.1", "0.01"); empty for an unknown index.
std::string MessbereichText(std::uint8_t messbereich);

}  // namespace wirkon::symbols
