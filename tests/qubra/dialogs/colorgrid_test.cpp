// The 16-colour grid as the user clicks it and as a dialog sets it: every cell's colour, the
// change handler, the cells drawn in their colours and a colour outside the grid.
#include "qubra/dialogs/colorgrid.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <vector>

#include "platform/gdi/gdiobjects.h"

namespace qubra {
namespace {

// The standard colours, row by row.
const std::vector<TFarbe> kErwartet = {
    RGBFarbe(0, 0, 0),       RGBFarbe(128, 0, 0),   RGBFarbe(0, 128, 0),   RGBFarbe(128, 128, 0),
    RGBFarbe(0, 0, 128),     RGBFarbe(128, 0, 128), RGBFarbe(0, 128, 128), RGBFarbe(192, 192, 192),
    RGBFarbe(128, 128, 128), RGBFarbe(255, 0, 0),   RGBFarbe(0, 255, 0),   RGBFarbe(255, 255, 0),
    RGBFarbe(0, 0, 255),     RGBFarbe(255, 0, 255), RGBFarbe(0, 255, 255), RGBFarbe(255, 255, 255),
};

TEST(ColorGrid, EveryCellByClickAndByColour) {
  ColorGrid g;
  ASSERT_EQ(g.size(), QSize(96, 96));
  int aenderungen = 0;
  g.onChange = [&] { ++aenderungen; };
  const QImage bild = g.grab().toImage();
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const QPoint mitte(i % 4 * 24 + 12, i / 4 * 24 + 12);
    EXPECT_EQ(g.cellAt(mitte), i);
    // Unselected, the cell shows its colour.
    EXPECT_EQ(platform::gdi::fromQRgb(bild.pixel(mitte)), kErwartet[i]);

    // Only the left button chooses.
    g.setSelectedIndex(-1);
    aenderungen = 0;
    QTest::mouseClick(&g, Qt::RightButton, {}, mitte);
    EXPECT_EQ(g.selectedIndex(), -1);
    QTest::mouseClick(&g, Qt::LeftButton, {}, mitte);
    EXPECT_EQ(g.selectedIndex(), i);
    EXPECT_EQ(g.selectedColor(), kErwartet[i]);
    EXPECT_EQ(aenderungen, 1);

    // Set in code, the colour selects its cell and the handler runs as for a click.
    g.setSelectedIndex(-1);
    aenderungen = 0;
    g.setSelectedColor(kErwartet[i]);
    EXPECT_EQ(g.selectedIndex(), i);
    EXPECT_EQ(aenderungen, 1);
    // The same selection again is no change.
    g.setSelectedColor(kErwartet[i]);
    EXPECT_EQ(aenderungen, 1);
  }
}

TEST(ColorGrid, ColourOutsideTheGridSelectsNoCell) {
  ColorGrid g;
  g.setSelectedColor(RGBFarbe(255, 0, 0));
  int aenderungen = 0;
  g.onChange = [&] { ++aenderungen; };
  for (const TFarbe f : {RGBFarbe(10, 20, 30), RGBFarbe(1, 1, 1), TFarbe{0xFFFFFFFF}}) {
    g.setSelectedColor(RGBFarbe(255, 0, 0));
    aenderungen = 0;
    g.setSelectedColor(f);
    EXPECT_EQ(g.selectedIndex(), -1) << f;
    EXPECT_EQ(aenderungen, 1) << f;
  }
  EXPECT_EQ(ColorGrid::indexOf(RGBFarbe(10, 20, 30)), -1);
  EXPECT_EQ(g.cellAt(QPoint(96, 10)), -1);
}

}  // namespace
}  // namespace qubra
