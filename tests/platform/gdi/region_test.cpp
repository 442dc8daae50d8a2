// Regions: pixel sets with the right and bottom edges outside, combining and hit tests.
#include <gtest/gtest.h>

#include "platform/gdi/region.h"

using namespace platform::gdi;

// Rect(10,20,30,40) covers columns 10 to 29 and rows 20 to 39, so it holds 20 × 20 = 400 pixels; a
// rectangle whose left equals its right, as (5,5,5,9), has no pixels and its kind is Null.
TEST(Region, HitTestExcludesRightAndBottomEdge) {
  const Region r = Region::rect(10, 20, 30, 40);
  const std::pair<Point, bool> cases[] = {
      {{10, 20}, true}, {{29, 39}, true},  {{30, 25}, false}, {{25, 40}, false},
      {{9, 25}, false}, {{25, 19}, false}, {{30, 40}, false}, {{20, 30}, true},
  };
  // The streamed coordinates name the failing point in the test output.
  for (const auto& [p, inside] : cases) EXPECT_EQ(r.contains(p), inside) << p.x << "," << p.y;
  EXPECT_EQ(r.bounds(), (Rect{10, 20, 30, 40}));
  EXPECT_EQ(r.pixelCount(), 400u);
  EXPECT_EQ(r.kind(), RegionKind::Simple);
  EXPECT_EQ(Region::rect(5, 5, 5, 9).kind(), RegionKind::Null);
}

TEST(Region, EllipseAndPolygonHitTests) {
  // The ellipse's centre is (10,5); (20,5) falls on the excluded right edge, and the corner (0,0)
  // lies outside the curve.
  const Region e = Region::ellipse(Rect{0, 0, 20, 10});
  EXPECT_TRUE(e.contains(10, 5));
  EXPECT_TRUE(e.contains(0, 5));
  EXPECT_TRUE(e.contains(19, 4));
  EXPECT_FALSE(e.contains(20, 5));
  EXPECT_FALSE(e.contains(0, 0));
  EXPECT_FALSE(e.contains(10, 10));

  // For this triangle, (10,0) and (0,10) sit on the excluded right and bottom edges, and (6,6)
  // lies beyond the hypotenuse x + y = 10.
  const Point tri[] = {{0, 0}, {10, 0}, {0, 10}};
  const Region t = Region::polygon(tri);
  EXPECT_TRUE(t.contains(0, 0));
  EXPECT_TRUE(t.contains(8, 0));
  EXPECT_FALSE(t.contains(10, 0));
  EXPECT_FALSE(t.contains(0, 10));
  EXPECT_FALSE(t.contains(6, 6));

  // Here (30,22) lies in the star's inner pentagon, which the edges wind around twice: the
  // even-odd rule leaves it out, while winding keeps it.
  const Point star[] = {{30, 2}, {42, 40}, {10, 16}, {50, 16}, {18, 40}};
  EXPECT_FALSE(Region::polygon(star, PolyFillMode::Alternate).contains(30, 22));
  EXPECT_TRUE(Region::polygon(star, PolyFillMode::Winding).contains(30, 22));
}

TEST(Region, CombineModes) {
  const Region a = Region::rect(0, 0, 10, 10);
  const Region b = Region::rect(5, 5, 15, 15);
  // Each square has 100 pixels and they overlap in 5×5 = 25, so Or gives 175, Xor gives 175 − 25 =
  // 150, Diff gives 100 − 25 = 75 and Copy keeps a's 100.
  const std::tuple<CombineMode, std::size_t, RegionKind> cases[] = {
      {CombineMode::And, 25, RegionKind::Simple},   {CombineMode::Or, 175, RegionKind::Complex},
      {CombineMode::Xor, 150, RegionKind::Complex}, {CombineMode::Diff, 75, RegionKind::Complex},
      {CombineMode::Copy, 100, RegionKind::Simple},
  };
  for (const auto& [mode, count, kind] : cases) {
    Region r;
    EXPECT_EQ(r.combine(a, b, mode), kind);
    EXPECT_EQ(r.pixelCount(), count);
  }
  // (2,2) is only in a, (7,7) is in both and (12,12) is only in b.
  Region x = Region::combined(a, b, CombineMode::Xor);
  EXPECT_TRUE(x.contains(2, 2));
  EXPECT_FALSE(x.contains(7, 7));
  EXPECT_TRUE(x.contains(12, 12));
  // Or of touching rectangles gives one rectangle again.
  Region u = Region::combined(Region::rect(0, 0, 5, 5), Region::rect(5, 0, 9, 5), CombineMode::Or);
  EXPECT_EQ(u, Region::rect(0, 0, 9, 5));
  // The offset moves the bounds (0,0,9,5) to (3,-2,12,3); column 12 is then outside, so a
  // rectangle starting at 11 meets u and one starting at 12 does not.
  u.offset(3, -2);
  EXPECT_EQ(u.bounds(), (Rect{3, -2, 12, 3}));
  EXPECT_TRUE(u.intersects(Rect{11, 2, 20, 20}));
  EXPECT_FALSE(u.intersects(Rect{12, 2, 20, 20}));
}

TEST(Region, RoundRectCutsItsCorners) {
  const Region r = Region::roundRect(Rect{0, 0, 30, 20}, 10, 10);
  EXPECT_FALSE(r.contains(0, 0));
  EXPECT_FALSE(r.contains(29, 19));
  EXPECT_TRUE(r.contains(15, 0));
  EXPECT_TRUE(r.contains(0, 10));
  EXPECT_EQ(r.bounds(), (Rect{0, 0, 30, 20}));
}

// Every combination holds exactly the pixels its rule gives, in the one form equal regions share
// (rows sorted, spans sorted, neither touching nor empty): regions of one or many spans per row,
// with shared, touching and nested edges.
TEST(Region, CombineMatchesThePixelRuleOnManySpans) {
  // The fixed seed makes every run build the same regions; next(n) takes bits above the low eight,
  // modulo n, giving 0 to n−1.
  unsigned s = 4711;
  auto next = [&s](int n) {
    s = s * 1103515245u + 12345u;
    return int((s >> 8) % unsigned(n));
  };
  auto stripes = [&] {
    std::vector<Span> spans;
    for (int y = 0; y < 12; ++y) {
      // About one row in four stays empty, so empty rows between spans are tested too.
      if (next(4) == 0) continue;
      int x = next(4);
      // A gap of at least one pixel keeps spans in a row apart; a span can end at 34 at most.
      while (x < 30) {
        const int end = x + 1 + next(5);
        spans.push_back({y, x, end});
        x = end + 1 + next(4);
      }
    }
    return Region::fromSpans(std::move(spans));
  };
  // One span a row, as figures have.
  auto band = [&] {
    std::vector<Span> spans;
    for (int y = 0; y < 12; ++y) {
      if (next(5) == 0) continue;
      const int x = next(30);
      spans.push_back({y, x, x + 1 + next(12)});
    }
    return Region::fromSpans(std::move(spans));
  };
  const CombineMode modes[] = {CombineMode::And, CombineMode::Or, CombineMode::Xor,
                               CombineMode::Diff, CombineMode::Copy};
  for (int round = 0; round < 200; ++round) {
    // Every fifth round uses an ellipse, and every seventh round b is the empty region.
    const Region a = round % 5 == 0   ? Region::ellipse(Rect{0, 0, 30, 12})
                     : round % 3 == 0 ? band()
                                      : stripes();
    const Region b = round % 7 == 0 ? Region() : round % 2 == 0 ? band() : stripes();
    for (CombineMode mode : modes) {
      const Region r = Region::combined(a, b, mode);
      // The scan goes one pixel past every edge: a band can end at column 41.
      for (int y = -1; y <= 12; ++y)
        for (int x = -1; x <= 42; ++x) {
          const bool inA = a.contains(x, y), inB = b.contains(x, y);
          // Copy keeps a's pixels, so the wanted value starts as inA.
          bool want = inA;
          if (mode == CombineMode::And) want = inA && inB;
          if (mode == CombineMode::Or) want = inA || inB;
          if (mode == CombineMode::Xor) want = inA != inB;
          if (mode == CombineMode::Diff) want = inA && !inB;
          ASSERT_EQ(r.contains(x, y), want)
              << round << " mode " << int(mode) << " at " << x << "," << y;
        }
      const auto& sp = r.spans();
      // Each span must be non-empty, and consecutive spans must change row or leave a gap, so
      // touching spans must have been merged.
      for (std::size_t i = 0; i < sp.size(); ++i) {
        ASSERT_LT(sp[i].x0, sp[i].x1) << round;
        if (i > 0) {
          ASSERT_TRUE(sp[i - 1].y < sp[i].y || sp[i - 1].x1 < sp[i].x0) << round << " span " << i;
        }
      }
    }
  }
}
