/*
 * Tests for the frame list and its picture frames: layer order and capacity after each list
 * operation, hit tests, the saved byte form and the round trip through loading, how loaded
 * pictures are shared and kept within a memory budget, refusal of damaged counts, tolerance of
 * damaged values, and the pixels drawn for areas, borders, pictures, crosses and outlines. The
 * helpers name frames by letter through their X position, so a list's layer order reads as a
 * string, and they save or load a list through TObjectStream. Each test that sets a picture
 * message callback with BildmeldungSetzen clears it with nullptr at its end. Several loads run
 * under an address-space limit in a child process and must exit with code 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture/picture.h"
#include "tests/wirkon/boxes/rahmenhilfen.h"
#include "wirkon/boxes/boxes.h"
#include "wirkon/core/streams.h"

using namespace wirkon::boxes;
using namespace wirkon::boxes::test;
using wirkon::core::TObjectStream;
using wirkon::core::TPoint;

namespace {

// Frames are told apart by their X: A at 10, B at 20 ...
std::string Ebenen(const TBoxList& l) {
  std::string s;
  // Walks the layers front to back and maps X back to a letter: X 10 gives 'A' and X 50 gives 'E',
  // so five frames created A to E read "EDCBA".
  for (int i = 0; i < l.Anzahl(); ++i) {
    // Every frame's Ebene must equal its position in the list, whatever operation came before.
    EXPECT_EQ(l.Rahmen(i)->Ebene, i);
    s += static_cast<char>('A' + l.Rahmen(i)->X / 10 - 1);
  }
  return s;
}

void Neu(TBoxList& l, char name) {
  // A 5 x 5 frame whose X encodes the letter, so 'C' sits at X (2 + 1) * 10 = 30.
  l.RahmenErzeugen(nullptr, {5, 5}, {(name - 'A' + 1) * 10, 300});
}

std::string Gespeichert(const TBoxList& l) {
  // Returns the exact bytes Speichern writes, so tests can compare whole documents.
  TObjectStream w;
  l.Speichern(w);
  return w.Inhalt();
}

void Lesen(TBoxList& l, const std::string& bytes, const std::string& ordner = "",
           gdi::DeviceContext* dc = nullptr) {
  // Loads into an existing list; the folder defaults to empty and there is no device context
  // unless one is passed.
  TObjectStream r(bytes);
  l.Laden(r, ordner, dc);
}

}  // namespace

TEST(BoxList, LayersAndCapacityFollowEveryOperation) {
  struct Fall {
    const char* was;
    std::function<void(TBoxList&)> tun;
    const char* ebenen;
    int kapazitaet;
  };
  // Each new frame takes layer 0, so A to E give "EDCBA". Capacity starts at 5 and grows by 5 for
  // a sixth frame. It shrinks only once 7 slots are free. An index past the last frame leaves the
  // list unchanged.
  const Fall faelle[] = {
      {"inserted A to E", [](TBoxList&) {}, "EDCBA", 5},
      {"a sixth grows the capacity by 5", [](TBoxList& l) { Neu(l, 'F'); }, "FEDCBA", 10},
      {"delete the front", [](TBoxList& l) { l.RahmenLoeschen(0); }, "DCBA", 5},
      {"delete in the middle", [](TBoxList& l) { l.RahmenLoeschen(2); }, "EDBA", 5},
      {"delete past the last", [](TBoxList& l) { l.RahmenLoeschen(5); }, "EDCBA", 5},
      {"5 free slots keep the capacity",
       [](TBoxList& l) {
         // Count 6 in capacity 10, then 5 in 10: five free slots are not enough to shrink.
         Neu(l, 'F');
         l.RahmenLoeschen(0);
       },
       "EDCBA", 10},
      {"7 free slots shrink it by 5",
       [](TBoxList& l) {
         Neu(l, 'F');
         // Count 6, then 3 in capacity 10: seven free slots shrink it to 5.
         for (int i = 0; i < 3; ++i) l.RahmenLoeschen(0);
       },
       "CBA", 5},
      {"to the front", [](TBoxList& l) { l.NachVorne(3); }, "BEDCA", 5},
      {"the front to the front", [](TBoxList& l) { l.NachVorne(0); }, "EDCBA", 5},
      {"past the last to the front", [](TBoxList& l) { l.NachVorne(5); }, "EDCBA", 5},
      {"to the back", [](TBoxList& l) { l.NachHinten(1); }, "ECBAD", 5},
      {"the last to the back", [](TBoxList& l) { l.NachHinten(4); }, "EDCBA", 5},
      {"swap neighbours", [](TBoxList& l) { l.Tauschen(1, 2); }, "ECDBA", 5},
      {"swap past the last", [](TBoxList& l) { l.Tauschen(7, 1); }, "EDCBA", 5},
      {"empty", [](TBoxList& l) { l.Leeren(); }, "", 5},
  };
  for (const Fall& f : faelle) {
    // Labels every failure with the case's description.
    SCOPED_TRACE(f.was);
    TBoxList l;
    // A new, empty list already has capacity 5.
    EXPECT_EQ(l.Kapazitaet(), 5);
    for (char c = 'A'; c <= 'E'; ++c) Neu(l, c);
    f.tun(l);
    EXPECT_EQ(Ebenen(l), f.ebenen);
    EXPECT_EQ(l.Kapazitaet(), f.kapazitaet);
  }
}

TEST(BoxList, LayerAccessAndHitTestsGoFrontToBack) {
  TBoxList l;
  // On an empty list layer 0 has no frame.
  EXPECT_EQ(l.Rahmen(0), nullptr);
  TPictureBox* hinten = l.RahmenErzeugen(nullptr, {100, 100}, {100, 100});
  TPictureBox* vorne = l.RahmenErzeugen(nullptr, {100, 100}, {150, 150});
  EXPECT_EQ(l.Rahmen(0), vorne);
  EXPECT_EQ(l.Rahmen(99), hinten);  // past the last layer: the last frame
  // (160, 160) lies in both frames; the one at layer 0 is found first.
  EXPECT_EQ(l.RahmenAn({160, 160}), vorne);
  EXPECT_EQ(l.RahmenAn({110, 110}), hinten);
  EXPECT_EQ(l.RahmenAn({400, 400}), nullptr);
  // Unlike Rahmen, RahmenAnEbene does not clamp: layer 2 of two frames gives nullptr.
  EXPECT_EQ(l.RahmenAnEbene(1), hinten);
  EXPECT_EQ(l.RahmenAnEbene(2), nullptr);
}

TEST(BoxList, SavingWritesTheStoredFormFromTheLastLayer) {
  TBoxList l;
  TPictureBox* r = l.RahmenErzeugen(nullptr, {30, 40}, {100, 200});
  r->Verankert = 1;
  r->Ordner = "/b/";
  r->Dateiname = "x.bmp";
  // The expected stream is built piece by piece in writing order. Pieces holding zero bytes use
  // the length-taking string constructor, which keeps the zeros that a plain C string would cut
  // off.
  const std::string erwartet = std::string("\x01\x00\x00\x00", 4) +  // count
                               std::string("\x1E\x00\x00\x00\x28\x00\x00\x00", 8) +
                               std::string("\x64\x00\x00\x00\xC8\x00\x00\x00", 8) + '\x01' +
                               std::string("\x02\x00\x00\x00", 4) +
                               std::string("\xC0\xC0\xC0\x00", 4) +  // silver area
                               std::string("\x00\x00\x00\x00", 4) +  // black border
                               '\x00' + "\x03/b/" + "\x05x.bmp";
  // Comparing hex forms shows in a failure which bytes differ.
  EXPECT_EQ(qubtest::hex(Gespeichert(l)), qubtest::hex(erwartet));
}

// Saving and loading give back the same layers and the same bytes; pictures are found again.
TEST(BoxList, LoadingGivesBackTheLayersAndBytes) {
  const std::string dok = qubtest::makeTempDir("dokument");
  BildDatei(dok + "/bild.bmp", Vierfarbig(), "BMP");
  std::vector<std::string> meldungen;
  // Collects every picture message so the test can require that none came.
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });

  TBoxList l;
  TPictureBox* a = l.RahmenErzeugen(nullptr, {30, 40}, {10, 20});
  a->Verankert = 1;
  a->Hintergrundfarbe = 0x123456;
  TPictureBox* b = l.RahmenErzeugen(nullptr, {61, 41}, {200, 300});
  b->BildAnlegen(1);
  b->Ordner = dok + "/";
  b->Dateiname = "bild.bmp";
  TPictureBox* c = l.RahmenErzeugen(nullptr, {50, 50}, {400, 500});
  c->RahmenbreiteSetzen(0);
  c->Rahmenfarbe = 0xFF;
  const std::string eins = Gespeichert(l);

  TBoxList gelesen;
  // The frame already in the list must not survive the load.
  Neu(gelesen, 'Z');  // replaced by the frames read
  Lesen(gelesen, eins, dok);
  ASSERT_EQ(gelesen.Anzahl(), 3);
  // Equal X layer by layer shows that the order is kept.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gelesen.Rahmen(i)->X, l.Rahmen(i)->X);
  // a was created first, so after three creations it lies at layer 2.
  EXPECT_EQ(gelesen.Rahmen(2)->Verankert, 1);
  EXPECT_EQ(gelesen.Rahmen(1)->BildGueltig, 1);
  // The bitmap is one pixel narrower than the frame: 61 gives 60, as 300 gives 299 and 1000 gives
  // 999 below.
  EXPECT_EQ(gelesen.Rahmen(1)->Bitmap().width(), 60);
  // Loading and saving again reproduces the document byte for byte.
  EXPECT_EQ(Gespeichert(gelesen), eins);
  EXPECT_TRUE(meldungen.empty());

  // A stream that ends inside a frame leaves the list as it was.
  EXPECT_THROW(Lesen(gelesen, eins.substr(0, eins.size() - 3), dok),
               wirkon::core::EDateiBeschaedigt);
  // The failed load of a stream cut 3 bytes short leaves the list exactly as the previous load
  // did.
  EXPECT_EQ(Gespeichert(gelesen), eins);
  BildmeldungSetzen(nullptr);
}

// A document of frames that all show one large picture: the picture is decoded once, at the
// scale the drawing area needs, and the frames share it. Four frames on an 8192 x 8192 JPEG load
// with 128 MB of address space to spare (one full decoding alone takes 256 MB).
TEST(BoxList, FramesOnOneLargePictureShareItAtTheSizeShown) {
  const std::string dok = qubtest::makeTempDir("dokument");
  {
    // The block ends the 8192 x 8192 image's lifetime before loading, so its memory is not
    // counted.
    QImage grau(8192, 8192, QImage::Format_Grayscale8);
    grau.fill(90);
    BildDatei(dok + "/gross.jpg", grau, "JPG");
  }
  TBoxList l;
  for (int i = 0; i < 4; ++i) {
    TPictureBox* r = l.RahmenErzeugen(nullptr, {300, 200}, {10 + 100 * i, 20});
    r->BildAnlegen(1);
    r->Ordner = dok + "/";
    r->Dateiname = "gross.jpg";
  }
  const std::string dokument = Gespeichert(l);
  const auto laden = [&](TBoxList& gelesen) {
    Lesen(gelesen, dokument, dok);
    bool gut = gelesen.Anzahl() == 4;
    for (int i = 0; gut && i < 4; ++i) {
      const TPictureBox& r = *gelesen.Rahmen(i);
      // All four frames share frame 0's picture object, which reports the full 8192 width while
      // its decoded image fits the drawing area.
      gut = r.BildGueltig == 1 && r.Bitmap().width() == 299 && r.Bildobjekt() &&
            r.Bildobjekt() == gelesen.Rahmen(0)->Bildobjekt() && r.Bildobjekt()->width() == 8192 &&
            r.Bildobjekt()->image().width() <= kZeichenbreite &&
            r.Bildobjekt()->image().height() <= kZeichenhoehe;
    }
    return gut;
  };
  TBoxList gelesen;
  EXPECT_TRUE(laden(gelesen));
  // JPEG is lossy, so the gray level only has to lie within 20 of the 90 written.
  EXPECT_LT(std::abs(qGray(gelesen.Rahmen(3)->Bitmap().image().pixel(100, 100)) - 90), 20);
  // The threadsafe style reruns the test binary for the child, so the limit only affects the child
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 128u << 20 is 134,217,728 bytes; the child loads into its own list.
  EXPECT_EXIT(qubtest::runWithinAddressLimit(128u << 20,
                                             [&] {
                                               TBoxList imKind;
                                               return laden(imKind);
                                             }),
              ::testing::ExitedWithCode(0), "");
}

// A document of frames on one small picture (64 x 64 JPEG). 1000 frames of one size share one
// bitmap and load with 128 MB of address space to spare (each frame's own took 3 GB). Frames of
// 150 sizes need more bitmaps than the budget holds: those beyond it show no picture, the load
// says so once, and the document keeps every frame as it was.
TEST(BoxList, FramesShareTheirBitmapAndStayWithinTheBudget) {
  const std::string dok = qubtest::makeTempDir("dokument");
  {
    QImage klein(64, 64, QImage::Format_RGB32);
    klein.fill(qRgb(0, 90, 200));
    BildDatei(dok + "/klein.jpg", klein, "JPG");
  }
  const auto dokument = [&](int anzahl, bool groessen) {
    TBoxList l;
    for (int i = 0; i < anzahl; ++i) {
      // With groessen the widths run 1000, 999, ... so 150 frames get 150 distinct sizes, from
      // 1000 down to 851.
      TPictureBox* r = l.RahmenErzeugen(nullptr, {1000 - (groessen ? i : 0), 700}, {10, 20});
      r->BildAnlegen(1);
      r->Ordner = dok + "/";
      r->Dateiname = "klein.jpg";
    }
    return Gespeichert(l);
  };
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });

  const std::string gleich = dokument(1000, false);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(qubtest::runWithinAddressLimit(
                  128u << 20,
                  [&] {
                    TBoxList l;
                    Lesen(l, gleich, dok);
                    bool gut = l.Anzahl() == 1000 && meldungen.empty();
                    // Frame 0's pixel buffer; every other frame must point at the very same
                    // buffer.
                    const uchar* bits = l.Rahmen(0)->Bitmap().image().constBits();
                    for (int i = 0; gut && i < 1000; ++i)
                      gut = l.Rahmen(i)->BildGueltig == 1 && l.Rahmen(i)->Bitmap().width() == 999 &&
                            l.Rahmen(i)->Bitmap().image().constBits() == bits;
                    // A null buffer would otherwise pass the pointer comparison.
                    return gut && bits;
                  }),
              ::testing::ExitedWithCode(0), "");

  const std::string verschieden = dokument(150, true);
  TBoxList l;
  Lesen(l, verschieden, dok);
  ASSERT_EQ(l.Anzahl(), 150);
  // Exactly one message, however many frames went without a bitmap.
  EXPECT_EQ(meldungen, std::vector<std::string>{kBildbudgetText});
  std::uint64_t bytes = 0;
  int mitBitmap = 0;
  for (int i = 0; i < l.Anzahl(); ++i) {
    const TPictureBox& r = *l.Rahmen(i);
    // Frames left without a bitmap still keep HatBild, so saving writes them unchanged.
    EXPECT_EQ(r.HatBild, 1);
    if (r.Bitmap().isNull()) continue;
    ++mitBitmap;
    bytes += static_cast<std::uint64_t>(r.Bitmap().image().sizeInBytes());
  }
  // Some bitmaps were made, but not all, and their total size stays within the budget.
  EXPECT_GT(mitBitmap, 50);
  EXPECT_LT(mitBitmap, 150);
  EXPECT_LE(bytes, Bildablage::kBudget);
  EXPECT_EQ(Gespeichert(l), verschieden);
  BildmeldungSetzen(nullptr);
}

// A document of 300 frames that name one picture (an 8192 x 8192 JPEG) in 300 spellings of its
// folder and name ("/.", "/a/..", other case): the file is read once, decoded once, the frames
// share the picture, and the document loads in a few seconds (a decoding per spelling took half
// a minute).
TEST(BoxList, FramesNamingOnePictureInManySpellingsShareOneReading) {
  const std::string dok = qubtest::makeTempDir("schreibweisen");
  // Only Bilder/a is created, so "/a/.." spellings go through a folder that exists.
  std::filesystem::create_directories(dok + "/Bilder/a");
  {
    QImage grau(8192, 8192, QImage::Format_Grayscale8);
    grau.fill(90);
    BildDatei(dok + "/Bilder/gross.jpg", grau, "JPG");
  }
  const std::uint64_t groesse = std::filesystem::file_size(dok + "/Bilder/gross.jpg");
  TBoxList l;
  for (int i = 0; i < 300; ++i) {
    TPictureBox* r = l.RahmenErzeugen(nullptr, {300, 200}, {10 + i, 20});
    r->BildAnlegen(1);
    r->Ordner = dok + (i % 2 ? "/bilder" : "/Bilder");
    // i determines i / 6 together with i % 6, and i % 6 fixes both the case choice and the "/a/.."
    // choice, so all 300 spellings differ.
    for (int k = 0; k < i / 6; ++k) r->Ordner += "/.";
    if (i % 3 == 1) r->Ordner += "/a/..";
    if (i % 3 == 2) r->Ordner += "/A/../.";
    r->Ordner += "/";
    r->Dateiname = i % 2 ? "Gross.JPG" : "gross.jpg";
  }
  const std::string dokument = Gespeichert(l);
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });
  // fileBytesRead is a running total, so only the difference across the load counts.
  const std::uint64_t vorher = platform::picture::fileBytesRead();
  const auto start = std::chrono::steady_clock::now();
  TBoxList gelesen;
  Lesen(gelesen, dokument, dok);
  const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - start;
  // The bytes read equal one file size: the file was read once for all spellings.
  EXPECT_EQ(platform::picture::fileBytesRead() - vorher, groesse);
  // The time limit is scaled by timeFactor for slower runs.
  EXPECT_LT(dauer.count(), 5 * qubtest::timeFactor());
  ASSERT_EQ(gelesen.Anzahl(), 300);
  int gemeinsam = 0;
  for (int i = 0; i < 300; ++i)
    if (gelesen.Rahmen(i)->BildGueltig == 1 &&
        gelesen.Rahmen(i)->Bildobjekt() == gelesen.Rahmen(0)->Bildobjekt())
      ++gemeinsam;
  EXPECT_EQ(gemeinsam, 300);
  EXPECT_EQ(gelesen.Rahmen(0)->Bildobjekt()->width(), 8192);
  EXPECT_TRUE(meldungen.empty());
  // Each frame keeps its own spelling when saved again.
  EXPECT_EQ(Gespeichert(gelesen), dokument);
  BildmeldungSetzen(nullptr);
}

// A bitmap larger than the budget (16384 x 16384 at 24 bits, 805 MB; a sparse file here): its
// frames show their cross without the file being read beyond its header, the load says so once,
// and a small picture beside it is shown. A frame that loads it on its own says so too.
TEST(BoxList, APictureLargerThanTheBudgetIsNotRead) {
  const std::string dok = qubtest::makeTempDir("riesig");
  {
    std::string kopf(54, '\0');
    // Writes the low n bytes of v, least significant first, at offset at.
    const auto le = [&](std::size_t at, std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) kopf[at + i] = static_cast<char>(v >> (8 * i));
    };
    // 16384 * 3 * 16384 = 805,306,368 bytes, which still fits in 32 bits.
    const std::uint32_t pixel = 16384u * 3 * 16384;
    kopf[0] = 'B';
    kopf[1] = 'M';
    le(2, 54 + pixel, 4);
    le(10, 54, 4);
    le(14, 40, 4);
    le(18, 16384, 4);
    le(22, 16384, 4);
    le(26, 1, 2);
    le(28, 24, 2);
    le(34, pixel, 4);
    qubtest::writeFile(dok + "/riesig.bmp", kopf);
    // Extending the file to full size writes no pixel data, so the file costs little disk space.
    std::filesystem::resize_file(dok + "/riesig.bmp", 54 + std::uint64_t(pixel));
    QImage klein(64, 64, QImage::Format_RGB32);
    klein.fill(qRgb(0, 90, 200));
    BildDatei(dok + "/klein.jpg", klein, "JPG");
  }
  TBoxList l;
  // Created in this order, the upper-case name lies at layer 0, klein.jpg at 1 and riesig.bmp at
  // 2.
  for (const char* name : {"riesig.bmp", "klein.jpg", "RIESIG.BMP"}) {
    TPictureBox* r = l.RahmenErzeugen(nullptr, {300, 200}, {10, 20});
    r->BildAnlegen(1);
    r->Ordner = dok + "/";
    r->Dateiname = name;
  }
  const std::string dokument = Gespeichert(l);
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });
  const std::uint64_t vorher = platform::picture::fileBytesRead();
  TBoxList gelesen;
  Lesen(gelesen, dokument, dok);
  // Under 1 MB beyond the small file: the big file was read no further than its header.
  EXPECT_LT(platform::picture::fileBytesRead() - vorher,
            (1u << 20) + std::filesystem::file_size(dok + "/klein.jpg"));
  ASSERT_EQ(gelesen.Anzahl(), 3);
  for (const int i : {0, 2}) {
    EXPECT_EQ(gelesen.Rahmen(i)->BildGueltig, 0) << i;
    EXPECT_TRUE(gelesen.Rahmen(i)->Bitmap().isNull()) << i;
  }
  EXPECT_EQ(gelesen.Rahmen(1)->BildGueltig, 1);
  EXPECT_FALSE(gelesen.Rahmen(1)->Bitmap().isNull());
  // Both oversized frames together give one message.
  EXPECT_EQ(meldungen, std::vector<std::string>{kBildbudgetText});
  EXPECT_EQ(Gespeichert(gelesen), dokument);

  meldungen.clear();
  TPictureBox allein;
  allein.BildAnlegen(1);
  allein.Ordner = dok + "/";
  allein.Dateiname = "riesig.bmp";
  // A frame loaded on its own, outside any list, must also refuse the file.
  allein.BildLaden(dok);
  EXPECT_EQ(allein.BildGueltig, 0);
  EXPECT_EQ(meldungen, std::vector<std::string>{kBildbudgetText});
  // The extra allowance is one further megabyte for the second header read.
  EXPECT_LT(platform::picture::fileBytesRead() - vorher,
            (2u << 20) + std::filesystem::file_size(dok + "/klein.jpg"));
  BildmeldungSetzen(nullptr);
}

// A count of frames that the rest of the document cannot hold is refused before any frame is
// read: no picture is looked for, and the list stays as it was.
TEST(BoxList, ACountBeyondWhatTheDocumentHoldsIsRefusedAtOnce) {
  TBoxList l;
  TPictureBox* r = l.RahmenErzeugen(nullptr, {30, 30}, {10, 20});
  r->BildAnlegen(1);
  r->Dateiname = "fehlt.jpg";
  std::vector<std::string> meldungen;
  BildmeldungSetzen([&](const std::string& t) { meldungen.push_back(t); });
  const std::string ein = Gespeichert(l);
  // 2 claims one frame more than the stream holds; the larger values would need far more bytes
  // than remain.
  for (const std::int32_t anzahl : {2, 1000000, 0x7FFFFFFF}) {
    std::string bytes = ein;
    // Overwrites the count at the start of the stream, least significant byte first.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(anzahl >> (8 * i));
    TBoxList gelesen;
    Neu(gelesen, 'Z');
    EXPECT_THROW(Lesen(gelesen, bytes), wirkon::core::EDateiBeschaedigt) << anzahl;
    EXPECT_EQ(Ebenen(gelesen), "Z");
  }
  // "fehlt.jpg" was never looked up, so no message arose.
  EXPECT_TRUE(meldungen.empty());
  BildmeldungSetzen(nullptr);
}

// Values no writer produces are drawn, hit-tested and edited without a fault; any HatBild
// other than 0 shows a picture.
TEST(BoxList, DamagedValuesAreDrawnHitTestedAndEditedWithoutFault) {
  // Silences the messages about the missing "fehlt.bmp".
  BildmeldungSetzen([](const std::string&) {});
  struct Fall {
    std::int32_t breite, hoehe, x, y, rand;
    std::uint8_t hatBild;
  };
  // Negative, zero and extreme sizes, positions and border widths, and HatBild values 0, 1, 2 and
  // 255.
  const Fall faelle[] = {
      {-50, -40, 100, 100, 2, 0},
      {0, 0, 100, 100, 2, 1},
      {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2},
      {-2147483647 - 1, 5, -2147483647 - 1, 0, -2147483647 - 1, 255},
      {5000, 5000, -3000, -3000, 1000000, 1},
      {1, 1, 500, 500, 40, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.breite);
    // Builds a one-frame stream by hand in the order the writer uses, so values no writer produces
    // can be stored.
    TObjectStream w;
    w.Int32Schreiben(1);
    for (std::int32_t v : {f.breite, f.hoehe, f.x, f.y}) w.Int32Schreiben(v);
    w.ByteSchreiben(0);
    w.Int32Schreiben(f.rand);
    w.UInt32Schreiben(0x00FF00);
    w.UInt32Schreiben(0xFF0000);
    w.ByteSchreiben(f.hatBild);
    w.TextSchreiben("");
    w.TextSchreiben("fehlt.bmp");
    Flaeche flaeche;
    TBoxList l;
    Lesen(l, w.Inhalt(), "", &flaeche.dc);
    TPictureBox* r = l.Rahmen(0);
    ASSERT_NE(r, nullptr);
    // Any nonzero stored HatBild comes back as 1.
    EXPECT_EQ(r->HatBild, f.hatBild != 0 ? 1 : 0);
    r->Markieren();
    r->Hervorheben();
    l.AllesZeichnen();
    r->GriffAn({100, 100});
    r->Getroffen({100, 100});
    r->SchneidetRechteck({0, 0, 1023, 767});
    r->Umgebungsrechteck();
    // Every handle from 1 to 8, with and without strg, is dragged by extreme amounts; the test
    // only needs no fault.
    for (std::uint8_t g = 1; g <= 8; ++g)
      for (bool strg : {false, true}) {
        r->GroesseAendernBeginnen(g, strg);
        r->GroesseAendern(-70000, 3);
        r->GroesseAendern(5, 2000000000);
        r->GroesseAendernBeenden();
      }
    r->VerschiebenBeginnen({0, 0});
    r->Verschieben(2000000000, -2000000000);
    r->VerschiebenBeenden();
    r->AmRasterAusrichten(16);
    r->ProportionenWiederherstellen();
    r->RahmenbreiteSetzen(10);
    l.AllesZeichnen();
  }
  BildmeldungSetzen(nullptr);
}

TEST(PictureBox, DrawsTheAreaInsideItsBorder) {
  Flaeche f;
  TPictureBox r(&f.dc, {100, 100}, {50, 40});
  r.Hintergrundfarbe = gdi::color::red;
  r.Rahmenfarbe = gdi::color::blue;
  r.Zeichnen();
  struct Punkt {
    int x, y;
    gdi::ColorRef farbe;
  };
  // With the default border width of 2, the border covers X 99 to 100 and 150 to 151, and the area
  // fills 101 to 149.
  for (const Punkt& p : {Punkt{101, 101, gdi::color::red}, Punkt{149, 139, gdi::color::red},
                         Punkt{100, 120, gdi::color::blue}, Punkt{150, 140, gdi::color::blue},
                         Punkt{99, 99, gdi::color::blue}, Punkt{151, 141, gdi::color::blue},
                         Punkt{98, 120, gdi::color::white}, Punkt{152, 120, gdi::color::white}})
    EXPECT_EQ(f.Pixel(p.x, p.y), p.farbe) << p.x << "," << p.y;
}

// A picture made by the test shows stretched inside the border; an invalid one shows the
// cross of pen width b.
TEST(PictureBox, DrawsThePictureOrTheCrossOfAnInvalidOne) {
  const std::string dok = qubtest::makeTempDir("bilder");
  QImage jpeg(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) jpeg.setPixel(x, y, Vierfarbig().pixel(x / 8, y / 8));
  BildDatei(dok + "/v.bmp", Vierfarbig(), "BMP");
  BildDatei(dok + "/v.jpg", jpeg, "JPG");
  BildmeldungSetzen([](const std::string&) {});
  for (const char* name : {"v.bmp", "v.jpg", "fehlt.bmp"}) {
    SCOPED_TRACE(name);
    Flaeche f;
    TPictureBox r(&f.dc, {100, 100}, {41, 41});
    r.RahmenbreiteSetzen(3);
    r.BildAnlegen(1);
    r.Ordner = dok + "/";
    r.Dateiname = name;
    r.BildLaden(dok);
    r.Zeichnen();
    EXPECT_EQ(f.Pixel(100, 100), gdi::color::black);  // border
    EXPECT_EQ(f.Pixel(97, 97), gdi::color::white);
    if (r.BildGueltig) {
      // Nahe allows for JPEG loss and for stretching at the quadrant edges.
      EXPECT_TRUE(Nahe(f.Pixel(105, 105), gdi::color::red));
      EXPECT_TRUE(Nahe(f.Pixel(136, 105), gdi::color::lime));
      EXPECT_TRUE(Nahe(f.Pixel(105, 136), gdi::color::blue));
      EXPECT_TRUE(Nahe(f.Pixel(136, 136), gdi::color::yellow));
      if (std::string(name) == "v.bmp") {
        // Only the lossless BMP must hit the corner colours exactly.
        EXPECT_EQ(f.Pixel(101, 101), gdi::color::red);
        EXPECT_EQ(f.Pixel(140, 140), gdi::color::yellow);
      }
    } else {
      // The centre is 100 + 41 / 2 = 120 in integer division.
      EXPECT_EQ(f.Pixel(120, 120), gdi::color::black);  // the crossing
      EXPECT_EQ(f.Pixel(121, 120), gdi::color::black);  // width 3
      EXPECT_EQ(f.Pixel(124, 120), gdi::color::white);
      // (110, 130) lies on the diagonal where x + y = 240.
      EXPECT_EQ(f.Pixel(110, 130), gdi::color::black);  // the other diagonal
      EXPECT_EQ(f.Pixel(105, 120), gdi::color::white);
    }
  }
  // A valid picture in a frame of a damaged size has no bitmap and shows its cross.
  Flaeche f;
  TPictureBox r(&f.dc, {100, 100}, {41, 41});
  r.BildAnlegen(1);
  r.Ordner = dok + "/";
  r.Dateiname = "v.bmp";
  r.BildLaden(dok);
  r.Breite = 5000;
  // Rebuilding at the damaged width 5000 gives no bitmap; restoring the width without rebuilding
  // leaves the cross.
  r.BitmapErneuern();
  EXPECT_TRUE(r.Bitmap().isNull());
  r.Breite = 41;
  r.Zeichnen();
  EXPECT_EQ(f.Pixel(120, 120), gdi::color::black);
  BildmeldungSetzen(nullptr);
}

TEST(PictureBox, SelectionHoverAndMoveOutlines) {
  Flaeche f;
  TPictureBox r(&f.dc, {100, 100}, {50, 40});
  // White area and border leave only the outlines visible.
  r.Hintergrundfarbe = gdi::color::white;
  r.Rahmenfarbe = gdi::color::white;
  r.Markieren();
  r.Zeichnen();
  EXPECT_EQ(f.Pixel(97, 120), gdi::color::blue);  // b + 1 = 3 outside
  EXPECT_EQ(f.Pixel(153, 143), gdi::color::blue);
  EXPECT_EQ(f.Pixel(98, 120), gdi::color::white);
  r.MarkierungAufheben();

  // Snapshot before the outlines, so their erasure can be checked pixel for pixel.
  const QImage vorher = f.bild.copy();
  r.Hervorheben();
  r.UmrissZeichnen();
  EXPECT_EQ(f.Pixel(96, 120), gdi::color::purple);  // b + 2 = 4 outside
  EXPECT_EQ(f.Pixel(99, 120), gdi::color::gray);    // b - 1 = 1 outside
  r.HervorhebungAufheben();
  r.UmrissLoeschen();
  // Erasing restores exactly the pixels under the outline.
  EXPECT_EQ(f.bild, vorher);

  r.VerschiebenBeginnen({110, 110});
  r.Verschieben(30, 10);
  // The moving outline moves with the mouse: (99, 120) shifted by (30, 10) lands at (129, 130).
  EXPECT_EQ(f.Pixel(129, 130), gdi::color::gray);
  EXPECT_EQ(f.Pixel(99, 120), gdi::color::white);
  EXPECT_TRUE(r.VerschiebenBeenden());
  // Ending the move leaves no outline drawn on the surface.
  EXPECT_EQ(f.bild, vorher);
}

TEST(BoxList, LayerZeroLiesOnTopAndOneHoverMarkIsDrawn) {
  Flaeche f;
  TBoxList l;
  TPictureBox* hinten = l.RahmenErzeugen(&f.dc, {100, 100}, {100, 100});
  TPictureBox* vorne = l.RahmenErzeugen(&f.dc, {100, 100}, {150, 150});
  hinten->Hintergrundfarbe = gdi::color::red;
  vorne->Hintergrundfarbe = gdi::color::lime;
  hinten->Hervorgehoben = 1;
  l.AllesZeichnen();
  // (170, 170) lies in both frames; layer 0 is drawn last and covers the other.
  EXPECT_EQ(f.Pixel(170, 170), gdi::color::lime);
  EXPECT_EQ(f.Pixel(120, 120), gdi::color::red);
  // The hover mark of the back frame lies b + 2 = 4 pixels left of its edge at 100.
  EXPECT_EQ(f.Pixel(96, 150), gdi::color::purple);
}
