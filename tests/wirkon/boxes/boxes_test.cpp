/*
 * Tests TPictureBox, the picture frame of a diagram. It covers defaults, resizing by handles with
 * or without Ctrl, hit tests, border width, anchoring, selection through a diagram, grid snapping,
 * picture loading with a fallback folder, rejection of files costing far more than their pixels,
 * restoring proportions, and dragging out new frames with TBoxCreator. Frames are built by Rahmen
 * at exact positions and read back by Lage as a TRect holding X, Y, width and height. The cases
 * show the drawing area's limits: right + 1 at most 1023, bottom + 1 at most 767, and the border,
 * widened by b - 1, no further left or up than 0.
 */
#include "wirkon/boxes/boxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/ui/messagebox.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/boxes/rahmenhilfen.h"
#include "wirkon/core/listen.h"
#include "wirkon/core/listevisuellerobjekte.h"

using namespace wirkon::boxes;
using namespace wirkon::boxes::test;
using wirkon::core::TPoint;
using wirkon::core::TRect;

namespace {

// One mouse movement, passed as a delta to GroesseAendern.
struct Schritt {
  int dx, dy;
};

// b is the border width, griff the handle being dragged, strg whether Ctrl is held, and schritte
// the moves applied in order.
struct Groessenfall {
  const char* was;
  TRect start;  // X, Y, Breite, Hoehe
  std::int32_t b;
  std::uint8_t griff;
  bool strg;
  std::vector<Schritt> schritte;
  TRect erwartet;  // X, Y, Breite, Hoehe
};

// The TRect fields are reused: right holds Breite and bottom holds Hoehe, not the far corner.
TRect Lage(const TPictureBox& r) { return {r.X, r.Y, r.Breite, r.Hoehe}; }

// The TPictureBox constructor takes a position and then a size, so lage.right and lage.bottom are
// passed as the size.
std::unique_ptr<TPictureBox> Rahmen(gdi::DeviceContext* dc, TRect lage, std::int32_t b = 2) {
  auto r = std::make_unique<TPictureBox>(dc, TPoint{lage.left, lage.top},
                                         TPoint{lage.right, lage.bottom});
  r->RahmenbreiteSetzen(b);
  // Placed as given, whatever the border keeps.
  r->X = lage.left;
  r->Y = lage.top;
  return r;
}

}  // namespace

TEST(PictureBox, CreateGivesTheDefaults) {
  TPictureBox r(nullptr, {100, 120}, {30, 40});
  EXPECT_EQ(Lage(r), (TRect{100, 120, 30, 40}));
  EXPECT_EQ(r.Art, wirkon::core::oaRahmen);
  EXPECT_EQ(r.Groesse, wirkon::core::sgGross);
  EXPECT_EQ(r.Rahmenbreite, 2);
  EXPECT_EQ(r.Hintergrundfarbe, clSilver);
  EXPECT_EQ(r.Rahmenfarbe, wirkon::core::clBlack);
  EXPECT_EQ(r.HatBild, 0);
  EXPECT_EQ(r.BildGueltig, 0);
  EXPECT_EQ(r.Verankert, 0);
  EXPECT_EQ(r.Bezugspunkt(), (TPoint{100, 120}));
}

// Resizing at the handles, step by step, with and without Ctrl.
TEST(PictureBox, ResizingFollowsTheHandleAndKeepsTheDrawingArea) {
  // With Ctrl the 100 x 50 frame keeps its 1:2 ratio: 40 right gives 140 x 70, and 20 down gives
  // 70 high and so 140 wide. Ctrl on an edge handle leaves the frame unchanged. Left edge: 100 -
  // 30 + 5 = 75, width 125. Top with 100 down would give a negative height; it clamps to 20 and
  // keeps the bottom at 150, so Y = 130. Left with border 2 stops at X = 1, where X - (b - 1) = 0.
  // Border 10 at the top stops at Y = 9, height 50 + 21 = 71.
  const Groessenfall faelle[] = {
      {"bottom-right free",
       {100, 100, 100, 50},
       2,
       grUntenRechts,
       false,
       {{10, 5}},
       {100, 100, 110, 55}},
      {"bottom-right with Ctrl, horizontal",
       {100, 100, 100, 50},
       2,
       grUntenRechts,
       true,
       {{40, 10}},
       {100, 100, 140, 70}},
      {"bottom-right with Ctrl, vertical",
       {100, 100, 100, 50},
       2,
       grUntenRechts,
       true,
       {{5, 20}},
       {100, 100, 140, 70}},
      {"round() ties to even: 0.25 * 106 = 26.5",
       {100, 100, 100, 25},
       2,
       grUntenRechts,
       true,
       {{6, 0}},
       {100, 100, 106, 26}},
      {"bottom edge with Ctrl does nothing",
       {100, 100, 100, 50},
       2,
       grUnten,
       true,
       {{0, 30}},
       {100, 100, 100, 50}},
      {"left edge with Ctrl does nothing",
       {100, 100, 100, 50},
       2,
       grLinks,
       true,
       {{-30, 0}},
       {100, 100, 100, 50}},
      {"left edge", {100, 100, 100, 50}, 2, grLinks, false, {{-30, 0}, {5, 0}}, {75, 100, 125, 50}},
      {"top-left", {100, 100, 100, 50}, 2, grObenLinks, false, {{10, 10}}, {110, 110, 90, 40}},
      {"top-left with Ctrl",
       {100, 100, 100, 50},
       2,
       grObenLinks,
       true,
       {{-20, -4}},
       {80, 90, 120, 60}},
      {"top-right", {100, 100, 100, 50}, 2, grObenRechts, false, {{10, -10}}, {100, 90, 110, 60}},
      {"bottom-left", {100, 100, 100, 50}, 2, grUntenLinks, false, {{-10, 10}}, {90, 100, 110, 60}},
      {"never narrower than 20",
       {100, 100, 100, 50},
       2,
       grRechts,
       false,
       {{-200, 0}},
       {100, 100, 20, 50}},
      {"never lower than 20, the bottom kept",
       {100, 100, 100, 50},
       2,
       grOben,
       false,
       {{0, 100}},
       {100, 130, 100, 20}},
      {"down until bottom + 1 reaches 767",
       {100, 700, 100, 50},
       2,
       grUnten,
       false,
       {{0, 10}, {0, 100}},
       {100, 700, 100, 66}},
      {"top up 10 with the bottom at 760",
       {100, 710, 100, 50},
       2,
       grOben,
       false,
       {{0, -10}},
       {100, 700, 100, 60}},
      {"right until right + 1 reaches 1023",
       {900, 100, 100, 50},
       2,
       grRechts,
       false,
       {{100, 0}},
       {900, 100, 122, 50}},
      {"left until the border reaches 0",
       {5, 100, 100, 50},
       2,
       grLinks,
       false,
       {{-20, 0}},
       {1, 100, 104, 50}},
      {"border 10 at the top",
       {100, 30, 100, 50},
       10,
       grOben,
       false,
       {{0, -40}},
       {100, 9, 100, 71}},
      {"width 0 with Ctrl keeps no proportions",
       {100, 100, 0, 50},
       2,
       grUntenRechts,
       true,
       {{30, 5}},
       {100, 100, 30, 55}},
      {"height 0 with Ctrl keeps no proportions",
       {100, 100, 50, 0},
       2,
       grUntenRechts,
       true,
       {{5, 30}},
       {100, 100, 55, 30}},
  };
  for (const Groessenfall& f : faelle) {
    SCOPED_TRACE(f.was);
    auto r = Rahmen(nullptr, f.start, f.b);
    // Every run ends with GroesseAendernBeenden, which must reset Griff to grKeiner and hide the
    // outline.
    r->GroesseAendernBeginnen(f.griff, f.strg);
    for (const Schritt& s : f.schritte) r->GroesseAendern(s.dx, s.dy);
    r->GroesseAendernBeenden();
    EXPECT_EQ(Lage(*r), f.erwartet);
    EXPECT_EQ(r->Griff, grKeiner);
    EXPECT_EQ(r->UmrissSichtbar, 0);
  }
}

TEST(PictureBox, TheRightButtonResetsARunningResize) {
  auto r = Rahmen(nullptr, {100, 100, 100, 50});
  r->GroesseAendernBeginnen(grObenLinks, false);
  r->GroesseAendern(30, 20);
  // Restores the size and position held when GroesseAendernBeginnen ran, cancelling the 30,20
  // move.
  r->GroesseZuruecksetzen();
  EXPECT_EQ(Lage(*r), (TRect{100, 100, 100, 50}));
}

// The handle rectangles are 7 x 7 at the corners and 7 wide along the edges of the frame
// widened by b - 1, edges included, tested corners first.
TEST(PictureBox, GriffAnFindsTheHandleUnderThePoint) {
  for (int b : {0, 10}) {
    SCOPED_TRACE(b);
    auto r = Rahmen(nullptr, {100, 100, 200, 100}, b);
    // c = b - 1 widens the frame; with b = 0 it is -1, so the handle area shrinks by one pixel.
    // For b = 10: L = T = 91, R = 309, B = 209.
    const int c = b - 1, L = 100 - c, T = 100 - c, R = 300 + c, B = 200 + c;
    const int mx = (L + R) / 2, my = (T + B) / 2;
    struct Punkt {
      int x, y;
      TGriff griff;
    };
    const Punkt punkte[] = {
        {L, T, grObenLinks},   {L + 6, T + 6, grObenLinks},   {L + 7, T, grOben},
        {R, T, grObenRechts},  {R - 6, T + 6, grObenRechts},  {R - 7, T, grOben},
        {R, B, grUntenRechts}, {R - 6, B - 6, grUntenRechts}, {R - 7, B, grUnten},
        {L, B, grUntenLinks},  {L + 6, B - 6, grUntenLinks},  {L, B - 7, grLinks},
        {R, T + 7, grRechts},  {R - 6, my, grRechts},         {R - 7, my, grKeiner},
        {mx, B, grUnten},      {mx, B - 6, grUnten},          {mx, B - 7, grKeiner},
        {mx, T, grOben},       {mx, T + 6, grOben},           {mx, T + 7, grKeiner},
        {L, my, grLinks},      {L + 6, my, grLinks},          {L + 7, my, grKeiner},
        {L - 1, T, grKeiner},  {R + 1, B, grKeiner},          {L, B + 1, grKeiner},
        {mx, T - 1, grKeiner},
    };
    for (const Punkt& p : punkte) EXPECT_EQ(r->GriffAn({p.x, p.y}), p.griff) << p.x << "," << p.y;
    // An anchored frame offers no handles, not even at a corner.
    r->Verankert = 1;
    EXPECT_EQ(r->GriffAn({L, T}), grKeiner);
  }
}

TEST(PictureBox, HitTestsAndRectanglesUseTheWidenedFrame) {
  auto r = Rahmen(nullptr, {100, 100, 200, 100}, 3);  // widened: 98 .. 302, 98 .. 202
  EXPECT_TRUE(r->Getroffen({98, 98}));
  EXPECT_TRUE(r->Getroffen({302, 202}));
  EXPECT_FALSE(r->Getroffen({97, 150}));
  EXPECT_FALSE(r->Getroffen({200, 203}));
  EXPECT_EQ(r->Umgebungsrechteck(), (TRect{98, 98, 302, 202}));
  r->Markieren();
  // Markieren grows the surrounding rectangle by two more pixels on each side, for the marks.
  EXPECT_EQ(r->Umgebungsrechteck(), (TRect{96, 96, 304, 204}));
  // Containment uses the frame without widening: 100..300 by 100..200 fits exactly, and a left
  // edge of 101 does not.
  EXPECT_TRUE(r->LiegtInRechteck({100, 100, 300, 200}));
  EXPECT_FALSE(r->LiegtInRechteck({101, 100, 300, 200}));
  // A selection touches the frame only at a corner of the widened rectangle.
  EXPECT_TRUE(r->SchneidetRechteck({290, 190, 310, 210}));
  EXPECT_FALSE(r->SchneidetRechteck({150, 120, 180, 160}));  // small, inside
  EXPECT_FALSE(r->SchneidetRechteck({150, 50, 180, 300}));   // across an edge only
}

TEST(PictureBox, BorderWidthKeepsTheFrameInTheDrawingArea) {
  struct Fall {
    const char* was;
    TRect start;
    std::int32_t b;
    TRect erwartet;
    std::int32_t breite;
  };
  // The border may not cross 0 or the far limits. X = 3 with border 10 moves to 9 = b - 1. Width
  // 1020 shrinks to 1004 so that 9 + 1004 + 9 = 1022. At the right edge with border 4: 989 + 30 +
  // 3 = 1022. At the bottom: 738 + 25 + 3 = 766. Widths outside 0..10 are refused and the old 2
  // stays.
  const Fall faelle[] = {
      {"border 10 at X = 3", {3, 100, 50, 50}, 10, {9, 100, 50, 50}, 10},
      {"border 10 at Y = 0", {100, 0, 50, 50}, 10, {100, 9, 50, 50}, 10},
      {"too wide for border 10 at the left edge", {0, 100, 1020, 50}, 10, {9, 100, 1004, 50}, 10},
      {"too high for border 10 at the top edge", {100, 0, 50, 760}, 10, {100, 9, 50, 748}, 10},
      {"at the right edge", {990, 100, 30, 50}, 4, {989, 100, 30, 50}, 4},
      {"at the bottom edge", {100, 740, 30, 25}, 4, {100, 738, 30, 25}, 4},
      {"11 is refused", {100, 100, 50, 50}, 11, {100, 100, 50, 50}, 2},
      {"-1 is refused", {100, 100, 50, 50}, -1, {100, 100, 50, 50}, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    auto r = Rahmen(nullptr, f.start);
    r->RahmenbreiteSetzen(f.b);
    EXPECT_EQ(Lage(*r), f.erwartet);
    EXPECT_EQ(r->Rahmenbreite, f.breite);
  }
}

TEST(PictureBox, AnAnchoredFrameIgnoresMovingResizingTheDialogAndDeletion) {
  TBoxList liste;
  // RahmenErzeugen takes the size first and the position second, the reverse of the constructor:
  // this frame is 100 x 50 at 100,100.
  TPictureBox* r = liste.RahmenErzeugen(nullptr, {100, 50}, {100, 100});
  r->Verankert = 1;
  r->VerschiebenBeginnen({120, 120});
  r->Verschieben(30, 30);
  // Moving an anchored frame reports no change.
  EXPECT_FALSE(r->VerschiebenBeenden());
  r->GroesseAendernBeginnen(grUntenRechts, false);
  r->GroesseAendern(30, 30);
  r->GroesseAendernBeenden();
  EXPECT_EQ(Lage(*r), (TRect{100, 100, 100, 50}));
  EXPECT_FALSE(r->EigenschaftenBearbeiten());  // no dialog shown

  wirkon::core::TListeVisuellerObjekte diagramm;
  diagramm.RahmenlisteSetzen(&liste);
  wirkon::core::TListeAufVisuelleObjekte auswahl;
  auswahl.Hinzufuegen(r);
  auswahl.VerschiebenBeginnen({0, 0});
  auswahl.Verschieben(5, 5);
  EXPECT_FALSE(auswahl.VerschiebenBeenden());
  // The diagram refuses to delete an anchored frame, so the list still holds it.
  diagramm.Loeschen(r);
  EXPECT_EQ(liste.Anzahl(), 1);

  r->Verankert = 0;
  r->VerschiebenBeginnen({120, 120});
  r->Verschieben(30, 20);
  EXPECT_TRUE(r->VerschiebenBeenden());
  // Once unanchored, the frame moves by the full 30,20.
  EXPECT_EQ(Lage(*r), (TRect{130, 120, 100, 50}));
  diagramm.Loeschen(r);
  EXPECT_EQ(liste.Anzahl(), 0);
}

TEST(PictureBox, TheSelectionFrameReachesFramesThroughTheDiagram) {
  TBoxList liste;
  TPictureBox* gross = liste.RahmenErzeugen(nullptr, {400, 300}, {100, 100});
  TPictureBox* klein = liste.RahmenErzeugen(nullptr, {20, 20}, {600, 600});
  wirkon::core::TListeVisuellerObjekte diagramm;
  diagramm.RahmenlisteSetzen(&liste);
  wirkon::core::TListeAufVisuelleObjekte auswahl;
  // A rectangle wholly inside the large frame meets none of its edges, so nothing is selected.
  auswahl.RechteckAuswahl({150, 150, 200, 200}, diagramm, false);  // inside the large frame
  EXPECT_EQ(auswahl.Anzahl(), 0u);
  // This rectangle covers a corner of the small 20 x 20 frame at 600,600 but lies outside the
  // large one.
  auswahl.RechteckAuswahl({590, 590, 700, 700}, diagramm, false);
  EXPECT_TRUE(auswahl.Enthaelt(klein));
  EXPECT_FALSE(auswahl.Enthaelt(gross));
}

TEST(PictureBox, SnappingToTheGridRoundsPositionAndSizeDown) {
  Flaeche f;
  auto r = Rahmen(&f.dc, {103, 97, 45, 31});
  r->Hervorheben();
  r->UmrissZeichnen();
  // Position and size are rounded down to multiples of 8: 103 to 96, 97 to 96, 45 to 40, 31 to 24.
  r->AmRasterAusrichten(8);
  EXPECT_EQ(Lage(*r), (TRect{96, 96, 40, 24}));
  // The marks were moved along: removing them leaves the surface white.
  r->HervorhebungAufheben();
  r->UmrissLoeschen();
  QImage weiss(f.bild.size(), f.bild.format());
  weiss.fill(Qt::white);
  EXPECT_EQ(f.bild, weiss);
}

// A picture whose folder has moved is found in the document's folder, which is remembered;
// when neither holds it, the error names both places.
TEST(PictureBox, PicturesAreLoadedFromTheirFolderElseFromTheDocumentsFolder) {
  const std::string dok = qubtest::makeTempDir("dokument");
  const std::string alt = qubtest::makeTempDir("alt");
  BildDatei(dok + "/Bild.bmp", Vierfarbig(), "BMP");
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });
  struct Fall {
    const char* was;
    std::string ordner, datei;
    bool gueltig;
    std::string ordnerDanach;
  };
  // The name is matched regardless of case ("bild.BMP" finds Bild.bmp), and folder parts in the
  // name, with either separator, are dropped. When the file is found in the document's folder,
  // Ordner is set to that folder. When it is found nowhere, Ordner stays unchanged and a single
  // message names both tried paths.
  const Fall faelle[] = {
      {"moved: found in the document's folder", alt + "/", "bild.BMP", true, dok + "/"},
      {"a Windows folder fails, the document's folder holds it", "C:\\Bilder\\", "Bild.bmp", true,
       dok + "/"},
      {"in its own folder", dok + "/", "Bild.bmp", true, dok + "/"},
      {"only the name counts", alt + "/", "..\\sonstwo/Bild.bmp", true, dok + "/"},
      {"nowhere", alt + "/", "fehlt.bmp", false, alt + "/"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    meldungen.clear();
    TPictureBox r(nullptr, {100, 100}, {41, 21});
    r.BildAnlegen(1);
    r.Ordner = f.ordner;
    r.Dateiname = f.datei;
    r.BildLaden(dok);
    EXPECT_EQ(r.BildGueltig, f.gueltig ? 1 : 0);
    EXPECT_EQ(r.Ordner, f.ordnerDanach);
    if (f.gueltig) {
      EXPECT_TRUE(meldungen.empty());
      // The bitmap is scaled to the 41 x 21 frame less one; the picture object keeps the file's
      // own width.
      ASSERT_EQ(r.Bitmap().width(), 40);
      EXPECT_EQ(r.Bitmap().height(), 20);
      EXPECT_EQ(r.Bildobjekt()->width(), 2);
    } else {
      EXPECT_EQ(meldungen,
                std::vector<std::string>{"Weder \"" + alt + "/fehlt.bmp\" noch \"" + dok +
                                         "/fehlt.bmp\" verweisen auf eine "
                                         "gültige Bilddatei!"});
      EXPECT_TRUE(r.Bitmap().isNull());
    }
  }
  BildmeldungSetzen(nullptr);
}

// A frame shows a bitmap's own pixels, or reports it as no valid picture when its file would
// leave pixels unread (see bitmapfaelle.h).
TEST(PictureBox, BitmapsShowTheirOwnPixelsOrNone) {
  const std::string dok = qubtest::makeTempDir("bitmaps");
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });
  int n = 0;
  // Each case's bytes go into their own file. A null erwartet means the file must be refused with
  // exactly one message.
  for (const bitmapfaelle::Fall& f : bitmapfaelle::Faelle()) {
    SCOPED_TRACE(f.was);
    const std::string name = "fall" + std::to_string(++n) + ".bmp";
    qubtest::writeFile(dok + "/" + name, f.bytes);
    meldungen.clear();
    TPictureBox r(nullptr, {100, 100}, {101, 101});
    r.BildAnlegen(1);
    r.Ordner = dok + "/";
    r.Dateiname = name;
    r.BildLaden(dok);
    EXPECT_EQ(r.BildGueltig, f.erwartet.isNull() ? 0 : 1);
    EXPECT_EQ(meldungen.size(), f.erwartet.isNull() ? 1u : 0u);
    const QImage bild = r.Bildobjekt() ? r.Bildobjekt()->image() : QImage();
    // Converted to RGB32 before comparing, so only pixel values count, not the format the decoder
    // chose.
    EXPECT_EQ(bild.isNull() ? QImage() : bild.convertToFormat(QImage::Format_RGB32), f.erwartet);
  }
  BildmeldungSetzen(nullptr);
}

// A frame's picture costs what its pixels do: a JPEG of more scans than a real picture has is no
// valid picture, whatever it holds in them, nor is one that sends a first pass or a refinement
// again (over the largest coefficients in arithmetic coding, even within the bound of coefficient
// passes; with Huffman codes), nor an icon whose PNG's image data go on after its rows or are
// empty deflate blocks that bring code tables, nor a bitmap whose run-length data go on for
// megabytes past its rows (one of runs of a pixel each is one); an icon's PNG is read without its
// texts.
TEST(PictureBox, PicturesCostingFarMoreThanTheirPixelsAreNoValidPicture) {
  using namespace bilddateien;
  const std::string dok = qubtest::makeTempDir("teuer");
  QImage farbig(24, 16, QImage::Format_RGB32);
  farbig.fill(qRgb(0, 90, 200));
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });
  struct Fall {
    const char* datei;
    std::string bytes;
    bool gueltig;
  };
  // Each file is judged by validity alone: a refused file gives BildGueltig 0 and one message, an
  // accepted one gives 1 and none.
  const Fall faelle[] = {
      {"scans.jpg", Jpeg(farbig, kAlleScans), false},
      {"wenige.jpg", Jpeg(farbig, 20), true},
      {"erste_paesse_nochmal.jpg", JpegGrosseKoeffizienten(24, 16, JpegErstePaesse(), 1, 2), false},
      {"erste_paesse_im_rahmen.jpg", JpegErstePaesseNochmal(24, 16), false},
      {"huffman_nochmal.jpg",
       JpegGrosseKoeffizienten(24, 16, JpegErstePaesse(), 2, 1, {false, false}), false},
      {"erste_paesse_einmal.jpg", JpegGrosseKoeffizienten(24, 16, JpegErstePaesse()), true},
      {"verfeinerungen_nochmal.jpg", JpegVerfeinert(farbig, 10), false},
      {"texte.ico",
       Icon(24, 16, MitChunks(Kodiert(farbig, "PNG"), ZText("a", std::string(4 << 20, 'z')))),
       true},
      {"lang.ico", Icon(24, 16, Png(farbig, false, false, 8192, 8 << 20)), false},
      {"leere_bloecke.ico", Icon(24, 16, PngLeererBloecke(farbig, Blockart::Tabellen, 1000)),
       false},
      {"laeufe.bmp",
       bitmapfaelle::Datei(24, 16, 8, 1, bitmapfaelle::Palette(252),
                           bitmapfaelle::LaufzeilenBis(24, 16, 8 << 20), 54 + 1024, 0),
       false},
      {"einzelne_laeufe.bmp",
       bitmapfaelle::Datei(24, 16, 8, 1, bitmapfaelle::Palette(252),
                           bitmapfaelle::EinzelneLaeufe(24, 16), 54 + 1024, 0),
       true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    qubtest::writeFile(dok + "/" + f.datei, f.bytes);
    meldungen.clear();
    TPictureBox r(nullptr, {100, 100}, {41, 21});
    r.BildAnlegen(1);
    r.Ordner = dok + "/";
    r.Dateiname = f.datei;
    r.BildLaden(dok);
    EXPECT_EQ(r.BildGueltig, f.gueltig ? 1 : 0);
    EXPECT_EQ(meldungen.size(), f.gueltig ? 0u : 1u);
  }
  BildmeldungSetzen(nullptr);
}

TEST(PictureBox, WithoutASeamTheErrorGoesToAScriptedBox) {
  platform::ui::Script::clear();
  platform::ui::Script::activate();
  TPictureBox r(nullptr, {100, 100}, {40, 20});
  r.BildAnlegen(1);
  r.Dateiname = "fehlt.jpg";
  // No seam is set here, so the error goes to the scripted message box with an error icon. With an
  // empty Ordner and an empty document folder, both tried paths are just the bare name.
  r.BildLaden("");
  platform::ui::Script::deactivate();
  ASSERT_EQ(platform::ui::Script::boxes().size(), 1u);
  EXPECT_EQ(platform::ui::Script::boxes()[0].icon, platform::ui::Icon::Error);
  EXPECT_EQ(platform::ui::Script::boxes()[0].text,
            QString::fromUtf8("Weder \"fehlt.jpg\" noch \"fehlt.jpg\" verweisen auf eine gültige "
                              "Bilddatei!"));
}

TEST(PictureBox, RestoringProportionsTakesThePicturesOwnSizeAsFarAsItFits) {
  const std::string dok = qubtest::makeTempDir("bilder");
  QImage breit(200, 100, QImage::Format_RGB32);
  breit.fill(Qt::green);
  BildDatei(dok + "/breit.bmp", breit, "BMP");
  struct Fall {
    const char* was;
    TRect start;
    TRect erwartet;
  };
  // The picture is 200 x 100, so height is width / 2. At Y = 700 the height stops at 66 (700 + 66
  // = 766), giving 132 x 66. At X = 900 the width stops at 122 (900 + 122 = 1022), giving 122 x
  // 61. At X = 1000 a width of 22 would give height 11, below 20, so the frame stays unchanged.
  const Fall faelle[] = {
      {"fits: its own size", {100, 100, 50, 50}, {100, 100, 200, 100}},
      {"too low: the height that fits", {100, 700, 50, 50}, {100, 700, 132, 66}},
      {"too wide at that height: the width that fits", {900, 600, 50, 50}, {900, 600, 122, 61}},
      {"below 20: unchanged", {1000, 100, 20, 20}, {1000, 100, 20, 20}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    auto r = Rahmen(nullptr, f.start);
    r->BildAnlegen(1);
    r->Ordner = dok + "/";
    r->Dateiname = "breit.bmp";
    r->BildLaden(dok);
    r->ProportionenWiederherstellen();
    EXPECT_EQ(Lage(*r), f.erwartet);
    // The bitmap is rescaled to the new size, again one pixel less than the frame.
    EXPECT_EQ(r->Bitmap().width(), r->Breite - 1);
  }
}

TEST(BoxCreator, DragsANewFrameInsideTheDrawingArea) {
  struct Fall {
    const char* was;
    TPoint start, ende;
    TRect erwartet;
  };
  // The dragged rectangle is normalised, so dragging up or left works. A side shorter than 20 is
  // raised to 20, and the corner is limited by the drawing area as the case names state.
  const Fall faelle[] = {
      {"narrow: 20 wide", {100, 100}, {105, 300}, {100, 100, 20, 200}},
      {"upwards and to the left", {300, 300}, {100, 250}, {100, 250, 200, 50}},
      {"low: 20 high", {100, 100}, {300, 110}, {100, 100, 200, 20}},
      {"past the right edge: corner at 1022", {900, 100}, {1500, 200}, {899, 100, 122, 100}},
      {"past the bottom edge: corner at 766", {100, 700}, {200, 900}, {100, 699, 100, 66}},
      {"past the top-left corner: corner at 1", {100, 100}, {-50, -50}, {1, 1, 99, 99}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Flaeche flaeche;
    TBoxList liste;
    TPictureBox* r = nullptr;
    {
      TBoxCreator c(f.start, &flaeche.dc, f.start);
      c.Ziehen({f.start.x + 3, f.start.y + 3});
      c.Ziehen(f.ende);
      // The returned frame is used after the creator is gone, so it must live in liste, which
      // counts it.
      r = c.RahmenAnlegen(liste);
    }
    ASSERT_EQ(liste.Anzahl(), 1);
    EXPECT_EQ(Lage(*r), f.erwartet);
    EXPECT_EQ(r->Rahmenbreite, 2);
    // The rubber band is gone with the creator.
    QImage weiss(flaeche.bild.size(), flaeche.bild.format());
    weiss.fill(Qt::white);
    EXPECT_EQ(flaeche.bild, weiss);
  }
}
