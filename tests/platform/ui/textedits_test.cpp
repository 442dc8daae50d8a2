#include "platform/ui/textedits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::ui {
namespace {

// Types the text character by character, as the keyboard delivers it.
void tippen(QLineEdit& e, const QString& text) {
  for (QChar c : text) {
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&e, &druck);
  }
}

TEST(TextEdits, RefusesCharactersOutsideCp1252AndCapsTheLength) {
  QLineEdit e;
  restrictToCp1252(&e, 5);
  tippen(e, QString::fromUtf8("Ä€"));  // both have CP1252 bytes
  tippen(e, QString::fromUtf8("α"));   // Greek alpha has none
  EXPECT_EQ(e.text(), QString::fromUtf8("Ä€"));
  tippen(e, "abcdef");
  EXPECT_EQ(e.text(), QString::fromUtf8("Ä€abc"));

  // A paste with one bad character is refused whole.
  e.clear();
  QApplication::clipboard()->setText(QString::fromUtf8("ab→c"));
  e.paste();
  EXPECT_EQ(e.text(), QString());

  // Text set in code stays as it is.
  e.setText(QString::fromUtf8("→"));
  EXPECT_EQ(e.text(), QString::fromUtf8("→"));
}

TEST(TextEdits, Cp1252Check) {
  EXPECT_TRUE(isCp1252Text(QString::fromUtf8("Grüße 5€ ‰")));
  EXPECT_FALSE(isCp1252Text(QString::fromUtf8("x😀")));
  EXPECT_FALSE(isCp1252Text(QString::fromUtf8("Ω")));
  EXPECT_TRUE(isCp1252Text(QString()));
}

}  // namespace
}  // namespace platform::ui
