#include "platform/ui/placement.h"
#include "platform/ui/windowstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

TEST(Placement, CentresTheOuterFrameWithHalvesTowardZeroOnTheScreen) {
  const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint o = frei.topLeft();
  struct Fall {
    const char* was;
    QRect owner;
    QSize window;
    QPoint expected;
  };
  const Fall faelle[] = {
      {"inside", {o + QPoint(100, 50), QSize(501, 401)}, {200, 100}, o + QPoint(250, 200)},
      {"as large", {o, QSize(640, 480)}, {640, 480}, o},
      // Larger than the owner: the negative half is rounded toward zero, not down.
      {"larger", {o + QPoint(200, 200), QSize(100, 100)}, {301, 201}, o + QPoint(100, 150)},
      // An owner that waits off the screen, up to a corner: the frame stays on the screen.
      {"owner off the top left", {o - QPoint(855, 419), QSize(950, 466)}, {345, 121}, o},
      {"owner off the bottom right",
       {frei.bottomRight() - QPoint(50, 40), QSize(400, 300)},
       {200, 100},
       frei.bottomRight() - QPoint(199, 99)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    QWidget owner, window;
    owner.setGeometry(f.owner);
    window.resize(f.window);
    window.move(7, 9);
    centerOver(window, owner);
    EXPECT_EQ(window.frameGeometry().topLeft(), f.expected);
    EXPECT_EQ(window.size(), f.window);
  }
}

TEST(Placement, FitsAFrameIntoTheFreeArea) {
  const QRect frei(0, 0, 1280, 1005);  // a 1280 x 1024 screen with a panel of 19 at the bottom
  struct Fall {
    const char* was;
    QRect frame;
    QRect expected;
  } faelle[] = {
      {"inside stays", {100, 50, 800, 600}, {100, 50, 800, 600}},
      {"filling it exactly stays", {0, 0, 1280, 1005}, {0, 0, 1280, 1005}},
      {"the maximised size stored, opened at (252, 272): moved to the corner",
       {252, 272, 1280, 1005},
       {0, 0, 1280, 1005}},
      {"larger than the area: shrunk to it", {-40, -30, 2000, 1500}, {0, 0, 1280, 1005}},
      {"over the right and bottom edges: moved back", {900, 800, 500, 300}, {780, 705, 500, 300}},
      {"over the left and top edges: moved back", {-50, -20, 300, 200}, {0, 0, 300, 200}},
      {"too wide only: narrowed, top kept", {600, 100, 1300, 400}, {0, 100, 1280, 400}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_EQ(fitInto(f.frame, frei), f.expected);
    // The area need not start at the origin: a panel at the top or a second screen.
    EXPECT_EQ(fitInto(f.frame.translated(1280, 19), frei.translated(1280, 19)),
              f.expected.translated(1280, 19));
  }
  // No screen known: left as it is.
  EXPECT_EQ(fitInto({252, 272, 1280, 1005}, QRect()), QRect(252, 272, 1280, 1005));
}

TEST(Placement, AStoredSizeStaysOnTheScreenAndAMaximisedWindowStaysSo) {
  const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
  // Too wide only: no maximised size, narrowed onto the screen.
  const QSize zuBreit(frei.width() + 100, frei.height() / 2);
  QWidget w;
  w.setGeometry(frei.left() + frei.width() / 3, frei.top() + frei.height() / 3, 200, 100);
  w.show();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }));
  takeStoredSize(w, zuBreit);
  EXPECT_FALSE(w.isMaximized());
  EXPECT_TRUE(frei.contains(w.frameGeometry())) << w.frameGeometry().x();
  takeStoredSize(w, {300, 200});
  EXPECT_EQ(w.size(), QSize(300, 200));
  EXPECT_TRUE(frei.contains(w.frameGeometry()));

  w.showMaximized();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.isMaximized() && w.size() != QSize(300, 200); }));
  const QSize maximiert = w.size();
  takeStoredSize(w, {250, 150});
  QApplication::processEvents();
  EXPECT_TRUE(w.isMaximized());
  EXPECT_EQ(w.size(), maximiert);
  w.showNormal();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.size() == QSize(250, 150); })) << w.width();
  EXPECT_TRUE(frei.contains(w.frameGeometry()));
}

}  // namespace
}  // namespace platform::ui
