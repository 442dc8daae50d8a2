#include "platform/picture/reach.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/bmpheader.h"
#include "platform/picture/picture.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/platform/picture/werkzeugbilder.h"

namespace platform::picture {
namespace {

// picture_test.cpp, compiled in one unit with this file, has a Kodiert of its own.
using namespace bilddateien;
using namespace werkzeugbilder;

// The reach told from ever longer first bytes, as a packed picture is unpacked: a few at first,
// then at least twice as many a step, as the bytes needed ask. Every answer that asks for more
// asks for more than it was given.
ReachAnswer Schrittweise(const std::string& datei, std::size_t* schritte = nullptr) {
  for (std::uint64_t n = 64;;) {
    if (schritte) ++*schritte;
    const bool ganz = n >= datei.size();
    const std::string_view anfang = std::string_view(datei).substr(0, n);
    const ReachAnswer a = pictureReach(anfang, ganz);
    if (!a.need) return a;
    EXPECT_GT(a.need, anfang.size());
    if (a.need <= anfang.size()) return {};
    n = std::max<std::uint64_t>(a.need, 2 * n);
  }
}

// Each kind is read up to the end of its first picture: a bitmap's headers and pixels with a
// megabyte, a PNG file's image data (an animation's frames after them not; an end chunk closes
// them), its texts before them walked, a JPEG file's frame behind 5 MB of XMP (beyond the 4 MiB
// that were looked at) and its scans, a GIF animation's first picture, an icon's first PNG. Told
// from its first bytes, as far as it needs, the reach is the one the whole file tells, and the
// picture decoded from what it reads is the whole file's.
TEST(Reach, EachKindIsReadUpToTheEndOfItsFirstPicture) {
  const QImage foto = Fotoartig(64, 48);
  const std::string bmp = bilddateien::Kodiert(foto, "BMP");
  std::vector<QImage> bilder;
  for (std::uint32_t i = 0; i < 3; ++i) bilder.push_back(Fotoartig(32, 24, i + 1));
  const std::string apng = AnimiertesPng(bilder);
  const std::string mitText = PngMitText(bilddateien::Kodiert(foto, "PNG"), 300 << 10);
  const std::string jpeg = bilddateien::Kodiert(foto, "JPEG");
  const std::string mitXmp = JpegMitXmp(jpeg, 5 << 20);
  QImage wenigeFarben(40, 30, QImage::Format_RGB32);
  wenigeFarben.fill(qRgb(20, 90, 200));
  const std::string gif = GifAnimation(wenigeFarben, 2);
  const std::string klein = bilddateien::Kodiert(Fotoartig(16, 16), "PNG");
  const std::string icon = IconZweierPngs(Fotoartig(16, 16), Fotoartig(300, 200));
  struct Fall {
    const char* was;
    std::string datei;
    const char* format;
    std::uint64_t bytes;
    QSize groesse;
    bool abschluss;
  };
  const Fall faelle[] = {
      {"bitmap followed by megabytes", bmp + std::string(2 << 20, '\0'), "bmp",
       files::bitmapFileBound(*files::readBitmapHeader(bmp)), foto.size(), false},
      {"animated PNG", apng, "png", apng.find("fcTL", apng.find("IDAT")) - 4, QSize(32, 24), true},
      {"PNG with texts before its image data", mitText, "png", mitText.size(), foto.size(), false},
      {"PNG followed by megabytes", bilddateien::Kodiert(foto, "PNG") + std::string(2 << 20, 'x'),
       "png", bilddateien::Kodiert(foto, "PNG").size(), foto.size(), false},
      {"JPEG with 5 MB of XMP before its frame", mitXmp, "jpeg",
       mitXmp.size() - jpeg.size() + jpeg.find("\xFF\xC0") + 4 * 64 * 48 * 3 + (1 << 20),
       foto.size(), false},
      {"GIF of two pictures", gif, "gif", (gif.size() - 1 + 13 + 768) / 2, QSize(40, 30), false},
      {"icon of two PNG files", icon, "ico", 38 + klein.size(), QSize(16, 16), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const ReachAnswer ganz = pictureReach(f.datei, true);
    ASSERT_EQ(ganz.need, 0u);
    ASSERT_TRUE(ganz.reach);
    EXPECT_STREQ(ganz.reach->format, f.format);
    EXPECT_EQ(ganz.reach->bytes, f.bytes);
    EXPECT_EQ(ganz.reach->size, f.groesse);
    EXPECT_EQ(ganz.reach->closing.empty(), !f.abschluss);
    EXPECT_FALSE(ganz.reach->tooCostly);
    std::size_t schritte = 0;
    const ReachAnswer angefangen = Schrittweise(f.datei, &schritte);
    ASSERT_TRUE(angefangen.reach);
    EXPECT_EQ(angefangen.reach->bytes, f.bytes);
    EXPECT_EQ(angefangen.reach->size, f.groesse);
    EXPECT_LE(schritte, 20u);
    const std::string gelesen =
        f.datei.substr(0, f.bytes) +
        std::string(ganz.reach->closing.empty() ? std::string_view() : ganz.reach->closing);
    const QImage bild = imageFromBytes(gelesen, f.format);
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild, imageFromBytes(f.datei, f.format));
  }
}

// What its reader refuses as far more than the pixels need is told without reading it: a PNG
// file's image data beyond twice its rows, a bitmap's run-length data stated beyond what its
// rows can need. An honest PNG of noise and run-length bitmap are not.
TEST(Reach, WhatItsReaderRefusesIsTooCostly) {
  QImage rauschen = Fotoartig(64, 48);
  const std::string png = bilddateien::Kodiert(rauschen, "PNG");
  const std::string laeufe = bitmapfaelle::LaufzeilenBis(64, 64, 4 << 20);
  struct Fall {
    const char* was;
    std::string datei;
    bool zuTeuer;
  };
  const Fall faelle[] = {
      {"PNG of noise", png, false},
      {"PNG of image data far beyond its rows",
       MitChunks(png, {}, Chunk("IDAT", std::string(2 << 20, '\0'))), true},
      {"bitmap of run-length data stated beyond its rows",
       bitmapfaelle::Datei(64, 64, 8, 1, bitmapfaelle::Palette(252), laeufe, 54 + 1024,
                           static_cast<std::uint32_t>(laeufe.size())),
       true},
      {"bitmap of run-length data within",
       bitmapfaelle::Datei(64, 64, 8, 1, bitmapfaelle::Palette(252),
                           bitmapfaelle::LaufzeilenBis(64, 64, 64 << 10), 54 + 1024, 64 << 10),
       false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const ReachAnswer a = Schrittweise(f.datei);
    ASSERT_TRUE(a.reach);
    EXPECT_EQ(a.reach->tooCostly, f.zuTeuer);
  }
}

// Bytes that end before what tells the reach ask for more, as the first bytes of a file; as a
// whole file they are no picture. Bytes of no kind decoded are none however long.
TEST(Reach, BytesEndingBeforeTheirHeadersAskForMore) {
  const QImage foto = Fotoartig(16, 16);
  for (const std::string& datei :
       {bilddateien::Kodiert(foto, "BMP"), bilddateien::Kodiert(foto, "PNG"),
        bilddateien::Kodiert(foto, "JPEG"), Gif(foto.scaled(4, 4)),
        Icon(16, 16, bilddateien::Kodiert(foto, "PNG"))}) {
    SCOPED_TRACE(datei.substr(0, 4));
    const std::string_view kurz = std::string_view(datei).substr(0, 12);
    const ReachAnswer anfang = pictureReach(kurz, false);
    EXPECT_GT(anfang.need, kurz.size());
    const ReachAnswer ganz = pictureReach(kurz, true);
    EXPECT_EQ(ganz.need, 0u);
    EXPECT_FALSE(ganz.reach);
  }
  EXPECT_FALSE(pictureReach(std::string(100, 'x'), false).reach);
  EXPECT_EQ(pictureReach(std::string(100, 'x'), false).need, 0u);
  EXPECT_FALSE(pictureReach(Svg(10), true).reach);
}

// An icon that shows no picture is none from whatever first bytes tell it, however many follow
// (its reach does not grow with them): one whose first picture is a PNG file that begins with
// another chunk than its header, one without entries, one whose bitmap's side its reader refuses.
// Before that the first bytes ask for more.
TEST(Reach, AnIconShowingNoPictureIsNoneFromEveryPrefix) {
  const std::string png = bilddateien::Kodiert(Fotoartig(16, 16), "PNG");
  std::string ohneKopf = png;
  ohneKopf.replace(12, 4, "tEXt");
  std::string ohneEintraege = Icon(16, 16, png);
  ohneEintraege[4] = '\0';
  std::string zuBreit = bilddateien::Kodiert(Fotoartig(32, 32), "ICO");
  zuBreit[6] = '\0';
  zuBreit.replace(22 + 4, 4, std::string("\x2C\x01\0\0", 4));  // 300
  for (const std::string& datei : {Icon(16, 16, ohneKopf), ohneEintraege, zuBreit}) {
    SCOPED_TRACE(datei.substr(0, 8));
    for (std::size_t n = 1; n <= datei.size(); ++n) {
      const ReachAnswer a = pictureReach(std::string_view(datei).substr(0, n), n == datei.size());
      ASSERT_FALSE(a.reach) << n;
      if (a.need) {
        EXPECT_GT(a.need, n);
      }
    }
  }
}

}  // namespace
}  // namespace platform::picture
