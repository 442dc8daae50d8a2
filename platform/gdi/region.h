// Regions as sets of pixels with the original's rules: a region built from a rectangle leaves out
// its right and bottom edges, polygons sample pixel centres (alternate or winding fill).
// Held as sorted half-open spans per row, so combining and hit tests are exact.
#pragma once

#include "platform/gdi/gdi.h"

#include <span>
#include <vector>

namespace platform::gdi {

// One row piece [x0, x1) of row y.
struct Span {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// A polygon vertex in continuous coordinates; pixel (x, y) covers [x, x + 1) x [y, y + 1).
struct PointF {
  double x = 0;
  double y = 0;
};

class Region {
 public:
  Region() = default;

  // Regions hold only the pixels inside `limit`; the default covers far more than any window
  // (the original's coordinate space was 16 bits), so far-off figures cannot exhaust memory.
  static constexpr Rect kLimit{-65536, -65536, 65536, 65536};

  static Region rect(const Rect& r, const Rect& limit = kLimit);
  static Region rect(int left, int top, int right, int bottom) {
    return rect(Rect{left, top, right, bottom});
  }
  // The ellipse inscribed in the rectangle (right and bottom edges excluded).
  static Region ellipse(const Rect& r, const Rect& limit = kLimit);
  // Rectangle with rounded corners of the given ellipse width and height.
  static Region roundRect(const Rect& r, int ellipseWidth, int ellipseHeight,
                          const Rect& limit = kLimit);
  static Region polygon(std::span<const Point> points, PolyFillMode mode = PolyFillMode::Alternate,
                        const Rect& limit = kLimit);
  // Continuous vertices; a pixel belongs when its centre lies inside.
  static Region polygonF(std::span<const PointF> points, PolyFillMode mode,
                         const Rect& limit = kLimit);
  // Spans must be sorted by row then x, non-overlapping and non-adjacent within a row.
  static Region fromSpans(std::vector<Span> spans);

  // The result of op(a, b); `this` may be a or b. Returns the kind of the result.
  RegionKind combine(const Region& a, const Region& b, CombineMode mode);
  static Region combined(const Region& a, const Region& b, CombineMode mode);

  bool contains(Point p) const;
  bool contains(int x, int y) const { return contains(Point{x, y}); }
  // True when any pixel of the rectangle lies in the region.
  bool intersects(const Rect& r) const;
  Rect bounds() const;
  bool isEmpty() const { return spans_.empty(); }
  RegionKind kind() const;
  void offset(int dx, int dy);
  std::size_t pixelCount() const;

  const std::vector<Span>& spans() const { return spans_; }

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<Span> spans_;
};

}  // namespace platform::gdi
