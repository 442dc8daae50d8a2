// The value takeover: sets the target of its outgoing arrow to the value of the source of its
// incoming arrow whenever its trigger number is pressed or its condition holds.
#pragma once

#include <cstdint>
#include <string>

#include "wirkon/core/visobj.h"
#include "wirkon/symbols/symbolart.h"

namespace wirkon::symbols {

class TWertUebernahme : public TSymbolart<TWertUebernahme, core::oaWertuebernahme> {
 public:
  static constexpr const char* Klassenname = "TWertUebernahme";

  TWertUebernahme() = default;  // CreateLeer
  // "WertUebernahme" + n, fired by trigger 1, state szOhnePfeile.
  TWertUebernahme(platform::gdi::DeviceContext* canvas, int n, core::TPoint position,
                  core::TSymbolgroesse groesse);

  // TSymbol's fields, then DurchBedingung, Ausloesernummer, Bedingung.
  void Laden(core::TObjectStream& s) override;
  void Speichern(core::TObjectStream& s) const override;
  std::string Statustext() const override;
  // Drawing and geometry: symbolzeichnen.cpp.
  void Zeichnen() override;
  core::TRect Umgebungsrechteck() const override;
  // Only while it has no outgoing arrow.
  bool KannPfeilAussenden() const override;
  // Only while it has no incoming arrow, never from a value takeover, never from the target of
  // its outgoing arrow.
  bool NimmtPfeilAn(const core::TSymbol& quelle) const override;
  // The list change, then ZustandPruefen and a redraw.
  void EingangspfeilHinzufuegen(core::TPfeil* pfeil) override;
  void AusgangspfeilHinzufuegen(core::TPfeil* pfeil) override;
  void PfeilEntfernen(core::TPfeil* pfeil) override;
  // On OK a new takeover (state 2) becomes 1 and the arrows decide the state.
  void EigenschaftenBearbeiten(std::uint16_t versionswort,
                               core::TVO_EinstellungsAenderung& aenderung) override;

  // Nothing while the state is szNeu; otherwise the state from the arrows (6 none, 8 incoming
  // only, 7 outgoing only, 0 both) and the colour index 0 unless valid, then 2.
  void ZustandPruefen();
  // Fired by the condition (DurchBedingung 1) rather than by a trigger number.
  bool AusgeloestDurchBedingung() const { return DurchBedingung == 1; }

  std::uint8_t DurchBedingung = 0;
  std::uint8_t Ausloesernummer = 1;  // 1 to 4 as the dialog writes it
  std::string Bedingung;

 private:
  void NachPfeilaenderung();
};

}  // namespace wirkon::symbols
