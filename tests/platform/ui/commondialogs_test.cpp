/*
 * Checks the colour and font choosers in two modes. With the shared script active, each call takes
 * the next queued answer, an empty queue gives no choice, and every call logs the value it started
 * from. With the script off, the real Qt dialogs run, and a zero-delay timer accepts or rejects
 * them from inside their own modal loop.
 */
#include "platform/ui/commondialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>

#include "platform/ui/messagebox.h"

namespace platform::ui {
namespace {

class CommonDialogs : public ::testing::Test {
 protected:
  // Both scripts are emptied before activation, so no queued answer or logged call from an earlier
  // test is counted here.
  void SetUp() override {
    Script::clear();
    CommonDialogScript::clear();
    Script::activate();
  }
  void TearDown() override {
    // Deactivating leaves the script off for tests that start without this fixture.
    Script::deactivate();
    Script::clear();
    CommonDialogScript::clear();
  }
};

TEST_F(CommonDialogs, ScriptedAnswersInOrderThenCancel) {
  CommonDialogScript::queueColor(gdi::color::red);
  CommonDialogScript::queueColor(std::nullopt);
  EXPECT_EQ(chooseColor(nullptr, gdi::color::white), gdi::color::red);
  EXPECT_EQ(chooseColor(nullptr, gdi::color::blue), std::nullopt);
  EXPECT_EQ(chooseColor(nullptr, gdi::color::lime), std::nullopt);  // nothing queued
  // The log holds the start colour of every call, the third included, even though no answer was
  // queued for it.
  EXPECT_EQ(CommonDialogScript::colorCalls(),
            (std::vector<gdi::ColorRef>{gdi::color::white, gdi::color::blue, gdi::color::lime}));

  const FontChoice start{"MS Sans Serif", 8, true};
  FontChoice neu = start;
  neu.face = "Arial";
  neu.color = gdi::color::red;
  CommonDialogScript::queueFont(neu);
  // The whole queued choice comes back, with the changed face and colour, not the start it was
  // called with.
  EXPECT_EQ(chooseFont(nullptr, start), neu);
  EXPECT_EQ(chooseFont(nullptr, start), std::nullopt);
  // Both calls log the same start, including the one that found the queue empty.
  EXPECT_EQ(CommonDialogScript::fontCalls(), (std::vector<FontChoice>{start, start}));
}

// Without the script the real dialogs run; confirming them unchanged gives back what they
// started from, the face name as the program knows it included.
TEST_F(CommonDialogs, RealDialogsConfirmedUnchangedGiveBackTheStart) {
  Script::deactivate();
  // A single-shot timer fires once, so it is armed again before each dialog; with zero delay it
  // runs only when the dialog's modal loop processes events, and by then the dialog is the active
  // modal widget.
  auto bestaetigen = [] {
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
  };
  const FontChoice start{"MS Sans Serif", 10, false, true, true, false, gdi::color::navy};
  bestaetigen();
  EXPECT_EQ(chooseFont(nullptr, start), start);
  bestaetigen();
  EXPECT_EQ(chooseColor(nullptr, gdi::color::teal), gdi::color::teal);

  // Rejecting instead of accepting must give no colour, even though a start colour was passed.
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  EXPECT_EQ(chooseColor(nullptr, gdi::color::teal), std::nullopt);
}

}  // namespace
}  // namespace platform::ui
