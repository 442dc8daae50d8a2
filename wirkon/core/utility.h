// Geometry helpers of the diagram and small text helpers of the model editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wirkon/core/zustream.h"

namespace platform::gdi {
class DeviceContext;
}

namespace wirkon::core {

// Pixels of the drawing area, x to the right and y downwards.
struct TPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle with left <= right and top <= bottom.
TRect Normalisiert(const TRect& r);

// Position .. position + width/height of the size table; height 0 for kinds without entry.
TRect SymbolRechteck(TPoint position, std::uint8_t art, std::uint8_t groesse);
// a lies inside b (b taken as normalised), edges included.
bool RechteckInRechteck(const TRect& a, const TRect& b);
// Inside or on the edge; the corners may come in any order.
bool PunktInRechteck(TPoint p, const TRect& r);
// The segments p1-p2 and q1-q2 meet.
bool StreckenSchneidenSich(TPoint p1, TPoint p2, TPoint q1, TPoint q2);
// An end lies in the rectangle or the segment crosses one of its edges.
bool StreckeSchneidetRechteck(TPoint p1, TPoint p2, const TRect& r);
// The point is within `toleranz` of the segment a-b (and of its widened bounding box).
bool PunktNaheStrecke(TPoint p, TPoint a, TPoint b, double toleranz);

int Vorzeichen(long long n);
// g * (v div g), truncating toward zero; computed wide, so that no grid size (negative ones
// included) overflows. v for g = 0.
std::int32_t Rasterwert(std::int32_t v, int g);
inline std::int32_t Minimum(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
inline std::int32_t Maximum(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

// Packing of a point in stored forms: low 16 bits x, high 16 bits y, each signed.
std::uint32_t PositionPacken(TPoint p);
TPoint PositionEntpacken(std::uint32_t v);

// Fills the inside of r (one pixel in from its edges) with the fill colour, then draws
// `rahmenbreite` closed outlines in the frame colour from r's edges outwards, all in copy mode.
void RahmenFuellen(platform::gdi::DeviceContext& canvas, TColor rahmenfarbe, TColor fuellfarbe,
                   const TRect& r, std::int32_t rahmenbreite);

// A copy with every "," replaced by ".".
std::string KommaZuPunkt(std::string_view text);

}  // namespace wirkon::core
