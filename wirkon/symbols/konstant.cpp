/*
 * Builds, loads and describes a constant. Laden reads only TSymbol's fields and then derives
 * Wertart and Wert from Formel. A text starting with SCHIEBER in any case makes the constant a
 * slider with an empty Wert; anything else is taken as the number text.
 */
#include "wirkon/symbols/konstant.h"

#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

TKonstante::TKonstante(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                       TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "K" + std::to_string(n);
  Beschreibung = "Konstante";
  NamePosition = 0;
  BeschreibungPosition = 4;
  Ausgeben = 0;
  // A new constant's number is its own serial n; for example, n = 3 gives K3 with Formel and Wert
  // both "3".
  Formel = std::to_string(n);
  Wertart = waZahl;
  Wert = Formel;
}

void TKonstante::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  if (IstSchieberText(Formel)) {
    Wertart = waSchieber;
    Wert.clear();
  } else {
    Wertart = waZahl;
    Wert = Formel;
  }
}

std::string TKonstante::Statustext() const {
  switch (Zustand) {
    case szGueltig:
      // The slider case is checked first because its Wert is empty.
      if (Wertart == waSchieber) return "Konstante \"" + Name + "\" ist ein Schieber in QUBRA.";
      return "Konstante:    " + Name + " = " + Wert;
    case szNeu:
      return "Neu erzeugte Konstante. Bitte noch bearbeiten!";
    case szNameUngueltig:
      return "Name der Konstante ist kein gültiger Name!";
    case szFormelUngueltig:
      return "Wert der Konstanten ist keine gültige Zahl!";
    default:
      return {};
  }
}

void TKonstante::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                         TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {.Name = true}, aenderung);
}

}  // namespace wirkon::symbols
