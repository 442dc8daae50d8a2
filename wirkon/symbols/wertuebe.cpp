/*
 * Implements the value takeover: loading and saving its trigger settings, a status line per state,
 * arrow rules allowing one incoming and one outgoing arrow, and a state recomputed from those
 * arrows. Adding or removing an arrow goes through the base list change, then ZustandPruefen, then
 * a redraw when a canvas exists. A new takeover keeps szNeu until its dialog is confirmed.
 */
#include "wirkon/symbols/wertuebe.h"

#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

namespace {

// A list that was never created and an empty list both count as having no arrows.
bool leer(const std::unique_ptr<TListeVonPfeilen>& liste) { return !liste || !liste->Erster; }

}  // namespace

TWertUebernahme::TWertUebernahme(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                                 TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "WertUebernahme" + std::to_string(n);
  Beschreibung = "Wertübernahme";
  BeschreibungPosition = 4;
  DurchBedingung = 0;
  Ausloesernummer = 1;
  Bedingung = "1>4";
  Zustand = szOhnePfeile;
}

void TWertUebernahme::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  // Must read the fields in the order Speichern writes them, after TSymbol's own fields.
  DurchBedingung = s.ByteLesen();
  Ausloesernummer = s.ByteLesen();
  Bedingung = s.TextLesen();
}

void TWertUebernahme::Speichern(TObjectStream& s) const {
  TSymbol::Speichern(s);
  s.ByteSchreiben(DurchBedingung);
  s.ByteSchreiben(Ausloesernummer);
  s.TextSchreiben(Bedingung);
}

std::string TWertUebernahme::Statustext() const {
  switch (Zustand) {
    case szGueltig:
      return "Wertübernahme findet statt, wann immer " +
             (AusgeloestDurchBedingung()
                  ? Bedingung + " gilt."
                  : "Auslöser Nummer " + std::to_string(Ausloesernummer) + " gedrückt wird.");
    case szNeu:
      return "Neu erzeugte Wertübernahme. Bitte noch bearbeiten!";
    case szOhnePfeile:
      return "Die Wertübernahme benötigt noch je einen Eingangs- und Ausgangspfeil!";
    case szOhneEingangspfeil:
      return "Die Wertübernahme benötigt noch einen Eingangspfeil!";
    case szOhneAusgangspfeil:
      return "Die Wertübernahme benötigt noch einen Ausgangspfeil!";
    default:
      return {};
  }
}

bool TWertUebernahme::KannPfeilAussenden() const { return leer(Ausgangspfeile); }

bool TWertUebernahme::NimmtPfeilAn(const TSymbol& quelle) const {
  if (!leer(Eingangspfeile) || quelle.Art == oaWertuebernahme) return false;
  // Refuses a source that the outgoing arrow already reaches, so one symbol cannot be both ends of
  // the takeover.
  if (Ausgangspfeile)
    for (TPfeilInListe* k = Ausgangspfeile->Erster; k; k = k->Nachfolger)
      if (k->Pfeil->Ziel == &quelle) return false;
  return true;
}

void TWertUebernahme::ZustandPruefen() {
  if (Zustand == szNeu) return;
  const bool ein = !leer(Eingangspfeile);
  const bool aus = !leer(Ausgangspfeile);
  if (ein && aus)
    Zustand = szGueltig;
  else if (ein)
    Zustand = szOhneAusgangspfeil;
  else if (aus)
    Zustand = szOhneEingangspfeil;
  else
    Zustand = szOhnePfeile;
  // Index 2 is gray, which this kind draws as black. Index 0 draws red, so an incomplete takeover
  // shows red.
  Farbindex = Zustand == szGueltig ? 2 : 0;
}

void TWertUebernahme::NachPfeilaenderung() {
  ZustandPruefen();
  // Drawing needs a surface; a symbol without one shows its state at the next redraw.
  if (Canvas) Zeichnen();
}

void TWertUebernahme::EingangspfeilHinzufuegen(TPfeil* pfeil) {
  // The list is changed first so that ZustandPruefen counts the new arrow.
  TSymbol::EingangspfeilHinzufuegen(pfeil);
  NachPfeilaenderung();
}

void TWertUebernahme::AusgangspfeilHinzufuegen(TPfeil* pfeil) {
  TSymbol::AusgangspfeilHinzufuegen(pfeil);
  NachPfeilaenderung();
}

void TWertUebernahme::PfeilEntfernen(TPfeil* pfeil) {
  TSymbol::PfeilEntfernen(pfeil);
  NachPfeilaenderung();
}

void TWertUebernahme::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                              TVO_EinstellungsAenderung& aenderung) {
  if (DialogMitAenderung(*this, versionswort, {}, aenderung) == mrOK) {
    // Leaving szNeu first lets ZustandPruefen, which ignores szNeu, set the state from the arrows.
    if (Zustand == szNeu) Zustand = szUngueltig;
    ZustandPruefen();
  }
}

}  // namespace wirkon::symbols
