// The dialogs' spin edit as the user types into it: what it takes and the value it reads.
#include "qubra/frame/spinedit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace qubra {
namespace {

TEST(SpinEdit, TypedTextAndValueRead) {
  struct Fall {
    SpinEdit::Typing typing;
    int minimum, maximum;
    const char* getippt;
    const char* text;  // what the edit then holds
    int wert;
  };
  using T = SpinEdit::Typing;
  const Fall faelle[] = {
      {T::DigitsOnly, 0, 255, "300", "300", 255},  // read clamped, never past one byte
      {T::DigitsOnly, 0, 255, "", "", 0},
      {T::DigitsOnly, 0, 255, "4711", "471", 255},  // a fourth character is refused
      {T::DigitsOnly, 0, 255, "1a2", "12", 12},     // other characters are refused
      {T::DigitsOnly, 0, 255, "-5", "5", 5},
      {T::AnyText, 1, 999, "ab", "ab", 1},  // any text; no number reads as the minimum
      {T::AnyText, 1, 999, "-5", "-5", 1},
      {T::AnyText, 1, 999, "25", "25", 25},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    SpinEdit feld(nullptr, f.minimum, f.maximum, f.typing);
    feld.setValue(f.minimum + 7);
    feld.edit()->selectAll();
    QTest::keyClick(&feld, Qt::Key_Delete);
    QTest::keyClicks(&feld, QString::fromLatin1(f.getippt));
    EXPECT_EQ(feld.edit()->text(), QString::fromLatin1(f.text));
    EXPECT_EQ(feld.value(), f.wert);
  }
}

}  // namespace
}  // namespace qubra
