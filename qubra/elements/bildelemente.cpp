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
#include "platform/picture/picture.h"
#include "platform/picture/reach.h"
#include "platform/video/aviplayer.h"
#include "platform/video/frametimer.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bitmapbilder.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/files/dateihilfen.h"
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

// The name Qt's readers know a kind of picture by, from its first bytes: of a kind this program
// does not decode (SVG, XPM and the like, whose parsing no pixel count bounds) it is named as one
// that is not read. Empty for bytes of no kind Qt knows.
QByteArray QtBildart(std::string_view bytes) {
  QByteArray daten = QByteArray::fromRawData(
      bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
  QBuffer puffer(&daten);
  puffer.open(QIODevice::ReadOnly);
  return QImageReader(&puffer).format();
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

// The first bytes of a packed picture that are unpacked to learn how far its reader reads: a few
// at first, then at least twice as many a step, as its headers ask (a PNG file's texts before its
// image data, a JPEG file's metadata before its frame, an icon's directory before its first
// picture): the work of every step together stays within twice that of the last.
constexpr std::uint64_t kAnfangbytes = 64;

// The picture of `bytes` (a file's first bytes, or `ganz` the whole file) as platform/picture
// tells it from its headers: the size it decodes to, the format it is decoded as, what decoding
// holds beside it and how far its reader reads. nullopt for none, with `grund` when it is left
// out, and with `bedarf` (when given) the bytes needed where `bytes` end before the headers that
// tell it.
struct TBildmasse {
  TBmpMasse masse;
  QByteArray format;
  std::uint64_t nebenbei = 0;
  std::uint64_t gelesen = 0;
  std::string_view abschluss;
};
std::optional<TBildmasse> Bildmasse(std::string_view bytes, bool ganz, bool nurBmp,
                                    std::optional<TBildauslassung>& grund,
                                    std::uint64_t* bedarf = nullptr) {
  namespace bild = platform::picture;
  const bild::ReachAnswer antwort = bild::pictureReach(bytes, ganz);
  if (antwort.need) {
    if (bedarf) *bedarf = antwort.need;
    return std::nullopt;
  }
  if (!antwort.reach) {
    if (!bild::pictureFormat(bytes) && !QtBildart(bytes).isEmpty())
      grund = TBildauslassung::Bildart;
    return std::nullopt;
  }
  const bild::Reach& r = *antwort.reach;
  const bool bmp = std::string_view(r.format) == "bmp";
  // A picture of another kind where only bitmaps are taken is named as one that is not read.
  if (nurBmp && !bmp) {
    grund = TBildauslassung::Bildart;
    return std::nullopt;
  }
  if (r.size.isEmpty()) {
    grund = TBildauslassung::Groessenangabe;
    return std::nullopt;
  }
  if (r.tooCostly) {
    grund = TBildauslassung::Aufwand;
    return std::nullopt;
  }
  TBildmasse m{TBmpMasse{static_cast<std::uint32_t>(r.size.width()),
                         static_cast<std::uint32_t>(r.size.height())},
               nurBmp ? QByteArray("BMP") : QByteArray(r.format), r.beside, r.bytes, r.closing};
  if (BildZuGross(m.masse)) {
    grund = TBildauslassung::ZuGross;
    return std::nullopt;
  }
  return m;
}

// Whether a bitmap's run-length data go on far beyond what its pixels need.
bool WeitMehrDaten(std::string_view bytes) {
  bool zuLang = false;
  if (bytes.substr(0, 2) == "BM") platform::files::bitmapLayout(bytes, &zuLang);
  return zuLang;
}

// Decodes the picture of `bytes` as `masse` tells it, from as many of them as its reader reads;
// they are freed as soon as it is decoded, and with them `strom`, the budget of what they hold.
TEntpacktesBild Dekodieren(std::optional<std::string>& bytes, const TBildmasse& masse,
                           std::optional<TEntpackbudget>& strom, TEntpackbudget* lesebudget) {
  TEntpacktesBild e;
  // The picture is held beside the file it is decoded from, and what decoding needs beside both.
  TBildanteil anteil(lesebudget);
  if (!anteil.Nehmen(masse.masse.Bytes() + masse.nebenbei)) {
    e.grund = TBildauslassung::Budget;
    return e;
  }
  platform::picture::DecodeFailure warum = platform::picture::DecodeFailure::None;
  // What follows is not read; the reader may need an end of its own after what it reads.
  if (bytes->size() > masse.gelesen) {
    bytes->resize(masse.gelesen);
    bytes->append(masse.abschluss);
  }
  QImage bild = platform::picture::imageFromBytes(*bytes, masse.format.constData(), &warum);
  anteil.Zurueckgeben(masse.nebenbei);
  bytes.reset();
  strom.reset();
  if (bild.isNull()) {
    if (warum == platform::picture::DecodeFailure::TooCostly) e.grund = TBildauslassung::Aufwand;
    return e;
  }
  // A reader that decodes more than it stated is not believed.
  if (std::uint64_t(bild.width()) > masse.masse.Breite ||
      std::uint64_t(bild.height()) > masse.masse.Hoehe) {
    e.grund = TBildauslassung::Groessenangabe;
    return e;
  }
  // Another depth is converted into a picture of its own, held beside the decoded one.
  const std::uint64_t dekodiert = bild.depth() == 32 ? 0 : std::uint64_t(bild.sizeInBytes());
  if (!anteil.Nehmen(dekodiert)) {
    e.grund = TBildauslassung::Budget;
    return e;
  }
  // Shown drawn on white: elements leave white out, so a transparent ground shows what lies
  // behind the picture. In place for a decoded picture of 32 bits.
  bild = gdi::onWhite(std::move(bild));
  if (bild.isNull()) {
    e.grund = TBildauslassung::Speicher;
    return e;
  }
  // What is kept is what the picture takes.
  const std::uint64_t behalten = masse.masse.Bytes();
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
  // The unpacked bytes are held until the picture is decoded, and only so long; they are
  // unpacked no further than its reader reads, learned from their first bytes, however long the
  // file packed is. Unpacking costs
  // up to a few hundred steps a byte, whether a reader reads the byte or not: what follows the
  // picture (an animation's frames, a preview, a second icon) is not unpacked, and the packed
  // file stays as it is.
  std::optional<TEntpackbudget> strom(std::in_place, kBildbudget, lesebudget);
  std::optional<std::string> bytes;
  std::optional<TBildmasse> masse;
  {
    TAnfangsentpacker entpacker(gepackt, &*strom);
    for (std::uint64_t n = kAnfangbytes;;) {
      if (!entpacker.Bis(n)) {
        // The read's budget, not the picture's own, could not give the bytes.
        if (lesebudget && lesebudget->Rest() < strom->Rest()) e.grund = TBildauslassung::Budget;
        return e;
      }
      const std::string_view daten = entpacker.Daten();
      std::uint64_t bedarf = 0;
      masse = Bildmasse(daten, entpacker.Ganz(), nurBmp, e.grund, &bedarf);
      if (bedarf == 0 && (!masse || masse->gelesen <= daten.size() || entpacker.Ganz())) break;
      // Contents that end damaged before what the reader reads give no picture.
      if (entpacker.Ende()) {
        masse.reset();
        break;
      }
      n = bedarf ? std::max(bedarf, 2 * n) : masse->gelesen;
    }
    if (masse) bytes = entpacker.Nehmen();
  }
  if (freigeben) std::string().swap(*freigeben);
  if (!masse) return e;
  return Dekodieren(bytes, *masse, strom, lesebudget);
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
  // A file longer than any packed file states (its readers take it as damaged) is not read at
  // all; a shorter one is packed whole, however little of it its picture's reader reads.
  if (ein_.size() > kGroessteEntpackteGroesse) {
    grund_ = TBildauslassung::Aufwand;
    return;
  }
  // Nor is a picture whose headers, in the file's first bytes, state it over the limit.
  constexpr std::uint64_t kKopfbytes = 64 << 10;
  if (!ein_.readUpTo(bytes_, std::min(ein_.size(), kKopfbytes))) {
    bytes_.clear();
    return;
  }
  // Its first bytes are looked at as if they were all of it: only the size they state counts.
  Bildmasse(bytes_, true, nurBmp, grund_);
  if (grund_ == TBildauslassung::ZuGross) {
    ergebnis_ = ZuGross;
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
  if (quelle.Ergebnis() == TGewaehlteBilddatei::Fehler) z.grund = quelle.Grund();
  std::optional<std::string> bytes = quelle.Lesen();
  if (!bytes) return z;
  const std::optional<TBildmasse> masse = Bildmasse(*bytes, true, false, z.grund);
  if (!masse) {
    if (z.grund == TBildauslassung::ZuGross) z.ergebnis = TBildersetzung::ZuGross;
    return z;
  }
  // Checked before it is packed: packing costs far more than reading. The whole file is packed,
  // what follows its picture too; the picture is decoded from what its reader reads.
  if (WeitMehrDaten(*bytes)) {
    z.grund = TBildauslassung::Aufwand;
    return z;
  }
  std::error_code fehler;
  const std::string neu = ziel + ".neu";
  try {
    if (platform::files::writeFileAtomic(neu, StromPacken(*bytes, TCompressMode::Good))) {
      std::optional<TEntpackbudget> ohneBudget;
      z.bild = Elementbild(Dekodieren(bytes, *masse, ohneBudget, nullptr), nullptr, &z.grund);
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
  // The clone's own temp file, which it may rewrite and remove whatever the source's mode or a
  // file of that name left over.
  ArbeitskopieAnlegen(Bilddatei(), k->Bilddatei());
  k->BildLaden();
  k->BildSpiegeln(0, 0);
  k->GespiegeltH = SpiegelnH;
  k->GespiegeltV = SpiegelnV;
  return k;
}

}  // namespace qubra
