#include "qubra/elements/bildelemente.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>

#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/picture/picture.h"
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

TEntpacktesBild BildEntpacken(std::string_view gepackt, TEntpackbudget* lesebudget, bool nurBmp) {
  TEntpacktesBild e;
  const std::uint64_t angegeben = AngegebeneGroesse(gepackt).value_or(0);
  if (angegeben > kBildbudget) {
    e.grund = TBildauslassung::ZuGross;
    return e;
  }
  TEntpackbudget budget(kBildbudget, lesebudget);
  std::optional<std::string> bytes = VollstaendigEntpackt(gepackt, &budget);
  if (!bytes) {
    if (lesebudget && lesebudget->Rest() < angegeben) e.grund = TBildauslassung::Budget;
    return e;
  }
  // What the 32-bit image will take, known before it is decoded.
  std::uint64_t bildbytes = 0;
  if (const auto masse = BmpMasse(*bytes)) {
    bildbytes = masse->Bytes();
  } else if (nurBmp || bytes->substr(0, 2) == "BM") {
    return e;
  } else {
    QByteArray daten = QByteArray::fromRawData(
        bytes->data(), static_cast<qsizetype>(std::min<std::size_t>(bytes->size(), INT32_MAX)));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    const QSize groesse = QImageReader(&puffer).size();
    if (!groesse.isValid() || groesse.isEmpty()) return e;
    bildbytes = std::uint64_t(groesse.width()) * std::uint64_t(groesse.height()) * 4;
  }
  if (bildbytes > kGroessteBildbytes) {
    e.grund = TBildauslassung::ZuGross;
    return e;
  }
  if (bildbytes > bytes->size() && !budget.Nehmen(bildbytes - bytes->size())) {
    e.grund = TBildauslassung::Budget;
    return e;
  }
  QImage bild = platform::picture::imageFromBytes(*bytes, nurBmp ? "BMP" : nullptr);
  bytes.reset();
  // A reader that decodes more than it stated is not believed.
  if (bild.isNull() || std::uint64_t(bild.width()) * std::uint64_t(bild.height()) * 4 > bildbytes)
    return e;
  e.bild = bild.convertToFormat(QImage::Format_RGB32);
  return e;
}

gdi::Bitmap GepacktesBildLaden(std::string_view datei) {
  TBilderlesung* lesung = TBilderlesung::Aktuelle();
  const auto pfad = platform::files::resolveExisting(datei);
  const auto gepackt = pfad ? platform::files::readFile(*pfad) : std::nullopt;
  if (!gepackt) return gdi::Bitmap();
  TEntpacktesBild e;
  try {
    e = BildEntpacken(*gepackt, lesung ? &lesung->Budget() : nullptr, false);
  } catch (const std::bad_alloc&) {
    e.grund = TBildauslassung::Speicher;
  }
  if (e.grund && lesung) lesung->Auslassen(TBildart::Elementbild, *e.grund);
  if (e.bild.isNull() || e.bild.width() > kGroessteBildseite ||
      e.bild.height() > kGroessteBildseite)
    return gdi::Bitmap();
  return gdi::Bitmap(std::move(e.bild));
}

bool GepacktesBildErsetzen(const std::string& quelle, const std::string& ziel) {
  const std::string neu = ziel + ".neu";
  std::error_code fehler;
  try {
    DateiPacken(quelle, neu);
  } catch (const std::exception&) {
    std::filesystem::remove(neu, fehler);
    return false;
  }
  if (GepacktesBildLaden(neu).isNull()) {
    std::filesystem::remove(neu, fehler);
    return false;
  }
  std::filesystem::rename(neu, ziel, fehler);
  if (fehler) {
    std::filesystem::remove(neu, fehler);
    return false;
  }
  return true;
}

void TBenutzerBitmap::BildLaden() {
  if (Tempverzeichnis.empty()) return;
  gdi::Bitmap bild = GepacktesBildLaden(Bilddatei());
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
