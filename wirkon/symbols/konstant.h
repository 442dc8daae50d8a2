// The constant: a number, or a slider of the main program.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/formelmuster.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TKonstante : public TSymbolart<TKonstante, core::oaKonstante> {
 public:
  static constexpr const char* Klassenname = "TKonstante";

  TKonstante() = default;  // CreateLeer
  // "K" + n, value n.
  TKonstante(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
             core::TSymbolgroesse groesse);

  // TSymbol's fields, then Wertart and Wert derived from Formel.
  void Laden(core::TObjectStream& s) override;
  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  core::TPoint Austrittspunkt(core::TPoint p, const core::TSymbol* anderes) const override;
  core::TPoint Eintrittspunkt(core::TPoint p, const core::TSymbol* anderes) const override;
  bool KannPfeilAussenden() const override { return true; }
  bool NimmtPfeilAn(const core::TSymbol&) const override { return false; }
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  std::string Wert;  // the number text; empty while the constant is a slider
  TWertart Wertart = waZahl;
};

}  // namespace wirkon::symbols
