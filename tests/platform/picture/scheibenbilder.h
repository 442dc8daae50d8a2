// A disc on a transparent ground in every kind of picture file that carries transparency, built
// in code, with one picture without transparency; what each shows drawn on white as Qt's readers
// read it; and how a window that leaves white out shows such a picture over another colour.
// Shared by the tests of the windows and dialogs that show pictures.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/giffaelle.h"

namespace scheibenbilder {

inline constexpr int kSeite = 24;

// A red disc whose edge is partly transparent (drawn smoothed) on a ground that is transparent
// and stores black beneath, as nearly every tool stores it.
inline QImage Scheibe() {
  QImage s(kSeite, kSeite, QImage::Format_ARGB32);
  s.fill(0);
  QPainter p(&s);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 20, 40));
  p.drawEllipse(QRectF(2.5, 2.5, kSeite - 5, kSeite - 5));
  return s;
}

inline void Wort(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bitmap of 32 bits whose newer header names the top byte as alpha.
inline std::string BmpMitAlpha(const QImage& bild) {
  const int w = bild.width(), h = bild.height();
  std::string s = "BM";
  Wort(s, 14 + 108 + std::uint32_t(w * h * 4), 4);
  Wort(s, 0, 4);
  Wort(s, 14 + 108, 4);
  for (const std::uint32_t v : {108u, std::uint32_t(w), std::uint32_t(h)}) Wort(s, v, 4);
  Wort(s, 1, 2);
  Wort(s, 32, 2);
  for (const std::uint32_t v : {3u, std::uint32_t(w * h * 4), 2835u, 2835u, 0u, 0u, 0x00FF0000u,
                                0x0000FF00u, 0x000000FFu, 0xFF000000u, 0x73524742u})
    Wort(s, v, 4);
  s += std::string(48, '\0');  // end points and gamma
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Wort(s, bild.pixel(x, y), 4);
  return s;
}

// An icon whose picture is a bitmap with its mask (set where `bild` is less than half opaque):
// of 32 bits with `bild`'s alpha, or of 24 bits with `bild`'s pixels where it is at least half
// opaque and black elsewhere.
inline std::string IconMitMaske(const QImage& bild, int bits) {
  const int w = bild.width(), h = bild.height();
  std::string s;
  for (const std::uint32_t v : {40u, std::uint32_t(w), std::uint32_t(2 * h)}) Wort(s, v, 4);
  Wort(s, 1, 2);
  Wort(s, std::uint32_t(bits), 2);
  s += std::string(24, '\0');
  const auto deckend = [&](int x, int y) { return qAlpha(bild.pixel(x, y)) >= 128; };
  for (int y = h - 1; y >= 0; --y) {
    std::string zeile;
    for (int x = 0; x < w; ++x) {
      if (bits == 32)
        Wort(zeile, bild.pixel(x, y), 4);
      else
        Wort(zeile, deckend(x, y) ? bild.pixel(x, y) & 0xFFFFFF : 0, 3);
    }
    s += zeile + std::string((4 - zeile.size() % 4) % 4, '\0');
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string zeile((w + 7) / 8, '\0');
    for (int x = 0; x < w; ++x)
      if (!deckend(x, y)) zeile[std::size_t(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    s += zeile + std::string((4 - zeile.size() % 4) % 4, '\0');
  }
  return bilddateien::Icon(std::uint8_t(w), std::uint8_t(h), s);
}

// A GIF file whose colour 0 (black) is transparent: the disc where it is at least half opaque.
inline std::string GifMitTransparenz(const QImage& bild) {
  giffaelle::Datei d;
  d.breite = bild.width();
  d.hoehe = bild.height();
  d.palette = {qRgb(0, 0, 0), bild.pixel(bild.width() / 2, bild.height() / 2) | 0xFF000000u};
  giffaelle::Bild b;
  b.breite = d.breite;
  b.hoehe = d.hoehe;
  b.transparent = 0;
  b.mindestbreite = 2;
  for (int y = 0; y < d.hoehe; ++y)
    for (int x = 0; x < d.breite; ++x) b.punkte.push_back(qAlpha(bild.pixel(x, y)) >= 128);
  d.bilder.push_back(b);
  return giffaelle::Schreiben(d);
}

struct Art {
  const char* was;
  const char* endung;  // with its dot
  std::string bytes;
  bool durchsichtig;  // whether the file carries transparency
};

// The disc as a bitmap with alpha, a PNG file, a GIF file with a transparent colour, icons with
// alpha, with a mask only and with a PNG picture; and the disc on yellow in a PNG file without
// alpha. `nurBmp`: the bitmaps alone.
inline std::vector<Art> Arten(bool nurBmp = false) {
  const QImage scheibe = Scheibe();
  QImage gelb(scheibe.size(), QImage::Format_RGB32);
  gelb.fill(qRgb(250, 210, 0));
  QPainter(&gelb).drawImage(0, 0, scheibe);
  std::vector<Art> a = {
      {"bitmap with alpha", ".bmp", BmpMitAlpha(scheibe), true},
      {"bitmap without alpha", ".bmp", bilddateien::Kodiert(gelb, "BMP"), false},
  };
  if (nurBmp) return a;
  const std::string png = bilddateien::Kodiert(scheibe, "PNG");
  a.push_back({"PNG with alpha", ".png", png, true});
  a.push_back({"GIF with a transparent colour", ".gif", GifMitTransparenz(scheibe), true});
  a.push_back({"icon with alpha", ".ico", IconMitMaske(scheibe, 32), true});
  a.push_back({"icon with a mask", ".ico", IconMitMaske(scheibe, 24), true});
  a.push_back({"icon with a PNG picture", ".ico", bilddateien::Icon(kSeite, kSeite, png), true});
  a.push_back({"PNG without alpha", ".png", bilddateien::Kodiert(gelb, "PNG"), false});
  return a;
}

// The picture as Qt's reader reads it, drawn on white with Qt's painter.
inline QImage AufWeiss(const std::string& bytes) {
  const QImage gelesen = QImage::fromData(QByteArray::fromStdString(bytes));
  if (gelesen.isNull()) return {};
  QImage weiss(gelesen.size(), QImage::Format_RGB32);
  weiss.fill(Qt::white);
  QPainter(&weiss).drawImage(0, 0, gelesen);
  return weiss;
}

// The pixels of `fenster` from `an` on that differ from what a copy of `aufWeiss` that leaves
// white out shows there over `dahinter`.
inline int Abweichungen(const QImage& fenster, QPoint an, const QImage& aufWeiss, QRgb dahinter) {
  int n = 0;
  for (int y = 0; y < aufWeiss.height(); ++y)
    for (int x = 0; x < aufWeiss.width(); ++x) {
      const QRgb soll = aufWeiss.pixel(x, y) & 0xFFFFFF;
      const QRgb ist = fenster.pixel(an.x() + x, an.y() + y) & 0xFFFFFF;
      n += ist != (soll == 0xFFFFFF ? dahinter & 0xFFFFFF : soll);
    }
  return n;
}

}  // namespace scheibenbilder
