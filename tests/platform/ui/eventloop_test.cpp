// Waits that an end interrupts, and the end of modal loops: dialogs and popup menus that are open
// when it comes, and dialogs that show while it lasts.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <memory>

#include "platform/ui/eventloop.h"
#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

// The waits under way return, the inner and the one around it; a wait begun afterwards runs its
// whole time.
TEST(EventLoop, InterruptedWaitsReturnAndLaterOnesRunTheirTime) {
  QElapsedTimer clock;
  clock.start();
  bool innerReturned = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [] { interruptWaits(); });
    EXPECT_FALSE(processEventsUntil([] { return false; }, qubtest::scaledMs(10000)));
    innerReturned = true;
  });
  EXPECT_FALSE(processEventsUntil([] { return false; }, qubtest::scaledMs(10000)));
  EXPECT_TRUE(innerReturned);
  EXPECT_LT(clock.elapsed(), qubtest::scaledMs(5000));

  clock.restart();
  EXPECT_FALSE(processEventsUntil([] { return false; }, 100));
  EXPECT_GE(clock.elapsed(), 100);
}

// Runs a modal loop; one that nothing ends gives `timedOut` after a time instead of hanging.
int limitedExec(QDialog& dialog, int timedOut) {
  QTimer::singleShot(qubtest::scaledMs(10000), &dialog,
                     [&dialog, timedOut] { dialog.done(timedOut); });
  return dialog.exec();
}

TEST(EventLoop, ModalLoopsEndCancelsDialogsWhileItLasts) {
  constexpr int kTimedOut = 42;
  std::unique_ptr<ModalLoopsEnd> end;
  QDialog open;
  QTimer::singleShot(0, &open, [&] { end = std::make_unique<ModalLoopsEnd>(); });
  EXPECT_EQ(limitedExec(open, kTimedOut), QDialog::Rejected);
  // One that a command opens after the end began.
  QDialog later;
  EXPECT_EQ(limitedExec(later, kTimedOut), QDialog::Rejected);
  end.reset();
  QDialog afterwards;
  QTimer::singleShot(0, &afterwards, &QDialog::accept);
  EXPECT_EQ(limitedExec(afterwards, kTimedOut), QDialog::Accepted);
}

TEST(EventLoop, ModalLoopsEndClosesAnOpenPopupMenu) {
  QMenu menu;
  menu.addAction(QStringLiteral("Eintrag"));
  std::unique_ptr<ModalLoopsEnd> end;
  bool timedOut = false;
  QTimer::singleShot(0, &menu, [&] { end = std::make_unique<ModalLoopsEnd>(); });
  QTimer::singleShot(qubtest::scaledMs(10000), &menu, [&] {
    timedOut = true;
    menu.close();
  });
  EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
  EXPECT_FALSE(timedOut);
}

}  // namespace
}  // namespace platform::ui
