#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/bmpheader.h"
#include "platform/picture/gifdecoder.h"
#include "platform/picture/jpegdecoder.h"
#include "platform/picture/qtreaders.h"
#include "platform/picture/reach.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/platform/picture/werkzeugbilder.h"
#include "tests/support/testenv.h"

namespace platform::picture {
namespace {

// The PNG file `bytes` decodes to what Qt's reader makes of it, in its format.
void GibtQtsPngPixel(const std::string& bytes) {
  QImage qt;
  ASSERT_TRUE(qt.loadFromData(QByteArray::fromStdString(bytes), "PNG"));
  DecodeFailure warum = DecodeFailure::NotAPicture;
  const QImage unser = imageFromBytes(bytes, nullptr, &warum);
  EXPECT_EQ(warum, DecodeFailure::None);
  EXPECT_EQ(unser.format(), qt.format());
  EXPECT_EQ(unser, qt);
}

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

// An icon of one picture (as Qt's writer gives it) with its directory's entry `anzahl` times, each
// naming the one picture, which lies `luecke` bytes behind the directory.
std::string IconMitEintraegen(const std::string& icon, std::uint32_t anzahl, std::size_t luecke) {
  std::string s = icon.substr(0, 4);
  bitmapfaelle::Wort(s, anzahl, 2);
  const std::string eintrag = icon.substr(6, 12);
  const std::uint32_t an = 6 + 16 * anzahl + static_cast<std::uint32_t>(luecke);
  for (std::uint32_t i = 0; i < anzahl; ++i) {
    s += eintrag;
    bitmapfaelle::Wort(s, an, 4);
  }
  s.append(luecke, '\0');
  return s + icon.substr(22);
}

// The CPU time of this thread, in ns.
std::int64_t Rechenzeit() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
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

// A colourful picture: a JPEG of it has something in most of its coefficients.
QImage Verlauf(int breite, int hoehe) {
  QImage b(breite, hoehe, QImage::Format_RGB32);
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x)
      b.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x * y) % 256));
  return b;
}

// Every scan of a JPEG file costs a pass over all its blocks, empty or not: a file of more scans
// than a real picture has is refused as too costly, on every path, once the bound is reached,
// whatever it holds in them. A real file and one at the bound decode.
TEST(Picture, AJpegOfMoreScansThanARealPictureHasIsRefused) {
  const QImage vorlage = Verlauf(48, 32);
  struct Fall {
    const char* was;
    std::string bytes;
    bool gelesen;
  };
  const Fall faelle[] = {
      {"sequential", bilddateien::Jpeg(vorlage), true},
      {"at the bound", bilddateien::Jpeg(vorlage, kMaxJpegScans), true},
      {"one scan more", bilddateien::Jpeg(vorlage, kMaxJpegScans + 1), false},
      {"thousands of empty scans", bilddateien::Jpeg(vorlage, bilddateien::kAlleScans), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::None;
    const QImage bild = decodeJpeg(f.bytes, kMaxSide, QSize(), nullptr, &warum);
    EXPECT_EQ(bild.isNull(), !f.gelesen);
    EXPECT_EQ(warum, f.gelesen ? DecodeFailure::None : DecodeFailure::TooCostly);
    EXPECT_EQ(imageFromBytes(f.bytes, nullptr, &warum).isNull(), !f.gelesen);
    EXPECT_EQ(warum, f.gelesen ? DecodeFailure::None : DecodeFailure::TooCostly);
    // A frame's picture, reduced or not.
    for (const QSize gezeigt : {QSize(), QSize(12, 8)}) {
      Picture p;
      EXPECT_EQ(p.loadFromBytes(f.bytes, ".jpg", kMaxSide, gezeigt),
                f.gelesen ? LoadResult::Loaded : LoadResult::NotAPicture);
    }
    EXPECT_EQ(bild.size(), f.gelesen ? vorlage.size() : QSize(0, 0));
  }
}

// How a JPEG file fares on every path: decoded alone, as a user's picture is (its kind found
// from its bytes), as a frame's picture from bytes (reduced or not) and from its file. Null for
// a picture refused, with the reason each path gives.
struct JpegWege {
  QImage bild;
  DecodeFailure warum = DecodeFailure::None;
  DecodeFailure warumAlsBenutzerbild = DecodeFailure::None;
  QImage benutzerbild;
  LoadResult alsRahmen = LoadResult::Loaded, verkleinert = LoadResult::Loaded,
             ausDatei = LoadResult::Loaded;
  QImage rahmenbild;
};

JpegWege AufAllenWegen(const std::string& bytes) {
  JpegWege w;
  w.bild = decodeJpeg(bytes, kMaxSide, QSize(), nullptr, &w.warum);
  w.benutzerbild = imageFromBytes(bytes, nullptr, &w.warumAlsBenutzerbild);
  Picture p;
  w.verkleinert = p.loadFromBytes(bytes, ".jpg", kMaxSide, QSize(8, 8));
  w.alsRahmen = p.loadFromBytes(bytes, ".jpg");
  const std::string datei = qubtest::makeTempDir("jpeg") + "/bild.jpg";
  qubtest::writeFile(datei, bytes);
  Picture q;
  w.ausDatei = q.loadFromFile(datei);
  w.rahmenbild = q.image();
  return w;
}

// `bytes` on every path: shown as Qt's reader shows it, or refused as too costly.
void ShownOrTooCostlyOnAllPaths(const std::string& bytes, bool gezeigt) {
  const JpegWege w = AufAllenWegen(bytes);
  const LoadResult rahmen = gezeigt ? LoadResult::Loaded : LoadResult::NotAPicture;
  EXPECT_EQ(w.alsRahmen, rahmen);
  EXPECT_EQ(w.verkleinert, rahmen);
  EXPECT_EQ(w.ausDatei, rahmen);
  const DecodeFailure warum = gezeigt ? DecodeFailure::None : DecodeFailure::TooCostly;
  EXPECT_EQ(w.warum, warum);
  EXPECT_EQ(w.warumAlsBenutzerbild, warum);
  if (!gezeigt) {
    EXPECT_TRUE(w.bild.isNull());
    EXPECT_TRUE(w.benutzerbild.isNull());
    return;
  }
  QImage qt;
  ASSERT_TRUE(qt.loadFromData(QByteArray::fromStdString(bytes), "JPG"));
  qt.convertTo(QImage::Format_RGB32);
  EXPECT_EQ(w.bild, qt);
  EXPECT_EQ(w.benutzerbild, qt);
  EXPECT_EQ(w.rahmenbild, qt);
}

// A scan works on its band in every block of its components, whatever its data holds: a file
// whose scans together go over the picture's coefficients more than kMaxJpegCoefficientPasses
// times is refused as too costly on every path, however few scans it has and however small they
// are (in arithmetic coding, a refinement of every coefficient takes a few bytes). Files as
// encoders write them show as Qt's reader shows them: libjpeg's progressive scripts in colour,
// grey and CMYK, in either coding, a file of kMaxJpegScans honest scans, a sequential one, and
// one that goes over every coefficient eight times, also of the largest coefficients in 96
// scans; nine times over is refused.
TEST(Picture, AJpegIsBoundByTheCoefficientsItsScansWorkOn) {
  using namespace bilddateien;
  const QImage vorlage = Verlauf(48, 40);
  // Refinements sent again, within the bound of passes: 4 scans over 2 x 64 coefficients a
  // block, each further one over 63.
  constexpr int kImRahmen = 4 + (kMaxJpegCoefficientPasses * 64 - 2 * 64) / 63;
  static_assert(kMaxJpegScans == 100 && kMaxJpegCoefficientPasses == 8);
  // At both bounds: eight passes over every coefficient in 96 scans, the luma's AC coefficients in
  // 9 bands.
  const std::vector<jpeg_scan_info> grenzen = JpegPaesse(3, 8, 9);
  const GrosseKoeffizientenArt huffman{false, true}, arithmetisch{true, true};
  struct Fall {
    const char* was;
    std::string bytes;
    bool gezeigt;
  };
  const Fall faelle[] = {
      {"sequential", Jpeg(vorlage), true},
      {"progressive", JpegGeschrieben(vorlage, {3, true, {}, false}), true},
      {"progressive grey", JpegGeschrieben(vorlage, {1, true, {}, false}), true},
      {"progressive CMYK", JpegGeschrieben(vorlage, {4, true, {}, false}), true},
      {"progressive, arithmetic coding", JpegGeschrieben(vorlage, {3, true, {}, true}), true},
      {"honest scans up to the scan bound", Jpeg(vorlage, kMaxJpegScans), true},
      {"refinements sent again within the bound", JpegVerfeinert(vorlage, kImRahmen), false},
      {"one refinement more", JpegVerfeinert(vorlage, kImRahmen + 1), false},
      {"100 refinements of every coefficient", JpegVerfeinert(vorlage, 100), false},
      {"libjpeg's eight passes over every coefficient",
       JpegGeschrieben(vorlage, {3, false, JpegPaesse(3, 8), false}), true},
      {"libjpeg's eight passes over every coefficient, arithmetic coding",
       JpegGeschrieben(vorlage, {3, false, JpegPaesse(3, 8), true}), true},
      {"libjpeg's eight passes, grey", JpegGeschrieben(vorlage, {1, false, JpegPaesse(1, 8), true}),
       true},
      {"nine passes over every coefficient",
       JpegGeschrieben(vorlage, {3, false, JpegPaesse(3, 9), false}), false},
      {"nine passes over every coefficient, arithmetic coding",
       JpegGeschrieben(vorlage, {3, false, JpegPaesse(3, 9), true}), false},
      {"the largest coefficients at both bounds", JpegGrosseKoeffizienten(48, 40, grenzen), true},
      {"the largest coefficients at both bounds, 4:4:4",
       JpegGrosseKoeffizienten(48, 40, grenzen, 0, 0, arithmetisch), true},
      {"the largest coefficients at both bounds, Huffman codes",
       JpegGrosseKoeffizienten(48, 40, grenzen, 0, 0, huffman), true},
      {"the largest coefficients, nine passes",
       JpegGrosseKoeffizienten(48, 40, JpegPaesse(3, 9, 2), 0, 0, arithmetisch), false},
      {"the largest coefficients, nine passes, Huffman codes",
       JpegGrosseKoeffizienten(48, 40, JpegPaesse(3, 9, 2), 0, 0, huffman), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ShownOrTooCostlyOnAllPaths(f.bytes, f.gezeigt);
  }
}

// A coefficient's bits sent again are decoded again at full cost: in arithmetic coding a first
// pass over a coefficient of the largest magnitude costs the decoder about 33 binary decisions
// while the file takes about a bit for it, a refinement a decision or two; with Huffman codes a
// copy of a scan costs as much as the scan. No encoder sends a first pass or a refinement twice
// or refines bits it did not send: a file that does, however small its band, is refused as too
// costly on every path, in either coding, also when its scans stay within the bound of
// coefficient passes. Each first pass and refinement sent once shows, as Qt's reader shows it,
// sequential or progressive; so do libjpeg's own files.
TEST(Picture, AJpegSendingACoefficientsBitsAgainIsRefused) {
  using namespace bilddateien;
  const std::vector<jpeg_scan_info> progressiv = JpegErstePaesse();
  const std::vector<jpeg_scan_info> sequenziell = {
      JpegScan(1, 0, 0, 63, 0, 0), JpegScan(1, 1, 0, 63, 0, 0), JpegScan(1, 2, 0, 63, 0, 0)};
  // The luma's fifth AC coefficient in a scan of its own.
  const std::vector<jpeg_scan_info> einzeln = {
      JpegScan(3, 0, 0, 0, 0, 0),  JpegScan(1, 0, 1, 4, 0, 0),  JpegScan(1, 0, 5, 5, 0, 0),
      JpegScan(1, 0, 6, 63, 0, 0), JpegScan(1, 1, 1, 63, 0, 0), JpegScan(1, 2, 1, 63, 0, 0)};
  // All AC first passes sent again: the scans after the DC's, copied as one.
  std::string alleNochmal = JpegGrosseKoeffizienten(64, 48, progressiv);
  {
    const std::size_t an = JpegScananfang(alleNochmal, 1);
    const std::size_t ende = alleNochmal.rfind("\xFF\xD9");
    alleNochmal.insert(ende, alleNochmal.substr(an, ende - an));
  }
  // Each coefficient's high bits, then its low bit.
  const std::vector<jpeg_scan_info> verfeinert = {
      JpegScan(3, 0, 0, 0, 0, 1),  JpegScan(1, 0, 1, 63, 0, 1), JpegScan(1, 1, 1, 63, 0, 1),
      JpegScan(1, 2, 1, 63, 0, 1), JpegScan(3, 0, 0, 0, 1, 0),  JpegScan(1, 0, 1, 63, 1, 0),
      JpegScan(1, 1, 1, 63, 1, 0), JpegScan(1, 2, 1, 63, 1, 0)};
  const GrosseKoeffizientenArt huffman{false, false}, voll{true, true};
  // The luma's AC refinement without the luma's first pass of those coefficients.
  const auto OhneErstenDurchgang = [&](GrosseKoeffizientenArt art) {
    std::string jpeg = JpegGrosseKoeffizienten(64, 48, verfeinert, 0, 0, art);
    const std::size_t an = JpegScananfang(jpeg, 1);
    return jpeg.erase(an, JpegScanende(jpeg, an) - an);
  };
  struct Fall {
    const char* was;
    std::string bytes;
    bool gezeigt;
  };
  const Fall faelle[] = {
      {"progressive, each first pass once", JpegGrosseKoeffizienten(64, 48, progressiv), true},
      {"sequential, a scan for each component", JpegGrosseKoeffizienten(64, 48, sequenziell), true},
      {"the DC's first pass sent again", JpegGrosseKoeffizienten(64, 48, progressiv, 0, 1), false},
      {"every AC first pass sent again", alleNochmal, false},
      {"the luma's AC first pass sent again twice",
       JpegGrosseKoeffizienten(64, 48, progressiv, 1, 2), false},
      {"the luma's sequential scan sent again twice",
       JpegGrosseKoeffizienten(64, 48, sequenziell, 0, 2), false},
      {"libjpeg's progressive script", JpegGeschrieben(Verlauf(48, 40), {3, true, {}, true}), true},
      {"libjpeg's progressive script, grey", JpegGeschrieben(Verlauf(48, 40), {1, true, {}, true}),
       true},
      {"libjpeg's progressive script, CMYK", JpegGeschrieben(Verlauf(48, 40), {4, true, {}, true}),
       true},
      {"libjpeg's sequential file", JpegGeschrieben(Verlauf(48, 40), {3, false, {}, true}), true},
      {"the luma's AC first pass sent again once",
       JpegGrosseKoeffizienten(64, 48, progressiv, 1, 1), false},
      {"one AC coefficient, each first pass once", JpegGrosseKoeffizienten(64, 48, einzeln), true},
      {"one AC coefficient's first pass sent again once",
       JpegGrosseKoeffizienten(64, 48, einzeln, 2, 1), false},
      {"a chroma's sequential scan sent again once",
       JpegGrosseKoeffizienten(64, 48, sequenziell, 2, 1), false},
      {"4:4:4, each first pass once", JpegGrosseKoeffizienten(64, 48, progressiv, 0, 0, voll),
       true},
      {"4:4:4, the luma's AC first pass sent again twice, the DC's 14 times",
       JpegErstePaesseNochmal(64, 48), false},
      {"Huffman codes, each first pass once",
       JpegGrosseKoeffizienten(64, 48, progressiv, 0, 0, huffman), true},
      {"Huffman codes, sequential, a scan for each component",
       JpegGrosseKoeffizienten(64, 48, sequenziell, 0, 0, huffman), true},
      {"Huffman codes, the luma's AC first pass sent again once",
       JpegGrosseKoeffizienten(64, 48, progressiv, 1, 1, huffman), false},
      {"Huffman codes, the DC's first pass sent again once",
       JpegGrosseKoeffizienten(64, 48, progressiv, 0, 1, huffman), false},
      {"Huffman codes, one AC coefficient's first pass sent again once",
       JpegGrosseKoeffizienten(64, 48, einzeln, 2, 1, huffman), false},
      {"Huffman codes, the luma's sequential scan sent again once",
       JpegGrosseKoeffizienten(64, 48, sequenziell, 0, 1, huffman), false},
      {"each refinement once", JpegGrosseKoeffizienten(64, 48, verfeinert), true},
      {"the luma's AC refinement sent again once",
       JpegGrosseKoeffizienten(64, 48, verfeinert, 5, 1), false},
      {"the DC's refinement sent again once", JpegGrosseKoeffizienten(64, 48, verfeinert, 4, 1),
       false},
      {"a refinement of bits not sent", OhneErstenDurchgang({}), false},
      {"Huffman codes, each refinement once",
       JpegGrosseKoeffizienten(64, 48, verfeinert, 0, 0, huffman), true},
      {"Huffman codes, the luma's AC refinement sent again once",
       JpegGrosseKoeffizienten(64, 48, verfeinert, 5, 1, huffman), false},
      {"Huffman codes, a refinement of bits not sent", OhneErstenDurchgang(huffman), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ShownOrTooCostlyOnAllPaths(f.bytes, f.gezeigt);
  }
}

// The CPU time of this thread, in ns: what decoding costs, however loaded the machine.
std::int64_t FadenRechenzeitNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// In arithmetic coding a file whose bits sent again come after the costliest scans the bounds
// allow (every first pass once over the largest coefficients, 4:4:4) is refused before any of
// them is decoded: as a user picture and as a frame (at a reduced scale) its refusal costs a small
// part of showing the same file without the scan sent again. (With Huffman codes a scan costs
// about what reading its bytes costs.)
TEST(Picture, AJpegSendingBitsAgainAfterItsCostlyScansIsRefusedBeforeDecodingThem) {
  using namespace bilddateien;
  const std::string einmal =
      JpegGrosseKoeffizienten(512, 512, JpegErstePaesse(), 0, 0, {true, true});
  // The DC's first pass sent again at the end.
  std::string nochmal = einmal;
  const std::size_t an = JpegScananfang(nochmal, 0);
  nochmal.insert(nochmal.rfind("\xFF\xD9"), nochmal.substr(an, JpegScanende(nochmal, an) - an));
  for (const bool alsRahmen : {false, true}) {
    SCOPED_TRACE(alsRahmen ? "frame" : "user picture");
    const auto Kosten = [&](const std::string& bytes, bool gezeigt) {
      const std::int64_t vorher = FadenRechenzeitNs();
      if (alsRahmen) {
        Picture p;
        EXPECT_EQ(p.loadFromBytes(bytes, ".jpg", kMaxSide, QSize(64, 64)),
                  gezeigt ? LoadResult::Loaded : LoadResult::NotAPicture);
      } else {
        DecodeFailure warum = DecodeFailure::None;
        EXPECT_EQ(imageFromBytes(bytes, nullptr, &warum).isNull(), !gezeigt);
        EXPECT_EQ(warum, gezeigt ? DecodeFailure::None : DecodeFailure::TooCostly);
      }
      return FadenRechenzeitNs() - vorher;
    };
    const std::int64_t gezeigt = Kosten(einmal, true);
    const std::int64_t abgelehnt = Kosten(nochmal, false);
    EXPECT_LT(abgelehnt * 10, gezeigt) << abgelehnt << " ns against " << gezeigt << " ns";
  }
}

// A file of more than one scan keeps the whole picture's coefficients while it is decoded, 2
// bytes each in every component's blocks: what the header of a frame's picture counts beside the
// image, and what a larger memory bound must hold before the file is read.
TEST(Picture, AJpegOfManyScansCountsItsCoefficients) {
  using namespace bilddateien;
  const QImage vorlage = Verlauf(64, 40);
  const std::uint64_t bildbytes = 64 * 40 * 4, bloecke = 8 * 5, block = 64 * 2;
  struct Fall {
    const char* was;
    std::string bytes;
    std::uint64_t koeffizienten;
  };
  const Fall faelle[] = {
      {"sequential", JpegGeschrieben(vorlage, {1, false, {}, false}), 0},
      {"progressive grey", JpegGeschrieben(vorlage, {1, true, {}, false}), bloecke * block},
      {"progressive CMYK", JpegGeschrieben(vorlage, {4, true, {}, false}), 4 * bloecke * block},
      {"100 refinements", JpegVerfeinert(vorlage, 100), bloecke * block},
  };
  const std::string ordner = qubtest::makeTempDir("koeffizienten");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_EQ(readJpegHeader(f.bytes).coefficientBytes, f.koeffizienten);
    const std::optional<Header> kopf = readHeader(f.bytes, ".jpg");
    ASSERT_TRUE(kopf.has_value());
    EXPECT_EQ(kopf->memory, bildbytes + f.koeffizienten);
    const std::string datei = ordner + "/bild.jpg";
    qubtest::writeFile(datei, f.bytes);
    const std::uint64_t alles = f.bytes.size() + bildbytes + f.koeffizienten;
    Picture p;
    EXPECT_EQ(p.loadFromFile(datei, kMaxSide, QSize(), alles - 1), LoadResult::OverLimit);
    EXPECT_NE(p.loadFromFile(datei, kMaxSide, QSize(), alles), LoadResult::OverLimit);
  }
}

// A JPEG file cut short shows what its data gives, as Qt's reader shows it: without its end
// marker the whole picture, cut inside its data the rest filled by the library, sequential or
// progressive, on every path. Cut inside its headers it is no picture.
TEST(Picture, AJpegCutShortShowsWhatItsDataGives) {
  using namespace bilddateien;
  const QImage vorlage = Verlauf(160, 120);
  for (const bool progressiv : {false, true}) {
    SCOPED_TRACE(progressiv ? "progressive" : "sequential");
    const std::string ganz = JpegGeschrieben(vorlage, {3, progressiv, {}, false});
    const QImage ganzesBild = decodeJpeg(ganz, kMaxSide);
    ASSERT_FALSE(ganzesBild.isNull());
    const std::size_t daten = ganz.find("\xFF\xDA");
    for (const std::string& bytes : {OhneEnde(ganz), ganz.substr(0, (daten + ganz.size()) / 2)}) {
      SCOPED_TRACE(bytes.size());
      const JpegWege w = AufAllenWegen(bytes);
      EXPECT_EQ(w.warum, DecodeFailure::None);
      EXPECT_EQ(w.warumAlsBenutzerbild, DecodeFailure::None);
      EXPECT_EQ(w.alsRahmen, LoadResult::Loaded);
      EXPECT_EQ(w.verkleinert, LoadResult::Loaded);
      EXPECT_EQ(w.ausDatei, LoadResult::Loaded);
      QImage qt;
      ASSERT_TRUE(qt.loadFromData(QByteArray::fromStdString(bytes), "JPG"));
      qt.convertTo(QImage::Format_RGB32);
      EXPECT_EQ(w.bild, qt);
      EXPECT_EQ(w.benutzerbild, qt);
      EXPECT_EQ(w.rahmenbild, qt);
      if (bytes.size() == ganz.size() - 2) {
        EXPECT_EQ(w.bild, ganzesBild);
      }
    }
    const JpegWege w = AufAllenWegen(ganz.substr(0, daten));
    EXPECT_TRUE(w.bild.isNull());
    EXPECT_EQ(w.alsRahmen, LoadResult::NotAPicture);
    EXPECT_EQ(w.ausDatei, LoadResult::NotAPicture);
  }
}

// JPEG files of every kind of colour give the pixels Qt's reader gave them before, CMYK
// included: pictures kept in files look as they did.
TEST(Picture, JpegFilesGiveThePixelsQtsReaderGave) {
  const QImage vorlage = Verlauf(40, 24);
  for (const std::string& bytes :
       {Kodiert(vorlage, "JPG"), Kodiert(vorlage.convertToFormat(QImage::Format_Grayscale8), "JPG"),
        bilddateien::Jpeg(vorlage, 0, true), bilddateien::Jpeg(vorlage, 10)}) {
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(QByteArray::fromStdString(bytes), "JPG"));
    const QImage unser = imageFromBytes(bytes);
    ASSERT_FALSE(unser.isNull());
    EXPECT_EQ(unser, qt.convertToFormat(QImage::Format_RGB32));
  }
}

// Of a PNG file, Qt's reader gets the chunks of the image only: texts and profiles, which it
// would inflate however small the picture is, never reach it, and the picture is the same. A
// file with far more image data than its pixels can need is refused as too costly, and so is
// one of millions of empty chunks, each of which would cost the reader as much as some image
// data, on every path. An icon's PNG is read so too.
TEST(Picture, APngIsReadAsFarAsItsPixelsNeed) {
  using namespace bilddateien;
  const QImage vorlage = Verlauf(16, 16);
  const std::string png = Kodiert(vorlage, "PNG");
  const std::string ordner = qubtest::makeTempDir("png");
  std::string texte = Chunk("tEXt", std::string("Titel\0", 6) + std::string(1 << 20, 't'));
  for (int i = 0; i < 4; ++i) texte += ZText("Text" + std::to_string(i), std::string(1 << 20, 'z'));
  const std::string gamma = Chunk("gAMA", Gross32(45455));
  struct Fall {
    const char* was;
    std::string bytes;
    DecodeFailure warum;
  };
  const Fall faelle[] = {
      {"plain", png, DecodeFailure::None},
      {"texts before the image", MitChunks(png, texte + gamma), DecodeFailure::None},
      {"texts after the image", MitChunks(png, gamma, texte), DecodeFailure::None},
      {"16-bit", Png(vorlage, true, false, 8192), DecodeFailure::None},
      {"interlaced, in chunks of 16 bytes", Png(vorlage, false, true, 16), DecodeFailure::None},
      {"16-bit and interlaced, with texts", MitChunks(Png(vorlage, true, true, 100), texte),
       DecodeFailure::None},
      {"image data far beyond its pixels",
       MitChunks(png, {}, Chunk("IDAT", std::string(2 << 20, '\0'))), DecodeFailure::TooCostly},
      {"millions of empty image data chunks", MitChunks(png, LeereChunks("IDAT", 2'000'000)),
       DecodeFailure::TooCostly},
      {"millions of empty chunks of another kind", MitChunks(png, LeereChunks("prVt", 2'000'000)),
       DecodeFailure::TooCostly},
      {"a few stray bytes after its rows", Png(vorlage, false, false, 8192, 100),
       DecodeFailure::None},
      {"image data going on for a megabyte after its rows",
       Png(vorlage, false, false, 8192, 1 << 20), DecodeFailure::TooCostly},
      {"16-bit and interlaced, in chunks of a row's bytes, going on after its rows",
       Png(vorlage, true, true, 16 * 6 + 1, 1 << 20), DecodeFailure::TooCostly},
      {"image data of a thousand empty blocks that bring code tables",
       PngLeererBloecke(vorlage, Blockart::Tabellen, 1000), DecodeFailure::TooCostly},
      {"16-bit and interlaced, of empty blocks that bring code tables",
       PngLeererBloecke(vorlage, Blockart::Tabellen, 1000, true, true), DecodeFailure::TooCostly},
      {"image data of 100,000 empty blocks of fixed codes",
       PngLeererBloecke(vorlage, Blockart::Fest, 100'000), DecodeFailure::TooCostly},
      {"image data of 100,000 empty stored blocks",
       PngLeererBloecke(vorlage, Blockart::Gespeichert, 100'000), DecodeFailure::TooCostly},
      {"a block a row, each followed by an empty one, as encoders write that flush each row",
       ZeileJeBlock(vorlage, Blockart::Fest), DecodeFailure::None},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::None;
    const QImage bild = imageFromBytes(f.bytes, nullptr, &warum);
    EXPECT_EQ(warum, f.warum);
    if (f.warum != DecodeFailure::None) {
      EXPECT_TRUE(bild.isNull());
      // In an icon, as a user's picture and as a frame's.
      const std::string icon = Icon(16, 16, f.bytes);
      EXPECT_TRUE(imageFromBytes(icon, nullptr, &warum).isNull());
      EXPECT_EQ(warum, f.warum);
      Picture p;
      EXPECT_EQ(p.loadFromBytes(icon, ".ico"), LoadResult::NotAPicture);
      qubtest::writeFile(ordner + "/bild.ico", icon);
      EXPECT_EQ(p.loadFromFile(ordner + "/bild.ico"), LoadResult::NotAPicture);
      continue;
    }
    EXPECT_EQ(bild.convertToFormat(QImage::Format_RGB32), vorlage);
    EXPECT_TRUE(bild.textKeys().isEmpty()) << bild.textKeys().join(",").toStdString();
    Picture p;
    ASSERT_EQ(p.loadFromBytes(Icon(16, 16, f.bytes), ".ico"), LoadResult::Loaded);
    EXPECT_EQ(p.image().convertToFormat(QImage::Format_RGB32), vorlage);
    EXPECT_TRUE(p.image().textKeys().isEmpty());
  }
}

// Whatever its kind, depth, layout and extra chunks, a real PNG file gives exactly the image Qt's
// reader makes of the whole file: its rows are all inflated, never refused as costing more.
TEST(Picture, PngFilesGiveThePixelsQtsReaderGives) {
  using namespace bilddateien;
  struct Art {
    int farbtyp, tiefe;
  };
  const Art arten[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                       {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  std::vector<std::pair<std::string, std::string>> faelle;
  for (const Art& a : arten)
    for (const bool verschraenkt : {false, true})
      for (const QSize s : {QSize(13, 7), QSize(1, 1), QSize(5, 33)})
        faelle.emplace_back(std::to_string(a.farbtyp) + "/" + std::to_string(a.tiefe) +
                                (verschraenkt ? " interlaced " : " ") + std::to_string(s.width()) +
                                "x" + std::to_string(s.height()),
                            PngDerArt(s.width(), s.height(), a.farbtyp, a.tiefe, verschraenkt));
  // A chunk a row, and an animated file whose frames after the first come in chunks of their own.
  faelle.emplace_back("a chunk a row", PngDerArt(40, 30, 6, 8, false, 40 * 4 + 1));
  // A block a row, as encoders write that flush each row, with fixed codes or, in rows of 2 KiB
  // and more, tables of its own.
  faelle.emplace_back("a block a row", ZeileJeBlock(Verlauf(40, 30), Blockart::Fest));
  faelle.emplace_back("16-bit, a block with code tables a row",
                      ZeileJeBlock(Verlauf(400, 30), Blockart::Tabellen, true));
  faelle.emplace_back("16-bit, a block with code tables a row of 1,801 bytes",
                      ZeileJeBlock(Verlauf(300, 200), Blockart::Tabellen, true));
  // zlib at low memory levels: a block with tables of its own for every 2,047 or 127 codes.
  faelle.emplace_back("16-bit, zlib at memory level 5",
                      PngSpeicherstufe(Verlauf(300, 200), 5, true));
  faelle.emplace_back("zlib at memory level 1", PngSpeicherstufe(Verlauf(300, 200), 1, false));
  const std::string still = PngDerArt(20, 10, 2, 8, false);
  std::string folge = Chunk("fcTL", std::string(26, '\0')) + Chunk("fdAT", std::string(40, 'f'));
  faelle.emplace_back("animated", MitChunks(still,
                                            Chunk("acTL", Gross32(2) + Gross32(0)) +
                                                Chunk("fcTL", std::string(26, '\0')),
                                            folge));
  for (const auto& [was, bytes] : faelle) {
    SCOPED_TRACE(was);
    GibtQtsPngPixel(bytes);
  }
}

// What reading a PNG file costs besides inflating its rows (its image data, the framing of its
// chunks, the blocks of its stream) may be what four times its rows cost, and a constant besides:
// a block with code tables counts as 192 bytes of rows and three quarters of a byte for each entry
// of its tables, any other block as 40, a chunk given to the reader as its data and 192, a row as
// 48 bytes besides its own. Here 210,100 bytes in 100 rows, held in four stored blocks and ended
// by an empty one, and empty blocks before them: 1,038 with tables (of 544 entries), 17,300 of
// fixed codes or 15,854 stored ones are within, one more is too costly, on every path, and so are
// chunks besides. A picture of a row of 4 bytes may come in a chunk a row, not in chunks of 3
// bytes.
TEST(Picture, APngsBlocksAndChunksMayCostWhatFourTimesItsRowsDo) {
  using namespace bilddateien;
  const QImage vorlage = Verlauf(700, 100), schmal = Verlauf(1, 8192);
  // Stored, and ended by an empty block of 3 bytes: a chunk of 4 bytes holds a row's.
  const std::string gespeichert =
      Deflate().Block(Blockart::Gespeichert, PngZeilen(schmal, false, false)).Ende();
  struct Fall {
    const char* was;
    std::string bytes;
    DecodeFailure warum;
  };
  const Fall faelle[] = {
      {"1,038 empty blocks with code tables", PngLeererBloecke(vorlage, Blockart::Tabellen, 1038),
       DecodeFailure::None},
      {"1,039 empty blocks with code tables", PngLeererBloecke(vorlage, Blockart::Tabellen, 1039),
       DecodeFailure::TooCostly},
      {"17,300 empty blocks of fixed codes", PngLeererBloecke(vorlage, Blockart::Fest, 17'300),
       DecodeFailure::None},
      {"17,301 empty blocks of fixed codes", PngLeererBloecke(vorlage, Blockart::Fest, 17'301),
       DecodeFailure::TooCostly},
      {"15,854 empty stored blocks", PngLeererBloecke(vorlage, Blockart::Gespeichert, 15'854),
       DecodeFailure::None},
      {"15,855 empty stored blocks", PngLeererBloecke(vorlage, Blockart::Gespeichert, 15'855),
       DecodeFailure::TooCostly},
      {"1,038 empty blocks with code tables and 4 empty image data chunks",
       MitChunks(PngLeererBloecke(vorlage, Blockart::Tabellen, 1038), LeereChunks("IDAT", 4)),
       DecodeFailure::TooCostly},
      {"1 x 8192, a chunk a row", PngMitDaten(schmal, false, false, gespeichert, 4),
       DecodeFailure::None},
      {"1 x 8192, in chunks of 3 bytes", PngMitDaten(schmal, false, false, gespeichert, 3),
       DecodeFailure::TooCostly},
      {"a block with code tables a row", ZeileJeBlock(vorlage, Blockart::Tabellen),
       DecodeFailure::None},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::NotAPicture;
    const QImage bild = imageFromBytes(f.bytes, nullptr, &warum);
    EXPECT_EQ(warum, f.warum);
    Picture p;
    EXPECT_EQ(p.loadFromBytes(Icon(0, 0, f.bytes), ".ico"),
              f.warum == DecodeFailure::None ? LoadResult::Loaded : LoadResult::NotAPicture);
    if (f.warum != DecodeFailure::None) {
      EXPECT_TRUE(bild.isNull());
      continue;
    }
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(QByteArray::fromStdString(f.bytes), "PNG"));
    EXPECT_EQ(bild, qt);
    EXPECT_EQ(p.image(), qt);
  }
}

// zlib writes a PNG file's rows in blocks that hold the fewer codes the lower its memory level (at
// level 1 a block with code tables of its own for every 127 codes, at 2 for every 255): at every
// memory level, strategy, level and window a file of a photo-like picture shows Qt's pixels. All
// settings on a small photo of strong noise; the settings that cost the most on photos of 8 and 16
// bits and a 16-bit plasma, of rows as long as tools write them.
TEST(Picture, PngFilesThatZlibWritesAtAnySettingGiveQtsPixels) {
  using namespace bilddateien;
  struct Bild {
    const char* was;
    Fotopunkte punkte;
    std::string zeilen;
  };
  const auto bild = [](const char* was, Fotopunkte punkte) {
    std::string zeilen = FotoZeilen(punkte);
    return Bild{was, std::move(punkte), std::move(zeilen)};
  };
  const Bild klein = bild("128 x 96, noisy", Foto(128, 96, false, 20));
  const Bild foto = bild("640 x 480", Foto(640, 480, false, 6));
  const Bild tief = bild("16-bit 512 x 288", Foto(512, 288, true, 6));
  const Bild plasma = bild("16-bit plasma 256 x 256", Plasma(256, 256));
  const std::pair<int, const char*> strategien[] = {{Z_DEFAULT_STRATEGY, "default"},
                                                    {Z_FILTERED, "filtered"},
                                                    {Z_HUFFMAN_ONLY, "Huffman only"},
                                                    {Z_RLE, "run lengths"},
                                                    {Z_FIXED, "fixed codes"}};
  struct Fall {
    const Bild& bild;
    Zlibart art;
    const char* strategie;
  };
  std::vector<Fall> faelle;
  // Huffman codes alone and run lengths are chosen whatever the level.
  for (const auto& [strategie, name] : strategien)
    for (const int stufe : {1, 6, 9})
      for (int speicher = 1; speicher <= 9; ++speicher)
        if (stufe == 6 || (strategie != Z_HUFFMAN_ONLY && strategie != Z_RLE))
          faelle.push_back({klein, {stufe, 15, speicher, strategie}, name});
  faelle.push_back({klein, {0, 15, 1, Z_DEFAULT_STRATEGY}, "default"});
  for (const int fenster : {9, 12})
    faelle.push_back({klein, {6, fenster, 1, Z_FILTERED}, "filtered"});
  faelle.push_back({foto, {6, 15, 1, Z_HUFFMAN_ONLY}, "Huffman only"});
  faelle.push_back({foto, {1, 15, 1, Z_DEFAULT_STRATEGY}, "default"});
  faelle.push_back({tief, {1, 15, 3, Z_DEFAULT_STRATEGY}, "default"});
  faelle.push_back({tief, {1, 15, 4, Z_DEFAULT_STRATEGY}, "default"});
  faelle.push_back({plasma, {6, 15, 2, Z_HUFFMAN_ONLY}, "Huffman only"});
  faelle.push_back({plasma, {1, 15, 3, Z_DEFAULT_STRATEGY}, "default"});
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.bild.was) + ", " + f.strategie + ", level " +
                 std::to_string(f.art.stufe) + ", window " + std::to_string(f.art.fenster) +
                 ", memory level " + std::to_string(f.art.speicher));
    const std::string bytes = FotoPng(f.bild.punkte, f.bild.zeilen, f.art);
    GibtQtsPngPixel(bytes);
  }
}

// The costliest blocks a PNG file's budget allows cost about what they are charged: a photo-like
// picture whose rows zlib packs at its usual settings, followed by as many empty blocks with code
// tables as the budget allows, each sending its 316 code lengths one by one (of two codes, or of
// 256 codes of 8 bits), costs at most five times what the picture costs as zlib writes it alone.
// One block more is too costly.
TEST(Picture, APngsCostliestBlocksWithinItsBudgetCostAFewTimesWhatAPhotoDoes) {
  using namespace bilddateien;
  const Fotopunkte foto = Foto(320, 240, false, 6);
  const std::string zeilen = FotoZeilen(foto);
  std::vector<int> zwei(286, 0), zweiAbstaende(30, 0);
  zwei[256] = zweiAbstaende[0] = 1;
  std::vector<int> acht(286, 0), achtAbstaende(30, 5);
  std::fill(acht.begin(), acht.begin() + 255, 8);
  acht[256] = 8;
  achtAbstaende[0] = achtAbstaende[1] = 4;
  const auto mitBloecken = [&](const std::vector<int>& literale, const std::vector<int>& abstaende,
                               int anzahl) {
    Deflate d;
    d.Gepackt(zeilen);
    for (int i = 0; i < anzahl; ++i) d.LeererBlock(literale, abstaende);
    return FotoPngMitDaten(foto, d.Ende());
  };
  // The least of five decodes each: what the decoding costs, not what else the machine does.
  const auto messen = [](const std::string& bytes) {
    std::int64_t kleinste = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 5; ++i) {
      const std::int64_t anfang = Rechenzeit();
      EXPECT_FALSE(imageFromBytes(bytes).isNull());
      kleinste = std::min(kleinste, Rechenzeit() - anfang);
    }
    return kleinste;
  };
  const std::int64_t ehrlich = messen(FotoPng(foto, zeilen, {}));
  struct Fall {
    const char* was;
    const std::vector<int>& literale;
    const std::vector<int>& abstaende;
    int anzahl;
  };
  const Fall faelle[] = {{"two codes", zwei, zweiAbstaende, 3685},
                         {"256 codes of 8 bits", acht, achtAbstaende, 1815}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::None;
    EXPECT_TRUE(imageFromBytes(mitBloecken(f.literale, f.abstaende, f.anzahl + 1), nullptr, &warum)
                    .isNull());
    EXPECT_EQ(warum, DecodeFailure::TooCostly);
    const std::int64_t zeit = messen(mitBloecken(f.literale, f.abstaende, f.anzahl));
    EXPECT_LT(zeit, 5 * ehrlich) << zeit << " ns against " << ehrlich << " ns";
  }
}

// Of a GIF file, Qt's reader gets what lies up to the end of its first picture; one whose picture
// holds far more data than its pixels can need is refused as too costly. What comes before it
// (comments, XMP) is only skipped, and costs its bytes. A file cut short shows what its codes
// give; one cut before them is no picture.
TEST(Picture, AGifIsReadUpToItsFirstPicture) {
  using namespace bilddateien;
  QImage vorlage(30, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) vorlage.setPixel(x, y, qRgb(x < 15 ? 200 : 0, y * 10, 90));
  // A frame's delay, 0.1 s.
  const std::string verzoegerung("!\xF9\x04\x00\x0A\x00\x00\x00", 8);
  struct Fall {
    const char* was;
    std::string bytes;
    DecodeFailure warum;
  };
  const Fall faelle[] = {
      {"plain", Gif(vorlage), DecodeFailure::None},
      {"a comment before it", Gif(vorlage, GifKommentar(4000)), DecodeFailure::None},
      {"much after it", Gif(vorlage, {}, GifKommentar(3 << 20)), DecodeFailure::None},
      {"animated, looping, with XMP",
       Gif(vorlage,
           std::string("!\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19) + GifXmp(5000) + verzoegerung,
           verzoegerung +
               Gif(Verlauf(30, 20).convertToFormat(QImage::Format_Indexed8)).substr(13 + 768)),
       DecodeFailure::None},
      {"megabytes of comments before it", Gif(vorlage, GifKommentar(3 << 20)), DecodeFailure::None},
      {"megabytes of XMP before it", Gif(vorlage, GifXmp(3 << 20)), DecodeFailure::None},
      {"picture data far beyond its pixels", MehrBilddaten(Gif(vorlage), 2 << 20),
       DecodeFailure::TooCostly},
      {"missing its data's end", Gif(vorlage).substr(0, Gif(vorlage).size() - 2),
       DecodeFailure::None},
      {"cut before its codes", Gif(vorlage).substr(0, 13 + 768 + 11), DecodeFailure::NotAPicture},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::None;
    const QImage bild = imageFromBytes(f.bytes, nullptr, &warum);
    EXPECT_EQ(warum, f.warum);
    // Its size is known once the picture's descriptor is.
    EXPECT_EQ(gifSize(f.bytes), QSize(30, 20));
    if (f.warum == DecodeFailure::None)
      EXPECT_EQ(bild.convertToFormat(QImage::Format_RGB32), vorlage);
    else
      EXPECT_TRUE(bild.isNull());
  }
}

// `jpeg` with `anzahl` APP1 segments of `laenge` bytes each (XMP, say) before its frame header.
std::string MitAppSegmenten(const std::string& jpeg, std::size_t anzahl, std::size_t laenge) {
  const std::string segment = std::string("\xFF\xE1", 2) + static_cast<char>((laenge + 2) >> 8) +
                              static_cast<char>((laenge + 2) & 0xFF) + std::string(laenge, 'x');
  std::string s = jpeg.substr(0, 2);
  s.reserve(jpeg.size() + anzahl * segment.size());
  for (std::size_t i = 0; i < anzahl; ++i) s += segment;
  return s + jpeg.substr(2);
}

// A picture file reads as its bytes do, read once: a JPEG whose frame header follows megabytes of
// metadata or hundreds of thousands of segments, a cursor named as an icon. A user's picture of
// the bytes is the same.
TEST(Picture, AFileReadsAsItsBytesDo) {
  const std::string jpg = Kodiert(Verlauf(40, 24), "JPG");
  std::string cursor = Kodiert(Vorlage(), "ICO");
  cursor[2] = 2;
  struct Fall {
    const char* was;
    std::string bytes;
    const char* endung;
  };
  const Fall faelle[] = {
      {"plain JPEG", jpg, ".jpg"},
      {"JPEG behind 4.5 MB of XMP", MitAppSegmenten(jpg, 70, 65533), ".jpg"},
      {"JPEG behind 300 000 empty segments", MitAppSegmenten(jpg, 300'000, 0), ".jpeg"},
      {"cursor named .ico", cursor, ".ico"},
      {"icon whose picture lies 5 MB behind its directory",
       IconMitEintraegen(Kodiert(Vorlage(), "ICO"), 1, 5 << 20), ".ico"},
      {"icon of 65535 entries", IconMitEintraegen(Kodiert(Vorlage(), "ICO"), 65535, 0), ".ico"},
  };
  const std::string ordner = qubtest::makeTempDir("wie_bytes");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string pfad = ordner + "/bild" + f.endung;
    qubtest::writeFile(pfad, f.bytes);
    Picture ausBytes, ausDatei;
    ASSERT_EQ(ausBytes.loadFromBytes(f.bytes, f.endung), LoadResult::Loaded);
    const std::uint64_t vorher = fileBytesRead();
    EXPECT_EQ(ausDatei.loadFromFile(pfad), LoadResult::Loaded);
    EXPECT_EQ(fileBytesRead() - vorher, f.bytes.size());
    EXPECT_EQ(ausDatei.image(), ausBytes.image());
    EXPECT_EQ(QSize(ausDatei.width(), ausDatei.height()), ausBytes.image().size());
    EXPECT_EQ(imageFromBytes(f.bytes), ausBytes.image());
  }
  // A header further in than the memory allowed lets the file be read no further.
  const std::string weit = ordner + "/weit.jpg";
  qubtest::writeFile(weit, faelle[1].bytes);
  const std::uint64_t vorher = fileBytesRead();
  Picture p;
  EXPECT_EQ(p.loadFromFile(weit, kMaxSide, QSize(), 1 << 20), LoadResult::OverLimit);
  EXPECT_LE(fileBytesRead() - vorher, 1u << 20);
  EXPECT_TRUE(p.isEmpty());
}

// A file is read no further than its reader reads, and its memory judged by what is read: a
// picture followed by hundreds of megabytes (a sparse tail here) shows within a memory smaller
// than the file, as Qt shows it, the tail unread: a JPEG file with megabytes after its end or 5
// MB of XMP before its frame, a bitmap, an icon whose first picture is an animated PNG of 24
// frames, an icon of a small and a large PNG as icotool writes one.
TEST(Picture, AFileIsReadNoFurtherThanItsReaderReads) {
  using namespace werkzeugbilder;
  const QImage foto = Fotoartig(160, 120);
  const std::string jpg = Kodiert(foto, "JPG");
  std::vector<QImage> bilder;
  for (std::uint32_t i = 0; i < 24; ++i) bilder.push_back(Fotoartig(64, 48, i + 1));
  const std::string apng = AnimiertesPng(bilder);
  const QImage kleinesBild = Fotoartig(16, 16);
  const auto qt = [](const std::string& bytes, const char* format) {
    QImage bild;
    EXPECT_TRUE(bild.loadFromData(QByteArray::fromStdString(bytes), format));
    return bild.convertToFormat(QImage::Format_ARGB32);
  };
  struct Fall {
    const char* was;
    std::string bytes;
    const char* endung;
    QImage erwartet;
  };
  const Fall faelle[] = {
      {"JPEG", jpg, ".jpg", decodeJpeg(jpg, kMaxSide)},
      {"JPEG behind 5 MB of XMP", JpegMitXmp(jpg, 5 << 20), ".jpg", decodeJpeg(jpg, kMaxSide)},
      {"bitmap", Kodiert(foto, "BMP"), ".bmp", foto},
      {"icon of an animated PNG", bilddateien::Icon(64, 48, apng), ".ico", qt(apng, "PNG")},
      {"icon of a small and a large PNG", IconZweierPngs(kleinesBild, Fotoartig(300, 200)), ".ico",
       kleinesBild},
  };
  constexpr std::uint64_t kDatei = 300 << 20, kSpeicher = 64 << 20;
  const std::string ordner = qubtest::makeTempDir("reichweite");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ASSERT_FALSE(f.erwartet.isNull());
    const std::string pfad = ordner + "/bild" + f.endung;
    qubtest::writeFile(pfad, f.bytes);
    std::filesystem::resize_file(pfad, kDatei);
    const ReachAnswer reichweite = pictureReach(f.bytes, false);
    ASSERT_TRUE(reichweite.reach.has_value());
    const std::uint64_t vorher = fileBytesRead();
    Picture p;
    ASSERT_EQ(p.loadFromFile(pfad, kMaxSide, QSize(), kSpeicher), LoadResult::Loaded);
    // Read on in steps that double: up to twice the reach.
    EXPECT_LE(fileBytesRead() - vorher,
              std::max<std::uint64_t>(2 * reichweite.reach->bytes, 64 << 10));
    EXPECT_EQ(p.image().convertToFormat(QImage::Format_ARGB32),
              f.erwartet.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(QSize(p.width(), p.height()), f.erwartet.size());
  }
}

// An icon's header is its first picture's, the one Qt's reader shows: a PNG file there states
// its own size (its directory entry says 0, for 256 and more), and a file of it takes that
// size's memory (8 bytes a pixel at 16 bits a sample), so that a read whose memory would not hold
// it reads it no further. A bitmap there takes the directory's size, at most 256 a side.
TEST(Picture, AnIconsHeaderIsThatOfItsFirstPicture) {
  using namespace bilddateien;
  const QImage gross = Verlauf(1024, 768);
  const std::string png = Kodiert(gross, "PNG");
  struct Fall {
    const char* was;
    std::string bytes;
    QSize groesse;
    std::uint64_t proPunkt;
  };
  const Fall faelle[] = {
      {"PNG of 1024 x 768", Icon(0, 0, png), QSize(1024, 768), 4},
      {"PNG of 16 bits a sample", Icon(0, 0, Png(gross, true, false, 1 << 20, 0)), QSize(1024, 768),
       8},
      {"bitmap of 256 x 256", Kodiert(Verlauf(256, 256), "ICO"), QSize(256, 256), 4},
      {"bitmap of 4 x 2", Kodiert(Vorlage(), "ICO"), QSize(4, 2), 4},
  };
  const std::string ordner = qubtest::makeTempDir("icons");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::optional<Header> kopf = readHeader(f.bytes, ".ico");
    ASSERT_TRUE(kopf.has_value());
    EXPECT_EQ(kopf->size, f.groesse);
    const std::uint64_t speicher =
        std::uint64_t(f.groesse.width()) * std::uint64_t(f.groesse.height()) * f.proPunkt;
    EXPECT_EQ(kopf->memory, speicher);
    const std::string pfad = ordner + "/bild.ico";
    qubtest::writeFile(pfad, f.bytes);
    Picture p;
    EXPECT_EQ(p.loadFromFile(pfad, kMaxSide, QSize(), f.bytes.size() + speicher - 1),
              LoadResult::OverLimit);
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(p.loadFromFile(pfad, kMaxSide, QSize(), f.bytes.size() + speicher),
              LoadResult::Loaded);
    EXPECT_EQ(QSize(p.width(), p.height()), f.groesse);
  }
}

// An icon costs what its first picture does: Qt's reader reads the other entries of its directory
// not at all, and a directory of 65535 entries, each naming a picture of 256 x 256, costs its
// bytes beside the one picture it shows.
TEST(Picture, AnIconOfManyEntriesCostsItsFirstPicture) {
  const std::string eins = Kodiert(Verlauf(256, 256), "ICO");
  const std::string viele = IconMitEintraegen(eins, 65535, 0);
  const auto messen = [](const std::string& bytes, QImage& bild) {
    const std::int64_t anfang = Rechenzeit();
    Picture p;
    EXPECT_EQ(p.loadFromBytes(bytes, ".ico"), LoadResult::Loaded);
    bild = imageFromBytes(bytes);
    EXPECT_EQ(bild, p.image());
    return Rechenzeit() - anfang;
  };
  QImage erwartet, bild;
  const std::int64_t ehrlich = messen(eins, erwartet), zeit = messen(viele, bild);
  EXPECT_EQ(bild, erwartet);
  // Each entry the reader decoded would cost what the one picture costs.
  EXPECT_LT(zeit, 5 * ehrlich + qubtest::scaledMs(200) * 1'000'000LL)
      << zeit << " ns against " << ehrlich << " ns";
}

// Kinds whose parsing no pixel count bounds are not decoded from bytes at all, however small
// they state their picture.
TEST(Picture, KindsWhoseParsingNoPixelCountBoundsAreNotDecoded) {
  const QImage klein = Verlauf(16, 16).convertToFormat(QImage::Format_Indexed8);
  for (const std::string& bytes :
       {bilddateien::Svg(10), Kodiert(klein, "XPM"), Kodiert(klein, "XBM"), Kodiert(klein, "PPM"),
        Kodiert(klein, "PGM")}) {
    SCOPED_TRACE(bytes.substr(0, 20));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(pictureFormat(bytes), nullptr);
    DecodeFailure warum = DecodeFailure::None;
    EXPECT_TRUE(imageFromBytes(bytes, nullptr, &warum).isNull());
    EXPECT_EQ(warum, DecodeFailure::Unsupported);
    EXPECT_TRUE(imageFromBytes(bytes, "svg").isNull());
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

// Run-length data are walked no further than their pixels can need (3 bytes each and 4 a row,
// and 1 MiB besides): data that go on beyond, past the rows' ends, are too costly on every path (a
// picture file, the bytes of a user's picture, the check of a background); data up to that bound
// show, and so do runs of one pixel each, as encoders write noise.
TEST(Picture, ABitmapsRunLengthDataAreWalkedNoFurtherThanItsPixelsNeed) {
  using namespace bitmapfaelle;
  const int w = 64, h = 64;
  const std::uint64_t grenze = files::runLengthBound(w, h);
  const auto lauf = [&](const std::string& daten) {
    return Datei(w, h, 8, 1, Palette(252), daten, 54 + 1024,
                 static_cast<std::uint32_t>(daten.size()));
  };
  struct Fall {
    const char* was;
    std::string bytes;
    bool gezeigt;
  };
  const Fall faelle[] = {
      {"runs of one pixel each", lauf(EinzelneLaeufe(w, h)), true},
      // The end code behind the last row's end is not walked.
      {"codes past the rows up to the bound", lauf(LaufzeilenBis(w, h, grenze + 2)), true},
      {"one code more", lauf(LaufzeilenBis(w, h, grenze + 4)), false},
      {"megabytes of codes past the rows", lauf(LaufzeilenBis(w, h, 8 << 20)), false},
  };
  const std::string ordner = qubtest::makeTempDir("laeufe");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::None;
    const QImage bild = imageFromBytes(f.bytes, nullptr, &warum);
    EXPECT_EQ(warum, f.gezeigt ? DecodeFailure::None : DecodeFailure::TooCostly);
    EXPECT_EQ(bild.isNull() ? QImage() : bild.convertToFormat(QImage::Format_RGB32),
              f.gezeigt ? Erwartet(w, h) : QImage());
    bool zuLang = false;
    EXPECT_EQ(files::bitmapLayout(f.bytes, &zuLang).has_value(), f.gezeigt);
    EXPECT_EQ(zuLang, !f.gezeigt);
    const LoadResult erwartet = f.gezeigt ? LoadResult::Loaded : LoadResult::NotAPicture;
    Picture p;
    EXPECT_EQ(p.loadFromBytes(f.bytes, ".bmp"), erwartet);
    qubtest::writeFile(ordner + "/lauf.bmp", f.bytes);
    EXPECT_EQ(p.loadFromFile(ordner + "/lauf.bmp"), erwartet);
  }
}

// A bitmap's pixel costs a few steps whatever its bit fields: a 32-bit picture whose channels
// are one bit each (a loop of eight steps a channel, for every pixel, when they were widened as
// they were read) costs about what a 16-bit picture of 5-6-5 bit fields, as encoders write them,
// costs for its pixels.
TEST(Picture, BitFieldsOfAnyWidthCostAboutTheSame) {
  using bitmapfaelle::Wort;
  const int w = 2048, h = 1024;
  std::vector<std::uint32_t> werte(std::size_t{w} * h);
  std::uint32_t v = 12345;
  for (std::uint32_t& wert : werte) wert = v = v * 1103515245u + 12345u;
  const std::string pixel(reinterpret_cast<const char*>(werte.data()), werte.size() * 4);
  const auto mitMasken = [&](int bits, std::initializer_list<std::uint32_t> masken) {
    std::string m;
    for (const std::uint32_t maske : masken) Wort(m, maske, 4);
    return bitmapfaelle::Datei(w, h, bits, bits == 32 ? 6 : 3, m,
                               pixel.substr(0, std::size_t{w} * h * bits / 8),
                               54 + static_cast<std::uint32_t>(m.size()), 0);
  };
  const std::string ehrlich = mitMasken(16, {0xf800, 0x07e0, 0x001f});
  const std::string einzeln = mitMasken(32, {1, 2, 4, 8});
  // The least of three decodes each: what the decoding costs, not what else the machine does.
  const auto messen = [](const std::string& bytes) {
    std::int64_t kleinste = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 3; ++i) {
      const std::int64_t anfang = Rechenzeit();
      EXPECT_FALSE(imageFromBytes(bytes).isNull());
      kleinste = std::min(kleinste, Rechenzeit() - anfang);
    }
    return kleinste;
  };
  const std::int64_t fuenfSechsFuenf = messen(ehrlich), einBit = messen(einzeln);
  EXPECT_LT(einBit, 2 * fuenfSechsFuenf + qubtest::scaledMs(2) * 1'000'000LL)
      << einBit << " ns against " << fuenfSechsFuenf << " ns";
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
