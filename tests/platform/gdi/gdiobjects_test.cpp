// Images turned into bitmaps: drawn on white where they carry transparency, their pixels kept
// where they carry none.
#include "platform/gdi/gdiobjects.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <utility>

namespace {

using platform::gdi::Bitmap;
using platform::gdi::onWhite;

// Every alpha from 0 to 255 over colours that vary; black beneath the transparent ones.
QImage Verlauf() {
  QImage bild(64, 16, QImage::Format_ARGB32);
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      const int a = (y * bild.width() + x) % 256;
      bild.setPixel(x, y, a == 0 ? 0 : qRgba(x * 4, 255 - y * 16, (x * y) % 256, a));
    }
  return bild;
}

QImage MitQPainterAufWeiss(const QImage& bild) {
  QImage weiss(bild.size(), QImage::Format_RGB32);
  weiss.fill(Qt::white);
  QPainter(&weiss).drawImage(0, 0, bild);
  return weiss;
}

struct Bildfall {
  const char* was;
  std::function<QImage()> bild;
};

TEST(Gdiobjects, AnImageWithTransparencyShowsAsQtDrawsItOnWhite) {
  const Bildfall faelle[] = {
      {"ARGB32", [] { return Verlauf(); }},
      {"premultiplied",
       [] { return Verlauf().convertToFormat(QImage::Format_ARGB32_Premultiplied); }},
      {"RGBA8888", [] { return Verlauf().convertToFormat(QImage::Format_RGBA8888); }},
      {"16 bits a sample", [] { return Verlauf().convertToFormat(QImage::Format_RGBA64); }},
      {"a palette with alpha",
       [] {
         QImage p(16, 4, QImage::Format_Indexed8);
         QList<QRgb> farben;
         for (int i = 0; i < 64; ++i) farben.push_back(qRgba(i * 4, 200, 255 - i * 4, i * 4));
         p.setColorTable(farben);
         for (int i = 0; i < 64; ++i) p.setPixel(i % 16, i / 16, uint(i));
         return p;
       }},
  };
  for (const Bildfall& f : faelle) {
    SCOPED_TRACE(f.was);
    const QImage bild = f.bild();
    ASSERT_TRUE(bild.hasAlphaChannel());
    const QImage soll = MitQPainterAufWeiss(bild);
    const QImage ist = onWhite(bild);
    EXPECT_EQ(ist.format(), QImage::Format_RGB32);
    EXPECT_EQ(ist, soll);
    EXPECT_EQ(Bitmap(bild).image(), soll);
    // Transparent black shows white, and an opaque pixel itself.
    EXPECT_EQ(ist.pixel(0, 0), qRgb(255, 255, 255));
  }
}

TEST(Gdiobjects, AnImageWithoutTransparencyKeepsItsPixels) {
  const Bildfall faelle[] = {
      {"RGB32", [] { return Verlauf().convertToFormat(QImage::Format_RGB32); }},
      {"RGB888", [] { return Verlauf().convertToFormat(QImage::Format_RGB888); }},
      {"one bit",
       [] { return Verlauf().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither); }},
      {"opaque pixels of a format with alpha",
       [] {
         QImage b = Verlauf().convertToFormat(QImage::Format_RGB32);
         b.convertTo(QImage::Format_ARGB32);
         return b;
       }},
  };
  for (const Bildfall& f : faelle) {
    SCOPED_TRACE(f.was);
    const QImage bild = f.bild();
    const QImage soll = bild.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onWhite(bild), soll);
    EXPECT_EQ(Bitmap(bild).image(), soll);
  }
}

// A decoded picture of 32 bits is drawn on white where it lies: no second picture beside it.
TEST(Gdiobjects, AnImageOf32BitsIsDrawnOnWhiteInPlace) {
  for (const QImage::Format format :
       {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    SCOPED_TRACE(format);
    QImage bild = Verlauf().convertToFormat(format);
    const uchar* bits = bild.constBits();
    const QImage ist = onWhite(std::move(bild));
    EXPECT_EQ(ist.constBits(), bits);
  }
}

// Stretched onto another size, or no image at all: white where nothing is drawn; an empty side
// gives no image.
TEST(Gdiobjects, AnImageStretchedOnWhite) {
  QImage halb(2, 1, QImage::Format_ARGB32);
  halb.setPixel(0, 0, qRgba(0, 0, 255, 255));
  halb.setPixel(1, 0, 0);
  const QImage gross = onWhite(halb, QSize(4, 2));
  ASSERT_EQ(gross.size(), QSize(4, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(gross.pixel(x, y), x < 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
  const QImage leer = onWhite(QImage(), QSize(3, 2));
  ASSERT_EQ(leer.size(), QSize(3, 2));
  EXPECT_EQ(leer.pixel(2, 1), qRgb(255, 255, 255));
  EXPECT_TRUE(onWhite(halb, QSize(0, 2)).isNull());
  EXPECT_TRUE(onWhite(QImage()).isNull());
}

}  // namespace
