/*
 * Tests the colour combo box. SetSelectedColor selects the last item whose colour matches, or
 * none, and keeps the colour exactly as given. The 16 default named items can be extended through
 * OnGetColorNum and OnGetColor, and only a user's choice fires OnClick then OnChange. Drawing is
 * checked too: the swatch and text areas from EintragAufteilen, the effect of PictureWidth, and
 * the rectangle handed to OnDrawItem. Pixel and Zeichnen render one item on white with a black pen
 * and read back RGB values.
 */
#include "wirkon/dialoge/colcombo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>
#include <string>

#include "platform/gdi/syscolors.h"

namespace wirkon::dialoge {
namespace {

using core::RGB;

// Masks off the alpha byte so comparisons see only RGB.
QRgb Pixel(const QImage& bild, int x, int y) { return bild.pixel(x, y) & 0xFFFFFF; }

// One item drawn on white with a black pen, as the list draws it.
QImage Zeichnen(TCustomColorComboBox& box, int index, int breite = 120) {
  QImage bild(breite, 16, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.setPen(Qt::black);
  box.DrawItem(p, index, QRect(0, 0, breite, 16), QStyle::State_None);
  return bild;
}

// Each case starts from blue so that a stale selection cannot pass for the expected one. System
// colour values select the item their current value matches, here black and silver.
TEST(ColCombo, SelectedColorSelectsTheLastMatchingItemOrNone) {
  struct Fall {
    const char* was;
    std::function<void(TColorComboBox&)> vorher;
    TColor farbe;
    int index;
    const char* text;
  };
  // Raises the item count to 17 and makes item 16 black too, so black matches both item 0 and item
  // 16, and the last match wins.
  auto nachtschwarz = [](TColorComboBox& b) {
    b.OnGetColorNum = [](TCustomColorComboBox*, int& n) { n = 17; };
    b.OnGetColor = [](TCustomColorComboBox*, int i, QString& name, TColor& f) {
      if (i == 16) name = "Nachtschwarz", f = RGB(0, 0, 0);
    };
    b.Loaded();
  };
  const Fall faelle[] = {
      {"clBlack", {}, RGB(0, 0, 0), 0, "Schwarz"},
      {"red", {}, RGB(255, 0, 0), 9, "Rot"},
      {"white, the last item", {}, RGB(255, 255, 255), 15, "Weiß"},
      {"RGB 1, 2, 3", {}, RGB(1, 2, 3), -1, ""},
      {"window-text system colour",
       {},
       platform::gdi::systemColorValue(platform::gdi::syscolor::windowText),
       0,
       "Schwarz"},
      {"button-face system colour",
       {},
       platform::gdi::systemColorValue(platform::gdi::syscolor::btnFace),
       8,
       "Silbern"},
      {"black twice: the last wins", nachtschwarz, RGB(0, 0, 0), 16, "Nachtschwarz"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TColorComboBox box;
    if (f.vorher) f.vorher(box);
    box.SetSelectedColor(RGB(0, 0, 255));
    box.SetSelectedColor(f.farbe);
    EXPECT_EQ(box.SelectedColor(), f.farbe);  // kept as given, system colours too
    EXPECT_EQ(box.currentIndex(), f.index);
    EXPECT_EQ(box.currentText().toStdString(), f.text);
  }
}

// With 18 items, item 17 lies past the table and has no OnGetColor handler, so it is black with an
// empty name. Loaded refills the list and keeps navy, item 4, selected.
TEST(ColCombo, ItemsAndNames) {
  TColorComboBox box;
  ASSERT_EQ(box.count(), 16);
  EXPECT_EQ(box.itemText(2).toStdString(), "Grün");
  EXPECT_EQ(box.itemText(14).toStdString(), "Türkis");
  EXPECT_EQ(Farbname(RGB(128, 0, 128)).toStdString(), "Purpurn");
  EXPECT_EQ(Farbname(RGB(1, 2, 3)).toStdString(), "eine Farbe");

  // More items than the table without an OnGetColor handler: black and no name.
  box.OnGetColorNum = [](TCustomColorComboBox*, int& n) { n = 18; };
  box.SetSelectedColor(RGB(0, 0, 128));
  box.Loaded();
  ASSERT_EQ(box.count(), 18);
  EXPECT_EQ(box.itemText(17), QString());
  TColor f = RGB(9, 9, 9);
  QString name = "x";
  box.GetColor(17, f, name);
  EXPECT_EQ(f, RGB(0, 0, 0));
  EXPECT_EQ(name, QString());
  EXPECT_EQ(box.currentIndex(), 4);  // the list was refilled with the colour still selected
}

// Setting a colour in code fires no event, even when switching to a colour that no item has and
// back; a key press moves from item 8 to item 9 and fires Click then Change, each already seeing
// the new colour.
TEST(ColCombo, ChoosingSetsTheColourBeforeTheChangeEventSettingInCodeFiresNone) {
  TColorComboBox box;
  std::vector<std::string> ereignisse;
  box.OnClick = [&](TCustomColorComboBox* b) {
    ereignisse.push_back("Click " + std::to_string(b->SelectedColor()));
  };
  box.OnChange = [&](TCustomColorComboBox* b) {
    ereignisse.push_back("Change " + std::to_string(b->SelectedColor()));
  };
  box.SetSelectedColor(RGB(192, 192, 192));
  box.SetSelectedColor(RGB(1, 2, 3));
  box.SetSelectedColor(RGB(192, 192, 192));
  EXPECT_TRUE(ereignisse.empty());

  QTest::keyClick(&box, Qt::Key_Down);  // the user steps from "Silbern" to "Rot"
  EXPECT_EQ(box.currentText().toStdString(), "Rot");
  EXPECT_EQ(box.SelectedColor(), RGB(255, 0, 0));
  const std::string rot = std::to_string(RGB(255, 0, 0));
  EXPECT_EQ(ereignisse, (std::vector<std::string>{"Click " + rot, "Change " + rot}));
}

TEST(ColCombo, DrawsSwatchAndNameWithThePictureWidth) {
  TColorComboBox box;
  // A negative width is ignored, so the default of 32 stays.
  EXPECT_EQ(box.PictureWidth(), 32);
  box.SetPictureWidth(-1);
  EXPECT_EQ(box.PictureWidth(), 32);

  // Swatch from x 3, 32 wide, rows 2 to 13: outline in the pen, inside the colour.
  QImage bild = Zeichnen(box, 9);
  EXPECT_EQ(Pixel(bild, 2, 8), 0xFFFFFFu);
  EXPECT_EQ(Pixel(bild, 3, 8), 0x000000u);
  EXPECT_EQ(Pixel(bild, 4, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(bild, 33, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(bild, 34, 8), 0x000000u);
  EXPECT_EQ(Pixel(bild, 20, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(bild, 20, 2), 0x000000u);
  EXPECT_EQ(Pixel(bild, 20, 3), 0xFF0000u);
  EXPECT_EQ(Pixel(bild, 20, 13), 0x000000u);
  EXPECT_EQ(Pixel(bild, 20, 14), 0xFFFFFFu);
  for (int x = 35; x < 38; ++x)
    for (int y = 0; y < 16; ++y) EXPECT_EQ(Pixel(bild, x, y), 0xFFFFFFu) << x << "," << y;

  // The swatch spans x 3 to 34 and rows 2 to 13, a three-pixel gap follows, and text starts at x
  // 38 with width 79 in a 120 rectangle. For text 10 high in a row 16 high, the top is (16 - 10) /
  // 2 = 3.
  const TEintragsflaechen mit = EintragAufteilen(QRect(0, 0, 120, 16), 32, 10);
  ASSERT_TRUE(mit.Farbfeld);
  EXPECT_EQ(*mit.Farbfeld, QRect(3, 2, 32, 12));
  EXPECT_EQ(mit.Textbereich, QRect(38, 0, 79, 16));
  EXPECT_EQ(mit.TextOben, 3);

  // Width 0: no swatch, the text from x 3.
  box.SetPictureWidth(0);
  const TEintragsflaechen ohne = EintragAufteilen(QRect(0, 0, 120, 16), box.PictureWidth(), 10);
  EXPECT_FALSE(ohne.Farbfeld);
  EXPECT_EQ(ohne.Textbereich.left(), 3);
  bild = Zeichnen(box, 9);
  int links = -1;
  for (int x = 0; x < bild.width() && links < 0; ++x)
    for (int y = 0; y < 16; ++y)
      if (Pixel(bild, x, y) != 0xFFFFFFu) {
        EXPECT_NE(Pixel(bild, x, y), 0xFF0000u);
        links = x;
        break;
      }
  EXPECT_GE(links, 3);
  EXPECT_LT(links, 10);
}

// The handler receives the item rectangle exactly as passed, not the text area inside it.
TEST(ColCombo, OnDrawItemFollowsWithTheRectangleAsPassed) {
  TColorComboBox box;
  QRect gesehen;
  int index = -1;
  box.OnDrawItem = [&](TCustomColorComboBox*, QPainter&, int i, const QRect& r, QStyle::State) {
    index = i;
    gesehen = r;
  };
  Zeichnen(box, 5, 90);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(gesehen, QRect(0, 0, 90, 16));
}

}  // namespace
}  // namespace wirkon::dialoge
