/*
 * Builds, loads, saves and describes a trigger symbol. After TSymbol's fields the stream holds the
 * key Taste as a one-character short string, then Ausloesernummer as one byte. Laden and Speichern
 * must keep this order, after TSymbol's part, or every later field of the document is read
 * misaligned.
 */
#include "wirkon/symbols/ausloese.h"

#include <array>

#include "platform/text/shortstring.h"
#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

namespace {

using Tastenfeld = platform::ShortString<1>;

}  // namespace

TAusloeser::TAusloeser(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                       TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "Ausloeser" + std::to_string(n);
  Beschreibung = "Auslöser";
  BeschreibungPosition = 4;
  Taste = "a";
  Ausloesernummer = 1;
}

void TAusloeser::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  // A length byte above 1 (written by others) reads as one character.
  std::array<std::uint8_t, Tastenfeld::storedSize> feld;
  s.LesenGenau(feld.data(), feld.size());
  Taste = Tastenfeld::read(feld.data(), feld.size()).toUtf8();
  Ausloesernummer = s.ByteLesen();
}

void TAusloeser::Speichern(TObjectStream& s) const {
  TSymbol::Speichern(s);
  std::array<std::uint8_t, Tastenfeld::storedSize> feld;
  // The key is cut to one character before writing; for example "ab" is stored as "a".
  Tastenfeld::fromUtf8(Taste).write(feld.data());
  s.Schreiben(feld.data(), feld.size());
  s.ByteSchreiben(Ausloesernummer);
}

std::string TAusloeser::Statustext() const {
  switch (Zustand) {
    case szGueltig:
      return "Auslöser. Bei Druck der Taste \"" + Taste +
             "\" werden alle Wertübernahmen mit Nummer " + std::to_string(Ausloesernummer) +
             " ausgelöst.";
    case szNeu:
      return "Neu erzeugter Auslöser. Bitte noch bearbeiten!";
    // Any other state has no status text.
    default:
      return {};
  }
}

void TAusloeser::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                         TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {}, aenderung);
}

}  // namespace wirkon::symbols
