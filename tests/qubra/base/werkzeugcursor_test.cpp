// The creation tools' cursor pictures and the screen cursor by number.
#include "qubra/base/werkzeugcursor.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <set>
#include <stdexcept>

namespace qubra {
namespace {

// Leaves no screen cursor behind.
struct Cursorbereich {
  ~Cursorbereich() { BildschirmcursorSetzen(crStandard); }
};

TEST(Werkzeugcursor, SiebzehnEigeneBilder) {
  const Cursorbereich bereich;
  std::set<QByteArray> bilder;
  for (int n = 2999; n <= 3018; ++n) {
    SCOPED_TRACE(n);
    const std::optional<QCursor> c = Werkzeugcursor(n);
    const bool erwartet = n >= 3000 && n <= 3017 && n != 3010;
    ASSERT_EQ(c.has_value(), erwartet);
    if (!c) continue;
    EXPECT_EQ(c->shape(), Qt::BitmapCursor);
    EXPECT_EQ(c->pixmap().size(), QSize(32, 32));
    const QImage bild = c->pixmap().toImage();
    bilder.insert(QByteArray(reinterpret_cast<const char*>(bild.constBits()), bild.sizeInBytes()));
  }
  // Every kind has a picture of its own.
  EXPECT_EQ(bilder.size(), 17u);
  // The pictures are painted once: every lookup gives the same one.
  const qint64 vorher = Werkzeugcursor(3003)->pixmap().cacheKey();
  EXPECT_EQ(Werkzeugcursor(3003)->pixmap().cacheKey(), vorher);
}

TEST(Werkzeugcursor, BildschirmcursorNachNummer) {
  const Cursorbereich bereich;
  BildschirmcursorSetzen(3003);
  EXPECT_EQ(Bildschirmcursor(), 3003);
  BildschirmcursorSetzen(crKreuz);
  EXPECT_EQ(Bildschirmcursor(), crKreuz);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  BildschirmcursorSetzen(crSanduhr);
  EXPECT_EQ(Bildschirmcursor(), crSanduhr);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // An unknown number is the default: the one override comes off.
  BildschirmcursorSetzen(3010);
  EXPECT_EQ(Bildschirmcursor(), crStandard);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The hourglass lasts as long as its scope, also when the scope is left by an exception.
TEST(Werkzeugcursor, SanduhrFuerEinenBereich) {
  const Cursorbereich bereich;
  try {
    const Sanduhr sanduhr;
    EXPECT_EQ(Bildschirmcursor(), crSanduhr);
    throw std::runtime_error("abgebrochen");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Bildschirmcursor(), crStandard);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace qubra
