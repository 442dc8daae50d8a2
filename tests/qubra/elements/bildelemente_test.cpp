#include "qubra/elements/bildelemente.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/picture/gifdecoder.h"
#include "platform/picture/jpegdecoder.h"
#include "platform/picture/picture.h"
#include "platform/video/aviplayer.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bitmapbilder.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/files/lzrw1.h"
#include "tests/platform/picture/bilddateien.h"
#include "tests/platform/picture/bitmapfaelle.h"
#include "tests/platform/picture/giffaelle.h"
#include "tests/platform/picture/werkzeugbilder.h"
#include "tests/platform/video/aviclips.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using namespace bildpruefung;

// A window whose own canvas is the test's picture: erasing in direct painting lands there.
class Leinwandfenster : public TFensterattrappe {
 public:
  explicit Leinwandfenster(QImage& bild) : bild_(bild) {}
  std::unique_ptr<gdi::DeviceContext> Leinwand() override {
    return std::make_unique<gdi::DeviceContext>(bild_);
  }

 private:
  QImage& bild_;
};

// The rectangle of the ink (non-white pixels); empty when there is none.
QRect Tintenrechteck(const QImage& img) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Pixel(img, x, y) != FarbeWeiss) r |= QRect(x, y, 1, 1);
  return r;
}

std::string BmpBytes(const QImage& img) {
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  img.save(&puffer, "BMP");
  return bytes.toStdString();
}

class Bildelemente : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    FormzeichnerZuruecksetzen();
    Tempverzeichnis = qubtest::makeTempDir("temp");
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
  }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  template <class T>
  std::unique_ptr<T> Neu(TPunkt p1 = {10, 10}) {
    auto e = std::make_unique<T>(p1, p1, FarbeSchwarz, FarbeWeiss, false, &fenster);
    e->Name.clear();
    return e;
  }

  // The picture packed as the element's temp file.
  void BildAblegen(const TBenutzerBitmap& e, const QImage& img) {
    const std::string roh = Tempverzeichnis + "/roh.bmp";
    qubtest::writeFile(roh, BmpBytes(img));
    DateiPacken(roh, e.Bilddatei());
  }

  bool gepuffert = false;
  QImage bild = LeeresBild(220, 120);
  Leinwandfenster fenster{bild};
  gdi::DeviceContext dc{bild};
};

// ---- Built-in pictures ----

// Every picture is found by its name in any case, has the table's size, and its ink ends at
// that size; an unknown name finds none.
TEST_F(Bildelemente, EingebauteBilderHabenIhreTabellengroesse) {
  for (std::int32_t n = 1; n <= 30; ++n) {
    const std::string name(Bitmapname(n));
    ASSERT_FALSE(name.empty()) << n;
    std::string klein = name, gross = name;
    for (char& c : klein) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : gross) c = char(std::toupper(static_cast<unsigned char>(c)));
    const gdi::Bitmap* b = Bitmapressource(klein);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(Bitmapressource(gross), b) << name;
    const auto [w, h] = TBitmapElement::Bildgroesse(n);
    EXPECT_EQ(b->width(), w) << name;
    EXPECT_EQ(b->height(), h) << name;
    const QRect tinte = Tintenrechteck(b->image());
    EXPECT_EQ(tinte.right() + 1, w) << name;
    EXPECT_EQ(tinte.bottom() + 1, h) << name;
    EXPECT_EQ(Bitmapbildmasse[n].Breite, w) << name;
    EXPECT_EQ(Bitmapbildmasse[n].Hoehe, h) << name;
  }
  EXPECT_EQ(Bitmapressource("AUTO3"), nullptr);
  EXPECT_TRUE(Bitmapname(0).empty());
  EXPECT_TRUE(Bitmapname(31).empty());
}

// Drawing a built-in picture: P2 follows its size, its ink stays inside it, and erasing in
// direct painting leaves white.
TEST_F(Bildelemente, BitmapZeichnetInSeinerGroesseUndRadiertWeiss) {
  struct Fall {
    std::int32_t nummer;
    TPunkt p1, p2;
  };
  for (const Fall& f : {Fall{17, {10, 10}, {150, 74}}, Fall{30, {5, 7}, {6, 8}},
                        Fall{1, {0, 0}, {53, 27}}, Fall{22, {100, 20}, {132, 92}}}) {
    bild.fill(Qt::white);
    auto e = Neu<TBitmapElement>(f.p1);
    e->Bildnummer = f.nummer;
    e->BildLaden();
    e->Zeichnen(dc);
    EXPECT_EQ(e->P2, f.p2) << f.nummer;
    const QRect tinte = Tintenrechteck(bild);
    EXPECT_FALSE(tinte.isEmpty()) << f.nummer;
    EXPECT_TRUE(QRect(QPoint(f.p1.x, f.p1.y), QPoint(f.p2.x - 1, f.p2.y - 1)).contains(tinte))
        << f.nummer;
    e->Ausradieren(dc);
    EXPECT_EQ(NichtWeiss(bild), 0) << f.nummer;
  }
}

// Mirroring a built-in picture: each flag mirrors its axis, both turn it by 180 degrees; a
// clone shows the same.
TEST_F(Bildelemente, BitmapSpiegelnDrehtMitBeidenFlaggen) {
  const QImage original = Bitmapressource("STIFT")->image();
  struct Fall {
    std::uint8_t h, v;
    QImage erwartet;
  };
  for (const Fall& f :
       {Fall{1, 0, original.mirrored(true, false)}, Fall{0, 1, original.mirrored(false, true)},
        Fall{1, 1, original.transformed(QTransform().rotate(180))}}) {
    auto e = Neu<TBitmapElement>();
    e->Bildnummer = 17;
    e->HorizontalGespiegelt = f.h;
    e->VertikalGespiegelt = f.v;
    e->BildLaden();
    EXPECT_EQ(e->Bild().image(), f.erwartet) << int(f.h) << int(f.v);
    auto k = e->Klonen();
    EXPECT_EQ(static_cast<TBitmapElement&>(*k).Bild().image(), f.erwartet);
  }
}

// A number without a picture loads none and draws none: the element keeps only its marks, and
// erasing it whitens nothing.
TEST_F(Bildelemente, BitmapOhneBildnummerLaedtNichts) {
  for (std::int32_t n : {0, 31, -5}) {
    SCOPED_TRACE(n);
    auto e = Neu<TBitmapElement>({40, 30});
    e->Bildnummer = n;
    e->BildLaden();
    EXPECT_TRUE(e->Bild().isNull());
    EXPECT_EQ(e->Bildbreite, 0);
    bild.fill(Qt::black);  // direct painting: erasing would whiten the window's canvas
    EXPECT_NO_THROW(e->Ausradieren(dc));
    EXPECT_EQ(NichtWeiss(bild), bild.width() * bild.height());
    bild.fill(Qt::white);
    EXPECT_NO_THROW(e->Zeichnen(dc));
    EXPECT_EQ(NichtWeiss(bild), 0);
    EXPECT_EQ(e->P2, e->P1);
    e->Ausgewaehlt = true;
    e->Zeichnen(dc);
    EXPECT_GT(NichtWeiss(bild), 0);  // its marks
  }
  // The low byte names the picture.
  auto e = Neu<TBitmapElement>();
  e->Bildnummer = 256 + 17;
  e->BildLaden();
  EXPECT_EQ(e->Bildbreite, 140);
}

// Only P1 is a handle, and only while selected.
TEST_F(Bildelemente, NurP1IstGriff) {
  std::vector<std::unique_ptr<TAnimationselement>> elemente;
  elemente.push_back(Neu<TBitmapElement>());
  elemente.push_back(Neu<TBenutzerBitmap>());
  for (auto& e : elemente) {
    e->Zeichnen(dc);
    TPunkt* punkt = nullptr;
    std::int32_t werkzeug = 0;
    EXPECT_FALSE(e->GriffTreffer(e->P1, punkt, werkzeug));
    e->Ausgewaehlt = 1;
    EXPECT_FALSE(e->GriffTreffer({e->P1.x + 6, e->P1.y}, punkt, werkzeug));
    EXPECT_FALSE(e->GriffTreffer(e->P2, punkt, werkzeug) && punkt == &e->P2);
    e->P1Gewaehlt = 0;
    e->P2Gewaehlt = 1;
    ASSERT_TRUE(e->GriffTreffer({e->P1.x + 3, e->P1.y - 3}, punkt, werkzeug));
    EXPECT_EQ(punkt, &e->P1);
    EXPECT_EQ(werkzeug, 2);
    EXPECT_EQ(e->P1Gewaehlt, 1);
    EXPECT_EQ(e->P2Gewaehlt, 0);
  }
}

// ---- User picture ----

QImage Farbstreifen(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(10 * x + 1, 20 * y + 2, 100));
  return img;
}

// The picture file is loaded unmirrored and mirrored to the flags: width 5 swaps 0 and 4, 1 and
// 3 and keeps 2; both flags turn it by 180 degrees.
TEST_F(Bildelemente, BenutzerBitmapSpiegeltBisZuDenFlaggen) {
  const QImage roh = Farbstreifen(5, 3);
  struct Fall {
    std::uint8_t h, v;
    QImage erwartet;
  };
  for (const Fall& f : {Fall{0, 0, roh}, Fall{1, 0, roh.mirrored(true, false)},
                        Fall{0, 1, roh.mirrored(false, true)},
                        Fall{1, 1, roh.transformed(QTransform().rotate(180))}}) {
    auto e = Neu<TBenutzerBitmap>();
    BildAblegen(*e, roh);
    e->SpiegelnH = f.h;
    e->SpiegelnV = f.v;
    e->BildLaden();
    ASSERT_TRUE(e->BildGeladen());
    EXPECT_EQ(e->Bild().image(), roh);
    e->BildSpiegeln(0, 0);
    EXPECT_EQ(e->Bild().image(), f.erwartet);
    // From that state back to none.
    e->SpiegelnH = e->SpiegelnV = 0;
    e->BildSpiegeln(f.h, f.v);
    EXPECT_EQ(e->Bild().image(), roh);
  }
  auto e = Neu<TBenutzerBitmap>();
  BildAblegen(*e, roh);
  e->SpiegelnH = 1;
  e->BildLaden();
  e->BildSpiegeln(0, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(e->Bild().image().pixel(x, y), roh.pixel(4 - x, y));
}

// A packed bitmap shows its own pixels as a user picture and as a window's background, or none
// on both when its file would leave pixels unread (see bitmapfaelle.h).
TEST_F(Bildelemente, GepackteBitmapsZeigenIhrePixelOderKeinBild) {
  for (const bitmapfaelle::Fall& f : bitmapfaelle::Faelle()) {
    SCOPED_TRACE(f.was);
    auto e = Neu<TBenutzerBitmap>();
    const std::string roh = Tempverzeichnis + "/roh.bmp";
    qubtest::writeFile(roh, f.bytes);
    DateiPacken(roh, e->Bilddatei());
    e->BildLaden();
    EXPECT_EQ(e->BildGeladen(), !f.erwartet.isNull());
    EXPECT_EQ(e->BildGeladen() ? e->Bild().image() : QImage(), f.erwartet);
    std::ifstream datei(e->Bilddatei(), std::ios::binary);
    const std::string gepackt{std::istreambuf_iterator<char>(datei), {}};
    ASSERT_FALSE(gepackt.empty());
    EXPECT_EQ(BildEntpacken(gepackt, nullptr, true).bild, f.erwartet);
  }
}

// Drawn at P1 with white left out, P2 from its size; erased white on the window's canvas in
// direct painting.
TEST_F(Bildelemente, BenutzerBitmapZeichnetTransparent) {
  QImage roh = Farbstreifen(30, 20);
  roh.setPixel(3, 4, qRgb(255, 255, 255));
  auto e = Neu<TBenutzerBitmap>({40, 50});
  BildAblegen(*e, roh);
  e->BildLaden();
  bild.fill(qRgb(0, 0, 0));
  e->Zeichnen(dc);
  EXPECT_EQ(e->P2, (TPunkt{70, 70}));
  EXPECT_EQ(bild.pixel(40, 50), roh.pixel(0, 0));
  EXPECT_EQ(bild.pixel(69, 69), roh.pixel(29, 19));
  EXPECT_EQ(bild.pixel(43, 54), qRgb(0, 0, 0));
  EXPECT_EQ(bild.pixel(70, 70), qRgb(0, 0, 0));
  bild.fill(Qt::white);
  e->Zeichnen(dc);
  e->Ausradieren(dc);
  EXPECT_EQ(NichtWeiss(bild), 0);
}

// What loads no picture: a missing file, one that does not unpack whole, one that holds no
// picture, one wider or higher than 32767. Loading goes on; only the marks are drawn.
TEST_F(Bildelemente, BenutzerBitmapOhneLesbaresBild) {
  struct Fall {
    const char* name;
    std::function<void(const TBenutzerBitmap&)> ablegen;
  };
  const auto gepackt = [](const std::string& roh) {
    return [roh](const TBenutzerBitmap& e) {
      qubtest::writeFile(Tempverzeichnis + "/roh.bin", roh);
      DateiPacken(Tempverzeichnis + "/roh.bin", e.Bilddatei());
    };
  };
  const std::vector<Fall> faelle = {
      {"fehlt", [](const TBenutzerBitmap&) {}},
      {"kein Bild", gepackt("das ist kein Bild")},
      {"abgeschnitten",
       [this](const TBenutzerBitmap& e) {
         BildAblegen(e, Farbstreifen(40, 40));
         std::filesystem::resize_file(e.Bilddatei(), std::filesystem::file_size(e.Bilddatei()) / 2);
       }},
      {"zu breit", gepackt(BmpBytes(QImage(32768, 1, QImage::Format_Mono)))},
      {"zu hoch", gepackt(BmpBytes(QImage(1, 32768, QImage::Format_Mono)))},
  };
  for (const Fall& f : faelle) {
    bild.fill(Qt::white);
    auto e = Neu<TBenutzerBitmap>({20, 30});
    f.ablegen(*e);
    e->BildLaden();
    EXPECT_FALSE(e->BildGeladen()) << f.name;
    e->BildSpiegeln(1, 1);
    e->Zeichnen(dc);
    EXPECT_EQ(e->P2, (TPunkt{20, 30})) << f.name;
    EXPECT_EQ(NichtWeiss(bild), 0) << f.name;
  }
}

using bilddateien::Icon;
using bilddateien::Kodiert;

// `daten` in the older format, in stored blocks of 16384 bytes.
std::string AltesFormat(const std::string& daten) {
  std::string s(kKennungAlt);
  for (std::size_t von = 0;; von += 16384) {
    const std::string block = "\x80" + daten.substr(von, 16384);
    s += static_cast<char>(block.size() & 0xFF);
    s += static_cast<char>(block.size() >> 8);
    s += block;
    if (block.size() < 16385) return s;
  }
}

// A PNG file of noise at 16 bits a sample in RGBA, interlaced, as the largest encoders write:
// each row of each pass a stored deflate block (a flush) in an image data chunk of its own.
std::string PngZeileFuerZeile(int breite, int hoehe) {
  using bilddateien::Chunk;
  using bilddateien::Gross32;
  struct Durchgang {
    int x0, y0, dx, dy;
  };
  const Durchgang durchgaenge[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string kopf = Gross32(static_cast<std::uint32_t>(breite)) +
                     Gross32(static_cast<std::uint32_t>(hoehe)) + std::string("\x10\6\0\0\1", 5);
  std::string png = "\x89PNG\r\n\x1A\n" + Chunk("IHDR", kopf) + Chunk("IDAT", "\x78\x01");
  std::uint32_t zufall = 4711, a = 1, b = 0;
  for (const Durchgang& d : durchgaenge) {
    if (d.x0 >= breite || d.y0 >= hoehe) continue;
    const int spalten = (breite - d.x0 + d.dx - 1) / d.dx;
    for (int y = d.y0; y < hoehe; y += d.dy) {
      std::string zeile(1, '\0');
      for (int i = 0; i < spalten * 8; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        zeile += static_cast<char>(zufall >> 16);
      }
      for (const char c : zeile) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
      }
      const auto n = static_cast<std::uint16_t>(zeile.size());
      const std::string block{'\0', static_cast<char>(n & 0xFF), static_cast<char>(n >> 8),
                              static_cast<char>(~n & 0xFF), static_cast<char>((~n >> 8) & 0xFF)};
      png += Chunk("IDAT", block + zeile);
    }
  }
  png += Chunk("IDAT", std::string("\1\0\0\xFF\xFF", 5) + Gross32(b << 16 | a));
  return png + Chunk("IEND", "");
}

// `jpeg` with a camera's metadata before its frame (EXIF of 64 KiB, a colour profile in three
// segments) and a preview after its end.
std::string WieAusDerKamera(const std::string& jpeg, const std::string& vorschau) {
  std::string vorne;
  for (const auto& [marke, laenge] :
       {std::pair{'\xE1', 65533}, {'\xE2', 60000}, {'\xE2', 60000}, {'\xE2', 30000}}) {
    vorne += {'\xFF', marke, static_cast<char>((laenge + 2) >> 8),
              static_cast<char>((laenge + 2) & 0xFF)};
    vorne.append(static_cast<std::size_t>(laenge), 'e');
  }
  return jpeg.substr(0, 2) + vorne + jpeg.substr(2) + vorschau;
}

// A picture's size is known before it is decoded, also where its headers would understate it,
// and the read's budget holds what the picture holds at once: the unpacked file beside the
// decoded picture while it is decoded (and a JPEG file of many scans beside both: its
// coefficients, 2 bytes each, also when it is then refused as too costly), the picture alone
// once it is kept.
TEST_F(Bildelemente, APictureIsSizedBeforeItIsDecodedAndChargedAsItIsHeld) {
  QImage farbig(20, 10, QImage::Format_RGB32);
  farbig.fill(qRgb(0, 90, 200));
  const std::string bmp32 = qubtest::bmpKopf(100, 100, 32, 40000, {}) + std::string(40000, '\x40');
  const std::uint64_t zusammen = bmp32.size() + 40000;
  // Grey, 64 x 40 pixels: 8 x 5 blocks of 64 coefficients.
  QImage verlauf(64, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) verlauf.setPixel(x, y, qRgb(x * 4, y * 6, 90));
  const std::uint64_t koeffizienten = 8 * 5 * 64 * 2;
  const std::string progressiv = bilddateien::JpegGeschrieben(verlauf, {1, true, {}, false});
  const std::uint64_t progressivZusammen = progressiv.size() + 64 * 40 * 4 + koeffizienten;
  const std::string verfeinert = bilddateien::JpegVerfeinert(verlauf, 100);
  const std::uint64_t verfeinertZusammen = verfeinert.size() + 64 * 40 * 4 + koeffizienten;
  struct Fall {
    const char* was;
    std::string bytes;
    std::uint64_t budget;
    QSize groesse;  // invalid: no picture
    std::optional<TBildauslassung> grund;
  };
  const Fall faelle[] = {
      {"PNG", Kodiert(farbig, "PNG"), 1u << 20, {20, 10}, std::nullopt},
      {"JPEG", Kodiert(farbig, "JPEG"), 1u << 20, {20, 10}, std::nullopt},
      {"icon with a PNG as stated",
       Icon(16, 16, Kodiert(farbig.scaled(16, 16), "PNG")),
       1u << 20,
       {16, 16},
       std::nullopt},
      {"icon of 256 and more", Icon(0, 0, Kodiert(farbig.scaled(300, 260), "PNG")), 1u << 20,
       QSize(300, 260), std::nullopt},
      {"bitmap icon", Kodiert(farbig.scaled(32, 32), "ICO"), 1u << 20, {32, 32}, std::nullopt},
      {"icon stating less than its PNG", Icon(16, 16, Kodiert(farbig.scaled(64, 64), "PNG")),
       1u << 20, QSize(), TBildauslassung::Groessenangabe},
      {"file and picture fit at once", bmp32, zusammen, {100, 100}, std::nullopt},
      {"only the larger of the two fits", bmp32, zusammen - 1, QSize(), TBildauslassung::Budget},
      {"progressive JPEG with its coefficients",
       progressiv,
       progressivZusammen,
       {64, 40},
       std::nullopt},
      {"no room for its coefficients", progressiv, progressivZusammen - 1, QSize(),
       TBildauslassung::Budget},
      {"JPEG of 100 refinements", verfeinert, verfeinertZusammen, QSize(),
       TBildauslassung::Aufwand},
      {"no room for its coefficients to refuse it", verfeinert, verfeinertZusammen - 1, QSize(),
       TBildauslassung::Budget},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TEntpackbudget budget(f.budget);
    const TEntpacktesBild e =
        BildEntpacken(StromPacken(f.bytes, TCompressMode::Fast), &budget, false);
    EXPECT_EQ(e.bild.isNull() ? QSize() : e.bild.size(), f.groesse);
    EXPECT_EQ(e.grund, f.grund);
    const std::uint64_t gehalten = f.groesse.isValid() ? std::uint64_t(e.bild.sizeInBytes()) : 0;
    EXPECT_EQ(budget.Rest(), f.budget - gehalten);
  }
}

// "&Zuweisen" reads the file whose size and headers were checked through the same open (its name
// given in another case): what a file gains past the limit after the check, or another file put
// under its name, is not read (both were read whole by name after the check). So for an
// element's picture, packed from what was read, and for a window's background (bitmaps only).
TEST_F(Bildelemente, APictureIsReadFromTheOpenItWasCheckedOn) {
  const std::string quelle = Tempverzeichnis + "/Quelle.bmp";
  const std::string ziel = Tempverzeichnis + "/ziel.tmp";
  const std::string roh = BmpBytes(Farbstreifen(7, 4));
  struct Fall {
    const char* was;
    std::function<void()> aendern;
  };
  const Fall faelle[] = {
      {"grows past the limit", [&] { std::filesystem::resize_file(quelle, kBildbudget + 1); }},
      {"another file under its name",
       [&] {
         qubtest::writeFile(quelle + ".anders", qubtest::einBitBitmap(8193, 8192, 0xC80000));
         std::filesystem::rename(quelle + ".anders", quelle);
       }},
  };
  for (const Fall& f : faelle)
    for (const bool nurBmp : {false, true}) {
      SCOPED_TRACE(std::string(f.was) + (nurBmp ? ", bitmaps only" : ""));
      qubtest::writeFile(quelle, roh);
      TGewaehlteBilddatei gewaehlt(Tempverzeichnis + "/QUELLE.BMP", nurBmp);
      ASSERT_EQ(gewaehlt.Ergebnis(), TGewaehlteBilddatei::Geprueft);
      f.aendern();
      if (nurBmp) {
        EXPECT_EQ(gewaehlt.Lesen(), roh);
        EXPECT_EQ(gewaehlt.Lesen(), std::nullopt);  // read once
        continue;
      }
      const TBildersetzung z = GepacktesBildErsetzen(gewaehlt, ziel);
      ASSERT_EQ(z.ergebnis, TBildersetzung::Ersetzt);
      EXPECT_EQ(z.bild.image().size(), QSize(7, 4));
      EXPECT_EQ(DateiVollstaendigEntpackt(ziel), roh);
    }
}

// What is refused on the check, before any more of it is read, and the packed picture stays:
// headers over the limit under any spelling of the name (the headers of a name in another case
// went unchecked), a file longer than a packed file may state (named as one that holds far more
// than its picture needs, not as a picture over the limit), and what is no regular file (a pipe
// or a device, which were waited on or read without end).
TEST_F(Bildelemente, AChosenFileIsRefusedBeforeItIsRead) {
  const std::string ziel = Tempverzeichnis + "/ziel.tmp";
  qubtest::writeFile(ziel, "bisher");
  const std::string gross = Tempverzeichnis + "/Gross.bmp";
  qubtest::writeFile(gross, qubtest::einBitBitmap(8193, 8192, 0xC80000));
  const std::string lang = Tempverzeichnis + "/lang.bmp";
  qubtest::writeFile(lang, BmpBytes(Farbstreifen(7, 4)));
  std::filesystem::resize_file(lang, std::uint64_t{kGroessteEntpackteGroesse} + 1);
  const std::string rohr = Tempverzeichnis + "/rohr.bmp";
  ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
  const std::string geraet = Tempverzeichnis + "/geraet.bmp";
  std::filesystem::create_symlink("/dev/zero", geraet);
  const std::optional<TBildauslassung> ohne, zuGross = TBildauslassung::ZuGross;
  const struct {
    std::string datei;
    TGewaehlteBilddatei::TErgebnis geprueft;
    TBildersetzung::TErgebnis ergebnis;
    std::optional<TBildauslassung> grund;
  } faelle[] = {
      {gross, TGewaehlteBilddatei::ZuGross, TBildersetzung::ZuGross, zuGross},
      {Tempverzeichnis + "/GROSS.BMP", TGewaehlteBilddatei::ZuGross, TBildersetzung::ZuGross,
       zuGross},
      {Tempverzeichnis + "/gross.Bmp", TGewaehlteBilddatei::ZuGross, TBildersetzung::ZuGross,
       zuGross},
      {lang, TGewaehlteBilddatei::Fehler, TBildersetzung::Fehler, TBildauslassung::Aufwand},
      {rohr, TGewaehlteBilddatei::Fehler, TBildersetzung::Fehler, ohne},
      {geraet, TGewaehlteBilddatei::Fehler, TBildersetzung::Fehler, ohne},
      {Tempverzeichnis, TGewaehlteBilddatei::Fehler, TBildersetzung::Fehler, ohne},
      {Tempverzeichnis + "/fehlt.bmp", TGewaehlteBilddatei::Fehler, TBildersetzung::Fehler, ohne},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei);
    for (const bool nurBmp : {false, true}) {
      TGewaehlteBilddatei gewaehlt(f.datei, nurBmp);
      EXPECT_EQ(gewaehlt.Ergebnis(), f.geprueft);
      EXPECT_EQ(gewaehlt.Grund(), f.grund);
      EXPECT_EQ(gewaehlt.Lesen(), std::nullopt);
    }
    const TBildersetzung z = GepacktesBildErsetzen(f.datei, ziel);
    EXPECT_EQ(z.ergebnis, f.ergebnis);
    // One over the limit says so by its result.
    EXPECT_EQ(z.grund, f.ergebnis == TBildersetzung::Fehler ? f.grund : ohne);
    EXPECT_TRUE(z.bild.isNull());
    std::ifstream bisher(ziel, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bisher), {}), "bisher");
  }
}

// A small picture in a file longer than the largest picture (a tail of zeros behind it) is not
// refused for the file's length: "&Zuweisen" packs the whole file and shows Qt's pixels, decoded
// from what its reader reads, and the packed file read back shows them too, within one read's
// budget. (One kind: reading the file's 257 MB takes about 2 s.)
TEST_F(Bildelemente, ASmallPictureInALongFileIsAssigned) {
  const std::string gif = bilddateien::Gif(Farbstreifen(16, 12));
  QImage erwartet;
  ASSERT_TRUE(erwartet.loadFromData(QByteArray::fromStdString(gif), "GIF"));
  erwartet.convertTo(QImage::Format_RGB32);
  const std::string quelle = qubtest::makeTempDir("lang") + "/bild.gif";
  const std::string ziel = Tempverzeichnis + "/bmp9.tmp";
  qubtest::writeFile(quelle, gif);
  constexpr std::uint64_t kLang = kBildbudget + (1 << 20);
  std::filesystem::resize_file(quelle, kLang);
  const TBildersetzung z = GepacktesBildErsetzen(quelle, ziel);
  ASSERT_EQ(z.ergebnis, TBildersetzung::Ersetzt);
  EXPECT_EQ(z.bild.image(), erwartet);
  std::optional<std::string> gepackt = platform::files::readFile(ziel);
  ASSERT_TRUE(gepackt.has_value());
  EXPECT_EQ(AngegebeneGroesse(*gepackt), kLang);
  TEntpackbudget budget(kLesebudget);
  const TEntpacktesBild e = BildEntpackenUndFreigeben(std::move(*gepackt), &budget, false);
  EXPECT_EQ(e.grund, std::nullopt);
  EXPECT_EQ(e.bild, erwartet);
  EXPECT_EQ(budget.Rest(), kLesebudget - std::uint64_t(e.bild.sizeInBytes()));
}

// A picture whose decoding would cost far more than its pixels is left out and named why: a
// JPEG of thousands of empty scans, one that sends a first pass or a refinement again (over the
// largest coefficients in arithmetic coding, even within the bound of coefficient passes; with
// Huffman codes), a GIF whose picture holds far more data than its pixels
// need, a PNG with far more image data, of millions of empty chunks or whose image data go on
// after its rows; kinds whose parsing no
// pixel count bounds (SVG, XPM) are not read at all. A PNG's texts are never inflated, a GIF's
// comments only skipped, the codes after a GIF's pixels never expanded: they show. A GIF whose
// picture has far more pixels than any picture may have and than its screen is left out (it would
// be expanded up to its last row on the screen); no GIF expands more than its pixels and one
// code's run. A PNG whose image data are
// empty deflate blocks, each with its own code tables, is left out; one of a block a row, as
// encoders write that flush each row, shows. Megabytes after a picture, which no reader reads,
// leave it shown. "&Zuweisen" takes none of those left out and keeps the element's file.
TEST_F(Bildelemente, PicturesCostingFarMoreThanTheirPixelsAreLeftOutAndNamed) {
  using namespace bilddateien;
  QImage farbig(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) farbig.setPixel(x, y, qRgb(x * 16, y * 16, 90));
  const std::string png = Kodiert(farbig, "PNG");
  struct Fall {
    const char* was;
    std::string bytes;
    std::optional<TBildauslassung> grund;  // nullopt: shown
  };
  const Fall faelle[] = {
      {"JPEG of thousands of empty scans", Jpeg(farbig, kAlleScans), TBildauslassung::Aufwand},
      {"JPEG of 100 refinements of every coefficient", JpegVerfeinert(farbig, 100),
       TBildauslassung::Aufwand},
      {"arithmetic JPEG sending its first passes again",
       JpegGrosseKoeffizienten(16, 16, JpegErstePaesse(), 1, 2), TBildauslassung::Aufwand},
      {"arithmetic JPEG (4:4:4) sending 16 first passes again in 20 scans",
       JpegErstePaesseNochmal(16, 16), TBildauslassung::Aufwand},
      {"Huffman-coded JPEG sending the luma's first pass again once",
       JpegGrosseKoeffizienten(16, 16, JpegErstePaesse(), 1, 1, {false, false}),
       TBildauslassung::Aufwand},
      {"arithmetic JPEG sending each first pass once",
       JpegGrosseKoeffizienten(16, 16, JpegErstePaesse()), std::nullopt},
      {"JPEG sending its refinements again within the bound of passes", JpegVerfeinert(farbig, 10),
       TBildauslassung::Aufwand},
      {"SVG of a large body", Svg(20000), TBildauslassung::Bildart},
      {"XPM", Kodiert(farbig.convertToFormat(QImage::Format_Indexed8), "XPM"),
       TBildauslassung::Bildart},
      {"GIF whose picture holds far more data than its pixels need",
       MehrBilddaten(Gif(farbig), 2 << 20), TBildauslassung::Aufwand},
      {"GIF with megabytes of comments before its picture", Gif(farbig, GifKommentar(3 << 20)),
       std::nullopt},
      {"GIF whose codes stand for long runs", giffaelle::LangeLaeufeGif(16, 16, 1'000'000),
       std::nullopt},
      {"GIF whose picture is far larger than its screen",
       giffaelle::LangeLaeufeGif(65535, 65535, 16, 16, false, 1'600'000), TBildauslassung::Aufwand},
      {"GIF whose interlaced picture is far larger than its screen",
       giffaelle::LangeLaeufeGif(65535, 65535, 16, 16, true, 1'600'000), TBildauslassung::Aufwand},
      {"PNG with image data far beyond its pixels",
       MitChunks(png, {}, Chunk("IDAT", std::string(2 << 20, '\0'))), TBildauslassung::Aufwand},
      {"PNG of millions of empty chunks", MitChunks(png, LeereChunks("IDAT", 2'000'000)),
       TBildauslassung::Aufwand},
      {"PNG whose image data go on far after its rows", Png(farbig, false, false, 8192, 8 << 20),
       TBildauslassung::Aufwand},
      {"PNG with texts of 4 MB", MitChunks(png, ZText("a", std::string(4 << 20, 'z'))),
       std::nullopt},
      {"PNG of empty deflate blocks that bring code tables",
       PngLeererBloecke(farbig, Blockart::Tabellen, 1000), TBildauslassung::Aufwand},
      {"PNG of a deflate block a row", ZeileJeBlock(farbig, Blockart::Fest), std::nullopt},
      {"GIF", Gif(farbig), std::nullopt},
      {"JPEG", Jpeg(farbig), std::nullopt},
      {"bitmap whose run-length data go on for megabytes past its rows",
       bitmapfaelle::Datei(16, 16, 8, 1, bitmapfaelle::Palette(252),
                           bitmapfaelle::LaufzeilenBis(16, 16, 8 << 20), 54 + 1024, 0),
       TBildauslassung::Aufwand},
      {"bitmap followed by megabytes that no reader reads",
       Kodiert(farbig, "BMP") + std::string(3 << 20, '\0'), std::nullopt},
      {"bitmap followed by a colour profile", Kodiert(farbig, "BMP") + std::string(4096, 'p'),
       std::nullopt},
      {"PNG followed by megabytes that no reader reads", png + std::string(3 << 20, '\0'),
       std::nullopt},
      {"JPEG followed by megabytes that no reader reads", Jpeg(farbig) + std::string(3 << 20, 'j'),
       std::nullopt},
      {"JPEG of a camera, its preview behind it",
       WieAusDerKamera(Jpeg(farbig), Jpeg(farbig.scaled(8, 8))), std::nullopt},
      {"icon followed by megabytes that no reader reads",
       Icon(16, 16, png) + std::string(3 << 20, '\0'), std::nullopt},
      {"icon of a bitmap followed by megabytes that no reader reads",
       Kodiert(farbig, "ICO") + std::string(3 << 20, '\0'), std::nullopt},
  };
  const std::string quelle = qubtest::makeTempDir("quellen") + "/bild.bmp";
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // A GIF's 16 x 16 pixels and the rest of the last code's run at most.
    constexpr std::uint64_t kGifPunkte = 16 * 16 + 4096;
    std::uint64_t vorher = platform::picture::gifPixelsExpanded();
    TEntpackbudget budget(1u << 30);
    const TEntpacktesBild e =
        BildEntpacken(StromPacken(f.bytes, TCompressMode::Fast), &budget, false);
    EXPECT_EQ(e.grund, f.grund);
    EXPECT_EQ(e.bild.isNull() ? QSize() : e.bild.size(), f.grund ? QSize() : QSize(16, 16));
    EXPECT_EQ(budget.Rest(), (1u << 30) - (f.grund ? 0 : std::uint64_t(e.bild.sizeInBytes())));
    EXPECT_LE(platform::picture::gifPixelsExpanded() - vorher, kGifPunkte);

    qubtest::writeFile(quelle, f.bytes);
    const std::string ziel = Tempverzeichnis + "/bmp9.tmp";
    std::filesystem::remove(ziel);
    vorher = platform::picture::gifPixelsExpanded();
    const TBildersetzung z = GepacktesBildErsetzen(quelle, ziel);
    EXPECT_EQ(z.ergebnis, f.grund ? TBildersetzung::Fehler : TBildersetzung::Ersetzt);
    EXPECT_EQ(std::filesystem::exists(ziel), !f.grund);
    EXPECT_LE(platform::picture::gifPixelsExpanded() - vorher, kGifPunkte);
  }
}

// The file `bytes`, packed as an element's picture and written at "&Zuweisen" from `quelle`,
// shows what Qt's reader shows of `gelesen` (in `format`).
void ZeigtWasQtsLeserZeigt(const std::string& bytes, const std::string& gelesen, const char* format,
                           const std::string& quelle) {
  QImage erwartet;
  ASSERT_TRUE(erwartet.loadFromData(QByteArray::fromStdString(gelesen), format));
  erwartet.convertTo(QImage::Format_RGB32);
  const TEntpacktesBild e = BildEntpacken(StromPacken(bytes, TCompressMode::Fast), nullptr, false);
  EXPECT_EQ(e.grund, std::nullopt);
  EXPECT_EQ(e.bild, erwartet);
  qubtest::writeFile(quelle, bytes);
  const TBildersetzung z = GepacktesBildErsetzen(quelle, Tempverzeichnis + "/bmp9.tmp");
  EXPECT_EQ(z.ergebnis, TBildersetzung::Ersetzt);
  EXPECT_EQ(z.bild.image(), erwartet);
}

// A packed bitmap is unpacked no further than its reader reads: its headers and pixel data, and
// a megabyte besides. Megabytes behind its pixels leave it shown, in every format of the stream,
// within a read's budget that holds no more than that and the picture: one that states its size is
// not decoded past what its reader reads, the older one no further either. Nothing of the read's
// budget stays taken.
TEST_F(Bildelemente, APackedBitmapIsUnpackedNoFurtherThanItsReaderReads) {
  QImage verlauf(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) verlauf.setPixel(x, y, qRgb(x * 6, y * 8, 90));
  const std::string bmp = Kodiert(verlauf, "BMP");
  // Its largest headers, its pixels, a megabyte, a chunk of either chunked format, and the picture.
  const std::uint64_t grenze = 1162 + bmp.size() + (1u << 20) + (32u << 10) + 40 * 30 * 4;
  for (const std::size_t dahinter : {std::size_t{1} << 20, std::size_t{4} << 20}) {
    const std::string datei = bmp + std::string(dahinter, '\0');
    for (const auto& [was, gepackt] : {std::pair{"Good", StromPacken(datei, TCompressMode::Good)},
                                       std::pair{"Fast", StromPacken(datei, TCompressMode::Fast)},
                                       std::pair{"old", AltesFormat(datei)}}) {
      SCOPED_TRACE(std::string(was) + " " + std::to_string(dahinter));
      TEntpackbudget budget(grenze);
      const TEntpacktesBild e = BildEntpacken(gepackt, &budget, true);
      EXPECT_EQ(e.grund, std::nullopt);
      EXPECT_EQ(e.bild.isNull() ? QImage() : e.bild.convertToFormat(QImage::Format_RGB32), verlauf);
      EXPECT_EQ(budget.Rest(), grenze - std::uint64_t(e.bild.sizeInBytes()));
    }
  }
}

// A packed PNG file, JPEG file or icon is unpacked no further than its reader can read: a PNG
// file's up to its end chunk; a JPEG file's bytes up to its frame, 4 a sample and a megabyte; an
// icon's up to its first picture, that picture's bound (a bitmap of 256 x 256 at most) and a
// megabyte. A file up to the bound, a byte longer and megabytes longer shows in every format of
// the stream, within a read's budget that holds no more than the bound and the picture: the
// largest layouts encoders write (noise at 16 bits a sample, interlaced, a stored block and a
// chunk a row; a camera's metadata before the frame and its preview behind the end) show within.
TEST_F(Bildelemente, APackedPictureOfAnotherKindIsUnpackedNoFurtherThanItsReaderReads) {
  using namespace bilddateien;
  QImage verlauf(48, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) verlauf.setPixel(x, y, qRgb((x * 37) % 256, y * 6, (x * y) % 256));
  constexpr std::uint64_t kMegabyte = 1u << 20;
  // The rows of a 48 x 40 RGBA picture of 16-bit samples, interlaced: pass by pass, each row its
  // filter byte and 8 bytes a pixel.
  std::uint64_t zeilen = 0;
  for (const auto& [x0, y0, dx, dy] : {std::array{0, 0, 8, 8},
                                       {4, 0, 8, 8},
                                       {0, 4, 4, 8},
                                       {2, 0, 4, 4},
                                       {0, 2, 2, 4},
                                       {1, 0, 2, 2},
                                       {0, 1, 1, 2}})
    zeilen += std::uint64_t((40 - y0 + dy - 1) / dy) * (1 + 8 * ((48 - x0 + dx - 1) / dx));
  const std::uint64_t pngGrenze = 2 * (zeilen + 64 * (2 * 40 + 8)) + kMegabyte;
  const std::string png = PngZeileFuerZeile(48, 40);
  const std::string jpeg = Jpeg(verlauf);
  const std::string kamera =
      WieAusDerKamera(JpegGeschrieben(verlauf, {3, true, {}, false}), Jpeg(verlauf.scaled(24, 20)));
  const std::string icon = Kodiert(verlauf, "ICO");
  const auto rahmenAn = [](const std::string& j) { return j.find("\xFF\xC2"); };
  struct Fall {
    const char* was;
    std::string datei;
    std::uint64_t grenze;
  };
  const Fall faelle[] = {
      {"PNG of 16-bit noise, interlaced, a block and a chunk a row", png, pngGrenze},
      {"JPEG", jpeg, jpeg.find("\xFF\xC0") + 4 * 48 * 40 * 3 + kMegabyte},
      {"JPEG of a camera, with its preview", kamera,
       rahmenAn(kamera) + 4 * 48 * 40 * 3 + kMegabyte},
      {"icon holding that PNG", Icon(48, 40, png), 22 + pngGrenze},
      {"icon holding a bitmap", icon, 22 + 1162 + 256 * 256 * 4 + 256 * 256 / 8 + kMegabyte},
  };
  for (const Fall& f : faelle) {
    ASSERT_LT(f.datei.size(), f.grenze) << f.was;
    // Drawn on white: the noise PNG's alpha is noise too.
    const QImage erwartet = gdi::onWhite(platform::picture::imageFromBytes(f.datei));
    ASSERT_EQ(erwartet.size(), QSize(48, 40)) << f.was;
    // The bound, a chunk of either chunked format, the picture and what its decoding holds beside.
    const std::uint64_t budgetgrenze = f.grenze + (32u << 10) + 48 * 40 * 4 +
                                       platform::picture::readJpegHeader(f.datei).coefficientBytes;
    for (const std::uint64_t laenge : {f.grenze, f.grenze + 1, f.grenze + (4u << 20)}) {
      const std::string datei = f.datei + std::string(laenge - f.datei.size(), '\0');
      for (const auto& [was, gepackt] : {std::pair{"Good", StromPacken(datei, TCompressMode::Good)},
                                         std::pair{"Fast", StromPacken(datei, TCompressMode::Fast)},
                                         std::pair{"old", AltesFormat(datei)}}) {
        SCOPED_TRACE(std::string(f.was) + ", " + was + ", " + std::to_string(laenge - f.grenze) +
                     " beyond the bound");
        TEntpackbudget budget(budgetgrenze);
        const TEntpacktesBild e = BildEntpacken(gepackt, &budget, false);
        EXPECT_EQ(e.grund, std::nullopt);
        EXPECT_EQ(e.bild.isNull() ? QImage() : e.bild.convertToFormat(QImage::Format_RGB32),
                  erwartet);
        EXPECT_EQ(budget.Rest(), budgetgrenze - std::uint64_t(e.bild.sizeInBytes()));
      }
    }
  }
}

// Pictures as common tools write them show with Qt's pixels, assigned by "&Zuweisen" (the whole
// file packed) and packed without a check as an earlier project holds them, in every format of
// the stream: an animated PNG of 24 photo-like frames after its image data, a PNG with 3 MB of
// workflow text before them, a JPEG with 5 MB of XMP before its frame, a GIF of 300 frames and an
// icon of a 16 x 16 and a 1024 x 1024 PNG (all were refused). Each is unpacked no further than its
// reader reads: within a read's budget of twice what Qt's reader reads of it (up to the end of the
// first picture), a chunk of either chunked format and the picture, far less than the file.
TEST_F(Bildelemente, PicturesAsToolsWriteThemShowAtTheCostOfWhatTheirReaderReads) {
  using namespace bilddateien;
  using namespace werkzeugbilder;
  std::vector<QImage> bilder;
  for (std::uint32_t i = 0; i < 24; ++i) bilder.push_back(Fotoartig(320, 240, i + 1));
  const std::string apng = AnimiertesPng(bilder);
  QImage wenigeFarben(80, 60, QImage::Format_RGB32);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) wenigeFarben.setPixel(x, y, qRgb(x / 5 * 16, y / 4 * 16, 90));
  const std::string gif = GifAnimation(wenigeFarben, 300);
  const std::string icon = IconZweierPngs(Fotoartig(16, 16), Fotoartig(1024, 1024, 5));
  struct Fall {
    const char* was;
    std::string datei;
    const char* format;
    std::size_t gelesen;  // what Qt's reader reads of it: up to the end of its first picture
  };
  const std::string mitText = PngMitText(Kodiert(Fotoartig(64, 48), "PNG"), 3 << 20);
  const std::string mitXmp = JpegMitXmp(Kodiert(Fotoartig(640, 480), "JPEG"), 5 << 20);
  const Fall faelle[] = {
      {"animated PNG", apng, "PNG", apng.find("fcTL", apng.find("IDAT")) - 4},
      {"PNG with workflow text", mitText, "PNG", mitText.size()},
      {"JPEG with XMP", mitXmp, "JPG", mitXmp.size()},
      {"GIF of 300 frames", gif, "GIF", 13 + 768 + 8 + Gif(wenigeFarben).size() - 1 - 13 - 768},
      {"icon of a small and a large PNG", icon, "ICO",
       38 + Kodiert(Fotoartig(16, 16), "PNG").size()},
  };
  const std::string quelle = qubtest::makeTempDir("quellen") + "/bild";
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    QImage erwartet;
    ASSERT_TRUE(erwartet.loadFromData(QByteArray::fromStdString(f.datei), f.format));
    erwartet.convertTo(QImage::Format_RGB32);
    qubtest::writeFile(quelle, f.datei);
    const std::string ziel = Tempverzeichnis + "/bmp9.tmp";
    const TBildersetzung z = GepacktesBildErsetzen(quelle, ziel);
    ASSERT_EQ(z.ergebnis, TBildersetzung::Ersetzt);
    EXPECT_EQ(z.bild.image(), erwartet);
    const std::optional<std::string> zugewiesen = platform::files::readFile(ziel);
    ASSERT_TRUE(zugewiesen);
    EXPECT_EQ(VollstaendigEntpackt(*zugewiesen), f.datei);
    const std::uint64_t grenze =
        2 * f.gelesen + (32u << 10) + std::uint64_t(erwartet.sizeInBytes());
    for (const auto& [was, gepackt] : {std::pair{"assigned", *zugewiesen},
                                       std::pair{"Fast", StromPacken(f.datei, TCompressMode::Fast)},
                                       std::pair{"old", AltesFormat(f.datei)}}) {
      SCOPED_TRACE(was);
      TEntpackbudget budget(grenze);
      const TEntpacktesBild e = BildEntpacken(gepackt, &budget, false);
      EXPECT_EQ(e.grund, std::nullopt);
      EXPECT_EQ(e.bild, erwartet);
      EXPECT_EQ(budget.Rest(), grenze - std::uint64_t(e.bild.sizeInBytes()));
    }
  }
  // What its reader reads of the animations and the icon is a small part of the file.
  for (const std::size_t i : {0, 3, 4}) EXPECT_LT(4 * faelle[i].gelesen, faelle[i].datei.size());
}

// A JPEG file whose last bytes were lost shows the pixels of the whole file, packed as an
// element's picture and at "&Zuweisen", sequential or progressive; one cut inside its data shows
// what its data gives, the rest filled by the decoder.
TEST_F(Bildelemente, AJpegCutShortShowsWhatItsDataGives) {
  using namespace bilddateien;
  QImage verlauf(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) verlauf.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
  const std::string quelle = qubtest::makeTempDir("quellen") + "/bild.jpg";
  for (const bool progressiv : {false, true}) {
    SCOPED_TRACE(progressiv ? "progressive" : "sequential");
    const std::string ganz = JpegGeschrieben(verlauf, {3, progressiv, {}, false});
    const std::string mitte = ganz.substr(0, ganz.size() * 3 / 4);
    // As Qt's reader shows the whole file, and the one cut inside its data.
    for (const auto& [bytes, gelesen] :
         {std::pair{OhneEnde(ganz), ganz}, std::pair{mitte, mitte}}) {
      SCOPED_TRACE(bytes.size());
      ZeigtWasQtsLeserZeigt(bytes, gelesen, "JPG", quelle);
    }
  }
}

// A GIF file whose last bytes were lost shows the pixels of the whole file, packed as an
// element's picture and at "&Zuweisen"; one cut inside its data shows the rows it has, the rest as
// Qt's reader shows it (both were refused).
TEST_F(Bildelemente, AGifCutShortShowsTheRowsItHas) {
  using namespace bilddateien;
  QImage verlauf(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) verlauf.setPixel(x, y, qRgb(x / 20 * 30, y / 20 * 40, 90));
  const std::string ganz = Gif(verlauf);
  const std::string quelle = qubtest::makeTempDir("quellen") + "/bild.gif";
  // Without the data's terminator and the trailer, and cut in the middle of its data.
  for (const auto& [bytes, gelesen] :
       {std::pair{ganz.substr(0, ganz.size() - 2), ganz},
        std::pair{ganz.substr(0, ganz.size() / 2), ganz.substr(0, ganz.size() / 2)}}) {
    SCOPED_TRACE(bytes.size());
    ZeigtWasQtsLeserZeigt(bytes, gelesen, "GIF", quelle);
  }
}

// A GIF whose screen is set smaller than its picture (giftool's -s of a picture of 320 x 240 to
// 100 x 75 or 106 x 240, alone or the first of 50 frames) shows the screen's part as Qt's reader
// does, packed as an element's picture and at "&Zuweisen" (all were left out as too costly).
TEST_F(Bildelemente, AGifOnAScreenSetSmallerShowsTheScreensPart) {
  using namespace bilddateien;
  QImage verlauf(320, 240, QImage::Format_RGB32);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) verlauf.setPixel(x, y, qRgb(x / 20 * 16, y / 16 * 17, 90));
  const std::string einzeln = Gif(verlauf);
  // The picture's descriptor and data, after the header and the palette of 256 colours.
  const std::string bild = einzeln.substr(13 + 768, einzeln.size() - 13 - 768 - 1);
  std::string weitere;
  for (int i = 1; i < 50; ++i) weitere += bild;
  const std::string quelle = qubtest::makeTempDir("quellen") + "/bild.gif";
  for (const std::string& gif : {einzeln, Gif(verlauf, {}, weitere)})
    for (const auto& [breite, hoehe] : {std::pair{100, 75}, std::pair{106, 240}}) {
      SCOPED_TRACE(std::to_string(gif.size()) + " bytes on " + std::to_string(breite) + " x " +
                   std::to_string(hoehe));
      const std::string bytes =
          gif.substr(0, 6) + giffaelle::Wort(breite) + giffaelle::Wort(hoehe) + gif.substr(10);
      ZeigtWasQtsLeserZeigt(bytes, bytes, "GIF", quelle);
    }
}

// A picture a file brings that an element or a window does not take for what it is is named in
// the read's message with why (both went unnamed): a side longer than an element keeps, and as a
// window's background another kind than a bitmap. The read's budget gets back what it took.
TEST_F(Bildelemente, APictureLeftOutForWhatItIsIsNamedInTheRead) {
  QImage lang(32768, 1, QImage::Format_RGB32);
  lang.fill(Qt::blue);
  const std::string datei = Tempverzeichnis + "/bmp5.tmp";
  qubtest::writeFile(datei, StromPacken(Kodiert(lang, "PNG"), TCompressMode::Fast));
  {
    TBilderlesung lesung;
    lesung.FensterSetzen("Bilder");
    EXPECT_TRUE(GepacktesBildLaden(datei).isNull());
    EXPECT_NE(lesung.Meldungstext().find("„Bilder“: das Bild eines Elements (eine Seite ist länger "
                                         "als 32.767 Bildpunkte)"),
              std::string::npos)
        << lesung.Meldungstext();
    EXPECT_EQ(lesung.Budget().Rest(), kLesebudget);
  }
  const TEntpacktesBild e = BildEntpacken(
      StromPacken(Kodiert(Farbstreifen(7, 4), "PNG"), TCompressMode::Fast), nullptr, true);
  EXPECT_TRUE(e.bild.isNull());
  EXPECT_EQ(e.grund, TBildauslassung::Bildart);
  TBilderlesung lesung;
  lesung.Auslassen("Bilder", TBildart::Hintergrundbild, *e.grund);
  EXPECT_NE(lesung.Meldungstext().find("„Bilder“: das Hintergrundbild (diese Bildart wird als "
                                       "Hintergrundbild nicht gelesen, nur BMP)"),
            std::string::npos)
      << lesung.Meldungstext();
}

// A clone has its own file and keeps the mirroring, although its file holds the unmirrored
// picture; it does so after the source and its file are gone.
TEST_F(Bildelemente, GeklontesBenutzerBitmapBehaeltSpiegelungUndDatei) {
  const QImage roh = Farbstreifen(7, 4);
  auto e = Neu<TBenutzerBitmap>();
  BildAblegen(*e, roh);
  e->SpiegelnH = 1;
  e->BildLaden();
  e->BildSpiegeln(0, 0);
  e->GespiegeltH = 1;
  auto k = e->Klonen();
  auto& kopie = static_cast<TBenutzerBitmap&>(*k);
  EXPECT_NE(kopie.Bilddatei(), e->Bilddatei());
  const std::string quelldatei = e->Bilddatei();
  e.reset();
  EXPECT_FALSE(std::filesystem::exists(quelldatei));
  ASSERT_TRUE(std::filesystem::exists(kopie.Bilddatei()));
  EXPECT_EQ(kopie.Bild().image(), roh.mirrored(true, false));
  EXPECT_EQ(kopie.GespiegeltH, 1);
  // Loaded again from its own file, it is the unmirrored picture.
  kopie.BildLaden();
  EXPECT_EQ(kopie.Bild().image(), roh);
  // The clone of a clone mirrors once, not twice.
  auto k2 = kopie.Klonen();
  EXPECT_EQ(static_cast<TBenutzerBitmap&>(*k2).Bild().image(), roh.mirrored(true, false));
}

// A clone's picture file is its own, writable whatever the mode of the source's file, and it
// replaces a read-only file of its name that an older run left.
TEST_F(Bildelemente, DieDateiEinesKlonsIstSeineEigene) {
  const QImage roh = Farbstreifen(6, 3);
  const struct {
    const char* was;
    mode_t quelle;
    bool altesDa;  // a read-only file of the clone's name with another picture
  } faelle[] = {
      {"the source's file read-only", 0444, false},
      {"a read-only file of the clone's name", 0644, true},
  };
  const qubtest::AlsKonto konto({Tempverzeichnis});
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    auto e = Neu<TBenutzerBitmap>();
    BildAblegen(*e, roh);
    ASSERT_EQ(::chmod(e->Bilddatei().c_str(), f.quelle), 0);
    const std::string klondatei =
        Tempverzeichnis + "/bmp" + std::to_string(LetzteBitmapNr + 1) + ".tmp";
    if (f.altesDa) {
      const std::string alt = Tempverzeichnis + "/alt.bmp";
      qubtest::writeFile(alt, BmpBytes(Farbstreifen(2, 2)));
      DateiPacken(alt, klondatei);
      ASSERT_EQ(::chmod(klondatei.c_str(), 0444), 0);
    }
    e->BildLaden();
    auto k = e->Klonen();
    auto& kopie = static_cast<TBenutzerBitmap&>(*k);
    ASSERT_EQ(kopie.Bilddatei(), klondatei);
    ASSERT_TRUE(kopie.BildGeladen());
    EXPECT_EQ(kopie.Bild().image(), roh);
    EXPECT_EQ(qubtest::rechteVon(klondatei).modus, 0644u);
  }
}

// ---- Video ----

// Without a file: the red hatched rectangle of the stored size, 0 at first; erasing leaves
// white.
TEST_F(Bildelemente, VideoOhneDateiZeigtRotesRechteck) {
  auto v = Neu<TVideo>({20, 20});
  EXPECT_FALSE(v->VideoOeffnen());
  v->Zeichnen(dc);
  EXPECT_EQ(v->P2, (TPunkt{20, 20}));
  v->Breite = 60;
  v->Hoehe = 30;
  v->Zeichnen(dc);
  EXPECT_EQ(v->P2, (TPunkt{80, 50}));
  const QRect tinte = Tintenrechteck(bild);
  EXPECT_EQ(tinte, QRect(20, 20, 60, 30));
  EXPECT_EQ(Anzahl(bild, FarbeRot), NichtWeiss(bild));
  // Hatched: the inside is partly white.
  EXPECT_GT(Anzahl(bild, FarbeWeiss, 22, 22, 77, 47), 0);
  EXPECT_GT(Anzahl(bild, FarbeRot, 22, 22, 77, 47), 0);
  v->Ausradieren(dc);
  EXPECT_EQ(NichtWeiss(bild), 0);
  v->Sichtbar = 0;
  v->Zeichnen(dc);
  EXPECT_EQ(NichtWeiss(bild), 0);
}

class Videoclip : public Bildelemente {
 protected:
  std::string Clip(const std::vector<std::string>& args) {
    const std::string pfad = qubtest::scratchDir() + "/clip.avi";
    EXPECT_TRUE(aviclips::make(qubtest::binDir(), pfad, args));
    return pfad;
  }
};

// Opened in its own size or stretched; P2 follows the player, nothing is drawn by the element;
// the clone opens the file at the start frame.
TEST_F(Videoclip, OeffnetInEigenerOderGesetzterGroesse) {
  auto v = Neu<TVideo>({10, 10});
  v->Dateiname = Clip({"riff", "size=32x16", "frames=40", "rate=10"});
  ASSERT_TRUE(v->VideoOeffnen());
  EXPECT_EQ(v->Bildanzahl(), 40);
  v->Zeichnen(dc);
  EXPECT_EQ(v->P2, (TPunkt{42, 26}));
  EXPECT_EQ(NichtWeiss(bild), 0);
  v->Originalgroesse = 0;
  v->Breite = 64;
  v->Hoehe = 48;
  ASSERT_TRUE(v->VideoOeffnen());
  v->Zeichnen(dc);
  EXPECT_EQ(v->P2, (TPunkt{74, 58}));
  v->Startframe = 12;
  v->PositionSetzen(30);
  auto k = v->Klonen();
  auto& kopie = static_cast<TVideo&>(*k);
  EXPECT_EQ(kopie.Player().Position(), 12);
  EXPECT_EQ(kopie.Bildanzahl(), 40);
  EXPECT_EQ(kopie.Framerechteck(), (gdi::Rect{10, 10, 74, 58}));
  kopie.FrameZeichnen(dc);
  EXPECT_EQ(aviclips::frameNumber(bild, 10, 10, 64, 48), 12);
}

// The frame advances by the step and rounds to the nearest frame; far beyond int32 it stays
// within it, and the player clamps to the stream.
TEST_F(Videoclip, WeiterschaltenBleibtImBereich) {
  auto v = Neu<TVideo>();
  v->Dateiname = Clip({"riff", "size=16x16", "frames=20", "rate=10"});
  ASSERT_TRUE(v->VideoOeffnen());
  v->PositionSetzen(3);
  v->Bildschritt = 0.6L;
  v->Weiterschalten();
  EXPECT_EQ(v->Player().Position(), 4);
  v->Weiterschalten();
  EXPECT_EQ(v->Player().Position(), 4);
  v->Bildschritt = 1e30L;
  v->Weiterschalten();
  EXPECT_EQ(v->Vorschauposition, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(v->Player().Position(), 19);
  v->Weiterschalten();
  EXPECT_EQ(v->Vorschauposition, std::numeric_limits<std::int32_t>::max());
  v->Bildschritt = -1e30L;
  v->Weiterschalten();
  EXPECT_EQ(v->Vorschauposition, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(v->Player().Position(), 0);
}

}  // namespace
}  // namespace qubra
