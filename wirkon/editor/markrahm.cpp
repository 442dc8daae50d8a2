/*
 * A dotted frame drawn with the NOT raster op, so drawing it twice restores the pixels; to move
 * the corner, call Entfernen, then EckeSetzen, then Zeichnen.
 */
#include "wirkon/editor/markrahm.h"

#include "platform/gdi/devicecontext.h"

namespace wirkon::editor {

namespace gdi = platform::gdi;

TMarkierungsRahmen::TMarkierungsRahmen(int x, gdi::DeviceContext* canvas, int y)
    : Canvas(canvas), X(x), Y(y) {}

void TMarkierungsRahmen::Zeichnen() {
  // A frame of zero width and height draws nothing.
  if (!Canvas || (Breite == 0 && Hoehe == 0)) return;
  auto brush = Canvas->selectBrush(gdi::Brush::null());
  auto pen = Canvas->selectPen(gdi::Pen(gdi::PenStyle::Dot, 1, gdi::color::black));
  auto rop = Canvas->setROP2(gdi::Rop2::Not);
  Canvas->rectangle(X, Y, X + Breite - 1, Y + Hoehe - 1);
  Canvas->setROP2(rop);
  Canvas->selectPen(pen);
  Canvas->selectBrush(brush);
}

void TMarkierungsRahmen::EckeSetzen(int x, int y) {
  Breite = x - X;
  Hoehe = y - Y;
}

}  // namespace wirkon::editor
