/*
 * Checks the status pictures: three bitmap strips of equal-width cells, how StatusbilderZeichnen
 * picks and places one cell of each for a project kind, and how wide the status text may be.
 * Helpers cut single cells out of a strip or out of a drawn gray image so that pictures compare
 * pixel by pixel. The gray fill stands for anything left undrawn.
 */
#include "qubra/base/statusbilder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>

namespace gdi = platform::gdi;
using namespace qubra;

namespace {

// One cell of a strip.
QImage Zelle(const gdi::Bitmap& bild, int zelle, int breite) {
  // Cell zelle starts at x = zelle * breite, so cell 2 of the 46-wide strip spans x 92 to 137;
  // RGB32 puts both sides of a comparison in one format.
  return bild.image()
      .copy(zelle * breite, 0, breite, kStatusbildHoehe)
      .convertToFormat(QImage::Format_RGB32);
}

QImage Ausschnitt(const QImage& bild, int x, int breite) {
  // Drawn cells begin 3 pixels below the top; the rows above are checked on their own.
  return bild.copy(x, 3, breite, kStatusbildHoehe).convertToFormat(QImage::Format_RGB32);
}

QImage Leer(int breite) {
  QImage leer(breite, kStatusbildHoehe, QImage::Format_RGB32);
  leer.fill(Qt::gray);
  return leer;
}

}  // namespace

// The strips have their cells, each different from the others of its strip.
TEST(Statusbilder, StripsHaveDistinctCellsOfTheirSize) {
  struct Fall {
    const char* name;
    const gdi::Bitmap& bild;
    int zellen;
    int breite;
  };
  // A strip is as wide as its cells together: 2 * 16 = 32, or 3 * 46 = 138.
  const Fall faelle[] = {{"BildRuntime", BildRuntime(), 2, 16},
                         {"BildWirkon", BildWirkon(), 2, 16},
                         {"BildWasZuerstLaden", BildWasZuerstLaden(), 3, 46}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bild.width(), c.zellen * c.breite);
    EXPECT_EQ(c.bild.height(), kStatusbildHoehe);
    for (int i = 0; i < c.zellen; ++i)
      for (int j = i + 1; j < c.zellen; ++j)
        EXPECT_NE(Zelle(c.bild, i, c.breite), Zelle(c.bild, j, c.breite)) << i << " " << j;
  }
}

// Each kind of project picks its cells; the load-order cell needs a model-editor document and a
// known value.
TEST(Statusbilder, CellsFollowTheProjectKind) {
  struct Fall {
    TProjektart art;
    int runtime;
    int wirkon;
    int zuerst;  // -1: empty
  };
  // Sofortstartmodus 255 picks runtime cell 1 and any other value cell 0. With MitWirkungsgefuege
  // the wirkon cell is 0 and the load-order cell shows a value of 0 to 2; {255, true, 3} leaves it
  // gray.
  const Fall faelle[] = {
      {{0, false, 0}, 0, 1, -1},  {{2, false, 1}, 0, 1, -1},  {{255, false, 0}, 1, 1, -1},
      {{255, true, 0}, 1, 0, 0},  {{1, true, 1}, 0, 0, 1},    {{255, true, 2}, 1, 0, 2},
      {{255, true, 3}, 1, 0, -1}, {{0, true, 255}, 0, 0, -1},
  };
  constexpr int kLinks = 7;
  for (const Fall& c : faelle) {
    SCOPED_TRACE(testing::Message()
                 << int(c.art.Sofortstartmodus) << " " << c.art.MitWirkungsgefuege << " "
                 << int(c.art.WasZuerstLaden));
    QImage bild(kLinks + 100, 24, QImage::Format_RGB32);
    bild.fill(Qt::gray);
    {
      gdi::DeviceContext dc(bild);
      StatusbilderZeichnen(dc, kLinks, c.art);
    }
    // Cells start 3, 23 and 43 pixels right of kLinks, with 4 pixels between them.
    EXPECT_EQ(Ausschnitt(bild, kLinks + 3, 16), Zelle(BildRuntime(), c.runtime, 16));
    EXPECT_EQ(Ausschnitt(bild, kLinks + 23, 16), Zelle(BildWirkon(), c.wirkon, 16));
    EXPECT_EQ(Ausschnitt(bild, kLinks + 43, 46),
              c.zuerst < 0 ? Leer(46) : Zelle(BildWasZuerstLaden(), c.zuerst, 46));
    // Nothing outside the three cells.
    EXPECT_EQ(Ausschnitt(bild, 0, kLinks + 3), Leer(kLinks + 3));
    QImage oben(bild.width(), 3, QImage::Format_RGB32);
    oben.fill(Qt::gray);
    EXPECT_EQ(bild.copy(0, 0, bild.width(), 3), oben);
  }
}

TEST(Statusbilder, TextWidthLeavesRoomForTheCells) {
  // The width is 640 minus 90 with the load-order cell and minus 40 without it.
  EXPECT_EQ(StatustextBreite(640, true), 550);
  EXPECT_EQ(StatustextBreite(640, false), 600);
}
