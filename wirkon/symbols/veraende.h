// The rate: a quantity whose rate of change ("d" + name) is formed by differentiation. The
// generator keeps its working list of the dependency chain.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TVeraenderungsGroesse
    : public TSymbolart<TVeraenderungsGroesse, core::oaVeraenderungsgroesse> {
 public:
  static constexpr const char* Klassenname = "TVeraenderungsGroesse";

  TVeraenderungsGroesse() = default;  // CreateLeer
  // "V" + n with the rate of change "dV" + n.
  TVeraenderungsGroesse(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
                        core::TSymbolgroesse groesse);

  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  core::TPoint Austrittspunkt(core::TPoint p, const core::TSymbol* anderes) const override;
  core::TPoint Eintrittspunkt(core::TPoint p, const core::TSymbol* anderes) const override;
  bool KannPfeilAussenden() const override { return true; }
  // The common rule, and never from itself.
  bool NimmtPfeilAn(const core::TSymbol& quelle) const override;
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;
};

}  // namespace wirkon::symbols
