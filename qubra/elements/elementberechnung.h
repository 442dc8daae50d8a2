// The recomputation of an output window's elements for one data row, in dependency order, and
// the base drawing step with stamping. The element operations themselves are members of
// TAnimationselement; this unit gives their bodies and the order of one step.
#pragma once

#include <cstdint>

namespace qubra {

class TObjektliste;
class TAnimationselement;

// The element at a list position; nullptr outside the list (where the list would clamp to
// another element).
TAnimationselement* ElementAnPosition(const TObjektliste& liste, std::int32_t index);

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
