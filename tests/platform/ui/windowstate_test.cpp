#include "platform/ui/windowstate.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>

#include "platform/ui/placement.h"
#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

// Counts the window's state changes.
class StateChanges : public QObject {
 public:
  explicit StateChanges(QWidget& w) { w.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange) ++count;
    return false;
  }
};

// Maximises `w` (shown at 300 x 200) and gives its maximised size.
QSize maximise(QWidget& w) {
  w.showMaximized();
  EXPECT_TRUE(qubtest::waitFor([&] { return w.size() != QSize(300, 200); }));
  return w.size();
}

bool shown(QWidget& w, const QSize& size) {
  return qubtest::waitFor([&] { return w.size() == size; });
}

TEST(WindowState, ANormalWindowTakesTheGeometryAtOnce) {
  QWidget w;
  w.setGeometry(50, 60, 300, 200);
  w.show();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.isVisible(); }));
  setNormalGeometry(w, {30, 40}, {407, 245});
  EXPECT_EQ(w.pos(), QPoint(30, 40));
  EXPECT_EQ(w.size(), QSize(407, 245));
}

TEST(WindowState, AMaximisedWindowStaysMaximisedAndTakesTheGeometryWhenRestored) {
  QWidget w;
  w.setGeometry(50, 60, 300, 200);
  const QSize full = maximise(w);
  StateChanges changes(w);
  setNormalGeometry(w, {10, 20}, {500, 100});
  // The later call wins.
  setNormalGeometry(w, {30, 40}, {407, 245});
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.isMaximized());
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(w.size(), full);

  w.showNormal();
  ASSERT_TRUE(shown(w, QSize(407, 245)));
  EXPECT_EQ(w.pos(), QPoint(30, 40));

  // Once only: a size of the user's own survives the next maximise and restore.
  w.resize(333, 222);
  w.showMaximized();
  ASSERT_TRUE(shown(w, full));
  w.showNormal();
  EXPECT_TRUE(shown(w, QSize(333, 222)));
}

TEST(WindowState, AMinimisedWindowTakesTheGeometryWhenRestored) {
  QWidget w;
  w.setGeometry(50, 60, 300, 200);
  w.show();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.isVisible(); }));
  w.showMinimized();
  setNormalGeometry(w, {30, 40}, {407, 245});
  EXPECT_TRUE(w.isMinimized());
  w.showNormal();
  EXPECT_TRUE(shown(w, QSize(407, 245)));
  EXPECT_EQ(w.pos(), QPoint(30, 40));
}

// A size kept on the screen is held like any normal geometry: a minimised window is not resized
// behind the user's back either.
TEST(WindowState, AMinimisedWindowTakesASizeForTheScreenWhenRestored) {
  QWidget w;
  w.setGeometry(50, 60, 300, 200);
  w.show();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.isVisible(); }));
  w.showMinimized();
  takeStoredSize(w, {407, 245});
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.isMinimized());
  EXPECT_EQ(w.size(), QSize(300, 200));
  w.showNormal();
  EXPECT_TRUE(shown(w, QSize(407, 245)));
}

// A stored size whose frame covers the free area was a maximised one, no normal size: a window not
// shown yet is maximised as it is, and its restore gives it back its own size.
TEST(WindowState, AWindowNotShownYetKeepsItsOwnSizeForTheRestoreFromAMaximisedStoredSize) {
  QWidget w;
  w.setGeometry(50, 60, 300, 200);
  takeStoredSize(w, freeArea(w).size() + QSize(8, 8));
  EXPECT_TRUE(w.isMaximized());
  w.show();
  ASSERT_TRUE(qubtest::waitFor([&] { return w.isVisible() && w.size() != QSize(300, 200); }));

  w.showNormal();
  EXPECT_TRUE(shown(w, QSize(300, 200))) << w.width() << "x" << w.height();
}

}  // namespace
}  // namespace platform::ui
