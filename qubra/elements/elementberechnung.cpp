/*
 * Computes every element's points for one data row. ElementeNeuBerechnen first saves each
 * element's current points, then runs each stage over the whole list before the next:
 * absolute/relative, followers, constant shape and own references. The stages are
 * TAnimationselement members. When a point depends on another element, that element is first
 * brought to this step through ElementVorausberechnen. The InBerechnung flag, held by
 * TBerechnungswache, makes an element that is reached again while it is being computed skip the
 * nested pass, which breaks reference cycles. Relative points restart from P1Alt/P2Alt, so
 * computing them more than once in a step moves them only once.
 */
#include "qubra/elements/elementberechnung.h"

#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"

namespace qubra {

namespace {

// Index 0 selects P1; any other value selects P2.
TPunkt& Punkt(TAnimationselement& e, int i) { return i == 0 ? e.P1 : e.P2; }
TPunktverbindung& VerbindungVon(TAnimationselement& e, int i) {
  // Both connection pointers are dereferenced without a check, so every element must have both
  // connections.
  return i == 0 ? *e.VerbindungP1 : *e.VerbindungP2;
}

// Before point i is computed from its reference: the element's other point when it refers to
// its own element, the referenced element otherwise.
void ZielZuerst(TAnimationselement& e, const TPunktverbindung& v, int i) {
  // When the point refers to its own element, only the other point (1 - i) is recomputed directly.
  // The element's guard is already held, so a full pass over e would be skipped anyway.
  TAnimationselement* ziel = v.Bezugselement();
  if (ziel == &e)
    PunktNeuBerechnen(e, 1 - i);
  else if (ziel)
    ElementVorausberechnen(*ziel);
}

}  // namespace

// A relativ point moves from where it stood when the step began, so a point computed again in
// the same step (for a reference, or in its own turn) moves once.
void PunktNeuBerechnen(TAnimationselement& e, int i) {
  TPunktverbindung& v = VerbindungVon(e, i);
  TPunkt& p = Punkt(e, i);
  // Resetting to the step's start before PunktBerechnen keeps a second computation in the same
  // step from adding the movement twice.
  if (v.Art == vaRelativ) p = i == 0 ? e.P1Alt : e.P2Alt;
  v.PunktBerechnen(p);
}

void ElementVorausberechnen(TAnimationselement& e) {
  // Same stage order as ElementeNeuBerechnen, applied to one element only.
  e.AbsolutRelativBerechnen();
  e.NachlaeuferBerechnen();
  e.KonstanteFormAnwenden();
  e.EigenbezugBerechnen();
}

void BezugZuerstBerechnen(TAnimationselement& e, const TPunktverbindung& v) {
  TAnimationselement* ziel = v.Bezugselement();
  // The element itself is skipped: it is the one being computed.
  if (ziel && ziel != &e) ElementVorausberechnen(*ziel);
}

void P1AbsolutRelativBerechnen(TAnimationselement& e) {
  const TBerechnungswache b(e);
  // Already under computation higher up the call chain: P1 keeps its current value.
  if (!b.frei()) return;
  const TPunktverbindung& v = *e.VerbindungP1;
  if (v.Art == vaRelativ) {
    PunktNeuBerechnen(e, 0);
  } else if (v.Art == vaAbsolut) {
    if (v.HatRelativenNullpunkt()) BezugZuerstBerechnen(e, v);
    PunktNeuBerechnen(e, 0);
  }
}

TBerechnungswache::TBerechnungswache(TAnimationselement& e) : e_(e), frei_(e.InBerechnung == 0) {
  // Only the guard that set the flag clears it again, so nested guards on the same element leave
  // it set until the outermost guard ends.
  if (frei_) e_.InBerechnung = 1;
}

TBerechnungswache::~TBerechnungswache() {
  if (frei_) e_.InBerechnung = 0;
}

TAnimationselement* ElementAnPosition(const TObjektliste& liste, std::int32_t index) {
  // -1 (no reference) and any stale index past the end give nullptr.
  if (index < 0 || index >= liste.Anzahl()) return nullptr;
  return liste.ElementAls<TAnimationselement>(index);
}

void TAnimationselement::PositionMerken() {
  P1Alt = P1;
  P2Alt = P2;
}

void TAnimationselement::AbsolutRelativBerechnen() {
  const TBerechnungswache b(*this);
  if (!b.frei()) return;
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = VerbindungVon(*this, i);
    if (v.Art == vaRelativ) {
      PunktNeuBerechnen(*this, i);
    } else if (v.Art == vaAbsolut) {
      if (v.HatRelativenNullpunkt()) ZielZuerst(*this, v, i);
      PunktNeuBerechnen(*this, i);
    }
  }
}

void TAnimationselement::NachlaeuferBerechnen() {
  const TBerechnungswache b(*this);
  if (!b.frei()) return;
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = VerbindungVon(*this, i);
    if (v.Art != vaNachlaeufer) continue;
    // Only a follower with a reference index other than -1 brings its target up first.
    if (v.BezugIndex != -1) ZielZuerst(*this, v, i);
    PunktNeuBerechnen(*this, i);
  }
}

void TAnimationselement::KonstanteFormAnwenden() {
  const TPunktverbindung& v1 = *VerbindungP1;
  const TPunktverbindung& v2 = *VerbindungP2;
  // P1 takes precedence: when both connections have constant shape, only P1 is derived from P2 and
  // P2 is left as it is.
  if (v1.Art == vaKonstForm)
    P1 = {KoordinateVersetzt(P2.x, v1.VersatzX), KoordinateVersetzt(P2.y, v1.VersatzY)};
  else if (v2.Art == vaKonstForm)
    P2 = {KoordinateVersetzt(P1.x, v2.VersatzX), KoordinateVersetzt(P1.y, v2.VersatzY)};
}

void TAnimationselement::EigenbezugBerechnen() {
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = VerbindungVon(*this, i);
    // This stage runs after followers and constant shape, so a point tied to its own element's
    // other point sees that point's final value for the step.
    if ((v.Art == vaAbsolut || v.Art == vaNachlaeufer) && v.BezugIstReferenz() &&
        v.Bezugselement() == this)
      PunktNeuBerechnen(*this, i);
  }
}

void TAnimationselement::KonstanteFormMerken() {
  if (VerbindungP1->Art == vaKonstForm) {
    // The difference is taken in 64 bits, so two extreme int32 coordinates cannot overflow before
    // Auf16Bit fits it to 16 bits. Example: P1 (80, 60), P2 (100, 50) gives VersatzX -20, VersatzY
    // 10.
    VerbindungP1->VersatzX = Auf16Bit(std::int64_t{P1.x} - P2.x);
    VerbindungP1->VersatzY = Auf16Bit(std::int64_t{P1.y} - P2.y);
  }
  if (VerbindungP2->Art == vaKonstForm) {
    VerbindungP2->VersatzX = Auf16Bit(std::int64_t{P2.x} - P1.x);
    VerbindungP2->VersatzY = Auf16Bit(std::int64_t{P2.y} - P1.y);
  }
}

void TAnimationselement::BezugsversatzMerken(const TObjektliste& liste) {
  for (int i = 0; i < 2; ++i) {
    TPunktverbindung& v = VerbindungVon(*this, i);
    // A connection without a reference, an index outside the list, or a target lacking point
    // BezugPunkt all lead to BezugLoesen.
    TAnimationselement* e = v.BezugIstReferenz() ? ElementAnPosition(liste, v.BezugIndex) : nullptr;
    const TPunkt* ziel = e ? e->PunktAdresse(v.BezugPunkt) : nullptr;
    if (!ziel) {
      // Unresolved: the point stays where it is until a later preparation resolves it.
      v.BezugLoesen();
      continue;
    }
    const TPunkt p = Punkt(*this, i);
    // Offset = own point minus target point. Example: own (120, 40), target (100, 50) gives (20,
    // -10).
    v.VersatzX = Auf16Bit(std::int64_t{p.x} - ziel->x);
    v.VersatzY = Auf16Bit(std::int64_t{p.y} - ziel->y);
    v.BezugSetzen(e->Anker, ziel);
  }
}

void TAnimationselement::RelNullpunkteNachfuehren() {
  if (!Fenster) return;
  const TObjektliste& liste = Fenster->Elemente();
  // -1 when the element is not in its window's list; then nothing refers to it.
  const int eigene = liste.IndexVon(this);
  if (eigene < 0) return;
  for (int k = 0; k < liste.Anzahl(); ++k) {
    auto* e = liste.ElementAls<TAnimationselement>(k);
    for (std::uint8_t code = 1; code <= 3; ++code) {
      // Codes 1 to 3; Verbindung returns null where an element lacks that connection, and that
      // code is skipped.
      TPunktverbindung* c = e->Verbindung(code);
      if (!c || !c->HatRelativenNullpunkt() || c->BezugIndex != eigene) continue;
      const TPunkt* p = PunktAdresse(c->BezugPunkt);
      if (!p) continue;
      // The zero point moves to this element's current point; KonstanteUebernehmen then lets the
      // referring element take up the change.
      c->NullpunktX = Auf16Bit(p->x);
      c->NullpunktY = Auf16Bit(p->y);
      e->KonstanteUebernehmen();
    }
  }
}

void TAnimationselement::Bewegen(DC& dc) {
  // Returns before P1/P2 are touched, so with buffered painting the points keep their new values.
  if (!Sichtbar || GepuffertZeichnen()) return;
  const TPunkt neu1 = P1, neu2 = P2;
  // The old points are restored first so that Ausradieren erases where the element was drawn.
  P1 = P1Alt;
  P2 = P2Alt;
  // Kept in the picture background: the element stays where the step found it.
  if (ImBildhintergrund) return;
  // When Stempel has any bit of Stempelmaske set, the old image is not erased and stays on the
  // canvas.
  if ((Stempel & Stempelmaske) == 0) Ausradieren(dc);
  P1 = neu1;
  P2 = neu2;
  Zeichnen(dc);
}

void ElementeNeuBerechnen(const TObjektliste& elemente) {
  const int n = elemente.Anzahl();
  auto an = [&elemente](int i) { return elemente.ElementAls<TAnimationselement>(i); };
  for (int i = 0; i < n; ++i) {
    TAnimationselement* e = an(i);
    // Only row vectors are cast. A row vector that does not implement TAltePositionen falls back
    // to PositionMerken.
    auto* reihenvektor = e->Typ == etReihenvektor ? dynamic_cast<TAltePositionen*>(e) : nullptr;
    if (reihenvektor)
      reihenvektor->AltePositionenMerken();
    else
      e->PositionMerken();
  }
  // Finishing a stage for the whole list first means that, for example, every follower sees the
  // absolute/relative results of all elements, not only of those earlier in the list.
  for (int i = 0; i < n; ++i) an(i)->AbsolutRelativBerechnen();
  for (int i = 0; i < n; ++i) an(i)->NachlaeuferBerechnen();
  for (int i = 0; i < n; ++i) an(i)->KonstanteFormAnwenden();
  for (int i = 0; i < n; ++i) an(i)->EigenbezugBerechnen();
  // Row vectors finish their step only after every stage has run for all elements.
  for (int i = 0; i < n; ++i)
    if (an(i)->Typ == etReihenvektor) an(i)->SchrittNachbereiten();
}

}  // namespace qubra
