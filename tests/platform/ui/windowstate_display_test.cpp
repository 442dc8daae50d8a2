// The normal geometry of a maximised window under a real window manager, which decides the
// maximised state and the frame itself (tests/support/owndisplay.h).
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/windowstate.h"
#include "tests/support/testenv.h"
#include "tests/support/xwindows.h"

namespace platform::ui {
namespace {

TEST(WindowState, AMaximisedWindowStaysMaximisedAndIsRestoredWhereItWasPlaced) {
  QWidget w;
  w.setGeometry(50, 60, 300, 200);
  w.showMaximized();
  const auto id = static_cast<std::uint32_t>(w.winId());
  ASSERT_TRUE(qubtest::waitFor([&] { return qubtest::managedWindow(id).maximized(); }));
  const QRect full = qubtest::managedWindow(id).outer();
  EXPECT_EQ(full, qubtest::workArea());

  setNormalGeometry(w, {30, 40}, {407, 245});
  ASSERT_TRUE(qubtest::managerCaughtUp());  // it has answered whatever that asked of it
  const qubtest::XWindow held = qubtest::managedWindow(id);
  EXPECT_TRUE(held.maximized()) << held.state.join(' ').toStdString();
  EXPECT_EQ(held.outer(), full);

  // The frame, decorations of the normal state included, starts at the given place.
  w.showNormal();
  ASSERT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.client.size() == QSize(407, 245) && x.outer().topLeft() == QPoint(30, 40);
  })) << qubtest::managedWindow(id).outer().x()
      << "," << qubtest::managedWindow(id).outer().y();
}

}  // namespace
}  // namespace platform::ui
