/*
 * Draws into a 32-bit QImage with a set of drawing state: pen, brush, font, raster operation,
 * colours, modes, current position and an optional clip region. Each setter returns the previous
 * value. Each figure is turned into a span Region, cut to the image and the clip, and written
 * through applyShape or applyBrush, and the touched box is reported to changed(). One-pixel lines
 * are rasterised exactly with integer stepping, and a dash phase is carried across segments. Wide
 * pens become convex, round-ended regions, and closed figures fill with the brush under the pen so
 * that no pixel gets the raster operation twice. Text goes through QPainter, and block transfers
 * go through blit, which evaluates any ternary raster code from its truth table.
 */
#include "platform/gdi/devicecontext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace platform::gdi {

namespace {

// Every written pixel gets full alpha, and raster operations act only on the RGB bits.
constexpr QRgb kAlpha = 0xFF000000u;
constexpr QRgb kRgbMask = 0x00FFFFFFu;

// Binary raster operation of destination d and pen p, applied bitwise to all 32 bits. The alpha
// byte is then forced opaque, so operations such as Not never produce transparent pixels. An
// unknown code leaves the destination unchanged.
inline QRgb rop2Apply(Rop2 r, QRgb d, QRgb p) {
  QRgb v;
  switch (r) {
    case Rop2::Black:
      v = 0;
      break;
    case Rop2::NotMergePen:
      v = ~(d | p);
      break;
    case Rop2::MaskNotPen:
      v = d & ~p;
      break;
    case Rop2::NotCopyPen:
      v = ~p;
      break;
    case Rop2::MaskPenNot:
      v = p & ~d;
      break;
    case Rop2::Not:
      v = ~d;
      break;
    case Rop2::XorPen:
      v = d ^ p;
      break;
    case Rop2::NotMaskPen:
      v = ~(d & p);
      break;
    case Rop2::MaskPen:
      v = d & p;
      break;
    case Rop2::NotXorPen:
      v = ~(d ^ p);
      break;
    case Rop2::Nop:
      v = d;
      break;
    case Rop2::MergeNotPen:
      v = d | ~p;
      break;
    case Rop2::CopyPen:
      v = p;
      break;
    case Rop2::MergePenNot:
      v = p | ~d;
      break;
    case Rop2::MergePen:
      v = d | p;
      break;
    case Rop2::White:
      v = ~0u;
      break;
    default:
      v = d;
      break;
  }
  return (v & kRgbMask) | kAlpha;
}

// Any ternary raster operation from its truth table (bit index = P << 2 | S << 1 | D).
inline QRgb rop3Apply(unsigned code, QRgb p, QRgb s, QRgb d) {
  // The result is the OR of minterms: for each set bit i, the bits where P, S and D match i's
  // pattern. E.g. code 0xCC sets bits 2, 3, 6 and 7, all of which have S = 1, so the union is
  // exactly s.
  QRgb r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return (r & kRgbMask) | kAlpha;
}

// The truth-table byte of a Rop3 lives in bits 16 to 23.
inline unsigned ropIndex(Rop3 rop) { return (unsigned(rop) >> 16) & 0xFF; }
// The pattern matters only when the high nibble (rows with P = 1) differs from the low nibble
// (rows with P = 0). E.g. 0xCC has equal nibbles, so it needs no pattern.
inline bool usesPattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
// The source matters only when the rows with S = 1, shifted down two bits, differ from the rows
// with S = 0. E.g. for 0xF0, (0xF0 >> 2) & 0x33 = 0x30 and 0xF0 & 0x33 = 0x30, so it needs no
// source.
inline bool usesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Dash patterns of one pixel wide pens: lengths of alternating on and off runs.
bool styleOn(PenStyle style, long long step) {
  static const int dash[] = {18, 6};
  static const int dot[] = {3, 3};
  static const int dashDot[] = {9, 6, 3, 6};
  static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
  std::span<const int> pattern;
  switch (style) {
    case PenStyle::Dash:
      pattern = dash;
      break;
    case PenStyle::Dot:
      pattern = dot;
      break;
    case PenStyle::DashDot:
      pattern = dashDot;
      break;
    case PenStyle::DashDotDot:
      pattern = dashDotDot;
      break;
    default:
      return true;
  }
  int period = 0;
  for (int n : pattern) period += n;
  // The step is reduced modulo the period: 24 for dash, dash-dot and dash-dot-dot, and 6 for dot.
  // Even-numbered runs are on. E.g. dash at step 20: 20 is not below 18, then 2 is below 6 in run
  // 1, so the pixel is off.
  int pos = int(step % period);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pos < pattern[i]) return i % 2 == 0;
    pos -= pattern[i];
  }
  return true;
}

using Wide = __int128;

// Division rounded toward negative infinity rather than C++'s truncation, e.g. floorDiv(-3, 2) is
// -2, not -1.
inline Wide floorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The pixels of the line a -> b that fall inside `box`; the end point only when includeEnd.
// The same pixels in both directions: each minor coordinate is the line's value rounded half
// up. fn gets the pixel and its index along the whole line (for dash patterns); the result is
// the number of pixels of the whole line.
template <class F>
long long rasterLine(Point a, Point b, bool includeEnd, const Rect& box, F&& fn) {
  const long long dx = (long long)b.x - a.x;
  const long long dy = (long long)b.y - a.y;
  const long long adx = dx < 0 ? -dx : dx;
  const long long ady = dy < 0 ? -dy : dy;
  // A zero-length line is just its single point, and only when the end point is included.
  if (adx == 0 && ady == 0) {
    if (!includeEnd) return 0;
    if (box.contains(a)) fn(a.x, a.y, 0LL);
    return 1;
  }
  // Ties with |dx| == |dy| step along x.
  const bool xMajor = adx >= ady;
  const long long major = xMajor ? adx : ady;
  // Without the end point the line has `major` pixels, e.g. (0,0) to (5,2) gives 5 pixels, x = 0
  // to 4.
  const long long n = includeEnd ? major + 1 : major;
  const int s = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const long long start = xMajor ? a.x : a.y;
  const long long lo = xMajor ? box.left : box.top;
  const long long hi = (xMajor ? box.right : box.bottom) - 1;
  // Only the stretch of the major axis that lies inside the box.
  long long iLo = s > 0 ? lo - start : start - hi;
  long long iHi = s > 0 ? hi - start : start - lo;
  // The indices i whose major coordinate start + i * s lies in [lo, hi], limited to the line's own
  // indices 0 to n - 1. For s < 0 the coordinate decreases as i grows.
  iLo = std::max(iLo, 0LL);
  iHi = std::min(iHi, n - 1);
  const long long minorDelta = xMajor ? dy : dx;
  const long long minorStart = xMajor ? a.y : a.x;
  const long long minorLo = xMajor ? box.top : box.left;
  const long long minorHi = xMajor ? box.bottom : box.right;
  // Nothing of the line is inside the box, but the full count is still returned so that dash
  // phases keep advancing.
  if (iLo > iHi) return n;
  // minor(i) = minorStart + floor((2 * i * minorDelta + major) / (2 * major)), stepped exactly.
  const long long den = 2 * major;
  // The fraction is kept as quotient q and remainder rem in [0, den). Each step adds 2 *
  // minorDelta, whose size never exceeds den, so at most one carry or borrow occurs. E.g. (0,0) to
  // (4,1): den 8, rem runs 4, 6, 0 (carry), 2, giving y = 0, 0, 1, 1, and the half-way value 0.5
  // at i = 2 rounds up.
  const long long step = 2 * minorDelta;
  // Computed in 128 bits because 2 * iLo * minorDelta can exceed 64 bits when both are near the
  // int range.
  const Wide num0 = Wide(2) * iLo * minorDelta + major;
  long long q = (long long)floorDiv(num0, Wide(den));
  long long rem = (long long)(num0 - Wide(q) * den);
  for (long long i = iLo; i <= iHi; ++i) {
    const long long m = minorStart + q;
    // The minor axis is clipped per pixel, since the minor coordinate varies along the run.
    if (m >= minorLo && m < minorHi) {
      const long long t = i * s;
      if (xMajor)
        fn(int(start + t), int(m), i);
      else
        fn(int(m), int(start + t), i);
    }
    rem += step;
    if (rem >= den) {
      rem -= den;
      ++q;
    } else if (rem < 0) {
      rem += den;
      --q;
    }
  }
  return n;
}

// Sorts the caller's vector by row, then column, and merges duplicate or adjacent points into
// spans. E.g. (3,5), (4,5), (4,5), (7,5) become [3,5) and [7,8) on row 5.
Region regionFromPoints(std::vector<Point>& pts) {
  std::sort(pts.begin(), pts.end(),
            [](const Point& l, const Point& r) { return l.y < r.y || (l.y == r.y && l.x < r.x); });
  std::vector<Span> spans;
  for (const Point& p : pts) {
    if (!spans.empty() && spans.back().y == p.y && spans.back().x1 >= p.x) {
      spans.back().x1 = std::max(spans.back().x1, p.x + 1);
      continue;
    }
    spans.push_back({p.y, p.x, p.x + 1});
  }
  return Region::fromSpans(std::move(spans));
}

// A wide line with round ends, as the original drew geometric pens: the pixels whose centres lie
// within half the width of the segment between the two pixel centres. The shape is convex, so
// each row is one span.
Region wideSegment(Point a, Point b, int width, const Rect& limit) {
  // Radius in pixels. Pixel centres lie at +0.5, so the segment runs between the centres of the
  // two end pixels.
  const double r = width / 2.0;
  const double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  std::vector<Span> spans;
  // Rows are scanned one row beyond the shape's reach, limited to the rows of `limit`.
  const int y0 = int(std::max(std::floor(std::min(ay, by) - r) - 1, double(limit.top)));
  const int y1 = int(std::min(std::ceil(std::max(ay, by) + r) + 1, double(limit.bottom) - 1));
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5;
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    // Widens the row's interval by the chord of a round cap taken at this row's centre height.
    auto disc = [&](double cx, double cy) {
      const double d = yc - cy;
      if (std::abs(d) > r) return;
      const double half = std::sqrt(r * r - d * d);
      lo = std::min(lo, cx - half);
      hi = std::max(hi, cx + half);
    };
    disc(ax, ay);
    disc(bx, by);
    if (len2 > 0) {
      // Points p = a + t * (b - a) + s * n with 0 <= t <= 1 and |s| <= r, n the unit normal.
      const double len = std::sqrt(len2);
      const double nx = -dy / len, ny = dx / len;
      // Corners of the rectangle swept by offsetting the segment along its unit normal. Every edge
      // that reaches the row centre widens the interval.
      const PointF q[] = {{ax + nx * r, ay + ny * r},
                          {bx + nx * r, by + ny * r},
                          {bx - nx * r, by - ny * r},
                          {ax - nx * r, ay - ny * r}};
      for (int i = 0; i < 4; ++i) {
        const PointF& p0 = q[i];
        const PointF& p1 = q[(i + 1) % 4];
        if ((yc < p0.y && yc < p1.y) || (yc > p0.y && yc > p1.y)) continue;
        // Reached only when a horizontal edge lies exactly on the row centre, so both of its ends
        // count.
        if (p0.y == p1.y) {
          lo = std::min({lo, p0.x, p1.x});
          hi = std::max({hi, p0.x, p1.x});
          continue;
        }
        const double x = p0.x + (yc - p0.y) * (p1.x - p0.x) / (p1.y - p0.y);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    // No part of the shape crosses this row's centre.
    if (lo > hi) continue;
    lo = std::max(lo, double(limit.left));
    hi = std::min(hi, double(limit.right));
    // Pixels whose centre lies in [lo, hi], with a tiny tolerance so that centres exactly on the
    // boundary count. E.g. lo 2.5 and hi 5.5 give x0 2 and x1 6, i.e. pixels 2 to 5.
    const int x0 = int(std::ceil(lo - 0.5 - 1e-9));
    const int x1 = int(std::floor(hi - 0.5 + 1e-9)) + 1;
    if (x0 < x1) spans.push_back({y, x0, x1});
  }
  return Region::fromSpans(std::move(spans));
}

// Figures beyond this are far outside any device; keeping them there avoids overflow.
constexpr int kFar = 1 << 30;
// Clamps a coordinate to plus or minus 2^30.
inline int farClamp(int v) { return std::clamp(v, -kFar, kFar); }

// Clamps each coordinate to plus or minus 2^30 before ordering, so later widths and inflations
// stay within int.
Rect normalized(int l, int t, int r, int b) {
  l = farClamp(l), t = farClamp(t), r = farClamp(r), b = farClamp(b);
  return Rect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Saturated to int: only an edge within a pen's width of the int range's end moves, by at most
// that width, which changes nothing inside a device.
inline int saturated(long long v) {
  // Clamps a 64-bit value into the int range.
  return int(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Grows the rectangle by d on every side, or shrinks it for a negative d, computing in 64 bits and
// saturating each edge.
Rect inflated(const Rect& r, int d) {
  return Rect{saturated((long long)r.left - d), saturated((long long)r.top - d),
              saturated((long long)r.right + d), saturated((long long)r.bottom + d)};
}

// The bounding box of a curved figure, unclamped: any int coordinates give the exact shape.
Rect ordered(int l, int t, int r, int b) {
  return Rect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Builds one single-row QRect per span and hands them all to QRegion in one call.
QRegion toQRegion(const Region& rgn) {
  std::vector<QRect> rects;
  rects.reserve(rgn.spans().size());
  for (const Span& s : rgn.spans()) rects.emplace_back(s.x0, s.y, s.x1 - s.x0, 1);
  QRegion q;
  q.setRects(rects.data(), int(rects.size()));
  return q;
}

// Angle of a vector in screen coordinates, counter-clockwise as seen on the screen, in [0, 2pi).
double screenAngle(double dx, double dy) {
  // y is negated because screen y grows downward, e.g. the upward vector (0, -1) gives pi/2.
  double a = std::atan2(-dy, dx);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

// Counter-clockwise angle from `start` to `a`, wrapped into [0, 2pi).
double angleFrom(double start, double a) {
  double d = a - start;
  while (d < 0) d += 2 * std::numbers::pi;
  while (d >= 2 * std::numbers::pi) d -= 2 * std::numbers::pi;
  return d;
}

// Keeps the pixels for which keep(x, y) is true, rebuilding runs pixel by pixel, so the cost grows
// with the region's area, not its span count.
Region filter(const Region& rgn, const auto& keep) {
  std::vector<Span> out;
  for (const Span& s : rgn.spans()) {
    for (int x = s.x0; x < s.x1; ++x) {
      if (!keep(x, s.y)) continue;
      if (!out.empty() && out.back().y == s.y && out.back().x1 == x)
        ++out.back().x1;
      else
        out.push_back({s.y, x, x + 1});
    }
  }
  return Region::fromSpans(std::move(out));
}

}  // namespace

// Pen pixels of a figure: those drawn in the pen colour and, for styled pens in opaque mode,
// the gaps drawn in the background colour.
struct DeviceContext::Stroke {
  Region on;
  // Stays empty unless the background mode is opaque.
  Region off;
};

// Keeps a pointer to the caller's image, which must outlive the context. Any other format is
// converted in place to RGB32, so every pixel can be read and written as a QRgb.
DeviceContext::DeviceContext(QImage& image) : image_(&image) {
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
}

// Each setter stores the new value and returns the previous one, so a caller can restore it.
Pen DeviceContext::selectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DeviceContext::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font DeviceContext::selectFont(const Font& font) { return std::exchange(font_, font); }
Rop2 DeviceContext::setROP2(Rop2 mode) { return std::exchange(rop2_, mode); }
ColorRef DeviceContext::setTextColor(ColorRef c) { return std::exchange(textColor_, c); }
ColorRef DeviceContext::setBkColor(ColorRef c) { return std::exchange(bkColor_, c); }
BkMode DeviceContext::setBkMode(BkMode mode) { return std::exchange(bkMode_, mode); }
unsigned DeviceContext::setTextAlign(unsigned flags) { return std::exchange(textAlign_, flags); }
PolyFillMode DeviceContext::setPolyFillMode(PolyFillMode mode) {
  return std::exchange(polyFill_, mode);
}

// ---- clipping ----

void DeviceContext::selectClipRgn(const Region* region) {
  // The region is copied in, and null removes clipping altogether.
  if (region)
    clip_ = *region;
  else
    clip_.reset();
}

// Without a clip the base is the whole device. Afterwards a clip is always set, even if it still
// covers everything.
RegionKind DeviceContext::intersectClipRect(int left, int top, int right, int bottom) {
  const Region base = clip_ ? *clip_ : Region::rect(0, 0, width(), height());
  clip_ = Region::combined(base, Region::rect(normalized(left, top, right, bottom), deviceRect()),
                           CombineMode::And);
  return clip_->kind();
}

// Same as intersectClipRect, except that the rectangle is removed from the clip instead of kept.
RegionKind DeviceContext::excludeClipRect(int left, int top, int right, int bottom) {
  const Region base = clip_ ? *clip_ : Region::rect(0, 0, width(), height());
  clip_ = Region::combined(base, Region::rect(normalized(left, top, right, bottom), deviceRect()),
                           CombineMode::Diff);
  return clip_->kind();
}

// The clip's bounds cut to the device. An empty result is returned as the default Rect.
Rect DeviceContext::clipBox() const {
  const Rect all{0, 0, width(), height()};
  if (!clip_) return all;
  Rect b = clip_->bounds();
  b = Rect{std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, all.right),
           std::min(b.bottom, all.bottom)};
  return b.isEmpty() ? Rect{} : b;
}

bool DeviceContext::ptVisible(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
  return !clip_ || clip_->contains(x, y);
}

// Cuts each span to the image rows and columns, then intersects the result with the clip region
// when one is set.
Region DeviceContext::clipped(Region shape) const {
  const int w = width();
  const int h = height();
  std::vector<Span> out;
  out.reserve(shape.spans().size());
  for (const Span& s : shape.spans()) {
    if (s.y < 0 || s.y >= h) continue;
    const int x0 = std::max(s.x0, 0);
    const int x1 = std::min(s.x1, w);
    if (x0 < x1) out.push_back({s.y, x0, x1});
  }
  Region r = Region::fromSpans(std::move(out));
  if (clip_) r = Region::combined(r, *clip_, CombineMode::And);
  return r;
}

// ---- pixel work ----

template <class F>
Rect DeviceContext::eachSpan(const Region& shape, F&& fn) {
  // Calls fn with the row pointer and column range of each visible span, and returns the bounding
  // box of what was visited.
  uchar* bits = image_->bits();
  const qsizetype bpl = image_->bytesPerLine();
  // Starts inverted (left greater than right) to mark an empty box. The first visited span sets
  // top, and every span moves bottom to its own row plus one.
  Rect box{std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::min(), 0};
  auto one = [&](int y, int x0, int x1) {
    fn(reinterpret_cast<QRgb*>(bits + y * bpl), y, x0, x1);
    if (box.right < box.left) box.top = y;
    box.left = std::min(box.left, x0);
    box.right = std::max(box.right, x1);
    box.bottom = y + 1;
  };
  // With a clip, the shape is intersected with it first. Without one, spans are only cut to the
  // image, which avoids a region combine.
  if (clip_) {
    const Region inside = clipped(shape);
    for (const Span& s : inside.spans()) one(s.y, s.x0, s.x1);
  } else {
    const int w = width();
    const int h = height();
    for (const Span& s : shape.spans()) {
      if (s.y < 0 || s.y >= h) continue;
      const int x0 = std::max(s.x0, 0);
      const int x1 = std::min(s.x1, w);
      if (x0 < x1) one(s.y, x0, x1);
    }
  }
  return box.right < box.left ? Rect{} : box;
}

// CopyPen fills runs directly, while other operations read each destination pixel. Nop or an empty
// shape writes nothing and reports no change.
void DeviceContext::applyShape(const Region& shape, ColorRef color, Rop2 rop) {
  if (shape.isEmpty() || rop == Rop2::Nop) return;
  const QRgb p = toQRgb(color);
  const Rect box = eachSpan(shape, [p, rop](QRgb* line, int, int x0, int x1) {
    if (rop == Rop2::CopyPen) {
      std::fill(line + x0, line + x1, p);
    } else {
      for (int x = x0; x < x1; ++x) line[x] = rop2Apply(rop, line[x], p);
    }
  });
  if (!box.isEmpty()) changed(box);
}

// Solid brushes reduce to applyShape. Hatched brushes write the brush colour where hatchAt is true
// and, only when opaque, the background colour elsewhere; other pixels are left untouched.
void DeviceContext::applyBrush(const Region& shape, const Brush& brush, Rop2 rop, bool opaque) {
  if (brush.style() == BrushStyle::Null || shape.isEmpty()) return;
  if (brush.style() == BrushStyle::Solid) {
    applyShape(shape, brush.color(), rop);
    return;
  }
  const QRgb fg = toQRgb(brush.color());
  const QRgb bg = toQRgb(bkColor_);
  const Rect box = eachSpan(shape, [&](QRgb* line, int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
      if (brush.hatchAt(x, y))
        line[x] = rop2Apply(rop, line[x], fg);
      else if (opaque)
        line[x] = rop2Apply(rop, line[x], bg);
    }
  });
  if (!box.isEmpty()) changed(box);
}

// ---- lines ----

Point DeviceContext::moveTo(int x, int y) {
  // Restarts the dash pattern, which lineTo then continues from here.
  styleStep_ = 0;
  return std::exchange(pos_, Point{x, y});
}

// The current position moves even when nothing is drawn. One-pixel lines omit their end pixel, so
// in a chain of lineTo calls each shared vertex is painted once, which matters for XOR-like
// operations.
void DeviceContext::lineTo(int x, int y) {
  const Point from = pos_;
  const Point to{x, y};
  pos_ = to;
  if (pen_.style() == PenStyle::Null || rop2_ == Rop2::Nop) return;
  if (pen_.pixelWidth() > 1) {
    applyShape(wideSegment(from, to, pen_.pixelWidth(), deviceRect()), pen_.color(), rop2_);
    return;
  }
  const QRgb fg = toQRgb(pen_.color());
  uchar* bits = image_->bits();
  const qsizetype bpl = image_->bytesPerLine();
  const int w = width();
  const int h = height();
  const Region* clip = clip_ ? &*clip_ : nullptr;
  const Rop2 rop = rop2_;
  // The unsigned comparison rejects negative coordinates as well.
  auto put = [&](int px, int py, QRgb c) {
    if (unsigned(px) >= unsigned(w) || unsigned(py) >= unsigned(h)) return;
    if (clip && !clip->contains(px, py)) return;
    QRgb& d = reinterpret_cast<QRgb*>(bits + py * bpl)[px];
    d = rop == Rop2::CopyPen ? c : rop2Apply(rop, d, c);
  };
  if (!pen_.isStyled()) {
    rasterLine(from, to, false, deviceRect(), [&](int px, int py, long long) { put(px, py, fg); });
  } else {
    const QRgb bg = toQRgb(bkColor_);
    const bool opaque = bkMode_ == BkMode::Opaque;
    const long long n = rasterLine(from, to, false, deviceRect(), [&](int px, int py, long long i) {
      if (styleOn(pen_.style(), styleStep_ + i))
        put(px, py, fg);
      else if (opaque)
        put(px, py, bg);
    });
    // Carries the dash phase into the next lineTo. 72 is divisible by both 24 and 6, so reducing
    // by it leaves styleOn's answers unchanged.
    styleStep_ = int((styleStep_ + n) % 72);  // a multiple of every period
  }
  // The reported box includes both end points, e.g. (5,2) to (1,7) reports {1, 2, 6, 8}.
  const Rect span = normalized(from.x, from.y, to.x, to.y);
  changed(Rect{span.left, span.top, span.right + 1, span.bottom + 1});
}

// Collects the pen pixels of an open or closed path into regions without painting them. Segment i
// runs from point i to point i + 1, wrapping to the first point when closed. Gathering into
// regions means a pixel crossed twice is painted only once.
DeviceContext::Stroke DeviceContext::pathStroke(std::span<const Point> points, bool closed) const {
  Stroke st;
  if (pen_.style() == PenStyle::Null || points.empty()) return st;
  const std::size_t n = points.size();
  // An open single point has no segments. A closed one has one zero-length segment, which yields
  // no pixels.
  const std::size_t segments = closed ? n : n - 1;
  if (pen_.pixelWidth() > 1) {
    for (std::size_t i = 0; i < segments; ++i)
      st.on.combine(st.on,
                    wideSegment(points[i], points[(i + 1) % n], pen_.pixelWidth(), deviceRect()),
                    CombineMode::Or);
    return st;
  }
  std::vector<Point> on;
  std::vector<Point> off;
  long long step = 0;
  // Each segment omits its end pixel, which the next segment's start covers. The dash counter
  // starts at zero and runs across all segments, independent of styleStep_.
  for (std::size_t i = 0; i < segments; ++i) {
    const long long pixels = rasterLine(points[i], points[(i + 1) % n], false, deviceRect(),
                                        [&](int x, int y, long long k) {
                                          if (styleOn(pen_.style(), step + k))
                                            on.push_back({x, y});
                                          else
                                            off.push_back({x, y});
                                        });
    step += pixels;
  }
  st.on = regionFromPoints(on);
  if (bkMode_ == BkMode::Opaque) st.off = regionFromPoints(off);
  return st;
}

// Pixels of a one pixel wide curved outline in drawing order (counter-clockwise from angle
// `start` around the centre), split by the pen's dash pattern.
DeviceContext::Stroke DeviceContext::orderedStroke(Region ring, double cx, double cy, double start,
                                                   std::vector<Point> tail) const {
  // Unstyled pens take the ring and tail as they are.
  Stroke st;
  if (!pen_.isStyled()) {
    st.on = std::move(ring);
    if (!tail.empty()) st.on.combine(st.on, regionFromPoints(tail), CombineMode::Or);
    return st;
  }
  struct Item {
    double key;
    Point p;
  };
  std::vector<Item> items;
  // Each ring pixel is keyed by the counter-clockwise angle of its centre, measured around (cx,
  // cy) from `start`.
  for (const Span& s : ring.spans())
    for (int x = s.x0; x < s.x1; ++x)
      items.push_back({angleFrom(start, screenAngle(x + 0.5 - cx, s.y + 0.5 - cy)), {x, s.y}});
  std::sort(items.begin(), items.end(), [](const Item& l, const Item& r) { return l.key < r.key; });
  std::vector<Point> on;
  std::vector<Point> off;
  int step = 0;
  auto take = [&](Point p) {
    if (styleOn(pen_.style(), step++))
      on.push_back(p);
    else
      off.push_back(p);
  };
  // Ring pixels in angle order come first, then the tail pixels in the given order, all sharing
  // one dash counter.
  for (const Item& it : items) take(it.p);
  for (const Point& p : tail) take(p);
  st.on = regionFromPoints(on);
  if (bkMode_ == BkMode::Opaque) st.off = regionFromPoints(off);
  return st;
}

// Pen pixels are drawn in the pen colour, then gap pixels in the background colour, both with the
// current raster operation.
void DeviceContext::paintStroke(const Stroke& st) {
  applyShape(st.on, pen_.color(), rop2_);
  applyShape(st.off, bkColor_, rop2_);
}

void DeviceContext::polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  paintStroke(pathStroke(points, false));
}

// Brush inside, pen on top; every pixel gets the raster operation once. A raster operation that
// ignores the destination gives the same pixels when the pen paints over the whole fill.
void DeviceContext::closedFigure(const Region& fill, const Stroke& st) {
  if (brush_.style() != BrushStyle::Null && !fill.isEmpty()) {
    // These operations ignore the destination, so filling under the pen is harmless because the
    // pen overwrites those pixels.
    const bool overwrites = rop2_ == Rop2::CopyPen || rop2_ == Rop2::NotCopyPen ||
                            rop2_ == Rop2::Black || rop2_ == Rop2::White;
    if (overwrites) {
      applyBrush(fill, brush_, rop2_, bkMode_ == BkMode::Opaque);
    } else {
      // Both the stroke's on and off pixels are cut from the fill, so no pixel gets the operation
      // twice.
      Region inner = Region::combined(fill, st.on, CombineMode::Diff);
      inner.combine(inner, st.off, CombineMode::Diff);
      applyBrush(inner, brush_, rop2_, bkMode_ == BkMode::Opaque);
    }
  }
  paintStroke(st);
}

// The pen's ring around an outline shape built by `make` from a rectangle.
template <class Make>
DeviceContext::Stroke DeviceContext::ringStroke(const Rect& r, Make make, double startAngle,
                                                const Region* shapeOfR) const {
  Stroke st;
  if (pen_.style() == PenStyle::Null) return st;
  // With pw 3, a is 1, so r {0,0,10,10} gives outer {-1,-1,11,11} and inner {2,2,8,8}. With pw 1,
  // outer equals r.
  const int pw = pen_.pixelWidth();
  const int a = pw / 2;
  const Rect outer{saturated((long long)r.left - a), saturated((long long)r.top - a),
                   saturated((long long)r.right - a + pw - 1),
                   saturated((long long)r.bottom - a + pw - 1)};
  const Rect inner = inflated(outer, -pw);
  // When outer equals r, the caller's ready-made fill shape is reused instead of being built
  // again.
  const bool given = shapeOfR && outer == r;
  const Region made = given ? Region() : make(outer, deviceRect());
  Region ring =
      Region::combined(given ? *shapeOfR : made, make(inner, deviceRect()), CombineMode::Diff);
  // Wide rings are drawn whole, without the dash pattern.
  if (pw > 1) {
    st.on = std::move(ring);
    return st;
  }
  // One-pixel rings are ordered around r's centre, starting at angle startAngle, so the dashes run
  // along the outline.
  return orderedStroke(std::move(ring), (double(r.left) + r.right) / 2.0,
                       (double(r.top) + r.bottom) / 2.0, startAngle, {});
}

void DeviceContext::rectangle(int left, int top, int right, int bottom) {
  const Rect r = ordered(left, top, right, bottom);
  if (pen_.style() == PenStyle::Null) {
    // Without a pen the original filled one pixel less to the right and bottom.
    closedFigure(Region::rect(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, deviceRect()), {});
    return;
  }
  // Styled pens follow the closed path through the outermost pixel centres, starting at the
  // top-left corner, so dashes run around the rectangle.
  if (pen_.isStyled()) {
    const Point path[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    closedFigure(Region::rect(r, deviceRect()), pathStroke(path, true));
    return;
  }
  const Region fill = Region::rect(r, deviceRect());
  closedFigure(fill,
               ringStroke(
                   r, [](const Rect& x, const Rect& l) { return Region::rect(x, l); }, 0, &fill));
}

void DeviceContext::ellipse(int left, int top, int right, int bottom) {
  const Rect r = ordered(left, top, right, bottom);
  if (pen_.style() == PenStyle::Null) {
    closedFigure(Region::ellipse(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, deviceRect()), {});
    return;
  }
  // With a one-pixel pen the ring's outer shape is this same fill region.
  const Region fill = Region::ellipse(r, deviceRect());
  closedFigure(
      fill, ringStroke(
                r, [](const Rect& x, const Rect& l) { return Region::ellipse(x, l); }, 0, &fill));
}

void DeviceContext::roundRect(int left, int top, int right, int bottom, int ew, int eh) {
  const Rect r = ordered(left, top, right, bottom);
  // ew and eh are captured so that the fill and both ring shapes round their corners with the same
  // ellipse size.
  auto make = [ew, eh](const Rect& x, const Rect& l) { return Region::roundRect(x, ew, eh, l); };
  if (pen_.style() == PenStyle::Null) {
    closedFigure(make(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, deviceRect()), {});
    return;
  }
  const Region fill = make(r, deviceRect());
  closedFigure(fill, ringStroke(r, make, 0, &fill));
}

// Arc, pie and chord share arcFigure and differ only in their closing lines and fill.
void DeviceContext::arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  arcFigure(ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
void DeviceContext::pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  arcFigure(ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}
void DeviceContext::chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  arcFigure(ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

void DeviceContext::arcFigure(ArcKind kind, int left, int top, int right, int bottom, int xs,
                              int ys, int xe, int ye) {
  // Without a pen, pies and chords shrink by one pixel on the right and bottom like the other
  // filled figures. An arc draws nothing in that case anyway.
  Rect r = ordered(left, top, right, bottom);
  if (kind != ArcKind::Arc && pen_.style() == PenStyle::Null)
    r = Rect{r.left, r.top, r.right - 1, r.bottom - 1};
  if (r.isEmpty()) return;
  const double cx = (double(r.left) + r.right) / 2.0;
  const double cy = (double(r.top) + r.bottom) / 2.0;
  // The start and end angles come from the directions of the given points seen from the centre;
  // the points need not lie on the ellipse.
  const double a0 = screenAngle(xs - cx, ys - cy);
  const double a1 = screenAngle(xe - cx, ye - cy);
  double sweep = angleFrom(a0, a1);
  // Equal angles mean a full turn, e.g. start and end points on the same radial.
  if (sweep == 0) sweep = 2 * std::numbers::pi;
  auto inSector = [&](int x, int y) {
    return angleFrom(a0, screenAngle(x + 0.5 - cx, y + 0.5 - cy)) <= sweep;
  };
  // Where the radials meet the ellipse, as pixels inside the bounding rectangle.
  auto boundaryPixel = [&](double px, double py) {
    // Scales the radial by k so that it meets the ellipse through the outer pixel centres, then
    // floors and clamps into r. E.g. r {0,0,10,10} and point (15,5): cx 5, rx 4.5, k 0.45, pixel
    // (9,5). A point at the centre or a flat ellipse gives k 0, i.e. the centre pixel.
    const double dx = px - cx;
    const double dy = py - cy;
    const double rx = std::max((double(r.right) - r.left) / 2.0 - 0.5, 0.0);
    const double ry = std::max((double(r.bottom) - r.top) / 2.0 - 0.5, 0.0);
    double k = 0;
    if ((dx != 0 || dy != 0) && rx > 0 && ry > 0)
      k = 1.0 / std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
    const int x = std::clamp(int(std::floor(cx + k * dx)), r.left, r.right - 1);
    const int y = std::clamp(int(std::floor(cy + k * dy)), r.top, r.bottom - 1);
    return Point{x, y};
  };
  const Point ps = boundaryPixel(xs, ys);
  const Point pe = boundaryPixel(xe, ye);
  // The pixel holding the centre, kept inside r.
  const Point pc{std::clamp(int(std::floor(cx)), r.left, r.right - 1),
                 std::clamp(int(std::floor(cy)), r.top, r.bottom - 1)};

  // The closing lines: pie end -> centre -> start, chord end -> start.
  std::vector<Point> closing;
  // Arcs leave the list empty and have no closing lines.
  if (kind == ArcKind::Pie)
    closing = {pe, pc, ps};
  else if (kind == ArcKind::Chord)
    closing = {pe, ps};

  Stroke st;
  if (pen_.style() != PenStyle::Null) {
    const int pw = pen_.pixelWidth();
    const int a = pw / 2;
    const Rect outer{saturated((long long)r.left - a), saturated((long long)r.top - a),
                     saturated((long long)r.right - a + pw - 1),
                     saturated((long long)r.bottom - a + pw - 1)};
    // The ring between two ellipses one pen width apart, cut to the sector.
    Region ring = Region::ellipse(outer, deviceRect());
    ring.combine(ring, Region::ellipse(inflated(outer, -pw), deviceRect()), CombineMode::Diff);
    ring = filter(ring, inSector);
    if (pw > 1) {
      st.on = ring;
      // Wide closing lines are round-ended segments joined to the ring.
      for (std::size_t i = 0; i + 1 < closing.size(); ++i)
        st.on.combine(st.on, wideSegment(closing[i], closing[i + 1], pw, deviceRect()),
                      CombineMode::Or);
    } else {
      std::vector<Point> tail;
      // Only the last closing line includes its end pixel, so a pie's centre vertex is taken once
      // and the tail reaches the start pixel.
      for (std::size_t i = 0; i + 1 < closing.size(); ++i)
        rasterLine(closing[i], closing[i + 1], i + 2 == closing.size(), deviceRect(),
                   [&](int x, int y, long long) {
                     tail.push_back({x, y});
                   });
      // The tail continues the dash pattern where the counter-clockwise ring ends.
      st = orderedStroke(std::move(ring), cx, cy, a0, std::move(tail));
    }
  }
  if (kind == ArcKind::Arc) {
    paintStroke(st);
    return;
  }
  // The fill uses the full ellipse of r, cut to the sector for a pie.
  Region fill = Region::ellipse(r, deviceRect());
  if (kind == ArcKind::Pie) {
    fill = filter(fill, inSector);
  } else {
    // The part of the ellipse on the arc's side of the chord.
    const double mid = a0 + sweep / 2;
    const double mx = cx + std::cos(mid) * (double(r.right) - r.left);
    const double my = cy - std::sin(mid) * (double(r.bottom) - r.top);
    const double sx = ps.x + 0.5, sy = ps.y + 0.5;
    const double ex = pe.x + 0.5 - sx, ey = pe.y + 0.5 - sy;
    // The cross product gives the side of the line from ps to pe that the arc's middle lies on.
    // Pixels on that side, or exactly on the line, are kept.
    const double side = ex * (my - sy) - ey * (mx - sx);
    fill = filter(fill, [&](int x, int y) {
      const double c = ex * (y + 0.5 - sy) - ey * (x + 0.5 - sx);
      return c == 0 || (c > 0) == (side > 0);
    });
  }
  closedFigure(fill, st);
}

void DeviceContext::polygon(std::span<const Point> points) {
  // The fill uses the rule from setPolyFillMode, and the outline closes back to the first point.
  if (points.size() < 2) return;
  closedFigure(Region::polygon(points, polyFill_, deviceRect()), pathStroke(points, true));
}

// ---- rectangles and regions ----

void DeviceContext::fillRect(const Rect& r, const Brush& brush) {
  // Always copies, and fills hatch gaps with the background colour, regardless of rop2_ and the
  // background mode.
  applyBrush(Region::rect(r, deviceRect()), brush, Rop2::CopyPen, true);
}

// A one-pixel border: r minus r shrunk by one on every side.
void DeviceContext::frameRect(const Rect& r, const Brush& brush) {
  if (r.isEmpty()) return;
  Region ring = Region::rect(r, deviceRect());
  ring.combine(ring, Region::rect(inflated(r, -1), deviceRect()), CombineMode::Diff);
  applyBrush(ring, brush, Rop2::CopyPen, true);
}

// Rop2::Not ignores the colour passed in.
void DeviceContext::invertRect(const Rect& r) {
  applyShape(Region::rect(r, deviceRect()), color::black, Rop2::Not);
}

// Keeps every other border pixel in a checkerboard anchored at r's top-left corner and XORs them
// with white, so drawing the same rectangle twice restores the pixels.
void DeviceContext::drawFocusRect(const Rect& r) {
  if (r.isEmpty()) return;
  Region ring = Region::rect(r, deviceRect());
  ring.combine(ring, Region::rect(inflated(r, -1), deviceRect()), CombineMode::Diff);
  applyShape(filter(ring, [&r](int x, int y) { return ((x - r.left + y - r.top) & 1) == 0; }),
             color::white, Rop2::XorPen);
}

void DeviceContext::fillRgn(const Region& rgn, const Brush& brush) {
  applyBrush(rgn, brush, Rop2::CopyPen, true);
}

void DeviceContext::paintRgn(const Region& rgn) {
  // Unlike fillRgn, uses the selected brush, the current raster operation and the background mode.
  applyBrush(rgn, brush_, rop2_, bkMode_ == BkMode::Opaque);
}

void DeviceContext::invertRgn(const Region& rgn) { applyShape(rgn, color::black, Rop2::Not); }

// inner is rgn eroded by intersecting it with copies shifted 1 to w columns each way and 1 to h
// rows each way. What remains of rgn outside inner is the frame. E.g. a 10x10 square with w 2 and
// h 1 keeps a 6x8 inner block, leaving a frame 2 wide at the sides and 1 high at the top and
// bottom.
void DeviceContext::frameRgn(const Region& rgn, const Brush& brush, int w, int h) {
  // Pixels of the region within w columns or h rows of its outside.
  Region inner = rgn;
  for (int k = 1; k <= w; ++k) {
    Region l = rgn, r = rgn;
    l.offset(-k, 0);
    r.offset(k, 0);
    inner.combine(inner, l, CombineMode::And);
    inner.combine(inner, r, CombineMode::And);
  }
  for (int k = 1; k <= h; ++k) {
    Region u = rgn, d = rgn;
    u.offset(0, -k);
    d.offset(0, k);
    inner.combine(inner, u, CombineMode::And);
    inner.combine(inner, d, CombineMode::And);
  }
  applyBrush(Region::combined(rgn, inner, CombineMode::Diff), brush, Rop2::CopyPen, true);
}

// Writes the colour directly, ignoring the raster operation. Returns kInvalidColor for pixels
// outside the device or the clip.
ColorRef DeviceContext::setPixel(int x, int y, ColorRef c) {
  if (!ptVisible(x, y)) return kInvalidColor;
  reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = toQRgb(c);
  changed(Rect{x, y, x + 1, y + 1});
  return c;
}

// Returns kInvalidColor for pixels outside the device or the clip.
ColorRef DeviceContext::getPixel(int x, int y) const {
  if (!ptVisible(x, y)) return kInvalidColor;
  return fromQRgb(reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x]);
}

// ---- text ----

Size DeviceContext::getTextExtent(const QString& text) const {
  // The width of the font-mapped text and the height ascent + descent; alignment and clipping play
  // no part.
  const QFontMetrics fm(font_.qfont());
  return Size{fm.horizontalAdvance(font_.mapText(text)), fm.ascent() + fm.descent()};
}

TextMetrics DeviceContext::getTextMetrics() const {
  const QFontMetrics fm(font_.qfont());
  TextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = m.ascent + m.descent;
  // The part of the cell height beyond the font's pixel size, never below zero.
  m.internalLeading = std::max(0, m.height - font_.qfont().pixelSize());
  m.externalLeading = std::max(0, fm.leading());
  m.aveCharWidth = fm.averageCharWidth();
  m.maxCharWidth = fm.maxWidth();
  return m;
}

void DeviceContext::textOut(int x, int y, const QString& text) {
  extTextOut(x, y, 0, nullptr, text);
}

void DeviceContext::extTextOut(int x, int y, unsigned options, const Rect* rect,
                               const QString& text) {
  // Text passes through the font's mapText before it is both measured and drawn.
  const QString s = font_.mapText(text);
  const QFontMetrics fm(font_.qfont());
  const int w = fm.horizontalAdvance(s);
  const int ascent = fm.ascent();
  const int descent = fm.descent();
  // With UpdateCP the current position replaces x and y. Left or right alignment then moves the
  // position past the text, while centred text leaves it where it is.
  const bool updateCP = (textAlign_ & ta::UpdateCP) != 0;
  if (updateCP) {
    x = pos_.x;
    y = pos_.y;
  }
  // Selects the horizontal and vertical alignment fields of textAlign_.
  const unsigned horizontal = textAlign_ & 6;
  const unsigned vertical = textAlign_ & 24;
  int x0 = x;
  if (horizontal == ta::Right)
    x0 = x - w;
  else if (horizontal == ta::Center)
    x0 = x - w / 2;
  // Any vertical alignment other than Baseline or Bottom puts y at the top of the text cell.
  int baseline = y + ascent;
  if (vertical == ta::Baseline)
    baseline = y;
  else if (vertical == ta::Bottom)
    baseline = y - descent;
  if (updateCP) {
    if (horizontal == ta::Left)
      pos_.x = x + w;
    else if (horizontal == ta::Right)
      pos_.x = x - w;
  }

  // The output limit is the clip, further cut to rect when Clipped is set. No limit at all means
  // the whole device.
  std::optional<Region> limit = clip_;
  if (rect && (options & eto::Clipped)) {
    const Region r = Region::rect(*rect, deviceRect());
    limit = limit ? Region::combined(*limit, r, CombineMode::And) : r;
  }
  auto fillLimited = [&](const Rect& box) {
    Region area = Region::rect(box, deviceRect());
    if (limit) area.combine(area, *limit, CombineMode::And);
    // The clip is lifted during the fill because area already includes it, and it is restored
    // afterwards.
    const std::optional<Region> saved = std::exchange(clip_, std::nullopt);
    applyShape(area, bkColor_, Rop2::CopyPen);
    clip_ = saved;
  };
  // The opaque rectangle is filled first, then the text cell when the background mode is opaque.
  if (rect && (options & eto::Opaque)) fillLimited(*rect);
  const Rect box{x0, baseline - ascent, x0 + w, baseline + descent};
  if (bkMode_ == BkMode::Opaque) fillLimited(box);
  // Empty text still fills these backgrounds.
  if (s.isEmpty()) return;

  QPainter painter(image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  if (limit) painter.setClipRegion(toQRegion(*limit));
  painter.setFont(font_.qfont());
  painter.setPen(QColor::fromRgb(toQRgb(textColor_)));
  // QPainter writes the text pixels itself, so rop2_ does not apply. With antialiasing off, the
  // text is drawn in solid text colour without blending.
  painter.drawText(QPoint(x0, baseline), s);
  painter.end();
  changed(inflated(box, font_.qfont().pixelSize() / 4 + 1));  // italic overhang
}

// ---- block transfers ----

void DeviceContext::bitBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                           Rop3 rop) {
  bitBlt(x, y, w, h, src.image(), sx, sy, rop);
}

void DeviceContext::stretchBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy,
                               int sw, int sh, Rop3 rop) {
  stretchBlt(x, y, w, h, src.image(), sx, sy, sw, sh, rop);
}

void DeviceContext::bitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy,
                           Rop3 rop) {
  stretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void DeviceContext::patBlt(int x, int y, int w, int h, Rop3 rop) {
  // With a null source, a code that needs the source draws nothing.
  stretchBlt(x, y, w, h, QImage(), 0, 0, w, h, rop);
}

void DeviceContext::stretchBlt(int x, int y, int w, int h, const QImage& srcImage, int sx, int sy,
                               int sw, int sh, Rop3 rop) {
  blit(x, y, w, h, srcImage, sx, sy, sw, sh, rop, std::nullopt);
}

void DeviceContext::transparentStretchBlt(int x, int y, int w, int h, const QImage& src, int sx,
                                          int sy, int sw, int sh, ColorRef transparent) {
  // A source copy in which pixels matching the key colour are skipped.
  blit(x, y, w, h, src, sx, sy, sw, sh, Rop3::SrcCopy, transparent);
}

void DeviceContext::blit(int x, int y, int w, int h, const QImage& srcImage, int sx, int sy, int sw,
                         int sh, Rop3 rop, std::optional<ColorRef> transparent) {
  const unsigned code = ropIndex(rop);
  const bool needSrc = usesSource(code);
  const bool needPat = usesPattern(code);
  // Nothing is drawn for zero extents, for a missing source the code needs, or for a pattern with
  // a null brush.
  if (w == 0 || h == 0 || (needSrc && (sw == 0 || sh == 0 || srcImage.isNull()))) return;
  if (needPat && brush_.style() == BrushStyle::Null) return;
  // Negative extents mirror, as in the original.
  bool flipX = false, flipY = false;
  // A negative width extends left from x and mirrors, e.g. x 10 and w -4 become x 7 and w 4,
  // covering 7 to 10. A negative width on both sides cancels the mirroring.
  if (w < 0) {
    x += w + 1;
    w = -w;
    flipX = !flipX;
  }
  if (h < 0) {
    y += h + 1;
    h = -h;
    flipY = !flipY;
  }
  if (sw < 0) {
    sx += sw + 1;
    sw = -sw;
    flipX = !flipX;
  }
  if (sh < 0) {
    sy += sh + 1;
    sh = -sh;
    flipY = !flipY;
  }

  // The destination rectangle is cut to the device and the clip. Its right and bottom edges are
  // capped at kFar so that x + w cannot overflow int.
  const Region area =
      clipped(Region::rect(Rect{x, y, int(std::min<long long>((long long)x + w, kFar)),
                                int(std::min<long long>((long long)y + h, kFar))},
                           deviceRect()));
  if (area.isEmpty()) return;
  // A source that is this image is read from a copy, so overlapping moves work.
  QImage srcCopy;
  const QImage* src = &srcImage;
  if (needSrc) {
    // The source is copied when it shares this image's pixels or has another format. If
    // convertToFormat returns an image still sharing those pixels, detach forces a private copy.
    if (srcImage.constBits() == image_->constBits() || srcImage.format() != QImage::Format_RGB32) {
      srcCopy = srcImage.convertToFormat(QImage::Format_RGB32);
      if (srcCopy.constBits() == image_->constBits()) srcCopy.detach();
      src = &srcCopy;
    }
  }
  // Source column of each visible destination column (nearest pixel centre).
  const Rect areaBox = area.bounds();
  std::vector<int> colMap(static_cast<std::size_t>(areaBox.width()));
  for (int X = areaBox.left; X < areaBox.right; ++X) {
    // Nearest-centre mapping: c = floor((2 * (X - x) + 1) * sw / (2 * w)). E.g. w 4 and sw 2 give
    // c 0, 0, 1, 1 for X - x = 0 to 3, and mirroring uses sw - 1 - c.
    const long long c = (long long)((Wide(2) * (X - (long long)x) + 1) * sw / (Wide(2) * w));
    colMap[std::size_t(X - areaBox.left)] = int(sx + (flipX ? sw - 1 - c : c));
  }
  const QRgb solidPat = toQRgb(brush_.color());
  const QRgb bk = toQRgb(bkColor_);
  const bool hatched = brush_.style() == BrushStyle::Hatched;
  const bool keyed = transparent.has_value();
  // The key is compared on RGB only, so the source's alpha byte does not matter.
  const QRgb key = keyed ? (toQRgb(*transparent) & kRgbMask) : 0;
  // A plain unscaled copy maps each column to itself: one tight loop per span.
  const bool plain = rop == Rop3::SrcCopy && !keyed && !flipX && !flipY && sw == w && sh == h;
  // On the plain path the source column of X is X + offset.
  const int offset = sx - x;
  for (const Span& s : area.spans()) {
    QRgb* line = reinterpret_cast<QRgb*>(image_->scanLine(s.y));
    const QRgb* srcLine = nullptr;
    if (needSrc) {
      const long long r = (long long)((Wide(2) * (s.y - (long long)y) + 1) * sh / (Wide(2) * h));
      const long long srow = sy + (flipY ? sh - 1 - r : r);
      // Destination rows that map outside the source are left unchanged.
      if (srow < 0 || srow >= src->height()) continue;
      srcLine = reinterpret_cast<const QRgb*>(src->constScanLine(int(srow)));
    }
    if (plain) {
      // Limits X so that X + offset stays within the source's columns.
      const int x0 = std::max(s.x0, -offset);
      const int x1 = std::min(s.x1, src->width() - offset);
      for (int X = x0; X < x1; ++X) line[X] = srcLine[X + offset] | kAlpha;
      continue;
    }
    for (int X = s.x0; X < s.x1; ++X) {
      QRgb sp = 0;
      if (needSrc) {
        const int scol = colMap[std::size_t(X - areaBox.left)];
        // Destination columns that map outside the source are left unchanged, as are keyed pixels.
        if (scol < 0 || scol >= src->width()) continue;
        sp = srcLine[scol];
        if (keyed && (sp & kRgbMask) == key) continue;
      }
      // Hatched brushes give the brush colour where hatched and the background colour elsewhere,
      // whatever the background mode.
      const QRgb pp = needPat ? (hatched ? (brush_.hatchAt(X, s.y) ? solidPat : bk) : solidPat) : 0;
      // SrcCopy skips the truth-table loop and writes the source pixel as opaque.
      if (rop == Rop3::SrcCopy)
        line[X] = sp | kAlpha;
      else
        line[X] = rop3Apply(code, pp, sp, line[X]);
    }
  }
  // Reports the whole visible box, including pixels that were skipped.
  changed(areaBox);
}

}  // namespace platform::gdi
