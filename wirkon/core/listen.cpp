/*
 * Keeps an ordered list of pointers to diagram objects that owns none of them, and spreads editor
 * actions over them: marking, resizing, grid alignment and the begin/move/cancel/finish steps of a
 * drag. The list owns its nodes through the intrusive helpers, while the diagram owns the objects,
 * so clearing the list frees only nodes. While the selection frame is dragged it uses
 * RechteckVerfolgen, and RechteckAuswahl gives the final result. AlleLoeschen hands every
 * referenced object to the diagram for deletion.
 */
#include "wirkon/core/listen.h"

#include <memory>
#include <vector>

#include "wirkon/core/intrusivelist.h"

namespace wirkon::core {

// Frees only the nodes; the referenced objects stay in the diagram.
TListeAufVisuelleObjekte::~TListeAufVisuelleObjekte() { Leeren(); }

template <class F>
void TListeAufVisuelleObjekte::FuerAlle(F f) const {
  // Visits the nodes in list order, so an object entered twice gets the call twice.
  for (TObjektInListe* k = Erster; k; k = k->Nachfolger) f(k->Objekt);
}

// There is no duplicate check: adding an object that is already present gives it a second node.
void TListeAufVisuelleObjekte::Hinzufuegen(TVisuellesObjekt* objekt) {
  linkLast(Erster, Letzter,
           std::make_unique<TObjektInListe>(TObjektInListe{nullptr, nullptr, objekt}));
}

void TListeAufVisuelleObjekte::Entfernen(const TVisuellesObjekt* objekt) {
  // The predicate compares pointers only, so the object itself is never read.
  unlinkIf(Erster, Letzter, [objekt](const TObjektInListe& k) { return k.Objekt == objekt; });
}

void TListeAufVisuelleObjekte::Leeren() { unlinkAll(Erster, Letzter); }

// Walks the whole chain, one step per node, and counts a duplicate object once per node.
std::size_t TListeAufVisuelleObjekte::Anzahl() const {
  std::size_t n = 0;
  for (TObjektInListe* k = Erster; k; k = k->Nachfolger) ++n;
  return n;
}

void TListeAufVisuelleObjekte::AlleUebernehmen(const TListeVisuellerObjekte& liste) {
  Leeren();
  // Follows the diagram chain from Erstes, so the list takes the diagram order: non-arrows first,
  // arrows after.
  for (auto* o = liste.Erstes; o; o = o->Nachfolger) Hinzufuegen(o);
}

bool TListeAufVisuelleObjekte::Enthaelt(const TVisuellesObjekt* objekt) const {
  for (TObjektInListe* k = Erster; k; k = k->Nachfolger)
    if (k->Objekt == objekt) return true;
  return false;
}

void TListeAufVisuelleObjekte::Tauschen(TObjektInListe* a, TObjektInListe* b) {
  // Only the object pointers change places; the nodes keep their links, so a walk in progress
  // stays valid.
  std::swap(a->Objekt, b->Objekt);
}

void TListeAufVisuelleObjekte::AlleMarkieren() {
  FuerAlle([](TVisuellesObjekt* o) { o->Markieren(); });
}

void TListeAufVisuelleObjekte::AlleMarkierungenAufheben() {
  FuerAlle([](TVisuellesObjekt* o) { o->MarkierungAufheben(); });
}

void TListeAufVisuelleObjekte::GroesseSetzen(TSymbolgroesse groesse) {
  FuerAlle([&](TVisuellesObjekt* o) { o->GroesseSetzen(groesse); });
}

void TListeAufVisuelleObjekte::VerschiebenBeginnen(TPoint p) {
  FuerAlle([&](TVisuellesObjekt* o) { o->VerschiebenBeginnen(p); });
}

void TListeAufVisuelleObjekte::Verschieben(int dx, int dy) {
  FuerAlle([&](TVisuellesObjekt* o) { o->Verschieben(dx, dy); });
}

void TListeAufVisuelleObjekte::VerschiebenAbbrechen() {
  FuerAlle([](TVisuellesObjekt* o) { o->VerschiebenAbbrechen(); });
}

bool TListeAufVisuelleObjekte::VerschiebenBeenden() {
  bool bewegt = false;
  // The call stands before ||, so every object finishes its move even after an earlier one has
  // already reported movement.
  FuerAlle([&](TVisuellesObjekt* o) { bewegt = o->VerschiebenBeenden() || bewegt; });
  return bewegt;
}

bool TListeAufVisuelleObjekte::LiegenInRechteck(const TRect& r) const {
  for (TObjektInListe* k = Erster; k; k = k->Nachfolger)
    if (!k->Objekt->LiegtInRechteck(r)) return false;
  return true;
}

TPoint TListeAufVisuelleObjekte::ObenLinks() const {
  // Starts at kKeinPunkt, which any point with y below 11000 beats. Example: for points (40,20)
  // then (10,20), (40,20) replaces the start because 20 < 11000, and (10,20) then wins on the
  // equal y with the smaller x.
  TPoint ergebnis = kKeinPunkt;
  FuerAlle([&](TVisuellesObjekt* o) {
    // Objects without a reference point are skipped, for example an arrow with no grabbed corner.
    std::optional<TPoint> p = o->Bezugspunkt();
    if (p && (p->y < ergebnis.y || (p->y == ergebnis.y && p->x < ergebnis.x))) ergebnis = *p;
  });
  return ergebnis;
}

void TListeAufVisuelleObjekte::AlleLoeschen(TListeVisuellerObjekte& liste) {
  // Deleting a symbol deletes its arrows too, which may come later in this list; Loeschen
  // leaves such an object alone without reading it.
  std::vector<TVisuellesObjekt*> objekte;
  FuerAlle([&](TVisuellesObjekt* o) { objekte.push_back(o); });
  // The list is emptied before any deletion, so no node of it still refers to an object that the
  // deletions free.
  Leeren();
  for (TVisuellesObjekt* o : objekte) liste.Loeschen(o);
}

void TListeAufVisuelleObjekte::AmRasterAusrichten(int raster) {
  // A grid of 0 leaves every object unchanged.
  if (raster == 0) return;
  FuerAlle([&](TVisuellesObjekt* o) { o->AmRasterAusrichten(raster); });
}

void TListeAufVisuelleObjekte::RechteckAuswahl(const TRect& r, const TListeVisuellerObjekte& liste,
                                               bool umschalten) {
  // Without toggling, the frame replaces the selection. With toggling, the previous selection is
  // kept and each object hit flips in or out.
  if (!umschalten) Leeren();
  // Clears the marks of whatever the list holds at this point; the objects taken in below are not
  // marked here.
  AlleMarkierungenAufheben();
  auto nehmen = [&](TVisuellesObjekt* o) {
    if (!o->SchneidetRechteck(r)) return;
    // The Enthaelt check keeps an object that is already selected from getting a second node.
    if (umschalten && Enthaelt(o))
      Entfernen(o);
    else
      Hinzufuegen(o);
  };
  for (auto* o = liste.Erstes; o; o = o->Nachfolger) nehmen(o);
  // Frames are not in the diagram chain, so they are tested separately, layer 0 first.
  if (Rahmenverwaltung* rahmen = liste.Rahmenliste())
    for (int i = 0; i < rahmen->RahmenAnzahl(); ++i) nehmen(rahmen->RahmenAnEbene(i));
}

void TListeAufVisuelleObjekte::RechteckVerfolgen(const TRect& r,
                                                 const TListeVisuellerObjekte& liste) {
  for (auto* o = liste.Erstes; o; o = o->Nachfolger) {
    bool trifft = o->SchneidetRechteck(r);
    bool drin = Enthaelt(o);
    // Only objects whose hit state differs from their membership change. One that now lies under
    // the frame is added, one that has left it is removed, and in both cases its mark flips.
    // Frames are not considered while dragging.
    if (trifft == drin) continue;
    if (trifft)
      Hinzufuegen(o);
    else
      Entfernen(o);
    if (o->Markiert)
      o->MarkierungAufheben();
    else
      o->Markieren();
  }
}

}  // namespace wirkon::core
