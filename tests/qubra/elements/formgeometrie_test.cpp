/*
 * Pins the integer results of the shape geometry the drawing code builds on: half-to-even rounding
 * of Real48 values with range errors past int32 or int64, arrowheads, segment distance, springs,
 * chain links, wide and double arrows, clock hands, circles, rectangles, the instrument frame and
 * the fixed-width display line. Each edge case is a named lambda run under SCOPED_TRACE, so a
 * failure names its case. Point lists are compared as text so a mismatch prints every coordinate.
 */
#include "qubra/elements/formgeometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/text/real48.h"

namespace qubra {
namespace {

using Punkte = std::vector<TPunkt>;

// Writes points as "(x,y)" pairs so that a failed string comparison shows both whole lists.
std::string Text(const Punkte& p) {
  std::string s;
  for (const TPunkt& q : p) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
  return s;
}

// Copies a fixed-size corner array, as the polygon helpers return, into a vector for Text.
template <std::size_t N>
Punkte Liste(const std::array<TPunkt, N>& a) {
  return Punkte(a.begin(), a.end());
}

TEST(Formgeometrie, RundenHalbeZurGeradenZahlUndBereichsfehler) {
  // Ties go to the even neighbour: 0.5 and -0.5 give 0, 1.5 and 2.5 both give 2; 16.25 and 83.75
  // are not ties.
  const std::pair<double, std::int64_t> faelle[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {16.25, 16}, {83.75, 84}};
  for (auto [x, r] : faelle) EXPECT_EQ(Runden(R48(x)), r) << x;
  // int32's largest value still fits; one past either end throws ERangeError.
  EXPECT_EQ(Runden(R48(2147483647.0)), 2147483647);
  EXPECT_THROW(Runden(R48(2147483648.0)), ERangeError);
  EXPECT_THROW(Runden(R48(-2147483649.0)), ERangeError);
  EXPECT_EQ(Runden64(R48(1e12)), 1000000000000LL);
  EXPECT_THROW(Runden64(R48(1e30)), ERangeError);
  // Koordinate narrows an int64 and rejects 2^31.
  EXPECT_THROW(Koordinate(std::int64_t(1) << 31), ERangeError);
  // Intermediates are Real48: 0.1 is held with Real48's 39-bit mantissa.
  EXPECT_EQ(R48(0.1).wert(), platform::Real48::rounded(0.1));
  EXPECT_NE(R48(0.1).wert(), 0.1);
  // A plain 24-bit RGB value passes; 0x8000000F, with its top bit set, is rejected.
  EXPECT_NO_THROW(FarbePruefen(RGBFarbe(255, 255, 255)));
  EXPECT_THROW(FarbePruefen(0x8000000Fu), ERangeError);
}

// The edge cases of the shape geometry, one named check each.
TEST(Formgeometrie, Randfaelle) {
  struct Fall {
    const char* name;
    std::function<void()> pruefen;
  };
  const Fall faelle[] = {
      {"Vektor senkrecht: Beine und Fussbalken",
       [] {
         // Length 10 downward: each leg starts 5 back from B and 5 to one side and ends at B; the
         // foot bar spans 10 across A.
         const TVektorlinien l = Vektorlinien({0, 0}, {0, 10});
         EXPECT_EQ(l.bein1, (TStrecke{{-5, 5}, {0, 10}}));
         EXPECT_EQ(l.bein2, (TStrecke{{5, 5}, {0, 10}}));
         EXPECT_EQ(l.fuss, (TStrecke{{-5, 0}, {5, 0}}));
       }},
      {"Vektor nach oben und nach links",
       [] {
         // Reversing the direction swaps which side bein1 lies on.
         EXPECT_EQ(Vektorlinien({0, 10}, {0, 0}).bein1, (TStrecke{{5, 5}, {0, 0}}));
         const TVektorlinien l = Vektorlinien({10, 0}, {0, 0});
         EXPECT_EQ(l.bein1, (TStrecke{{5, -5}, {0, 0}}));
         EXPECT_EQ(l.bein2, (TStrecke{{5, 5}, {0, 0}}));
         EXPECT_EQ(l.fuss, (TStrecke{{10, -5}, {10, 5}}));
       }},
      {"Vektor schraeg (3, 4): Versatz (3, 4)",
       [] {
         // Direction (0.6, 0.8): the legs start at B - (3, 4) = (27, 36) moved by ±(-4, 3), and
         // the foot is A ± (-4, 3).
         const TVektorlinien l = Vektorlinien({0, 0}, {30, 40});
         EXPECT_EQ(l.fuss, (TStrecke{{-4, 3}, {4, -3}}));
         EXPECT_EQ(l.bein1, (TStrecke{{23, 39}, {30, 40}}));
         EXPECT_EQ(l.bein2, (TStrecke{{31, 33}, {30, 40}}));
       }},
      {"Streckenabstand",
       [] {
         // The perpendicular foot lies inside the segment, so the distance is the full 10.
         EXPECT_EQ(StreckenAbstand({0, 0}, {10, 0}, {5, 10}), 10.0);
         // Beyond B the distance is measured to B: (20,0) is 10 from (10,0).
         EXPECT_EQ(StreckenAbstand({0, 0}, {10, 0}, {20, 0}), 10.0);
         // Before A it is measured to A: (3,-4) is 5 from the origin.
         EXPECT_EQ(StreckenAbstand({0, 0}, {0, 10}, {3, -4}), 5.0);
         EXPECT_EQ(StreckenAbstand({0, 0}, {10, 10}, {0, 10}), PunktAbstand({5, 5}, {0, 10}));
         EXPECT_DOUBLE_EQ(StreckenAbstand({0, 0}, {10, 10}, {-3, -4}), 5.0);
         // The foot on the line lies far beyond int32; limited to the segment it is B.
         EXPECT_DOUBLE_EQ(StreckenAbstand({0, 0}, {1, 2000000000}, {2000000000, 2000000001}),
                          PunktAbstand({1, 2000000000}, {2000000000, 2000000001}));
       }},
      {"Feder: vier Windungen",
       [] {
         // Straight 5-unit leads at each end leave 90 units; the four peaks sit at 16.25, 38.75,
         // 61.25 and 83.75, rounded, alternating +10 and -10.
         EXPECT_EQ(
             Text(Federpunkte({0, 0}, {100, 0}, 4, 10)),
             Text({{0, 0}, {5, 0}, {16, 10}, {39, -10}, {61, 10}, {84, -10}, {95, 0}, {100, 0}}));
       }},
      {"Feder: weniger als eine Windung zaehlt als eine",
       [] {
         // One winding gives a single peak midway at (50, 10).
         const Punkte eine = Federpunkte({0, 0}, {100, 0}, 1, 10);
         EXPECT_EQ(Text(eine), Text({{0, 0}, {5, 0}, {50, 10}, {95, 0}, {100, 0}}));
         // Zero and negative counts give the same points as one winding.
         EXPECT_EQ(Text(Federpunkte({0, 0}, {100, 0}, 0, 10)), Text(eine));
         EXPECT_EQ(Text(Federpunkte({0, 0}, {100, 0}, -7, 10)), Text(eine));
       }},
      {"Feder: erster Eckpunkt nur zwischen -1000 und 3000",
       [] {
         // From 2990 the first peak would fall at x 3002.5 and is left out; the second, at 3017.5,
         // rounds to even, 3018.
         EXPECT_EQ(Text(Federpunkte({2990, 0}, {3030, 0}, 2, 10)),
                   Text({{2990, 0}, {2995, 0}, {3018, -10}, {3025, 0}, {3030, 0}}));
         // From 2980 the first peak falls at 2992.5, is kept, and rounds to even, 2992.
         EXPECT_EQ(Federpunkte({2980, 0}, {3020, 0}, 2, 10)[2], (TPunkt{2992, 10}));
       }},
      {"Kettenglieder: Ecken c1, c2, c4, c3",
       [] {
         // In both calls the first link is centred at A plus the two Real48 arguments:
         // (10,30)+(25,0) = (35,30) here, and (15,20) below. Each link is 20 long and 6 wide, its
         // corners listed from the A side round.
         const auto g = Kettenglieder({10, 30}, {110, 30}, R48(25), R48(0), 2, 20, 6);
         ASSERT_EQ(g.size(), 2u);
         EXPECT_EQ(Text(Liste(g[0])), Text({{25, 27}, {25, 33}, {45, 33}, {45, 27}}));
         EXPECT_EQ(Text(Liste(g[1])), Text({{75, 27}, {75, 33}, {95, 33}, {95, 27}}));
         const auto d = Kettenglieder({0, 0}, {30, 40}, R48(15), R48(20), 1, 10, 4);
         ASSERT_EQ(d.size(), 1u);
         // Corners are (15, 20) ± (3, 4) along the chain ± (1.6, -1.2) across, each rounded.
         EXPECT_EQ(Text(Liste(d[0])), Text({{14, 15}, {10, 17}, {16, 25}, {20, 23}}));
         // A link count of 0, or A equal to B, yields no links.
         EXPECT_TRUE(Kettenglieder({0, 0}, {30, 40}, R48(0), R48(0), 0, 10, 4).empty());
         EXPECT_TRUE(Kettenglieder({5, 5}, {5, 5}, R48(0), R48(0), 3, 10, 4).empty());
       }},
      {"Breitpfeil nach rechts",
       [] {
         // Length 100, width 10: the shaft is ±10 up to x 80, the head's barbs reach ±13, and the
         // tip is at 100.
         EXPECT_EQ(Text(Liste(Breitpfeilpunkte({0, 0}, {1, 0}, false, R48(100), R48(10)))),
                   Text({{0, -10}, {0, 10}, {80, 10}, {80, 13}, {100, 0}, {80, -13}, {80, -10}}));
       }},
      {"Breitpfeil schraeg: die Richtung bleibt ungerundet",
       [] {
         // The unit direction stays (0.6, 0.8): the tail is A ± 10·(0.8, -0.6) and the tip is
         // 100·(0.6, 0.8) = (60, 80).
         EXPECT_EQ(Text(Liste(Breitpfeilpunkte({0, 0}, {3, 4}, false, R48(100), R48(10)))),
                   Text({{8, -6}, {-8, 6}, {40, 70}, {38, 72}, {60, 80}, {58, 56}, {56, 58}}));
       }},
      {"Breitpfeil: Drehpunkt in der Mitte, negative Breite",
       [] {
         // L = (-101, 0); halved toward zero: A moves by 50.
         const auto mitte = Breitpfeilpunkte({0, 0}, {-5, 0}, true, R48(101), R48(10));
         EXPECT_EQ(mitte[4], (TPunkt{-51, 0}));
         const auto vor = Breitpfeilpunkte({0, 0}, {1, 0}, false, R48(100), R48(10));
         // A negative width mirrors every point about x = 50.
         const auto zurueck = Breitpfeilpunkte({0, 0}, {1, 0}, false, R48(100), R48(-10));
         // Turned end for end about the middle: the tip lies at A.
         EXPECT_EQ(zurueck[4], (TPunkt{0, 0}));
         for (std::size_t i = 0; i < 7; ++i)
           EXPECT_EQ(zurueck[i], (TPunkt{100 - vor[i].x, vor[i].y})) << i;
       }},
      {"Doppelvektor und seine Region",
       [] {
         // Length 20: a 12-wide foot bar at A, a shaft ±2, barbs ±6 at y 14 and the tip at B.
         const Punkte senkrecht{{-6, 0}, {6, 0},   {2, 0},   {2, 18}, {6, 14},
                                {0, 20}, {-6, 14}, {-2, 18}, {-2, 0}};
         EXPECT_EQ(Text(Liste(Doppelvektorpunkte({0, 0}, {0, 20}, false))), Text(senkrecht));
         // Along an axis the region variant gives the same points.
         EXPECT_EQ(Text(Liste(Doppelvektorpunkte({0, 0}, {0, 20}, true))), Text(senkrecht));
         // (3, 4): e = (1.2, 1.6) drawn, (1, 2) for the region.
         EXPECT_EQ(Doppelvektorpunkte({0, 0}, {30, 40}, false)[0], (TPunkt{-5, 4}));
         EXPECT_EQ(Doppelvektorpunkte({0, 0}, {30, 40}, true)[0], (TPunkt{-6, 3}));
       }},
      {"Uhr: Zeiger nach oben und nach unten zeigt die Linie nach zwoelf",
       [] {
         // Straight up, straight down and a zero-length hand all give the line to twelve, radius
         // 20, from x 49.
         for (TPunkt b : {TPunkt{50, 30}, TPunkt{50, 70}, TPunkt{50, 50}}) {
           const TUhrzeiger z = Uhrzeiger({50, 50}, b, 20);
           EXPECT_TRUE(z.linie);
           EXPECT_EQ(z.strecke, (TStrecke{{49, 50}, {49, 30}}));
         }
         // At three o'clock the sector runs from (69, 50), one left of the hand's end, to twelve
         // at (49, 30).
         const TUhrzeiger drei = Uhrzeiger({50, 50}, {70, 50}, 20);
         EXPECT_FALSE(drei.linie);
         EXPECT_EQ(drei.start, (TPunkt{69, 50}));
         EXPECT_EQ(drei.ende, (TPunkt{49, 30}));
       }},
      {"Kreis",
       [] {
         EXPECT_EQ(Kreisradius({0, 0}, {3, 4}), 5);
         // The radius is rounded: √2 gives 1.
         EXPECT_EQ(Kreisradius({0, 0}, {1, 1}), 1);
         const TRechteck r = Kreisrechteck({10, 20}, 5);
         EXPECT_EQ((Punkte{{r.left, r.top}, {r.right, r.bottom}}), (Punkte{{5, 15}, {15, 25}}));
         // The right edge 2147483000 + 1000 exceeds int32, so the box throws.
         EXPECT_THROW(Kreisrechteck({2147483000, 0}, 1000), ERangeError);
       }},
      {"Rechtecke",
       [] {
         // The corners are sorted per axis whatever order the coordinates come in.
         const TRechteck r = RechteckAusPunkten(30, 5, 10, 25);
         EXPECT_EQ((Punkte{{r.left, r.top}, {r.right, r.bottom}}), (Punkte{{10, 5}, {30, 25}}));
         // Edges count as inside; one pixel left of the left edge does not.
         EXPECT_TRUE(PunktInnerhalb({10, 25}, r));
         EXPECT_FALSE(PunktInnerhalb({9, 25}, r));
         EXPECT_TRUE(RechteckInnerhalb(r, r));
         EXPECT_FALSE(RechteckInnerhalb(TRechteck{9, 5, 30, 25}, r));
         TRechteck c;
         RechteckVereinigen(r, TRechteck{-5, 10, 0, 40}, c);
         EXPECT_EQ((Punkte{{c.left, c.top}, {c.right, c.bottom}}), (Punkte{{-5, 5}, {30, 40}}));
         std::int32_t lo, hi;
         MinMax(7, -3, lo, hi);
         EXPECT_EQ(lo, -3);
         EXPECT_EQ(hi, 7);
         EXPECT_EQ(PunktAbstand({0, 0}, {-3, -4}), 5.0);
       }},
      {"Instrumentrahmen: Treffer",
       [] {
         // Codes in this table: 1 to 4 are the top, bottom, left and right bars (3 outside to 1
         // inside the edge), and 5 to 8 the corners. (100,105) lies between the corner, whose
         // column x 100 is excluded, and the left bar, which starts at y 112, so it hits nothing.
         const TRechteck r{100, 100, 200, 180};
         const std::pair<TPunkt, int> treffer[] = {
             {{105, 105}, 0}, {{98, 98}, 5},   {{97, 97}, 5},   {{99, 111}, 5},  {{100, 105}, 0},
             {{100, 140}, 3}, {{97, 140}, 3},  {{101, 140}, 0}, {{199, 140}, 4}, {{202, 140}, 4},
             {{203, 140}, 0}, {{198, 140}, 0}, {{150, 97}, 1},  {{150, 100}, 1}, {{150, 101}, 0},
             {{150, 179}, 2}, {{150, 182}, 2}, {{150, 183}, 0}, {{202, 97}, 6},  {{97, 182}, 7},
             {{202, 182}, 8}, {{150, 140}, 0}, {{300, 300}, 0}};
         for (auto [p, code] : treffer)
           EXPECT_EQ(InstrumentrahmenTreffer(p, r), code) << p.x << "," << p.y;
       }},
      {"Instrumentrahmen: Balken und Ecken",
       [] {
         // Bars are 4 thick across the edge, stopping 12 short of each corner: 112 to 168 on the
         // 100..180 sides.
         const auto b = Instrumentrahmenbalken(TRechteck{100, 100, 200, 180});
         EXPECT_EQ((Punkte{{b[0].left, b[0].top}, {b[0].right, b[0].bottom}}),
                   (Punkte{{97, 112}, {101, 168}}));
         EXPECT_EQ((Punkte{{b[1].left, b[1].top}, {b[1].right, b[1].bottom}}),
                   (Punkte{{199, 112}, {203, 168}}));
         EXPECT_EQ((Punkte{{b[3].left, b[3].top}, {b[3].right, b[3].bottom}}),
                   (Punkte{{112, 179}, {188, 183}}));
         // Each corner is a six-point L, 3 thick and 12 long, outside the rectangle.
         const auto e = Instrumentrahmenecken(TRechteck{100, 100, 200, 180});
         EXPECT_EQ(Text(Liste(e[0])),
                   Text({{97, 97}, {97, 112}, {100, 112}, {100, 100}, {112, 100}, {112, 97}}));
         EXPECT_EQ(Text(Liste(e[3])),
                   Text({{203, 183}, {203, 168}, {200, 168}, {200, 180}, {188, 180}, {188, 183}}));
       }},
  };
  // SCOPED_TRACE labels every failure inside the lambda with the case name.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    f.pruefen();
  }
}

TEST(Formgeometrie, AnzeigezeileUndZahlfeld) {
  TAnzeigeeinstellungen e;
  e.VariablenText = "x[1]";
  e.Feldgroesse = 6;
  e.Nachkommastellen = 2;
  e.Einheit = " m ";
  e.Zuweisung = 1;
  // With Zuweisung 1 the index is dropped and the line is " x = ", the number padded to 6 and then
  // the unit.
  TAnzeigezeile z = Anzeigezeile(e, 3.14159);
  EXPECT_EQ(z.zeile, " x =   3.14 m ");
  EXPECT_EQ(z.vorspann, " x = ");
  e.Kommentar = "Weg";
  e.Zuweisung = 0;
  e.Einheit.clear();
  // With Zuweisung 0 the comment leads, and the line ends in one space even without a unit.
  z = Anzeigezeile(e, -2.5);
  EXPECT_EQ(z.zeile, "Weg   -2.50 ");
  EXPECT_EQ(z.vorspann, "Weg  ");
  // A number wider than its field keeps its first width - 1 characters.
  e.Feldgroesse = 3;
  e.Nachkommastellen = 1;
  EXPECT_EQ(Anzeigezeile(e, 1234.5).zeile, "Weg  12 ");
  e.Feldgroesse = 0;
  // Width 0 leaves out the number entirely.
  EXPECT_EQ(Anzeigezeile(e, 1234.5).zeile, "Weg   ");

  EXPECT_EQ(Zahlfeld(3.14159, 6, 2), "  3.14");
  EXPECT_EQ(Zahlfeld(2.4, 1, 0), "2");
  // Negative width and decimals act as 0: 3.6 becomes "4".
  EXPECT_EQ(Zahlfeld(3.6, -4, -2), "4");
  // Width and decimals from a file: never more than a short string.
  EXPECT_EQ(Zahlfeld(1.0, 30000, 2).size(), 255u);
  const std::string lang = Zahlfeld(std::ldexp(1.0, 100), 2, 32767);
  EXPECT_EQ(lang.size(), 255u);
  // 2^100 prints in full before the 255-character cut.
  EXPECT_EQ(lang.substr(0, 33), "1267650600228229401496703205376.0");
  e.Feldgroesse = 32767;
  e.Nachkommastellen = 32767;
  e.Kommentar = std::string(50, 'K');
  e.Einheit = "m";
  // The assembled line is also capped at 255 characters.
  EXPECT_EQ(Anzeigezeile(e, 1.0).zeile.size(), 255u);
}

}  // namespace
}  // namespace qubra
