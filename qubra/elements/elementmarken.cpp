/*
 * Draws, erases and hit-tests the editing marks of an element's points. Each point gets a mark
 * shaped by its connection kind. Around the marks it adds the element's name, an arrow on the
 * window's master point, dotted lines to user zero points and to follower targets, and the
 * zero-point images. The images are built once, on first use, into function-local statics. Marks
 * go to the given device context; during buffered painting, the master arrow and the zero-point
 * lines and images go to the window's work canvas instead. Erasing fills point marks white and
 * invalidates the areas of lines and images for repainting. Selection state (P1Gewaehlt,
 * NullpunktP1Gewaehlt and so on) is set by Treffer, ImRechteck and GriffTreffer, then read by
 * drawing and by Verschieben/Ziehen.
 */
#include "qubra/elements/elementmarken.h"

#include <algorithm>
#include <limits>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"

namespace qubra {

namespace gdi = platform::gdi;

namespace {

// Marks of points far out lie off any window; their coordinates stop far outside instead of
// leaving int32 (the renderers raise the range error there, also for a text's outline).
constexpr std::int64_t kFern = std::int64_t{1} << 30;
std::int32_t BisFern(std::int64_t v) {
  // Example: x = 2147483647 plus 3, computed in 64 bits, is clamped to 1073741824.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kFern, kFern));
}

gdi::Rect Rechteck(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
  return gdi::Rect{Int32(l), Int32(t), Int32(r), Int32(b)};
}

// The rectangle spanned by two points with both of them inside, so that it covers a line
// between them (right and bottom edges are excluded).
gdi::Rect Aufgespannt(TPunkt a, TPunkt b) {
  // The +1 is needed because the right and bottom edges are excluded. Example: a (5, 8), b (2, 3)
  // gives (2, 3, 6, 9).
  return Rechteck(std::min(a.x, b.x), std::min(a.y, b.y), std::int64_t{std::max(a.x, b.x)} + 1,
                  std::int64_t{std::max(a.y, b.y)} + 1);
}

// An unset colour setting (null) falls back to the built-in default.
TFarbe Einstellung(const TFarbe* farbe, TFarbe vorgabe) { return farbe ? *farbe : vorgabe; }

bool HatNutzernullpunkt(const TPunktverbindung& v) {
  // A user zero point is an absolute connection whose zero point is not automatic. BezugIndex -1
  // makes it absolute; any other index ties it to an element.
  return v.Art == vaAbsolut && v.AutoNullpunkt == 0;
}
bool HatAbsolutenNutzernullpunkt(const TPunktverbindung& v) {
  return HatNutzernullpunkt(v) && v.BezugIndex == -1;
}

TPunkt Nullpunkt(const TPunktverbindung& v) { return {v.NullpunktX, v.NullpunktY}; }

// A point of the element by its code; false when the element has no such point (PunktHolen
// then leaves its argument as it was, which two different seeds reveal).
bool PunktVon(const TAnimationselement& e, std::uint8_t code, TPunkt& p) {
  // For a valid code both calls write the same point; for an unknown code a stays (0, 0) and b
  // stays (1, 1), so they differ.
  TPunkt a{0, 0}, b{1, 1};
  e.PunktHolen(a, code);
  e.PunktHolen(b, code);
  if (!(a == b)) return false;
  p = a;
  return true;
}

// The point that a follower connection follows, read from the window's list.
bool Folgepunkt(const TAnimationselement& e, const TPunktverbindung& v, TPunkt& p) {
  if (!e.Fenster) return false;
  // A reference of -1 or outside the list yields no target, and so no line.
  const TAnimationselement* ziel = ElementAnPosition(e.Fenster->Elemente(), v.BezugIndex);
  return ziel && PunktVon(*ziel, v.BezugPunkt, p);
}

// The element is its window's master element: where its master point lies.
bool Masterpunkt(const TAnimationselement& e, TPunkt& p) {
  if (!e.Fenster) return false;
  // Only the element at the window's master position draws the arrow.
  if (ElementAnPosition(e.Fenster->Elemente(), e.Fenster->Masterelement()) != &e) return false;
  return PunktVon(e, e.Fenster->Masterpunkt(), p);
}

// The kinds that show only P1.
bool EinPunktTyp(std::uint8_t typ) {
  return typ == etVideo || typ == etBitmap || typ == etText || typ == etBenutzerBitmap;
}

// Buffered painting draws the zero-point lines and the marks on the work canvas.
gdi::DeviceContext& Markenziel(const TAnimationselement& e, gdi::DeviceContext& dc) {
  // A window without a work canvas gets the marks on dc.
  if (GepuffertZeichnen() && e.Fenster)
    if (gdi::DeviceContext* arbeit = e.Fenster->Arbeitscanvas()) return *arbeit;
  return dc;
}

void Linie(gdi::DeviceContext& dc, TPunkt a, TPunkt b) {
  dc.moveTo(a.x, a.y);
  dc.lineTo(b.x, b.y);
}

gdi::Bitmap NullpunktBild(TFarbe farbe) {
  // The white ground becomes transparent when BitmapTransparentKopieren copies it with FarbeWeiss,
  // leaving only the lines.
  gdi::Bitmap bild(19, 14, FarbeWeiss);
  gdi::DeviceContext dc(bild);
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, farbe));
  auto pinsel = dc.use(gdi::Brush::null());
  // Two axes from the zero point at (2, 2) with their arrow heads, and a ring around it.
  dc.polyline({{0, 2}, {19, 2}});
  dc.polyline({{14, 0}, {18, 2}, {13, 5}});
  dc.polyline({{2, 0}, {2, 14}});
  dc.polyline({{0, 9}, {2, 13}, {5, 8}});
  // The null brush leaves the ring unfilled.
  dc.ellipse(0, 0, 5, 5);
  return bild;
}

// The mark being placed: the zero-point axes in red from (3, 3), the point in a square.
gdi::Bitmap NullpunktmarkeBild() {
  gdi::Bitmap bild(21, 17, FarbeWeiss);
  gdi::DeviceContext dc(bild);
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeRot));
  auto pinsel = dc.use(gdi::Brush::null());
  dc.polyline({{0, 3}, {21, 3}});
  dc.polyline({{16, 0}, {20, 3}, {15, 7}});
  dc.polyline({{3, 0}, {3, 17}});
  dc.polyline({{0, 12}, {3, 16}, {7, 11}});
  dc.rectangle(0, 0, 7, 7);
  return bild;
}

gdi::Bitmap MasterpunktBild() {
  gdi::Bitmap bild(12, 11, FarbeWeiss);
  gdi::DeviceContext dc(bild);
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeRot));
  // The red brush fills the head; the two neighbouring polylines make the shaft two pixels wide.
  auto pinsel = dc.use(gdi::Brush(FarbeRot));
  // An arrow from the lower left whose tip touches the point at (10, 2).
  dc.polygon({{10, 2}, {5, 2}, {10, 7}});
  dc.polyline({{0, 10}, {8, 2}});
  dc.polyline({{1, 10}, {9, 2}});
  return bild;
}

}  // namespace

// ---- Free marker routines ----

void PunktmarkenRechteck(TPunkt p, TRechteck& r) {
  // A square reaching 3 pixels each side of the point; GriffTreffer uses it as the handle area.
  r.left = Int32(std::int64_t{p.x} - 3);
  r.top = Int32(std::int64_t{p.y} - 3);
  r.right = Int32(std::int64_t{p.x} + 3);
  r.bottom = Int32(std::int64_t{p.y} + 3);
}

bool WerkzeugZiehtOderBewegt(const TElementfenster* fenster) {
  const std::int32_t w = fenster ? fenster->Werkzeug() : 0;
  // Tools 2 to 6 and 11 count as dragging or moving; tool 0 only selects.
  return (w >= 2 && w <= 6) || w == 11;
}

void PunktmarkeZeichnen(gdi::DeviceContext& dc, const TElementfenster* fenster, std::uint8_t art,
                        bool beschriften, const std::string& text, TPunkt p, bool gewaehlt) {
  const std::int64_t x = p.x, y = p.y;
  const std::int32_t l = BisFern(x - 3), t = BisFern(y - 3), r = BisFern(x + 3), b = BisFern(y + 3),
                     mx = BisFern(x), my = BisFern(y);
  // Selected: white figure on red; otherwise black figure on white.
  const TFarbe grund = gewaehlt ? FarbeRot : FarbeWeiss;
  const TFarbe figur = gewaehlt ? FarbeWeiss : FarbeSchwarz;
  auto pinsel = dc.use(gdi::Brush(grund));
  if (gewaehlt) {
    auto feld = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeRot));
    // A red square one pixel beyond the mark, drawn under it.
    dc.rectangle(BisFern(x - 4), BisFern(y - 4), BisFern(x + 4), BisFern(y + 4));
  }
  {
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, figur));
    switch (art) {
      case vaFixiert:
        Linie(dc, {l, t}, {r, b});
        Linie(dc, {r, t}, {l, b});
        break;
      case vaAbsolut:
      case vaRelativ:
        // Filled with the ground brush, so a selected square shows red inside.
        dc.rectangle(l, t, r, b);
        break;
      case vaNachlaeufer:
        // A diamond through the four edge midpoints.
        dc.polygon({{mx, t}, {r, my}, {mx, b}, {l, my}});
        break;
      case vaKonstForm:
        Linie(dc, {mx, t}, {mx, b});
        Linie(dc, {l, my}, {r, my});
        break;
      default:  // a kind no connection has: the field alone
        break;
    }
  }
  // The label starts at the point's x, 15 pixels above it, and is hidden while the tool drags or
  // moves.
  if (beschriften && !text.empty() && !WerkzeugZiehtOderBewegt(fenster))
    UmrandetenTextZeichnen(dc, {mx, BisFern(y - 15)}, text, true, gdi::ta::Left | gdi::ta::Top, 15,
                           FarbeSchwarz, Einstellung(Elementhauptfenster.Markenfarbe, 16776960));
}

void PunktmarkeAusradieren(gdi::DeviceContext& dc, TPunkt p) {
  const std::int64_t x = p.x, y = p.y;
  // Covers the selected field around the point, which is wider than the plain mark.
  dc.fillRect(Rechteck(x - 4, y - 4, x + 4, y + 5), gdi::Brush(FarbeWeiss));
}

const gdi::Bitmap& BildAbsNull() {
  // Built once on first call; blue marks an absolute zero point.
  static const gdi::Bitmap bild = NullpunktBild(FarbeBlau);
  return bild;
}
const gdi::Bitmap& BildRelNull() {
  // Green marks a zero point relative to an element.
  static const gdi::Bitmap bild = NullpunktBild(RGBFarbe(0, 160, 0));
  return bild;
}
const gdi::Bitmap& BildAbsNullMove() {
  static const gdi::Bitmap bild = NullpunktmarkeBild();
  return bild;
}
const gdi::Bitmap& BildMasterpunkt() {
  static const gdi::Bitmap bild = MasterpunktBild();
  return bild;
}

// ---- Element operations ----

void TAnimationselement::MarkenZeichnen(DC& dc) {
  if (!Sichtbar) return;
  NamenZeichnen(dc);
  // When both points are flagged, both flags are cleared, so neither mark is highlighted or
  // labelled.
  if (P1Gewaehlt && P2Gewaehlt) {
    P1Gewaehlt = 0;
    P2Gewaehlt = 0;
  }
  // A point gets its label and its red field only while it alone is selected.
  PunktmarkeZeichnen(dc, Fenster, VerbindungP1->Art, P1Gewaehlt != 0, "P1", P1, P1Gewaehlt != 0);
  // Single-point kinds show no P2 mark.
  if (!EinPunktTyp(Typ))
    PunktmarkeZeichnen(dc, Fenster, VerbindungP2->Art, P2Gewaehlt != 0, "P2", P2, P2Gewaehlt != 0);
  TPunkt m;
  // The arrow's tip sits at (10, 2) in its 12 x 11 image, so copying at m - (10, 2) puts the tip
  // on the master point.
  if (!WerkzeugZiehtOderBewegt(Fenster) && Masterpunkt(*this, m))
    BitmapTransparentKopieren(Markenziel(*this, dc), BisFern(std::int64_t{m.x} - 10),
                              BisFern(std::int64_t{m.y} - 2), FarbeWeiss, BildMasterpunkt());
  // Mode 0: zero-point lines only for selected points.
  NullpunktLinienZeichnen(dc, 0);
  NachlaeuferBezugZeichnen(dc);
}

void TAnimationselement::NamenZeichnen(DC& dc) {
  const std::int32_t w = Fenster ? Fenster->Werkzeug() : 0;
  const std::uint8_t modus =
      Elementhauptfenster.Auswahlmodus ? *Elementhauptfenster.Auswahlmodus : amKeiner;
  const bool wahlOffen = modus == amRelativerNullpunkt || modus == amNachlaeuferziel;
  // Names are hidden while tools 1 to 6 or 11 are active, unless a pick of a relative zero point
  // or follower target is open. Example position: P1 (10, 40), P2 (50, 20) centres the name at
  // (30, 5).
  if (((w >= 1 && w <= 6) || w == 11) && !wahlOffen) return;
  const TPunkt ort{BisFern(P1.x + (std::int64_t{P2.x} - P1.x) / 2),
                   BisFern(std::int64_t{std::min(P1.y, P2.y)} - 15)};
  UmrandetenTextZeichnen(dc, ort, Name, true, gdi::ta::Center | gdi::ta::Top, 15, FarbeSchwarz,
                         Einstellung(Elementhauptfenster.Elementnamenfarbe, 65280));
}

void TAnimationselement::NullpunktLinienZeichnen(DC& dc, std::uint8_t modus) {
  if (WerkzeugZiehtOderBewegt(Fenster)) return;
  DC& ziel = Markenziel(*this, dc);
  for (int i = 0; i < 2; ++i) {
    const bool gewaehlt = (i == 0 ? P1Gewaehlt : P2Gewaehlt) != 0;
    // Mode 1 draws both points, 0 the selected ones, 2 only P1, 3 only P2.
    const bool fuer =
        modus == 1 || (modus == 0 && gewaehlt) || (modus == 2 && i == 0) || (modus == 3 && i == 1);
    const TPunktverbindung& v = i == 0 ? *VerbindungP1 : *VerbindungP2;
    if (!fuer || !HatNutzernullpunkt(v)) continue;
    const bool absolut = v.BezugIndex == -1;
    {
      auto stift =
          ziel.use(gdi::Pen(gdi::PenStyle::Dot, 1, absolut ? FarbeBlau : RGBFarbe(0, 255, 0)));
      Linie(ziel, i == 0 ? P1 : P2, Nullpunkt(v));
    }
    // The zero point is at (2, 2) in its image, so offsetting by 2 lands it on
    // NullpunktX/NullpunktY.
    BitmapTransparentKopieren(ziel, v.NullpunktX - 2, v.NullpunktY - 2, FarbeWeiss,
                              absolut ? BildAbsNull() : BildRelNull());
  }
}

void TAnimationselement::NachlaeuferBezugZeichnen(DC& dc) {
  if (WerkzeugZiehtOderBewegt(Fenster)) return;
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = i == 0 ? *VerbindungP1 : *VerbindungP2;
    TPunkt ziel;
    // Only a selected follower point shows the line to its target.
    if ((i == 0 ? P1Gewaehlt : P2Gewaehlt) && v.Art == vaNachlaeufer &&
        Folgepunkt(*this, v, ziel)) {
      auto stift = dc.use(gdi::Pen(gdi::PenStyle::Dot, 1, FarbeRot));
      Linie(dc, i == 0 ? P1 : P2, ziel);
    }
  }
}

void TAnimationselement::NachlaeuferLinienZeichnen(DC& dc) {
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = i == 0 ? *VerbindungP1 : *VerbindungP2;
    TPunkt ziel;
    // Unlike the routine above, this ignores tool and selection and draws with dc's current pen.
    if (v.Art == vaNachlaeufer && Folgepunkt(*this, v, ziel)) Linie(dc, i == 0 ? P1 : P2, ziel);
  }
}

void TAnimationselement::MarkenAusradieren(DC& dc) {
  if (!Sichtbar) return;
  // Point marks are always filled directly, even during buffered painting.
  PunktmarkeAusradieren(dc, P1);
  PunktmarkeAusradieren(dc, P2);
  // Lines and images are only invalidated for repaint, and only with a window and without buffered
  // painting.
  if (WerkzeugZiehtOderBewegt(Fenster) || GepuffertZeichnen() || !Fenster) return;
  TPunkt m;
  if (Masterpunkt(*this, m))
    Fenster->RechteckInvalidieren(Rechteck(std::int64_t{m.x} - 10, std::int64_t{m.y} - 2,
                                           std::int64_t{m.x} + 2, std::int64_t{m.y} + 9));
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = i == 0 ? *VerbindungP1 : *VerbindungP2;
    if (!HatNutzernullpunkt(v)) continue;
    Fenster->RechteckInvalidieren(Aufgespannt(i == 0 ? P1 : P2, Nullpunkt(v)));
    Fenster->RechteckInvalidieren(
        Rechteck(v.NullpunktX - 2, v.NullpunktY - 2, v.NullpunktX + 17, v.NullpunktY + 12));
  }
  for (int i = 0; i < 2; ++i) {
    const TPunktverbindung& v = i == 0 ? *VerbindungP1 : *VerbindungP2;
    TPunkt ziel;
    if (v.Art == vaNachlaeufer && Folgepunkt(*this, v, ziel))
      Fenster->RechteckInvalidieren(Aufgespannt(i == 0 ? P1 : P2, ziel));
  }
}

std::uint8_t TAnimationselement::Treffer(DC& dc, TPunkt p) {
  // 255 means no hit, 0 a hit. The marks are drawn only when the element was not selected before.
  if (!PunktInnerhalb(p, RechteckAusPunkten(P1.x, P1.y, P2.x, P2.y))) return 255;
  P1Start = P1;
  P2Start = P2;
  if (!Ausgewaehlt) MarkenZeichnen(dc);
  Ausgewaehlt = 1;
  return 0;
}

bool TAnimationselement::ImRechteck(DC& dc, const TRechteck& band) {
  // A band dragged towards the upper left arrives with its corners the other way round.
  const TRechteck r = RechteckAusPunkten(band.left, band.top, band.right, band.bottom);
  // The element's whole rectangle must lie inside the band; otherwise its zero-point flags are
  // cleared.
  if (!RechteckInnerhalb(RechteckAusPunkten(P1.x, P1.y, P2.x, P2.y), r)) {
    NullpunktP1Gewaehlt = 0;
    NullpunktP2Gewaehlt = 0;
    return false;
  }
  P1Start = P1;
  P2Start = P2;
  Ausgewaehlt = 1;
  MarkenZeichnen(dc);
  auto drinnen = [&r](const TPunktverbindung& v) {
    return HatAbsolutenNutzernullpunkt(v) && PunktInnerhalb(Nullpunkt(v), r);
  };
  // An absolute user zero point inside the band is selected too, so Verschieben moves it with the
  // element.
  NullpunktP1Gewaehlt = drinnen(*VerbindungP1) ? 1 : 0;
  NullpunktP2Gewaehlt = drinnen(*VerbindungP2) ? 1 : 0;
  return true;
}

bool TAnimationselement::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  // Only a selected element has handles.
  if (!Ausgewaehlt) {
    NullpunktP1Gewaehlt = 0;
    NullpunktP2Gewaehlt = 0;
    return false;
  }
  TRechteck griff;
  // P1 is tested first, so where both handles overlap, P1 wins. Tool 2 is reported to the caller.
  PunktmarkenRechteck(P1, griff);
  if (PunktInnerhalb(p, griff)) {
    P1Start = P1;
    punkt = &P1;
    werkzeug = 2;
    P1Gewaehlt = 1;
    P2Gewaehlt = 0;
    NullpunktP2Gewaehlt = 0;
    // The absolute zero point of the grabbed point travels with it; the other point's zero point
    // is released.
    if (HatAbsolutenNutzernullpunkt(*VerbindungP1)) NullpunktP1Gewaehlt = 1;
    return true;
  }
  PunktmarkenRechteck(P2, griff);
  if (PunktInnerhalb(p, griff)) {
    P2Start = P2;
    punkt = &P2;
    werkzeug = 2;
    P2Gewaehlt = 1;
    P1Gewaehlt = 0;
    NullpunktP1Gewaehlt = 0;
    if (HatAbsolutenNutzernullpunkt(*VerbindungP2)) NullpunktP2Gewaehlt = 1;
    return true;
  }
  return false;
}

void TAnimationselement::Verschieben(DC& dc, std::int32_t dx, std::int32_t dy) {
  if (!Ausgewaehlt) return;
  // The drag image is erased at the old place before the points move and redrawn after.
  ZiehbildAusradieren(dc);
  P1 = {KoordinateVersetzt(P1.x, dx), KoordinateVersetzt(P1.y, dy)};
  P2 = {KoordinateVersetzt(P2.x, dx), KoordinateVersetzt(P2.y, dy)};
  // A zero point is 16 bits: it stops at the edge of that range instead of wrapping.
  for (auto [gewaehlt, v] : {std::pair{NullpunktP1Gewaehlt, VerbindungP1},
                             std::pair{NullpunktP2Gewaehlt, VerbindungP2}}) {
    if (!gewaehlt) continue;
    v->NullpunktX = Auf16Bit(std::int64_t{v->NullpunktX} + dx);
    v->NullpunktY = Auf16Bit(std::int64_t{v->NullpunktY} + dy);
  }
  ZiehbildZeichnen(dc);
}

void TAnimationselement::Ziehen(DC& dc, std::int32_t dx, std::int32_t dy, bool) {
  // A selected point moves alone, without checking Ausgewaehlt; with no point selected the whole
  // element moves, which Verschieben allows only when it is selected.
  if (P1Gewaehlt)
    P1 = {KoordinateVersetzt(P1.x, dx), KoordinateVersetzt(P1.y, dy)};
  else if (P2Gewaehlt)
    P2 = {KoordinateVersetzt(P2.x, dx), KoordinateVersetzt(P2.y, dy)};
  else
    Verschieben(dc, dx, dy);
}

}  // namespace qubra
