#include "qubra/elements/formzeichner.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QIcon>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

using namespace bildpruefung;

QImage Leer(int w = 100, int h = 80, TFarbe f = FarbeWeiss) { return LeeresBild(w, h, f); }

// A busy background: inverting changes every pixel it touches.
QImage Rauschen(int w = 100, int h = 80) {
  QImage img(w, h, QImage::Format_RGB32);
  unsigned s = 4711;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      img.setPixel(x, y, 0xFF000000u | (s >> 8));
    }
  return img;
}

// An output window whose own canvas is an image.
class Leinwandfenster : public TFensterattrappe {
 public:
  std::unique_ptr<gdi::DeviceContext> Leinwand() override {
    return std::make_unique<gdi::DeviceContext>(bild);
  }
  QImage bild = Leer();
};

constexpr TFarbe kRot = FarbeRot;
constexpr TFarbe kBlau = FarbeBlau;

class Formzeichner : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    AnimationselementGlobaleZuruecksetzen();
    FormzeichnerZuruecksetzen();
  }
  void Direkt() { Elementhauptfenster.Bildzwischenspeicher = &direkt_; }

 private:
  bool direkt_ = false;
};

TEST_F(Formzeichner, ZiehrahmenZweimalStelltDasBildWiederHer) {
  const QImage vorher = Rauschen();
  QImage img = vorher;
  gdi::DeviceContext dc(img);
  dc.setROP2(gdi::Rop2::XorPen);
  for (auto [a, b] :
       {std::pair<TPunkt, TPunkt>{{10, 10}, {60, 40}}, {{70, 5}, {20, 70}}, {{30, 10}, {30, 50}}}) {
    ZiehrahmenZeichnen(dc, a, b);
    EXPECT_NE(img, vorher);
    EXPECT_EQ(dc.rop2(), gdi::Rop2::XorPen);
    ZiehrahmenZeichnen(dc, a, b);
    EXPECT_EQ(img, vorher);
  }
  // The pair inverts the old band away and the new one in.
  QImage nur = vorher;
  gdi::DeviceContext nurDc(nur);
  ZiehrahmenZeichnen(nurDc, {10, 10}, {50, 30});
  ZiehrahmenZeichnen(dc, {10, 10}, {80, 60});
  ZiehrahmenPaarZeichnen(dc, {10, 10}, {50, 30}, {80, 60});
  EXPECT_EQ(img, nur);
}

TEST_F(Formzeichner, KreisHohlBeiTransparentfarbeSonstGefuellt) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  KreisZeichnen(dc, {50, 40}, {50, 20}, Transparentfarbe, kBlau);
  EXPECT_EQ(Pixel(img, 50, 40), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 30, 40), kBlau);  // box (30, 20) - (70, 60)
  EXPECT_EQ(Pixel(img, 29, 40), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 69, 40), kBlau);  // the right edge excluded
  EXPECT_EQ(Pixel(img, 70, 40), FarbeWeiss);
  KreisZeichnen(dc, {50, 40}, {53, 44}, kRot, kBlau);
  EXPECT_EQ(Pixel(img, 50, 40), kRot);
  EXPECT_EQ(Pixel(img, 45, 40), kBlau);
  // Stiftart 5: no outline, the fill alone.
  Stiftart = 5;
  const int blau = Anzahl(img, kBlau);
  KreisZeichnen(dc, {20, 20}, {20, 25}, kRot, kBlau);
  EXPECT_EQ(Pixel(img, 15, 20), kRot);
  EXPECT_EQ(Anzahl(img, kBlau), blau);
}

TEST_F(Formzeichner, UhrUmDreiFuelltNurDasObereRechteViertel) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  UhrZeichnen(dc, {50, 40}, {70, 40}, 20, kRot, kBlau);
  EXPECT_EQ(Pixel(img, 58, 32), kRot);
  EXPECT_EQ(Pixel(img, 60, 28), kRot);
  for (TPunkt p : {TPunkt{42, 32}, TPunkt{58, 48}, TPunkt{42, 48}, TPunkt{38, 25}})
    EXPECT_EQ(Pixel(img, p.x, p.y), FarbeWeiss) << p.x << "," << p.y;
  int rechtsOben = 0, sonst = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x)
      if (Pixel(img, x, y) == kRot) ++((x >= 49 && y <= 40) ? rechtsOben : sonst);
  EXPECT_GT(rechtsOben, 200);
  EXPECT_EQ(sonst, 0);

  // Straight up and straight down: only the line to twelve, one pixel left of the centre.
  for (TPunkt hand : {TPunkt{50, 25}, TPunkt{50, 55}}) {
    img.fill(Qt::white);
    UhrZeichnen(dc, {50, 40}, hand, 20, kRot, kBlau);
    EXPECT_EQ(Anzahl(img, kRot), 0);
    for (int y = 21; y <= 40; ++y) EXPECT_EQ(Pixel(img, 49, y), kBlau) << y;
    EXPECT_EQ(Pixel(img, 49, 41), FarbeWeiss);
    EXPECT_EQ(Pixel(img, 50, 30), FarbeWeiss);
  }
}

TEST_F(Formzeichner, DoppelvektorLiegtInDerVektorRegion) {
  for (TPunkt b : {TPunkt{50, 70}, TPunkt{90, 40}, TPunkt{80, 70}, TPunkt{20, 65}, TPunkt{13, 9},
                   TPunkt{63, 12}}) {
    QImage img = Leer();
    gdi::DeviceContext dc(img);
    const TPunkt a{50, 40};
    Stiftart = 5;  // the fill alone: the pen adds the foot bar and the right and bottom edges
    DoppelvektorZeichnen(dc, a, b, kRot, kBlau);
    EXPECT_EQ(dc.polyFillMode(), gdi::PolyFillMode::Alternate);
    const gdi::Region region = VektorRegion(a, b);
    int gezeichnet = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        if (Pixel(img, x, y) == FarbeWeiss) continue;
        ++gezeichnet;
        // Up to the rounding of the direction: 3n and 3e move by at most 1.5 pixels each.
        bool nahe = false;
        for (int dy = -3; dy <= 3 && !nahe; ++dy)
          for (int dx = -3; dx <= 3 && !nahe; ++dx) nahe = region.contains(x + dx, y + dy);
        EXPECT_TRUE(nahe) << b.x << "," << b.y << ": " << x << "," << y;
        // Along an axis the direction is whole already: the same pixels.
        if (a.x == b.x || a.y == b.y) {
          EXPECT_TRUE(region.contains(x, y)) << x << "," << y;
        }
      }
    EXPECT_GT(gezeichnet, 60);
    EXPECT_EQ(gezeichnet == int(region.pixelCount()), a.x == b.x || a.y == b.y);
  }
  // With a pen the outline adds the 12-pixel foot bar across A.
  Stiftart = 0;
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  DoppelvektorZeichnen(dc, {50, 40}, {50, 70}, kRot, kBlau);
  EXPECT_EQ(Pixel(img, 44, 40), kBlau);
  EXPECT_EQ(Pixel(img, 55, 40), kBlau);
  EXPECT_EQ(Pixel(img, 50, 50), kRot);
}

// The newer wide arrow: nothing at width 0, its length from A-B unless fixed; the hit region
// is the drawn outline and may be limited to the pixel under the click.
TEST_F(Formzeichner, BreitpfeilRegionenUndZeichnung) {
  const TPunkt a{10, 40}, b{60, 40};
  EXPECT_TRUE(BreitpfeilNeuRegion(a, b, false, false, R48(0), R48(0)).isEmpty());
  EXPECT_EQ(BreitpfeilNeuRegion(a, b, false, false, R48(999), R48(5)),
            BreitpfeilRegion(a, b, false, R48(50), R48(5)));
  EXPECT_EQ(BreitpfeilNeuRegion(a, b, false, true, R48(80), R48(5)),
            BreitpfeilRegion(a, b, false, R48(80), R48(5)));
  const gdi::Region pfeil = BreitpfeilRegion(a, b, false, R48(80), R48(5));
  EXPECT_TRUE(pfeil.contains(85, 40));  // the tip at (90, 40), the end left out
  EXPECT_FALSE(pfeil.contains(91, 40));
  EXPECT_TRUE(pfeil.contains(74, 45));   // the head is 2.6 x 5 wide
  EXPECT_FALSE(pfeil.contains(60, 45));  // the shaft only 2 x 5
  const gdi::Rect klick{74, 45, 75, 46};
  EXPECT_EQ(BreitpfeilRegion(a, b, false, R48(80), R48(5), klick).pixelCount(), 1u);
  // Far off: the region limited to the click answers at once.
  EXPECT_TRUE(BreitpfeilRegion({-2000000000, 40}, {0, 40}, false, R48(2000000000), R48(5), klick)
                  .isEmpty());

  QImage img = Leer();
  gdi::DeviceContext dc(img);
  BreitpfeilNeuZeichnen(dc, a, b, kRot, kBlau, false, false, R48(0), R48(0));
  EXPECT_EQ(Anzahl(img, FarbeWeiss), 100 * 80);
  Stiftart = 5;
  BreitpfeilNeuZeichnen(dc, a, b, kRot, kBlau, false, true, R48(80), R48(5));
  const gdi::Region drin = BreitpfeilRegion(a, b, false, R48(80), R48(5), gdi::Rect{0, 0, 100, 80});
  EXPECT_EQ(Anzahl(img, kRot), int(drin.pixelCount()));
  for (const gdi::Span& s : drin.spans()) EXPECT_EQ(Pixel(img, s.x0, s.y), kRot);
}

TEST_F(Formzeichner, RahmenbalkenEndenVorIhremRechtenUndUnterenRand) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  const TRechteck r{20, 20, 80, 70};
  InstrumentrahmenZeichnen(dc, r, kRot, 1);
  // Right bar (79, 32) - (83, 58): columns 79 to 82, rows 32 to 57.
  EXPECT_EQ(Pixel(img, 78, 40), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 79, 40), FarbeSchwarz);
  EXPECT_EQ(Pixel(img, 80, 40), kRot);
  EXPECT_EQ(Pixel(img, 82, 40), FarbeSchwarz);
  EXPECT_EQ(Pixel(img, 83, 40), FarbeWeiss);
  // Bottom bar (32, 69) - (68, 73): rows 69 to 72.
  EXPECT_EQ(Pixel(img, 50, 72), FarbeSchwarz);
  EXPECT_EQ(Pixel(img, 50, 73), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 50, 70), kRot);
  // The corners: filled Ls outside the rectangle.
  EXPECT_EQ(Pixel(img, 18, 25), kRot);
  EXPECT_EQ(Pixel(img, 50, 50), FarbeWeiss);
  // Mode 0 paints the same pixels white.
  InstrumentrahmenZeichnen(dc, r, kRot, 0);
  EXPECT_EQ(Anzahl(img, FarbeWeiss), 100 * 80);
}

TEST_F(Formzeichner, KettengliederUndFeder) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  RechteckketteZeichnen(dc, {10, 30}, {110, 30}, kRot, kBlau, R48(25), R48(0), 2, 20, 6);
  for (TPunkt c : {TPunkt{25, 27}, TPunkt{25, 33}, TPunkt{45, 33}, TPunkt{45, 27}, TPunkt{75, 27},
                   TPunkt{95, 33}})
    EXPECT_EQ(Pixel(img, c.x, c.y), kBlau) << c.x << "," << c.y;
  EXPECT_EQ(Pixel(img, 35, 29), kRot);
  EXPECT_EQ(Pixel(img, 24, 27), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 60, 30), kBlau);  // the line between the links
  EXPECT_EQ(Pixel(img, 60, 29), FarbeWeiss);

  img.fill(Qt::white);
  FederZeichnen(dc, {0, 40}, {100, 40}, kBlau, 4, 10);
  // The path (0,40) (5,40) (16,50) (39,30) (61,50) (84,30) (95,40) (100,40), end left out.
  for (TPunkt p : {TPunkt{0, 40}, TPunkt{5, 40}, TPunkt{16, 50}, TPunkt{39, 30}, TPunkt{61, 50},
                   TPunkt{84, 30}, TPunkt{95, 40}, TPunkt{99, 40}})
    EXPECT_EQ(Pixel(img, p.x, p.y), kBlau) << p.x;
  EXPECT_EQ(Pixel(img, 50, 40), kBlau);
}

TEST_F(Formzeichner, VektorLinienUndUnsichtbareBreite) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  VektorZeichnen(dc, {20, 10}, {20, 30}, 1, kBlau, true, true);
  for (TPunkt p : {TPunkt{20, 10}, TPunkt{20, 29}, TPunkt{15, 25}, TPunkt{25, 25}, TPunkt{19, 29},
                   TPunkt{15, 10}, TPunkt{24, 10}})
    EXPECT_EQ(Pixel(img, p.x, p.y), kBlau) << p.x << "," << p.y;
  EXPECT_EQ(Pixel(img, 20, 30), FarbeWeiss);  // end points are left out
  EXPECT_EQ(Pixel(img, 25, 10), FarbeWeiss);
  const int blau = Anzahl(img, kBlau);
  VektorZeichnen(dc, {50, 10}, {50, 30}, 0, kBlau, true, true);
  EXPECT_EQ(Anzahl(img, kBlau), blau);
}

TEST_F(Formzeichner, TextausdehnungUndHintergrund) {
  QImage img = Leer(200, 60, FarbeSchwarz);
  gdi::DeviceContext dc(img);
  const std::uint32_t ausdehnung =
      TextZeichnen(dc, {10, 10}, "Weg", true, gdi::ta::Left | gdi::ta::Top, 22, kRot);
  gdi::DeviceContext messen(img);
  auto schrift = messen.use(gdi::Font("Arial", 22, gdi::fw::Bold));
  const gdi::Size s = messen.getTextExtent("Weg");
  EXPECT_EQ(ausdehnung, (std::uint32_t(s.cy) << 16) | std::uint32_t(s.cx));
  EXPECT_GT(s.cx, 20);
  // Buffered: transparent, the ground stays black; the text itself is red.
  EXPECT_GT(Anzahl(img, kRot), 20);
  EXPECT_EQ(Anzahl(img, FarbeWeiss), 0);
  // Direct: the text's box is painted in the background colour.
  Direkt();
  img.fill(Qt::black);
  TextZeichnen(dc, {10, 10}, "Weg", true, gdi::ta::Left | gdi::ta::Top, 22, kRot);
  EXPECT_EQ(Pixel(img, 10, 10), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 10 + s.cx - 1, 10 + s.cy - 1), FarbeWeiss);
  EXPECT_EQ(Pixel(img, 10 + s.cx, 10), FarbeSchwarz);
  EXPECT_EQ(dc.bkMode(), gdi::BkMode::Opaque);
  EXPECT_EQ(dc.textColor(), FarbeSchwarz);

  // The outlined text: the outline colour around, the text colour on top.
  img.fill(Qt::white);
  UmrandetenTextZeichnen(dc, {10, 10}, "Weg", true, 0, 22, FarbeSchwarz, kRot);
  EXPECT_GT(Anzahl(img, FarbeSchwarz), 0);
  EXPECT_GT(Anzahl(img, kRot), 0);
}

TEST_F(Formzeichner, AnzeigezeileUndZahl) {
  TAnzeigeeinstellungen e;
  e.VariablenText = "x[1]";
  e.Feldgroesse = 6;
  e.Nachkommastellen = 2;
  e.Einheit = "m";
  QImage img = Leer(400, 60);
  gdi::DeviceContext dc(img);
  gdi::Font schrift;
  std::int32_t breite = 0;
  const TPunkt zahl =
      AnzeigeTextZeichnen(dc, {10, 40}, {300, 10}, schrift, e, breite, kBlau, 3.14159);
  EXPECT_EQ(schrift, gdi::Font("COURIER NEW", 30, gdi::fw::Bold));
  gdi::DeviceContext messen(img);
  auto gewaehlt = messen.use(schrift);
  EXPECT_EQ(zahl, (TPunkt{10 + messen.getTextExtent(" x = ").cx, 40}));
  EXPECT_EQ(breite, messen.getTextExtent(" x =   3.14 m ").cx);
  EXPECT_GT(Anzahl(img, kBlau), 0);

  // The number alone: exactly Feldgroesse characters, as TextOut would write them.
  for (auto [feld, wert, text] :
       {std::tuple<int, double, const char*>{6, 2.5, "  2.50"}, {3, 1234.5, "123"}, {0, 7.0, ""}}) {
    e.Feldgroesse = static_cast<std::int16_t>(feld);
    QImage ist = Leer(400, 60), soll = Leer(400, 60);
    gdi::DeviceContext istDc(ist), sollDc(soll);
    ZahlZeichnen(istDc, {20, 5}, e, schrift, kBlau, wert);
    auto s = sollDc.use(schrift);
    sollDc.setTextColor(kBlau);
    sollDc.textOut(20, 5, text);
    EXPECT_EQ(ist, soll) << text;
  }
}

TEST_F(Formzeichner, BitmapbildZeichnenUndAusradieren) {
  Bitmapbildmasse[3] = {4, 3};
  // 6 x 4: white and red in the table's 4 x 3, green beyond it.
  gdi::Bitmap bild(6, 4, FarbeGruen);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      bild.image().setPixel(x, y, gdi::toQRgb((x + y) % 2 ? kRot : FarbeWeiss));
  Leinwandfenster fenster;
  fenster.bild.fill(Qt::black);
  QImage img = Leer(100, 80, FarbeSchwarz);
  gdi::DeviceContext dc(img);
  BitmapbildZeichnen(dc, {10, 20}, 3, bild, &fenster, true);
  EXPECT_EQ(Anzahl(img, kRot), 6);
  EXPECT_EQ(Pixel(img, 11, 20), kRot);
  EXPECT_EQ(Pixel(img, 10, 20), FarbeSchwarz);  // white is left out
  EXPECT_EQ(Anzahl(img, FarbeGruen), 0);        // only the table's rectangle

  // Buffered painting erases nothing; direct painting whitens the rectangle on the window.
  BitmapbildZeichnen(dc, {10, 20}, 3, bild, &fenster, false);
  EXPECT_EQ(Anzahl(fenster.bild, FarbeWeiss), 0);
  Direkt();
  BitmapbildZeichnen(dc, {10, 20}, 3, bild, &fenster, false);
  EXPECT_EQ(Anzahl(fenster.bild, FarbeWeiss), 12);
  EXPECT_EQ(Pixel(fenster.bild, 13, 22), FarbeWeiss);
  EXPECT_EQ(Pixel(fenster.bild, 14, 22), FarbeSchwarz);
  EXPECT_EQ(Anzahl(img, kRot), 6);  // the given context is not the window's canvas

  const QImage vorher = img;
  for (int nummer : {0, 31, -1})
    for (bool zeichnen : {true, false})
      EXPECT_THROW(BitmapbildZeichnen(dc, {10, 20}, nummer, bild, &fenster, zeichnen), ERangeError);
  EXPECT_EQ(img, vorher);

  // The plain transparent copy takes the whole bitmap.
  BitmapTransparentKopieren(dc, 50, 50, FarbeWeiss, bild);
  EXPECT_EQ(Pixel(img, 55, 53), FarbeGruen);
  EXPECT_EQ(Pixel(img, 50, 50), FarbeSchwarz);
  EXPECT_EQ(Pixel(img, 51, 50), kRot);
}

TEST_F(Formzeichner, FarbglyphMitVertauschtenAusdehnungen) {
  QToolButton knopf;
  knopf.resize(24, 22);  // the bitmap: 20 x 18
  FarbglyphSetzen(&knopf, kRot);
  QImage glyph =
      knopf.icon().pixmap(QSize(20, 18)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(glyph.size(), QSize(20, 18));
  auto farbe = [&glyph](int x, int y) { return glyph.pixel(x, y); };
  // x from 2 to the height - 2 (16, excluded), y from 2 to the width - 2 (18: the bitmap's end).
  EXPECT_EQ(farbe(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(farbe(15, 2), qRgb(255, 0, 0));
  EXPECT_EQ(farbe(5, 17), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(farbe(16, 2)), 0);
  EXPECT_EQ(qAlpha(farbe(1, 5)), 0);
  FarbglyphSetzen(&knopf, FarbeWeiss);
  glyph = knopf.icon().pixmap(QSize(20, 18)).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(glyph.pixel(5, 5), qRgb(254, 254, 254));
}

// Far-off shapes draw exactly their visible part, at once.
TEST_F(Formzeichner, RiesigerKreisUndLangeLinie) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  QElapsedTimer zeit;
  zeit.start();
  KreisZeichnen(dc, {50, 40}, {50 + 1000000000, 40}, kRot, kBlau);
  EXPECT_EQ(Anzahl(img, kRot), 100 * 80);
  img.fill(Qt::white);
  LinieZeichnen(dc, {-2000000000, 5}, {2000000000, 5}, kBlau, 1);
  EXPECT_LT(zeit.elapsed(), 5000);
  EXPECT_EQ(Anzahl(img, kBlau), 100);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(Pixel(img, x, 5), kBlau);
}

// Every routine leaves the context as it found it; a range error as well, with nothing drawn.
TEST_F(Formzeichner, KontextBleibtUnveraendertUndBereichsfehler) {
  QImage img = Leer();
  gdi::DeviceContext dc(img);
  const gdi::Pen pen(gdi::PenStyle::Dot, 1, FarbeGruen);
  const gdi::Brush brush(FarbeGelb);
  const gdi::Font font("Helv", 12);
  dc.select(pen);
  dc.select(brush);
  dc.select(font);
  dc.setTextColor(FarbeGruen);
  dc.setTextAlign(gdi::ta::Center);
  dc.setBkMode(gdi::BkMode::Transparent);
  const std::function<void()> aufrufe[] = {
      [&] {
        LinieZeichnen(dc, {1, 1}, {50, 50}, kRot, 2);
      },
      [&] {
        VektorZeichnen(dc, {1, 1}, {50, 50}, 1, kRot, true, true);
      },
      [&] {
        DoppelvektorZeichnen(dc, {1, 1}, {50, 50}, kRot, kBlau);
      },
      [&] {
        FederZeichnen(dc, {1, 1}, {50, 50}, kRot, 5, 5);
      },
      [&] {
        RechteckketteZeichnen(dc, {1, 1}, {50, 50}, kRot, kBlau, R48(5), R48(5), 3, 8, 4);
      },
      [&] {
        KreisZeichnen(dc, {30, 30}, {40, 40}, kRot, kBlau);
      },
      [&] {
        BreitpfeilNeuZeichnen(dc, {10, 10}, {60, 30}, kRot, kBlau, true, false, R48(0), R48(5));
      },
      [&] {
        UhrZeichnen(dc, {40, 40}, {50, 30}, 20, kRot, kBlau);
      },
      [&] {
        TextZeichnen(dc, {5, 5}, "Text", false, 0, 15, kRot);
      },
      [&] {
        InstrumentrahmenZeichnen(dc, TRechteck{20, 20, 70, 60}, kRot, 1);
      },
  };
  for (const auto& aufruf : aufrufe) {
    aufruf();
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.brush(), brush);
    EXPECT_EQ(dc.font(), font);
    EXPECT_EQ(dc.rop2(), gdi::Rop2::CopyPen);
    EXPECT_EQ(dc.polyFillMode(), gdi::PolyFillMode::Alternate);
    EXPECT_EQ(dc.textColor(), FarbeGruen);
    EXPECT_EQ(dc.textAlign(), gdi::ta::Center);
    EXPECT_EQ(dc.bkMode(), gdi::BkMode::Transparent);
  }

  img.fill(Qt::white);
  constexpr TFarbe kSystemfarbe = 0x8000000Fu;
  const std::function<void()> fehler[] = {
      [&] {
        LinieZeichnen(dc, {1, 1}, {50, 50}, kSystemfarbe, 1);
      },
      [&] {
        KreisZeichnen(dc, {30, 30}, {40, 40}, kSystemfarbe, kBlau);
      },
      [&] {
        KreisZeichnen(dc, {30, 30}, {40, 40}, kRot, 0xFFFFFFFFu);
      },
      [&] {
        UhrZeichnen(dc, {40, 40}, {50, 30}, 20, kSystemfarbe, kBlau);
      },
      [&] {
        TextZeichnen(dc, {5, 5}, "Text", false, 0, 15, kSystemfarbe);
      },
      [&] {
        InstrumentrahmenZeichnen(dc, TRechteck{20, 20, 70, 60}, kSystemfarbe, 1);
      },
      [&] { BitmapTransparentKopieren(dc, 0, 0, kSystemfarbe, gdi::Bitmap(2, 2)); },
      [&] {
        DoppelvektorZeichnen(dc, {1, 1}, {50, 50}, kSystemfarbe, kBlau);
      },
      // Coordinates beyond int32: the circle's box, the wide arrow's tip.
      [&] {
        KreisZeichnen(dc, {2147483000, 0}, {2147482000, 0}, kRot, kBlau);
      },
      [&] {
        BreitpfeilZeichnen(dc, {2147483000, 0}, {2147483001, 0}, kRot, kBlau, false, R48(1000),
                           R48(5));
      },
      [&] {
        UhrZeichnen(dc, {0, -2147483000}, {5, 0}, 1000, kRot, kBlau);
      },
  };
  for (const auto& aufruf : fehler) {
    EXPECT_THROW(aufruf(), ERangeError);
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.brush(), brush);
  }
  EXPECT_EQ(Anzahl(img, FarbeWeiss), 100 * 80);
}

}  // namespace
}  // namespace qubra
