#include "platform/ui/placement.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace platform::ui {
namespace {

TEST(Placement, CentresTheOuterFrameWithHalvesTowardZero) {
  struct Fall {
    QRect owner;
    QSize window;
    QPoint expected;
  };
  const Fall faelle[] = {
      {{100, 50, 801, 601}, {200, 100}, {400, 300}},
      {{0, 0, 640, 480}, {640, 480}, {0, 0}},
      // Larger than the owner: the negative half is rounded toward zero, not down.
      {{10, 10, 100, 100}, {301, 201}, {-90, -40}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.window.width());
    QWidget owner, window;
    owner.setGeometry(f.owner);
    window.resize(f.window);
    window.move(7, 9);
    centerOver(window, owner);
    EXPECT_EQ(window.frameGeometry().topLeft(), f.expected);
    EXPECT_EQ(window.size(), f.window);
  }
}

}  // namespace
}  // namespace platform::ui
