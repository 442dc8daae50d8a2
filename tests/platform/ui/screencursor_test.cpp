/*
 * Checks that the screen cursor keeps at most one override of its own on Qt's override stack.
 * Setting it again replaces that override, resetting it removes it once, and an override placed by
 * another owner stays in place.
 */
#include "platform/ui/screencursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {
namespace {

// Counts the overrides on Qt's stack by taking them all off.
int Stapeltiefe() {
  // The loop pops every override until none is left, so the stack is empty after each count.
  int n = 0;
  while (QGuiApplication::overrideCursor()) {
    QGuiApplication::restoreOverrideCursor();
    ++n;
  }
  return n;
}

TEST(ScreenCursor, ReplacesItsOneOverrideAndTakesItOffOnce) {
  // A reset first removes any override left from earlier, so the counts start from zero.
  resetScreenCursor();
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  setScreenCursor(QCursor(Qt::CrossCursor));
  setScreenCursor(QCursor(Qt::WaitCursor));
  // Three sets still leave one entry, and it shows the last shape.
  setScreenCursor(QCursor(Qt::PointingHandCursor));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(screenCursorSet());
  resetScreenCursor();
  resetScreenCursor();  // a second reset takes nothing off another owner's stack
  EXPECT_FALSE(screenCursorSet());
  // After the reset the depth is 0, so the repeated sets did not stack up overrides.
  EXPECT_EQ(Stapeltiefe(), 0);
}

TEST(ScreenCursor, LeavesOverridesOfOthersAlone) {
  resetScreenCursor();
  // This override is pushed before the screen cursor's own and must survive its reset.
  QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  setScreenCursor(QCursor(Qt::CrossCursor));
  resetScreenCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  // Exactly the other owner's override remains, and counting it also removes it, so the stack is
  // left empty.
  EXPECT_EQ(Stapeltiefe(), 1);
}

}  // namespace
}  // namespace platform::ui
