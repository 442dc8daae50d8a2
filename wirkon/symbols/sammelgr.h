// The stock: integrates its rate of change ("d" + name) from a start value.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/formelmuster.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TSammelGroesse : public TSymbolart<TSammelGroesse, core::oaSammelgroesse> {
 public:
  static constexpr const char* Klassenname = "TSammelGroesse";

  TSammelGroesse() = default;  // CreateLeer
  // "S" + n with the rate of change "dS" + n, start value "0".
  TSammelGroesse(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
                 core::TSymbolgroesse groesse);

  // TSymbol's fields, then Startwert; Wertart and MerkStartwert derived from it.
  void Laden(core::TObjectStream& s) override;
  void Speichern(core::TObjectStream& s) const override;
  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  core::TPoint Austrittspunkt(core::TPoint p, const core::TSymbol* anderes) const override;
  core::TPoint Eintrittspunkt(core::TPoint p, const core::TSymbol* anderes) const override;
  // Snaps the reference point (Y less the stock offset) to the grid.
  void AmRasterAusrichten(int raster) override;
  bool KannPfeilAussenden() const override { return true; }
  // The common rule; an arrow from the stock to itself is allowed.
  bool NimmtPfeilAn(const core::TSymbol& quelle) const override;
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  std::string Startwert = "0";  // a number, a formula or a slider call
  TWertart Wertart = waZahl;
  std::string MerkStartwert = "0";  // restored when the dialog's slider box is cleared
};

}  // namespace wirkon::symbols
