// Helpers of the symbol-kind tests: registration, single records through the object stream,
// arrows between symbols, and a printable view of every field a kind keeps.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/symboldialoge.h"
#include "wirkon/symbols/symbolklassen.h"
#include "wirkon/symbols/textsymb.h"
#include "wirkon/symbols/veraende.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::symbols::test {

using namespace wirkon::core;

// Helpers that build symbols of each kind, send one symbol through the object stream and back,
// join symbols with arrows inside a diagram, and print a symbol's fields as text so two symbols
// can be compared as strings. Tests call AllesRegistrieren before they create or read any symbol.
// Datensatz writes a record and Lesen reads it, each with its own format version. Durchlauf joins
// them with one version, and its result is a new object whose Felder can be set beside the
// original's. Arrows and inserted symbols belong to the diagram, and the helpers hand back raw
// pointers into it.
inline void AllesRegistrieren() {
  VisobjKlassenRegistrieren();
  SymbolklassenRegistrieren();
}

// Every symbol kind the tests cover, in a fixed order, so a loop over kinds visits them in the
// same sequence on each run.
inline constexpr TObjektart kAlleArten[] = {
    oaKonstante, oaFunktionsgroesse, oaSammelgroesse,  oaVeraenderungsgroesse,
    oaMesswert,  oaSteuerwert,       oaWertuebernahme, oaAusloeser,
    oaText};

// Creates a symbol with no canvas (nullptr). NeuesSymbol takes position before size, the reverse
// of this helper's parameter order.
inline std::unique_ptr<TSymbol> Neu(TObjektart art, int n = 1, TSymbolgroesse g = sgKlein,
                                    TPoint pos = {100, 100}) {
  return NeuesSymbol(art, nullptr, n, pos, g);
}

// One object reference as the stream writes it (format version 5 unless given).
inline std::string Datensatz(const TStreamableObject& o, int version = 5) {
  // The version is set before the object is written. Lesen sets the version on its reader the same
  // way, and Durchlauf passes one value to both.
  TObjectStream w;
  w.FormatversionSetzen(version);
  w.ObjektSchreiben(&o);
  return w.Inhalt();
}

// Reads one object reference back; throws what the stream throws.
inline std::unique_ptr<TSymbol> Lesen(const std::string& bytes, int version = 5) {
  TObjectStream r(bytes);
  r.FormatversionSetzen(version);
  // BesitzLesen hands the caller ownership of the symbol it reads, as a unique_ptr.
  return r.BesitzLesen<TSymbol>();
}

// Writes and then reads with the same version. The copy is a separate object, so comparing Felder
// of both shows any field a kind loses or changes.
inline std::unique_ptr<TSymbol> Durchlauf(const TSymbol& s, int version = 5) {
  return Lesen(Datensatz(s, version), version);
}

// The bytes a kind writes after Zustand.
inline std::string EigeneFelder(const TSymbol& s) {
  // Writes the symbol twice, once through its override and once through the base
  // TSymbol::Speichern only, then cuts the base's length off the front. For example, a base of 40
  // bytes and a full record of 52 leave the last 12. This relies on the override writing the base
  // fields first and unchanged.
  TObjectStream ganz, basis;
  s.Speichern(ganz);
  s.TSymbol::Speichern(basis);
  return ganz.Inhalt().substr(basis.Inhalt().size());
}

// An arrow from quelle to ziel, owned by the diagram.
inline TPfeil* Pfeil(TListeVisuellerObjekte& d, TSymbol* quelle, TSymbol* ziel) {
  // The arrow starts at the source's centre point. The returned pointer stays valid only while the
  // diagram still holds the arrow, for example until d.Loeschen removes the arrow or its source
  // symbol.
  auto p = std::make_unique<TPfeil>(quelle, sgKlein, nullptr, quelle->Mittelpunkt());
  auto* roh = p.get();
  // The target is set before insertion, so the arrow joins the diagram already connected at both
  // ends.
  p->ZielSetzen(ziel);
  d.Einfuegen(std::move(p));
  return roh;
}

template <class T>
T* Einfuegen(TListeVisuellerObjekte& d, std::unique_ptr<T> s) {
  // The raw pointer is taken before the move, because s is empty afterwards.
  T* roh = s.get();
  d.Einfuegen(std::move(s));
  return roh;
}

template <class T>
T& Als(TSymbol& s) {
  // A reference cast, so a symbol of another kind throws std::bad_cast instead of giving null.
  return dynamic_cast<T&>(s);
}

inline std::string Schrift(const TFont& f) {
  std::ostringstream o;
  // The style is printed as one integer, so a combination such as bold plus italic shows as the
  // sum of its bits.
  o << f.Name << '/' << f.Height() << '/' << f.Color << '/' << int(f.Style);
  return o.str();
}

// Every field of the symbol that is stored or derived on loading, one per line.
inline std::string Felder(const TSymbol& s) {
  // The common fields come first, in a fixed order. Brackets around strings make empty or
  // space-padded text visible.
  std::ostringstream o;
  o << s.ClassName() << "\nFarbindex " << int(s.Farbindex) << " Groesse " << int(s.Groesse)
    << " Art " << int(s.Art) << " EigeneFarben " << int(s.EigeneFarben) << " Rahmen "
    << s.Rahmenfarbe << " Hintergrund " << s.Hintergrundfarbe << "\nX " << s.X << " Y " << s.Y
    << " MerkX " << s.MerkX << " MerkY " << s.MerkY << " Breite " << s.Breite << " Hoehe "
    << s.Hoehe << "\nName [" << s.Name << "] Abgeleitet [" << s.AbgeleiteterName
    << "] Beschreibung [" << s.Beschreibung << "]\nZeigen " << int(s.BeschreibungZeigen)
    << " Positionen " << int(s.NamePosition) << int(s.AbgeleiteterNamePosition)
    << int(s.BeschreibungPosition) << "\nSchriften " << Schrift(s.NameFont) << ' '
    << Schrift(s.AbgeleiteterNameFont) << ' ' << Schrift(s.BeschreibungFont) << "\nZustand "
    << int(s.Zustand) << " Formel [" << s.Formel << "] FormelZeigen " << int(s.FormelZeigen)
    << " Ausgeben " << int(s.Ausgeben) << int(s.AbgeleitetenAusgeben) << '\n';
  // Each cast matches only its own class and its subclasses. A kind with no branch here prints
  // only the common fields.
  if (auto* k = dynamic_cast<const TKonstante*>(&s))
    o << "Wertart " << int(k->Wertart) << " Wert [" << k->Wert << "]";
  if (auto* f = dynamic_cast<const TFunktionsGroesse*>(&s))
    o << "Berechnungsart " << int(f->Berechnungsart) << " Wenn [" << f->Wenn << "] Dann ["
      << f->Dann << "] Sonst [" << f->Sonst << "] Gleichung [" << f->Gleichung << "]";
  if (auto* g = dynamic_cast<const TSammelGroesse*>(&s))
    o << "Startwert [" << g->Startwert << "] Wertart " << int(g->Wertart) << " Merk ["
      << g->MerkStartwert << "]";
  if (auto* w = dynamic_cast<const TWertUebernahme*>(&s))
    o << "DurchBedingung " << int(w->DurchBedingung) << " Nummer " << int(w->Ausloesernummer)
      << " Bedingung [" << w->Bedingung << "]";
  if (auto* a = dynamic_cast<const TAusloeser*>(&s))
    o << "Taste [" << a->Taste << "] Nummer " << int(a->Ausloesernummer);
  if (auto* m = dynamic_cast<const TMesswert*>(&s))
    o << "Messart " << int(m->Messart) << " Bereich " << int(m->Messbereich) << " Kanal ["
      << m->Kanal << "]";
  if (auto* st = dynamic_cast<const TSteuerwert*>(&s))
    o << "Relais " << int(st->RelaisSchalten) << " Bedingung [" << st->Bedingung << "]";
  return o.str();
}

}  // namespace wirkon::symbols::test
