// Inputs for the compression tests and benchmarks: a picture-like bitmap (a Windows BMP header,
// then rows with flat areas, gradients, sharp edges and a little noise) and random bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace qubtest {

inline std::string zufallsbytes(std::size_t n, std::uint32_t saat) {
  std::mt19937 rng(saat);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// The file and info headers of a bitmap with its palette (colours 0xRRGGBB), its pixel data of
// `pixelbytes` to follow.
inline std::string bmpKopf(std::uint32_t breite, std::uint32_t hoehe, std::uint16_t bits,
                           std::uint32_t pixelbytes, std::initializer_list<std::uint32_t> farben) {
  std::string s;
  auto u16 = [&](unsigned v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const auto anfang = std::uint32_t(54 + 4 * farben.size());
  s += "BM";
  u32(anfang + pixelbytes);
  u32(0);
  u32(anfang);
  u32(40);
  u32(breite);
  u32(hoehe);
  u16(1);
  u16(bits);
  u32(0);
  u32(pixelbytes);
  u32(2835);
  u32(2835);
  u32(std::uint32_t(farben.size()));
  u32(0);
  for (std::uint32_t f : farben) u32(f & 0xFFFFFF);
  return s;
}

// A 24-bit bitmap file of about `groesse` bytes.
inline std::string bildartig(std::size_t groesse, std::uint32_t saat = 1) {
  const int breite = 400;
  const int zeilenbytes = breite * 3;
  const int hoehe = static_cast<int>((groesse > 54 ? groesse - 54 : 0) / zeilenbytes) + 1;
  std::string s = bmpKopf(breite, std::uint32_t(hoehe), 24, std::uint32_t(zeilenbytes * hoehe), {});
  std::mt19937 rng(saat);
  for (int y = 0; y < hoehe; ++y) {
    for (int x = 0; x < breite; ++x) {
      std::uint8_t r, g, b;
      if (x < 120) {  // flat sky
        r = 200;
        g = 220;
        b = 255;
      } else if (x < 260) {  // gradient with light noise
        r = std::uint8_t((x + y) & 0xFF);
        g = std::uint8_t((2 * x) & 0xFF);
        b = std::uint8_t((y / 2 + (rng() % 3)) & 0xFF);
      } else if (((x / 20) + (y / 20)) % 2 == 0) {  // checker pattern with sharp edges
        r = g = b = 0;
      } else {
        r = 255;
        g = 64;
        b = 32;
      }
      s.push_back(char(b));
      s.push_back(char(g));
      s.push_back(char(r));
    }
  }
  s.resize(groesse);
  return s;
}

// A 1-bit bitmap file of `breite` x `hoehe` pixels, all of colour `farbe` (0xRRGGBB): a picture
// of many pixels in few bytes (8000 x 6000 take 6 MB, 192 MB as a 32-bit image).
inline std::string einBitBitmap(std::uint32_t breite, std::uint32_t hoehe, std::uint32_t farbe) {
  const std::uint32_t pixel = (breite + 31) / 32 * 4 * hoehe;
  return bmpKopf(breite, hoehe, 1, pixel, {0, farbe}).append(pixel, '\xFF');
}

// A 32-bit bitmap of noise: its file packs to about its own size.
inline std::string rauschbitmap(std::uint32_t breite, std::uint32_t hoehe, std::uint64_t saat = 1) {
  const std::size_t pixelbytes = std::size_t{breite} * hoehe * 4;
  std::string s = bmpKopf(breite, hoehe, 32, static_cast<std::uint32_t>(pixelbytes), {});
  const std::size_t anfang = s.size();
  s.resize(anfang + pixelbytes);
  for (std::size_t i = anfang; i < s.size(); ++i) {
    // xorshift64
    saat ^= saat << 13;
    saat ^= saat >> 7;
    saat ^= saat << 17;
    s[i] = static_cast<char>(saat >> 24);
  }
  return s;
}

}  // namespace qubtest
