/*
 * Draws the thirty built-in pictures with QPainter into white 32-bit images, each from a table
 * entry that pairs a name with a drawing function and a flag for drawing it mirrored. The entry's
 * position fixes its number: Bitmapname turns a number 1..30 into the entry's name.
 * Bitmapressource draws all thirty once, on its first call, at the sizes in Bitmapgroessen, and
 * then finds a picture by name without regard to case. Every drawing helper paints through one
 * Leinwand, which fills shapes without outlines; only a stroke briefly sets a pen.
 */
#include "qubra/elements/bitmapbilder.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

namespace qubra {

namespace gdi = platform::gdi;

namespace {

// Drawing aids. Everything is filled without antialiasing, so that no pale fringe turns white
// (white is the pictures' transparent colour) and the last column and row hold ink exactly.
const QColor kSchwarz(0, 0, 0), kGrau(96, 96, 96), kHellgrau(192, 192, 192);
const QColor kFenster(150, 200, 240), kRot(200, 30, 30), kBlau(30, 60, 190), kGruen(20, 150, 40);
const QColor kGelb(240, 200, 20), kOrange(240, 120, 20), kHaut(230, 170, 120);

// Wraps a QPainter that stays active on the image for the Leinwand's lifetime, so the image must
// not be used as a picture until the Leinwand is destroyed.
struct Leinwand {
  // The pen is off, so ovals and polygons are filled with no outline. Only Strich sets a pen, and
  // it turns it off again afterwards.
  Leinwand(QImage& bild) : p(&bild) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
  }
  void Fuellen(int x, int y, int w, int h, const QColor& f) { p.fillRect(x, y, w, h, f); }
  void Oval(int x, int y, int w, int h, const QColor& f) {
    p.setBrush(f);
    p.drawEllipse(QRect(x, y, w, h));
  }
  void Vieleck(std::initializer_list<QPoint> punkte, const QColor& f) {
    p.setBrush(f);
    p.drawPolygon(QPolygon(QList<QPoint>(punkte)));
  }
  // The square cap extends each end by half the width, so a stroke 2 wide covers one pixel past
  // both end points.
  void Strich(QPoint a, QPoint b, const QColor& f, int breite = 1) {
    p.setPen(QPen(f, breite, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
  }
  // A wheel of diameter d whose lowest row is `unten`.
  void Rad(int x, int unten, int d) {
    // Example d = 9, unten = h - 1: the wheel fills rows h - 9 .. h - 1, and its hub of n = 3 sits
    // (9 - 3) / 2 = 3 pixels in from the left and top edges.
    Oval(x, unten - d + 1, d, d, kSchwarz);
    const int n = std::max(1, d / 3);
    Oval(x + (d - n) / 2, unten - d + 1 + (d - n) / 2, n, n, kHellgrau);
  }
  QPainter p;
};

// A car: body, cabin with windows, two wheels.
void AutoMalen(Leinwand& l, int w, int h, const QColor& farbe, bool blaulicht = false) {
  // d is the wheel diameter: two fifths of the height, at least 4. kante is the body's lower edge,
  // half a wheel above the bottom row. Example h = 20 without a light: d = 8, kante = 15, rumpf =
  // 8, so the body covers rows 7..15. With the light, dach = 4 rows above the cabin hold it.
  const int d = std::max(4, h * 2 / 5);
  const int kante = h - d / 2 - 1;
  const int dach = blaulicht ? std::max(2, h / 5) : 0;
  const int rumpf = std::max(2, (h - dach) * 2 / 5);
  l.Fuellen(0, kante - rumpf, w, rumpf + 1, farbe);
  const int kabine = std::max(2, kante - rumpf - dach);
  l.Vieleck({{w / 4, kante - rumpf}, {w / 3, dach}, {w * 2 / 3, dach}, {w * 4 / 5, kante - rumpf}},
            farbe);
  // The window is drawn only when the cabin is more than 3 rows tall, so that a pixel of cabin
  // colour remains around it.
  if (kabine > 3)
    l.Fuellen(w / 3 + 1, dach + 1, std::max(1, w / 3 - 2), std::max(1, kabine - 2), kFenster);
  if (blaulicht) l.Fuellen(w / 2 - 2, 0, 4, dach, kBlau);
  l.Rad(w / 6, h - 1, d);
  l.Rad(w - w / 6 - d, h - 1, d);
}

// A bus: a long box with a row of windows.
void BusMalen(Leinwand& l, int w, int h, const QColor& farbe) {
  const int d = std::max(4, h / 3);
  // The body stops half a wheel above the bottom, so the lower half of each wheel hangs below it.
  l.Fuellen(0, 0, w, h - d / 2, farbe);
  const int fenster = std::max(3, h / 4);
  // The windows are 5 wide and repeat every 8 pixels, as long as one still ends 2 columns before
  // the right edge.
  for (int x = 3; x + 6 < w; x += 8) l.Fuellen(x, 3, 5, fenster, kFenster);
  l.Fuellen(0, h - d / 2 - 3, w, 2, kGrau);
  l.Rad(w / 8, h - 1, d);
  l.Rad(w - w / 8 - d, h - 1, d);
}

// A lorry: cargo box behind, cab in front (right), three wheels.
void LasterMalen(Leinwand& l, int w, int h, const QColor& ladung, const QColor& kabine) {
  // Example w = 40, h = 18: d = 6, boden = 14, kab = 10. The cargo box fills columns 0..28 and the
  // cab columns 30..39, leaving column 29 as a gap; the cab fills rows 5..14.
  const int d = std::max(4, h / 3);
  const int boden = h - d / 2 - 1;
  const int kab = std::max(4, w / 4);
  l.Fuellen(0, 0, w - kab - 1, boden + 1, ladung);
  l.Fuellen(w - kab, boden * 2 / 5, kab, boden - boden * 2 / 5 + 1, kabine);
  l.Fuellen(w - kab / 2, boden * 2 / 5 + 2, std::max(1, kab / 2 - 2), std::max(1, boden / 4),
            kFenster);
  // Two rear wheels sit one pixel apart, and the third sits under the middle of the cab.
  l.Rad(w / 12, h - 1, d);
  l.Rad(w / 12 + d + 1, h - 1, d);
  l.Rad(w - kab / 2 - d / 2, h - 1, d);
}

// A bicycle: two wheels, frame, saddle and handlebar; with a rider when `fahrer`.
void FahrradMalen(Leinwand& l, int w, int h, bool fahrer) {
  // The wheel diameter is at most two fifths of the width. Its height limit is half the height
  // with a rider, which leaves room above for the body, and three quarters without one.
  const int d = std::min(w * 2 / 5, fahrer ? h / 2 : h * 3 / 4);
  const int achse = h - 1 - d / 2;
  const QPoint hinten(d / 2, achse), vorne(w - 1 - d / 2, achse);
  l.p.setBrush(Qt::NoBrush);
  l.p.setPen(QPen(kSchwarz, 2));
  l.p.drawEllipse(QRect(1, h - d, d - 1, d - 1));
  l.p.drawEllipse(QRect(w - d, h - d, d - 1, d - 1));
  l.p.setPen(Qt::NoPen);
  // The wheels' outermost ink on the last row and column.
  l.Fuellen(d / 2 - 1, h - 1, 3, 1, kSchwarz);
  l.Fuellen(w - d / 2 - 2, h - 1, 3, 1, kSchwarz);
  l.Fuellen(w - 1, achse - 1, 1, 3, kSchwarz);
  // The bottom bracket lies just left of the centre, the saddle above and behind it, and the
  // handlebar a fifth of a wheel behind the front axle.
  const QPoint tretlager(w / 2 - d / 6, achse), sattel(w / 2 - d / 4, achse - d * 2 / 3),
      lenker(vorne.x() - d / 5, achse - d * 3 / 4);
  // The five frame tubes are drawn red, 2 wide.
  for (auto [a, b] : std::array<std::pair<QPoint, QPoint>, 5>{{{hinten, tretlager},
                                                               {tretlager, sattel},
                                                               {sattel, hinten},
                                                               {tretlager, lenker},
                                                               {lenker, vorne}}})
    l.Strich(a, b, kRot, 2);
  l.Strich(sattel + QPoint(-2, 0), sattel + QPoint(3, 0), kSchwarz, 2);
  l.Strich(lenker, lenker + QPoint(3, -1), kSchwarz, 2);
  if (!fahrer) return;
  // The hip is 2 rows above the saddle. The shoulder is a quarter wheel behind the handlebar and a
  // quarter of the height above the saddle. The 7 x 7 head sits just above the shoulder.
  const QPoint huefte = sattel + QPoint(0, -2), schulter(lenker.x() - d / 4, sattel.y() - h / 4);
  l.Strich(huefte, schulter, kBlau, 3);
  l.Strich(schulter, lenker, kHaut, 2);
  l.Strich(huefte, tretlager, kBlau, 2);
  l.Oval(schulter.x() - 3, schulter.y() - 9, 7, 7, kHaut);
}

// A runner seen from the side: head, body, arms and legs, striding when `lauf`.
void JoggerMalen(Leinwand& l, int w, int h, const QColor& trikot, bool lauf) {
  // The head is a sixth of the height, but no wider than w - 2 and no less than 4. Example w = 20,
  // h = 40: kopf = 6.
  const int kopf = std::max(4, std::min(w - 2, h / 6));
  const int mitte = w / 2;
  l.Oval(mitte - kopf / 2, 0, kopf, kopf, kHaut);
  const QPoint hals(mitte, kopf), huefte(mitte - 1, h * 3 / 5);
  l.Strich(hals, huefte, trikot, std::max(3, w / 5));
  // The arms reach schritt to either side of the centre; a runner spreads them to w / 2 - 1.
  const int schritt = lauf ? w / 2 - 1 : w / 3;
  l.Strich(hals + QPoint(0, 3), QPoint(mitte + schritt, h * 2 / 5), kHaut, 2);
  l.Strich(hals + QPoint(0, 3), QPoint(mitte - schritt, h / 2), kHaut, 2);
  // The legs run from the hip to the bottom row's corners, 2 columns in from each side.
  l.Strich(huefte, QPoint(w - 2, h - 2), kBlau, 2);
  l.Strich(huefte, QPoint(1, h - 2), kBlau, 2);
  // Shoes on the ground, the front one reaching the last column.
  l.Fuellen(w - 4, h - 2, 4, 2, kSchwarz);
  l.Fuellen(0, h - 2, 4, 2, kSchwarz);
}

// A rocket pointing up (or right when `liegend`): nose, body, fins and flame.
void RaketeMalen(Leinwand& l, int w, int h, const QColor& farbe) {
  // The body is half the width (at least 3) and centred. The nose takes the top fifth of the
  // height and the flame the bottom eighth.
  const int rumpf = std::max(3, w / 2);
  const int x = (w - rumpf) / 2;
  const int flamme = std::max(3, h / 8);
  const int spitze = std::max(3, h / 5);
  l.Vieleck({{x, spitze}, {w / 2, 0}, {x + rumpf, spitze}}, kRot);
  l.Fuellen(x, spitze, rumpf, h - spitze - flamme, farbe);
  l.Fuellen(x + rumpf / 4, spitze + 3, std::max(1, rumpf / 2), std::max(1, rumpf / 2), kFenster);
  const int fuss = h - flamme;
  l.Vieleck({{x, fuss - h / 5}, {0, fuss}, {x, fuss}}, kRot);
  l.Vieleck({{x + rumpf, fuss - h / 5}, {w, fuss}, {x + rumpf, fuss}}, kRot);
  // These single pixels put fin ink on the first and last columns.
  l.Fuellen(0, fuss - 1, 1, 1, kRot);
  l.Fuellen(w - 1, fuss - 1, 1, 1, kRot);
  l.Vieleck({{x + 1, fuss}, {w / 2, h}, {x + rumpf - 1, fuss}}, kOrange);
  // Puts flame ink on the last row.
  l.Fuellen(w / 2 - 1, h - 1, 2, 1, kOrange);
}

// An aeroplane: fuselage, wing, tail fin and windows.
void FlugzeugMalen(Leinwand& l, int w, int h) {
  // The fuselage is a third of the height (at least 4) and centred vertically. Its right end is
  // rounded by the oval.
  const int rumpf = std::max(4, h / 3);
  const int y = h / 2 - rumpf / 2;
  l.Fuellen(0, y, w - rumpf / 2, rumpf, kHellgrau);
  l.Oval(w - rumpf - 1, y, rumpf + 1, rumpf, kHellgrau);
  // The tail fin rises from the fuselage's top edge at the left to row 0. The wing hangs from the
  // fuselage's middle down to the bottom row.
  l.Vieleck({{0, y}, {0, 0}, {w / 8, 0}, {w / 4, y}}, kBlau);
  l.Vieleck({{w / 3, y + rumpf / 2}, {w / 2, h}, {w * 3 / 5, h}, {w * 3 / 5, y + rumpf / 2}},
            kBlau);
  for (int x = w / 4; x < w - rumpf; x += 5) l.Fuellen(x, y + 2, 3, 2, kFenster);
  l.Fuellen(w - 1, y + rumpf / 2 - 1, 1, 2, kGrau);
}

// Draws a weight: a ring outlined 3 wide at the top, a trapezoid that widens to the full width at
// the bottom, and a light stripe across it.
void GewichtMalen(Leinwand& l, int w, int h) {
  const int oese = std::max(4, h / 4);
  l.p.setBrush(Qt::NoBrush);
  l.p.setPen(QPen(kGrau, 3));
  l.p.drawEllipse(QRect(w / 2 - oese / 2, 1, oese, oese));
  l.p.setPen(Qt::NoPen);
  l.Vieleck({{w / 5, oese}, {w - w / 5, oese}, {w, h}, {0, h}}, kGrau);
  l.Fuellen(w / 3, h / 2, w / 3, 3, kHellgrau);
}

// Draws a green box with a grey stripe and two wheels half the height across.
void WagenMalen(Leinwand& l, int w, int h) {
  const int d = std::max(4, h / 2);
  l.Fuellen(0, 0, w, h - d / 2, kGruen);
  l.Fuellen(2, 2, w - 4, 2, kHellgrau);
  l.Rad(w / 8, h - 1, d);
  l.Rad(w - w / 8 - d, h - 1, d);
}

// The oval fills the whole image. The two pixels put ink on the middle of the last row and of the
// last column.
void KreisMalen(Leinwand& l, int w, int h, const QColor& farbe) {
  l.Oval(0, 0, w, h, farbe);
  l.Fuellen(w / 2, h - 1, 1, 1, farbe);
  l.Fuellen(w - 1, h / 2, 1, 1, farbe);
}

// A free circle: an outlined wheel with its spokes.
void KreisFreiMalen(Leinwand& l, int w, int h) {
  l.p.setBrush(Qt::NoBrush);
  l.p.setPen(QPen(kSchwarz, 2));
  l.p.drawEllipse(QRect(1, 1, w - 2, h - 2));
  l.p.setPen(Qt::NoPen);
  l.Strich({w / 2, 2}, {w / 2, h - 3}, kGrau);
  l.Strich({2, h / 2}, {w - 3, h / 2}, kGrau);
  l.Fuellen(w / 2 - 1, h - 1, 3, 1, kSchwarz);
  l.Fuellen(w - 1, h / 2 - 1, 1, 3, kSchwarz);
}

// A pencil lying from the lower left to its tip at the right.
void StiftMalen(Leinwand& l, int w, int h) {
  // The pencil is at least 6 thick, and its wooden tip takes the last sixth of the width. The
  // black lead covers the tip's outer third.
  const int dicke = std::max(6, h / 4);
  const int spitze = w / 6;
  l.Vieleck({{0, h - dicke}, {w - spitze, 0}, {w - spitze, dicke}, {0, h}}, kGelb);
  l.Vieleck({{0, h - dicke}, {w / 12, h - dicke - 1}, {w / 12, h - 1}, {0, h}}, kRot);
  l.Vieleck({{w - spitze, 0}, {w, dicke / 2}, {w - spitze, dicke}}, kHaut);
  l.Vieleck({{w - spitze / 3, dicke / 3}, {w, dicke / 2}, {w - spitze / 3, dicke * 2 / 3}},
            kSchwarz);
  l.Fuellen(w - 1, dicke / 2 - 1, 1, 2, kSchwarz);
  l.Fuellen(0, h - 1, 4, 1, kRot);
}

// Draws a brown border 4 pixels wide around a near-white inside.
void RahmenMalen(Leinwand& l, int w, int h) {
  l.Fuellen(0, 0, w, h, QColor(140, 90, 40));
  l.Fuellen(4, 4, w - 8, h - 8, QColor(250, 250, 245));
}

// A sledge with a load: the sixth picture.
void SchlittenMalen(Leinwand& l, int w, int h) {
  // Draws an orange load on two grey struts over a black runner that curls up at the right.
  l.Fuellen(w / 8, h / 5, w * 3 / 4, h / 2, kOrange);
  l.Fuellen(w / 8, h * 7 / 10, 3, h / 5, kGrau);
  l.Fuellen(w * 3 / 4, h * 7 / 10, 3, h / 5, kGrau);
  l.Fuellen(0, h - 3, w - 4, 3, kSchwarz);
  l.Vieleck({{w - 5, h - 3}, {w, h - 9}, {w, h}, {w - 5, h}}, kSchwarz);
}

using Zeichnung = std::function<void(Leinwand&, int, int)>;

// One table entry. A gespiegelt entry is flipped left to right after drawing, in BildZeichnen.
struct TBitmapeintrag {
  std::string_view name;
  Zeichnung zeichnen;
  bool gespiegelt = false;  // drawn facing left
};

// Built once, on the first call. Position i is picture number i + 1 and is drawn at size
// Bitmapgroessen[i]. Several entries share a drawing and differ only in size or mirroring; the
// last one draws a single black pixel.
const std::array<TBitmapeintrag, 30>& Bitmaptabelle() {
  using L = Leinwand;
  static const std::array<TBitmapeintrag, 30> tabelle{{
      {"FAHRRAD", [](L& l, int w, int h) { FahrradMalen(l, w, h, false); }},
      {"FAHRRAD_KLEIN", [](L& l, int w, int h) { FahrradMalen(l, w, h, false); }},
      {"AUTO1", [](L& l, int w, int h) { AutoMalen(l, w, h, kRot); }},
      {"AUTO2", [](L& l, int w, int h) { AutoMalen(l, w, h, kBlau); }},
      {"LASTER", [](L& l, int w, int h) { LasterMalen(l, w, h, QColor(150, 110, 60), kRot); }},
      {"GEWICHT", GewichtMalen},
      {"WAGEN", WagenMalen},
      {"KREIS", [](L& l, int w, int h) { KreisMalen(l, w, h, kRot); }},
      {"KREIS_GRUEN", [](L& l, int w, int h) { KreisMalen(l, w, h, kGruen); }},
      {"AUTOBUS", [](L& l, int w, int h) { BusMalen(l, w, h, kGelb); }},
      {"JOGGER", [](L& l, int w, int h) { JoggerMalen(l, w, h, kRot, false); }},
      {"JOGGER_G", [](L& l, int w, int h) { JoggerMalen(l, w, h, kRot, false); }, true},
      {"FAHRRAD_2", [](L& l, int w, int h) { FahrradMalen(l, w, h, true); }},
      {"AUTO_G", [](L& l, int w, int h) { AutoMalen(l, w, h, kGruen); }, true},
      {"AUTOBUS_G", [](L& l, int w, int h) { BusMalen(l, w, h, kGelb); }, true},
      {"FLUGZEUG", FlugzeugMalen},
      {"STIFT", StiftMalen},
      {"KREIS_FR", KreisFreiMalen},
      {"JOGGER_LAUF", [](L& l, int w, int h) { JoggerMalen(l, w, h, kGruen, true); }},
      {"RAHMEN", RahmenMalen},
      {"BITMAP6", SchlittenMalen},
      {"Rakete", [](L& l, int w, int h) { RaketeMalen(l, w, h, kHellgrau); }},
      {"Rakete2", [](L& l, int w, int h) { RaketeMalen(l, w, h, kBlau); }},
      {"Laster2", [](L& l, int w, int h) { LasterMalen(l, w, h, kBlau, kGelb); }},
      {"lkw_klein", [](L& l, int w, int h) { LasterMalen(l, w, h, QColor(150, 110, 60), kRot); }},
      {"auto_klein", [](L& l, int w, int h) { AutoMalen(l, w, h, kRot); }},
      {"Bus_klein", [](L& l, int w, int h) { BusMalen(l, w, h, kGelb); }},
      {"Auto_pol", [](L& l, int w, int h) { AutoMalen(l, w, h, kGruen, true); }},
      {"Rakete2k", [](L& l, int w, int h) { RaketeMalen(l, w, h, kBlau); }},
      {"BITMAP15", [](L& l, int, int) { l.Fuellen(0, 0, 1, 1, kSchwarz); }},
  }};
  return tabelle;
}

gdi::Bitmap BildZeichnen(const TBitmapeintrag& e, TBitmapgroesse g) {
  // White is filled first because it is the pictures' transparent colour; anything not painted
  // stays transparent.
  QImage bild(g.breite, g.hoehe, QImage::Format_RGB32);
  bild.fill(Qt::white);
  {
    // The Leinwand lives in its own block, so its painter has ended before the image is mirrored
    // or moved into the Bitmap.
    Leinwand l(bild);
    e.zeichnen(l, g.breite, g.hoehe);
  }
  if (e.gespiegelt) bild = bild.mirrored(true, false);
  return gdi::Bitmap(std::move(bild));
}

bool GleichOhneFall(std::string_view a, std::string_view b) {
  // The sizes are compared first, so std::equal never reads past the end of b. Casting to unsigned
  // char keeps std::tolower defined for bytes above 127. Matching is byte by byte, not by Unicode
  // case.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view Bitmapname(std::int32_t nummer) {
  // Numbers outside 1..30 give an empty name. Example: 3 gives "AUTO1".
  if (nummer < 1 || nummer > 30) return {};
  return Bitmaptabelle()[std::size_t(nummer - 1)].name;
}

const gdi::Bitmap* Bitmapressource(std::string_view name) {
  // Drawn once, on first use.
  static const std::array<gdi::Bitmap, 30> bilder = [] {
    std::array<gdi::Bitmap, 30> b;
    for (std::size_t i = 0; i < b.size(); ++i)
      b[i] = BildZeichnen(Bitmaptabelle()[i], Bitmapgroessen[i]);
    return b;
  }();
  // A linear search over the thirty names; the first case-insensitive match wins, and an unknown
  // name gives nullptr.
  for (std::size_t i = 0; i < bilder.size(); ++i)
    if (GleichOhneFall(Bitmaptabelle()[i].name, name)) return &bilder[i];
  return nullptr;
}

}  // namespace qubra
