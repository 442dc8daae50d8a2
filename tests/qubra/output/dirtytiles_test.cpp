// The grid of changed tiles: what is marked comes back as whole tiles, cut to the picture, in
// rectangles that do not overlap and join the rows of the same columns.
#include "qubra/output/dirtytiles.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QRegion>

#include <vector>

namespace qubra {
namespace {

using platform::gdi::Rect;

// One table case: the picture size w × h, the marks as left, top, right, bottom, and the exact
// rectangles rects() must return, in this order.
struct Fall {
  const char* name;
  int w, h;
  std::vector<Rect> marken;
  std::vector<QRect> erwartet;
};

TEST(DirtyTiles, MarksComeBackAsWholeTilesCutToThePicture) {
  // With 8-pixel tiles, the mark 50..90 × 40..90 in a 60 × 45 picture covers tiles from x 48 and y
  // 40; cut to the picture, that leaves 48..60 × 40..45, which is the expected QRect(48, 40, 12,
  // 5).
  const std::vector<Fall> faelle = {
      {"nothing marked", 64, 48, {}, {}},
      {"one pixel", 64, 48, {{9, 9, 10, 10}}, {QRect(8, 8, 8, 8)}},
      {"a rectangle over tile edges", 64, 48, {{7, 3, 17, 9}}, {QRect(0, 0, 24, 16)}},
      {"cut at the right and bottom edge", 60, 45, {{50, 40, 90, 90}}, {QRect(48, 40, 12, 5)}},
      {"outside the picture", 64, 48, {{-20, -20, 0, 0}, {64, 0, 80, 10}, {0, 48, 10, 60}}, {}},
      {"empty rectangles", 64, 48, {{10, 10, 10, 20}, {10, 10, 20, 10}}, {}},
      {"negative corner reaching in", 64, 48, {{-5, -5, 3, 3}}, {QRect(0, 0, 8, 8)}},
      {"two runs in a row, each joined downwards",
       64,
       48,
       {{0, 0, 8, 20}, {32, 0, 40, 20}},
       {QRect(0, 0, 8, 24), QRect(32, 0, 8, 24)}},
      {"a wider row below starts a new rectangle",
       64,
       48,
       {{8, 0, 16, 8}, {0, 8, 24, 16}},
       {QRect(8, 0, 8, 8), QRect(0, 8, 24, 8)}},
      {"the same columns after a gap are not joined",
       64,
       48,
       {{0, 0, 8, 8}, {0, 16, 8, 24}},
       {QRect(0, 0, 8, 8), QRect(0, 16, 8, 8)}},
  };
  // Each case uses a fresh grid, so no marks carry over from one case to the next.
  for (const Fall& f : faelle) {
    DirtyTiles t;
    t.resize(f.w, f.h);
    for (const Rect& r : f.marken) t.mark(r);
    EXPECT_EQ(t.empty(), f.erwartet.empty()) << f.name;
    EXPECT_EQ(t.rects(), f.erwartet) << f.name;
  }
}

// Many scattered marks: the rectangles cover every marked pixel, nothing outside the marked
// tiles, and none overlaps another.
TEST(DirtyTiles, RectanglesCoverTheMarkedTilesOnce) {
  DirtyTiles t;
  t.resize(203, 117);
  QRegion kacheln;
  for (int i = 0; i < 60; ++i) {
    // Corners run from -10 to 209 and from -10 to 119, with sizes of 1–13 by 1–7, so some marks
    // stick out of the 203 × 117 picture or lie wholly outside it.
    const Rect r{(i * 37) % 220 - 10, (i * 53) % 130 - 10, 0, 0};
    const Rect m{r.left, r.top, r.left + 1 + i % 13, r.top + 1 + i % 7};
    t.mark(m);
    const QRect pixel = QRect(m.left, m.top, m.width(), m.height()) & QRect(0, 0, 203, 117);
    if (pixel.isEmpty()) continue;
    // Rounds the clipped pixels out to whole 8-pixel tiles; QRect::right() is inclusive, so a
    // single pixel at x 9 gives x0 = 8 and x1 = (9 / 8 + 1) × 8 = 16.
    const int x0 = pixel.left() / 8 * 8, y0 = pixel.top() / 8 * 8;
    const int x1 = (pixel.right() / 8 + 1) * 8, y1 = (pixel.bottom() / 8 + 1) * 8;
    kacheln |= QRect(x0, y0, x1 - x0, y1 - y0) & QRect(0, 0, 203, 117);
  }
  QRegion gedeckt;
  int flaeche = 0;
  for (const QRect& r : t.rects()) {
    EXPECT_TRUE(QRect(0, 0, 203, 117).contains(r));
    EXPECT_FALSE(gedeckt.intersects(r)) << r.x() << "," << r.y();
    gedeckt |= r;
    flaeche += r.width() * r.height();
  }
  EXPECT_EQ(gedeckt, kacheln);
  int erwartet = 0;
  for (const QRect& r : kacheln) erwartet += r.width() * r.height();
  // Equal regions, no overlap and an equal summed area together mean the rectangles cover the
  // marked tiles exactly once.
  EXPECT_EQ(flaeche, erwartet);
}

TEST(DirtyTiles, ClearMarkAllAndResize) {
  DirtyTiles t;
  t.resize(20, 10);
  t.markAll();
  EXPECT_EQ(t.rects(), std::vector<QRect>{QRect(0, 0, 20, 10)});
  t.clear();
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(t.rects().empty());
  t.mark({0, 0, 5, 5});
  // Resizing drops the marks made before it.
  t.resize(40, 10);
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.width(), 40);
  // With a 0 × 0 picture, neither markAll nor mark leaves anything to report.
  t.resize(0, 0);
  t.markAll();
  t.mark({0, 0, 5, 5});
  EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace qubra
