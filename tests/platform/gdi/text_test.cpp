// Fonts, font substitution and text output: extents agree with the drawn pixels.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "gdi_test_util.h"
#include "platform/gdi/fontmap.h"

using namespace gditest;

// Each Windows face name must map through substituteFace to the listed family, and QFontInfo must
// show that Qt resolves a Font of that face to the same family; an unknown name falls back to
// Liberation Sans.
TEST(Fonts, WindowsNamesMapToInstalledFonts) {
  const std::pair<const char*, const char*> table[] = {
      {"Arial", "Liberation Sans"},        {"COURIER NEW", "Liberation Mono"},
      {"Helv", "Liberation Sans"},         {"MS Sans Serif", "Liberation Sans"},
      {"Small Fonts", "Liberation Sans"},  {"Times New Roman", "Liberation Serif"},
      {"Symbol", "DejaVu Sans"},           {"Wingdings", "DejaVu Sans"},
      {"No Such Face", "Liberation Sans"},
  };
  for (const auto& [face, family] : table) {
    EXPECT_EQ(substituteFace(face), family) << face;
    // The family is installed (tools/install-deps.sh), so Qt draws with it.
    EXPECT_EQ(QFontInfo(Font(face, -12).qfont()).family(), family) << face;
  }
}

// A negative height becomes the Qt pixel size, so the cell height from getTextMetrics is larger; a
// positive height is the cell height within one pixel, so the pixel size comes out smaller. For
// h=20, Font(-20) has pixelSize 20 and a height above 20, while Font(20) has a height of 19 to 21
// and a pixelSize below 20.
TEST(Fonts, NegativeHeightIsCharacterHeightPositiveIsCellHeight) {
  QImage img = blank();
  DeviceContext dc(img);
  for (int h : {8, 13, 15, 20, 26, 40}) {
    auto f = dc.use(Font("Arial", -h));
    EXPECT_EQ(dc.font().qfont().pixelSize(), h);
    const TextMetrics m = dc.getTextMetrics();
    EXPECT_GT(m.height, h);
    {
      auto cell = dc.use(Font("Arial", h));
      const TextMetrics c = dc.getTextMetrics();
      EXPECT_NEAR(c.height, h, 1) << h;
      EXPECT_LT(dc.font().qfont().pixelSize(), h);
      EXPECT_EQ(dc.getTextExtent("Hg").cy, c.height);
    }
  }
}

TEST(Fonts, SymbolFontWritesGreekLetters) {
  // mapSymbolText turns Latin letters into Greek ones (a→α, b→β, g→γ, D→Δ, W→Ω) and leaves digits
  // alone; Font::mapText applies this only for the Symbol face.
  EXPECT_EQ(mapSymbolText("abgDW1"), QString::fromUtf8("αβγΔΩ1"));
  EXPECT_EQ(Font("Symbol", -12).mapText("p"), QString::fromUtf8("π"));
  EXPECT_EQ(Font("Arial", -12).mapText("p"), "p");
}

// For every face, height and alignment, the text drawn at (300,50) must lie inside the extent box
// placed according to the alignment.
TEST(Text, DrawnPixelsLieInsideTheExtentForEveryAlignment) {
  struct Case {
    unsigned align;
    int dx;  // left of the extent relative to x, in widths (0 left, -1 right, -2 centred)
  };
  const char* faces[] = {"Arial", "Courier New", "Times New Roman", "MS Sans Serif", "Small Fonts"};
  const unsigned aligns[] = {ta::Left | ta::Top, ta::Right | ta::Top, ta::Center | ta::Baseline,
                             ta::Left | ta::Bottom};
  for (const char* face : faces) {
    for (int height : {-15, 15, 26}) {
      for (unsigned align : aligns) {
        QImage img = blank(600, 100);
        DeviceContext dc(img);
        auto font = dc.use(Font(face, height, fw::Bold));
        dc.setBkMode(BkMode::Transparent);
        dc.setTextColor(color::blue);
        dc.setTextAlign(align);
        const QString text = "Hallo Welt = 3.14 m";
        const Size ext = dc.getTextExtent(text);
        const TextMetrics tm = dc.getTextMetrics();
        dc.textOut(300, 50, text);
        int left = 300;
        // Mask 6 picks the horizontal alignment. Right moves the box's left edge one full width
        // left of x, and Center moves it half a width; with cx=140 the left edge is 160 or 230.
        if ((align & 6) == ta::Right) left -= ext.cx;
        if ((align & 6) == ta::Center) left -= ext.cx / 2;
        int top = 50;
        // Mask 24 picks the vertical alignment. Baseline raises the top by the ascent, and Bottom
        // raises it by the whole extent height.
        if ((align & 24) == ta::Baseline) top -= tm.ascent;
        if ((align & 24) == ta::Bottom) top -= ext.cy;
        const Rect ink = inkBox(img, color::white);
        SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " align " +
                     std::to_string(align));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left, left);
        EXPECT_LE(ink.right, left + ext.cx);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + ext.cy);
        // More than three quarters of the extent's width must carry ink, so text drawn far too
        // narrow fails.
        EXPECT_GT(ink.width(), ext.cx * 3 / 4);
        // No anti-aliasing: only the text colour is drawn.
        EXPECT_EQ(countColor(img, color::blue) + countColor(img, color::white), 600 * 100);
      }
    }
  }
}

TEST(Text, OpaqueModeFillsExactlyTheExtent) {
  QImage img = blank(200, 60);
  DeviceContext dc(img);
  auto font = dc.use(Font("Arial", -15));
  dc.setBkColor(color::yellow);
  dc.setTextColor(color::black);
  const Size ext = dc.getTextExtent("Ausgabe 1");
  dc.textOut(10, 10, "Ausgabe 1");
  // With no setBkMode call, the background box must be exactly the extent at (10,10), and every
  // pixel must be either yellow background or black text, so no blended colours appear.
  EXPECT_EQ(inkBox(img, color::white), (Rect{10, 10, 10 + ext.cx, 10 + ext.cy}));
  EXPECT_EQ(countColor(img, color::yellow) + countColor(img, color::black), ext.cx * ext.cy);
}

TEST(Text, UpdateCurrentPositionAdvancesByTheExtent) {
  QImage img = blank(200, 60);
  DeviceContext dc(img);
  // With UpdateCP set, textOut ignores its x and y, writes at the current position and then
  // advances x by the text's extent width; y stays at 5.
  dc.setTextAlign(ta::UpdateCP);
  dc.moveTo(5, 5);
  const Size a = dc.getTextExtent("abc");
  dc.textOut(0, 0, "abc");
  EXPECT_EQ(dc.currentPosition(), (Point{5 + a.cx, 5}));
  dc.textOut(0, 0, "de");
  EXPECT_EQ(dc.currentPosition().x, 5 + a.cx + dc.getTextExtent("de").cx);
  // The same pixels as writing at explicit places.
  QImage direct = blank(200, 60);
  DeviceContext plain(direct);
  plain.textOut(5, 5, "abc");
  plain.textOut(5 + a.cx, 5, "de");
  // Writing from the current position and writing at explicit coordinates must give identical
  // images.
  EXPECT_EQ(img, direct);
}

TEST(Text, ExtTextOutClipsToItsRectangle) {
  QImage img = blank(200, 60);
  DeviceContext dc(img);
  dc.setBkColor(color::silver);
  const Rect r{10, 10, 30, 20};
  dc.extTextOut(10, 10, eto::Clipped | eto::Opaque, &r, "WWWWWWWWWW");
  // The ink box must equal r, so the opaque fill covers r and nothing of the ten W's is drawn
  // outside it.
  EXPECT_EQ(inkBox(img, color::white), r);
}
