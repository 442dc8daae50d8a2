// What an animation element sees of the output window that holds it. The output window
// implements this view; the element reads nothing else of it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/lvutils.h"

namespace qubra {

class TObjektliste;
class TAnimationselement;

class TElementfenster {
 public:
  virtual ~TElementfenster() = default;

  // The elements in drawing order; a position in it is an element's identity in the window.
  virtual TObjektliste& Elemente() = 0;
  // The group that new elements join.
  virtual std::int32_t AktuelleGruppe() const = 0;
  // The mouse tool; 0 when the window only selects.
  virtual std::int32_t Werkzeug() const = 0;
  virtual TAnimationselement* AktuellesElement() const = 0;
  virtual void AktuellesElementSetzen(TAnimationselement* e) = 0;
  // Deselects every element of the window.
  virtual void AuswahlAufheben() = 0;
  // Arms the zero-point tool: the next click sets the absolute zero point and the tool
  // returns to 0.
  virtual void AbsolutenNullpunktWaehlen() = 0;
  // A device context on the window's own client area; nullptr while it has none.
  virtual std::unique_ptr<platform::gdi::DeviceContext> Leinwand() { return nullptr; }
  // The list position of the element whose point is the master point, -1 none, and that
  // point's code (0 P1, 1 P2, 2 a row vector's P3).
  virtual std::int32_t Masterelement() const { return -1; }
  virtual std::uint8_t Masterpunkt() const { return 0; }
  // The work canvas of buffered painting; nullptr while the window has none.
  virtual platform::gdi::DeviceContext* Arbeitscanvas() { return nullptr; }
  // List positions of the elements whose graph axes the properties dialog shows, -1 none.
  virtual std::int32_t GraphbezugX() const { return -1; }
  virtual std::int32_t GraphbezugY() const { return -1; }
  // Where the mouse button went down for the drag under way.
  virtual TPunkt Druckpunkt() const { return {}; }
  // Invalidates the rectangle with erasing: the next paint fills it white and redraws it.
  virtual void RechteckInvalidieren(const platform::gdi::Rect&) {}
};

}  // namespace qubra
