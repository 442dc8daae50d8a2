/*
 * Draws the status pictures into small white bitmaps, each held in a function-local static: the
 * first call to BildRuntime, BildWirkon or BildWasZuerstLaden builds its bitmap, and later calls
 * return that same one. Each bitmap is a strip of equal-width cells placed side by side.
 * StatusbildZeichnen copies one cell by shifting the source x by the cell index times the cell
 * width. StatusbilderZeichnen picks cells from a TProjektart and places them along the status
 * line, and StatustextBreite gives the width left for text.
 */
#include "qubra/base/statusbilder.h"

#include "qubra/base/lvutils.h"

namespace qubra {

namespace gdi = platform::gdi;

namespace {

constexpr TFarbe kProgrammblau = RGBFarbe(0, 64, 192);
constexpr TFarbe kWirkonorange = RGBFarbe(224, 128, 0);
constexpr TFarbe kBlass = RGBFarbe(176, 176, 176);

// A small window of the main program or the model editor: a frame with a filled title bar.
void Fensterchen(gdi::DeviceContext& dc, int x, int y, int w, int h, TFarbe farbe) {
  // The frame is drawn in the window colour with a white inside, and the 3-pixel title bar filled
  // afterwards covers the frame's top edge.
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, farbe));
  auto pinsel = dc.use(gdi::Brush(FarbeWeiss));
  dc.rectangle(x, y, x + w, y + h);
  dc.fillRect(gdi::Rect{x, y, x + w, y + 3}, gdi::Brush(farbe));
}

void Pfeil(gdi::DeviceContext& dc, int x1, int x2, int y) {
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeSchwarz));
  dc.polyline({{x1, y}, {x2, y}});
  // The arrowhead is two 3-pixel strokes running back from the tip at x2.
  dc.polyline({{x2 - 3, y - 3}, {x2, y}, {x2 - 3, y + 3}});
}

gdi::Bitmap RuntimeBild() {
  // Cell 0 (x 0-15) holds the triangle and cell 1 (x 16-31) holds the window.
  gdi::Bitmap bild(32, kStatusbildHoehe, FarbeWeiss);
  gdi::DeviceContext dc(bild);
  {
    // Immediate start: the run triangle.
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, RGBFarbe(0, 128, 0)));
    auto pinsel = dc.use(gdi::Brush(RGBFarbe(0, 176, 0)));
    dc.polygon({{4, 2}, {13, 8}, {4, 14}});
  }
  // Ordinary project: a window waiting for its start.
  Fensterchen(dc, 17, 2, 13, 12, kProgrammblau);
  return bild;
}

gdi::Bitmap WirkonBild() {
  gdi::Bitmap bild(32, kStatusbildHoehe, FarbeWeiss);
  gdi::DeviceContext dc(bild);
  // Two quantities and their link, in colour with a model-editor document, pale without.
  for (const auto& [x, farbe] : {std::pair{0, kWirkonorange}, std::pair{16, kBlass}}) {
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, farbe));
    auto pinsel = dc.use(gdi::Brush(farbe));
    dc.ellipse(x + 1, 1, x + 7, 7);
    dc.ellipse(x + 8, 9, x + 14, 15);
    dc.polyline({{x + 5, 6}, {x + 10, 11}});
  }
  return bild;
}

gdi::Bitmap WasZuerstLadenBild() {
  // Cells start at x 0, 46 and 92; in cell 2 the question mark's hook and dot sit between the
  // windows at x 94 and x 126.
  gdi::Bitmap bild(3 * 46, kStatusbildHoehe, FarbeWeiss);
  gdi::DeviceContext dc(bild);
  // Main program first, model editor first: the first window, an arrow, the second.
  Fensterchen(dc, 2, 2, 14, 12, kProgrammblau);
  Pfeil(dc, 18, 27, 8);
  Fensterchen(dc, 30, 2, 14, 12, kWirkonorange);
  Fensterchen(dc, 48, 2, 14, 12, kWirkonorange);
  Pfeil(dc, 64, 73, 8);
  Fensterchen(dc, 76, 2, 14, 12, kProgrammblau);
  // Ask: both windows and a question mark between them.
  Fensterchen(dc, 94, 2, 12, 12, kProgrammblau);
  Fensterchen(dc, 126, 2, 12, 12, kWirkonorange);
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 2, FarbeRot));
  dc.polyline({{112, 4}, {114, 2}, {118, 2}, {120, 4}, {120, 6}, {116, 9}, {116, 11}});
  dc.fillRect(gdi::Rect{115, 13, 118, 16}, gdi::Brush(FarbeRot));
  return bild;
}

}  // namespace

const gdi::Bitmap& BildRuntime() {
  static const gdi::Bitmap bild = RuntimeBild();
  return bild;
}
const gdi::Bitmap& BildWirkon() {
  static const gdi::Bitmap bild = WirkonBild();
  return bild;
}
const gdi::Bitmap& BildWasZuerstLaden() {
  static const gdi::Bitmap bild = WasZuerstLadenBild();
  return bild;
}

void StatusbildZeichnen(gdi::DeviceContext& dc, const gdi::Bitmap& bild, int zelle, int breite,
                        int left, int top) {
  // For example, cell 2 of width 46 is read from source x 92, over the strip's full height.
  dc.bitBlt(left, top, breite, kStatusbildHoehe, bild.image(), zelle * breite, 0,
            gdi::Rop3::SrcCopy);
}

void StatusbilderZeichnen(gdi::DeviceContext& dc, int links, const TProjektart& art) {
  // A Sofortstartmodus of 0, 1 or 2 shows cell 0; 255, or any other value above 2, shows cell 1.
  StatusbildZeichnen(dc, BildRuntime(), art.Sofortstartmodus <= 2 ? 0 : 1, 16, links + 3, 3);
  StatusbildZeichnen(dc, BildWirkon(), art.MitWirkungsgefuege ? 0 : 1, 16, links + 23, 3);
  // Only with a document and a value from 0 to 2 is the third picture drawn; otherwise the area
  // from links + 43 is not touched.
  if (art.MitWirkungsgefuege && art.WasZuerstLaden <= 2)
    StatusbildZeichnen(dc, BildWasZuerstLaden(), art.WasZuerstLaden, 46, links + 43, 3);
}

int StatustextBreite(int statuszeilenbreite, bool mitWirkungsgefuege) {
  // Example: a 400-pixel line leaves 310 pixels for text with a document and 360 without.
  return statuszeilenbreite - (mitWirkungsgefuege ? 90 : 40);
}

}  // namespace qubra
