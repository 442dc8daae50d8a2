#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <string>

#include "platform/files/bmpheader.h"
#include "platform/picture/jpegdecoder.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/support/testenv.h"

namespace platform::picture {
namespace {

// A 4 x 2 picture: left half red, right half blue.
QImage Vorlage() {
  QImage b(4, 2, QImage::Format_RGB32);
  b.fill(Qt::red);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) b.setPixel(x, y, qRgb(0, 0, 255));
  return b;
}

std::string Kodiert(const QImage& bild, const char* format) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(bild.save(&puffer, format, 100));
  return bytes.toStdString();
}

bool Nahe(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
         std::abs(qBlue(a) - qBlue(b)) < 40;
}

// In a JPEG's start-of-frame segment, height and width as big-endian words.
std::string MitGroesse(std::string jpeg, int breite, int hoehe) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
        (static_cast<unsigned char>(jpeg[i + 1]) & 0xF0) == 0xC0 &&
        static_cast<unsigned char>(jpeg[i + 1]) != 0xC4) {
      jpeg[i + 5] = static_cast<char>(hoehe >> 8);
      jpeg[i + 6] = static_cast<char>(hoehe & 0xFF);
      jpeg[i + 7] = static_cast<char>(breite >> 8);
      jpeg[i + 8] = static_cast<char>(breite & 0xFF);
      return jpeg;
    }
  ADD_FAILURE() << "no start of frame";
  return jpeg;
}

TEST(Picture, EachKindReadsItsOwnSizeAndPixels) {
  const QImage vorlage = Vorlage();
  struct Fall {
    const char* endung;
    const char* format;
  };
  for (const Fall& f :
       {Fall{".bmp", "BMP"}, Fall{".ICO", "ICO"}, Fall{".jpg", "JPG"}, Fall{".JPEG", "JPG"}}) {
    SCOPED_TRACE(f.endung);
    Picture p;
    ASSERT_EQ(p.loadFromBytes(Kodiert(vorlage, f.format), f.endung), LoadResult::Loaded);
    EXPECT_EQ(p.width(), 4);
    EXPECT_EQ(p.height(), 2);
    EXPECT_TRUE(Nahe(p.image().pixel(0, 0), qRgb(255, 0, 0)));
    EXPECT_TRUE(Nahe(p.image().pixel(3, 1), qRgb(0, 0, 255)));
  }
}

TEST(Picture, DamagedTruncatedForeignAndOversizedBytesAreNoPicture) {
  const std::string bmp = Kodiert(Vorlage(), "BMP");
  const std::string jpg = Kodiert(Vorlage(), "JPG");
  struct Fall {
    const char* was;
    std::string bytes;
    const char* endung;
  };
  const Fall faelle[] = {
      {"empty", "", ".bmp"},
      {"text as bitmap", "kein Bild", ".bmp"},
      {"jpeg named bmp", jpg, ".bmp"},
      {"bitmap named jpg", bmp, ".jpg"},
      {"bitmap cut in the middle", bmp.substr(0, bmp.size() - 8), ".bmp"},
      {"jpeg cut in the middle", jpg.substr(0, jpg.size() / 2), ".jpg"},
      {"jpeg header only", jpg.substr(0, 20), ".jpeg"},
      {"jpeg wider than 16384", MitGroesse(jpg, 16385, 2), ".jpg"},
      {"jpeg higher than 16384", MitGroesse(jpg, 4, 16385), ".jpg"},
      {"jpeg of width 0", MitGroesse(jpg, 0, 2), ".jpg"},
      {"metafile", bmp, ".wmf"},
      {"enhanced metafile", bmp, ".EMF"},
      {"unknown extension", bmp, ".png"},
      {"no extension", bmp, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Picture p;
    EXPECT_EQ(p.loadFromBytes(f.bytes, f.endung), LoadResult::NotAPicture);
    EXPECT_TRUE(p.isEmpty());
  }
  // A side of exactly the limit is read as far as the sides go; a smaller limit refuses it.
  Picture p;
  EXPECT_EQ(p.loadFromBytes(jpg, ".jpg", 3), LoadResult::NotAPicture);
  EXPECT_EQ(p.loadFromBytes(jpg, ".jpg", 4), LoadResult::Loaded);
}

// Every pixel of a bitmap comes from its file: one whose pixel offset lies inside its palette or
// masks, or whose run-length data ends early, is no picture on any path (a picture file, a
// document's preview); pixels that run-length data skips show the palette's first colour.
TEST(Picture, BitmapsGiveTheirOwnPixelsOrNoPicture) {
  for (const bitmapfaelle::Fall& f : bitmapfaelle::Faelle()) {
    SCOPED_TRACE(f.was);
    const bool ganz = !f.erwartet.isNull();
    EXPECT_EQ(files::bitmapComplete(f.bytes), ganz);
    Picture p;
    ASSERT_EQ(p.loadFromBytes(f.bytes, ".bmp"),
              ganz ? LoadResult::Loaded : LoadResult::NotAPicture);
    for (const QImage& bild : {p.image(), imageFromBytes(f.bytes, "BMP"), imageFromBytes(f.bytes)})
      EXPECT_EQ(bild.isNull() ? QImage() : bild.convertToFormat(QImage::Format_RGB32), f.erwartet);
  }
}

TEST(Picture, FilesAreFoundWithoutCaseAndMissingOnesCannotBeOpened) {
  const std::string ordner = qubtest::makeTempDir("bilder");
  qubtest::writeFile(ordner + "/Foto.JPG", Kodiert(Vorlage(), "JPG"));
  std::filesystem::create_directory(ordner + "/ordner.bmp");
  Picture p;
  EXPECT_EQ(p.loadFromFile(ordner + "/foto.jpg"), LoadResult::Loaded);
  EXPECT_EQ(p.width(), 4);
  EXPECT_EQ(p.loadFromFile(ordner + "/fehlt.bmp"), LoadResult::CannotOpen);
  EXPECT_TRUE(p.isEmpty());
  EXPECT_EQ(p.loadFromFile(ordner + "/ordner.bmp"), LoadResult::CannotOpen);
  // The kind is decided before the file is opened.
  EXPECT_EQ(p.loadFromFile(ordner + "/fehlt.wmf"), LoadResult::NotAPicture);
}

// A picture larger than it is ever shown keeps only an image of that size, each side on its own;
// a JPEG file is decoded at the smallest scale that covers it. Its own size stays known.
TEST(Picture, ALargePictureKeepsOnlyWhatIsShown) {
  QImage gross(1600, 200, QImage::Format_RGB32);
  gross.fill(qRgb(255, 0, 0));
  for (int y = 0; y < 200; ++y)
    for (int x = 800; x < 1600; ++x) gross.setPixel(x, y, qRgb(0, 0, 255));
  struct Fall {
    const char* endung;
    const char* format;
    QSize gezeigt;
    QSize behalten;
  } faelle[] = {
      {".jpg", "JPG", QSize(300, 400), QSize(300, 200)},
      {".jpg", "JPG", QSize(100, 20), QSize(100, 20)},
      {".bmp", "BMP", QSize(300, 400), QSize(300, 200)},
      {".bmp", "BMP", QSize(2000, 400), QSize(1600, 200)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.endung) + " " + std::to_string(f.gezeigt.width()));
    Picture p;
    ASSERT_EQ(p.loadFromBytes(Kodiert(gross, f.format), f.endung, kMaxSide, f.gezeigt),
              LoadResult::Loaded);
    EXPECT_EQ(p.width(), 1600);
    EXPECT_EQ(p.height(), 200);
    EXPECT_EQ(p.image().size(), f.behalten);
    const QImage s = p.stretched(40, 10);
    EXPECT_TRUE(Nahe(s.pixel(5, 5), qRgb(255, 0, 0)));
    EXPECT_TRUE(Nahe(s.pixel(35, 5), qRgb(0, 0, 255)));
  }
}

TEST(Picture, StretchingFillsTheWholeImageAndShowsWhiteThroughTransparency) {
  Picture p;
  ASSERT_EQ(p.loadFromBytes(Kodiert(Vorlage(), "BMP"), ".bmp"), LoadResult::Loaded);
  const QImage s = p.stretched(40, 10);
  ASSERT_EQ(s.size(), QSize(40, 10));
  EXPECT_EQ(s.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(s.pixel(19, 9), qRgb(255, 0, 0));
  EXPECT_EQ(s.pixel(20, 0), qRgb(0, 0, 255));
  EXPECT_EQ(s.pixel(39, 9), qRgb(0, 0, 255));
  EXPECT_TRUE(p.stretched(0, 10).isNull());

  QImage durchsichtig(2, 2, QImage::Format_ARGB32);
  durchsichtig.fill(Qt::transparent);
  durchsichtig.setPixel(0, 0, qRgba(0, 255, 0, 255));
  ASSERT_EQ(p.loadFromBytes(Kodiert(durchsichtig, "ICO"), ".ico"), LoadResult::Loaded);
  const QImage i = p.stretched(2, 2);
  EXPECT_EQ(i.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(i.pixel(1, 1), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace platform::picture
