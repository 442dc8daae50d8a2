/*
 * Measures each built-in picture's inked box once and draws the 6 x 5 grid into a device context.
 * The constructor fills Bildvorschau, and Setzen and Druecken move the choice while keeping
 * GewaehltesBild, BildSpalte and BildZeile consistent. Zeichnen paints only from those fields, so
 * a caller changes the choice first and draws after it.
 */
#include "qubra/dialogs/bildvorschau.h"

#include <QImage>

#include <algorithm>

#include "qubra/elements/bitmapbilder.h"

namespace qubra {

namespace gdi = platform::gdi;

TBildvorschau BildVermessen(const gdi::Bitmap& bild) {
  TBildvorschau v;
  v.Bild = bild;
  const QImage& b = bild.image();
  // The box starts empty, with each minimum past the far edge and each maximum at -1, so the first
  // inked pixel sets all four bounds.
  int minX = b.width(), maxX = -1, minY = b.height(), maxY = -1;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if ((b.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // With no ink at all the defaults 0, 71, 0, 71 stay, and the picture is still kept.
  if (maxX < 0) return v;
  // The fields are bytes; the built-in pictures stay well inside them.
  v.MinX = static_cast<std::uint8_t>(std::min(minX, 255));
  v.MaxX = static_cast<std::uint8_t>(std::min(maxX, 255));
  v.MinY = static_cast<std::uint8_t>(std::min(minY, 255));
  v.MaxY = static_cast<std::uint8_t>(std::min(maxY, 255));
  return v;
}

TBildraster::TBildraster() {
  for (int i = 1; i <= Spalten * Zeilen; ++i) {
    // A missing resource gives a null picture, which keeps the defaults and is skipped when drawn.
    // Picture number i is stored at index i - 1.
    const gdi::Bitmap* bild = Bitmapressource(Bitmapname(i));
    Bildvorschau[std::size_t(i - 1)] = BildVermessen(bild ? *bild : gdi::Bitmap());
  }
}

void TBildraster::Setzen(std::int32_t bildnummer) {
  if (bildnummer < 1 || bildnummer > Spalten * Zeilen) {
    GewaehltesBild = BildSpalte = BildZeile = 0;
    return;
  }
  GewaehltesBild = static_cast<std::uint8_t>(bildnummer);
  // Numbers run row by row. 7 gives column 1, row 2. 12 gives remainder 0, which the branch below
  // turns into column 6, row 2.
  BildSpalte = static_cast<std::uint8_t>(bildnummer % Spalten);
  BildZeile = static_cast<std::uint8_t>(bildnummer / Spalten + 1);
  if (BildSpalte == 0) {
    BildSpalte = Spalten;
    BildZeile = static_cast<std::uint8_t>(bildnummer / Spalten);
  }
}

bool TBildraster::Druecken(int x, int y) {
  // A press on the first pixel row or column, or past the grid, lies in no cell.
  const int spalte = x > 0 ? (x - 1) / Zellenabstand + 1 : 0;
  const int zeile = y > 0 ? (y - 1) / Zellenabstand + 1 : 0;
  if (spalte < 1 || spalte > Spalten || zeile < 1 || zeile > Zeilen) return false;
  // Cells are 77 pixels wide and counted from 1, so x 1..77 is column 1 and x 78 is column 2. A
  // press at (80, 160) gives column 2, row 3, picture 14.
  const auto bild = static_cast<std::uint8_t>((zeile - 1) * Spalten + spalte);
  // The cell is taken even when it is unchanged; only the return value tells the caller whether a
  // redraw and a write are needed.
  const bool neu = bild != GewaehltesBild;
  GewaehltesBild = bild;
  BildSpalte = static_cast<std::uint8_t>(spalte);
  BildZeile = static_cast<std::uint8_t>(zeile);
  return neu;
}

void TBildraster::Zeichnen(gdi::DeviceContext& dc) const {
  dc.fillRect(dc.deviceRect(), gdi::Brush(gdi::color::white));
  {
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::black));
    // Lines stand at every multiple of 77 between cells and run over the whole height or width.
    // The outer edges get none.
    for (int i = 1; i < Spalten; ++i) {
      dc.moveTo(i * Zellenabstand, 0);
      dc.lineTo(i * Zellenabstand, dc.height());
    }
    for (int i = 1; i < Zeilen; ++i) {
      dc.moveTo(0, i * Zellenabstand);
      dc.lineTo(dc.width(), i * Zellenabstand);
    }
  }
  for (int zeile = 1; zeile <= Zeilen; ++zeile)
    for (int spalte = 1; spalte <= Spalten; ++spalte) BildvorschauZeichnen(dc, spalte, zeile);
  if (GewaehltesBild == 0) return;
  {
    // Without a pen the fill stops one short of the cell's right and bottom line.
    auto stift = dc.use(gdi::Pen::null());
    auto pinsel = dc.use(gdi::Brush(gdi::color::silver));
    // The first column and row have no line on their left or top, so their fill starts at 0; the
    // others start past the line.
    const int links = BildSpalte == 1 ? 0 : (BildSpalte - 1) * Zellenabstand + 1;
    const int oben = BildZeile == 1 ? 0 : (BildZeile - 1) * Zellenabstand + 1;
    dc.rectangle(links, oben, BildSpalte * Zellenabstand + 1, BildZeile * Zellenabstand + 1);
  }
  // The silver fill covered the picture drawn before it, so the chosen picture is drawn again on
  // top.
  BildvorschauZeichnen(dc, BildSpalte, BildZeile);
}

void TBildraster::BildvorschauZeichnen(gdi::DeviceContext& dc, int spalte, int zeile) const {
  const int k = (zeile - 1) * Spalten + spalte;
  if (spalte < 1 || spalte > Spalten || zeile < 1 || zeile > Zeilen) return;
  const TBildvorschau& v = Bildvorschau[std::size_t(k - 1)];
  if (v.Bild.isNull()) return;
  // The ink's box widened by one pixel; pixels outside the picture are left out like white.
  const gdi::Rect quelle{v.MinX - 1, v.MinY - 1, v.MaxX + 1, v.MaxY + 1};
  // The ink is centred in a 71-pixel area 3 pixels into the cell. Ink at 10..59 (49 wide) gives
  // (71 - 49) / 2 = 11, so the widened box starts 14 pixels from the cell's left. A picture
  // without ink starts at 3.
  const int x = (spalte - 1) * Zellenabstand + 3 + (71 - (v.MaxX - v.MinX)) / 2;
  const int y = (zeile - 1) * Zellenabstand + 3 + (71 - (v.MaxY - v.MinY)) / 2;
  // Target and source have the same size, so the stretch blit copies without scaling.
  const gdi::Rect ziel{x, y, x + quelle.right - quelle.left, y + quelle.bottom - quelle.top};
  // The previous clip is kept and put back at the end, so the next cell is not clipped to this
  // one. An absent region restores no clip at all.
  const auto vorher = dc.clipRegion();
  // The clip is the cell inside its lines, so a picture wider than the cell cannot spill into its
  // neighbours.
  dc.intersectClipRect(spalte == 1 ? 0 : (spalte - 1) * Zellenabstand + 1,
                       zeile == 1 ? 0 : (zeile - 1) * Zellenabstand + 1, spalte * Zellenabstand,
                       zeile * Zellenabstand);
  dc.transparentStretchBlt(ziel.left, ziel.top, ziel.right - ziel.left, ziel.bottom - ziel.top,
                           v.Bild.image(), quelle.left, quelle.top, quelle.right - quelle.left,
                           quelle.bottom - quelle.top, gdi::color::white);
  dc.selectClipRgn(vorher ? &*vorher : nullptr);
}

}  // namespace qubra
