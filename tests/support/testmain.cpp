// Test entry: every case in a fresh scratch environment (see testenv), under a headless
// QApplication with German texts and dialogs as wide as their captions, as the programs set it up;
// the windows, transport and message script of a case end with it. Compiled a second time with
// QUB_TEST_OWN_DISPLAY for the programs that run under a real display of their own (owndisplay).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "platform/messages/qtpump.h"
#include "platform/messages/station.h"
#include "platform/ui/captionfit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/textedits.h"
#include "platform/ui/translations.h"
#include "platform/ui/uifont.h"
#include "tests/support/testentry.h"

#ifdef QUB_TEST_OWN_DISPLAY
#include "tests/support/owndisplay.h"
#endif

namespace {

std::vector<QPointer<QWidget>> gWindowsBefore;

void caseStart() {
  platform::messages::restartTransport();  // takes the new station
  // The pointer starts where no window of the case can be: a move to the place where an
  // earlier case left it would deliver no event.
  QCursor::setPos(-1, -1);
  gWindowsBefore.clear();
  for (QWidget* w : QApplication::topLevelWidgets()) gWindowsBefore.emplace_back(w);
}

void caseEnd() {
  if (QCoreApplication::instance()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets()) left.emplace_back(w);
    for (const QPointer<QWidget>& w : left) {
      bool before = false;
      for (const QPointer<QWidget>& b : gWindowsBefore) before = before || b == w;
      // Qt's own tool-tip window lives for the whole process.
      if (w && !before && !w->parentWidget() && !w->inherits("QTipLabel")) delete w.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  platform::messages::detachFromQtEventLoop();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  platform::messages::restartTransport();
  platform::ui::Script::deactivate();
  platform::ui::Script::clear();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef QUB_TEST_OWN_DISPLAY
  // Before the scratch environment: every case's environment keeps DISPLAY and the platform.
  const auto display = qubtest::startOwnDisplayUnlessListing();
#endif
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qubtest::setUpScratch({caseStart, caseEnd});
  int result = 0;
  {
    QApplication app(argc, argv);
    platform::ui::installGermanTranslation(app);
    platform::ui::keepCaptionsWhole(app);
    platform::ui::hintApplicationFontFully(app);
    platform::ui::selectEditsOnFocus(app);
    result = RUN_ALL_TESTS();
  }
  qubtest::tearDownScratch();
  return result;
}
