// Bitmap files built byte by byte, each with the picture every decode must give: bitmaps whose
// pixel offset lies inside the palette or masks and run-length data that ends early are no
// picture; whole ones, also with a gap before the pixels or with skipped run-length pixels, give
// exactly their pixels. Shared by the tests of every path that decodes bitmaps.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace bitmapfaelle {

inline void Wort(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A file with a 40-byte header; `vor` (palette or masks) follows it, the pixel data starts at
// `versatz` (padded with zeros up to it, or overlapping `vor` when it lies inside).
inline std::string Datei(int w, int h, int bits, int art, const std::string& vor,
                         const std::string& pixel, std::uint32_t versatz, std::uint32_t groesse,
                         std::uint32_t farben = 0) {
  std::string s = "BM";
  Wort(s, 0, 4);
  Wort(s, 0, 4);
  Wort(s, versatz, 4);
  Wort(s, 40, 4);
  Wort(s, static_cast<std::uint32_t>(w), 4);
  Wort(s, static_cast<std::uint32_t>(h), 4);
  Wort(s, 1, 2);
  Wort(s, static_cast<std::uint32_t>(bits), 2);
  Wort(s, static_cast<std::uint32_t>(art), 4);
  Wort(s, groesse, 4);
  Wort(s, 0, 8);
  Wort(s, farben, 4);
  Wort(s, 0, 4);
  if (versatz >= 54 + vor.size()) {
    s += vor;
    s.resize(versatz, '\0');
  } else {
    s.resize(versatz, '\0');
  }
  s += pixel;
  const auto n = static_cast<std::uint32_t>(s.size());
  for (int i = 0; i < 4; ++i) s[2 + i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return s;
}

inline const QRgb kFarben[4] = {qRgb(0, 160, 0), qRgb(200, 0, 0), qRgb(0, 0, 220),
                                qRgb(250, 250, 0)};

// A palette of the four colours followed by `rest` black entries.
inline std::string Palette(int rest) {
  std::string s;
  for (const QRgb c : kFarben)
    Wort(s, static_cast<std::uint32_t>(qBlue(c) | qGreen(c) << 8 | qRed(c) << 16), 4);
  s.append(4 * static_cast<std::size_t>(rest), '\0');
  return s;
}

inline int Index(int x, int y) { return (x / 8 + y / 8) % 4; }

// 8 bits a pixel, stored from the bottom row up.
inline std::string Achtbit(int w, int h) {
  std::string s;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) s.push_back(static_cast<char>(Index(x, y)));
    s.resize(s.size() + (4 - w % 4) % 4, '\0');
  }
  return s;
}

inline QImage Erwartet(int w, int h) {
  QImage b(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, kFarben[Index(x, y)]);
  return b;
}

// Run-length rows of the pattern, the bottom row first, `zeilen` of them, then the end code.
inline std::string Laufzeilen(int w, int h, int zeilen, bool ende) {
  std::string s;
  for (int r = 0; r < zeilen; ++r) {
    const int y = h - 1 - r;
    for (int x = 0; x < w; x += 8) {
      s.push_back(static_cast<char>(std::min(8, w - x)));
      s.push_back(static_cast<char>(Index(x, y)));
    }
    s += std::string("\0\0", 2);
  }
  if (ende) s += std::string("\0\1", 2);
  return s;
}

// 16 bits a pixel as 5-6-5 bit fields: each stored pixel is the colour's word.
inline std::uint32_t Wort565(QRgb c) {
  return static_cast<std::uint32_t>((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3);
}

inline QRgb Farbe565(QRgb c) {
  const auto voll = [](int v, int bits) { return (v << (8 - bits)) | (v >> (2 * bits - 8)); };
  return qRgb(voll(qRed(c) >> 3, 5), voll(qGreen(c) >> 2, 6), voll(qBlue(c) >> 3, 5));
}

struct Fall {
  const char* was;
  const char* name;  // of its seed in the fuzz corpora
  std::string bytes;
  QImage erwartet;  // null: no picture
};

inline std::vector<Fall> Faelle() {
  const int w = 64, h = 64;
  std::vector<Fall> f;
  // The palette of 256 entries takes the first 1024 bytes that the offset names as pixels.
  f.push_back({"8-bit, pixel offset inside the palette", "versatz_in_palette",
               Datei(w, h, 8, 0, "", Achtbit(w, h), 54, 0), QImage()});
  std::string felder16;
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Wort(felder16, Wort565(kFarben[Index(x, y)]), 2);
  f.push_back({"16-bit bit fields, pixel offset inside the masks", "versatz_in_masken",
               Datei(w, h, 16, 3, "", felder16, 54, 0), QImage()});
  const std::string kurz = Laufzeilen(w, h, 20, false);
  f.push_back(
      {"run-length data that ends early", "lauf_kurz",
       Datei(w, h, 8, 1, Palette(252), kurz, 54 + 1024, static_cast<std::uint32_t>(kurz.size())),
       QImage()});
  f.push_back({"run-length data of stated size 0 that ends early", "lauf_groesse_0",
               Datei(w, h, 8, 1, Palette(252), kurz, 54 + 1024, 0), QImage()});

  f.push_back({"8-bit, whole, with a gap before the pixels", "versatz_mit_luecke",
               Datei(w, h, 8, 0, Palette(252), Achtbit(w, h), 54 + 1024 + 100, 0), Erwartet(w, h)});
  f.push_back({"8-bit, four colours stated, pixels right after them", "vier_farben",
               Datei(w, h, 8, 0, Palette(0), Achtbit(w, h), 54 + 16, 0, 4), Erwartet(w, h)});
  std::string masken;
  Wort(masken, 0xf800, 4);
  Wort(masken, 0x07e0, 4);
  Wort(masken, 0x001f, 4);
  QImage erwartet565(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) erwartet565.setPixel(x, y, Farbe565(kFarben[Index(x, y)]));
  f.push_back({"16-bit bit fields, whole", "felder_565",
               Datei(w, h, 16, 3, masken, felder16, 66, 0), erwartet565});
  const std::string ganz = Laufzeilen(w, h, h, true);
  f.push_back(
      {"run-length data, whole", "lauf_ganz",
       Datei(w, h, 8, 1, Palette(252), ganz, 54 + 1024, static_cast<std::uint32_t>(ganz.size())),
       Erwartet(w, h)});
  // Four pixels of colour 1 in the bottom row, an early end of line, a jump of 5 right and 1
  // up, three pixels of colour 2, the end code: every other pixel is the palette's first colour.
  // Between them three pixels 1, 2, 3 given one by one.
  std::string springt = std::string("\4\1\0\3\1\2\3\0\0\0\0\2\5\1\3\2\0\1", 18);
  QImage erwartetSprung(w, h, QImage::Format_RGB32);
  erwartetSprung.fill(kFarben[0]);
  for (int x = 0; x < 7; ++x) erwartetSprung.setPixel(x, h - 1, kFarben[x < 4 ? 1 : x - 3]);
  for (int x = 5; x < 8; ++x) erwartetSprung.setPixel(x, h - 3, kFarben[2]);
  f.push_back({"run-length data that skips pixels", "lauf_springt",
               Datei(w, h, 8, 1, Palette(252), springt, 54 + 1024, 18), erwartetSprung});

  // The other depths, each from the bottom row up unless stated otherwise.
  std::string einbit, vierbit, lauf4, rgb24, rgb32;
  QImage erwartetZwei(w, h, QImage::Format_RGB32);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; x += 8) {
      std::uint32_t byte = 0;
      for (int i = 0; i < 8; ++i)
        byte |= static_cast<std::uint32_t>(Index(x + i, y) % 2) << (7 - i);
      einbit.push_back(static_cast<char>(byte));
      lauf4.push_back(8);
      lauf4.push_back(static_cast<char>(Index(x, y) * 17));
    }
    lauf4 += std::string("\0\0", 2);
    for (int x = 0; x < w; x += 2)
      vierbit.push_back(static_cast<char>(Index(x, y) << 4 | Index(x + 1, y)));
    for (int x = 0; x < w; ++x) erwartetZwei.setPixel(x, y, kFarben[Index(x, y) % 2]);
  }
  lauf4 += std::string("\0\1", 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb c = kFarben[Index(x, y)];
      for (const int v : {qBlue(c), qGreen(c), qRed(c)}) rgb24.push_back(static_cast<char>(v));
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Wort(rgb32, kFarben[Index(x, y)] & 0xffffff, 4);
  f.push_back(
      {"1-bit", "einbit", Datei(w, h, 1, 0, Palette(0).substr(0, 8), einbit, 62, 0), erwartetZwei});
  f.push_back(
      {"4-bit", "vierbit", Datei(w, h, 4, 0, Palette(12), vierbit, 54 + 64, 0), Erwartet(w, h)});
  f.push_back(
      {"4-bit run-length data, whole", "lauf4_ganz",
       Datei(w, h, 4, 2, Palette(12), lauf4, 54 + 64, static_cast<std::uint32_t>(lauf4.size())),
       Erwartet(w, h)});
  f.push_back({"24-bit, stored top-down", "von_oben_24",
               Datei(w, static_cast<int>(-h), 24, 0, "", rgb24, 54, 0), Erwartet(w, h)});
  f.push_back({"32-bit", "bit32", Datei(w, h, 32, 0, "", rgb32, 54, 0), Erwartet(w, h)});

  // Bit fields of one bit each, alpha set: each channel is 0 or 255.
  std::string einzeln, masken1;
  for (const std::uint32_t m : {1u, 2u, 4u, 8u}) Wort(masken1, m, 4);
  QImage erwartetEinzeln(w, h, QImage::Format_RGB32);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const int v = (x / 8 + 3 * (y / 8)) % 8;
      Wort(einzeln, static_cast<std::uint32_t>(v | 8), 4);
      erwartetEinzeln.setPixel(x, y, qRgb(v & 1 ? 255 : 0, v & 2 ? 255 : 0, v & 4 ? 255 : 0));
    }
  f.push_back({"32-bit bit fields of one bit each", "felder_einzeln",
               Datei(w, h, 32, 6, masken1, einzeln, 70, 0), erwartetEinzeln});
  return f;
}

// Run-length rows of the pattern (as Laufzeilen) whose bottom row goes on past its width with
// runs of 255 pixels, so that the data take `laenge` bytes with their end code (at least those of
// the rows alone, and as many more as a whole number of codes).
inline std::string LaufzeilenBis(int w, int h, std::size_t laenge) {
  const std::string ganz = Laufzeilen(w, h, h, true);
  std::size_t ende = 0;
  for (int x = 0; x < w; x += 8) ende += 2;
  const std::string s = ganz.substr(0, ende);
  const std::size_t codes = laenge > ganz.size() ? (laenge - ganz.size()) / 2 : 0;
  std::string ueber(2 * codes, '\1');
  for (std::size_t i = 0; i < ueber.size(); i += 2) ueber[i] = '\xff';
  return s + ueber + ganz.substr(ende);
}

// A picture of runs of one pixel each, as encoders write noise: the pattern, the bottom row first.
inline std::string EinzelneLaeufe(int w, int h) {
  std::string s;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      s.push_back(1);
      s.push_back(static_cast<char>(Index(x, y)));
    }
    s += std::string("\0\0", 2);
  }
  return s + std::string("\0\1", 2);
}

}  // namespace bitmapfaelle
