/*
 * Builds pixel regions from rectangles, ellipses, rounded rectangles and polygons, each clipped to
 * a limit rectangle, and combines, tests and measures them. A region is one vector of half-open
 * row spans, sorted by row and then x. The builders emit rows top to bottom through push, which
 * merges touching pieces, so that order holds. Combining walks both span lists row by row: rows
 * only one side has are copied, and shared rows use a one-span shortcut or an edge walk. Hit tests
 * binary-search the sorted spans.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::gdi {

namespace {

// Appends [x0, x1) of row y, joining it to the previous span when they touch.
void push(std::vector<Span>& out, int y, int x0, int x1) {
  // Empty or inverted pieces, such as the cut-away parts of a Diff, are dropped here, so callers
  // need not test them.
  if (x1 <= x0) return;
  // Joins when the last span of the same row reaches x0: [0,4) then [4,7) becomes [0,7). Callers
  // must push rows in ascending order and pieces left to right.
  if (!out.empty() && out.back().y == y && out.back().x1 >= x0) {
    out.back().x1 = std::max(out.back().x1, x1);
    return;
  }
  out.push_back({y, x0, x1});
}

bool apply(CombineMode mode, bool a, bool b) {
  switch (mode) {
    case CombineMode::And:
      return a && b;
    case CombineMode::Or:
      return a || b;
    case CombineMode::Xor:
      return a != b;
    case CombineMode::Diff:
      return a && !b;
    case CombineMode::Copy:
      return a;
  }
  return false;
}

// Combines the spans of one row (each list sorted and disjoint): a walk over both lists' edges
// in order, keeping whether each side is inside.
void combineRow(int y, const Span* a, const Span* aEnd, const Span* b, const Span* bEnd,
                CombineMode mode, std::vector<Span>& out) {
  // kNone marks a list with no edges left; once both lists are out, min gives kNone and the row is
  // done.
  constexpr int kNone = std::numeric_limits<int>::max();
  bool inA = false, inB = false;
  // Start of the interval since the last edge; before the first edge both flags are false and
  // every mode yields false, so its initial 0 is never pushed.
  int von = 0;
  for (;;) {
    const int xa = a == aEnd ? kNone : (inA ? a->x1 : a->x0);
    const int xb = b == bEnd ? kNone : (inB ? b->x1 : b->x0);
    const int x = std::min(xa, xb);
    if (x == kNone) return;
    // Example, Diff of a=[0,10) and b=[5,15): the edges 0, 5, 10 and 15 keep only [0,5), the one
    // interval inside a and outside b.
    if (apply(mode, inA, inB)) push(out, y, von, x);
    // Both sides step when their edges coincide; leaving a span moves on to the next one.
    if (xa == x) {
      if (inA) ++a;
      inA = !inA;
    }
    if (xb == x) {
      if (inB) ++b;
      inB = !inB;
    }
    von = x;
  }
}

// Inverted when the two do not overlap; callers test isEmpty.
Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// A pixel column from a continuous coordinate, kept inside the limit.
int columnFrom(double x, const Rect& limit) {
  // Clamping one column beyond each side keeps the double-to-int conversion in range; callers then
  // clamp, or push drops the empty span.
  return int(std::clamp(x, double(limit.left) - 1, double(limit.right) + 1));
}

}  // namespace

Region Region::rect(const Rect& rIn, const Rect& limit) {
  Region rg;
  const Rect r = intersect(rIn, limit);
  if (r.isEmpty()) return rg;
  rg.spans_.reserve(std::size_t(r.height()));
  for (int y = r.top; y < r.bottom; ++y) rg.spans_.push_back({y, r.left, r.right});
  return rg;
}

Region Region::ellipse(const Rect& r, const Rect& limit) {
  Region rg;
  if (r.isEmpty()) return rg;
  const Rect rows = intersect(r, limit);
  if (rows.isEmpty()) return rg;
  const double cx = (double(r.left) + r.right) / 2.0;
  const double cy = (double(r.top) + r.bottom) / 2.0;
  const double a = (double(r.right) - r.left) / 2.0;
  const double b = (double(r.bottom) - r.top) / 2.0;
  rg.spans_.reserve(std::size_t(rows.height()));
  for (int y = rows.top; y < rows.bottom; ++y) {
    // Each row is sampled at its pixel centre, scaled so the ellipse edge lies at dy = ±1.
    const double dy = (y + 0.5 - cy) / b;
    const double t = 1.0 - dy * dy;
    if (t < 0) continue;
    const double half = a * std::sqrt(t);
    // Pixel x belongs when its centre x + 0.5 lies within half of cx, and the epsilon keeps
    // centres exactly on the edge. For {0,0,4,4}, row 0 has half ≈ 1.32 and gives [1,3), and row 1
    // has half ≈ 1.94 and gives [0,4).
    const int x0 = columnFrom(std::ceil(cx - half - 0.5 - 1e-9), rows);
    const int x1 = columnFrom(std::floor(cx + half - 0.5 + 1e-9) + 1, rows);
    push(rg.spans_, y, std::max(x0, rows.left), std::min(x1, rows.right));
  }
  return rg;
}

Region Region::roundRect(const Rect& r, int ew, int eh, const Rect& limit) {
  if (r.isEmpty()) return {};
  const Rect rows = intersect(r, limit);
  if (rows.isEmpty()) return {};
  // Kept in long long so extreme coordinates cannot overflow; capping the corner at 65536 keeps
  // its ellipse inside the default limit.
  const long long w = (long long)r.right - r.left;
  const long long h = (long long)r.bottom - r.top;
  ew = int(std::clamp<long long>(ew, 0, std::min<long long>(w, 65536)));
  eh = int(std::clamp<long long>(eh, 0, std::min<long long>(h, 65536)));
  if (ew < 2 || eh < 2) return rect(r, limit);
  const Region corner = ellipse(Rect{0, 0, ew, eh});
  // Inset of each ellipse row from the left edge of its box.
  std::vector<int> inset(std::size_t(eh), ew / 2);
  // Only the left inset is kept; it is cut from both sides of the row.
  for (const Span& s : corner.spans_) inset[std::size_t(s.y)] = s.x0;
  Region rg;
  const int topRows = eh / 2;
  const int bottomRows = eh - topRows;
  for (long long i = (long long)rows.top - r.top; i < (long long)rows.bottom - r.top; ++i) {
    int in = 0;
    // Top rows use the upper ellipse rows, bottom rows the lower ones, and middle rows no inset.
    // With h=10 and eh=4, rows 0, 1, 8 and 9 use ellipse rows 0, 1, 2 and 3.
    if (i < topRows)
      in = inset[std::size_t(i)];
    else if (i >= h - bottomRows)
      in = inset[std::size_t(eh - (h - i))];
    push(rg.spans_, int(r.top + i), int(std::max<long long>((long long)r.left + in, rows.left)),
         int(std::min<long long>((long long)r.right - in, rows.right)));
  }
  return rg;
}

Region Region::polygon(std::span<const Point> points, PolyFillMode mode, const Rect& limit) {
  std::vector<PointF> f;
  f.reserve(points.size());
  for (const Point& p : points) f.push_back({double(p.x), double(p.y)});
  return polygonF(f, mode, limit);
}

Region Region::polygonF(std::span<const PointF> pts, PolyFillMode mode, const Rect& limit) {
  Region rg;
  if (pts.size() < 3) return rg;
  double minY = std::numeric_limits<double>::max();
  double maxY = std::numeric_limits<double>::lowest();
  for (const PointF& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  edges.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const PointF& a = pts[i];
    const PointF& b = pts[(i + 1) % pts.size()];
    // Horizontal edges are skipped, since the half-open test below could never select them.
    if (a.y == b.y) continue;
    // Each edge is stored top to bottom; dir records whether the outline ran down (+1) or up (-1),
    // for winding fill.
    if (a.y < b.y)
      edges.push_back({a.x, a.y, b.x, b.y, 1});
    else
      edges.push_back({b.x, b.y, a.x, a.y, -1});
  }
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> xs;
  const int yStart = int(std::max(std::floor(minY - 0.5), double(limit.top)));
  const int yEnd = int(std::min(std::ceil(maxY), double(limit.bottom) - 1));
  for (int y = yStart; y <= yEnd; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (const Edge& e : edges) {
      // Half-open in y, so a vertex shared by two edges is crossed once.
      if (yc < e.y0 || yc >= e.y1) continue;
      xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end(), [](const Cross& l, const Cross& r) { return l.x < r.x; });
    auto pixelFrom = [&limit](double x) {
      // Gives the first pixel whose centre lies at or right of the crossing. Used for both ends,
      // crossings 1.0 and 4.0 give [1,4), whose pixels have centres 1.5 to 3.5.
      return std::clamp(columnFrom(std::ceil(x - 0.5 - 1e-9), limit), limit.left, limit.right);
    };
    if (mode == PolyFillMode::Alternate) {
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        push(rg.spans_, y, pixelFrom(xs[i].x), pixelFrom(xs[i + 1].x));
    } else {
      int wind = 0;
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].dir;
        // A stretch is inside when the running sum of directions left of it is not zero.
        if (wind != 0) push(rg.spans_, y, pixelFrom(xs[i].x), pixelFrom(xs[i + 1].x));
      }
    }
  }
  return rg;
}

Region Region::fromSpans(std::vector<Span> spans) {
  Region rg;
  // Stored unchecked; every query and combined rely on the span order.
  rg.spans_ = std::move(spans);
  return rg;
}

Region Region::combined(const Region& a, const Region& b, CombineMode mode) {
  if (mode == CombineMode::Copy) return a;
  // And with an empty side is empty. Or, Xor and Diff keep a when b is empty; with a empty, Or and
  // Xor give b and Diff is empty.
  if (a.isEmpty() || b.isEmpty()) {
    if (mode == CombineMode::And) return {};
    if (b.isEmpty()) return a;
    return mode == CombineMode::Diff ? Region() : b;
  }
  Region out;
  const auto& sa = a.spans_;
  const auto& sb = b.spans_;
  out.spans_.reserve(sa.size() + sb.size());
  std::size_t i = 0, j = 0;
  while (i < sa.size() || j < sb.size()) {
    int y;
    if (i == sa.size())
      y = sb[j].y;
    else if (j == sb.size())
      y = sa[i].y;
    else
      y = std::min(sa[i].y, sb[j].y);
    std::size_t ie = i, je = j;
    while (ie < sa.size() && sa[ie].y == y) ++ie;
    while (je < sb.size() && sb[je].y == y) ++je;
    const bool onlyA = je == j;
    const bool onlyB = ie == i;
    // A row only b has survives in Or and Xor; one only a has survives in all but And.
    if (onlyB) {
      if (mode == CombineMode::Or || mode == CombineMode::Xor)
        out.spans_.insert(out.spans_.end(), sb.begin() + long(j), sb.begin() + long(je));
    } else if (onlyA) {
      if (mode != CombineMode::And)
        out.spans_.insert(out.spans_.end(), sa.begin() + long(i), sa.begin() + long(ie));
    } else if (ie - i == 1 && je - j == 1 && mode == CombineMode::Diff) {
      // One span from one span, as rings of convex figures are cut: what lies left and right.
      const Span& p = sa[i];
      const Span& q = sb[j];
      // For p=[0,10) and q=[3,6) this gives [0,3) and [6,10); when q covers p, both pieces are
      // empty and dropped.
      push(out.spans_, y, p.x0, std::min(p.x1, q.x0));
      push(out.spans_, y, std::max(p.x0, q.x1), p.x1);
    } else if (ie - i == 1 && je - j == 1 && mode == CombineMode::And) {
      push(out.spans_, y, std::max(sa[i].x0, sb[j].x0), std::min(sa[i].x1, sb[j].x1));
    } else {
      combineRow(y, sa.data() + i, sa.data() + ie, sb.data() + j, sb.data() + je, mode, out.spans_);
    }
    i = ie;
    j = je;
  }
  return out;
}

RegionKind Region::combine(const Region& a, const Region& b, CombineMode mode) {
  // Built apart first, so a or b may be this region itself.
  Region r = combined(a, b, mode);
  spans_ = std::move(r.spans_);
  return kind();
}

bool Region::contains(Point p) const {
  // Finds the first span not wholly before p; p is inside when that span lies on p's row and
  // starts at or before p.x.
  auto it = std::lower_bound(spans_.begin(), spans_.end(), p, [](const Span& s, const Point& q) {
    return s.y < q.y || (s.y == q.y && s.x1 <= q.x);
  });
  return it != spans_.end() && it->y == p.y && it->x0 <= p.x;
}

bool Region::intersects(const Rect& r) const {
  if (r.isEmpty()) return false;
  auto it = std::lower_bound(spans_.begin(), spans_.end(), r.top,
                             [](const Span& s, int y) { return s.y < y; });
  for (; it != spans_.end() && it->y < r.bottom; ++it)
    if (it->x0 < r.right && it->x1 > r.left) return true;
  return false;
}

Rect Region::bounds() const {
  if (spans_.empty()) return {};
  // Sorted rows give top and bottom from the ends; left and right need the full scan.
  Rect r{spans_.front().x0, spans_.front().y, spans_.front().x1, spans_.back().y + 1};
  for (const Span& s : spans_) {
    r.left = std::min(r.left, s.x0);
    r.right = std::max(r.right, s.x1);
  }
  return r;
}

RegionKind Region::kind() const {
  if (spans_.empty()) return RegionKind::Null;
  const Span& f = spans_.front();
  for (std::size_t i = 0; i < spans_.size(); ++i) {
    const Span& s = spans_[i];
    // Simple only for one span per consecutive row, all with the first span's columns; a second
    // span in a row breaks the row sequence.
    if (s.x0 != f.x0 || s.x1 != f.x1 || s.y != f.y + int(i)) return RegionKind::Complex;
  }
  return RegionKind::Simple;
}

void Region::offset(int dx, int dy) {
  for (Span& s : spans_) {
    s.y += dy;
    s.x0 += dx;
    s.x1 += dx;
  }
}

std::size_t Region::pixelCount() const {
  std::size_t n = 0;
  for (const Span& s : spans_) n += std::size_t(s.x1 - s.x0);
  return n;
}

}  // namespace platform::gdi
