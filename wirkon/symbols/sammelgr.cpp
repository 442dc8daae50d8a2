/*
 * Sets up a stock symbol's defaults, stores its start value after the common symbol fields, builds
 * its status bar text from the validation state and opens its properties dialog with both name
 * fields. Startwert is the only extra field on the stream. Laden derives Wertart and MerkStartwert
 * from it, so Laden and Speichern must keep the same field order.
 */
#include "wirkon/symbols/sammelgr.h"

#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

TSammelGroesse::TSammelGroesse(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                               TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "S" + std::to_string(n);
  // The rate name is built from the stock's name, so for n = 3 the stock is "S3" and its rate
  // "dS3".
  AbgeleiteterName = "d" + Name;
  Beschreibung = "Sammelgröße";
  NamePosition = 0;
  AbgeleiteterNamePosition = 0;
  BeschreibungPosition = 4;
  FormelZeigen = 0;
  BeschreibungZeigen = 0;
  Ausgeben = 1;
  AbgeleitetenAusgeben = 0;
  Startwert = "0";
  Wertart = waZahl;
  MerkStartwert = "0";
}

void TSammelGroesse::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  Startwert = s.TextLesen();
  // A slider start value has no number to remember, so MerkStartwert falls back to "0". Otherwise
  // the loaded number is kept so it can be put back when the slider box is cleared.
  if (IstSchieberText(Startwert)) {
    Wertart = waSchieber;
    MerkStartwert = "0";
  } else {
    Wertart = waZahl;
    MerkStartwert = Startwert;
  }
}

void TSammelGroesse::Speichern(TObjectStream& s) const {
  TSymbol::Speichern(s);
  s.TextSchreiben(Startwert);
}

std::string TSammelGroesse::Statustext() const {
  switch (Zustand) {
    case szGueltig: {
      std::string t = "Summiert " + Name + " auf mit " + AbgeleiteterName + " = " + Formel +
                      ";    Ausgabe in QUBRA: ";
      if (Ausgeben) t += Name;
      // The separator appears only when both names are output. When neither is output, "keine" is
      // written instead.
      if (Ausgeben && AbgeleitetenAusgeben) t += ", ";
      if (AbgeleitetenAusgeben) t += AbgeleiteterName;
      if (!Ausgeben && !AbgeleitetenAusgeben) t += "keine";
      t += ";    ";
      if (Wertart == waSchieber)
        t += " Startwert ist ein Schieber in QUBRA.";
      else
        t += " Startwert ist " + Startwert + " .";
      return t;
    }
    case szNeu:
      return "Neu erzeugte Sammelgröße. Bitte noch bearbeiten!";
    case szNameUngueltig:
      return "Name der Sammelgröße ist kein gültiger Name!";
    case szFormelUngueltig:
      return "Formel zur Berechnung ist ungültig!";
    case szStartwertUngueltig:
      return "Der Startwert für die Integration ist ungültig!";
    // States with no text of their own give an empty status text.
    default:
      return {};
  }
}

bool TSammelGroesse::NimmtPfeilAn(const TSymbol& quelle) const {
  return TSymbol::NimmtPfeilAn(quelle);
}

void TSammelGroesse::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                             TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {.Name = true, .AbgeleiteterName = true}, aenderung);
}

}  // namespace wirkon::symbols
