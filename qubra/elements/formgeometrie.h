// The geometry of the shape renderers: rectangles, distances, directions and the vertices of
// every shape, as pure functions. Reals are held as Real48 after every operation and rounded to
// whole pixels with halves to even; coordinates are computed in 64 bits, and one that leaves the
// int32 range raises the range error, which aborts the command in progress.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "qubra/base/lvutils.h"

namespace qubra {

// ---- Numbers ----

// A real held as Real48: every result of an operation is rounded to Real48 precision.
class R48 {
 public:
  R48() = default;
  R48(double v);  // NOLINT: a plain real converts as the original's assignments did
  double wert() const { return v_; }
  friend R48 operator+(R48 a, R48 b) { return R48(a.v_ + b.v_); }
  friend R48 operator-(R48 a, R48 b) { return R48(a.v_ - b.v_); }
  friend R48 operator*(R48 a, R48 b) { return R48(a.v_ * b.v_); }
  friend R48 operator/(R48 a, R48 b) { return R48(a.v_ / b.v_); }
  friend R48 operator-(R48 a) { return R48(-a.v_); }

 private:
  double v_ = 0;
};

R48 Wurzel(R48 x);
// Nearest integer, halves to even, in 64 bits; beyond ±2^62 (or not a number) the range error.
std::int64_t Runden64(R48 x);
// The same, and the range error outside int32.
std::int32_t Runden(R48 x);
// The range error when v leaves int32.
std::int32_t Koordinate(std::int64_t v);
// v held to the int32 range, without the range error.
inline std::int32_t Int32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
// The range error for a negative colour (a system colour constant); elements hold only RGB.
void FarbePruefen(TFarbe farbe);

// A point of reals (each coordinate a Real48).
struct TReellpunkt {
  R48 x, y;
};

// The unit direction from A to B: (0, ±1) when A.x = B.x (also for A = B: (0, 1)), (±1, 0) when
// A.y = B.y, otherwise (dx/L, dy/L).
TReellpunkt Richtung(TPunkt a, TPunkt b);

// ---- Rectangles and distances ----

TRechteck RechteckAusPunkten(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Edges belong to the rectangle.
bool PunktInnerhalb(TPunkt p, const TRechteck& r);
bool RechteckInnerhalb(const TRechteck& a, const TRechteck& b);
void RechteckVereinigen(const TRechteck& a, const TRechteck& b, TRechteck& c);
double PunktAbstand(TPunkt a, TPunkt b);
void MinMax(std::int32_t a, std::int32_t b, std::int32_t& min, std::int32_t& max);
// Distance of P from the segment A-B (the foot of P limited to the segment).
double StreckenAbstand(TPunkt a, TPunkt b, TPunkt p);

// ---- Vertices of the shapes ----

struct TStrecke {
  TPunkt von, bis;
  friend bool operator==(const TStrecke&, const TStrecke&) = default;
};

// The thin vector: the 10-pixel foot bar across A and the two 5-pixel legs that end at B.
struct TVektorlinien {
  TStrecke fuss;
  TStrecke bein1, bein2;
};
TVektorlinien Vektorlinien(TPunkt a, TPunkt b);

// The double vector's nine outline points; with `richtungGerundet` the direction is rounded to
// whole pixels first (the hit region).
std::array<TPunkt, 9> Doppelvektorpunkte(TPunkt a, TPunkt b, bool richtungGerundet);

// The spring's path from A to B (A first, B last), point by point; `windungen` below 1 counts
// as 1. Federpunkte collects it.
void Federpfad(TPunkt a, TPunkt b, std::int32_t windungen, std::int32_t halbbreite,
               const std::function<void(TPunkt)>& punkt);
std::vector<TPunkt> Federpunkte(TPunkt a, TPunkt b, std::int32_t windungen,
                                std::int32_t halbbreite);

// The corners c1, c2, c4, c3 of each link of a rectangle chain, link by link (none when the
// chain has no links or A = B). Kettenglieder collects them.
void Kettengliederpfad(TPunkt a, TPunkt b, R48 versatzX, R48 versatzY, std::int32_t anzahl,
                       std::int32_t laenge, std::int32_t breite,
                       const std::function<void(const std::array<TPunkt, 4>&)>& glied);
std::vector<std::array<TPunkt, 4>> Kettenglieder(TPunkt a, TPunkt b, R48 versatzX, R48 versatzY,
                                                 std::int32_t anzahl, std::int32_t laenge,
                                                 std::int32_t breite);

// The wide arrow's seven points; a negative width turns it end for end.
std::array<TPunkt, 7> Breitpfeilpunkte(TPunkt a, TPunkt b, bool drehpunktMitte, R48 laenge,
                                       R48 breite);
// The length of the newer wide arrow: `laenge` when fixed, else the distance A-B.
R48 BreitpfeilNeuLaenge(TPunkt a, TPunkt b, bool laengeFest, R48 laenge);

// The box (centre - r, centre + r) of a circle or clock face; its right and bottom edges are
// excluded by the drawing.
TRechteck Kreisrechteck(TPunkt mitte, std::int32_t radius);
// round(PunktAbstand(A, B)).
std::int32_t Kreisradius(TPunkt a, TPunkt b);

// The clock's hand: a line to twelve when B.x = A.x, else a pie sector from the radial through
// `start` counter-clockwise to the radial through `ende`.
struct TUhrzeiger {
  bool linie = false;
  TStrecke strecke;
  TPunkt start, ende;
};
TUhrzeiger Uhrzeiger(TPunkt a, TPunkt b, std::int32_t radius);

// The instrument frame: the four bars (left, right, top, bottom; right and bottom edges
// excluded) and the four corners (top left, top right, bottom left, bottom right) as six points.
std::array<TRechteck, 4> Instrumentrahmenbalken(const TRechteck& r);
std::array<std::array<TPunkt, 6>, 4> Instrumentrahmenecken(const TRechteck& r);
// 0 inside or missed; 1 top, 2 bottom, 3 left, 4 right bar; 5 top-left, 6 top-right,
// 7 bottom-left, 8 bottom-right corner.
std::uint8_t InstrumentrahmenTreffer(TPunkt p, const TRechteck& r);

// A polygon region (winding fill) of points; `grenze` limits the pixels it holds.
platform::gdi::Region Polygonregion(const TPunkt* punkte, std::size_t anzahl,
                                    const platform::gdi::Rect& grenze);

// ---- Texts of the displays ----

// The big display's settings record.
struct TAnzeigeeinstellungen {
  std::string VariablenText;  // up to 20 characters
  std::int16_t Feldgroesse = 5;
  std::int16_t Nachkommastellen = 2;
  std::string Einheit;    // up to 10 characters
  std::string Kommentar;  // up to 50 characters
  std::uint8_t Zuweisung = 1;
};

// The value right-aligned in a field of `breite` characters with `stellen` decimals, a short
// string: at most 255 characters, whatever the two numbers say.
std::string Zahlfeld(double wert, std::int32_t breite, std::int32_t stellen);

// The big display's line: `vorspann` is the part before the number.
struct TAnzeigezeile {
  std::string vorspann;
  std::string zeile;
};
TAnzeigezeile Anzeigezeile(const TAnzeigeeinstellungen& e, double wert);

}  // namespace qubra
