// Window bitmaps, small ones from the heap and large ones in mappings of their own: both are
// filled, copied on write and outlive the image that made them.
#include "platform/gdi/bitmapmemory.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using platform::gdi::newBitmap;

struct Fall {
  const char* name;
  int w, h;           // asked for
  int breite, hoehe;  // made
  QImage::Format format;
  unsigned fill;
};

const Fall kFaelle[] = {
    {"leer wird 1 x 1", 0, -3, 1, 1, QImage::Format_RGB32, 0xFFFFFFFF},
    {"klein", 17, 9, 17, 9, QImage::Format_RGB32, 0xFF102030},
    {"knapp unter 2 MiB", 1023, 512, 1023, 512, QImage::Format_RGB32, 0xFFFFFFFF},
    {"genau 2 MiB", 1024, 512, 1024, 512, QImage::Format_RGB32, 0xFF00FF00},
    {"bildschirmgross, ungerade Breite", 1921, 1081, 1921, 1081, QImage::Format_ARGB32, 0x80FF0000},
};

bool ueberall(const QImage& bild, QRgb wert) {
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x)
      if (bild.pixel(x, y) != wert) return false;
  return true;
}

TEST(Bitmapmemory, MachtDieGroesseGefuellt) {
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.name);
    const QImage bild = newBitmap(f.w, f.h, f.format, f.fill);
    EXPECT_EQ(bild.size(), QSize(f.breite, f.hoehe));
    EXPECT_EQ(bild.format(), f.format);
    EXPECT_EQ(bild.bytesPerLine(), f.breite * 4);
    EXPECT_TRUE(ueberall(bild, f.fill));
  }
}

TEST(Bitmapmemory, KopienSindUnabhaengigUndUeberlebenDasOriginal) {
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.name);
    QImage kopie;
    {
      QImage bild = newBitmap(f.w, f.h, f.format, f.fill);
      kopie = bild;
      // Drawing on the original leaves the copy as it was.
      QPainter p(&bild);
      p.fillRect(bild.rect(), QColor(1, 2, 3));
      p.end();
      EXPECT_EQ(bild.pixel(bild.width() - 1, bild.height() - 1), qRgb(1, 2, 3));
    }
    // The last owner draws on it in place after the original is gone.
    EXPECT_TRUE(ueberall(kopie, f.fill));
    kopie.setPixel(0, 0, 0xFF445566);
    EXPECT_EQ(kopie.pixel(0, 0), 0xFF445566u);
  }
}

}  // namespace
