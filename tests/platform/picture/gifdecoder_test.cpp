#include "platform/picture/gifdecoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/picture/giffaelle.h"
#include "tests/support/testenv.h"

namespace platform::picture {
namespace {

using namespace giffaelle;

// What Qt's reader makes of `bytes`.
QImage QtBild(const std::string& bytes) {
  QByteArray daten = QByteArray::fromStdString(bytes);
  QBuffer puffer(&daten);
  puffer.open(QIODevice::ReadOnly);
  QImageReader leser(&puffer, "gif");
  return leser.read();
}

// Size, format and every pixel's bits alike (also where an RGB32 image's alpha byte is 0).
::testing::AssertionResult Gleich(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format())
    return ::testing::AssertionFailure()
           << a.width() << "x" << a.height() << " format " << a.format() << " against " << b.width()
           << "x" << b.height() << " format " << b.format();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x],
                 q = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
      if (p != q)
        return ::testing::AssertionFailure()
               << "at " << x << "," << y << ": " << std::hex << p << " against " << q;
    }
  return ::testing::AssertionSuccess();
}

std::vector<QRgb> Palette(int n) {
  std::vector<QRgb> p;
  for (int i = 0; i < n; ++i)
    p.push_back(qRgb((i * 37) & 0xFF, (i * 91 + 40) & 0xFF, (255 - i * 13) & 0xFF));
  return p;
}

// Indexes below `farben` in a pattern that LZW packs poorly, so that the codes grow to 12 bits
// and the table fills.
std::vector<std::uint8_t> Punkte(int w, int h, int farben) {
  std::vector<std::uint8_t> p;
  std::uint32_t z = 12345;
  for (int i = 0; i < w * h; ++i) {
    z = z * 1103515245u + 12345u;
    p.push_back(static_cast<std::uint8_t>(((i / 3) ^ (z >> 16)) % static_cast<unsigned>(farben)));
  }
  return p;
}

// A picture `w` x `h` at `l`, `o` of these indexes.
Bild Teil(int l, int o, int w, int h, std::vector<std::uint8_t> punkte) {
  Bild b;
  b.links = l;
  b.oben = o;
  b.breite = w;
  b.hoehe = h;
  b.punkte = std::move(punkte);
  return b;
}

Bild Teil(int l, int o, int w, int h, int farben) { return Teil(l, o, w, h, Punkte(w, h, farben)); }

Bild Ganz(int w, int h, int farben) { return Teil(0, 0, w, h, farben); }

// Real files as encoders write them, and what lies around their first picture: the decoder gives
// exactly the image Qt's reader gives.
TEST(GifDecoder, FilesGiveQtsImage) {
  const std::string gce("!\xF9\x04\x04\x0A\x00\x00\x00", 8);
  const std::string kommentar = std::string("!\xFE\x05") + "hallo" + '\0';
  // XMP's text is not cut into sub-blocks: a trailer of the bytes 1, 255, 254 ... 0 leads a
  // reader of sub-blocks past it.
  std::string xmp = "!\xFF\x0BXMP DataXMP<?xpacket?>" + std::string(300, ' ') + '\x01';
  for (int i = 255; i >= 0; --i) xmp += static_cast<char>(i);
  xmp += '\0';
  const auto mit = [](Bild b, auto aendern) {
    aendern(b);
    return b;
  };
  struct Fall {
    const char* was;
    Datei datei;
  };
  const Fall faelle[] = {
      {"small", {5, 3, Palette(4), 0, {}, {Ganz(5, 3, 4)}}},
      {"codes up to 12 bits, a clear code when full",
       {300, 200, Palette(256), 0, {}, {Ganz(300, 200, 256)}}},
      {"a full table kept",
       {300,
        200,
        Palette(256),
        0,
        {},
        {mit(Ganz(300, 200, 256), [](Bild& b) { b.volleTabelle = true; })}}},
      {"2 colours, 2-bit codes",
       {40, 30, Palette(2), 0, {}, {mit(Ganz(40, 30, 2), [](Bild& b) { b.mindestbreite = 2; })}}},
      {"16 colours, 4-bit codes",
       {40, 30, Palette(16), 0, {}, {mit(Ganz(40, 30, 16), [](Bild& b) { b.mindestbreite = 4; })}}},
      {"a local palette only",
       {40, 30, {}, 0, {}, {mit(Ganz(40, 30, 64), [](Bild& b) { b.lokal = Palette(64); })}}},
      {"a local palette before the global one",
       {40,
        30,
        Palette(8),
        3,
        {},
        {mit(Ganz(40, 30, 64), [](Bild& b) { b.lokal = Palette(64); })}}},
      {"a transparent index",
       {40, 30, Palette(16), 0, {}, {mit(Ganz(40, 30, 16), [](Bild& b) { b.transparent = 5; })}}},
      {"a transparent index beyond the palette",
       {40,
        30,
        Palette(16),
        0,
        {},
        {mit(Teil(3, 4, 20, 10, 16), [](Bild& b) { b.transparent = 200; })}}},
      {"a frame offset, transparent around it",
       {40,
        30,
        Palette(16),
        2,
        {},
        {mit(Teil(5, 7, 20, 10, 16), [](Bild& b) { b.transparent = 3; })}}},
      {"a frame offset, background around it",
       {40, 30, Palette(16), 2, {}, {Teil(5, 7, 20, 10, 16)}}},
      {"a background beyond the palette", {40, 30, Palette(16), 99, {}, {Teil(5, 7, 20, 10, 16)}}},
      {"a frame without a global palette",
       {40, 30, {}, 2, {}, {mit(Teil(5, 7, 20, 10, 16), [](Bild& b) { b.lokal = Palette(16); })}}},
      {"indexes beyond the palette", {40, 30, Palette(5), 0, {}, {Ganz(40, 30, 40)}}},
      {"no palette at all", {40, 30, {}, 0, {}, {Ganz(40, 30, 9)}}},
      {"a frame reaching beyond the screen",
       {40, 30, Palette(16), 1, {}, {Teil(30, 25, 20, 10, 16)}}},
      {"a frame larger than the screen", {20, 10, Palette(16), 1, {}, {Teil(2, 3, 40, 30, 16)}}},
      {"a frame wholly outside the screen", {20, 10, Palette(16), 1, {}, {Teil(25, 13, 4, 4, 16)}}},
      {"an empty frame", {20, 10, Palette(16), 1, {}, {Teil(2, 2, 0, 0, 1)}}},
      {"an interlaced frame of no rows",
       {20,
        10,
        Palette(16),
        1,
        {},
        {mit(Teil(2, 2, 5, 0, 1), [](Bild& b) { b.verschachtelt = true; })}}},
      {"a screen of width 0", {0, 30, Palette(16), 0, {}, {Teil(4, 2, 20, 10, 16)}}},
      {"a screen of height 0", {40, 0, Palette(16), 0, {}, {Teil(4, 2, 20, 10, 16)}}},
      {"a large screen", {2048, 1500, Palette(16), 1, {}, {Teil(100, 1000, 16, 16, 16)}}},
      {"interlaced",
       {37,
        29,
        Palette(16),
        0,
        {},
        {mit(Ganz(37, 29, 16), [](Bild& b) { b.verschachtelt = true; })}}},
      {"interlaced, offset, transparent",
       {50,
        40,
        Palette(16),
        0,
        {},
        {mit(Teil(3, 5, 37, 29, 16),
             [](Bild& b) {
               b.verschachtelt = true;
               b.transparent = 1;
             })}}},
      {"animated: the first frame",
       {40, 30, Palette(16), 0, gce, {Ganz(40, 30, 16), Teil(5, 5, 10, 10, 3), Ganz(40, 30, 7)}}},
      {"comments and XMP before it",
       {40, 30, Palette(16), 0, kommentar + xmp + gce, {Ganz(40, 30, 16)}}},
      {"data ending early",
       {40,
        30,
        Palette(16),
        0,
        {},
        {mit(Ganz(40, 30, 16), [](Bild& b) { b.daten = Bloecke(Lzw(Punkte(40, 17, 16), 8)); })}}},
      {"interlaced data ending early",
       {40,
        30,
        Palette(16),
        0,
        {},
        {mit(Ganz(40, 30, 16),
             [](Bild& b) {
               b.verschachtelt = true;
               b.daten = Bloecke(Lzw(Punkte(40, 6, 16), 8));
             })}}},
      {"data ending without an end code",
       {40,
        30,
        Palette(16),
        0,
        {},
        {mit(Ganz(40, 30, 16),
             [](Bild& b) {
               std::string l = Lzw(b.punkte, 8);
               b.daten = Bloecke(l.substr(0, l.size() - 2));
             })}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string bytes = Schreiben(f.datei);
    const QImage qt = QtBild(bytes);
    ASSERT_FALSE(qt.isNull());
    DecodeFailure warum = DecodeFailure::NotAPicture;
    const QImage bild = readGif(bytes, 65535, &warum);
    EXPECT_EQ(warum, DecodeFailure::None);
    EXPECT_TRUE(Gleich(bild, qt));
    EXPECT_EQ(gifSize(bytes), qt.size());
  }
}

// An interlaced picture shows as the same picture written row by row, at every height (Qt's
// reader mixes up the rows of one 3 or 4 rows high).
TEST(GifDecoder, InterlacedPicturesShowTheirRowsInPlace) {
  for (int h = 1; h <= 17; ++h) {
    SCOPED_TRACE(h);
    Datei d{9, h + 2, Palette(16), 1, {}, {Teil(1, 1, 7, h, 16)}};
    const QImage zeilen = readGif(Schreiben(d), 65535);
    d.bilder[0].verschachtelt = true;
    const QImage verschachtelt = readGif(Schreiben(d), 65535);
    ASSERT_FALSE(zeilen.isNull());
    EXPECT_TRUE(Gleich(verschachtelt, zeilen));
  }
}

// The CPU time of this thread, in ns: what decoding costs, however loaded the machine.
std::int64_t RechenzeitNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// Codes that stand for runs of thousands of pixels: decoding stops at the picture's pixels and
// skips what follows by its bytes, on a screen as large as the picture and on a large one. Its
// work is what an honest picture of those pixels costs.
TEST(GifDecoder, CodesOfLongRunsCostThePicturesPixelsOnly) {
  for (const int seite : {16, 2048}) {
    SCOPED_TRACE(seite);
    Datei ehrlich{seite, seite, Palette(4),
                  0,     {},    {Teil(0, 0, 16, 16, std::vector<std::uint8_t>(256, 0))}};
    Datei laeufe = ehrlich;
    laeufe.bilder[0].daten = LangeLaeufe(1'000'000);
    const std::string bytes = Schreiben(laeufe);
    ASSERT_GT(bytes.size(), 1'000'000u);

    const auto messen = [](const std::string& b, QImage& bild) {
      const std::int64_t anfang = RechenzeitNs();
      const std::uint64_t vorher = gifPixelsExpanded();
      bild = readGif(b, 65535);
      return std::pair{gifPixelsExpanded() - vorher, RechenzeitNs() - anfang};
    };
    QImage erwartet, bild;
    const auto [ehrlichePunkte, ehrlicheZeit] = messen(Schreiben(ehrlich), erwartet);
    const auto [punkte, zeit] = messen(bytes, bild);
    ASSERT_FALSE(bild.isNull());
    EXPECT_TRUE(Gleich(bild, erwartet));
    EXPECT_EQ(ehrlichePunkte, 256u);
    // At most the last code's run beyond the picture's pixels.
    EXPECT_LE(punkte, 256u + 4096u);
    // Skipping a megabyte costs little beside a 2048 x 2048 image; at 16 x 16 a generous bound
    // (expanding every code took seconds).
    EXPECT_LT(zeit, 5 * ehrlicheZeit + qubtest::scaledMs(500) * 1'000'000LL);
  }
}

// Bytes that end before the picture's codes, or whose picture holds far more data than its pixels
// can need, give no image, and say why.
TEST(GifDecoder, FilesCutShortOrFarTooLargeAreRefused) {
  Datei d{16, 16, Palette(4), 0, {}, {Ganz(16, 16, 4)}};
  const std::string ganz = Schreiben(d);
  Datei laeufe = d;
  laeufe.bilder[0].daten = LangeLaeufe(3 << 20);
  // The header, the palette of 4 colours, the descriptor and the codes' size.
  const std::size_t codes = 13 + 12 + 10 + 1;
  struct Fall {
    const char* was;
    std::string bytes;
    int maxSide;
    DecodeFailure warum;
  };
  const Fall faelle[] = {
      {"cut before its codes", ganz.substr(0, codes + 1), 65535, DecodeFailure::NotAPicture},
      {"cut before its descriptor", ganz.substr(0, 13 + 12), 65535, DecodeFailure::NotAPicture},
      {"a side above the bound", ganz, 15, DecodeFailure::NotAPicture},
      {"a screen too large to allocate",
       Schreiben(Datei{65535, 65535, Palette(4), 0, {}, {Ganz(16, 16, 4)}}), 65535,
       DecodeFailure::NotAPicture},
      {"megabytes of codes for 256 pixels", Schreiben(laeufe), 65535, DecodeFailure::TooCostly},
      {"no GIF", "GIF90a" + ganz.substr(6), 65535, DecodeFailure::NotAPicture},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DecodeFailure warum = DecodeFailure::None;
    EXPECT_TRUE(readGif(f.bytes, f.maxSide, &warum).isNull());
    EXPECT_EQ(warum, f.warum);
  }
}

// A file cut short inside its picture's data (a download broken off, even one missing only the
// data's terminator and the trailer) shows the rows its codes give, the rest as Qt's reader
// shows it: the screen around the picture, black and transparent where the picture covers it.
TEST(GifDecoder, FilesCutShortShowTheRowsTheyHave) {
  const auto mit = [](Bild b, auto aendern) {
    aendern(b);
    return b;
  };
  const Datei ganz{40, 30, Palette(16), 0, {}, {Ganz(40, 30, 16)}};
  const Datei versetzt{40, 30, Palette(16), 2, {}, {Teil(5, 7, 20, 10, 16)}};
  const Datei transparent{
      40, 30, Palette(16),
      2,  {}, {mit(Teil(5, 7, 20, 10, 16), [](Bild& b) { b.transparent = 3; })}};
  const Datei verschachtelt{
      40, 30, Palette(16), 0, {}, {mit(Ganz(40, 30, 16), [](Bild& b) { b.verschachtelt = true; })}};
  // The header, the palette of 16 colours, the descriptor and the codes' size.
  const std::size_t codes = 13 + 48 + 10 + 1;
  struct Fall {
    const char* was;
    const Datei& datei;
    std::function<std::size_t(std::size_t)> laenge;  // of the bytes kept, from the whole file's
  };
  const Fall faelle[] = {
      {"missing its trailer", ganz, [](std::size_t n) { return n - 1; }},
      {"missing its data's terminator and its trailer", ganz, [](std::size_t n) { return n - 2; }},
      {"missing its last code byte too", ganz, [](std::size_t n) { return n - 3; }},
      {"cut inside a sub-block", ganz, [](std::size_t n) { return n / 2; }},
      {"cut after a sub-block's length", ganz, [=](std::size_t) { return codes + 256 + 1; }},
      {"cut after its first code byte", ganz, [=](std::size_t) { return codes + 2; }},
      {"a frame on its background", versetzt, [](std::size_t n) { return n - 40; }},
      {"a frame with a transparent index", transparent, [](std::size_t n) { return n - 40; }},
      {"interlaced, cut inside its second pass", verschachtelt,
       [](std::size_t n) { return n / 5; }},
      {"interlaced, cut inside its last pass", verschachtelt,
       [](std::size_t n) { return n - 100; }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string alles = Schreiben(f.datei);
    const std::string bytes = alles.substr(0, f.laenge(alles.size()));
    const QImage qt = QtBild(bytes);
    ASSERT_FALSE(qt.isNull());
    DecodeFailure warum = DecodeFailure::NotAPicture;
    EXPECT_TRUE(Gleich(readGif(bytes, 65535, &warum), qt));
    EXPECT_EQ(warum, DecodeFailure::None);
  }
  // What a file missing its last bytes holds is all of its picture.
  const std::string alles = Schreiben(ganz);
  EXPECT_TRUE(Gleich(readGif(alles.substr(0, alles.size() - 2), 65535), readGif(alles, 65535)));
}

// The image of `bytes`, why there is none, and the pixels decoding them expanded.
struct Entfaltet {
  QImage bild;
  DecodeFailure warum = DecodeFailure::NotAPicture;
  std::uint64_t punkte = 0;
};

Entfaltet Entfalten(const std::string& bytes) {
  Entfaltet e;
  const std::uint64_t vorher = gifPixelsExpanded();
  e.bild = readGif(bytes, 65535, &e.warum);
  e.punkte = gifPixelsExpanded() - vorher;
  return e;
}

// A picture reaching beyond the bottom or the right of its screen, also interlaced, shows the part
// of it on the screen, and decoding stops at its last row that lands there: the rows before it
// are expanded whole (also beside the screen), none after it. The codes' runs are short here.
TEST(GifDecoder, PicturesLargerThanTheirScreenStopAtTheirLastRowShown) {
  struct Fall {
    const char* was;
    int schirmBreite, schirmHoehe, links, oben, breite, hoehe;
    bool verschachtelt;
    int zeilen;  // that come up to the last one shown
  };
  const Fall faelle[] = {
      {"taller", 64, 64, 0, 0, 64, 1024, false, 64},
      {"offset, taller", 64, 64, 10, 40, 32, 1000, false, 24},
      {"wider and taller", 64, 64, 0, 0, 180, 300, false, 64},
      // All rows of the first three passes, and the last pass's rows on the screen.
      {"interlaced, taller", 64, 256, 0, 0, 64, 1024, true, 128 + 128 + 256 + 128},
      {"interlaced, offset, taller", 64, 64, 3, 50, 40, 400, true, 50 + 50 + 100 + 7},
      {"interlaced, its first row the last on the screen", 64, 64, 0, 63, 64, 400, true, 1},
      {"wholly below the screen", 64, 64, 0, 64, 64, 100, false, 0},
      {"wholly right of the screen", 64, 64, 64, 0, 100, 64, false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::vector<std::uint8_t> punkte = Punkte(f.breite, f.hoehe, 16);
    Bild bild = Teil(f.links, f.oben, f.breite, f.hoehe, punkte);
    bild.verschachtelt = f.verschachtelt;
    // The part on the screen, written row by row.
    const int b = std::clamp(f.schirmBreite - f.links, 0, f.breite),
              h = std::clamp(f.schirmHoehe - f.oben, 0, f.hoehe);
    std::vector<std::uint8_t> gezeigt;
    for (int y = 0; y < h; ++y)
      gezeigt.insert(gezeigt.end(), punkte.begin() + y * f.breite,
                     punkte.begin() + y * f.breite + b);
    const QImage erwartet = readGif(Schreiben(Datei{f.schirmBreite,
                                                    f.schirmHoehe,
                                                    Palette(16),
                                                    1,
                                                    {},
                                                    {Teil(f.links, f.oben, b, h, gezeigt)}}),
                                    65535);
    ASSERT_FALSE(erwartet.isNull());

    const Entfaltet e =
        Entfalten(Schreiben(Datei{f.schirmBreite, f.schirmHoehe, Palette(16), 1, {}, {bild}}));
    EXPECT_EQ(e.warum, DecodeFailure::None);
    EXPECT_TRUE(Gleich(e.bild, erwartet));
    const std::uint64_t zeilenPunkte = std::uint64_t(f.zeilen) * std::uint64_t(f.breite);
    EXPECT_GE(e.punkte, zeilenPunkte);
    EXPECT_LE(e.punkte, zeilenPunkte + 64);
  }
}

// A picture on a screen set smaller than it (as giftool's -s sets it, to a third of its width and
// a third of its height or all of it), single or the first of 50 frames, shows the screen's part
// of it as Qt's reader does, interlaced as Qt shows it written row by row. Its rows are expanded
// up to the last one on the screen, in the interlaced passes until that row is done, and those of
// the first frame only: 3 to 7 pixels for each one shown, within what any picture may have (all
// were refused).
TEST(GifDecoder, PicturesOnAScreenSetSmallerShowTheScreensPart) {
  struct Fall {
    const char* was;
    int schirmBreite, schirmHoehe;
    bool verschachtelt;
    int bilder;
    int zeilen;  // that come up to the last one shown
  };
  const Fall faelle[] = {
      {"100 x 75", 100, 75, false, 1, 75},
      {"106 x 240", 106, 240, false, 1, 240},
      {"100 x 75, 50 frames", 100, 75, false, 50, 75},
      {"106 x 240, 50 frames", 106, 240, false, 50, 240},
      // All rows of the first three passes, and the last pass's rows up to row 73.
      {"100 x 75, interlaced", 100, 75, true, 1, 30 + 30 + 60 + 37},
  };
  const std::vector<std::uint8_t> punkte = Punkte(320, 240, 256);
  const std::string zeilenDaten = Bloecke(Lzw(punkte, 8)),
                    verschachtelteDaten = Bloecke(Lzw(Verschachtelt(punkte, 320, 240), 8));
  // An animation's loop count and its first frame's delay.
  const std::string animation = std::string("!\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19) +
                                std::string("!\xF9\x04\x04\x04\x00\x00\x00", 8);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const auto datei = [&](bool verschachtelt) {
      Datei d{f.schirmBreite, f.schirmHoehe, Palette(256), 0, f.bilder > 1 ? animation : "", {}};
      for (int i = 0; i < f.bilder; ++i) {
        Bild b = Teil(0, 0, 320, 240, std::vector<std::uint8_t>());
        b.verschachtelt = verschachtelt;
        b.daten = verschachtelt ? verschachtelteDaten : zeilenDaten;
        d.bilder.push_back(std::move(b));
      }
      return Schreiben(d);
    };
    const QImage qt = QtBild(datei(false));
    ASSERT_EQ(qt.size(), QSize(f.schirmBreite, f.schirmHoehe));
    const Entfaltet e = Entfalten(datei(f.verschachtelt));
    EXPECT_EQ(e.warum, DecodeFailure::None);
    EXPECT_TRUE(Gleich(e.bild, qt));
    const std::uint64_t zeilenPunkte = std::uint64_t(f.zeilen) * 320;
    EXPECT_GE(e.punkte, zeilenPunkte);
    EXPECT_LE(e.punkte, zeilenPunkte + 4096);
  }
}

// `daten` in `anzahl` sub-blocks of nearly equal lengths (each 255 bytes at most), and their
// terminator.
std::string InBloecken(const std::string& daten, std::size_t anzahl) {
  std::string s;
  for (std::size_t i = 0, at = 0; i < anzahl; ++i) {
    const std::size_t n = (daten.size() - at) / (anzahl - i);
    s += static_cast<char>(n) + daten.substr(at, n);
    at += n;
  }
  return s + '\0';
}

// A file whose decoding would cost far more than an honest picture of its screen's pixels is
// refused as too costly, at each bound of its work: a picture of more pixels than any picture may
// have (8192 x 8192) and far larger than its screen (the rows up to its last one shown hold at
// most 3 pixels a screen pixel and 256; within any picture's pixels it shows on any screen), codes
// that clear their table far more often than they give pixels (at most once a pixel and 256
// times), data far beyond what its pixels need (at most 2 bytes a pixel and 1 MiB). Files at each
// bound show.
TEST(GifDecoder, FilesWorkingFarBeyondTheirScreensPixelsAreTooCostly) {
  const auto datei = [](int schirmBreite, int schirmHoehe, int breite, int hoehe,
                        bool verschachtelt, std::string daten = {}, int mindestbreite = 8) {
    Bild b = Teil(0, 0, breite, hoehe, Punkte(breite, hoehe, 4));
    b.verschachtelt = verschachtelt;
    b.daten = std::move(daten);
    b.mindestbreite = mindestbreite;
    return Schreiben(Datei{schirmBreite, schirmHoehe, Palette(4), 0, {}, {b}});
  };
  // 16 x 16 pixels whose data from the descriptor to the terminator are `laenge` bytes long.
  const auto datenlaenge = [](std::size_t laenge) {
    Datei d{16, 16, Palette(4), 0, {}, {Ganz(16, 16, 4)}};
    const std::size_t inBloecken = laenge - 10 - 1 - 1;  // descriptor, code size, terminator
    const std::size_t anzahl = (inBloecken + 255) / 256;
    std::string codes = Lzw(d.bilder[0].punkte, 8);
    codes.resize(inBloecken - anzahl, 'x');
    d.bilder[0].daten = InBloecken(codes, anzahl);
    return Schreiben(d);
  };
  const std::vector<std::uint8_t> punkte = Punkte(16, 16, 4);
  struct Fall {
    const char* was;
    std::string bytes;
    DecodeFailure warum;
  };
  const Fall faelle[] = {
      {"a 65535 x 65535 picture of long runs on a 16 x 16 screen",
       LangeLaeufeGif(65535, 65535, 16, 16, false, 1'600'000), DecodeFailure::TooCostly},
      {"the same interlaced", LangeLaeufeGif(65535, 65535, 16, 16, true, 1'600'000),
       DecodeFailure::TooCostly},
      {"a picture 65535 wide and 16 high on a screen 16 wide",
       LangeLaeufeGif(65535, 16, 16, 2048, false, 1'600'000), DecodeFailure::None},
      {"a picture 65535 wide and 2048 high on a screen 16 wide",
       LangeLaeufeGif(65535, 2048, 16, 2048, false, 1'600'000), DecodeFailure::TooCostly},
      {"a picture of 8192 x 8192 pixels on a screen of 1 x 1",
       LangeLaeufeGif(8192, 8192, 1, 1, false, 100'000), DecodeFailure::None},
      {"the same interlaced", LangeLaeufeGif(8192, 8192, 1, 1, true, 100'000), DecodeFailure::None},
      {"a picture of a column more", LangeLaeufeGif(8193, 8192, 1, 1, false, 100'000),
       DecodeFailure::TooCostly},
      // Beyond any picture's pixels, the first row of 65535 pixels on a screen of 21760 x 1.
      {"beyond, rows of 3 pixels a screen pixel and 256",
       LangeLaeufeGif(65535, 1100, 21760, 1, false, 100'000), DecodeFailure::None},
      {"beyond, rows of a pixel more", LangeLaeufeGif(65535, 1100, 21759, 1, false, 100'000),
       DecodeFailure::TooCostly},
      {"rows of 3 pixels a screen pixel and 256", datei(16, 64, 52, 100, false),
       DecodeFailure::None},
      {"rows of a pixel more", datei(16, 64, 53, 100, false), DecodeFailure::None},
      // 41, 41 and 82 rows of the first three passes, 32 of the last.
      {"interlaced, rows of 3 pixels a screen pixel and 256", datei(64, 64, 64, 328, true),
       DecodeFailure::None},
      {"interlaced, a row more", datei(64, 64, 64, 329, true), DecodeFailure::None},
      {"256 clear codes before its first pixel",
       datei(16, 16, 16, 16, false, Unverdichtet(punkte, 8, 255)), DecodeFailure::None},
      {"257 clear codes before its first pixel",
       datei(16, 16, 16, 16, false, Unverdichtet(punkte, 8, 256)), DecodeFailure::TooCostly},
      {"a clear code every 2 pixels", datei(16, 16, 16, 16, false, Unverdichtet(punkte, 2, 0), 2),
       DecodeFailure::None},
      {"data of 2 bytes a pixel and 1 MiB", datenlaenge(2 * 256 + (1 << 20)), DecodeFailure::None},
      {"a byte more", datenlaenge(2 * 256 + (1 << 20) + 1), DecodeFailure::TooCostly},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const Entfaltet e = Entfalten(f.bytes);
    EXPECT_EQ(e.warum, f.warum);
    EXPECT_EQ(e.bild.isNull(), f.warum != DecodeFailure::None);
    const std::optional<QSize> schirm = gifSize(f.bytes);
    ASSERT_TRUE(schirm);
    // Beyond the rows up to the last one shown at most one code's run.
    EXPECT_LE(e.punkte,
              std::max(3 * std::uint64_t(schirm->width()) * std::uint64_t(schirm->height()) + 256,
                       std::uint64_t{8192} * 8192) +
                  4096);
  }
}

}  // namespace
}  // namespace platform::picture
