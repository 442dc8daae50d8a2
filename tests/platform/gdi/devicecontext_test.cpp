// Device context state, selection, clipping, rectangle operations and block transfers.
#include <gtest/gtest.h>

#include "gdi_test_util.h"
#include "platform/gdi/transparentcopy.h"

using namespace gditest;

// Each use call returns a guard that selects the object and puts the previous one back when the
// guard goes out of scope. Nested guards unwind in reverse order, so the inner null pen gives way
// to the dashed pen, and that one to the stock pen.
TEST(DeviceContext, SelectionGuardRestoresThePreviousObjects) {
  QImage img = blank();
  DeviceContext dc(img);
  const Pen stock = dc.pen();
  const Brush stockBrush = dc.brush();
  {
    auto pen = dc.use(Pen(PenStyle::Dash, 1, color::red));
    auto brush = dc.use(Brush(Hatch::Cross, color::blue));
    auto font = dc.use(Font("Arial", -20, fw::Bold));
    EXPECT_EQ(dc.pen(), Pen(PenStyle::Dash, 1, color::red));
    EXPECT_EQ(dc.brush().style(), BrushStyle::Hatched);
    EXPECT_EQ(dc.font().weight(), fw::Bold);
    {
      auto inner = dc.use(Pen::null());
      EXPECT_EQ(dc.pen().style(), PenStyle::Null);
    }
    EXPECT_EQ(dc.pen().style(), PenStyle::Dash);
  }
  EXPECT_EQ(dc.pen(), stock);
  EXPECT_EQ(dc.brush(), stockBrush);
  EXPECT_EQ(dc.font(), Font());
  // selectPen returns the pen it replaces, which after all guards have ended is the stock pen
  // again.
  EXPECT_EQ(dc.selectPen(Pen(PenStyle::Solid, 2, color::lime)), stock);
  {
    // Raster and background modes have guards too; afterwards they are back at CopyPen and Opaque,
    // the values this context had before any change.
    auto rop = dc.use(Rop2::Not);
    auto mode = dc.use(BkMode::Transparent);
    EXPECT_EQ(dc.rop2(), Rop2::Not);
    EXPECT_EQ(dc.bkMode(), BkMode::Transparent);
  }
  EXPECT_EQ(dc.rop2(), Rop2::CopyPen);
  EXPECT_EQ(dc.bkMode(), BkMode::Opaque);
}

TEST(DeviceContext, ColourReferencesAndPaletteNames) {
  // A colour reference keeps red in the lowest byte and blue in the third, so rgb(0x11, 0x22,
  // 0x33) reads 0x332211.
  EXPECT_EQ(rgb(0x11, 0x22, 0x33), 0x332211u);
  EXPECT_EQ(getR(color::fuchsia), 255);
  EXPECT_EQ(getG(color::fuchsia), 0);
  EXPECT_EQ(getB(color::teal), 128);
  EXPECT_EQ(color::silver, rgb(192, 192, 192));
  QImage img = blank();
  DeviceContext dc(img);
  EXPECT_EQ(dc.setPixel(3, 4, color::olive), color::olive);
  EXPECT_EQ(dc.getPixel(3, 4), color::olive);
  EXPECT_EQ(img.pixel(3, 4), qRgb(128, 128, 0));
  // Pixels off the 64 by 48 image, left of it or at x = 64 just past the right edge, read as
  // kInvalidColor.
  EXPECT_EQ(dc.getPixel(-1, 4), kInvalidColor);
  EXPECT_EQ(dc.getPixel(64, 0), kInvalidColor);
}

TEST(DeviceContext, ClippingRectangleAndExclusionKeepTheRightAndBottomEdgesOut) {
  QImage img = blank();
  DeviceContext dc(img);
  // The first clip rectangle gives a simple region; cutting a hole into it makes the region
  // complex, while clipBox still reports the outer bounds.
  EXPECT_EQ(dc.intersectClipRect(10, 10, 20, 20), RegionKind::Simple);
  EXPECT_EQ(dc.excludeClipRect(12, 12, 14, 14), RegionKind::Complex);
  EXPECT_EQ(dc.clipBox(), (Rect{10, 10, 20, 20}));
  auto brush = dc.use(Brush(color::red));
  auto pen = dc.use(Pen::null());
  dc.rectangle(0, 0, 60, 40);
  // The clip from 10 to 20 holds 10 by 10 = 100 pixels; the 2 by 2 hole from 12 to 14 removes 4,
  // and column 20 and row 20 stay outside.
  EXPECT_EQ(countColor(img, color::red), 100 - 4);
  EXPECT_EQ(px(img, 13, 13), color::white);
  EXPECT_EQ(px(img, 20, 15), color::white);
  // getPixel honours the clip too, so a pixel in the hole reads as invalid although the image
  // holds white there.
  EXPECT_EQ(dc.getPixel(13, 13), kInvalidColor);
  dc.selectClipRgn(nullptr);
  EXPECT_EQ(dc.clipBox(), (Rect{0, 0, 64, 48}));
  dc.setPixel(13, 13, color::blue);
  EXPECT_EQ(px(img, 13, 13), color::blue);
}

TEST(DeviceContext, ClippingToARegionLimitsLinesAndText) {
  QImage img = blank();
  DeviceContext dc(img);
  // On its middle row the clipping ellipse spans all 20 columns, so the line at y = 10 gives 20
  // black pixels. The text at x = 30 lies wholly outside the clip and adds none.
  dc.selectClipRgn(Region::ellipse(Rect{0, 0, 20, 20}));
  dc.moveTo(0, 10);
  dc.lineTo(60, 10);
  EXPECT_EQ(countColor(img, color::black), 20);
  dc.textOut(30, 0, "XXXX");
  EXPECT_EQ(countColor(img, color::black), 20);
}

TEST(DeviceContext, RectangleOperations) {
  QImage img = blank();
  DeviceContext dc(img);
  // The right and bottom edges are left out: 10 columns by 5 rows give 50 pixels.
  dc.fillRect(Rect{2, 2, 12, 7}, Brush(color::green));
  EXPECT_EQ(countColor(img, color::green), 50);
  // The frame is one pixel wide inside the rectangle: two rows of 10 plus two columns of the 4
  // rows between them make 28, with the last column at 29 and the last row at 25.
  dc.frameRect(Rect{20, 20, 30, 26}, Brush(color::maroon));
  EXPECT_EQ(countColor(img, color::maroon), 2 * 10 + 2 * 4);
  EXPECT_EQ(px(img, 29, 25), color::maroon);
  EXPECT_EQ(px(img, 30, 25), color::white);
  const QImage before = img;
  // Inversion flips every bit: white becomes black, and the green fill (0, 128, 0) becomes 255,
  // 127, 255. A second inversion restores the image exactly.
  dc.invertRect(Rect{0, 0, 16, 16});
  EXPECT_EQ(px(img, 0, 0), color::black);
  EXPECT_EQ(px(img, 5, 5), rgb(255, 127, 255));
  dc.invertRect(Rect{0, 0, 16, 16});
  EXPECT_EQ(img, before);
  // The focus rectangle is a dotted outline drawn by inversion: the corner pixel is set and the
  // next one is not, and drawing it again removes it.
  dc.drawFocusRect(Rect{30, 5, 50, 15});
  EXPECT_GT(countOther(img, color::white), countOther(before, color::white));
  EXPECT_EQ(px(img, 30, 5), color::black);  // dotted from the corner on
  EXPECT_EQ(px(img, 31, 5), color::white);
  dc.drawFocusRect(Rect{30, 5, 50, 15});
  EXPECT_EQ(img, before);
}

TEST(DeviceContext, RegionsFillPaintAndInvert) {
  QImage img = blank();
  DeviceContext dc(img);
  const Region r = Region::rect(5, 5, 15, 15);
  dc.fillRgn(r, Brush(color::red));
  EXPECT_EQ(countColor(img, color::red), 100);
  // With a frame width and height of 1, the region's inner border is painted: 100 pixels minus the
  // 8 by 8 inside leave 36.
  dc.frameRgn(r, Brush(color::blue), 1, 1);
  EXPECT_EQ(countColor(img, color::blue), 36);
  dc.invertRgn(Region::rect(0, 0, 64, 48));
  dc.invertRgn(Region::rect(0, 0, 64, 48));
  // The two full inversions cancel; only 64 red pixels remain because the blue frame covered the
  // outer ring of the red square.
  EXPECT_EQ(countColor(img, color::red), 64);
  dc.setROP2(Rop2::XorPen);
  auto brush = dc.use(Brush(color::white));
  dc.paintRgn(Region::rect(5, 5, 15, 15));
  // Red xored with the white brush gives aqua, so paintRgn uses both the selected brush and the
  // raster mode.
  EXPECT_EQ(px(img, 10, 10), color::aqua);
}

TEST(BlockTransfer, RasterOperationsCombineSourcePatternAndDestination) {
  const ColorRef s = rgb(0xC3, 0x5A, 0x0F);
  const ColorRef d = rgb(0x3C, 0x96, 0xF0);
  const ColorRef p = rgb(0x81, 0x18, 0x7E);
  // Each expected colour is the bitwise formula of its operation on 24-bit colours; a complement
  // is masked to 24 bits so that it does not set the top byte.
  const std::pair<Rop3, ColorRef> cases[] = {
      {Rop3::SrcCopy, s},
      {Rop3::SrcInvert, s ^ d},
      {Rop3::SrcAnd, s & d},
      {Rop3::SrcPaint, s | d},
      {Rop3::NotSrcCopy, ~s & 0xFFFFFF},
      {Rop3::SrcErase, s & ~d & 0xFFFFFF},
      {Rop3::DstInvert, ~d & 0xFFFFFF},
      {Rop3::PatCopy, p},
      {Rop3::PatInvert, p ^ d},
      {Rop3::MergeCopy, p & s},
      {Rop3::Blackness, 0},
      {Rop3::Whiteness, 0xFFFFFF},
  };
  Bitmap source(8, 8, s);
  for (const auto& [rop, want] : cases) {
    QImage img = blank(16, 16, d);
    DeviceContext dc(img);
    DeviceContext mem(source);
    auto brush = dc.use(Brush(p));
    // The 8 by 8 copy lands on 4 to 11: (6,6) must hold the combination, while (12,12) and (3,3),
    // just outside, keep the destination.
    dc.bitBlt(4, 4, 8, 8, mem, 0, 0, rop);
    EXPECT_EQ(px(img, 6, 6), want) << std::hex << unsigned(rop);
    EXPECT_EQ(px(img, 12, 12), d);
    EXPECT_EQ(px(img, 3, 3), d);
  }
  QImage img = blank(16, 16, d);
  DeviceContext dc(img);
  auto brush = dc.use(Brush(p));
  // patBlt combines only brush and destination, so no source is needed; 4 by 4 from the origin
  // ends at (3,3).
  dc.patBlt(0, 0, 4, 4, Rop3::PatInvert);
  EXPECT_EQ(px(img, 3, 3), p ^ d);
  EXPECT_EQ(px(img, 4, 4), d);
}

TEST(BlockTransfer, OverlappingCopyWithinOneImageAndStretching) {
  QImage img = blank(16, 8);
  DeviceContext dc(img);
  for (int x = 0; x < 8; ++x) dc.setPixel(x, 0, rgb(x * 10, 0, 0));
  // Source and destination are one context and overlap by six pixels, so the copy must read each
  // source pixel before it is overwritten; a plain left-to-right copy would repeat the first two
  // values.
  dc.bitBlt(2, 0, 8, 1, dc, 0, 0, Rop3::SrcCopy);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(px(img, x + 2, 0), rgb(x * 10, 0, 0));

  Bitmap src(2, 2);
  DeviceContext mem(src);
  mem.setPixel(0, 0, color::red);
  mem.setPixel(1, 0, color::lime);
  mem.setPixel(0, 1, color::blue);
  mem.setPixel(1, 1, color::black);
  QImage big = blank(8, 8);
  DeviceContext out(big);
  // Scaling 2 by 2 up to 4 by 4 turns each source pixel into a 2 by 2 block, and everything from 4
  // on stays white.
  out.stretchBlt(0, 0, 4, 4, mem, 0, 0, 2, 2, Rop3::SrcCopy);
  EXPECT_EQ(px(big, 0, 0), color::red);
  EXPECT_EQ(px(big, 1, 1), color::red);
  EXPECT_EQ(px(big, 3, 0), color::lime);
  EXPECT_EQ(px(big, 0, 3), color::blue);
  EXPECT_EQ(px(big, 3, 3), color::black);
  EXPECT_EQ(px(big, 4, 4), color::white);
  // A negative width mirrors.
  out.stretchBlt(7, 4, -2, 2, mem, 0, 0, 2, 2, Rop3::SrcCopy);
  // With width -2 at x = 7 the two covered columns are 6 and 7 in reverse, so the red of source
  // column 0 lands at 7 and lime at 6.
  EXPECT_EQ(px(big, 6, 4), color::lime);
  EXPECT_EQ(px(big, 7, 4), color::red);
}

// The masked stretch copy: the key colour of the source leaves the destination as it was; the
// rest is the plain stretched copy, mirrored by a negative extent and clipped like any drawing.
TEST(BlockTransfer, TransparentStretchCopyLeavesTheKeyColourOut) {
  Bitmap src(3, 2);
  DeviceContext mem(src);
  mem.setPixel(0, 0, color::red);
  mem.setPixel(1, 0, color::white);  // the key
  mem.setPixel(2, 0, color::blue);
  mem.setPixel(0, 1, color::white);
  mem.setPixel(1, 1, color::lime);
  mem.setPixel(2, 1, rgb(254, 254, 254));  // next to the key: copied
  const QImage back = noise(16, 12);

  QImage plain = back;
  DeviceContext plainDc(plain);
  plainDc.stretchBlt(2, 2, 6, 4, mem, 0, 0, 3, 2, Rop3::SrcCopy);
  QImage keyed = back;
  DeviceContext keyedDc(keyed);
  // The plain stretched copy of the same source serves as reference: a target pixel inside 2..8 by
  // 2..6 whose stretched source is white must keep the noise, and every other pixel must match the
  // plain copy.
  transparentStretchCopy(mem, keyedDc, Rect{0, 0, 3, 2}, color::white, Rect{2, 2, 8, 6});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool key = px(plain, x, y) == color::white && Rect{2, 2, 8, 6}.contains({x, y});
      ASSERT_EQ(px(keyed, x, y), key ? px(back, x, y) : px(plain, x, y)) << x << "," << y;
    }
  EXPECT_EQ(px(keyed, 7, 5), rgb(254, 254, 254));

  QImage mirrored = blank(8, 8, color::black);
  DeviceContext mirrorDc(mirrored);
  mirrorDc.intersectClipRect(0, 0, 8, 1);
  transparentStretchCopy(mem, mirrorDc, Rect{0, 0, 3, 2}, color::white, Rect{3, 0, 0, 2});
  // As with StretchBlt, the mirrored width of 3 at x = 3 covers the columns 1 to 3.
  EXPECT_EQ(px(mirrored, 0, 0), color::black);
  // Mirrored, source column 2 (blue) goes to column 1 and source column 0 (red) to column 3; the
  // key in source column 1 leaves column 2 black.
  EXPECT_EQ(px(mirrored, 1, 0), color::blue);
  EXPECT_EQ(px(mirrored, 2, 0), color::black);
  EXPECT_EQ(px(mirrored, 3, 0), color::red);
  EXPECT_EQ(px(mirrored, 1, 1), color::black);  // clipped
}
