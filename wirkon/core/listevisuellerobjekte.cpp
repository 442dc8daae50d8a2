/*
 * Manages the owning chain of a document's symbols and arrows: insertion that keeps every arrow
 * behind every non-arrow, deletion that releases connections, drawing, hit tests, name checks, and
 * a two-pass save and load. Several loops stop at the first arrow or walk back only over the arrow
 * tail, so they depend on that ordering. Frames live outside the chain and are reached through the
 * Rahmenverwaltung given to RahmenlisteSetzen; Loeschen falls back to it for objects the chain
 * does not hold. Loading reads all objects, then their references, then checks that arrows and
 * symbols point at each other consistently.
 */
#include "wirkon/core/listevisuellerobjekte.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "wirkon/core/intrusivelist.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/core/syntax.h"

namespace wirkon::core {

namespace {

// Tests the kind field, not the dynamic type; the ordering rules of the chain rest on this test.
bool istPfeil(const TVisuellesObjekt* o) { return o->Art == oaPfeil; }

}  // namespace

// The chain owns its objects, so destruction frees every symbol and arrow.
TListeVisuellerObjekte::~TListeVisuellerObjekte() { Leeren(); }

void TListeVisuellerObjekte::Anhaengen(std::unique_ptr<TVisuellesObjekt> o) {
  linkLast(Erstes, Letztes, std::move(o));
}

void TListeVisuellerObjekte::Einfuegen(std::unique_ptr<TVisuellesObjekt> objekt) {
  // Arrows go to the tail and everything else to the head, which keeps every non-arrow ahead of
  // every arrow.
  if (istPfeil(objekt.get()))
    Anhaengen(std::move(objekt));
  else
    linkAfter(Erstes, Letztes, static_cast<TVisuellesObjekt*>(nullptr), std::move(objekt));
}

std::unique_ptr<TVisuellesObjekt> TListeVisuellerObjekte::Aushaengen(TVisuellesObjekt* o) {
  // Membership is checked first because unlink rewrites Erstes or Letztes whenever the node has no
  // neighbour on that side, which would corrupt this chain for an object it does not hold. A
  // foreign object yields nullptr.
  if (!Enthaelt(o)) return nullptr;
  return unlink(Erstes, Letztes, o);
}

void TListeVisuellerObjekte::Loeschen(TVisuellesObjekt* objekt) {
  if (!objekt) return;
  // Pointers are compared before anything is read through them: a caller may hand in an
  // object that an earlier deletion already freed (an arrow of a deleted symbol).
  if (std::unique_ptr<TVisuellesObjekt> o = Aushaengen(objekt)) {
    // The object is already out of the chain when it releases its connections, and it is freed as
    // soon as o leaves scope right after.
    o->VerbindungenLoesen(*this);
    return;
  }
  // Only reached for objects that are not in the chain: a frame is matched by pointer across all
  // layers and handed to the frame list.
  if (rahmenliste_)
    for (int i = 0; i < rahmenliste_->RahmenAnzahl(); ++i)
      if (rahmenliste_->RahmenAnEbene(i) == objekt) {
        rahmenliste_->RahmenEntfernen(*objekt);
        return;
      }
}

void TListeVisuellerObjekte::Leeren() { unlinkAll(Erstes, Letztes); }

std::size_t TListeVisuellerObjekte::Anzahl() const {
  std::size_t n = 0;
  for (auto* o = Erstes; o; o = o->Nachfolger) ++n;
  return n;
}

bool TListeVisuellerObjekte::Enthaelt(const TVisuellesObjekt* objekt) const {
  for (auto* o = Erstes; o; o = o->Nachfolger)
    if (o == objekt) return true;
  return false;
}

void TListeVisuellerObjekte::AllesZeichnen() {
  // Non-arrows are drawn from the last to the first, so the first in the chain, which ObjektAn
  // finds first, ends up on top.
  for (auto* o = Letztes; o; o = o->Vorgaenger)
    if (!istPfeil(o)) o->Zeichnen();
  // Walks back only over the arrow tail and stops at the first non-arrow, so arrows are drawn over
  // every symbol.
  for (auto* o = Letztes; o && istPfeil(o); o = o->Vorgaenger) o->Zeichnen();
  // Draws at most one hover mark: that of the highlighted object nearest the end of the chain.
  for (auto* o = Letztes; o; o = o->Vorgaenger)
    if (o->Hervorgehoben) {
      o->HervorhebungZeichnen();
      break;
    }
}

void TListeVisuellerObjekte::CanvasSetzen(platform::gdi::DeviceContext* canvas) {
  for (auto* o = Erstes; o; o = o->Nachfolger) o->CanvasSetzen(canvas);
}

void TListeVisuellerObjekte::SchriftSetzen(const TFont& font) {
  for (auto* o = Erstes; o; o = o->Nachfolger)
    if (auto* s = dynamic_cast<TSymbol*>(o)) {
      s->NameFont = font;
      s->AbgeleiteterNameFont = font;
      s->BeschreibungFont = font;
    }
}

void TListeVisuellerObjekte::SymbolgroesseSetzen(TSymbolgroesse groesse) {
  // Only non-arrows take the symbol size; PfeildickeSetzen gives the arrows theirs.
  for (auto* o = Erstes; o; o = o->Nachfolger)
    if (!istPfeil(o)) o->GroesseSetzen(groesse);
}

void TListeVisuellerObjekte::PfeildickeSetzen(TSymbolgroesse groesse) {
  for (auto* o = Erstes; o; o = o->Nachfolger)
    if (istPfeil(o)) o->GroesseSetzen(groesse);
}

bool TListeVisuellerObjekte::PositionBelegt(TPoint p) const {
  for (auto* o = Erstes; o; o = o->Nachfolger)
    if (auto* s = dynamic_cast<const TSymbol*>(o); s && s->Referenzpunkt() == p) return true;
  return false;
}

TVisuellesObjekt* TListeVisuellerObjekte::ObjektAn(TPoint p) const {
  for (auto* o = Erstes; o; o = o->Nachfolger)
    if (o->Getroffen(p)) return o;
  return nullptr;
}

void TListeVisuellerObjekte::BezeichnerUmbenennen(std::string_view alt, std::string_view neu,
                                                  std::uint16_t versionswort) {
  // The loop ends at the first arrow, because only the tail holds arrows.
  for (auto* o = Erstes; o && !istPfeil(o); o = o->Nachfolger)
    if (o->Art == oaFunktionsgroesse || o->Art == oaSammelgroesse ||
        o->Art == oaVeraenderungsgroesse)
      if (auto* s = dynamic_cast<TSymbol*>(o)) s->BezeichnerErsetzen(alt, neu, versionswort);
}

bool TListeVisuellerObjekte::NameVergeben(const TSymbol& symbol) const {
  for (auto* o = Erstes; o && !istPfeil(o); o = o->Nachfolger) {
    auto* s = dynamic_cast<const TSymbol*>(o);
    // The symbol itself and text objects never count as a clash.
    if (!s || s == &symbol || s->Art == oaText) continue;
    if (NamenGleich(s->Name, symbol.Name) || NamenGleich(s->AbgeleiteterName, symbol.Name))
      return true;
    // The derived-name comparisons run only when the symbol has a derived name.
    if (!symbol.AbgeleiteterName.empty() &&
        (NamenGleich(s->Name, symbol.AbgeleiteterName) ||
         NamenGleich(s->AbgeleiteterName, symbol.AbgeleiteterName)))
      return true;
  }
  return false;
}

TRect TListeVisuellerObjekte::Umgebungsrechteck() const {
  // An empty diagram gives a zero rectangle at the origin.
  if (!Erstes) return {0, 0, 0, 0};
  TRect u = Erstes->Umgebungsrechteck();
  for (auto* o = Erstes->Nachfolger; o; o = o->Nachfolger) {
    TRect r = o->Umgebungsrechteck();
    // Grows the box to the union of every object's surrounding rectangle.
    u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
         std::max(u.bottom, r.bottom)};
  }
  return u;
}

void TListeVisuellerObjekte::AmRasterAusrichten(int raster) {
  if (raster == 0) return;
  for (auto* o = Erstes; o; o = o->Nachfolger) o->AmRasterAusrichten(raster);
}

void TListeVisuellerObjekte::Speichern(TObjectStream& s) const {
  // First pass: each object in chain order with its own data, then nullptr as the end mark.
  for (auto* o = Erstes; o; o = o->Nachfolger) s.ObjektSchreiben(o);
  s.ObjektSchreiben(nullptr);
  // Second pass: each object's references, written after all objects so that the reader can
  // resolve them.
  for (auto* o = Erstes; o; o = o->Nachfolger) o->VerweiseSpeichern(s);
}

void TListeVisuellerObjekte::Laden(TObjectStream& s) {
  Leeren();
  // Held here until the whole list is read: a damaged stream frees what came before it.
  std::vector<std::unique_ptr<TVisuellesObjekt>> symbole, pfeile;
  // Reads until the nullptr end mark that Speichern writes.
  while (auto o = s.BesitzLesen<TVisuellesObjekt>()) {
    // Only symbols and arrows belong to the diagram; bare bases are never stored.
    bool pfeil = dynamic_cast<TPfeil*>(o.get()) != nullptr;
    bool symbol = dynamic_cast<TSymbol*>(o.get()) != nullptr;
    // Rejects objects that are neither arrow nor symbol, and objects whose class name is exactly
    // the TSymbol base name.
    if ((!pfeil && !symbol) || std::strcmp(o->ClassName(), TSymbol::Klassenname) == 0)
      throw EDateiBeschaedigt();
    (pfeil ? pfeile : symbole).push_back(std::move(o));
  }
  // Symbols first, arrows as the tail, each in the order read.
  for (auto& o : symbole) Anhaengen(std::move(o));
  // Appending the symbols, then the arrows, restores the non-arrow-first order even if the stream
  // mixed them.
  for (auto& o : pfeile) Anhaengen(std::move(o));
  // References are read only now, when every object they can name is in the chain; the order
  // matches the second pass of Speichern.
  for (auto* o = Erstes; o; o = o->Nachfolger) o->VerweiseLaden(s);
  // Throws at the first inconsistency.
  VerweisePruefen();
}

void TListeVisuellerObjekte::VerweisePruefen() const {
  std::unordered_set<const TVisuellesObjekt*> enthalten;
  // A set of every chain pointer lets each reference be checked before anything is read through
  // it.
  for (auto* o = Erstes; o; o = o->Nachfolger) enthalten.insert(o);
  auto fehler = [] { throw EStreamError(kUngueltigeObjektId); };

  for (auto* o = Erstes; o; o = o->Nachfolger) {
    if (auto* p = dynamic_cast<const TPfeil*>(o)) {
      // Both ends must exist and be in this chain before the lists behind them are read.
      if (!p->Quelle || !p->Ziel || !enthalten.count(p->Quelle) || !enthalten.count(p->Ziel))
        fehler();
      // The arrow must appear in its source's outgoing list and in its target's incoming list.
      if (!p->Quelle->Ausgangspfeile || !p->Quelle->Ausgangspfeile->Enthaelt(p) ||
          !p->Ziel->Eingangspfeile || !p->Ziel->Eingangspfeile->Enthaelt(p))
        fehler();
    } else if (auto* sym = dynamic_cast<const TSymbol*>(o)) {
      if (!sym->Eingangspfeile || !sym->Ausgangspfeile) fehler();
      // Each entry must name an arrow of the chain whose target (incoming list) or source
      // (outgoing list) is this symbol. Membership is tested first, so an entry that names no
      // arrow of the chain is never read through.
      for (auto* k = sym->Eingangspfeile->Erster; k; k = k->Nachfolger)
        if (!enthalten.count(k->Pfeil) || k->Pfeil->Ziel != sym) fehler();
      for (auto* k = sym->Ausgangspfeile->Erster; k; k = k->Nachfolger)
        if (!enthalten.count(k->Pfeil) || k->Pfeil->Quelle != sym) fehler();
    }
  }
}

}  // namespace wirkon::core
