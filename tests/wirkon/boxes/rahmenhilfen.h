// Shared by the frame tests: a drawing surface of the editor's size and small pictures written
// by the test.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <string>

#include "platform/gdi/devicecontext.h"
#include "tests/support/testenv.h"
#include "wirkon/boxes/boxes.h"

namespace wirkon::boxes::test {

namespace gdi = platform::gdi;

struct Flaeche {
  Flaeche() { bild.fill(Qt::white); }
  QImage bild{kZeichenbreite, kZeichenhoehe, QImage::Format_RGB32};
  gdi::DeviceContext dc{bild};
  gdi::ColorRef Pixel(int x, int y) const { return dc.getPixel(x, y); }
};

// A 2 x 2 picture: red, green on top, blue, yellow below.
inline QImage Vierfarbig() {
  QImage b(2, 2, QImage::Format_RGB32);
  b.setPixel(0, 0, qRgb(255, 0, 0));
  b.setPixel(1, 0, qRgb(0, 255, 0));
  b.setPixel(0, 1, qRgb(0, 0, 255));
  b.setPixel(1, 1, qRgb(255, 255, 0));
  return b;
}

// Writes the picture into the file in the format ("BMP", "JPG"); returns the path.
inline std::string BildDatei(const std::string& pfad, const QImage& bild, const char* format) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  bild.save(&puffer, format, 100);
  qubtest::writeFile(pfad, bytes.toStdString());
  return pfad;
}

inline bool Nahe(gdi::ColorRef a, gdi::ColorRef b, int toleranz = 40) {
  return std::abs(gdi::getR(a) - gdi::getR(b)) < toleranz &&
         std::abs(gdi::getG(a) - gdi::getG(b)) < toleranz &&
         std::abs(gdi::getB(a) - gdi::getB(b)) < toleranz;
}

}  // namespace wirkon::boxes::test
