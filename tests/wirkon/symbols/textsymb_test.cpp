// The text symbol measures itself as it is drawn.
#include "wirkon/symbols/textsymb.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/devicecontext.h"
#include "tests/wirkon/symbols/testsymbole.h"
#include "wirkon/symbols/gdischrift.h"

using namespace wirkon::core;
using namespace wirkon::symbols;
using namespace wirkon::symbols::test;

namespace {

// Checks that a text symbol's width and height equal the extent of its name measured in its own
// font, that measuring leaves the canvas font unchanged, and that a symbol made without a canvas
// gets the same size. Ausmass measures on a separate 1 x 1 image, so the expected value does not
// come from the symbol's own code. A second test checks how font styles map to the drawing layer's
// font attributes.
platform::gdi::Size Ausmass(const std::string& text, const TFont& f) {
  QImage bild(1, 1, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  dc.select(GdiSchrift(f));
  return dc.getTextExtent(QString::fromStdString(text));
}

TEST(Textsymbol, SizeIsTheTextExtentInItsFont) {
  QImage flaeche(200, 100, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(flaeche);
  // Saved so the test can check, after the loop, that measuring left the canvas with the font it
  // had before.
  const platform::gdi::Font vorher = dc.font();

  TTextSymbol t(&dc, 1, {10, 20});
  struct Fall {
    std::string text;
    int punkte;
    std::uint8_t stil;
  };
  // The cases cover non-ASCII text, bold, a larger italic size and an empty name.
  const Fall faelle[] = {
      {"Text1", 8, 0},
      {"Größe über Zeit", 8, 0},
      {"Größe über Zeit", 8, TFont::fsBold},
      {"Größe über Zeit", 14, TFont::fsItalic},
      {"", 8, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text + "/" + std::to_string(f.punkte));
    t.Name = f.text;
    t.NameFont.SetSize(f.punkte);
    t.NameFont.Style = f.stil;
    t.GroesseBerechnen();
    auto a = Ausmass(f.text, t.NameFont);
    EXPECT_EQ(t.Breite, a.cx);
    EXPECT_EQ(t.Hoehe, a.cy);
  }
  EXPECT_EQ(dc.font(), vorher);  // the canvas keeps its font

  // Bold and larger type make a wider text.
  t.Name = "Größe über Zeit";
  // Resets to the default font so the narrow width is measured in a known font.
  t.NameFont = TFont();
  t.GroesseBerechnen();
  const int schmal = t.Breite;
  t.NameFont.Style = TFont::fsBold;
  t.NameFont.SetSize(14);
  t.GroesseBerechnen();
  EXPECT_GT(t.Breite, schmal);

  // Without a canvas it measures the same.
  TTextSymbol ohne(nullptr, 1, {0, 0});
  TTextSymbol mit(&dc, 1, {0, 0});
  EXPECT_EQ(ohne.Breite, mit.Breite);
  EXPECT_EQ(ohne.Hoehe, mit.Hoehe);
  // Without this check, both sizes being zero would make the equalities above pass without
  // measuring anything.
  EXPECT_GT(ohne.Breite, 0);
}

TEST(Textsymbol, FontStylesMapToTheDrawingLayer) {
  TFont f;
  f.Name = "Arial";
  f.SetSize(12);
  f.Style = TFont::fsBold | TFont::fsUnderline | TFont::fsStrikeOut;
  auto g = GdiSchrift(f);
  EXPECT_EQ(g.face(), "Arial");
  EXPECT_EQ(g.height(), f.Height());
  EXPECT_EQ(g.weight(), platform::gdi::fw::Bold);
  EXPECT_FALSE(g.italic());
  EXPECT_TRUE(g.underline());
  EXPECT_TRUE(g.strikeOut());
}

}  // namespace
