#include "platform/ui/uifont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

namespace platform::ui {
namespace {

// The first row from the top in which a label of `text` in the application font has a dark
// pixel; -1 when it has none.
int obersteDunkleZeile(const QString& text) {
  QLabel label(text);
  label.setStyleSheet(QStringLiteral("background: white; color: black"));
  label.adjustSize();
  const QImage bild = label.grab().toImage();
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x)
      if (qGray(bild.pixel(x, y)) < 110) return y;
  return -1;
}

// The application font as both programs set it up (the test entry does so too): the dots of a
// capital umlaut are dark pixels above the letter, not a faint grey that reads as no dots.
TEST(UiFont, CapitalUmlautsShowTheirDots) {
  const struct {
    const char16_t* umlaut;
    const char16_t* grundbuchstabe;
  } faelle[] = {{u"Ä", u"A"}, {u"Ö", u"O"}, {u"Ü", u"U"}};
  for (const auto& f : faelle) {
    const QString umlaut = QString::fromUtf16(f.umlaut);
    SCOPED_TRACE(umlaut.toStdString());
    const int buchstabe = obersteDunkleZeile(QString::fromUtf16(f.grundbuchstabe));
    ASSERT_GE(buchstabe, 0);
    EXPECT_LT(obersteDunkleZeile(umlaut), buchstabe);
  }
}

}  // namespace
}  // namespace platform::ui
