/*
 * Tests the geometric helpers behind hit-testing and drawing: segment intersection, a point's
 * nearness to a segment, and rectangles whose corners may come in any order. It also covers symbol
 * rectangles from the size table, packing a point into 32 bits, the sign function, the symbol size
 * table itself and the state texts.
 */
#include "wirkon/core/utility.h"

#include <gtest/gtest.h>

#include "wirkon/core/definiti.h"

using namespace wirkon::core;

TEST(Utility, SegmentsIntersect) {
  struct Fall {
    TPoint p1, p2, q1, q2;
    bool schneiden;
  };
  // In the last case the lines meet at (10, 10), an end point of the first segment, but the second
  // segment stops one step short of it, at (11, 9).
  const Fall faelle[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},   // cross
      {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true},   // touch at an end point
      {{0, 0}, {10, 0}, {11, 0}, {20, 0}, false},   // collinear, apart
      {{0, 0}, {10, 0}, {5, 0}, {20, 0}, true},     // collinear, overlapping
      {{0, 0}, {0, 10}, {0, 5}, {0, 20}, true},     // vertical collinear: tested on y
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},    // parallel
      {{0, 0}, {10, 10}, {20, 0}, {11, 9}, false},  // would meet beyond the segments
  };
  for (const auto& f : faelle)
    EXPECT_EQ(StreckenSchneidenSich(f.p1, f.p2, f.q1, f.q2), f.schneiden)
        << f.q1.x << "," << f.q1.y;
}

TEST(Utility, PointNearSegment) {
  TPoint a{100, 100}, b{200, 100};
  // The tolerance is inclusive: a distance of 4 counts and 5 does not. Beyond an end point, the
  // distance to that end point is what counts, and a segment whose two ends coincide is never
  // near.
  EXPECT_TRUE(PunktNaheStrecke({150, 104}, a, b, 4));  // 4 beside the middle
  EXPECT_FALSE(PunktNaheStrecke({150, 105}, a, b, 4));
  EXPECT_TRUE(PunktNaheStrecke({204, 100}, a, b, 4));   // on the line 4 beyond an end
  EXPECT_FALSE(PunktNaheStrecke({205, 100}, a, b, 4));  // 5 beyond
  EXPECT_FALSE(PunktNaheStrecke({100, 100}, a, a, 4));  // no segment
}

TEST(Utility, Rectangles) {
  // Both borders count as inside: x 10 is in the rectangle and x 11 is not.
  EXPECT_TRUE(PunktInRechteck({5, 5}, {10, 10, 0, 0}));  // corners in any order
  EXPECT_TRUE(PunktInRechteck({10, 0}, {0, 0, 10, 10}));
  EXPECT_FALSE(PunktInRechteck({11, 0}, {0, 0, 10, 10}));
  EXPECT_TRUE(RechteckInRechteck({0, 0, 10, 10}, {10, 10, 0, 0}));
  EXPECT_FALSE(RechteckInRechteck({0, 0, 11, 10}, {0, 0, 10, 10}));
  EXPECT_TRUE(StreckeSchneidetRechteck({-5, 5}, {15, 5}, {0, 0, 10, 10}));  // passes through
  EXPECT_TRUE(StreckeSchneidetRechteck({2, 2}, {3, 3}, {0, 0, 10, 10}));    // inside
  EXPECT_FALSE(StreckeSchneidetRechteck({-5, -5}, {-1, 20}, {0, 0, 10, 10}));
  // The result is the position plus the symbol size: a medium stock is 110 by 56, giving right 120
  // and bottom 76. An arrow has no size, so its rectangle shrinks to the point.
  EXPECT_EQ(SymbolRechteck({10, 20}, oaSammelgroesse, sgMittel), (TRect{10, 20, 120, 76}));
  EXPECT_EQ(SymbolRechteck({10, 20}, oaPfeil, sgMittel), (TRect{10, 20, 10, 20}));
}

TEST(Utility, PackedPositions) {
  // x goes into the low 16 bits and y into the high 16 bits, both in two's complement, so -3
  // becomes 0xFFFD. 70000 keeps only 70000 - 65536 = 4464, and -70000 becomes -4464.
  EXPECT_EQ(PositionPacken({-3, 2}), 0x0002FFFDu);
  EXPECT_EQ(PositionEntpacken(0x0002FFFD), (TPoint{-3, 2}));
  EXPECT_EQ(PositionEntpacken(PositionPacken({70000, -70000})), (TPoint{4464, -4464}));
  EXPECT_EQ(Vorzeichen(-9), -1);
  EXPECT_EQ(Vorzeichen(0), 0);
  EXPECT_EQ(Vorzeichen(3), 1);
}

// Symbolgroesse returns null for kinds without a table size, such as arrows and frames, and for
// size indices past the table, such as 3.
TEST(Definiti, SizeTableAndStates) {
  EXPECT_EQ(Symbolgroesse(oaVeraenderungsgroesse, sgGross)->Breite, 160);
  EXPECT_EQ(Symbolgroesse(oaText, sgMittel)->Hoehe, 30);
  EXPECT_FALSE(Symbolgroesse(oaPfeil, sgKlein));
  EXPECT_FALSE(Symbolgroesse(oaRahmen, sgKlein));
  EXPECT_FALSE(Symbolgroesse(oaKonstante, 3));
  EXPECT_EQ(Zustandstext(szGueltig), "");
  EXPECT_EQ(Zustandstext(szOhneEingangspfeil), "Dieser Wertübernahme fehlt der Eingangspfeil.");
  EXPECT_EQ(kStatusfarben[0], 0x0000FFu);
}
