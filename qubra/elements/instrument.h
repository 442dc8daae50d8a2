// The layer shared by the instrument kinds (29 to 33): a rectangle from P1 (top left) to P2
// (bottom right) that shows a frame with eight grips when selected, drags as an inverted outline
// and grows or shrinks with Shift and the arrow keys.
#pragma once

#include <cstdint>

#include "qubra/elements/animationselement.h"

namespace qubra {

// Handle codes of the window's drag tools that the frame reports.
inline constexpr std::int32_t gcSenkrecht = 0;
inline constexpr std::int32_t gcWaagerecht = 1;
inline constexpr std::int32_t gcBeide = 2;
inline constexpr std::int32_t gcObenRechts = 3;
inline constexpr std::int32_t gcUntenLinks = 4;

class TInstrument : public TAnimationselement {
 public:
  using TAnimationselement::TAnimationselement;

  // Silver frame; aqua, blue or lime when the element carries the window's graph axes shown by
  // the properties dialog (both, x only, y only); then the name.
  void MarkenZeichnen(DC& dc) override;
  // The frame in white.
  void MarkenAusradieren(DC& dc) override;
  // The frame's bars and corners (see the table in the unit); the two corners that move one
  // coordinate of each point return no point (nullptr).
  bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) override;
  // Both draw the outline inverted, so the second call removes what the first drew.
  void ZiehbildZeichnen(DC& dc) override;
  void ZiehbildAusradieren(DC& dc) override;
  // With `groesseAendern` P2 moves and P1 stays; otherwise the base's drag.
  void Ziehen(DC& dc, std::int32_t dx, std::int32_t dy, bool groesseAendern = false) override;

  // The frame colour by the window's graph references.
  TFarbe Rahmenfarbe() const;
};

}  // namespace qubra
