// The recomputation of an output window's elements for one data row, in dependency order, and
// the base drawing step with stamping. The element operations themselves are members of
// TAnimationselement; this unit gives their bodies and the order of one step.
#pragma once

#include <cstdint>

namespace qubra {

class TObjektliste;
class TAnimationselement;
class TPunktverbindung;

// The element at a list position; nullptr outside the list (where the list would clamp to
// another element).
TAnimationselement* ElementAnPosition(const TObjektliste& liste, std::int32_t index);

// Point i (0 P1, 1 P2) of e from its connection; a relativ point moves from its place at the
// step's start.
void PunktNeuBerechnen(TAnimationselement& e, int i);
// Brings an element reached through a reference to this step first: absolut/relativ, followers,
// constant shape, own references.
void ElementVorausberechnen(TAnimationselement& e);
// Another element that the connection refers to is brought to this step first.
void BezugZuerstBerechnen(TAnimationselement& e, const TPunktverbindung& v);
// P1 alone from an absolut or relativ connection, an element it takes its zero point from
// computed first: for kinds whose P2 is computed with the followers.
void P1AbsolutRelativBerechnen(TAnimationselement& e);
// Ties the connection's zero point to point `code` of the element at `index` in e's window (where
// that element lacks the point, the zero point stays) and notes e's reference offsets.
void NullpunktAnElementSetzen(TAnimationselement& e, TPunktverbindung& v, std::int32_t index,
                              std::uint8_t code);

// Keeps an element's cycle guard set for the time of one computation; `frei()` is false when the
// element is already being computed, and then the computation is skipped.
class TBerechnungswache {
 public:
  explicit TBerechnungswache(TAnimationselement& e);
  ~TBerechnungswache();
  TBerechnungswache(const TBerechnungswache&) = delete;
  TBerechnungswache& operator=(const TBerechnungswache&) = delete;
  bool frei() const { return frei_; }

 private:
  TAnimationselement& e_;
  bool frei_;
};

// The row vector's own start of a step (its third point, items and item count with the two
// points); it implements this, and the step calls it in place of `PositionMerken`.
class TAltePositionen {
 public:
  virtual ~TAltePositionen() = default;
  virtual void AltePositionenMerken() = 0;
};

// One data row for every element of the list, each stage over the whole list before the next:
// old positions, absolut/relativ, followers, constant shape, own references, then the row
// vectors' step end. Drawing is left to the window. Allocates nothing.
void ElementeNeuBerechnen(const TObjektliste& elemente);

}  // namespace qubra
