#include "wirkon/core/pfeile.h"

#include <cstdlib>

#include "wirkon/core/listevisuellerobjekte.h"

namespace wirkon::core {

// --- TEckpunkt -----------------------------------------------------------------------------

void TEckpunkt::Laden(TObjectStream& s) {
  TPoint p = PositionEntpacken(s.UInt32Lesen());
  X = p.x;
  Y = p.y;
}

void TEckpunkt::Speichern(TObjectStream& s) const { s.UInt32Schreiben(PositionPacken({X, Y})); }

// --- TListeVonEckpunkten -------------------------------------------------------------------

TListeVonEckpunkten::~TListeVonEckpunkten() { Leeren(); }

void TListeVonEckpunkten::Leeren() {
  while (Erster) {
    TEckpunkt* e = Erster;
    Erster = e->Nachfolger;
    delete e;
  }
  Letzter = nullptr;
}

void TListeVonEckpunkten::Laden(TObjectStream& s) {
  Leeren();
  while (auto e = s.BesitzLesen<TEckpunkt>()) Einfuegen(std::move(e), true);
}

void TListeVonEckpunkten::Speichern(TObjectStream& s) const {
  for (const TEckpunkt* e = Erster; e; e = e->Nachfolger) s.ObjektSchreiben(e);
  s.ObjektSchreiben(nullptr);
}

void TListeVonEckpunkten::Einfuegen(std::unique_ptr<TEckpunkt> eckpunkt, bool amEnde) {
  TEckpunkt* e = eckpunkt.release();
  e->Vorgaenger = e->Nachfolger = nullptr;
  if (!Erster) {
    Erster = Letzter = e;
  } else if (amEnde) {
    e->Vorgaenger = Letzter;
    Letzter->Nachfolger = e;
    Letzter = e;
  } else {
    e->Nachfolger = Erster;
    Erster->Vorgaenger = e;
    Erster = e;
  }
}

void TListeVonEckpunkten::Entfernen(TEckpunkt* eckpunkt) {
  for (TEckpunkt* e = Erster; e; e = e->Nachfolger) {
    if (e != eckpunkt) continue;
    (e->Vorgaenger ? e->Vorgaenger->Nachfolger : Erster) = e->Nachfolger;
    (e->Nachfolger ? e->Nachfolger->Vorgaenger : Letzter) = e->Vorgaenger;
    delete e;
    return;
  }
}

TEckpunkt* TListeVonEckpunkten::EckpunktBei(TPoint p) const {
  TEckpunkt* gefunden = nullptr;
  for (TEckpunkt* e = Erster; e; e = e->Nachfolger)
    if (std::abs(static_cast<long long>(e->X) - p.x) <= 3 &&
        std::abs(static_cast<long long>(e->Y) - p.y) <= 3)
      gefunden = e;
  return gefunden;
}

// --- TPfeil --------------------------------------------------------------------------------

TPfeil::TPfeil() = default;

TPfeil::TPfeil(TSymbol* quelle, TSymbolgroesse dicke, platform::gdi::DeviceContext* canvas,
               TPoint losesEnde)
    : TVisuellesObjekt(canvas, oaPfeil, dicke),
      Quelle(quelle),
      Eckpunkte(std::make_unique<TListeVonEckpunkten>()),
      ImAufbau(1),
      LosesEnde(losesEnde) {}

TPfeil::~TPfeil() = default;

void TPfeil::Laden(TObjectStream& s) {
  TVisuellesObjekt::Laden(s);
  Eckpunkte = s.BesitzLesen<TListeVonEckpunkten>();
  if (!Eckpunkte) throw EDateiBeschaedigt();
}

void TPfeil::Speichern(TObjectStream& s) const {
  TVisuellesObjekt::Speichern(s);
  s.ObjektSchreiben(Eckpunkte.get());
}

void TPfeil::VerweiseLaden(TObjectStream& s) {
  Quelle = s.VerweisLesen<TSymbol>();
  Ziel = s.VerweisLesen<TSymbol>();
}

void TPfeil::VerweiseSpeichern(TObjectStream& s) const {
  s.ObjektSchreiben(Quelle);
  s.ObjektSchreiben(Ziel);
}

void TPfeil::VerbindungenLoesen(TListeVisuellerObjekte&) {
  if (Quelle) Quelle->PfeilEntfernen(this);
  if (Ziel) Ziel->PfeilEntfernen(this);
}

std::optional<TPoint> TPfeil::Bezugspunkt() const {
  if (!GegriffenerEckpunkt) return std::nullopt;
  return GegriffenerEckpunkt->Punkt();
}

void TPfeil::EckpunktAnhaengen(TPoint p) {
  Eckpunkte->Einfuegen(std::make_unique<TEckpunkt>(p), true);
  LosesEnde = p;
}

TPoint TPfeil::LetzterPunkt() const {
  if (Eckpunkte && Eckpunkte->Letzter) return Eckpunkte->Letzter->Punkt();
  return Quelle ? Quelle->Mittelpunkt() : LosesEnde;
}

void TPfeil::ZielSetzen(TSymbol* ziel) {
  ImAufbau = 0;
  Ziel = ziel;
  Quelle->AusgangspfeilHinzufuegen(this);
  Ziel->EingangspfeilHinzufuegen(this);
}

// --- TPfeilInListe -------------------------------------------------------------------------

void TPfeilInListe::Laden(TObjectStream& s) {
  Pfeil = s.VerweisLesen<TPfeil>();
  if (!Pfeil) throw EDateiBeschaedigt();
}

void TPfeilInListe::Speichern(TObjectStream& s) const { s.ObjektSchreiben(Pfeil); }

// --- TListeVonPfeilen ----------------------------------------------------------------------

TListeVonPfeilen::~TListeVonPfeilen() { Leeren(); }

void TListeVonPfeilen::Leeren() {
  while (Erster) {
    TPfeilInListe* k = Erster;
    Erster = k->Nachfolger;
    delete k;
  }
  Letzter = nullptr;
}

void TListeVonPfeilen::Laden(TObjectStream& s) {
  Leeren();
  while (auto k = s.BesitzLesen<TPfeilInListe>()) {
    TPfeilInListe* n = k.release();
    n->Vorgaenger = Letzter;
    n->Nachfolger = nullptr;
    (Letzter ? Letzter->Nachfolger : Erster) = n;
    Letzter = n;
  }
}

void TListeVonPfeilen::Speichern(TObjectStream& s) const {
  for (const TPfeilInListe* k = Erster; k; k = k->Nachfolger) s.ObjektSchreiben(k);
  s.ObjektSchreiben(nullptr);
}

void TListeVonPfeilen::Hinzufuegen(TPfeil* pfeil) {
  auto* n = new TPfeilInListe(pfeil);
  n->Vorgaenger = Letzter;
  (Letzter ? Letzter->Nachfolger : Erster) = n;
  Letzter = n;
}

void TListeVonPfeilen::Entfernen(TPfeil* pfeil) {
  TPfeilInListe* k = Erster;
  while (k) {
    TPfeilInListe* naechster = k->Nachfolger;
    if (k->Pfeil == pfeil) {
      (k->Vorgaenger ? k->Vorgaenger->Nachfolger : Erster) = k->Nachfolger;
      (k->Nachfolger ? k->Nachfolger->Vorgaenger : Letzter) = k->Vorgaenger;
      delete k;
    }
    k = naechster;
  }
}

void TListeVonPfeilen::AlleLoeschen(TListeVisuellerObjekte& liste) {
  while (Erster) {
    TPfeil* p = Erster->Pfeil;
    Entfernen(p);
    liste.Loeschen(p);
  }
}

bool TListeVonPfeilen::Enthaelt(const TPfeil* pfeil) const {
  for (const TPfeilInListe* k = Erster; k; k = k->Nachfolger)
    if (k->Pfeil == pfeil) return true;
  return false;
}

}  // namespace wirkon::core
