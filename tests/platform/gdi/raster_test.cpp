// Pixel rules of lines and figures: end points, right and bottom edges, pens, hatches and exact
// raster operations.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdi_test_util.h"

using namespace gditest;

namespace {

// Draws one line with the default pen on a white 64 by 48 image and returns the set of black
// pixels, so that lines can be compared regardless of drawing order. Pixels off the image are
// never in the set.
std::set<std::pair<int, int>> drawnPixels(Point a, Point b) {
  QImage img = blank();
  DeviceContext dc(img);
  dc.moveTo(a);
  dc.lineTo(b);
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (px(img, x, y) == color::black) out.insert({x, y});
  return out;
}

}  // namespace

TEST(Lines, HorizontalLineSetsTenPixelsWithoutItsEndPointInBothDirections) {
  const auto forward = drawnPixels({10, 10}, {20, 10});
  // The end point is left out: 10 to 20 sets 10 to 19 forward, and 20 down to 11 backward.
  EXPECT_EQ(forward.size(), 10u);
  EXPECT_TRUE(forward.count({10, 10}));
  EXPECT_FALSE(forward.count({20, 10}));
  const auto backward = drawnPixels({20, 10}, {10, 10});
  EXPECT_EQ(backward.size(), 10u);
  EXPECT_TRUE(backward.count({20, 10}));
  EXPECT_FALSE(backward.count({10, 10}));
}

TEST(Lines, EndPointLeftOutAndSamePixelsBothWays) {
  struct Case {
    Point a, b;
    std::size_t count;
  };
  // Each count is the length along the major axis: 3,4 to 40,17 has dx 37 and dy 13, so 37 pixels;
  // 5,2 to 12,30 has dy 28.
  const Case cases[] = {
      {{10, 10}, {10, 20}, 10},  // vertical
      {{10, 10}, {20, 20}, 10},  // diagonal
      {{20, 10}, {10, 20}, 10},  // anti-diagonal
      {{3, 4}, {40, 17}, 37},    // x-major slope
      {{5, 2}, {12, 30}, 28},    // y-major slope
      {{0, 0}, {2, 1}, 2},       // a tie on the minor axis
      {{7, 7}, {7, 7}, 0},       // a point: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a.x) + "," + std::to_string(c.a.y) + " -> " +
                 std::to_string(c.b.x) + "," + std::to_string(c.b.y));
    auto ab = drawnPixels(c.a, c.b);
    auto ba = drawnPixels(c.b, c.a);
    EXPECT_EQ(ab.size(), c.count);
    // The end point is never drawn; only a single point escapes the check, and it draws nothing
    // anyway.
    EXPECT_FALSE(ab.count({c.b.x, c.b.y}) && !(c.a == c.b));
    if (c.a == c.b) continue;
    EXPECT_TRUE(ab.count({c.a.x, c.a.y}));
    // With each direction given its missing end point, both must cover the same closed segment.
    // This includes the tie case, where the minor coordinate has to round the same way from either
    // end.
    ab.insert({c.b.x, c.b.y});
    ba.insert({c.a.x, c.a.y});
    EXPECT_EQ(ab, ba);
  }
}

// Random lines, many starting or ending off the image, against the plain rule: every step along
// the major axis but the last, the minor coordinate rounded half up.
TEST(Lines, RandomLinesFollowTheRoundingRuleAlsoWhenClipped) {
  unsigned seed = 99;
  // A linear congruential generator with a fixed seed gives the same 300 lines on every run; the
  // low eight bits are dropped before the modulo.
  auto next = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + int((seed >> 8) % unsigned(hi - lo));
  };
  // Rounds towards minus infinity, while C++ division truncates towards zero. One is subtracted
  // when there is a remainder and the signs differ: -7 / 2 gives -3 with remainder -1, so -4.
  auto floorDiv = [](long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  for (int k = 0; k < 300; ++k) {
    // Coordinates run from -100 to 163 and from -100 to 147, so many lines start or end off the 64
    // by 48 image and go through clipping.
    const Point a{next(-100, 164), next(-100, 148)};
    const Point b{next(-100, 164), next(-100, 148)};
    std::set<std::pair<int, int>> want;
    const long long dx = b.x - a.x, dy = b.y - a.y;
    const long long adx = std::abs(dx), ady = std::abs(dy);
    const long long major = std::max(adx, ady);
    for (long long i = 0; i < major; ++i) {
      int x, y;
      if (adx >= ady) {
        x = int(a.x + i * (dx > 0 ? 1 : -1));
        // This is a.y + dy·(x − a.x)/dx rounded half up: the numerator is doubled, half a step
        // (adx, signed like dx) is added, and floor division by 2·dx rounds. For 0,0 to 2,1 at x =
        // 1: floor((2 + 2) / 4) = 1.
        y = int(a.y + floorDiv(2 * (x - a.x) * dy + adx * (dx > 0 ? 1 : -1), 2 * dx));
      } else {
        y = int(a.y + i * (dy > 0 ? 1 : -1));
        x = int(a.x + floorDiv(2 * (y - a.y) * dx + ady * (dy > 0 ? 1 : -1), 2 * dy));
      }
      // Only pixels on the image are expected, and the drawn set must match exactly, so clipping
      // may not shift the rounding of the visible part.
      if (x >= 0 && x < 64 && y >= 0 && y < 48) want.insert({x, y});
    }
    ASSERT_EQ(drawnPixels(a, b), want) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
  }
}

TEST(Lines, PolylineOfLineToDrawsEveryCornerOnce) {
  QImage img = blank();
  DeviceContext dc(img);
  // With Not, a pixel drawn twice would turn white again; since each lineTo leaves out its end
  // point, every corner is inverted once. Sides of 10 and 20 give 2·20 + 2·10 = 60 black pixels.
  dc.setROP2(Rop2::Not);
  // The rubber band outline: each corner inverted exactly once.
  dc.moveTo(10, 10);
  dc.lineTo(10, 20);
  dc.lineTo(30, 20);
  dc.lineTo(30, 10);
  dc.lineTo(10, 10);
  EXPECT_EQ(countColor(img, color::black), 2 * 20 + 2 * 10);
  for (Point c : {Point{10, 10}, Point{10, 20}, Point{30, 20}, Point{30, 10}})
    EXPECT_EQ(px(img, c.x, c.y), color::black);
}

TEST(Figures, RectangleFillsTenByTenWithOutline) {
  QImage img = blank();
  DeviceContext dc(img);
  auto brush = dc.use(Brush(color::red));
  dc.rectangle(10, 10, 20, 20);
  // The rectangle covers 10 to 19 both ways, 100 pixels: a one-pixel black outline of 36 around an
  // 8 by 8 red inside of 64, with column 20 and row 20 white.
  EXPECT_EQ(countOther(img, color::white), 100);
  EXPECT_EQ(countColor(img, color::black), 36);
  EXPECT_EQ(countColor(img, color::red), 64);
  EXPECT_EQ(px(img, 19, 19), color::black);
  EXPECT_EQ(px(img, 15, 15), color::red);
  EXPECT_EQ(px(img, 20, 15), color::white);
  EXPECT_EQ(px(img, 15, 20), color::white);
}

TEST(Figures, WithoutPenRectangleAndEllipseFillOnePixelLess) {
  QImage img = blank();
  DeviceContext dc(img);
  auto pen = dc.use(Pen::null());
  auto brush = dc.use(Brush(color::blue));
  dc.rectangle(10, 10, 20, 20);
  // Without a pen the fill ends at 18, one pixel short of where the pen's outline would reach;
  // inkBox reports an exclusive right and bottom, hence 19.
  EXPECT_EQ(inkBox(img, color::white), (Rect{10, 10, 19, 19}));
  img.fill(Qt::white);
  dc.ellipse(10, 10, 30, 20);
  EXPECT_EQ(inkBox(img, color::white), (Rect{10, 10, 29, 19}));
}

TEST(Figures, EllipseStaysInsideItsRectangleAndIsSymmetric) {
  QImage img = blank();
  DeviceContext dc(img);
  auto brush = dc.use(Brush(color::lime));
  // A width of 21 and a height of 15 put the centre on the pixel (20,17), so the ellipse must
  // mirror x to 40 − x and y to 34 − y. The ink reaches every side, as at (10,17), while the
  // corner (10,10) stays white.
  dc.ellipse(10, 10, 31, 25);
  EXPECT_EQ(inkBox(img, color::white), (Rect{10, 10, 31, 25}));
  for (int y = 10; y < 25; ++y)
    for (int x = 10; x < 31; ++x) {
      EXPECT_EQ(px(img, x, y), px(img, 40 - x, y));
      EXPECT_EQ(px(img, x, y), px(img, x, 34 - y));
    }
  EXPECT_EQ(px(img, 20, 17), color::lime);
  EXPECT_EQ(px(img, 10, 17), color::black);
  EXPECT_EQ(px(img, 10, 10), color::white);
}

TEST(Figures, WidePenOutlineIsCentredOnTheThinOutline) {
  QImage img = blank();
  DeviceContext dc(img);
  // The 3-pixel pen is centred on the thin outline: the ink grows by one pixel on each side to
  // 9..20, and the red inside shrinks to 12..17, 6 by 6 pixels.
  auto pen = dc.use(Pen(PenStyle::Solid, 3, color::black));
  auto brush = dc.use(Brush(color::red));
  dc.rectangle(10, 10, 20, 20);
  EXPECT_EQ(inkBox(img, color::white), (Rect{9, 9, 21, 21}));
  EXPECT_EQ(countColor(img, color::red), 6 * 6);
  EXPECT_EQ(px(img, 11, 15), color::black);
  EXPECT_EQ(px(img, 12, 15), color::red);
}

TEST(Figures, ArcChordAndRoundRect) {
  QImage img = blank();
  DeviceContext dc(img);
  auto brush = dc.use(Brush(color::red));
  // Arc: the upper half of the outline only, never filled.
  dc.arc(0, 0, 41, 41, 41, 20, 0, 20);
  // The two points only give directions from the centre: counter-clockwise from 41,20 on the right
  // to 0,20 on the left is the upper half, so (20,40) below stays white.
  EXPECT_EQ(countColor(img, color::red), 0);
  Rect box = inkBox(img, color::white);
  EXPECT_EQ(box.top, 0);
  EXPECT_LE(box.bottom, 22);
  EXPECT_EQ(px(img, 20, 0), color::black);
  EXPECT_EQ(px(img, 20, 40), color::white);
  // Chord: the segment beyond the line from the right end to the top.
  img.fill(Qt::white);
  // The straight line between the arc's ends, from 41,20 to 20,0, cuts the figure. (30,8) lies
  // beyond it towards the arc, (22,18) lies on the centre's side, and (10,10) lies outside the
  // arc's quarter.
  dc.chord(0, 0, 41, 41, 41, 20, 20, 0);
  EXPECT_EQ(px(img, 30, 8), color::red);
  EXPECT_EQ(px(img, 22, 18), color::white);
  EXPECT_EQ(px(img, 10, 10), color::white);
  // RoundRect: corners cut, edges straight.
  img.fill(Qt::white);
  // Corner ellipses of 10 by 10 cut the corners, so (10,10) stays white, while the top edge at x =
  // 25 is straight outline; the ink box still spans the full 10..40 by 10..30.
  dc.roundRect(10, 10, 40, 30, 10, 10);
  EXPECT_EQ(inkBox(img, color::white), (Rect{10, 10, 40, 30}));
  EXPECT_EQ(px(img, 10, 10), color::white);
  EXPECT_EQ(px(img, 25, 10), color::black);
  EXPECT_EQ(px(img, 25, 20), color::red);
}

TEST(Figures, PieCoversOnlyItsSector) {
  QImage img = blank();
  DeviceContext dc(img);
  auto brush = dc.use(Brush(color::red));
  // Counter-clockwise from three o'clock to twelve o'clock: the upper right quarter.
  dc.pie(0, 0, 21, 21, 21, 10, 10, 0);
  const Rect box = inkBox(img, color::white);
  // The sector must stay right of the centre column 10 and above row 11, which leaves room for the
  // radius drawn along row 10.
  EXPECT_GE(box.left, 10);
  EXPECT_LE(box.bottom, 11);
  EXPECT_EQ(px(img, 15, 5), color::red);
  EXPECT_EQ(px(img, 5, 5), color::white);
  EXPECT_EQ(px(img, 15, 15), color::white);
}

TEST(Figures, PolygonFillModes) {
  // A pentagram: the centre is inside with winding fill, outside with alternate fill.
  const Point star[] = {{30, 2}, {42, 40}, {10, 16}, {50, 16}, {18, 40}};
  // A ray from the inner pentagon crosses the outline twice, so alternate fill leaves it white,
  // while winding counts both crossings the same way round and fills it. (30,8), in a point of the
  // star, is filled in both modes.
  for (auto [mode, centre] : {std::pair{PolyFillMode::Alternate, color::white},
                              std::pair{PolyFillMode::Winding, color::red}}) {
    QImage img = blank(64, 48);
    DeviceContext dc(img);
    auto pen = dc.use(Pen::null());
    auto brush = dc.use(Brush(color::red));
    dc.setPolyFillMode(mode);
    dc.polygon(star);
    EXPECT_EQ(px(img, 30, 22), centre);
    EXPECT_EQ(px(img, 30, 8), color::red);
  }
}

TEST(Pens, StyledPensFollowTheirPatternAndFillGapsWhenOpaque) {
  // Runs of drawn and left pixels, alternating, for one period.
  const std::pair<PenStyle, std::vector<int>> cases[] = {
      {PenStyle::Dash, {18, 6}},
      {PenStyle::Dot, {3, 3}},
      {PenStyle::DashDot, {9, 6, 3, 6}},
      {PenStyle::DashDotDot, {9, 3, 3, 3, 3, 3}},
  };
  // The pattern spells one period, with # for drawn and . for gap (24 pixels for Dash), and x
  // modulo its length gives the expected state, counted from the line's start point.
  for (const auto& [style, runs] : cases) {
    std::string pattern;
    for (std::size_t i = 0; i < runs.size(); ++i)
      pattern.append(std::size_t(runs[i]), i % 2 ? '.' : '#');
    for (BkMode mode : {BkMode::Transparent, BkMode::Opaque}) {
      QImage img = blank(100, 4);
      DeviceContext dc(img);
      dc.setBkMode(mode);
      dc.setBkColor(color::yellow);
      auto pen = dc.use(Pen(style, 1, color::blue));
      dc.moveTo(0, 1);
      dc.lineTo(90, 1);
      for (int x = 0; x < 90; ++x) {
        const bool on = pattern[std::size_t(x) % pattern.size()] == '#';
        const ColorRef want =
            on ? color::blue : (mode == BkMode::Opaque ? color::yellow : color::white);
        ASSERT_EQ(px(img, x, 1), want) << "style " << int(style) << " x " << x;
      }
      // The end point at 90 is left out in both modes, including the gap colour.
      EXPECT_EQ(px(img, 90, 1), color::white);
    }
  }
}

TEST(Pens, WideStyledPenDrawsSolidAndNullPenNothing) {
  QImage img = blank();
  DeviceContext dc(img);
  {
    auto pen = dc.use(Pen(PenStyle::Dot, 3, color::red));
    dc.moveTo(10, 10);
    dc.lineTo(50, 10);
  }
  // The loop includes x = 50: the wide pen, drawn solid despite its dot style, also covers the
  // line's end point.
  for (int x = 10; x <= 50; ++x) {
    EXPECT_EQ(px(img, x, 9), color::red);
    EXPECT_EQ(px(img, x, 10), color::red);
    EXPECT_EQ(px(img, x, 11), color::red);
  }
  EXPECT_EQ(px(img, 30, 8), color::white);
  EXPECT_EQ(px(img, 30, 12), color::white);
  QImage before = img;
  auto pen = dc.use(Pen::null());
  dc.moveTo(0, 30);
  dc.lineTo(60, 30);
  EXPECT_EQ(img, before);
  // The null pen draws nothing, but lineTo still moves the current position.
  EXPECT_EQ(dc.currentPosition(), (Point{60, 30}));
}

TEST(Pens, HatchedBrushRepeatsEveryEightPixels) {
  for (Hatch h : {Hatch::Horizontal, Hatch::Vertical, Hatch::FDiagonal, Hatch::BDiagonal,
                  Hatch::Cross, Hatch::DiagCross}) {
    QImage img = blank(40, 40);
    DeviceContext dc(img);
    dc.setBkColor(color::yellow);
    // Only 0..31 is compared, so x + 8 and y + 8 stay on the 40 by 40 image. Each hatch must
    // repeat every 8 pixels, leave no white because opaque gaps take the yellow background, and
    // draw some but not all pixels navy.
    dc.fillRect(Rect{0, 0, 40, 40}, Brush(h, color::navy));
    int navy = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        ASSERT_EQ(px(img, x, y), px(img, x + 8, y)) << int(h);
        ASSERT_EQ(px(img, x, y), px(img, x, y + 8)) << int(h);
        ASSERT_NE(px(img, x, y), color::white);
        navy += px(img, x, y) == color::navy;
      }
    EXPECT_GT(navy, 0);
    EXPECT_LT(navy, 32 * 32);
  }
  // A hatched figure in transparent mode leaves the gaps alone.
  QImage img = blank(40, 40);
  DeviceContext dc(img);
  dc.setBkMode(BkMode::Transparent);
  auto pen = dc.use(Pen::null());
  auto brush = dc.use(Brush(Hatch::Horizontal, color::navy));
  dc.rectangle(0, 0, 33, 33);
  // Without a pen the fill covers 0 to 31, and the horizontal hatch draws one row in 8, so 4 rows
  // of 32 are navy.
  EXPECT_EQ(countColor(img, color::navy), 4 * 32);
}

// Each figure drawn twice in an inverting or xor mode restores the image bit for bit.
TEST(RasterModes, DrawingTwiceRestoresTheImage) {
  using Draw = std::function<void(DeviceContext&)>;
  const std::pair<const char*, Draw> figures[] = {
      {"line",
       [](DeviceContext& dc) {
         dc.moveTo(3, 5);
         dc.lineTo(57, 33);
       }},
      {"rectangle", [](DeviceContext& dc) { dc.rectangle(5, 6, 40, 30); }},
      {"ellipse", [](DeviceContext& dc) { dc.ellipse(4, 4, 50, 41); }},
      {"polyline",
       [](DeviceContext& dc) {
         dc.polyline({{1, 1}, {30, 40}, {50, 2}, {5, 20}, {60, 30}});
       }},
      {"polygon",
       [](DeviceContext& dc) {
         dc.polygon({{30, 2}, {42, 40}, {10, 16}, {50, 16}, {18, 40}});
       }},
      {"pie", [](DeviceContext& dc) { dc.pie(5, 5, 45, 40, 45, 20, 5, 5); }},
      {"arc", [](DeviceContext& dc) { dc.arc(5, 5, 45, 40, 45, 20, 5, 5); }},
      {"chord", [](DeviceContext& dc) { dc.chord(5, 5, 45, 40, 45, 20, 5, 5); }},
      {"roundrect", [](DeviceContext& dc) { dc.roundRect(5, 5, 45, 40, 12, 10); }},
  };
  const Pen pens[] = {Pen(PenStyle::Solid, 1, color::purple), Pen(PenStyle::Solid, 4, color::gray),
                      Pen(PenStyle::Dash, 1, color::red), Pen(PenStyle::Solid, 2, color::purple)};
  const Brush brushes[] = {Brush::null(), Brush(color::teal),
                           Brush(Hatch::DiagCross, color::olive)};
  // The noise background makes every touched pixel change visibly. Each of the combinations must
  // change the image on the first draw and restore it bit for bit on the second.
  for (Rop2 rop : {Rop2::Not, Rop2::XorPen, Rop2::NotXorPen}) {
    for (const auto& [name, draw] : figures) {
      for (const Pen& pen : pens) {
        for (const Brush& brush : brushes) {
          const QImage original = noise();
          QImage img = original;
          DeviceContext dc(img);
          dc.setROP2(rop);
          dc.setBkColor(color::aqua);
          auto p = dc.use(pen);
          auto b = dc.use(brush);
          draw(dc);
          ASSERT_NE(img, original) << name;
          draw(dc);
          ASSERT_EQ(img, original)
              << name << " rop " << int(rop) << " pen " << int(pen.style()) << "/" << pen.width();
        }
      }
    }
  }
}

namespace {

// `crossing`: the outline crosses itself or its closing lines meet the arc.
struct Figure {
  const char* name;
  std::function<void(DeviceContext&)> draw;
  bool crossing = false;
};

// The closed figures shared by the next two tests include a small and a thin shape and one
// reaching off the image, so edges and clipping at the border are covered.
std::vector<Figure> closedFigures() {
  return {
      {"rectangle", [](DeviceContext& dc) { dc.rectangle(5, 6, 40, 30); }},
      {"small rectangle", [](DeviceContext& dc) { dc.rectangle(30, 34, 32, 37); }},
      {"ellipse", [](DeviceContext& dc) { dc.ellipse(4, 4, 50, 41); }},
      {"thin ellipse", [](DeviceContext& dc) { dc.ellipse(10, 10, 13, 40); }},
      {"roundrect", [](DeviceContext& dc) { dc.roundRect(5, 5, 45, 40, 12, 10); }},
      {"pie", [](DeviceContext& dc) { dc.pie(5, 5, 45, 40, 45, 20, 5, 5); }, true},
      {"chord", [](DeviceContext& dc) { dc.chord(5, 5, 45, 40, 45, 20, 5, 5); }, true},
      {"polygon",
       [](DeviceContext& dc) {
         dc.polygon({{30, 2}, {42, 40}, {10, 16}, {50, 16}, {18, 40}});
       },
       true},
      {"off the edge", [](DeviceContext& dc) { dc.ellipse(-20, 30, 30, 70); }},
  };
}

}  // namespace

// Modes that ignore the destination may paint the fill whole and the pen over it: on white, each
// gives what a mode that touches every pixel once gives (NotXorPen = CopyPen, XorPen =
// NotCopyPen there), whatever the pen, brush, background mode and clipping.
TEST(RasterModes, ModesThatOverwriteGiveThePixelsOfOnePassPerPixel) {
  const Pen pens[] = {Pen(PenStyle::Solid, 1, color::purple),  Pen(PenStyle::Solid, 4, color::gray),
                      Pen(PenStyle::Solid, 3, color::maroon),  Pen(PenStyle::Dash, 1, color::red),
                      Pen(PenStyle::DashDot, 1, color::green), Pen::null()};
  const Brush brushes[] = {Brush::null(), Brush(color::teal),
                           Brush(Hatch::DiagCross, color::olive)};
  const std::pair<Rop2, Rop2> pairs[] = {{Rop2::CopyPen, Rop2::NotXorPen},
                                         {Rop2::NotCopyPen, Rop2::XorPen}};
  // The clip is the whole image minus an ellipse, so figures are cut by a curved hole instead of a
  // rectangle.
  const Region clip = Region::combined(Region::rect(0, 0, 64, 48), Region::ellipse({8, 8, 36, 30}),
                                       CombineMode::Diff);
  for (const auto& [name, drawFigure, crossing] : closedFigures()) {
    const auto& draw = drawFigure;  // a structured binding can't be captured by older compilers
    int drawn = 0;
    for (const Pen& pen : pens)
      for (const Brush& brush : brushes)
        for (BkMode mode : {BkMode::Opaque, BkMode::Transparent})
          for (bool clipped : {false, true})
            for (const auto& [overwriting, onePass] : pairs) {
              // A dashed outline that crosses itself paints the crossing twice, dash and gap,
              // in every mode.
              if (crossing && pen.isStyled() && mode == BkMode::Opaque) continue;
              auto paint = [&](Rop2 rop) {
                QImage img = blank();
                DeviceContext dc(img);
                if (clipped) dc.selectClipRgn(clip);
                dc.setROP2(rop);
                dc.setBkMode(mode);
                dc.setBkColor(color::aqua);
                auto p = dc.use(pen);
                auto b = dc.use(brush);
                draw(dc);
                return img;
              };
              // On white, NotXorPen gives the pen colour just as CopyPen does, but a second pass
              // over a pixel turns it back to white. A mismatch therefore shows a pixel the
              // one-pass mode touched twice, for instance where fill and outline overlap.
              const QImage want = paint(onePass);
              // Counts the combinations that draw anything: of the up to 144 per figure, more than
              // 100 must not be empty, clipped away or skipped.
              drawn += countOther(want, color::white) > 0;
              ASSERT_EQ(paint(overwriting), want)
                  << name << " rop " << int(overwriting) << " pen " << int(pen.style()) << "/"
                  << pen.width() << " brush " << int(brush.style()) << " bk " << int(mode)
                  << " clipped " << clipped;
            }
    EXPECT_GT(drawn, 100) << name;
  }
}

// Windows and bitmaps show or copy only what a drawing reports as changed: every pixel a figure
// changes lies in a rectangle it reported.
TEST(Figures, EveryChangedPixelLiesInAReportedRectangle) {
  // Overrides the changed hook to record each rectangle the context reports; every pixel that
  // differs from the noise must then lie in one of them.
  struct Reporting : DeviceContext {
    using DeviceContext::DeviceContext;
    std::vector<Rect> reported;
    void changed(const Rect& r) override { reported.push_back(r); }
  };
  const Pen pens[] = {Pen(PenStyle::Solid, 1, color::purple), Pen(PenStyle::Solid, 4, color::gray),
                      Pen(PenStyle::Dash, 1, color::red)};
  for (const auto& [name, draw, crossing] : closedFigures())
    for (const Pen& pen : pens)
      for (bool clipped : {false, true}) {
        const QImage original = noise();
        QImage img = original;
        Reporting dc(img);
        if (clipped) dc.intersectClipRect(10, 12, 33, 40);
        auto p = dc.use(pen);
        auto b = dc.use(Brush(Hatch::Cross, color::navy));
        draw(dc);
        int changedPixels = 0;
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == original.pixel(x, y)) continue;
            ++changedPixels;
            const bool inside =
                std::any_of(dc.reported.begin(), dc.reported.end(), [x, y](const Rect& r) {
                  return r.contains(Point{x, y});
                });
            ASSERT_TRUE(inside) << name << " pen " << pen.width() << " clipped " << clipped
                                << " at " << x << "," << y;
          }
        // At least one pixel must change, so a figure cannot pass by drawing and reporting
        // nothing.
        EXPECT_GT(changedPixels, 0) << name;
      }
}

TEST(RasterModes, EachModeCombinesPenAndDestinationExactly) {
  const ColorRef d = rgb(0x12, 0x34, 0x56);
  const ColorRef p = rgb(0xF0, 0x0F, 0x3C);
  // A one-pixel line across row 3 combines the pen colour p with the destination d by each mode's
  // formula, with complements masked to 24 bits; row 4 must keep d.
  const std::pair<Rop2, ColorRef> cases[] = {
      {Rop2::Black, 0},
      {Rop2::White, 0xFFFFFF},
      {Rop2::CopyPen, p},
      {Rop2::NotCopyPen, ~p & 0xFFFFFF},
      {Rop2::Not, ~d & 0xFFFFFF},
      {Rop2::XorPen, d ^ p},
      {Rop2::NotXorPen, ~(d ^ p) & 0xFFFFFF},
      {Rop2::MergePen, d | p},
      {Rop2::MaskPen, d & p},
      {Rop2::Nop, d},
      {Rop2::MaskNotPen, d & ~p & 0xFFFFFF},
      {Rop2::MergePenNot, (p | ~d) & 0xFFFFFF},
  };
  for (const auto& [rop, want] : cases) {
    QImage img = blank(8, 8, d);
    DeviceContext dc(img);
    dc.setROP2(rop);
    auto pen = dc.use(Pen(PenStyle::Solid, 1, p));
    dc.moveTo(0, 3);
    dc.lineTo(8, 3);
    EXPECT_EQ(px(img, 4, 3), want) << int(rop);
    EXPECT_EQ(px(img, 4, 4), d);
  }
}

// Figures with far-off coordinates draw their visible part quickly and correctly.
TEST(Figures, FarOffCoordinatesDrawTheirVisiblePart) {
  // Close to the int maximum, so a difference such as far − (−far) does not fit in 32 bits; the
  // line and figures must still clip to the image.
  constexpr int far = 2147483000;
  QImage img = blank();
  DeviceContext dc(img);
  dc.moveTo(-far, 10);
  dc.lineTo(far, 10);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(px(img, x, 10), color::black);
  dc.moveTo(-1000000, -1000000);
  dc.lineTo(1000000, 1000000);
  // The diagonal from −1e6 passes through every (i, i), and (1,0) beside it stays white, so the
  // clipped line keeps the exact slope.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(px(img, i, i), color::black);
  EXPECT_EQ(px(img, 1, 0), color::white);

  img.fill(Qt::white);
  auto brush = dc.use(Brush(color::red));
  dc.rectangle(-far, -far, far, far);
  // The rectangle covers all 64·48 pixels. The xor drawings after it have no checked result; they
  // only have to finish with coordinates this large.
  EXPECT_EQ(countColor(img, color::red), 64 * 48);
  dc.setROP2(Rop2::XorPen);
  dc.ellipse(-far, -far, far, far);
  dc.polygon({{-far, -far}, {far, -far}, {far, far}});
  dc.pie(-far, -far, far, far, far, 0, 0, -far);
  auto wide = dc.use(Pen(PenStyle::Solid, 5, color::blue));
  dc.polyline({{-far, 5}, {far, 40}});
  dc.bitBlt(-far, -far, far, far, img, 0, 0, Rop3::SrcCopy);
  const Region r = Region::rect(-far, -far, far, far);
  EXPECT_TRUE(r.contains(0, 0));
  // A region built from far-off coordinates still contains the origin, and its bounds are limited
  // to Region::kLimit.
  EXPECT_EQ(r.bounds(), Region::kLimit);
}

// Curved figures anywhere in the int range keep their exact shape in the window: a pixel belongs
// to the circle when its centre lies inside (checked in integers), however far the box reaches.
TEST(Figures, HugeCirclesAreExactWhereTheyCrossTheWindow) {
  // Centre and radius, doubled (a box of odd width has a centre between pixels).
  struct Case {
    long long cx2, cy2, r2;
  };
  // The circle around (-7e8, -7e8) through the pixel centre (40.5, 30.5) crosses the window at
  // 45 degrees while its box reaches far beyond 2^30.
  const long double dx = 40.5L + 7e8L, dy = 30.5L + 7e8L;
  const Case cases[] = {
      {2 * 32, 2 * 24, 2 * 1000000000LL},  // centred: covers the window
      {-2 * 700000000LL, -2 * 700000000LL, 2 * (long long)std::sqrt(dx * dx + dy * dy)},
      {2 * 1070000000LL, 2 * 20, 2 * 1069999990LL},  // left edge at x = 10
  };
  for (const Case& c : cases) {
    QImage img = blank();
    DeviceContext dc(img);
    auto pen = dc.use(Pen(PenStyle::Solid, 1, color::red));
    auto brush = dc.use(Brush(color::red));
    // The box comes from the doubled centre and radius: in the first case left = (64 − 2e9) / 2 =
    // −999999968 and right = 1000000032.
    const long long l = (c.cx2 - c.r2) / 2, t = (c.cy2 - c.r2) / 2;
    const long long r = (c.cx2 + c.r2) / 2, b = (c.cy2 + c.r2) / 2;
    // Each side must fit an int, because ellipse takes int coordinates.
    ASSERT_LE(std::max({std::llabs(l), std::llabs(t), std::llabs(r), std::llabs(b)}),
              (long long)std::numeric_limits<int>::max());
    QElapsedTimer timer;
    timer.start();
    dc.ellipse(int(l), int(t), int(r), int(b));
    // Five seconds bound the drawing of an ellipse whose box is up to billions of pixels wide.
    EXPECT_LT(timer.elapsed(), 5000);
    int mismatches = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        // In doubled units, 2x + 1 − (l + r) is twice the distance of the pixel centre from the
        // box centre, and (r − l)² is the doubled radius squared; 128-bit integers keep the
        // squares and their sum exact at these sizes.
        const __int128 dx = 2 * (__int128)x + 1 - (l + r), dy = 2 * (__int128)y + 1 - (t + b);
        const __int128 rr = (__int128)(r - l) * (r - l);
        const bool inside = dx * dx + dy * dy <= rr;
        mismatches += inside != (px(img, x, y) == color::red);
      }
    EXPECT_EQ(mismatches, 0) << (long long)l << " " << (long long)t;
    EXPECT_GT(countColor(img, color::red), 0);
  }
}

// A line across the whole int range draws exactly its visible pixels, also wide and dashed.
TEST(Figures, LineAcrossTheIntRangeDrawsItsVisiblePart) {
  QImage img = blank();
  DeviceContext dc(img);
  QElapsedTimer timer;
  timer.start();
  {
    auto pen = dc.use(Pen(PenStyle::Solid, 1, color::blue));
    dc.moveTo(-2000000000, 5);
    dc.lineTo(2000000000, 5);
  }
  {
    auto pen = dc.use(Pen(PenStyle::Solid, 3, color::red));
    dc.moveTo(-2000000000, 20);
    dc.lineTo(2000000000, 20);
  }
  // The timer covers both lines, each spanning 4e9 pixels, more than the int range holds.
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_EQ(countColor(img, color::blue), 64);
  for (int x = 0; x < 64; ++x) ASSERT_EQ(px(img, x, 5), color::blue);
  // The pen of width 3 covers rows 19 to 21 across all 64 columns, 192 red pixels.
  EXPECT_EQ(countColor(img, color::red), 3 * 64);
  for (int x = 0; x < 64; ++x)
    for (int y = 19; y <= 21; ++y) ASSERT_EQ(px(img, x, y), color::red);
}
