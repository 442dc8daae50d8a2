// The row vector (26): up to 250 vectors side by side or head to tail, their components taken
// from array elements whose subscript "N" runs over the vectors, their count from a variable;
// with lines through the tips and the feet, a resulting vector and a picture at every tip.
// Its third point P3 (labelled "P2" on screen) ends the row and has a connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdiobjects.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"

namespace qubra {

class TAusgabeWerte;

// The most vectors a row holds.
inline constexpr std::size_t GroessteVektorzahl = 250;

struct TRealPunkt {
  double x = 0, y = 0;
};

// One end of a vector: its pixel positions (now, at the start, at the last step), the same with
// fractions, and the two values it is bound to.
struct TElt_Punkt {
  TElt_Punkt() = default;
  TElt_Punkt(TPunkt p);  // Init
  TElt_Punkt(std::int32_t x, std::int32_t y) : TElt_Punkt(TPunkt{x, y}) {}

  void PositionMerken();
  void StartpositionWiederherstellen();
  void AltePositionMerken();
  // Axis 1 x, 2 y, others nothing; variable 0 or an element outside the variable: no value.
  void VariableBinden(std::int32_t variable, std::int32_t element, std::uint8_t achse,
                      const TAusgabeWerte* tabelle);
  // The real position from the two values (the connection's kind and scales sx, sy).
  void Berechnen(std::uint8_t art, double sx, double sy, bool polar, bool winkelAddieren,
                 double laufwinkel);
  // Both positions from the real one, rounded.
  void Runden();

  std::uint8_t Art = 0;
  std::string XName, YName;
  TPunkt Position, StartPosition, AltePosition;
  std::int32_t Elementindex = 0;
  const std::uint8_t* XWert = nullptr;
  const std::uint8_t* YWert = nullptr;
  TRealPunkt RealPosition, RealStart, RealAlt;
  double Betrag = 0, Winkel = 0;
  std::int32_t XVariablenNummer = 0, YVariablenNummer = 0;
};

// One vector: its stored flag and kind, foot and tip.
struct TElt_Item {
  std::uint8_t Kennung = 0;
  std::uint8_t Art = vaFixiert;
  TElt_Punkt Fuss, Spitze;
  std::uint8_t Ausgewaehlt = 0;

  void Verschieben(std::int32_t dx, std::int32_t dy);
  // The normalised rectangle spanned by foot and tip.
  void Begrenzung(TRechteck& r) const;
  bool ImRechteck(const TRechteck& r);
  void PositionMerken();
  void StartpositionWiederherstellen();
  void AltePositionMerken();
};

// The stored fields, under the names the project file gives them.
struct TReihenvektorFelder {
  std::uint8_t Anzahl = 4;  // vectors shown, 1 .. items
  std::string AnzahlText = "   4";
  TPunkt P3;
  std::uint8_t Vektorkette = 0;
  std::uint8_t WinkelSummieren = 0;
  std::vector<TElt_Item> Items;
  std::int16_t SSBreite = 1, FFBreite = 1, ResBreite = 1;
  TFarbe SSFarbe = 0, FFFarbe = 0, ResFarbe = 0;
  std::uint8_t SpitzeZuSpitze = 0, FussZuFuss = 0, ResVektor = 0;
  std::uint8_t FussZeichnen = 1, SpitzeZeichnen = 1;
  std::string Spitzenbilddatei;
  std::int16_t SpitzenbildBreite = 0, SpitzenbildHoehe = 0;
  // The mirroring asked for (stored) and that of the picture as it lies now.
  std::uint8_t SpiegelnH = 0, SpiegelnV = 0, GespiegeltH = 0, GespiegeltV = 0;
  std::int16_t UrsprungX = 0, UrsprungY = 0;
};

class TReihenvektor : public TAnimationselement,
                      public TReihenvektorFelder,
                      public TAltePositionen {
 public:
  TReihenvektor(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                TElementfenster* fenster);
  ~TReihenvektor() override;

  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  void Bewegen(DC& dc) override;
  void AnzahlAnpassen() override;
  void AbsolutRelativBerechnen() override;
  void NachlaeuferBerechnen() override;
  void KonstanteFormAnwenden() override;
  void KonstanteFormMerken() override;
  void ZusatzpunktNachfuehren() override;
  void EndpunkteUebertragen() override;
  void ElementeVerteilen() override;
  void NachZiehenAnpassen() override;
  void SchrittNachbereiten() override;
  void MarkenZeichnen(DC& dc) override;
  void Abwaehlen() override;
  bool PunktGewaehlt() const override;
  void MarkenAusradieren(DC& dc) override;
  // Every item, shown or not; the last one within half the line width; 255 none.
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  bool ImRechteck(DC& dc, const TRechteck& r) override;
  bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) override;
  // Stretches the row (or chain) so that the vector under the press point follows the mouse.
  void Verschieben(DC& dc, std::int32_t dx, std::int32_t dy) override;
  void Ziehen(DC& dc, std::int32_t dx, std::int32_t dy, bool groesseAendern = false) override;
  void Begrenzung(TRechteck& r) const override;
  void StartzustandMerken() override;
  void StartzustandWiederherstellen() override;
  void VariablenBinden() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
  void ReferenzErsetzen(std::int32_t a, std::int32_t b) override;
  void ReferenzErsetzen2(std::int32_t a, std::int32_t b) override;
  void RelativParameterLesen(TRelativParameter& r) override;
  void RelativParameterSetzen(const TRelativParameter& r) override;
  void AbsolutParameterLesen(TAbsolutParameter& r) override;
  void GewaehlteVerbindung(TPunktverbindung*& v) override;
  void KonstanteFormSetzen() override;
  void NachlaeuferSetzen(std::int16_t index, std::uint8_t code) override;
  void AbsNullpunktSetzen(TPunkt a, TPunkt b) override;
  void RelNullpunktSetzen(std::int32_t index, std::uint8_t code) override;
  void ElementEntfernt(std::int32_t a) override;
  void NachlaeuferLinienZeichnen(DC& dc) override;
  void NullpunktLinienZeichnen(DC& dc, std::uint8_t modus) override;
  void NachlaeuferBezugZeichnen(DC& dc) override;
  // 0 P1, 1 P2, 2 P3.
  void PunktHolen(TPunkt& p, std::uint8_t code) const override;
  void BezugsversatzMerken(const TObjektliste& liste) override;
  TPunkt* PunktAdresse(std::uint8_t code) override;
  // 1 VerbindungP1, 2 VerbindungP2, 3 VerbindungP3.
  TPunktverbindung* Verbindung(std::uint8_t code) override;
  // The tip P2 is labelled "P3" on screen and the row's end P3 "P2".
  std::string Punktbeschriftung(std::uint8_t code) const override;
  void KonstanteUebernehmen() override;
  std::uint8_t GewaehlterPunktcode() const override;

  // ---- The row vector's own operations ----

  void AltePositionenMerken() override;
  void P2AusElement();
  void FuesseVerteilen();
  void ErsterFussNachP1();
  // Adds n vectors (up to 250 in all) or removes -n (down to one).
  void AnzahlAendern(std::int32_t n);
  void ElementeHinzufuegen(std::int32_t n);
  void ElementeEntfernen(std::int32_t n);
  void LinienZeichnen(DC& dc);
  void LinienAusradieren(DC& dc);
  void ResultierendeZeichnen(DC& dc);
  void ResultierendeAusradieren(DC& dc);
  // Every item's real positions from its pixel positions (after a drag).
  void PunktlagenUebernehmen();
  // Moves P3 and every item with the element (the window moves P1 and P2).
  void MitVerschieben(std::int32_t dx, std::int32_t dy);
  // The subscript position (1 ..) that holds "N" in a variable's name; 0 none.
  static std::int32_t NIndexSuchen(std::string_view name);

  std::size_t ElementAnzahl() const { return Items.size(); }
  // The tip picture's file in the temp folder ("rv" + number + ".tmp").
  std::string Spitzenbilddateiname() const;
  // Loads the tip picture from its file; a missing or damaged file leaves none.
  virtual void SpitzenbildLaden();
  // Takes `bild` (unmirrored) as the loaded tip picture.
  void SpitzenbildSetzen(platform::gdi::Bitmap bild);
  virtual bool SpitzenbildGeladen() const { return !Spitzenbild.isNull(); }
  // Mirrors the loaded picture from the state given (as it lies now) to `SpiegelnH`/`SpiegelnV`.
  void SpitzenbildSpiegeln(bool aktuellH, bool aktuellV);

  TPunktverbindung* VerbindungP3;
  std::uint8_t P3Gewaehlt = 0;
  std::uint16_t Spitzenbildnummer;
  std::uint8_t AnzahlAlt = 4;
  std::uint8_t StartAnzahl = 4;
  const std::uint8_t* AnzahlWert = nullptr;
  TPunkt P3Start, P3Alt;
  std::uint8_t SpitzenRelativ = 0;
  platform::gdi::Bitmap Spitzenbild;

 private:
  void Zeilenlage(std::size_t bis);
  void Kettenteilung();
  void SpitzenBerechnen();
  // Row layout: tips computed absolutely are moved onto their feet.
  void SpitzenAufFuesse();
  // P2 from the items; while the row's tips are not yet on their feet, P1 plus the first tip.
  void P2Nachfuehren();
  void P3Berechnen();
  void P3Zuerst(const TPunktverbindung& v);
  void P1Zuerst(const TPunktverbindung& v);
  void Vektorzeichnen(DC& dc, const TElt_Item& item, bool alt, TFarbe farbe);
  void Segmente(DC& dc, std::size_t k, bool alt, bool radieren);
};

}  // namespace qubra
