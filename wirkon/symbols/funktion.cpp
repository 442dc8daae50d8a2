/*
 * Builds, loads and describes a function quantity. Laden reads only TSymbol's fields.
 * BerechnungsartErmitteln then derives the mode and its parts from Formel, so Wenn, Dann, Sonst
 * and Gleichung are rebuilt on every load. Statustext and BezeichnerErsetzen work on these derived
 * parts.
 */
#include "wirkon/symbols/funktion.h"

#include "wirkon/core/syntax.h"
#include "wirkon/symbols/formelmuster.h"
#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

TFunktionsGroesse::TFunktionsGroesse(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                                     TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "F" + std::to_string(n);
  Beschreibung = "Funktionsgröße";
  NamePosition = 0;
  BeschreibungPosition = 4;
  // A new function quantity starts with Ausgeben set, while a new constant starts with it cleared.
  Ausgeben = 1;
  FormelZeigen = 0;
  BeschreibungZeigen = 0;
  Berechnungsart = baGleichung;
}

void TFunktionsGroesse::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  BerechnungsartErmitteln();
}

void TFunktionsGroesse::BerechnungsartErmitteln() {
  // All parts are cleared first so that nothing from an earlier mode survives a reload, such as a
  // Gleichung left after the formula became conditional.
  Berechnungsart = baGleichung;
  Wenn.clear();
  Dann.clear();
  Sonst.clear();
  Gleichung.clear();
  // The conditional pattern is tried before the slider pattern. For example, "0; if x>1 then
  // F1:=2" finds ";" at 2, "if" at 4–5, "then " at 11–15 and "=" at 19, which gives Sonst "0",
  // Wenn "x>1" (7 to 9) and Dann "2".
  if (auto b = BedingungZerlegen(Formel)) {
    Berechnungsart = baBedingung;
    Wenn = std::move(b->Wenn);
    Dann = std::move(b->Dann);
    Sonst = std::move(b->Sonst);
  } else if (IstSchieberText(Formel)) {
    Berechnungsart = baSchieber;
  } else {
    // Gleichung holds Formel only in mode baGleichung; the other modes leave it empty.
    Gleichung = Formel;
  }
}

std::string TFunktionsGroesse::Statustext() const {
  switch (Zustand) {
    case szGueltig:
      switch (Berechnungsart) {
        case baGleichung:
          return Name + " berechnet sich zu:  " + Name + " = " + Formel;
        case baBedingung:
          return Name + " wird durch eine Bedingung bestimmt:     WENN  [ " + Wenn +
                 " ]    DANN  [ " + Name + " = " + Dann + " ]    SONST [ " + Name + " = " + Sonst +
                 " ]";
        case baSchieber:
          return Name + " ist ein Schieber in QUBRA.";
        default:
          return {};
      }
    case szNeu:
      return "Neu erzeugte Funktionsgröße. Bitte noch bearbeiten!";
    case szNameUngueltig:
      return "Name der Funktionsgröße ist kein gültiger Name!";
    case szFormelUngueltig:
      return "Formel zur Berechnung der Funktionsgröße ist ungültig!";
    default:
      return {};
  }
}

bool TFunktionsGroesse::NimmtPfeilAn(const TSymbol& quelle) const {
  return TSymbol::NimmtPfeilAn(quelle) && &quelle != this;
}

void TFunktionsGroesse::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                                TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {.Name = true}, aenderung);
}

void TFunktionsGroesse::BezeichnerErsetzen(std::string_view alt, std::string_view neu,
                                           std::uint16_t versionswort) {
  // Gleichung is empty outside baGleichung, and Wenn, Dann and Sonst are empty outside
  // baBedingung. In each mode, therefore, only Formel and that mode's own parts carry a name.
  for (std::string* text : {&Formel, &Gleichung, &Wenn, &Dann, &Sonst})
    core::BezeichnerErsetzen(*text, alt, neu, versionswort);
}

}  // namespace wirkon::symbols
