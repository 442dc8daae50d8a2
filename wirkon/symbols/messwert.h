// The measured value: a quantity read from an input channel of the measuring interface in
// every step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The whole text as Pascal's conversion reads a whole number (leading blanks, a sign, decimal
// digits, within a Longint); nullopt when it is none.
std::optional<long long> AlsGanzzahl(std::string_view text);

// A measured value's channel: its text as a whole number, 1 when it is none. The dialog's
// channel checks and the generator both read Kanal through this.
long long Kanalnummer(std::string_view kanal);

}  // namespace wirkon::symbols
