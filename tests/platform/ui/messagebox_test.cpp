/*
 * Checks message boxes, beeps and help calls under the script, which returns queued answers and
 * logs each box with its caption, icon, buttons, text and answer. It also runs one real
 * QMessageBox, answered from a timer inside its loop, and checks event processing until a flag
 * changes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/eventloop.h"
#include "platform/ui/messagebox.h"

using namespace platform::ui;

class MessageBox : public ::testing::Test {
 protected:
  // The script is activated before it is cleared; TearDown only deactivates it, and the next SetUp
  // empties the logs.
  void SetUp() override {
    Script::activate();
    Script::clear();
  }
  void TearDown() override { Script::deactivate(); }
};

TEST_F(MessageBox, ScriptedYesNoCancelGivesEachAnswer) {
  // Each answer is queued just before its box, so every call returns the one it is paired with.
  for (int answer : {IDYES, IDNO, IDCANCEL}) {
    Script::queueAnswer(answer);
    EXPECT_EQ(confirmBox(nullptr, "Qubra",
                         "Wollen Sie die Änderungen des aktuellen Projektes speichern ?",
                         Buttons::YesNoCancel),
              answer);
  }
  ASSERT_EQ(Script::boxes().size(), 3u);
  EXPECT_EQ(Script::boxes()[1].caption, "Qubra");
  EXPECT_EQ(Script::boxes()[1].icon, Icon::Question);
  EXPECT_EQ(Script::boxes()[1].buttons, Buttons::YesNoCancel);
  // The log records the answer the box returned, not only what was shown.
  EXPECT_EQ(Script::boxes()[1].answer, IDNO);
}

TEST_F(MessageBox, EveryKindIsLoggedWithItsIcon) {
  errorBox(nullptr, "Fehler", "e");
  informationBox(nullptr, "Information", "i");
  warningBox(nullptr, "Warnung", "w");
  EXPECT_EQ(confirmBox(nullptr, "Frage", "q", Buttons::OkCancel),
            IDOK);  // default when none queued
  const auto& boxes = Script::boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].icon, Icon::Error);
  EXPECT_EQ(boxes[1].icon, Icon::Information);
  EXPECT_EQ(boxes[2].icon, Icon::Warning);
  EXPECT_EQ(boxes[3].text, "q");
}

TEST_F(MessageBox, BeepsAndHelpAreRecorded) {
  messageBeep(0x30);
  winHelp(nullptr, "QUBHLP.HLP", 1, 42);
  ASSERT_EQ(Script::beeps().size(), 1u);
  // The beep type and the help data are logged exactly as passed.
  EXPECT_EQ(Script::beeps()[0], 0x30u);
  ASSERT_EQ(Script::helpCalls().size(), 1u);
  EXPECT_EQ(Script::helpCalls()[0].data, 42u);
}

// This suite does not use the fixture, so it switches the script off itself.
TEST(MessageBoxReal, ShowsGermanButtonsAndMapsTheAnswer) {
  Script::deactivate();
  QStringList texts;
  // Answer the real modal box from inside its own loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    // Clicking the No button must map to the program's IDNO value.
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(messageBox(nullptr, "Qubra", "Speichern?", Buttons::YesNoCancel, Icon::Question), IDNO);
  EXPECT_TRUE(texts.contains("&Ja")) << texts.join(",").toStdString();
  EXPECT_TRUE(texts.contains("&Nein")) << texts.join(",").toStdString();
  EXPECT_TRUE(texts.contains("Abbrechen")) << texts.join(",").toStdString();
}

TEST(EventLoop, ProcessesEventsUntilTheFlagChanges) {
  bool flag = false;
  QTimer::singleShot(10, [&] { flag = true; });
  // Returns true once the timer sets the flag, about 10 ms in.
  EXPECT_TRUE(processEventsUntilFlag(flag));
  bool never = false;
  // A flag that never changes makes the call return false instead of waiting forever.
  EXPECT_FALSE(processEventsUntilFlag(never, true, 30));
}
