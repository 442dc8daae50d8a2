/*
 * Implements the drawing conventions and the four basic kinds declared in the header. Each
 * Zeichnen returns at once for an invisible element, draws the shape with the standard pen and
 * brush, then adds the marks. Each Ausradieren repeats the same shape with the erase pen and
 * brush, without a visibility test, and removes the marks only when the element is selected. The
 * GDI kinds select pen and brush for a braced scope only. The circle goes through a renderer that
 * reads the global Stiftart and Stiftbreite, so these are set right before each renderer call.
 * Clones are always created selected and get the base data through GrunddatenKopieren.
 */
#include "qubra/elements/grundformen.h"

#include <algorithm>
#include <array>
#include <limits>

#include "qubra/base/qubglob.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"

namespace qubra {

namespace gdi = platform::gdi;

namespace {

// Styles 0 to 5 map one to one onto the pen style enumeration; any larger value, for example 9
// from a damaged file, draws solid.
gdi::PenStyle Stil(std::uint8_t art) {
  return art <= 5 ? static_cast<gdi::PenStyle>(art) : gdi::PenStyle::Solid;
}

gdi::Point Pkt(TPunkt p) { return {p.x, p.y}; }

// RechteckAusPunkten orders the corners first, so P2 may lie left of or above P1.
void Rechteckform(gdi::DeviceContext& dc, const TAnimationselement& e) {
  const TRechteck r = RechteckAusPunkten(e.P1.x, e.P1.y, e.P2.x, e.P2.y);
  dc.rectangle(r.left, r.top, r.right, r.bottom);
}

// The result is P1, P2 and the right-angle corner. For example, P1 (0,0) and P2 (10,20) give the
// corner (0,20) with the flag 1 and (10,0) with 0.
std::array<gdi::Point, 3> Dreieckspunkte(const TDreieck& d) {
  if (d.RechterWinkelLinks == 1) return {Pkt(d.P1), Pkt(d.P2), gdi::Point{d.P1.x, d.P2.y}};
  return {Pkt(d.P1), gdi::Point{d.P2.x, d.P1.y}, Pkt(d.P2)};
}

}  // namespace

// ---- Conventions ----

gdi::Pen Standardstift(const TAnimationselement& e) {
  // The invisible pen still carries width 1 and the line colour; only its style makes it
  // disappear.
  if (e.Linienbreite == 0) return gdi::Pen(gdi::PenStyle::Null, 1, e.Linienfarbe);
  return gdi::Pen(Stil(e.Linienart), e.Linienbreite, e.Linienfarbe);
}

gdi::Brush Standardpinsel(const TAnimationselement& e) {
  return e.Fuellfarbe == Transparentfarbe ? gdi::Brush::null() : gdi::Brush(e.Fuellfarbe);
}

void RendererstiftSetzen(const TAnimationselement& e) {
  // The renderers read these globals, not a selected pen, so they must be set right before each
  // renderer call; 5 is the style without outline, as in OhneUmriss.
  Stiftart = e.Linienbreite > 0 ? static_cast<int>(Stil(e.Linienart)) : 5;
  Stiftbreite = e.Linienbreite;
}

bool OhneUmriss(const TAnimationselement& e) { return e.Linienbreite == 0 || e.Linienart == 5; }

gdi::Pen Radierstift(const TAnimationselement& e) {
  // Erasing covers exactly what the drawing touched: no outline drawn means none erased, otherwise
  // the full width in white.
  if (OhneUmriss(e)) return gdi::Pen(gdi::PenStyle::Null, 1, FarbeWeiss);
  return gdi::Pen(gdi::PenStyle::Solid, e.Linienbreite, FarbeWeiss);
}

void RadierstiftSetzen(const TAnimationselement& e) {
  Stiftart = OhneUmriss(e) ? 5 : 0;
  Stiftbreite = e.Linienbreite;
}

gdi::Brush Radierpinsel(const TAnimationselement& e) {
  return e.Fuellfarbe == Transparentfarbe ? gdi::Brush::null() : gdi::Brush(FarbeWeiss);
}

void MarkenNachDerForm(TAnimationselement& e, gdi::DeviceContext& dc) {
  // The marks come after the shape so that the shape does not paint over them; zero point lines
  // are drawn with 2 for P1 and 3 for P2.
  if (e.Ausgewaehlt) e.MarkenZeichnen(dc);
  if (e.NullpunktP1Gewaehlt) e.NullpunktLinienZeichnen(dc, 2);
  if (e.NullpunktP2Gewaehlt) e.NullpunktLinienZeichnen(dc, 3);
}

std::uint8_t Abstandstreffer(TAnimationselement& e, gdi::DeviceContext& dc, bool getroffen) {
  if (!getroffen) return 255;
  // The immediate redraw shows the selection marks, which Zeichnen adds because Ausgewaehlt is now
  // set.
  e.Ausgewaehlt = 1;
  e.Zeichnen(dc);
  return 0;
}

// ---- Kind 12 ----

TLinie::TLinie(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
               TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etLinie;
  ImBildhintergrund = 1;
}

void TLinie::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  {
    // The braces end the pen's selection before MarkenNachDerForm draws.
    auto stift = dc.use(Standardstift(*this));
    dc.moveTo(Pkt(P1));
    dc.lineTo(Pkt(P2));
  }
  MarkenNachDerForm(*this, dc);
}

void TLinie::Ausradieren(DC& dc) {
  {
    auto stift = dc.use(Radierstift(*this));
    dc.moveTo(Pkt(P1));
    dc.lineTo(Pkt(P2));
  }
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

void TLinie::Bewegen(DC& dc) {
  if (!Sichtbar) return;
  // The caller has already moved P1 and P2; the old points come back so that the erase hits the
  // place last drawn.
  const TPunkt neu1 = P1, neu2 = P2;
  P1 = P1Alt;
  P2 = P2Alt;
  // With both points fixed, the line stays at its old points and is neither erased nor redrawn.
  if (VerbindungP1->Art == vaFixiert && VerbindungP2->Art == vaFixiert) return;
  // The erase is skipped when drawing is buffered or any bit of Stempel lies in Stempelmaske.
  if (!GepuffertZeichnen() && (Stempel & Stempelmaske) == 0) Ausradieren(dc);
  P1 = neu1;
  P2 = neu2;
  Zeichnen(dc);
}

std::uint8_t TLinie::Treffer(DC& dc, TPunkt p) {
  return Abstandstreffer(*this, dc, StreckenAbstand(P1, P2, p) < 2.0);
}

std::unique_ptr<TAnimationselement> TLinie::Klonen() const {
  // A clone is always created selected, whatever the source's state; GrunddatenKopieren then
  // brings over the base data.
  auto kopie = std::make_unique<TLinie>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(kopie.get());
  return kopie;
}

// ---- Kind 13 ----

TRechteckelement::TRechteckelement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                                   bool ausgewaehlt, TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etRechteck;
  ImBildhintergrund = 1;
}

void TRechteckelement::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  {
    auto stift = dc.use(Standardstift(*this));
    auto pinsel = dc.use(Standardpinsel(*this));
    Rechteckform(dc, *this);
  }
  MarkenNachDerForm(*this, dc);
}

void TRechteckelement::Ausradieren(DC& dc) {
  {
    auto stift = dc.use(Radierstift(*this));
    auto pinsel = dc.use(Radierpinsel(*this));
    Rechteckform(dc, *this);
  }
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::unique_ptr<TAnimationselement> TRechteckelement::Klonen() const {
  auto kopie = std::make_unique<TRechteckelement>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(kopie.get());
  return kopie;
}

// ---- Kind 14 ----

TDreieck::TDreieck(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                   TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etDreieck;
  ImBildhintergrund = 1;
  RechterWinkelLinks = 1;
}

void TDreieck::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  {
    auto stift = dc.use(Standardstift(*this));
    auto pinsel = dc.use(Standardpinsel(*this));
    dc.polygon(Dreieckspunkte(*this));
  }
  MarkenNachDerForm(*this, dc);
}

void TDreieck::Ausradieren(DC& dc) {
  {
    auto stift = dc.use(Radierstift(*this));
    auto pinsel = dc.use(Radierpinsel(*this));
    dc.polygon(Dreieckspunkte(*this));
  }
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::uint8_t TDreieck::Treffer(DC& dc, TPunkt p) {
  // A point outside the spanning rectangle can never lie in the triangle, so the exact test runs
  // only inside it.
  const TRechteck r = RechteckAusPunkten(P1.x, P1.y, P2.x, P2.y);
  if (!PunktInnerhalb(p, r)) return 255;
  // The coordinates are copied to 64 bits so that differences of int32 coordinates cannot
  // overflow.
  const std::int64_t x = p.x, y = p.y;
  const std::int64_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
  // On a horizontal border this flag selects the bottom line when the right angle is at the left
  // and P1.x <= P2.x, and the top line otherwise.
  const bool linksUnten = RechterWinkelLinks == 1 && P1.x <= P2.x;
  bool getroffen;
  if (x == P1.x || x == P2.x || y == P1.y || y == P2.y) {
    // On a border line of the rectangle: decided without division, as the rule always was
    // (so a border line away from the triangle may count as well).
    getroffen = x == P1.x || x == P2.x || (y == b && linksUnten) || (y == t && !linksUnten);
  } else {
    // Strictly inside: on the right angle's side of the diagonal P1-P2, or on it. The
    // quotients are compared crosswise; every factor is positive here and the products fit.
    const TPunkt c = RechterWinkelLinks == 1 ? TPunkt{P1.x, P2.y} : TPunkt{P2.x, P1.y};
    // Example: for the rectangle (0,0) to (10,10) with the corner at (0,10), the point (3,5) gives
    // q1 = 30 and q2 = 50, a hit; (7,2) gives 70 and 20, no hit. The 128-bit products hold
    // differences near 2^33 multiplied together.
    const __int128 q1 = static_cast<__int128>(x - l) * (b - t);
    const __int128 q2 = static_cast<__int128>(rr - l) * (y - t);
    const __int128 q3 = static_cast<__int128>(b - y) * (rr - l);
    // A corner at bottom left or top right puts the diagonal from top left to bottom right and
    // compares with q2; the other two corners put it from bottom left to top right and compare
    // with q3.
    if (c.x == l && c.y == b)
      getroffen = q1 <= q2;
    else if (c.x == rr && c.y == t)
      getroffen = q1 >= q2;
    else if (c.x == l && c.y == t)
      getroffen = q1 <= q3;
    else
      getroffen = q1 >= q3;
  }
  if (!getroffen) return 255;
  // Inside the triangle, the base's test decides, and its result is returned.
  return TAnimationselement::Treffer(dc, p);
}

std::unique_ptr<TAnimationselement> TDreieck::Klonen() const {
  auto kopie = std::make_unique<TDreieck>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(kopie.get());
  // The orientation is not part of the base data and is copied separately.
  kopie->RechterWinkelLinks = RechterWinkelLinks;
  return kopie;
}

// ---- Kind 21 ----

TKreis::TKreis(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
               TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etKreis;
  ImBildhintergrund = 1;
}

void TKreis::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  // The circle is drawn by a renderer that takes its pen from the globals set here, not from a
  // selected GDI pen.
  RendererstiftSetzen(*this);
  KreisZeichnen(dc, P1, P2, Fuellfarbe, Linienfarbe);
  MarkenNachDerForm(*this, dc);
}

void TKreis::Ausradieren(DC& dc) {
  RadierstiftSetzen(*this);
  KreisZeichnen(dc, P1, P2, FarbeWeiss, FarbeWeiss);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::uint8_t TKreis::Treffer(DC& dc, TPunkt p) {
  return Abstandstreffer(*this, dc, PunktAbstand(P1, p) <= Kreisradius(P1, P2));
}

void TKreis::Begrenzung(TRechteck& r) const {
  // The radius is 64-bit, so P1 plus or minus the radius is formed without int32 overflow before
  // Int32 converts it.
  const std::int64_t radius = Kreisradius(P1, P2);
  r.left = Int32(P1.x - radius);
  r.top = Int32(P1.y - radius);
  r.right = Int32(P1.x + radius);
  r.bottom = Int32(P1.y + radius);
}

std::unique_ptr<TAnimationselement> TKreis::Klonen() const {
  auto kopie = std::make_unique<TKreis>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(kopie.get());
  return kopie;
}

}  // namespace qubra
