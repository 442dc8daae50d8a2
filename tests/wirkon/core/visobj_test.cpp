/*
 * Tests symbol behaviour through TTestSymbol: defaults and sizes, hit tests and rectangles, exit
 * points, grid snapping, and which arrows a symbol accepts. It also checks that moving draws
 * outlines of the symbol and its arrows, that the hover mark is idempotent and that renames reach
 * the formula. Finally it confirms that the base classes throw EAbstractError for operations left
 * to the kinds while marking works in the bases.
 */
#include "wirkon/core/visobj.h"

#include <gtest/gtest.h>

#include "tests/wirkon/core/testobjekte.h"

using namespace wirkon::core;
using namespace wirkon::core::test;

// The reference point follows the size: switching from medium to large moves it from y 28 to y 31.
TEST(Symbol, CreateSetsTheDefaults) {
  TTestSymbol s({10, 20}, oaSammelgroesse, "N", sgMittel);
  EXPECT_EQ(s.Breite, 110);
  EXPECT_EQ(s.Hoehe, 56);
  EXPECT_EQ(s.Zustand, szNeu);
  EXPECT_EQ(s.BeschreibungZeigen, 1);
  EXPECT_EQ(s.Rahmenfarbe, clBlack);
  EXPECT_EQ(s.Hintergrundfarbe, clWhite);
  ASSERT_TRUE(s.Eingangspfeile && s.Ausgangspfeile);
  EXPECT_EQ(s.Referenzpunkt(), (TPoint{10, 28}));  // stock: offset -8 below Y
  s.GroesseSetzen(sgGross);
  EXPECT_EQ(s.Breite, 154);
  EXPECT_EQ(s.Referenzpunkt(), (TPoint{10, 31}));
}

TEST(Symbol, HitTestAndRectangles) {
  // The hit test is inclusive on all sides: x runs from 100 to 124 and y from 50 to 74, with the
  // centre at (112, 62).
  TTestSymbol s({100, 50}, oaKonstante, "K");  // 24 x 24
  EXPECT_TRUE(s.Getroffen({100, 60}));
  EXPECT_TRUE(s.Getroffen({124, 74}));
  EXPECT_FALSE(s.Getroffen({125, 60}));
  EXPECT_FALSE(s.Getroffen({110, 49}));
  EXPECT_EQ(s.Mittelpunkt(), (TPoint{112, 62}));
  EXPECT_TRUE(s.SchneidetRechteck({130, 80, 124, 74}));  // touches the corner, any order
  EXPECT_FALSE(s.SchneidetRechteck({125, 0, 200, 200}));
  EXPECT_TRUE(s.LiegtInRechteck({100, 50, 124, 74}));
  EXPECT_FALSE(s.LiegtInRechteck({101, 50, 124, 74}));
  EXPECT_EQ(s.Umgebungsrechteck(), (TRect{100, 50, 124, 74}));
}

TEST(Symbol, ExitPoints) {
  // An exit point is chosen toward the given point. Straight above or level to the left, the exit
  // is the middle of that edge. A point far to the lower right is clamped to the corner (136,
  // 124), and a point inside the symbol just below the centre exits on the bottom edge at its own
  // x.
  TTestSymbol s({100, 100}, oaFunktionsgroesse, "F");                  // 36 x 24, centre (118, 112)
  EXPECT_EQ(s.Austrittspunkt({118, 0}, nullptr), (TPoint{118, 100}));  // above: top middle
  EXPECT_EQ(s.Austrittspunkt({0, 112}, nullptr), (TPoint{100, 112}));  // left, level
  EXPECT_EQ(s.Eintrittspunkt({500, 900}, nullptr), (TPoint{136, 124}));  // right, clamped
  EXPECT_EQ(s.Eintrittspunkt({110, 113}, nullptr), (TPoint{110, 124}));  // below the middle
}

// A grid of 0 leaves the position alone; a grid of 5 truncates toward zero, so 27 becomes 25 and
// -7 becomes -5, not -10.
TEST(Symbol, GridSnapTruncatesTowardZero) {
  TTestSymbol s({27, -7}, oaKonstante, "K");
  s.AmRasterAusrichten(0);
  EXPECT_EQ(s.X, 27);
  s.AmRasterAusrichten(5);
  EXPECT_EQ(s.X, 25);
  EXPECT_EQ(s.Y, -5);
}

// A source may feed a target only once, and a value takeover that b feeds must not feed b in turn,
// which would close a loop.
TEST(Symbol, AcceptingArrows) {
  TListeVisuellerObjekte d;
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {100, 0}, oaFunktionsgroesse, "b");
  auto* w = NeuesSymbol(d, {200, 0}, oaWertuebernahme, "w");
  EXPECT_FALSE(a->KannPfeilAussenden());
  EXPECT_TRUE(b->NimmtPfeilAn(*a));
  NeuerPfeil(d, a, b, "ab");
  EXPECT_FALSE(b->NimmtPfeilAn(*a));  // one arrow per source
  NeuerPfeil(d, b, w, "bw");
  EXPECT_FALSE(b->NimmtPfeilAn(*w));  // a value takeover fed by b must not feed b
  EXPECT_TRUE(a->NimmtPfeilAn(*w));
}

// Moves add up as offsets: (10, 3) then (1, 1) put a at (11, 4). The outline count stays at 1
// throughout a move, and an arrow's outline is drawn only when the arrow is not selected.
TEST(Symbol, MovingDrawsTheOutlinesOfTheSymbolAndItsArrows) {
  TListeVisuellerObjekte d;
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {100, 0}, oaFunktionsgroesse, "b");
  auto* frei = NeuerPfeil(d, a, b, "frei");
  auto* markiert = NeuerPfeil(d, b, a, "markiert");
  markiert->Markieren();

  a->VerschiebenBeginnen({5, 5});
  EXPECT_EQ(a->WirdVerschoben, 1);
  EXPECT_EQ(a->umrisse, 1);
  EXPECT_EQ(frei->UmrissSichtbar, 1);
  EXPECT_EQ(markiert->UmrissSichtbar, 0);  // a selected arrow draws its own
  a->Verschieben(10, 3);
  a->Verschieben(1, 1);
  EXPECT_EQ(a->umrisse, 1);
  EXPECT_EQ((TPoint{a->X, a->Y}), (TPoint{11, 4}));
  EXPECT_TRUE(a->VerschiebenBeenden());
  EXPECT_EQ(a->umrisse, 0);
  EXPECT_EQ(frei->UmrissSichtbar, 0);
  EXPECT_EQ(a->WirdVerschoben, 0);

  // Aborting restores the position from before the move; beginning and ending without moving
  // reports false.
  a->VerschiebenBeginnen({0, 0});
  a->Verschieben(4, 4);
  a->VerschiebenAbbrechen();
  EXPECT_EQ((TPoint{a->X, a->Y}), (TPoint{11, 4}));
  EXPECT_EQ(a->umrisse, 0);
  a->VerschiebenBeginnen({0, 0});
  EXPECT_FALSE(a->VerschiebenBeenden());
}

// Two hover calls and two unhover calls leave only two log entries, so repeating either call adds
// nothing.
TEST(Symbol, HoverMarkIsDrawnOnceAndRemovedOnce) {
  TTestSymbol s({0, 0}, oaKonstante, "K");
  Protokoll().clear();
  s.Hervorheben();
  s.Hervorheben();
  s.HervorhebungAufheben();
  s.HervorhebungAufheben();
  EXPECT_EQ(Protokoll().size(), 2u);
}

// Uses the same whole-word, ASCII case-insensitive replacement as the syntax helpers, so K10 stays
// untouched.
TEST(Symbol, RenamesInItsFormula) {
  TTestSymbol s({0, 0}, oaFunktionsgroesse, "F");
  s.Formel = "K1*(K10+k1)";
  s.BezeichnerErsetzen("K1", "K2", kStandardVersionswort);
  EXPECT_EQ(s.Formel, "K2*(K10+K2)");
}

// Both base classes can be instantiated; only the kind-specific operations throw.
TEST(VisuellesObjekt, OperationsOfTheKindsAreAbstractInTheBases) {
  TSymbol s(nullptr, {0, 0}, oaKonstante, sgKlein);
  EXPECT_THROW(s.Zeichnen(), EAbstractError);
  EXPECT_THROW(s.Statustext(), EAbstractError);
  TVisuellesObjekt v(nullptr, oaRahmen, sgGross);
  EXPECT_THROW(v.Getroffen({0, 0}), EAbstractError);
  v.Markieren();
  EXPECT_EQ(v.Markiert, 1);
  v.MarkierungAufheben();
  EXPECT_EQ(v.Markiert, 0);
}
