// The four simplest element kinds, line, rectangle, right triangle and circle, and the drawing
// conventions every drawing kind follows: the standard pen and brush, the renderers' pen
// settings, the marks after the shape, erasing in the background colour and the distance hit.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/devicecontext.h"
#include "qubra/elements/animationselement.h"

namespace qubra {

// ---- Conventions of the drawing kinds ----

// Width 0: an invisible pen; otherwise the element's style (an unknown one draws solid), width
// and line colour.
platform::gdi::Pen Standardstift(const TAnimationselement& e);
// The fill colour; hollow for `Transparentfarbe`.
platform::gdi::Brush Standardpinsel(const TAnimationselement& e);
// `Stiftart` and `Stiftbreite` for the renderers: the style, or none for width 0.
void RendererstiftSetzen(const TAnimationselement& e);
// Whether erasing draws no outline: width 0 or style none.
bool OhneUmriss(const TAnimationselement& e);
// The erase pen: solid white of the element's width, invisible without outline.
platform::gdi::Pen Radierstift(const TAnimationselement& e);
// `Stiftart` and `Stiftbreite` for erasing with a renderer.
void RadierstiftSetzen(const TAnimationselement& e);
// White; hollow when the element has no fill, so that erasing leaves the inside alone.
platform::gdi::Brush Radierpinsel(const TAnimationselement& e);
// After the shape: the selection marks and the picked zero points' lines.
void MarkenNachDerForm(TAnimationselement& e, platform::gdi::DeviceContext& dc);
// A distance hit: selects the element and draws it at once; 0 for a hit, 255 for none.
std::uint8_t Abstandstreffer(TAnimationselement& e, platform::gdi::DeviceContext& dc,
                             bool getroffen);

// ---- Kinds ----

// Kind 12: a line from P1 to P2.
class TLinie : public TAnimationselement {
 public:
  TLinie(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
         TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  // Moves whenever a point is connected, whatever `ImBildhintergrund` holds; without a
  // connection nothing is drawn.
  void Bewegen(DC& dc) override;
  // Within 2 pixels of the segment (strictly).
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

// Kind 13, `TRechteck` of the kinds (the name holds the rectangle type here): the rectangle
// spanned by P1 and P2.
class TRechteckelement : public TAnimationselement {
 public:
  TRechteckelement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                   TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

// Kind 14: a right triangle in the rectangle P1-P2.
class TDreieck : public TAnimationselement {
 public:
  TDreieck(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
           TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

  // 1: the right angle at (P1.x, P2.y); 0: at (P2.x, P1.y).
  std::uint8_t RechterWinkelLinks = 1;
};

// Kind 21: a circle around P1 through P2.
class TKreis : public TAnimationselement {
 public:
  TKreis(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
         TElementfenster* fenster);
  void Zeichnen(DC& dc) override;
  // Paints the whole disc white, also when the circle has no fill.
  void Ausradieren(DC& dc) override;
  // Within the radius of P1.
  std::uint8_t Treffer(DC& dc, TPunkt p) override;
  void Begrenzung(TRechteck& r) const override;
  std::unique_ptr<TAnimationselement> Klonen() const override;
};

}  // namespace qubra
