#include "platform/picture/layout.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/picture/picture.h"
#include "platform/picture/reach.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/werkzeugbilder.h"
#include "tests/support/testenv.h"

namespace platform::picture {
namespace {

// `icon` with the sides its directory states for its first picture replaced.
std::string MitAngabe(std::string icon, std::uint8_t breite, std::uint8_t hoehe) {
  icon[6] = static_cast<char>(breite);
  icon[7] = static_cast<char>(hoehe);
  return icon;
}

// A bitmap icon as Qt writes it, whose bitmap header states `breite` pixels a row.
std::string MitKopfbreite(std::string icon, std::uint32_t breite) {
  const std::size_t an = 22 + 4;
  for (int i = 0; i < 4; ++i) icon[an + i] = static_cast<char>(breite >> (8 * i));
  return icon;
}

// An icon's first picture has one size, however it is read: the header a frame reads before
// the file, the reach a packed picture is unpacked by, the picture decoded from bytes and the
// one a frame loads. It is the size its reader decodes it at: a PNG file its own, a bitmap the
// directory's sides, a side stated as 0 the bitmap header's. A PNG file larger than the sides
// stated is sized by none of them and shown by none.
TEST(Layout, AnIconsFirstPictureIsSizedAlikeOnEveryPath) {
  const std::string png16 = bilddateien::Kodiert(werkzeugbilder::Fotoartig(16, 16), "PNG");
  const std::string png32 = bilddateien::Kodiert(werkzeugbilder::Fotoartig(32, 32), "PNG");
  const std::string tief = bilddateien::Png(werkzeugbilder::Fotoartig(24, 20), true, false, 8192);
  const std::string ico32 = bilddateien::Kodiert(werkzeugbilder::Fotoartig(32, 32), "ICO");
  struct Fall {
    const char* was;
    std::string bytes;
    QSize groesse;  // empty: none
  };
  const Fall faelle[] = {
      {"PNG as stated", bilddateien::Icon(16, 16, png16), QSize(16, 16)},
      {"PNG smaller than stated", bilddateien::Icon(32, 32, png16), QSize(16, 16)},
      {"PNG smaller than 256, stated as 0", bilddateien::Icon(0, 0, png16), QSize(16, 16)},
      {"PNG of 16 bits a sample", bilddateien::Icon(0, 0, tief), QSize(24, 20)},
      {"PNG larger than stated", bilddateien::Icon(16, 16, png32), QSize()},
      {"bitmap as Qt writes it", ico32, QSize(32, 32)},
      {"bitmap stated as 0", MitAngabe(ico32, 0, 0), QSize(32, 32)},
      {"bitmap stated smaller than its header", MitAngabe(ico32, 16, 8), QSize(16, 8)},
      {"bitmap stated as 0 whose header states 300", MitKopfbreite(MitAngabe(ico32, 0, 32), 300),
       QSize()},
  };
  const std::string ordner = qubtest::makeTempDir("iconlayout");
  const auto oderKeine = [](QSize s) { return s.isEmpty() ? QSize() : s; };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::optional<Header> kopf = readHeader(f.bytes, ".ico");
    EXPECT_EQ(kopf ? kopf->size : QSize(), f.groesse);
    const ReachAnswer reichweite = pictureReach(f.bytes, true);
    EXPECT_EQ(reichweite.reach ? oderKeine(reichweite.reach->size) : QSize(), f.groesse);
    EXPECT_EQ(oderKeine(imageFromBytes(f.bytes).size()), f.groesse);
    Picture p;
    EXPECT_EQ(p.loadFromBytes(f.bytes, ".ico"),
              f.groesse.isValid() ? LoadResult::Loaded : LoadResult::NotAPicture);
    EXPECT_EQ(oderKeine(p.image().size()), f.groesse);
    qubtest::writeFile(ordner + "/bild.ico", f.bytes);
    Picture datei;
    EXPECT_EQ(datei.loadFromFile(ordner + "/bild.ico"),
              f.groesse.isValid() ? LoadResult::Loaded : LoadResult::NotAPicture);
    EXPECT_EQ(oderKeine(datei.image().size()), f.groesse);
  }
}

}  // namespace
}  // namespace platform::picture
