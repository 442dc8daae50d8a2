// The grid of the built-in pictures without widgets: measuring the ink, the cell a press lies in,
// the cell of a stored number, and the pixels of the painted grid.
#include "qubra/dialogs/bildvorschau.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "qubra/elements/bitmapbilder.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// One pixel of a test picture, which Bild paints black.
struct Tinte {
  int x, y;
};

// Builds a bitmap of the given size and blackens each listed pixel, so the ink a case measures is
// exactly the listed points.
gdi::Bitmap Bild(int breite, int hoehe, const std::vector<Tinte>& tinte) {
  gdi::Bitmap b(breite, hoehe);
  for (const Tinte& t : tinte) b.image().setPixel(t.x, t.y, qRgb(0, 0, 0));
  return b;
}

TEST(Bildvorschau, BildVermessen) {
  struct Fall {
    const char* fall;
    gdi::Bitmap bild;
    int minX, maxX, minY, maxY;
  };
  // With no ink, and also for a null bitmap, the measure falls back to 0 to 71 on both axes.
  // Otherwise it is the bounding box of the ink: points (0, 30) and (40, 5) give x 0 to 40 and y 5
  // to 30. The box is not cut to a cell when the picture is 140 pixels wide.
  const Fall faelle[] = {
      {"ohne Tinte", Bild(72, 72, {}), 0, 71, 0, 71},
      {"kein Bild", gdi::Bitmap(), 0, 71, 0, 71},
      {"Tinte in Spalte 0", Bild(72, 72, {{0, 30}, {40, 5}}), 0, 40, 5, 30},
      {"Raender rechts und unten", Bild(72, 72, {{10, 12}, {20, 22}}), 10, 20, 12, 22},
      {"ein Punkt", Bild(30, 20, {{29, 19}}), 29, 29, 19, 19},
      {"breiter als eine Zelle", Bild(140, 64, {{3, 1}, {139, 63}}), 3, 139, 1, 63},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.fall);
    const TBildvorschau v = BildVermessen(f.bild);
    EXPECT_EQ(v.MinX, f.minX);
    EXPECT_EQ(v.MaxX, f.maxX);
    EXPECT_EQ(v.MinY, f.minY);
    EXPECT_EQ(v.MaxY, f.maxY);
  }
}

// The ink of every built-in picture ends at its table size, so the element gets that size.
TEST(Bildvorschau, GroessenDerBilder) {
  // Constructing the grid already loads and measures the 30 built-in pictures, so Bildvorschau can
  // be read without calling Setzen first.
  const TBildraster r;
  for (int i = 0; i < 30; ++i) {
    // Names are looked up by picture number starting at 1, while Bildvorschau and Bitmapgroessen
    // are indexed from 0, hence i + 1.
    SCOPED_TRACE(std::string(Bitmapname(i + 1)));
    ASSERT_FALSE(r.Bildvorschau[i].Bild.isNull());
    EXPECT_EQ(r.Bildvorschau[i].MaxX + 1, Bitmapgroessen[i].breite);
    EXPECT_EQ(r.Bildvorschau[i].MaxY + 1, Bitmapgroessen[i].hoehe);
  }
  EXPECT_EQ(Bitmapname(9), "KREIS_GRUEN");
}

TEST(Bildvorschau, Druecken) {
  struct Fall {
    const char* fall;
    int vorher;  // chosen before
    int x, y;
    bool geaendert;
    int bild, spalte, zeile;
  };
  // The grid has 6 columns on a 77-pixel pitch, and a line pixel belongs to the cell before it. A
  // press at x 200, y 100 lands in column 3, row 2, which is picture (2 − 1) × 6 + 3 = 9; a press
  // at x 77, y 154 is picture 7. These presses return false and keep the earlier choice: pixel
  // column 0, pixel row 0, x 463, y 386 and beyond, and a press on the cell already chosen.
  const Fall faelle[] = {
      {"Zeile 2 Spalte 3", 0, 200, 100, true, 9, 3, 2},
      {"erstes Pixel der Zelle", 0, 1, 1, true, 1, 1, 1},
      {"Linie gehoert zur Zelle davor", 0, 77, 154, true, 7, 1, 2},
      {"letzte Zelle", 0, 460, 380, true, 30, 6, 5},
      {"dieselbe Zelle", 9, 160, 80, false, 9, 3, 2},
      {"erste Pixelspalte", 9, 0, 100, false, 9, 3, 2},
      {"erste Pixelzeile", 9, 200, 0, false, 9, 3, 2},
      {"links ausserhalb", 9, -5, 100, false, 9, 3, 2},
      {"rechts ausserhalb", 9, 463, 100, false, 9, 3, 2},
      {"unten ausserhalb", 9, 200, 386, false, 9, 3, 2},
      {"weit ausserhalb", 9, INT_MAX, INT_MAX, false, 9, 3, 2},
      {"weit davor", 9, INT_MIN, INT_MIN, false, 9, 3, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.fall);
    TBildraster r;
    r.Setzen(f.vorher);
    EXPECT_EQ(r.Druecken(f.x, f.y), f.geaendert);
    EXPECT_EQ(r.GewaehltesBild, f.bild);
    EXPECT_EQ(r.BildSpalte, f.spalte);
    EXPECT_EQ(r.BildZeile, f.zeile);
  }
}

TEST(Bildvorschau, Setzen) {
  struct Fall {
    int nummer, bild, spalte, zeile;
  };
  // Numbers 1 to 30 give column (n − 1) % 6 + 1 and row (n − 1) / 6 + 1, so 7 gives column 1, row
  // 2. The numbers 0, 31, −1 and 265 all clear picture, column and row to 0; the earlier Setzen(9)
  // shows they overwrite a previous choice.
  const Fall faelle[] = {{1, 1, 1, 1},  {5, 5, 5, 1},   {6, 6, 6, 1},      {7, 7, 1, 2},
                         {9, 9, 3, 2},  {12, 12, 6, 2}, {30, 30, 6, 5},    {0, 0, 0, 0},
                         {31, 0, 0, 0}, {-1, 0, 0, 0},  {256 + 9, 0, 0, 0}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.nummer);
    TBildraster r;
    r.Setzen(9);
    r.Setzen(f.nummer);
    EXPECT_EQ(r.GewaehltesBild, f.bild);
    EXPECT_EQ(r.BildSpalte, f.spalte);
    EXPECT_EQ(r.BildZeile, f.zeile);
  }
}

// Masks off the alpha byte so only the RGB value is compared.
QRgb Punkt(const QImage& b, int x, int y) { return b.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb Weiss = 0xFFFFFF, Schwarz = 0, Silber = 0xC0C0C0;

// Every picture lands where the centring puts it, its white taking the cell's colour; the chosen
// cell is silver up to its lines; the lines stay whole, also beside a picture wider than a cell.
TEST(Bildvorschau, Rasterpunkte) {
  for (const int gewaehlt : {0, 9, 17, 30}) {
    SCOPED_TRACE(gewaehlt);
    TBildraster r;
    r.Setzen(gewaehlt);
    // On a red target, any pixel the painting leaves untouched fails the comparisons below.
    gdi::Bitmap ziel(TBildraster::Breite, TBildraster::Hoehe, gdi::color::red);
    gdi::DeviceContext dc(ziel);
    r.Zeichnen(dc);
    const QImage& b = ziel.image();
    for (int i = 1; i <= 5; ++i)
      for (int y = 0; y < TBildraster::Hoehe; ++y) ASSERT_EQ(Punkt(b, i * 77, y), Schwarz) << i;
    for (int i = 1; i <= 4; ++i)
      for (int x = 0; x < TBildraster::Breite; ++x) ASSERT_EQ(Punkt(b, x, i * 77), Schwarz) << i;
    for (int k = 1; k <= 30; ++k) {
      const int spalte = (k - 1) % 6 + 1, zeile = (k - 1) / 6 + 1;
      const QRgb grund = k == gewaehlt ? Silber : Weiss;
      // The first column and row start at pixel 0 and the others one past their grid line. The
      // checked area ends before the next line, clipped to the grid.
      const int links = spalte == 1 ? 0 : (spalte - 1) * 77 + 1;
      const int oben = zeile == 1 ? 0 : (zeile - 1) * 77 + 1;
      const TBildvorschau& v = r.Bildvorschau[k - 1];
      const QImage& q = v.Bild.image();
      // Gives where the picture's pixel 0 lands: the cell start plus 3, plus half of 71 minus the
      // ink span, shifted so that ink column MinX − 1 lands there. For example, MinX 10 and MaxX
      // 20 in column 2 give 77 + 3 + 61 / 2 − 9 = 101.
      const int x0 = (spalte - 1) * 77 + 3 + (71 - (v.MaxX - v.MinX)) / 2 - (v.MinX - 1);
      const int y0 = (zeile - 1) * 77 + 3 + (71 - (v.MaxY - v.MinY)) / 2 - (v.MinY - 1);
      for (int y = oben; y < std::min(zeile * 77, TBildraster::Hoehe); ++y)
        for (int x = links; x < std::min(spalte * 77, TBildraster::Breite); ++x) {
          const int sx = x - x0, sy = y - y0;
          // Only the window from MinX − 1 to MaxX and from MinY − 1 to MaxY is copied, and only
          // where it lies inside the picture. The rest of the cell shows the ground.
          const bool imBild = sx >= v.MinX - 1 && sx <= v.MaxX && sy >= v.MinY - 1 &&
                              sy <= v.MaxY && sx >= 0 && sy >= 0 && sx < q.width() &&
                              sy < q.height();
          const QRgb q0 = imBild ? Punkt(q, sx, sy) : Weiss;
          // White picture pixels take the ground, which is silver for the chosen cell and white
          // otherwise; every other colour must appear unchanged.
          ASSERT_EQ(Punkt(b, x, y), q0 == Weiss ? grund : q0) << k << " " << x << "," << y;
        }
    }
  }
}

}  // namespace
}  // namespace qubra
