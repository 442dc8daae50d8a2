/*
 * Geometry and text helpers for drawing the animation shapes. Every real goes through R48, which
 * rounds to Real48 precision on construction, and results come back to pixels through Runden and
 * Koordinate, which throw ERangeError instead of wrapping. The shape routines derive their
 * vertices from two end points A and B: a unit direction from Richtung, scaled and rounded
 * offsets, and int64 sums narrowed by Koordinate. Spring and chain come in callback forms with
 * wrappers that collect into vectors. Instrument frames are four bars plus four six-point corner
 * polygons, which the hit test checks in a fixed order.
 */
#include "qubra/elements/formgeometrie.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/real48.h"
#include "platform/text/shortstring.h"

namespace qubra {

namespace gdi = platform::gdi;

// ---- Numbers ----

R48::R48(double v) : v_(platform::Real48::rounded(v)) {}

// Negative input from rounding noise is clamped to 0, so the root is never NaN.
R48 Wurzel(R48 x) { return R48(std::sqrt(std::max(x.wert(), 0.0))); }

std::int64_t Runden64(R48 x) {
  const double v = x.wert();
  constexpr double kGrenze = 4611686018427387904.0;  // 2^62
  // The negated test also rejects NaN, because every comparison with NaN is false. The limit of
  // ±2^62 keeps f + 1 and the int64 cast representable.
  if (!(v > -kGrenze && v < kGrenze)) throw ERangeError("Fehler bei Bereichsprüfung");
  double f = std::floor(v);
  const double rest = v - f;
  // Ties go to the even neighbour: 2.5 has floor 2, even, and stays 2; 3.5 has floor 3, odd, and
  // becomes 4; −2.5 has floor −3, odd, and becomes −2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return static_cast<std::int64_t>(f);
}

// Values outside int32 throw instead of being truncated.
std::int32_t Koordinate(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw ERangeError("Fehler bei Bereichsprüfung");
  return static_cast<std::int32_t>(v);
}

std::int32_t Runden(R48 x) { return Koordinate(Runden64(x)); }

void FarbePruefen(TFarbe farbe) {
  // A colour whose signed value is negative is rejected with ERangeError.
  if (static_cast<std::int32_t>(farbe) < 0) throw ERangeError("Fehler bei Bereichsprüfung");
}

namespace {

R48 Differenz(std::int32_t a, std::int32_t b) {
  // The subtraction is done in int64, so it stays exact even for INT32_MAX − INT32_MIN.
  return R48(static_cast<double>(static_cast<std::int64_t>(a) - b));
}

// A + f, rounded, per coordinate.
TPunkt Versetzt(TPunkt a, R48 fx, R48 fy) {
  return TPunkt{Runden(R48(a.x) + fx), Runden(R48(a.y) + fy)};
}

TPunkt Summe(TPunkt a, std::int64_t dx, std::int64_t dy) {
  return TPunkt{Koordinate(a.x + dx), Koordinate(a.y + dy)};
}

}  // namespace

TReellpunkt Richtung(TPunkt a, TPunkt b) {
  // Axis-parallel directions give exact unit vectors. A == B falls into this branch and gives (0,
  // 1).
  if (a.x == b.x) return {R48(0), R48(b.y < a.y ? -1 : 1)};
  if (a.y == b.y) return {R48(b.x < a.x ? -1 : 1), R48(0)};
  const R48 dx = Differenz(b.x, a.x);
  const R48 dy = Differenz(b.y, a.y);
  // l is nonzero here, because both differences are nonzero.
  const R48 l = Wurzel(dx * dx + dy * dy);
  return {dx / l, dy / l};
}

// ---- Rectangles and distances ----

TRechteck RechteckAusPunkten(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return TRechteck{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool PunktInnerhalb(TPunkt p, const TRechteck& r) {
  // Edges count as inside, and an inverted rectangle contains nothing.
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

bool RechteckInnerhalb(const TRechteck& a, const TRechteck& b) {
  return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

void RechteckVereinigen(const TRechteck& a, const TRechteck& b, TRechteck& c) {
  c = TRechteck{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

double PunktAbstand(TPunkt a, TPunkt b) {
  const R48 dx = Differenz(a.x, b.x);
  const R48 dy = Differenz(a.y, b.y);
  return Wurzel(dx * dx + dy * dy).wert();
}

void MinMax(std::int32_t a, std::int32_t b, std::int32_t& min, std::int32_t& max) {
  min = std::min(a, b);
  max = std::max(a, b);
}

double StreckenAbstand(TPunkt a, TPunkt b, TPunkt p) {
  std::int32_t minX, maxX, minY, maxY;
  MinMax(a.x, b.x, minX, maxX);
  MinMax(a.y, b.y, minY, maxY);
  TPunkt f;
  // P is dropped perpendicularly onto line AB, and the foot is then clamped to the segment's
  // bounding box.
  if (a.x == b.x) {
    f = {a.x, std::clamp(p.y, minY, maxY)};
  } else if (a.y == b.y) {
    f = {std::clamp(p.x, minX, maxX), a.y};
  } else {
    // The foot on the line may lie beyond int32 before it is limited to the segment.
    const R48 m = Differenz(b.y, a.y) / Differenz(b.x, a.x);
    const R48 m2 = m * m;
    const R48 n = m2 + R48(1);
    // With slope m through B, the foot is x = (m²·bx + px + m(py − by))/(m² + 1), y = (m²·py + by
    // + m(px − bx))/(m² + 1). Example: A = (0,0), B = (10,10), P = (30,0) gives the foot (15,15),
    // clamped to (10,10), so the distance is about 22.36.
    const std::int64_t fx = Runden64((m2 * R48(b.x) + R48(p.x) + m * Differenz(p.y, b.y)) / n);
    const std::int64_t fy = Runden64((m2 * R48(p.y) + R48(b.y) + m * Differenz(p.x, b.x)) / n);
    f = {static_cast<std::int32_t>(std::clamp<std::int64_t>(fx, minX, maxX)),
         static_cast<std::int32_t>(std::clamp<std::int64_t>(fy, minY, maxY))};
  }
  return PunktAbstand(f, p);
}

// ---- Vertices of the shapes ----

TVektorlinien Vektorlinien(TPunkt a, TPunkt b) {
  // (v, u) is the A→B direction scaled to length 5 and rounded; a horizontal line to the right
  // gives v = 5, u = 0.
  std::int64_t v, u;
  if (a.x == b.x) {
    v = 0;
    u = b.y < a.y ? -5 : 5;
  } else if (a.y == b.y) {
    u = 0;
    v = b.x < a.x ? -5 : 5;
  } else {
    const R48 dx = Differenz(b.x, a.x);
    const R48 dy = Differenz(b.y, a.y);
    const R48 l = Wurzel(dx * dx + dy * dy);
    v = Runden(R48(5) * dx / l);
    u = Runden(R48(5) * dy / l);
  }
  TVektorlinien r;
  // The foot is a 10-pixel bar through A, perpendicular to AB. Each leg runs from 5 back along the
  // shaft and 5 to one side to the tip B; for the rightward case these start points are B + (−5,
  // 5) and B + (−5, −5).
  r.fuss = {Summe(a, -u, v), Summe(a, u, -v)};
  r.bein1 = {Summe(b, -u - v, v - u), b};
  r.bein2 = {Summe(b, u - v, -v - u), b};
  return r;
}

// e is twice the unit direction and n its normal (−ey, ex). With richtungGerundet, e is snapped to
// integers: direction (0.6, 0.8) gives e = (1.2, 1.6) → (1, 2).
std::array<TPunkt, 9> Doppelvektorpunkte(TPunkt a, TPunkt b, bool richtungGerundet) {
  const TReellpunkt u = Richtung(a, b);
  R48 ex = R48(2) * u.x;
  R48 ey = R48(2) * u.y;
  if (richtungGerundet) {
    ex = R48(static_cast<double>(Runden(ex)));
    ey = R48(static_cast<double>(Runden(ey)));
  }
  const R48 nx = -ey;
  const R48 ny = ex;
  const R48 drei(3);
  // The outline is the cross bar at A from A+3n to A−3n, then one shaft side to B−n−e, a head
  // corner, the tip B, the other head corner, and the other shaft side back to A+n.
  return {Versetzt(a, drei * nx, drei * ny),
          Versetzt(a, -(drei * nx), -(drei * ny)),
          Versetzt(a, -nx, -ny),
          Versetzt(b, -nx - ex, -ny - ey),
          Versetzt(b, -(drei * nx) - drei * ex, -(drei * ny) - drei * ey),
          b,
          Versetzt(b, drei * nx - drei * ex, drei * ny - drei * ey),
          Versetzt(b, nx - ex, ny - ey),
          Versetzt(a, nx, ny)};
}

void Federpfad(TPunkt a, TPunkt b, std::int32_t windungen, std::int32_t halbbreite,
               const std::function<void(TPunkt)>& punkt) {
  // A damaged file's count below 1 would divide by zero or turn the spring inside out.
  if (windungen < 1) windungen = 1;
  const TReellpunkt u = Richtung(a, b);
  const R48 l(PunktAbstand(a, b));
  // w is the half-width normal; its sign flips at every coil, so the peaks alternate sides.
  R48 wx = R48(halbbreite) * -u.y;
  R48 wy = R48(halbbreite) * u.x;
  // Straight 5-pixel leads at both ends take up 10 pixels, and the remaining length is split into
  // windungen steps. Example: A = (0,0), B = (110,0), 4 coils, half-width 6: s = 25, and the peaks
  // fall at x = 17.5, 42.5, 67.5, 92.5, rounded to 18, 42, 68, 92, with y alternating 6 and −6.
  const R48 s = (l - R48(10)) / R48(windungen);
  const R48 fuenf(5);
  punkt(a);
  punkt(Versetzt(a, fuenf * u.x, fuenf * u.y));
  const R48 halbS = R48(0.5) * s;
  R48 cx = R48(a.x) + fuenf * u.x + halbS * u.x;
  R48 cy = R48(a.y) + fuenf * u.y + halbS * u.y;
  const R48 ersterX = cx + wx;
  const R48 ersterY = cy + wy;
  // Only the first peak is tested against (−1000, 3000) per coordinate and left out when outside;
  // the later peaks go straight to Runden.
  auto innen = [](R48 v) { return v.wert() > -1000 && v.wert() < 3000; };
  if (innen(ersterX) && innen(ersterY)) punkt(TPunkt{Runden(ersterX), Runden(ersterY)});
  for (std::int32_t i = 1; i < windungen; ++i) {
    wx = -wx;
    wy = -wy;
    cx = cx + s * u.x;
    cy = cy + s * u.y;
    punkt(TPunkt{Runden(cx + wx), Runden(cy + wy)});
  }
  punkt(Versetzt(b, -(fuenf * u.x), -(fuenf * u.y)));
  punkt(b);
}

std::vector<TPunkt> Federpunkte(TPunkt a, TPunkt b, std::int32_t windungen,
                                std::int32_t halbbreite) {
  std::vector<TPunkt> punkte;
  Federpfad(a, b, windungen, halbbreite, [&punkte](TPunkt p) { punkte.push_back(p); });
  return punkte;
}

void Kettengliederpfad(TPunkt a, TPunkt b, R48 versatzX, R48 versatzY, std::int32_t anzahl,
                       std::int32_t laenge, std::int32_t breite,
                       const std::function<void(const std::array<TPunkt, 4>&)>& glied) {
  // Equal end points, or a count of zero or less, produce no calls.
  if (a == b || anzahl <= 0) return;
  // Link centres start at A plus the offset and advance by (B − A)/anzahl, so the links cover the
  // span once.
  const R48 schrittX = Differenz(b.x, a.x) / R48(anzahl);
  const R48 schrittY = Differenz(b.y, a.y) / R48(anzahl);
  const TReellpunkt u = Richtung(a, b);
  const R48 halbeLaenge = R48(0.5) * R48(laenge);
  const R48 halbeBreite = R48(0.5) * R48(breite);
  const R48 hx = halbeLaenge * u.x, hy = halbeLaenge * u.y;
  // (wx, −wy) is the half-width across the direction; c1 and c2 lie on either side of the link's
  // rear end, and c3 on the front end.
  const R48 wx = halbeBreite * u.y, wy = halbeBreite * u.x;
  R48 mx = R48(a.x) + versatzX;
  R48 my = R48(a.y) + versatzY;
  for (std::int32_t i = 0; i < anzahl; ++i) {
    const R48 ax = mx - hx, ay = my - hy;
    const R48 bx = mx + hx, by = my + hy;
    const TPunkt c1{Runden(ax + wx), Runden(ay - wy)};
    const TPunkt c2{Runden(ax - wx), Runden(ay + wy)};
    const TPunkt c3{Runden(bx + wx), Runden(by - wy)};
    // The fourth corner is c3 shifted by c2 − c1, so each link stays an exact parallelogram after
    // rounding. The order c1, c2, c4, c3 walks the outline without crossing.
    const TPunkt c4 = Summe(c3, std::int64_t(c2.x) - c1.x, std::int64_t(c2.y) - c1.y);
    glied({c1, c2, c4, c3});
    mx = mx + schrittX;
    my = my + schrittY;
  }
}

std::vector<std::array<TPunkt, 4>> Kettenglieder(TPunkt a, TPunkt b, R48 versatzX, R48 versatzY,
                                                 std::int32_t anzahl, std::int32_t laenge,
                                                 std::int32_t breite) {
  std::vector<std::array<TPunkt, 4>> glieder;
  Kettengliederpfad(a, b, versatzX, versatzY, anzahl, laenge, breite,
                    [&glieder](const std::array<TPunkt, 4>& g) { glieder.push_back(g); });
  return glieder;
}

std::array<TPunkt, 7> Breitpfeilpunkte(TPunkt a, TPunkt b, bool drehpunktMitte, R48 laenge,
                                       R48 breite) {
  // The offsets are rounded per component; the unit direction keeps its real value, so the
  // arrow points where B lies and not in a multiple of 45 degrees.
  const TReellpunkt u = Richtung(a, b);
  // l is the full length along AB and n the shaft half-width across it; s marks the shaft end at
  // 0.8 of the length, and h is the head half-width at 1.3 times breite.
  const std::int64_t lx = Runden(laenge * u.x), ly = Runden(laenge * u.y);
  const std::int64_t nx = Runden(breite * -u.y), ny = Runden(breite * u.x);
  const R48 schaft = R48(0.8) * laenge;
  const std::int64_t sx = Runden(schaft * u.x), sy = Runden(schaft * u.y);
  const R48 kopf = R48(1.3) * breite;
  const std::int64_t hx = Runden(kopf * -u.y), hy = Runden(kopf * u.x);
  // With the pivot in the middle, A moves back by half the length (the integer division truncates
  // toward zero), so the arrow is centred on the given point.
  if (drehpunktMitte) a = Summe(a, -(lx / 2), -(ly / 2));
  // Outline order: the two tail corners, a shaft corner, a head barb, the tip A+l, the other barb,
  // and the other shaft corner.
  std::array<TPunkt, 7> p = {Summe(a, -nx, -ny),         Summe(a, nx, ny),
                             Summe(a, nx + sx, ny + sy), Summe(a, sx + hx, sy + hy),
                             Summe(a, lx, ly),           Summe(a, sx - hx, sy - hy),
                             Summe(a, sx - nx, sy - ny)};
  // A negative width mirrors every point through the midpoint between A and the tip A+l, which
  // turns the arrow 180 degrees about that midpoint.
  if (breite.wert() < 0) {
    for (TPunkt& q : p)
      q = TPunkt{Koordinate(2 * std::int64_t(a.x) + lx - q.x),
                 Koordinate(2 * std::int64_t(a.y) + ly - q.y)};
  }
  return p;
}

R48 BreitpfeilNeuLaenge(TPunkt a, TPunkt b, bool laengeFest, R48 laenge) {
  return laengeFest ? laenge : R48(PunktAbstand(a, b));
}

TRechteck Kreisrechteck(TPunkt mitte, std::int32_t radius) {
  return TRechteck{
      Koordinate(std::int64_t(mitte.x) - radius), Koordinate(std::int64_t(mitte.y) - radius),
      Koordinate(std::int64_t(mitte.x) + radius), Koordinate(std::int64_t(mitte.y) + radius)};
}

// The radius is the A–B distance rounded half to even.
std::int32_t Kreisradius(TPunkt a, TPunkt b) { return Runden(R48(PunktAbstand(a, b))); }

TUhrzeiger Uhrzeiger(TPunkt a, TPunkt b, std::int32_t radius) {
  TUhrzeiger z;
  // Twelve o'clock lies straight above A, one pixel left of the centre.
  const TPunkt zwoelf = Summe(a, -1, -std::int64_t(radius));
  if (b.x == a.x) {
    // Straight up or straight down alike: the line to twelve o'clock.
    z.linie = true;
    z.strecke = {Summe(a, -1, 0), zwoelf};
  } else {
    // Otherwise the arc runs from B, shifted one pixel left, to twelve o'clock.
    z.start = Summe(b, -1, 0);
    z.ende = zwoelf;
  }
  return z;
}

std::array<TRechteck, 4> Instrumentrahmenbalken(const TRechteck& r) {
  const std::int64_t l = r.left, t = r.top, re = r.right, b = r.bottom;
  auto rechteck = [](std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return TRechteck{Koordinate(x1), Koordinate(y1), Koordinate(x2), Koordinate(y2)};
  };
  // The bars lie along the left, right, top and bottom edges. Each is 4 pixels thick, from 3
  // outside the edge to 1 inside, and stops 12 short of the corners, where the corner pieces take
  // over.
  return {rechteck(l - 3, t + 12, l + 1, b - 12), rechteck(re - 1, t + 12, re + 3, b - 12),
          rechteck(l + 12, t - 3, re - 12, t + 1), rechteck(l + 12, b - 1, re - 12, b + 3)};
}

std::array<std::array<TPunkt, 6>, 4> Instrumentrahmenecken(const TRechteck& r) {
  const std::int64_t l = r.left, t = r.top;
  // The top-left piece is an L shape, 3 pixels out from each edge and 12 pixels along it.
  const std::int64_t obenLinks[6][2] = {{l - 3, t - 3}, {l - 3, t + 12}, {l, t + 12},
                                        {l, t},         {l + 12, t},     {l + 12, t - 3}};
  std::array<std::array<TPunkt, 6>, 4> ecken;
  // Top left, then its mirror images about the rectangle's middle lines.
  const bool spiegelX[4] = {false, true, false, true};
  const bool spiegelY[4] = {false, false, true, true};
  for (int e = 0; e < 4; ++e)
    for (int i = 0; i < 6; ++i) {
      // Mirroring uses x' = left + right − x; with left 0 and right 100, x = −3 becomes 103.
      const std::int64_t x =
          spiegelX[e] ? std::int64_t(r.left) + r.right - obenLinks[i][0] : obenLinks[i][0];
      const std::int64_t y =
          spiegelY[e] ? std::int64_t(r.top) + r.bottom - obenLinks[i][1] : obenLinks[i][1];
      ecken[e][i] = TPunkt{Koordinate(x), Koordinate(y)};
    }
  return ecken;
}

std::uint8_t InstrumentrahmenTreffer(TPunkt p, const TRechteck& r) {
  const TRechteck innen{Koordinate(std::int64_t(r.left) + 3), Koordinate(std::int64_t(r.top) + 3),
                        Koordinate(std::int64_t(r.right) - 3),
                        Koordinate(std::int64_t(r.bottom) - 3)};
  // A point more than 3 pixels inside hits nothing (0). The bars give 3 for left, 4 for right, 1
  // for top and 2 for bottom; the corners give 5 for top left, 6 for top right, 7 for bottom left
  // and 8 for bottom right.
  if (PunktInnerhalb(p, innen)) return 0;
  const auto balken = Instrumentrahmenbalken(r);
  const std::uint8_t balkencode[4] = {3, 4, 1, 2};
  for (int i = 0; i < 4; ++i) {
    const TRechteck& b = balken[i];
    // Bars use half-open bounds, so the right and bottom edges are excluded, unlike
    // PunktInnerhalb.
    if (p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom) return balkencode[i];
  }
  const auto ecken = Instrumentrahmenecken(r);
  // Only the pixel under P is needed of each corner's region.
  const gdi::Rect grenze{p.x, p.y, p.x == std::numeric_limits<int>::max() ? p.x : p.x + 1,
                         p.y == std::numeric_limits<int>::max() ? p.y : p.y + 1};
  // Tested in the order top left, bottom right, top right, bottom left.
  const int reihenfolge[4] = {0, 3, 1, 2};
  const std::uint8_t eckcode[4] = {5, 6, 7, 8};
  for (int e : reihenfolge)
    if (Polygonregion(ecken[e].data(), 6, grenze).contains(p.x, p.y)) return eckcode[e];
  return 0;
}

gdi::Region Polygonregion(const TPunkt* punkte, std::size_t anzahl, const gdi::Rect& grenze) {
  std::vector<gdi::Point> p;
  p.reserve(anzahl);
  for (std::size_t i = 0; i < anzahl; ++i) p.push_back({punkte[i].x, punkte[i].y});
  // Winding fill, so overlapping parts of the outline are filled too; the region is built within
  // grenze.
  return gdi::Region::polygon(p, gdi::PolyFillMode::Winding, grenze);
}

// ---- Texts of the displays ----

std::string Zahlfeld(double wert, std::int32_t breite, std::int32_t stellen) {
  constexpr std::int32_t kKurz = 255;
  // NaN and infinities are printed as 0.
  if (!std::isfinite(wert)) wert = 0;
  stellen = std::clamp(stellen, 0, kKurz);
  char puffer[512];
  const auto ende =
      std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, stellen);
  std::string text(puffer, ende.ptr);
  // The text is right-aligned with leading blanks in a field of breite, capped at 255, and
  // anything longer than 255 is cut. Example: 3.14159 with breite 8 and stellen 2 gives "
  // 3.14".
  const std::int32_t feld = std::min(breite, kKurz);
  if (static_cast<std::int32_t>(text.size()) < feld) text.insert(0, feld - text.size(), ' ');
  if (text.size() > kKurz) text.resize(kKurz);
  return text;
}

TAnzeigezeile Anzeigezeile(const TAnzeigeeinstellungen& e, double wert) {
  std::string s = e.Kommentar + " ";
  // A non-empty comment is followed by two blanks; an empty one leaves a single blank.
  if (!e.Kommentar.empty()) s += " ";
  if (e.Zuweisung == 1) s += VariablennameAbtrennen(e.VariablenText) + " = ";
  TAnzeigezeile z;
  // vorspann is the text up to the number, passed through String255 so it keeps the same
  // short-string limit as the full line.
  z.vorspann = platform::String255::fromUtf8(s).toUtf8();
  std::string t = Zahlfeld(wert, e.Feldgroesse, e.Nachkommastellen);
  // Zahlfeld pads but does not cut below 255, so a number wider than its field is cut here to
  // Feldgroesse − 1 characters: 12345.67 with field 5 shows "1234".
  if (static_cast<std::int32_t>(t.size()) > e.Feldgroesse)
    t.resize(static_cast<std::size_t>(std::max(e.Feldgroesse - 1, 0)));
  s += t + " ";
  // Blanks are removed from the unit, and an empty unit adds nothing.
  const std::string einheit = LeerzeichenEntfernen(e.Einheit);
  if (!einheit.empty()) s += einheit + " ";
  z.zeile = platform::String255::fromUtf8(s).toUtf8();
  return z;
}

}  // namespace qubra
