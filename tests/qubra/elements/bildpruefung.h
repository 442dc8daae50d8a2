// Pixel checks on the QImage canvases the element tests draw on.
#pragma once

#include <QImage>

#include <algorithm>

#include "platform/gdi/gdiobjects.h"
#include "qubra/base/lvutils.h"

namespace qubra::bildpruefung {

inline QImage LeeresBild(int w, int h, TFarbe f = FarbeWeiss) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(platform::gdi::toQRgb(f));
  return img;
}

inline TFarbe Pixel(const QImage& img, int x, int y) {
  return platform::gdi::fromQRgb(img.pixel(x, y));
}

// Pixels of the colour inside [l, r] x [t, b] (all inclusive, clipped to the image).
inline int Anzahl(const QImage& img, TFarbe f, int l = 0, int t = 0, int r = 10000, int b = 10000) {
  int n = 0;
  for (int y = std::max(t, 0); y <= std::min(b, img.height() - 1); ++y)
    for (int x = std::max(l, 0); x <= std::min(r, img.width() - 1); ++x) n += Pixel(img, x, y) == f;
  return n;
}

inline int NichtWeiss(const QImage& img) {
  return img.width() * img.height() - Anzahl(img, FarbeWeiss);
}

}  // namespace qubra::bildpruefung
