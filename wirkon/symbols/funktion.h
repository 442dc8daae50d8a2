// The function quantity: computed in every step by an equation, by a condition, or read from a
// slider of the main program. The generator keeps its working lists of dependency chains.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

// How a function quantity is computed.
enum TBerechnungsart : std::uint8_t { baGleichung = 0, baBedingung = 1, baSchieber = 2 };

class TFunktionsGroesse : public TSymbolart<TFunktionsGroesse, core::oaFunktionsgroesse> {
 public:
  static constexpr const char* Klassenname = "TFunktionsGroesse";

  TFunktionsGroesse() = default;  // CreateLeer
  // "F" + n, an empty equation.
  TFunktionsGroesse(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
                    core::TSymbolgroesse groesse);

  // TSymbol's fields, then the mode and its parts derived from Formel.
  void Laden(core::TObjectStream& s) override;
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
  // Renames in Formel and in the parts the dialog builds Formel from, so that confirming the
  // dialog later keeps the new name.
  void BezeichnerErsetzen(std::string_view alt, std::string_view neu,
                          std::uint16_t versionswort) override;

  std::uint8_t Berechnungsart = baGleichung;  // TBerechnungsart
  std::string Wenn;
  std::string Dann;
  std::string Sonst;
  std::string Gleichung;  // mode 0 only

 private:
  // Mode and parts from Formel: a conditional definition, else a slider call, else an equation.
  void BerechnungsartErmitteln();
};

}  // namespace wirkon::symbols
