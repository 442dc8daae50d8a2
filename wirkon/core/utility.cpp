/*
 * Integer geometry for diagram hit tests and selection, grid snapping, 16-bit point packing, a
 * comma-to-point text helper and a frame painter. Only PunktInRechteck normalises its whole
 * rectangle; RechteckInRechteck normalises `b` but takes `a` as it stands. The segment tests
 * compute in double, so differences of 32-bit coordinates cannot overflow. RahmenFuellen draws
 * straight onto a device context and limits its outline loop to the surface size.
 */
#include "wirkon/core/utility.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/devicecontext.h"
#include "wirkon/core/definiti.h"

namespace wirkon::core {

TRect Normalisiert(const TRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// Starts as a zero-size rectangle at the position and grows only when the size table has an entry
// for this kind and size.
TRect SymbolRechteck(TPoint position, std::uint8_t art, std::uint8_t groesse) {
  TRect r{position.x, position.y, position.x, position.y};
  if (auto m = Symbolgroesse(art, groesse)) {
    r.right += m->Breite;
    r.bottom += m->Hoehe;
  }
  return r;
}

bool RechteckInRechteck(const TRect& a, const TRect& b) {
  TRect n = Normalisiert(b);
  return a.left >= n.left && a.top >= n.top && a.right <= n.right && a.bottom <= n.bottom;
}

bool PunktInRechteck(TPoint p, const TRect& r) {
  TRect n = Normalisiert(r);
  return p.x >= n.left && p.x <= n.right && p.y >= n.top && p.y <= n.bottom;
}

bool StreckenSchneidenSich(TPoint p1, TPoint p2, TPoint q1, TPoint q2) {
  double dxp = double(p2.x) - p1.x, dyp = double(p2.y) - p1.y;
  double dxq = double(q2.x) - q1.x, dyq = double(q2.y) - q1.y;
  double nenner = dyp * dxq - dxp * dyq;
  double wx = double(q1.x) - p1.x, wy = double(q1.y) - p1.y;
  // p1 + s*d = q1 + u*e
  double zaehlerS = wy * dxq - wx * dyq;
  double zaehlerU = wy * dxp - wx * dyp;
  // Worked case: p (0,0)-(2,2) and q (0,2)-(2,0) give nenner 8, zaehlerS 4 and zaehlerU 4, so s =
  // u = 0.5, both within 0..1, and the segments cross.
  if (nenner != 0.0) {
    double s = zaehlerS / nenner;
    double u = zaehlerU / nenner;
    return s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0;
  }
  if (zaehlerS != 0.0 || zaehlerU != 0.0) return false;  // parallel, not collinear
  auto zwischen = [](std::int32_t v, std::int32_t a, std::int32_t b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
  };
  // Collinear segments compare on x unless p is vertical, then on y. The result is true when an
  // end of q lies within p's span.
  if (p1.x != p2.x) return zwischen(q1.x, p1.x, p2.x) || zwischen(q2.x, p1.x, p2.x);
  return zwischen(q1.y, p1.y, p2.y) || zwischen(q2.y, p1.y, p2.y);
}

bool StreckeSchneidetRechteck(TPoint p1, TPoint p2, const TRect& r) {
  // Ends are tested first. Otherwise the segment must cross one of the four edges, and the corners
  // need no normalising because they close the same outline in any order.
  if (PunktInRechteck(p1, r) || PunktInRechteck(p2, r)) return true;
  TPoint lo{r.left, r.top}, ro{r.right, r.top}, ru{r.right, r.bottom}, lu{r.left, r.bottom};
  return StreckenSchneidenSich(p1, p2, lo, ro) || StreckenSchneidenSich(p1, p2, ro, ru) ||
         StreckenSchneidenSich(p1, p2, ru, lu) || StreckenSchneidenSich(p1, p2, lu, lo);
}

bool PunktNaheStrecke(TPoint p, TPoint a, TPoint b, double toleranz) {
  // A zero-length segment has no line to measure against and would divide by zero.
  if (a == b) return false;
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  // Distance to the infinite line through a and b: the cross product divided by the segment
  // length.
  double abstand =
      std::abs(dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x)) / std::sqrt(dx * dx + dy * dy);
  if (abstand > toleranz) return false;
  // The widened box cuts off points beyond the ends. With a (0,0), b (10,0) and tolerance 2,
  // (12,1) at distance 1 is accepted, while (5,3) at distance 3 was already refused above.
  return p.x >= std::min(a.x, b.x) - toleranz && p.x <= std::max(a.x, b.x) + toleranz &&
         p.y >= std::min(a.y, b.y) - toleranz && p.y <= std::max(a.y, b.y) + toleranz;
}

int Vorzeichen(long long n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

std::int32_t Rasterwert(std::int32_t v, int g) {
  if (g == 0) return v;
  // Example: v -7 and g 5 give q -1 and a result of -5, so negative coordinates move toward zero,
  // not down.
  const long long q = static_cast<long long>(v) / g;
  return static_cast<std::int32_t>(q * g);  // |q * g| <= |v|
}

std::uint32_t PositionPacken(TPoint p) {
  // Each coordinate keeps only its low 16 bits, so only -32768..32767 comes back unchanged from
  // PositionEntpacken; (-1, 2) packs to 0x0002FFFF.
  return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y)) << 16) |
         static_cast<std::uint16_t>(p.x);
}

TPoint PositionEntpacken(std::uint32_t v) {
  // The int16_t casts restore the sign of each half.
  return {static_cast<std::int16_t>(v & 0xFFFF), static_cast<std::int16_t>(v >> 16)};
}

std::string KommaZuPunkt(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

void RahmenFuellen(platform::gdi::DeviceContext& canvas, TColor rahmenfarbe, TColor fuellfarbe,
                   const TRect& r, std::int32_t rahmenbreite) {
  namespace gdi = platform::gdi;
  // Coordinates computed wide and kept far outside any surface: a stored rectangle may hold
  // any value.
  auto k = [](long long v) { return int(std::clamp<long long>(v, -(1 << 30), 1 << 30)); };
  const long long L = r.left, O = r.top, R = r.right, U = r.bottom;
  auto rop = canvas.use(gdi::Rop2::CopyPen);
  {
    auto stift = canvas.use(gdi::Pen(gdi::PenStyle::Solid, 1, fuellfarbe));
    auto pinsel = canvas.use(gdi::Brush(fuellfarbe));
    // The fill stays one pixel inside r, which leaves r's own edge pixels to outline 0.
    canvas.polygon(
        {{k(L + 1), k(O + 1)}, {k(R - 1), k(O + 1)}, {k(R - 1), k(U - 1)}, {k(L + 1), k(U - 1)}});
  }
  auto stift = canvas.use(gdi::Pen(gdi::PenStyle::Solid, 1, rahmenfarbe));
  // Only the outlines that show on the surface are drawn: from the first that reaches it to the
  // last before one lies wholly around it. A stored width beyond any border costs nothing.
  const long long W = canvas.width(), H = canvas.height();
  // Outline i runs from (L-i, O-i) to (R+i, U+i). erste is the smallest i whose outline can still
  // touch columns 0..W-1 and rows 0..H-1, and ende is the first i at which it encloses the whole
  // surface.
  const long long erste = std::max({0LL, -R, -U, L - W + 1, O - H + 1});
  // Example: on a surface 100 by 80 with r (10,10,50,40), erste is 0 and ende is min(width, 50). A
  // stored width of a billion draws 50 outlines, a width of 3 draws outlines 0 to 2, and zero or
  // negative widths draw none.
  const long long ende = std::min<long long>(rahmenbreite, std::max({L + 1, O + 1, W - R, H - U}));
  for (long long i = erste; i < ende; ++i) {
    const gdi::Point a{k(L - i), k(O - i)}, b{k(R + i), k(O - i)}, c{k(R + i), k(U + i)},
        d{k(L - i), k(U + i)};
    canvas.polyline({a, b, c, d, a});
  }
}

}  // namespace wirkon::core
