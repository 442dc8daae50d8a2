/*
 * Gives the control value symbol its defaults, stores its relay flag and condition after the
 * common symbol fields, describes it in the status bar and limits which arrows may enter it. Laden
 * reads the byte and then the text, the same order Speichern writes them in, so the two must
 * change together.
 */
#include "wirkon/symbols/steuerwe.h"

#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/symboldialoge.h"

namespace wirkon::symbols {

using namespace core;

TSteuerwert::TSteuerwert(platform::gdi::DeviceContext* canvas, int n, TPoint position,
                         TSymbolgroesse groesse)
    : TSymbolart(canvas, position, groesse) {
  TSymbol::GroesseSetzen(groesse);
  Name = "ST" + std::to_string(n);
  Beschreibung = "Steuerwert";
  NamePosition = 2;
  BeschreibungPosition = 4;
  RelaisSchalten = 0;
}

void TSteuerwert::Laden(TObjectStream& s) {
  TSymbol::Laden(s);
  // The flag is read as a raw byte. SchaltetRelais treats only 1 as relay mode, so any other
  // stored value means bit pattern output.
  RelaisSchalten = s.ByteLesen();
  Bedingung = s.TextLesen();
}

void TSteuerwert::Speichern(TObjectStream& s) const {
  TSymbol::Speichern(s);
  s.ByteSchreiben(RelaisSchalten);
  s.TextSchreiben(Bedingung);
}

std::string TSteuerwert::Statustext() const {
  switch (Zustand) {
    case szGueltig: {
      std::string t = "Steuerwert " + Name + ". ";
      // The condition text is put into the message as stored, because nothing here checks it.
      t += SchaltetRelais() ? "Ein Relais wird geschaltet, wenn " + Bedingung + " gilt."
                            : std::string("Es wird ein Bitmuster ausgegeben.");
      if (Ausgeben) t += " Wird in QUBRA ausgegeben.";
      return t;
    }
    case szNeu:
      return "Neu erzeugter Steuerwert. Bitte noch bearbeiten!";
    case szNameUngueltig:
      return "Name des Steuerwertes ist kein gültiger Name!";
    default:
      return {};
  }
}

bool TSteuerwert::NimmtPfeilAn(const TSymbol& quelle) const {
  // An arrow is accepted only while no incoming arrow exists, meaning there is no list or its
  // first entry is null. The source must also not be a value takeover.
  return (!Eingangspfeile || !Eingangspfeile->Erster) && quelle.Art != oaWertuebernahme;
}

void TSteuerwert::EigenschaftenBearbeiten(std::uint16_t versionswort,
                                          TVO_EinstellungsAenderung& aenderung) {
  DialogMitAenderung(*this, versionswort, {.Name = true}, aenderung);
}

}  // namespace wirkon::symbols
