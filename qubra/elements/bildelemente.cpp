#include "qubra/elements/bildelemente.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/files/atomicfile.h"
#include "platform/files/bmpheader.h"
#include "platform/files/openfile.h"
#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/picture/gifdecoder.h"
#include "platform/picture/jpegdecoder.h"
#include "platform/picture/picture.h"
#include "platform/picture/qtreaders.h"
#include "platform/video/aviplayer.h"
#include "platform/video/frametimer.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bitmapbilder.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/files/lzrw1.h"

namespace qubra {

namespace gdi = platform::gdi;

namespace {

TPunkt UmVersetzt(TPunkt p, std::int64_t dx, std::int64_t dy) {
  return TPunkt{Int32(p.x + dx), Int32(p.y + dy)};
}

// The largest picture side a picture element takes (its size is kept in 16 bits).
constexpr int kGroessteBildseite = 32767;

// The pixels of a frame number are held within int32.
long double Frameposition(long double v) {
  if (std::isnan(v)) return 0;
  return std::clamp<long double>(v, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
}

// The built-in pictures are 1 to 30. A damaged or hand-made file may hold any number: such an
// element shows no picture but keeps its marks, so it can still be picked, changed or deleted.
bool EingebautesBild(std::int32_t nummer) { return nummer >= 1 && nummer <= 30; }

}  // namespace

// ---- Video ----

std::function<std::unique_ptr<platform::video::FrameTimer>()> videoFrameTimerFactory;

TVideo::TVideo(TPunkt p1, TPunkt p2, TFarbe lf, TFarbe ff, bool ausgewaehlt, TElementfenster* f)
    : TAnimationselement(p1, p2, lf, ff, ausgewaehlt, f),
      player_(std::make_unique<platform::video::TDCAVIPlayer>(
          videoFrameTimerFactory ? videoFrameTimerFactory() : nullptr)) {
  Typ = etVideo;
  ImBildhintergrund = 0;
  player_->SetCenter(false);
}

TVideo::~TVideo() { player_->Stop(); }

bool TVideo::VideoOeffnen() {
  player_->SetAutoSize(Originalgroesse != 0);
  player_->SetStretch(Originalgroesse == 0);
  if (Originalgroesse == 0) player_->SetBounds(Breite, Hoehe);
  player_->SetFileName(Dateiname);
  return player_->FrameCount() > 0;
}

std::int32_t TVideo::Bildanzahl() const { return player_->FrameCount(); }

void TVideo::PositionSetzen(std::int32_t frame) {
  Vorschauposition = frame;
  player_->SetPosition(frame);
}

void TVideo::Weiterschalten() {
  Vorschauposition = Frameposition(Vorschauposition + Bildschritt);
  player_->SetPosition(static_cast<int>(std::llround(Vorschauposition)));
}

gdi::Rect TVideo::Framerechteck() const {
  const TPunkt p2 = UmVersetzt(P1, player_->Width(), player_->Height());
  return gdi::Rect{P1.x, P1.y, p2.x, p2.y};
}

void TVideo::FrameZeichnen(DC& dc) { player_->DrawFrame(dc, P1.x, P1.y); }

void TVideo::Zeichnen(DC& dc) {
  if (player_->FrameCount() <= 0) {
    P2 = UmVersetzt(P1, Breite, Hoehe);
    if (Sichtbar) {
      auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeRot));
      auto pinsel = dc.use(gdi::Brush(gdi::Hatch::FDiagonal, FarbeRot));
      dc.rectangle(P1.x, P1.y, P2.x, P2.y);
    }
  } else {
    P2 = UmVersetzt(P1, player_->Width(), player_->Height());
  }
  if (Sichtbar) MarkenNachDerForm(*this, dc);
}

void TVideo::Ausradieren(DC& dc) {
  if (Sichtbar && player_->FrameCount() <= 0) {
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeWeiss));
    auto pinsel = dc.use(gdi::Brush(gdi::Hatch::FDiagonal, FarbeWeiss));
    dc.rectangle(P1.x, P1.y, P2.x, P2.y);
  }
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::unique_ptr<TAnimationselement> TVideo::Klonen() const {
  auto k = std::make_unique<TVideo>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  k->Dateiname = Dateiname;
  k->Breite = Breite;
  k->Hoehe = Hoehe;
  k->Originalgroesse = Originalgroesse;
  k->Startframe = Startframe;
  k->Bildschritt = Bildschritt;
  k->VideoOeffnen();
  k->PositionSetzen(Startframe);
  return k;
}

// ---- Built-in picture ----

std::pair<std::uint8_t, std::uint8_t> TBitmapElement::Bildgroesse(std::int32_t nummer) {
  if (!EingebautesBild(nummer)) return {0, 0};
  const TBitmapgroesse g = Bitmapgroessen[std::size_t(nummer - 1)];
  return {g.breite, g.hoehe};
}

TBitmapElement::TBitmapElement(TPunkt p1, TPunkt p2, TFarbe lf, TFarbe ff, bool ausgewaehlt,
                               TElementfenster* f)
    : TAnimationselement(p1, p2, lf, ff, ausgewaehlt, f) {
  Typ = etBitmap;
  BildLaden();
}

void TBitmapElement::BildLaden() {
  const std::int32_t nummer = Bildnummer & 0xFF;
  std::tie(Bildbreite, Bildhoehe) = Bildgroesse(nummer);
  const gdi::Bitmap* quelle = Bitmapressource(Bitmapname(nummer));
  bild_ = quelle ? *quelle : gdi::Bitmap();
  if (bild_.isNull() || (!HorizontalGespiegelt && !VertikalGespiegelt)) return;
  // Only the table's rectangle is mirrored.
  QImage& bild = bild_.image();
  const QImage teil = bild.copy(0, 0, Bildbreite, Bildhoehe)
                          .mirrored(HorizontalGespiegelt != 0, VertikalGespiegelt != 0);
  for (int y = 0; y < teil.height() && y < bild.height(); ++y)
    for (int x = 0; x < teil.width() && x < bild.width(); ++x)
      bild.setPixel(x, y, teil.pixel(x, y));
}

void TBitmapElement::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  if (EingebautesBild(Bildnummer)) BitmapbildZeichnen(dc, P1, Bildnummer, bild_, Fenster, true);
  P2 = UmVersetzt(P1, Bildbreite, Bildhoehe);
  MarkenNachDerForm(*this, dc);
}

void TBitmapElement::Ausradieren(DC& dc) {
  if (Sichtbar && EingebautesBild(Bildnummer))
    BitmapbildZeichnen(dc, P1, Bildnummer, bild_, Fenster, false);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

bool TBitmapElement::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  return NurP1GriffTreffer(*this, p, punkt, werkzeug);
}

std::unique_ptr<TAnimationselement> TBitmapElement::Klonen() const {
  auto k = std::make_unique<TBitmapElement>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  k->Bildnummer = Bildnummer;
  k->HorizontalGespiegelt = HorizontalGespiegelt;
  k->VertikalGespiegelt = VertikalGespiegelt;
  k->BildLaden();
  return k;
}

// ---- User picture ----

TBenutzerBitmap::TBenutzerBitmap(TPunkt p1, TPunkt p2, TFarbe lf, TFarbe ff, bool ausgewaehlt,
                                 TElementfenster* f)
    : TAnimationselement(p1, p2, lf, ff, ausgewaehlt, f), Bildnummer(++LetzteBitmapNr) {
  Typ = etBenutzerBitmap;
  P2 = P2Start = UmVersetzt(P1, 1, 1);
}

TBenutzerBitmap::~TBenutzerBitmap() {
  // Without a temp folder there is no file of this element to remove.
  if (Tempverzeichnis.empty()) return;
  std::error_code fehler;
  std::filesystem::remove(Bilddatei(), fehler);
}

std::string TBenutzerBitmap::Bilddatei() const {
  return (std::filesystem::path(Tempverzeichnis) / ("bmp" + std::to_string(Bildnummer) + ".tmp"))
      .string();
}

namespace {

std::uint32_t Klein(std::string_view b, std::size_t an, int laenge) {
  std::uint32_t v = 0;
  for (int i = laenge - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[an + i]);
  return v;
}

std::uint32_t Gross32(std::string_view b, std::size_t an) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(b[an + i]);
  return v;
}

// An icon's pictures are PNG files or bitmaps behind a directory that states each one's sides
// (0 for 256 and more), and Qt reads the stated size, not the picture's. A side larger than its
// entry states makes the icon unbelievable; else the largest picture is what it decodes to.
std::optional<TBmpMasse> IconMasse(std::string_view b) {
  if (b.size() < 6 || Klein(b, 0, 2) != 0 || (Klein(b, 2, 2) != 1 && Klein(b, 2, 2) != 2))
    return std::nullopt;
  const std::size_t anzahl = Klein(b, 4, 2);
  if (anzahl == 0 || b.size() < 6 + 16 * anzahl) return std::nullopt;
  const auto passt = [](std::uint32_t angegeben, std::uint32_t echt) {
    return echt > 0 && (angegeben == 0 ? echt <= 0x7FFFFFFF : echt <= angegeben);
  };
  TBmpMasse groesste;
  for (std::size_t i = 0; i < anzahl; ++i) {
    const std::size_t eintrag = 6 + 16 * i;
    const std::uint32_t breite = Klein(b, eintrag, 1), hoehe = Klein(b, eintrag + 1, 1);
    const std::size_t an = Klein(b, eintrag + 12, 4);
    if (an >= b.size()) return std::nullopt;
    const std::string_view bild = b.substr(an);
    std::uint32_t echtBreite = 0, echtHoehe = 0;
    if (bild.size() >= 24 && bild.substr(0, 8) == "\x89PNG\r\n\x1A\n" &&
        bild.substr(12, 4) == "IHDR") {
      echtBreite = Gross32(bild, 16);
      echtHoehe = Gross32(bild, 20);
    } else if (bild.size() >= 12 && Klein(bild, 0, 4) == 12) {
      echtBreite = Klein(bild, 4, 2);
      echtHoehe = Klein(bild, 6, 2) / 2;  // the mask's rows follow the picture's
    } else if (bild.size() >= 16 && Klein(bild, 0, 4) >= 40) {
      const auto h = static_cast<std::int32_t>(Klein(bild, 8, 4));
      echtBreite = Klein(bild, 4, 4);
      echtHoehe = static_cast<std::uint32_t>(h < 0 ? -std::int64_t{h} : h) / 2;
    }
    // A bitmap stating its height undoubled is no larger than its entry either.
    if (!passt(breite, echtBreite) || !passt(hoehe, std::max<std::uint32_t>(echtHoehe, 1)))
      return std::nullopt;
    groesste.Breite = std::max({groesste.Breite, echtBreite, breite ? breite : 256});
    groesste.Hoehe = std::max({groesste.Hoehe, echtHoehe, hoehe ? hoehe : 256});
  }
  return groesste;
}

// A picture other than a bitmap: the format it is decoded as (empty for bytes that are no
// picture or state no size) and the size it decodes to, learned from its headers before it is
// decoded; nullopt for an icon whose directory understates it. `gelesen`: a kind that is
// decoded at all; of the others (SVG, XPM and the like) no pixel count bounds the parsing.
// `nebenbei`: what decoding holds beside the picture (a JPEG file's coefficients).
struct TBildkopf {
  QByteArray format;
  bool gelesen = false;
  std::optional<TBmpMasse> masse;
  std::uint64_t nebenbei = 0;
};

TBildkopf AndererBildkopf(std::string_view bytes) {
  namespace bild = platform::picture;
  const char* format = bild::pictureFormat(bytes);
  if (!format) {
    // A kind Qt knows by its first bytes is named as one that is not read.
    QByteArray daten = QByteArray::fromRawData(
        bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    return TBildkopf{QImageReader(&puffer).format(), false, std::nullopt};
  }
  TBildkopf kopf{format, true, std::nullopt};
  std::optional<QSize> groesse;
  if (kopf.format == "ico" || kopf.format == "cur") {
    kopf.masse = IconMasse(bytes);
    return kopf;
  }
  if (kopf.format == "jpeg") {
    const bild::JpegHeader jpeg = bild::readJpegHeader(bytes);
    groesse = jpeg.size;
    kopf.nebenbei = jpeg.coefficientBytes;
  } else if (kopf.format == "png") {
    groesse = bild::pngSize(bytes);
  } else if (kopf.format == "gif") {
    groesse = bild::gifSize(bytes);
  }
  if (!groesse || !groesse->isValid() || groesse->isEmpty()) return {};
  kopf.masse = TBmpMasse{static_cast<std::uint32_t>(groesse->width()),
                         static_cast<std::uint32_t>(groesse->height())};
  return kopf;
}

// What a picture holds of a read's budget while it is decoded; given back at its end unless
// the picture is kept.
class TBildanteil {
 public:
  explicit TBildanteil(TEntpackbudget* budget) : budget_(budget) {}
  ~TBildanteil() {
    if (budget_) budget_->Zurueckgeben(gehalten_);
  }
  TBildanteil(const TBildanteil&) = delete;
  TBildanteil& operator=(const TBildanteil&) = delete;
  bool Nehmen(std::uint64_t n) {
    if (budget_ && !budget_->Nehmen(n)) return false;
    gehalten_ += n;
    return true;
  }
  void Zurueckgeben(std::uint64_t n) {
    if (budget_) budget_->Zurueckgeben(n);
    gehalten_ -= n;
  }
  void Behalten() { budget_ = nullptr; }

 private:
  TEntpackbudget* budget_;
  std::uint64_t gehalten_ = 0;
};

}  // namespace

namespace {

// The first bytes of a picture file that are looked at to learn its headers before the rest: a
// few at first, and more, eight times as many a step, for headers that lie further in (a JPEG
// file's frame behind its metadata, an icon's first picture behind its directory), up to
// kLaengsterAnfang. A file whose headers do not lie within those is read no further than them.
constexpr std::size_t kAnfangbytes = 64;
constexpr std::size_t kLaengsterAnfang = 4 << 20;

constexpr std::uint64_t kOhneGrenze = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kWeitUeberJedeDatei = std::uint64_t{1} << 60;

// What a JPEG file may hold for each sample of its frame (width x height x components), all
// scans and whatever follows its end (a camera's preview) together: noise at the highest
// quality, each sample on its own, takes up to 1.6 bytes in any coding, with a restart marker
// after every block too.
constexpr std::uint64_t kJpegBytesJeProbe = 4;

// What each of a PNG file's rows may take beside its bytes: a chunk of its own, a flush.
constexpr std::uint64_t kPngZeilenrahmen = 64;

// Of a PNG file that begins with `png`: its rows twice over (deflate stores what it cannot
// compress at a few bytes a 64 KiB block) with each row's framing, and kBitmapSlack besides.
// nullopt when `png` ends before its header.
std::optional<std::uint64_t> PngHoechstens(std::string_view png) {
  const std::optional<std::uint64_t> zeilen = platform::picture::pngImageRowBytes(png);
  const std::optional<QSize> groesse = platform::picture::pngSize(png);
  if (!zeilen || !groesse) return std::nullopt;
  // Sides of at most 2^30: the framing of every pass's rows stays within 2 per row and 8 more.
  const std::uint64_t rahmen = kPngZeilenrahmen * (2 * std::uint64_t(groesse->height()) + 8);
  return 2 * std::min(*zeilen + rahmen, kWeitUeberJedeDatei) + platform::files::kBitmapSlack;
}

// Of a JPEG file: up to its frame header, found by walking its segments as libjpeg does (what
// they hold, metadata of any length, is skipped), kJpegBytesJeProbe for each of the frame's
// samples, and kBitmapSlack besides. nullopt when `b` ends before the frame or holds none.
std::optional<std::uint64_t> JpegHoechstens(std::string_view b) {
  const auto byte = [&b](std::uint64_t an) { return static_cast<unsigned char>(b[an]); };
  std::uint64_t an = 2;
  for (;;) {
    // As libjpeg, other bytes before a marker are skipped, and so are its fill bytes.
    while (an < b.size() && byte(an) != 0xFF) ++an;
    while (an < b.size() && byte(an) == 0xFF) ++an;
    if (an + 3 > b.size()) return std::nullopt;
    const unsigned marke = byte(an);
    if (marke == 0 || marke == 0x01 || (marke >= 0xD0 && marke <= 0xD7)) {
      ++an;  // a stuffed zero, or a marker without a length
      continue;
    }
    if (marke == 0xD8 || marke == 0xD9 || marke == 0xDA) return std::nullopt;
    const bool rahmen =
        marke >= 0xC0 && marke <= 0xCF && marke != 0xC4 && marke != 0xC8 && marke != 0xCC;
    if (rahmen) {
      if (an + 9 > b.size()) return std::nullopt;
      const std::uint64_t hoehe = std::uint64_t{byte(an + 4)} << 8 | byte(an + 5),
                          breite = std::uint64_t{byte(an + 6)} << 8 | byte(an + 7);
      // Sides of at most 65535 and 255 components: no product overflows.
      return an - 1 + kJpegBytesJeProbe * breite * hoehe * byte(an + 8) +
             platform::files::kBitmapSlack;
    }
    // A length below its own two bytes skips nothing, as libjpeg reads it.
    const std::uint64_t laenge = std::uint64_t{byte(an + 1)} << 8 | byte(an + 2);
    an += 1 + std::max<std::uint64_t>(laenge, 2);
  }
}

// Of an icon or cursor: up to its first picture, the one Qt's reader shows, and that picture's
// bound: a PNG file's as PngHoechstens, a bitmap's its headers and pixels, at most 256 x 256 at
// 32 bits with its mask, and kBitmapSlack. nullopt when `b` ends before the picture's header.
std::optional<std::uint64_t> IconHoechstens(std::string_view b) {
  if (b.size() < 22) return std::nullopt;
  const std::uint64_t an = Klein(b, 18, 4);
  constexpr std::string_view kPng("\x89PNG\r\n\x1A\n", 8);
  if (an + kPng.size() > b.size()) return std::nullopt;
  if (b.substr(an, kPng.size()) == kPng) {
    const std::optional<std::uint64_t> png = PngHoechstens(b.substr(an));
    if (!png) return std::nullopt;
    return an + *png;
  }
  constexpr std::uint64_t kGroessteBitmap = 256 * 256 * 4 + 256 * 256 / 8;
  return an + platform::files::kBitmapHeaderBytes + kGroessteBitmap + platform::files::kBitmapSlack;
}

// The most bytes of a picture file that begins with `anfang` that its reader reads: of a bitmap
// its headers and pixel data with little besides (platform::files::bitmapFileBound), of a PNG
// file, a JPEG file and an icon what their pixels can need of it, learned from their headers.
// Bytes beyond are read by nobody, yet cost their unpacking. nullopt when `anfang` ends before
// the headers that tell it; GIF files and others are not bounded here.
std::optional<std::uint64_t> HoechstensGelesen(std::string_view anfang) {
  if (anfang.substr(0, 2) == "BM") {
    const auto kopf = platform::files::readBitmapHeader(anfang);
    return kopf ? platform::files::bitmapFileBound(*kopf) : kOhneGrenze;
  }
  if (anfang.substr(0, 8) == "\x89PNG\r\n\x1A\n") return PngHoechstens(anfang);
  if (anfang.substr(0, 2) == "\xFF\xD8") return JpegHoechstens(anfang);
  const char* art = platform::picture::pictureFormat(anfang);
  if (art && (std::string_view(art) == "ico" || std::string_view(art) == "cur"))
    return IconHoechstens(anfang);
  return kOhneGrenze;
}

// The same for a file whose first bytes, up to kLaengsterAnfang of them, are `anfang`: one
// whose headers do not lie within them is read no further.
std::uint64_t Hoechstens(std::string_view anfang) {
  if (const std::optional<std::uint64_t> h = HoechstensGelesen(anfang)) return *h;
  return anfang.size() < kLaengsterAnfang ? kOhneGrenze : kLaengsterAnfang;
}

// The same for a packed file, from as few of its first bytes unpacked as its headers need.
std::uint64_t GepacktHoechstens(std::string_view gepackt) {
  for (std::size_t n = kAnfangbytes;; n = std::min(8 * n, kLaengsterAnfang)) {
    const std::string anfang = EntpackterAnfang(gepackt, n);
    if (anfang.size() < n || n == kLaengsterAnfang) return Hoechstens(anfang);
    if (const std::optional<std::uint64_t> h = HoechstensGelesen(anfang)) return *h;
  }
}

// Whether a picture file holds far more than its picture needs: bytes beyond what its reader
// reads, or a bitmap's run-length data beyond what its pixels need.
bool WeitMehrDaten(std::string_view bytes) {
  if (bytes.size() > Hoechstens(bytes.substr(0, kLaengsterAnfang))) return true;
  bool zuLang = false;
  if (bytes.substr(0, 2) == "BM") platform::files::bitmapLayout(bytes, &zuLang);
  return zuLang;
}

// The size the picture of `bytes` decodes to, the format it is decoded as (empty: found from the
// bytes) and what decoding holds beside it, learned from its headers; nullopt for none, with
// `grund` when it is left out.
struct TBildmasse {
  TBmpMasse masse;
  QByteArray format;
  std::uint64_t nebenbei = 0;
};
std::optional<TBildmasse> Bildmasse(std::string_view bytes, bool nurBmp,
                                    std::optional<TBildauslassung>& grund) {
  TBildmasse m{{}, nurBmp ? "BMP" : ""};
  if (const auto bmp = BmpMasse(bytes)) {
    m.masse = *bmp;
  } else if (bytes.substr(0, 2) == "BM") {
    return std::nullopt;
  } else if (nurBmp) {
    // A picture of another kind where only bitmaps are taken is named as one that is not read.
    if (!AndererBildkopf(bytes).format.isEmpty()) grund = TBildauslassung::Bildart;
    return std::nullopt;
  } else {
    TBildkopf kopf = AndererBildkopf(bytes);
    if (kopf.format.isEmpty()) return std::nullopt;
    if (!kopf.gelesen) {
      grund = TBildauslassung::Bildart;
      return std::nullopt;
    }
    if (!kopf.masse) {
      grund = TBildauslassung::Groessenangabe;
      return std::nullopt;
    }
    m.masse = *kopf.masse;
    m.format = std::move(kopf.format);
    m.nebenbei = kopf.nebenbei;
  }
  if (BildZuGross(m.masse)) {
    grund = TBildauslassung::ZuGross;
    return std::nullopt;
  }
  return m;
}

// Decodes the picture of `bytes`; they are freed as soon as it is decoded, and with them `strom`,
// the budget of what they hold.
TEntpacktesBild Dekodieren(std::optional<std::string>& bytes, std::optional<TEntpackbudget>& strom,
                           TEntpackbudget* lesebudget, bool nurBmp) {
  TEntpacktesBild e;
  const auto masse = Bildmasse(*bytes, nurBmp, e.grund);
  if (!masse) return e;
  // The picture is held beside the file it is decoded from, and what decoding needs beside both.
  TBildanteil anteil(lesebudget);
  if (!anteil.Nehmen(masse->masse.Bytes() + masse->nebenbei)) {
    e.grund = TBildauslassung::Budget;
    return e;
  }
  platform::picture::DecodeFailure warum = platform::picture::DecodeFailure::None;
  QImage bild = platform::picture::imageFromBytes(
      *bytes, masse->format.isEmpty() ? nullptr : masse->format.constData(), &warum);
  anteil.Zurueckgeben(masse->nebenbei);
  bytes.reset();
  strom.reset();
  if (bild.isNull()) {
    if (warum == platform::picture::DecodeFailure::TooCostly) e.grund = TBildauslassung::Aufwand;
    return e;
  }
  // A reader that decodes more than it stated is not believed.
  if (std::uint64_t(bild.width()) > masse->masse.Breite ||
      std::uint64_t(bild.height()) > masse->masse.Hoehe) {
    e.grund = TBildauslassung::Groessenangabe;
    return e;
  }
  // Another depth is converted into a picture of its own, held beside the decoded one.
  const std::uint64_t dekodiert = bild.depth() == 32 ? 0 : std::uint64_t(bild.sizeInBytes());
  if (!anteil.Nehmen(dekodiert)) {
    e.grund = TBildauslassung::Budget;
    return e;
  }
  bild.convertTo(QImage::Format_RGB32);
  // What is kept is what the picture takes.
  const std::uint64_t behalten = masse->masse.Bytes();
  anteil.Zurueckgeben(dekodiert + behalten -
                      std::min<std::uint64_t>(behalten, std::uint64_t(bild.sizeInBytes())));
  e.bild = std::move(bild);
  anteil.Behalten();
  return e;
}

// `freigeben`, when given, holds the bytes `gepackt` views: they are freed once unpacked.
TEntpacktesBild EntpackenUndDekodieren(std::string_view gepackt, std::string* freigeben,
                                       TEntpackbudget* lesebudget, bool nurBmp) {
  TEntpacktesBild e;
  // Ends last: what the picture holds for a while is given back before.
  const TEntpackbudget::Arbeit arbeit(lesebudget);
  const std::uint64_t angegeben = AngegebeneGroesse(gepackt).value_or(0);
  if (angegeben > kBildbudget) {
    e.grund = TBildauslassung::ZuGross;
    return e;
  }
  // What its reader reads of the file, learned from the file's first bytes: a stream that states
  // more is not unpacked, and the older format, which states no size, not beyond it. Unpacking
  // costs up to a few hundred steps a byte, whether a reader reads the byte or not.
  std::uint64_t hoechstens = kGroessteEntpackteGroesse;
  if (angegeben == 0 || angegeben > platform::files::kBitmapSlack) {
    hoechstens = GepacktHoechstens(gepackt);
    if (angegeben > hoechstens) {
      e.grund = TBildauslassung::Aufwand;
      return e;
    }
  }
  // The unpacked file is held until its picture is decoded, and its bytes only so long.
  std::optional<TEntpackbudget> strom(std::in_place, kBildbudget, lesebudget);
  bool zuViel = false;
  std::optional<std::string> bytes = VollstaendigEntpackt(gepackt, &*strom, hoechstens, &zuViel);
  if (freigeben) std::string().swap(*freigeben);
  if (!bytes) {
    if (zuViel)
      e.grund = TBildauslassung::Aufwand;
    else if (lesebudget && lesebudget->Rest() < angegeben)
      e.grund = TBildauslassung::Budget;
    return e;
  }
  return Dekodieren(bytes, strom, lesebudget, nurBmp);
}

// Packed bytes that give no picture are named as one left out, whatever failed; no bytes at
// all carry none.
TEntpacktesBild Entpacken(std::string_view gepackt, std::string* freigeben,
                          TEntpackbudget* lesebudget, bool nurBmp) {
  const bool leer = gepackt.empty();
  TEntpacktesBild e = EntpackenUndDekodieren(gepackt, freigeben, lesebudget, nurBmp);
  if (e.bild.isNull() && !e.grund && !leer) e.grund = TBildauslassung::Fehler;
  return e;
}

// The picture an element shows of `e`: none when a side is longer than 32767 (its size is kept
// in 16 bits); a read's budget gets back what such a picture took. `grund` gets why there is none
// where that is known, and so does the read's message.
gdi::Bitmap Elementbild(TEntpacktesBild e, TBilderlesung* lesung,
                        std::optional<TBildauslassung>* grund = nullptr) {
  if (e.bild.width() > kGroessteBildseite || e.bild.height() > kGroessteBildseite) {
    if (lesung) lesung->Budget().Zurueckgeben(std::uint64_t(e.bild.sizeInBytes()));
    e.bild = QImage();
    e.grund = TBildauslassung::Seite;
  }
  if (grund) *grund = e.grund;
  if (e.grund && lesung) lesung->Auslassen(TBildart::Elementbild, *e.grund);
  if (e.bild.isNull()) return gdi::Bitmap();
  return gdi::Bitmap(std::move(e.bild));
}

}  // namespace

TEntpacktesBild BildEntpacken(std::string_view gepackt, TEntpackbudget* lesebudget, bool nurBmp) {
  return Entpacken(gepackt, nullptr, lesebudget, nurBmp);
}

TEntpacktesBild BildEntpackenUndFreigeben(std::string&& gepackt, TEntpackbudget* lesebudget,
                                          bool nurBmp) {
  std::string eigen = std::move(gepackt);
  return Entpacken(eigen, &eigen, lesebudget, nurBmp);
}

gdi::Bitmap GepacktesBildLaden(std::string_view datei) {
  TBilderlesung* lesung = TBilderlesung::Aktuelle();
  const auto pfad = platform::files::resolveExisting(datei);
  auto gepackt = pfad ? platform::files::readFile(*pfad) : std::nullopt;
  if (!gepackt) return gdi::Bitmap();
  TEntpacktesBild e;
  try {
    e = BildEntpackenUndFreigeben(std::move(*gepackt), lesung ? &lesung->Budget() : nullptr, false);
  } catch (const std::bad_alloc&) {
    e.grund = TBildauslassung::Speicher;
  }
  return Elementbild(std::move(e), lesung);
}

TGewaehlteBilddatei::TGewaehlteBilddatei(std::string_view datei, bool nurBmp) : ein_(datei) {
  if (!ein_.isOpen()) return;
  // A file larger than the largest picture with its headers is not read at all.
  if (ein_.size() > kBildbudget) {
    ergebnis_ = ZuGross;
    return;
  }
  // Nor is a picture whose headers, in the file's first bytes, state it over the limit.
  constexpr std::uint64_t kKopfbytes = 64 << 10;
  if (!ein_.readUpTo(bytes_, std::min(ein_.size(), kKopfbytes))) {
    bytes_.clear();
    return;
  }
  Bildmasse(bytes_, nurBmp, grund_);
  if (grund_ == TBildauslassung::ZuGross) {
    ergebnis_ = ZuGross;
    bytes_.clear();
    return;
  }
  // Nor one far longer than its picture's reader reads: it would be packed, and unpacked at every
  // read, for nothing.
  if (ein_.size() > HoechstensGelesen(bytes_).value_or(kOhneGrenze)) {
    grund_ = TBildauslassung::Aufwand;
    bytes_.clear();
    return;
  }
  ergebnis_ = Geprueft;
}

std::optional<std::string> TGewaehlteBilddatei::Lesen() {
  if (ergebnis_ != Geprueft) return std::nullopt;
  ergebnis_ = Fehler;
  // The rest up to the size checked, from the same open.
  std::string bytes = std::move(bytes_);
  if (!ein_.readUpTo(bytes, ein_.size())) return std::nullopt;
  return bytes;
}

TBildersetzung GepacktesBildErsetzen(const std::string& quelle, const std::string& ziel) {
  TGewaehlteBilddatei gewaehlt(quelle, false);
  return GepacktesBildErsetzen(gewaehlt, ziel);
}

TBildersetzung GepacktesBildErsetzen(TGewaehlteBilddatei& quelle, const std::string& ziel) {
  TBildersetzung z;
  if (quelle.Ergebnis() == TGewaehlteBilddatei::ZuGross) z.ergebnis = TBildersetzung::ZuGross;
  // Read once: packed from these bytes, and the picture decoded from them once the packed
  // bytes are written and freed.
  std::optional<std::string> bytes = quelle.Lesen();
  if (!bytes) {
    if (quelle.Grund() == TBildauslassung::Aufwand) z.grund = quelle.Grund();
    return z;
  }
  if (!Bildmasse(*bytes, false, z.grund)) {
    if (z.grund == TBildauslassung::ZuGross) z.ergebnis = TBildersetzung::ZuGross;
    return z;
  }
  // Checked before it is packed: packing costs far more than reading.
  if (WeitMehrDaten(*bytes)) {
    z.grund = TBildauslassung::Aufwand;
    return z;
  }
  std::error_code fehler;
  const std::string neu = ziel + ".neu";
  try {
    if (platform::files::writeFileAtomic(neu, StromPacken(*bytes, TCompressMode::Good))) {
      std::optional<TEntpackbudget> ohneBudget;
      z.bild = Elementbild(Dekodieren(bytes, ohneBudget, nullptr, false), nullptr, &z.grund);
    }
  } catch (const std::exception&) {
    z.bild = gdi::Bitmap();
  }
  if (!z.bild.isNull()) {
    std::filesystem::rename(neu, ziel, fehler);
    if (!fehler) {
      z.ergebnis = TBildersetzung::Ersetzt;
      return z;
    }
  }
  z.bild = gdi::Bitmap();
  std::filesystem::remove(neu, fehler);
  return z;
}

void TBenutzerBitmap::BildLaden() {
  if (Tempverzeichnis.empty()) return;
  BildSetzen(GepacktesBildLaden(Bilddatei()));
}

void TBenutzerBitmap::BildSetzen(gdi::Bitmap bild) {
  if (bild.isNull()) return;
  bild_ = std::move(bild);
  Bildbreite = static_cast<std::int16_t>(bild_.width());
  Bildhoehe = static_cast<std::int16_t>(bild_.height());
}

void TBenutzerBitmap::BildSpiegeln(std::uint8_t h, std::uint8_t v) {
  if (bild_.isNull()) return;
  const bool waagerecht = (h != 0) != (SpiegelnH != 0);
  const bool senkrecht = (v != 0) != (SpiegelnV != 0);
  // Plain RGB: the display shows true colour.
  if (waagerecht || senkrecht) bild_.image() = bild_.image().mirrored(waagerecht, senkrecht);
}

void TBenutzerBitmap::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  if (BildGeladen())
    dc.transparentStretchBlt(P1.x, P1.y, Bildbreite, Bildhoehe, bild_.image(), 0, 0, Bildbreite,
                             Bildhoehe, FarbeWeiss);
  P2 = UmVersetzt(P1, Bildbreite, Bildhoehe);
  MarkenNachDerForm(*this, dc);
}

void TBenutzerBitmap::Ausradieren(DC& dc) {
  if (Sichtbar && BildGeladen() && !GepuffertZeichnen() && Fenster)
    if (const auto leinwand = Fenster->Leinwand())
      leinwand->patBlt(P1.x, P1.y, Bildbreite, Bildhoehe, gdi::Rop3::Whiteness);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

bool TBenutzerBitmap::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  return NurP1GriffTreffer(*this, p, punkt, werkzeug);
}

std::unique_ptr<TAnimationselement> TBenutzerBitmap::Klonen() const {
  auto k = std::make_unique<TBenutzerBitmap>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  k->Dateiname = Dateiname;
  k->SpiegelnH = SpiegelnH;
  k->SpiegelnV = SpiegelnV;
  std::error_code fehler;
  std::filesystem::copy_file(Bilddatei(), k->Bilddatei(),
                             std::filesystem::copy_options::overwrite_existing, fehler);
  k->BildLaden();
  k->BildSpiegeln(0, 0);
  k->GespiegeltH = SpiegelnH;
  k->GespiegeltV = SpiegelnV;
  return k;
}

}  // namespace qubra
