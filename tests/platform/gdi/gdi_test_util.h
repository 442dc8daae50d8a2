// Small helpers for pixel tests on device contexts.
#pragma once

#include <QImage>

#include "platform/gdi/devicecontext.h"

namespace gditest {

using namespace platform::gdi;

inline QImage blank(int w = 64, int h = 48, ColorRef fill = color::white) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(toQRgb(fill));
  return img;
}

// A busy background, so that inverting and xor modes change every pixel they touch.
inline QImage noise(int w = 64, int h = 48) {
  QImage img(w, h, QImage::Format_RGB32);
  unsigned s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      img.setPixel(x, y, 0xFF000000u | (s >> 8));
    }
  return img;
}

inline ColorRef px(const QImage& img, int x, int y) { return fromQRgb(img.pixel(x, y)); }

// Pixels that differ from the colour `bg`.
inline int countOther(const QImage& img, ColorRef bg) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += px(img, x, y) != bg;
  return n;
}

inline int countColor(const QImage& img, ColorRef c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += px(img, x, y) == c;
  return n;
}

// Bounding box of the pixels that differ from `bg` (empty when none).
inline Rect inkBox(const QImage& img, ColorRef bg) {
  Rect r{img.width(), img.height(), 0, 0};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (px(img, x, y) != bg) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r.isEmpty() ? Rect{} : r;
}

}  // namespace gditest
