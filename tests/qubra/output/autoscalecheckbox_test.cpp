// The autoscale box: its picture pixel by pixel through the GDI layer (frame, locked interior,
// cross and the three mode glyphs, with GDI's line ends), and its mouse presses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <map>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/output/autoscalecheckbox.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;

// S button shadow, D 3D dark shadow, L 3D light, G button highlight, W window, R red, B black.
const TAutoScaleFarben kFarben = {gdi::rgb(128, 128, 128), gdi::rgb(64, 64, 64),
                                  gdi::rgb(192, 192, 192), gdi::rgb(250, 250, 250),
                                  gdi::rgb(255, 255, 255)};

std::vector<std::string> zeichnen(bool locked, bool autoScale, TAutoScaleMode mode) {
  QImage bild(26, 13, QImage::Format_RGB32);
  bild.fill(QColor(1, 2, 3));
  gdi::DeviceContext dc(bild);
  AutoScaleCheckBoxZeichnen(dc, kFarben, locked, autoScale, mode);
  const std::map<gdi::ColorRef, char> namen = {
      {kFarben.Schatten, 'S'}, {kFarben.DunklerSchatten, 'D'}, {kFarben.Licht, 'L'},
      {kFarben.Glanz, 'G'},    {kFarben.Fenster, 'W'},         {gdi::rgb(255, 0, 0), 'R'},
      {gdi::rgb(0, 0, 0), 'B'}};
  std::vector<std::string> zeilen;
  for (int y = 0; y < 13; ++y) {
    std::string z;
    for (int x = 0; x < 26; ++x) {
      const auto it = namen.find(dc.getPixel(x, y));
      z += it == namen.end() ? '?' : it->second;
    }
    zeilen.push_back(z);
  }
  return zeilen;
}

struct Bild {
  bool locked, autoScale;
  TAutoScaleMode mode;
  std::vector<std::string> erwartet;
};

TEST(AutoScaleCheckBox, PicturePixelByPixel) {
  const std::vector<Bild> faelle = {
      // Manual row: an empty left box, the grey "n".
      {false,
       false,
       cbNormal,
       {"SSSSSSSSSSSSGSSSSSSSSSSSSG", "SDDDDDDDDDDLGSDDDDDDDDDDLG", "SDWWWWWWWWWLGSDWWWWWWWWWLG",
        "SDWWWWWWWWWLGSDWWWWWWWWWLG", "SDWWWWWWWWWLGSDWWSWSSWWWLG", "SDWWWWWWWWWLGSDWWSSWWSWWLG",
        "SDWWWWWWWWWLGSDWWSWWWSWWLG", "SDWWWWWWWWWLGSDWWSWWWSWWLG", "SDWWWWWWWWWLGSDWWSWWWSWWLG",
        "SDWWWWWWWWWLGSDWWSWWWSWWLG", "SDWWWWWWWWWLGSDWWWWWWWWWLG", "SLLLLLLLLLLLGSLLLLLLLLLLLG",
        "GGGGGGGGGGGGGGGGGGGGGGGGGG"}},
      // Locked and autoscaled: red interiors, the cross, a black "0".
      {true,
       true,
       cbZero,
       {"SSSSSSSSSSSSGSSSSSSSSSSSSG", "SDDDDDDDDDDLGSDDDDDDDDDDLG", "SDRBRRRRRBRLGSDRRRRRRRRRLG",
        "SDRBBRRRBBRLGSDRRRBBBRRRLG", "SDRBBBRBBBRLGSDRRBRRRBRRLG", "SDRRBBBBBRRLGSDRRBRRRBRRLG",
        "SDRRRBBBRRRLGSDRRBRRRBRRLG", "SDRRBBBBBRRLGSDRRBRRRBRRLG", "SDRBBBRBBBRLGSDRRBRRRBRRLG",
        "SDRBBRRRBBRLGSDRRRBBBRRRLG", "SDRBRRRRRBRLGSDRRRRRRRRRLG", "SLLLLLLLLLLLGSLLLLLLLLLLLG",
        "GGGGGGGGGGGGGGGGGGGGGGGGGG"}},
      // Symmetric: the black "±".
      {false,
       true,
       cbPlusMinus,
       {"SSSSSSSSSSSSGSSSSSSSSSSSSG", "SDDDDDDDDDDLGSDDDDDDDDDDLG", "SDWBWWWWWBWLGSDWWWWWWWWWLG",
        "SDWBBWWWBBWLGSDWWWWBWWWWLG", "SDWBBBWBBBWLGSDWWWWBWWWWLG", "SDWWBBBBBWWLGSDWWBBBBBWWLG",
        "SDWWWBBBWWWLGSDWWWWBWWWWLG", "SDWWBBBBBWWLGSDWWWWBWWWWLG", "SDWBBBWBBBWLGSDWWWWWWWWWLG",
        "SDWBBWWWBBWLGSDWWBBBBBWWLG", "SDWBWWWWWBWLGSDWWWWWWWWWLG", "SLLLLLLLLLLLGSLLLLLLLLLLLG",
        "GGGGGGGGGGGGGGGGGGGGGGGGGG"}},
  };
  for (const Bild& b : faelle) {
    const auto bild = zeichnen(b.locked, b.autoScale, b.mode);
    for (std::size_t y = 0; y < bild.size(); ++y)
      EXPECT_EQ(bild[y], b.erwartet[y]) << "row " << y << " mode " << b.mode;
  }
}

class AutoScaleCheckBoxMaus : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    box.OnChanged = [this](TAutoScaleCheckBox* b) { gemeldet.push_back(b->Flags()); };
    box.show();
  }
  void druecken(Qt::MouseButton knopf, int x) { QTest::mousePress(&box, knopf, {}, QPoint(x, 6)); }
  TAutoScaleCheckBox box;
  std::vector<std::int32_t> gemeldet;
};

TEST_F(AutoScaleCheckBoxMaus, PressesChangeAndReportEveryTime) {
  EXPECT_EQ(box.size(), QSize(26, 13));
  druecken(Qt::LeftButton, 20);  // mode without autoscaling: no change, but reported
  druecken(Qt::LeftButton, 12);  // the last pixel of the left box
  druecken(Qt::LeftButton, 13);
  druecken(Qt::LeftButton, 25);
  druecken(Qt::LeftButton, 25);
  druecken(Qt::RightButton, 3);
  EXPECT_EQ(gemeldet, (std::vector<std::int32_t>{0, 1, 257, 513, 1, 129}));
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(AutoScaleCheckBoxMaus, LockedBoxAsksBeforeSwitchingOn) {
  box.SetLocked(true);
  ui::Script::queueAnswer(ui::IDNO);
  druecken(Qt::LeftButton, 4);
  EXPECT_FALSE(box.AutoScale());
  ui::Script::queueAnswer(ui::IDYES);
  druecken(Qt::LeftButton, 4);
  EXPECT_TRUE(box.AutoScale());
  // Switching off asks nothing.
  druecken(Qt::LeftButton, 4);
  EXPECT_FALSE(box.AutoScale());
  EXPECT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(gemeldet, (std::vector<std::int32_t>{128, 129, 128}));
}

TEST_F(AutoScaleCheckBoxMaus, SecondPressOfADoubleClickIsNoPress) {
  QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(4, 6));
  QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(4, 6));
  QMouseEvent doppelt(QEvent::MouseButtonDblClick, QPointF(4, 6), box.mapToGlobal(QPointF(4, 6)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &doppelt);
  // The double click's first press toggles once; its second press does nothing.
  EXPECT_EQ(gemeldet.size(), 1u);
  EXPECT_TRUE(box.AutoScale());
}

}  // namespace
}  // namespace qubra
