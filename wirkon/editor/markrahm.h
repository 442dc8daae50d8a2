// The dotted selection frame the mouse drags over the diagram; drawn inverting, so drawing it
// twice removes it.
#pragma once

#include "wirkon/core/utility.h"

namespace platform::gdi {
class DeviceContext;
}

namespace wirkon::editor {

class TMarkierungsRahmen {
 public:
  TMarkierungsRahmen(int x, platform::gdi::DeviceContext* canvas, int y);

  void Zeichnen();
  void EckeSetzen(int x, int y);
  void Entfernen() { Zeichnen(); }
  // The dragged rectangle (not normalised).
  core::TRect Rechteck() const { return core::TRect{X, Y, X + Breite, Y + Hoehe}; }

  platform::gdi::DeviceContext* Canvas;
  int X;
  int Y;
  int Breite = 0;
  int Hoehe = 0;
};

}  // namespace wirkon::editor
