// Picture files as common tools write them, made in the test from photo-like pixels (gradients
// and noise, written by Qt's writers) with the chunks and segments the tools add: an animated PNG
// of frames after its image data, a PNG with an image generator's workflow text before them, a
// JPEG with a picture program's history in XMP before its frame, a GIF animation, an icon of a
// small and a large PNG.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/picture/bilddateien.h"

namespace werkzeugbilder {

// Gradients and noise: compressed about as a camera's frame is. `saat` varies the noise.
inline QImage Fotoartig(int breite, int hoehe, std::uint32_t saat = 1) {
  QImage bild(breite, hoehe, QImage::Format_RGB32);
  std::uint32_t z = saat * 2654435761u + 1;
  for (int y = 0; y < hoehe; ++y) {
    auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
    for (int x = 0; x < breite; ++x) {
      z = z * 1664525u + 1013904223u;
      const int rauschen = static_cast<int>(z >> 27);  // 0 to 31
      zeile[x] = qRgb((x * 200 / breite + rauschen) & 255, (y * 200 / hoehe + rauschen) & 255,
                      ((x + y) * 100 / (breite + hoehe) + static_cast<int>(saat) * 7) & 255);
    }
  }
  return bild;
}

// The chunks of a PNG file after its signature, each whole (length, type, data, check value).
inline std::vector<std::string_view> PngChunks(std::string_view png) {
  std::vector<std::string_view> chunks;
  for (std::size_t an = 8; an + 12 <= png.size();) {
    const std::size_t laenge = std::size_t{static_cast<unsigned char>(png[an])} << 24 |
                               std::size_t{static_cast<unsigned char>(png[an + 1])} << 16 |
                               std::size_t{static_cast<unsigned char>(png[an + 2])} << 8 |
                               static_cast<unsigned char>(png[an + 3]);
    chunks.push_back(png.substr(an, 12 + laenge));
    an += 12 + laenge;
  }
  return chunks;
}

// An animated PNG of `bilder` (all of one size), as encoders write one: its animation control
// after the header, the first picture's image data as the picture shown by readers without
// animation, each further one as a frame (its control and frame data) after them, then the end.
inline std::string AnimiertesPng(const std::vector<QImage>& bilder) {
  using bilddateien::Chunk;
  using bilddateien::Gross32;
  const auto wort = [](int v) {
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  };
  std::uint32_t folge = 0;
  const auto steuerung = [&](const QImage& b) {
    return Chunk("fcTL", Gross32(folge++) + Gross32(std::uint32_t(b.width())) +
                             Gross32(std::uint32_t(b.height())) + Gross32(0) + Gross32(0) +
                             wort(1) + wort(25) + std::string(2, '\0'));
  };
  const std::string erstes = bilddateien::Kodiert(bilder[0], "PNG");
  std::string png = erstes.substr(0, 8);
  for (const std::string_view c : PngChunks(erstes)) {
    const std::string_view typ = c.substr(4, 4);
    if (typ == "IEND") break;
    if (typ == "IDAT" && png.find("fcTL") == std::string::npos) png += steuerung(bilder[0]);
    png += c;
    if (typ == "IHDR") png += Chunk("acTL", Gross32(std::uint32_t(bilder.size())) + Gross32(0));
  }
  for (std::size_t i = 1; i < bilder.size(); ++i) {
    png += steuerung(bilder[i]);
    const std::string datei = bilddateien::Kodiert(bilder[i], "PNG");
    for (const std::string_view c : PngChunks(datei))
      if (c.substr(4, 4) == "IDAT")
        png += Chunk("fdAT", Gross32(folge++) + std::string(c.substr(8, c.size() - 12)));
  }
  return png + Chunk("IEND", "");
}

// Text of `laenge` bytes as a workflow or a history is: lines of names and numbers.
inline std::string Verlaufstext(std::size_t laenge) {
  std::string text;
  for (std::uint32_t i = 0; text.size() < laenge; ++i)
    text += "{\"node\": " + std::to_string(i) + ", \"inputs\": [" + std::to_string(i * 7919 % 997) +
            ", \"seed " + std::to_string(i * 2654435761u) + "\"]},\n";
  text.resize(laenge);
  return text;
}

// `png` with `laenge` bytes of text before its image data, in a text chunk and an
// international one, as image generators store their workflow.
inline std::string PngMitText(const std::string& png, std::size_t laenge) {
  return bilddateien::MitChunks(
      png, bilddateien::Chunk("tEXt", "prompt" + std::string(1, '\0') + Verlaufstext(laenge / 2)) +
               bilddateien::Chunk(
                   "iTXt", "workflow" + std::string(5, '\0') + Verlaufstext(laenge - laenge / 2)));
}

// `jpeg` with `laenge` bytes of XMP before its frame, in segments of at most 64 KiB, as a picture
// program's history leaves it.
inline std::string JpegMitXmp(const std::string& jpeg, std::size_t laenge) {
  const std::string kopf = std::string("http://ns.adobe.com/xap/1.0/") + '\0';
  const std::string text = Verlaufstext(laenge);
  std::string segmente;
  for (std::size_t i = 0; i < text.size(); i += 65000) {
    const std::string inhalt = kopf + text.substr(i, 65000);
    const std::size_t n = inhalt.size() + 2;
    segmente += {'\xFF', '\xE1', static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
    segmente += inhalt;
  }
  return jpeg.substr(0, 2) + segmente + jpeg.substr(2);
}

// A GIF animation of `bilder` frames of `bild` (at most 256 colours), each behind its control
// extension: the first picture, then the same again.
inline std::string GifAnimation(const QImage& bild, int bilder) {
  const std::string einzeln = bilddateien::Gif(bild);
  // Screen and colour table, then the picture's descriptor and data up to the trailer.
  const std::size_t bildAn = einzeln.find(',', 13 + 768);
  const std::string steuerung("!\xF9\x04\x04\x04\x00\x00\x00", 8);
  std::string gif = einzeln.substr(0, bildAn);
  for (int i = 0; i < bilder; ++i)
    gif += steuerung + einzeln.substr(bildAn, einzeln.size() - 1 - bildAn);
  return gif + ';';
}

// An icon of two PNG files, `klein` first (the picture its reader shows), as icotool writes one.
inline std::string IconZweierPngs(const QImage& klein, const QImage& gross) {
  const std::string erstes = bilddateien::Kodiert(klein, "PNG"),
                    zweites = bilddateien::Kodiert(gross, "PNG");
  std::string s("\0\0\1\0\2\0", 6);
  const auto eintrag = [&s](const QImage& b, std::size_t laenge, std::size_t an) {
    s += static_cast<char>(b.width() >= 256 ? 0 : b.width());
    s += static_cast<char>(b.height() >= 256 ? 0 : b.height());
    s += std::string("\0\0\1\0\x20\0", 6);
    for (const std::size_t v : {laenge, an})
      for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  };
  eintrag(klein, erstes.size(), 6 + 2 * 16);
  eintrag(gross, zweites.size(), 6 + 2 * 16 + erstes.size());
  return s + erstes + zweites;
}

}  // namespace werkzeugbilder
