// Basic types and constants of the drawing layer, in the terms of the original platform's
// graphics device interface (colour references, points, rectangles, styles, raster codes).
#pragma once

#include <cstdint>

namespace platform::gdi {

// A colour as the original stored it: 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b) {
  return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
constexpr int getR(ColorRef c) { return int(c & 0xFF); }
constexpr int getG(ColorRef c) { return int((c >> 8) & 0xFF); }
constexpr int getB(ColorRef c) { return int((c >> 16) & 0xFF); }

// The 16 colours of the standard palette under their usual names.
namespace color {
constexpr ColorRef black = rgb(0, 0, 0);
constexpr ColorRef maroon = rgb(128, 0, 0);
constexpr ColorRef green = rgb(0, 128, 0);
constexpr ColorRef olive = rgb(128, 128, 0);
constexpr ColorRef navy = rgb(0, 0, 128);
constexpr ColorRef purple = rgb(128, 0, 128);
constexpr ColorRef teal = rgb(0, 128, 128);
constexpr ColorRef gray = rgb(128, 128, 128);
constexpr ColorRef silver = rgb(192, 192, 192);
constexpr ColorRef red = rgb(255, 0, 0);
constexpr ColorRef lime = rgb(0, 255, 0);
constexpr ColorRef yellow = rgb(255, 255, 0);
constexpr ColorRef blue = rgb(0, 0, 255);
constexpr ColorRef fuchsia = rgb(255, 0, 255);
constexpr ColorRef aqua = rgb(0, 255, 255);
constexpr ColorRef white = rgb(255, 255, 255);
}  // namespace color

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom edges lie outside the rectangle, as in the original.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Pen styles (PS_*).
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

// Brush styles and hatches (BS_*, HS_*).
enum class BrushStyle { Solid, Null, Hatched };
enum class Hatch {
  Horizontal = 0,
  Vertical = 1,
  FDiagonal = 2,
  BDiagonal = 3,
  Cross = 4,
  DiagCross = 5
};

// Binary raster operations (R2_*), numbered as in the original.
enum class Rop2 {
  Black = 1,         // 0
  NotMergePen = 2,   // ~(D | P)
  MaskNotPen = 3,    // D & ~P
  NotCopyPen = 4,    // ~P
  MaskPenNot = 5,    // P & ~D
  Not = 6,           // ~D
  XorPen = 7,        // D ^ P
  NotMaskPen = 8,    // ~(D & P)
  MaskPen = 9,       // D & P
  NotXorPen = 10,    // ~(D ^ P)
  Nop = 11,          // D
  MergeNotPen = 12,  // D | ~P
  CopyPen = 13,      // P
  MergePenNot = 14,  // P | ~D
  MergePen = 15,     // D | P
  White = 16         // 1
};

// Ternary raster operations for BitBlt, StretchBlt and PatBlt (the codes the original used).
enum class Rop3 : std::uint32_t {
  SrcCopy = 0x00CC0020,
  SrcPaint = 0x00EE0086,
  SrcAnd = 0x008800C6,
  SrcInvert = 0x00660046,
  SrcErase = 0x00440328,
  NotSrcCopy = 0x00330008,
  NotSrcErase = 0x001100A6,
  MergeCopy = 0x00C000CA,
  MergePaint = 0x00BB0226,
  PatCopy = 0x00F00021,
  PatPaint = 0x00FB0A09,
  PatInvert = 0x005A0049,
  DstInvert = 0x00550009,
  Blackness = 0x00000042,
  Whiteness = 0x00FF0062
};

enum class BkMode { Transparent = 1, Opaque = 2 };
enum class PolyFillMode { Alternate = 1, Winding = 2 };

// Text alignment flags (TA_*); combine one horizontal and one vertical flag.
namespace ta {
constexpr unsigned NoUpdateCP = 0;
constexpr unsigned UpdateCP = 1;
constexpr unsigned Left = 0;
constexpr unsigned Right = 2;
constexpr unsigned Center = 6;
constexpr unsigned Top = 0;
constexpr unsigned Bottom = 8;
constexpr unsigned Baseline = 24;
}  // namespace ta

// Region combine modes (RGN_*) and region kinds returned by the operations.
enum class CombineMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
enum class RegionKind { Error = 0, Null = 1, Simple = 2, Complex = 3 };

}  // namespace platform::gdi
