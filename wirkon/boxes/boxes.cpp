/*
 * Implements the picture frames of a drawing. TPictureBox is a rectangle with a border and either
 * a fill colour or a picture file; it draws itself and handles moving, resizing by its handles and
 * snapping to a grid. TBoxList owns the frames in layer order, with index 0 at the front, and
 * saves and loads them. TBoxCreator shows the rubber band while a new frame is dragged out. During
 * a document load, one Bildablage shares decoded pictures and scaled bitmaps between frames and
 * charges them against one byte budget. Positions and sizes are computed in long long, then
 * saturated with Sat or clamped for drawing with Koord.
 */
#include "wirkon/boxes/boxes.h"

#include <QString>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/files/paths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "wirkon/boxes/boxdialog.h"
#include "wirkon/core/utility.h"

namespace wirkon::boxes {

namespace gdi = platform::gdi;
using platform::picture::LoadResult;
using platform::picture::Picture;

namespace {

// Sizes and positions are computed wide: a damaged document may hold any 32-bit value, and the
// arithmetic of the stored fields must not overflow.
std::int32_t Sat(long long v) {
  // For example, 3,000,000,000 gives 2,147,483,647.
  return static_cast<std::int32_t>(std::clamp<long long>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A drawing coordinate: far beyond any surface, but never overflowing the drawing layer.
int Koord(long long v) { return static_cast<int>(std::clamp<long long>(v, -(1 << 24), 1 << 24)); }

// round() with ties to even, as the original's; a value beyond the integers saturates.
long long Runden(double v) {
  // NaN and infinity, such as a ratio divided by 0, give 0.
  if (!std::isfinite(v)) return 0;
  // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // 9.0e18 lies below the largest long long (about 9.22e18), so the cast below stays in range.
  if (r >= 9.0e18) return std::numeric_limits<long long>::max();
  if (r <= -9.0e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(r);
}

// A function-local static, made on first use, that holds the current error reporter.
// BildmeldungSetzen replaces it; the default shows an error box.
Bildmeldung& Meldung() {
  static Bildmeldung m = [](const std::string& text) {
    platform::ui::errorBox(nullptr, QStringLiteral("Fehler"), QString::fromStdString(text));
  };
  return m;
}

// "bilder" gives "bilder/", "bilder\" stays as it is, and an empty folder stays empty.
std::string MitTrenner(std::string_view ordner) {
  std::string o(ordner);
  if (!o.empty() && o.back() != '/' && o.back() != '\\') o.push_back('/');
  return o;
}

// The first point is repeated to close the rectangle. Each corner is clamped on its own.
void GeschlossenerUmriss(gdi::DeviceContext& dc, long long l, long long o, long long r,
                         long long u) {
  const gdi::Point a{Koord(l), Koord(o)}, b{Koord(r), Koord(o)}, c{Koord(r), Koord(u)},
      d{Koord(l), Koord(u)};
  dc.polyline({a, b, c, d, a});
}

}  // namespace

// An empty function brings back the default error box.
void BildmeldungSetzen(Bildmeldung meldung) {
  Meldung() = meldung ? std::move(meldung) : [](const std::string& text) {
    platform::ui::errorBox(nullptr, QStringLiteral("Fehler"), QString::fromStdString(text));
  };
}

// Ordner is used as stored, while the document folder gets a separator. For example, "/a/",
// "b.jpg" and "/d" name "/a/b.jpg" and "/d/b.jpg".
std::string BildFehlertext(std::string_view ordner, std::string_view dateiname,
                           std::string_view dokumentordner) {
  return "Weder \"" + std::string(ordner) + std::string(dateiname) + "\" noch \"" +
         MitTrenner(dokumentordner) + std::string(dateiname) +
         "\" verweisen auf eine gültige Bilddatei!";
}

// --- Bildablage ------------------------------------------------------------------------------

bool Bildablage::Nehmen(std::uint64_t n) {
  // A refused request takes nothing and sets ueberBudget_ for good, so rest_ never goes below 0.
  if (n > rest_) {
    ueberBudget_ = true;
    return false;
  }
  rest_ -= n;
  return true;
}

// Entries are keyed by device, inode and extension, so frames that name one file through different
// paths share one decode. A file that cannot be found or stat'ed returns the shared empty fehlt_.
const Bildablage::Eintrag& Bildablage::Bild(const std::string& pfad) {
  const auto datei = platform::files::resolveExisting(platform::files::toNative(pfad));
  struct stat st;
  if (!datei || ::stat(datei->c_str(), &st) != 0) return fehlt_;
  std::string art = platform::files::extensionOf(pfad);
  // The extension is lowercased so that its case alone does not split entries for one file.
  for (char& c : art) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto schluessel = std::make_tuple(st.st_dev, st.st_ino, std::move(art));
  // Failed loads are kept as entries too, so later frames naming the same file do not load it
  // again.
  if (const auto it = bilder_.find(schluessel); it != bilder_.end()) return it->second;
  Eintrag e;
  auto bild = std::make_shared<Picture>();
  // Reading and decoding need at most what is left: beyond it the file is not read.
  switch (bild->loadFromFile(*datei, platform::picture::kMaxSide,
                             QSize(kZeichenbreite, kZeichenhoehe), rest_)) {
    case LoadResult::Loaded:
      // The decoded image's byte size is charged. If it does not fit, the entry keeps no picture
      // and is marked over budget.
      if (Nehmen(static_cast<std::uint64_t>(bild->image().sizeInBytes())))
        e.Bild = std::move(bild);
      else
        e.UeberBudget = true;
      break;
    // The loader stopped at the remaining budget; both the store and the entry count as over
    // budget.
    case LoadResult::OverLimit:
      ueberBudget_ = true;
      e.UeberBudget = true;
      break;
    // Any other result leaves an entry with no picture that is not over budget, which BildLaden
    // treats as missing.
    default:
      break;
  }
  return bilder_.emplace(std::move(schluessel), std::move(e)).first->second;
}

QImage Bildablage::Bitmap(const Picture& bild, int w, int h) {
  const auto schluessel = std::make_tuple(&bild, w, h);
  if (const auto it = bitmaps_.find(schluessel); it != bitmaps_.end()) return it->second;
  // A new size costs w * h * 4 bytes; for example, 100 by 50 costs 20,000. A size in the cache
  // costs nothing again. A size below 1 or beyond the budget gives an empty image.
  if (w < 1 || h < 1 || !Nehmen(std::uint64_t(w) * std::uint64_t(h) * 4)) return {};
  return bitmaps_.emplace(schluessel, bild.stretched(w, h)).first->second;
}

// --- TPictureBox -----------------------------------------------------------------------------

TPictureBox::TPictureBox() : TPictureBox(nullptr, {20, 20}, {20, 20}) {}

// Position comes before size here, while TBoxList::RahmenErzeugen takes size first.
TPictureBox::TPictureBox(gdi::DeviceContext* canvas, TPoint position, TPoint groesse)
    : TVisuellesObjekt(canvas, core::oaRahmen, core::sgGross) {
  Breite = groesse.x;
  Hoehe = groesse.y;
  X = position.x;
  Y = position.y;
  Hintergrundfarbe = clSilver;
  Rahmenfarbe = core::clBlack;
  // This is called last, so the border check sees the final position and size.
  RahmenbreiteSetzen(2);
}

TPictureBox::~TPictureBox() = default;

// Without a store, BildLaden makes its own and reports an over-budget picture itself.
void TPictureBox::Laden(core::TObjectStream& s) { Laden(s, {}); }

// The fields are read in exactly the order Speichern writes them.
void TPictureBox::Laden(core::TObjectStream& s, std::string_view dokumentordner,
                        Bildablage* ablage) {
  Breite = s.Int32Lesen();
  Hoehe = s.Int32Lesen();
  X = s.Int32Lesen();
  Y = s.Int32Lesen();
  Verankert = s.ByteLesen();
  Rahmenbreite = s.Int32Lesen();
  Hintergrundfarbe = s.UInt32Lesen();
  Rahmenfarbe = s.UInt32Lesen();
  // Any other value than 0 counts as a picture, so that every operation sees one of two states.
  const std::uint8_t hatBild = s.ByteLesen() != 0 ? 1 : 0;
  Ordner = s.TextLesen();
  Dateiname = s.TextLesen();
  // BildAnlegen gives a frame with a picture an empty Picture, which BildLaden then replaces.
  BildAnlegen(hatBild);
  if (HatBild == 1) BildLaden(dokumentordner, ablage);
}

// Any change to this order must be made in Laden as well.
void TPictureBox::Speichern(core::TObjectStream& s) const {
  s.Int32Schreiben(Breite);
  s.Int32Schreiben(Hoehe);
  s.Int32Schreiben(X);
  s.Int32Schreiben(Y);
  s.ByteSchreiben(Verankert);
  s.Int32Schreiben(Rahmenbreite);
  s.UInt32Schreiben(Hintergrundfarbe);
  s.UInt32Schreiben(Rahmenfarbe);
  s.ByteSchreiben(HatBild);
  s.TextSchreiben(Ordner);
  s.TextSchreiben(Dateiname);
}

void TPictureBox::VerbindungenLoesen(core::TListeVisuellerObjekte&) {}

std::string TPictureBox::Statustext() const { return {}; }

// The bitmap is one pixel smaller than the frame, so a size of 2 still gives a 1 by 1 bitmap.
bool TPictureBox::BitmapGroesseZulaessig() const {
  return Breite >= 2 && Hoehe >= 2 && Breite <= kZeichenbreite && Hoehe <= kZeichenhoehe;
}

void TPictureBox::BitmapErneuern() { BitmapErneuern(nullptr); }

void TPictureBox::BitmapErneuern(Bildablage* ablage) {
  // The old bitmap is dropped first, so every early return leaves none, and Zeichnen then draws
  // the cross.
  bitmap_ = gdi::Bitmap();
  if (HatBild != 1 || BildGueltig != 1 || !BitmapGroesseZulaessig()) return;
  // One pixel less on each side, because Zeichnen copies the bitmap to X + 1, Y + 1.
  const int w = Breite - 1, h = Hoehe - 1;
  if (!Bild)
    bitmap_ = gdi::Bitmap(w, h);
  else if (ablage)
    bitmap_ = gdi::Bitmap(ablage->Bitmap(*Bild, w, h));
  else
    bitmap_ = gdi::Bitmap(Bild->stretched(w, h));
}

void TPictureBox::BildAnlegen(std::uint8_t v) {
  // Any non-zero value means 1. Calling with the current value does nothing, so an existing
  // picture is not replaced by an empty one.
  v = v != 0 ? 1 : 0;
  if (v == HatBild) return;
  HatBild = v;
  if (v == 1)
    Bild = std::make_shared<Picture>();
  else
    Bild.reset();
  BitmapErneuern();
}

void TPictureBox::BildGueltigSetzen(std::uint8_t v) {
  v = v != 0 ? 1 : 0;
  if (v == BildGueltig) return;
  BildGueltig = v;
  BitmapErneuern();
}

// This is ignored unless HatBild is 1, so BildAnlegen(1) must come first.
void TPictureBox::BildErsetzen(std::unique_ptr<Picture> bild) {
  if (HatBild == 1) Bild = std::move(bild);
}

// The stored folder is tried first, then the document folder. A picture found in the document
// folder, or left out there for the budget, rewrites Ordner to that folder, so the next save
// stores it.
void TPictureBox::BildLaden(std::string_view dokumentordner, Bildablage* ablage) {
  if (HatBild == 0) return;
  if (!ablage) {
    // A frame loaded on its own reports a picture beyond the budget itself.
    Bildablage eigene;
    BildLaden(dokumentordner, &eigene);
    if (eigene.UeberBudget()) Meldung()(kBildbudgetText);
    return;
  }
  // Only the name is joined to the folders: a stored name cannot lead out of them.
  const std::string name = platform::files::nameOf(Dateiname);
  // A folder that is no absolute path here (a drive of the other system, or nothing) fails.
  const Bildablage::Eintrag* bild = nullptr;
  if (platform::files::toNative(Ordner).starts_with('/'))
    bild = &ablage->Bild(platform::files::join(Ordner, name));
  // The document folder is tried only when the first look found nothing. A file in Ordner that was
  // over budget ends the search.
  if ((!bild || (!bild->Bild && !bild->UeberBudget)) && !dokumentordner.empty()) {
    bild = &ablage->Bild(platform::files::join(dokumentordner, name));
    if (bild->Bild || bild->UeberBudget) Ordner = MitTrenner(dokumentordner);
  }
  const bool geladen = bild && bild->Bild;
  // A frame with a picture never has a null Bild: a failed load gets an empty one.
  Bild = geladen ? bild->Bild : std::make_shared<Picture>();
  if (!geladen) {
    // A picture left out for the budget is there: the document's load reports it once.
    if (!bild || !bild->UeberBudget) Meldung()(BildFehlertext(Ordner, Dateiname, dokumentordner));
    BildGueltigSetzen(0);
    return;
  }
  // This is set directly instead of through BildGueltigSetzen, so the bitmap is built once through
  // the store's cache.
  BildGueltig = 1;
  BitmapErneuern(ablage);
}

// The hit area reaches Rahmenbreite - 1 beyond the inner rectangle. With X 10, Breite 100 and
// width 3, x from 8 to 112 hits.
bool TPictureBox::Getroffen(TPoint p) const {
  const long long c = Rahmenbreite - 1LL;
  return p.x >= X - c && p.x <= X + static_cast<long long>(Breite) + c && p.y >= Y - c &&
         p.y <= Y + static_cast<long long>(Hoehe) + c;
}

// The highlight is drawn with NotXorPen, and drawing it twice removes it. The flag keeps drawing
// and removing paired.
void TPictureBox::Hervorheben() {
  if (Hervorgehoben == 0) HervorhebungZeichnen();
  Hervorgehoben = 1;
}

void TPictureBox::HervorhebungAufheben() {
  if (Hervorgehoben == 1) HervorhebungZeichnen();
  Hervorgehoben = 0;
}

void TPictureBox::Umriss(long long abstand) {
  GeschlossenerUmriss(*Canvas, X - abstand, Y - abstand,
                      X + static_cast<long long>(Breite) + abstand,
                      Y + static_cast<long long>(Hoehe) + abstand);
}

// A picture frame is filled white, then gets its bitmap or, without one, a cross from corner to
// corner. A selected frame also gets a blue outline one pixel outside its border.
void TPictureBox::Zeichnen() {
  if (!Canvas) return;
  const long long b = Rahmenbreite;
  const TRect innen{Koord(X), Koord(Y), Koord(X + static_cast<long long>(Breite)),
                    Koord(Y + static_cast<long long>(Hoehe))};
  if (HatBild == 1) {
    core::RahmenFuellen(*Canvas, Rahmenfarbe, core::clWhite, innen, Rahmenbreite);
    if (BildGueltig == 1 && !bitmap_.isNull()) {
      Canvas->bitBlt(Koord(X + 1LL), Koord(Y + 1LL), bitmap_.width(), bitmap_.height(),
                     bitmap_.image(), 0, 0, gdi::Rop3::SrcCopy);
    } else {
      auto rop = Canvas->use(gdi::Rop2::CopyPen);
      auto stift =
          Canvas->use(gdi::Pen(gdi::PenStyle::Solid, std::max(Rahmenbreite, 1), gdi::color::black));
      Canvas->moveTo(innen.left, innen.top);
      Canvas->lineTo(innen.right, innen.bottom);
      Canvas->moveTo(innen.right, innen.top);
      Canvas->lineTo(innen.left, innen.bottom);
    }
  } else {
    core::RahmenFuellen(*Canvas, Rahmenfarbe, Hintergrundfarbe, innen, Rahmenbreite);
  }
  if (Markiert) {
    auto rop = Canvas->use(gdi::Rop2::CopyPen);
    auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::blue));
    Umriss(b + 1);
  }
}

// This is drawn one pixel outside the blue selection outline.
void TPictureBox::HervorhebungZeichnen() {
  if (!Canvas) return;
  auto rop = Canvas->use(gdi::Rop2::NotXorPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::purple));
  Umriss(Rahmenbreite + 2LL);
}

void TPictureBox::UmrissZeichnen() {
  // Drawing and erasing must alternate, or the XOR figure would be removed by mistake. The flag is
  // kept even without a canvas so the pairing survives.
  if (UmrissSichtbar != 0) return;
  if (Canvas) {
    auto rop = Canvas->use(gdi::Rop2::NotXorPen);
    auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::gray));
    Umriss(Rahmenbreite - 1LL);
  }
  UmrissSichtbar = 1;
}

void TPictureBox::UmrissLoeschen() {
  if (UmrissSichtbar != 1) return;
  // Drawing the inverting figure again removes it.
  if (Canvas) {
    auto rop = Canvas->use(gdi::Rop2::NotXorPen);
    auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::gray));
    Umriss(Rahmenbreite - 1LL);
  }
  UmrissSichtbar = 0;
}

// Anchored frames ignore every moving call. The start position serves both for cancelling and for
// the moved check at the end.
void TPictureBox::VerschiebenBeginnen(TPoint) {
  if (Verankert) return;
  MerkX = X;
  MerkY = Y;
  WirdVerschoben = 1;
  UmrissZeichnen();
}

// dx and dy are relative to the current position, not to the start.
void TPictureBox::Verschieben(int dx, int dy) {
  if (Verankert) return;
  UmrissLoeschen();
  X = Sat(static_cast<long long>(X) + dx);
  Y = Sat(static_cast<long long>(Y) + dy);
  UmrissZeichnen();
}

void TPictureBox::VerschiebenAbbrechen() {
  if (Verankert) return;
  UmrissLoeschen();
  X = MerkX;
  Y = MerkY;
  WirdVerschoben = 0;
}

// The result is true only when the frame ended elsewhere; moving by +5 and then -5 gives false.
bool TPictureBox::VerschiebenBeenden() {
  if (Verankert) return false;
  UmrissLoeschen();
  WirdVerschoben = 0;
  return X != MerkX || Y != MerkY;
}

// Only the inner rectangle counts, without the border.
bool TPictureBox::LiegtInRechteck(const TRect& r) const {
  return core::RechteckInRechteck(
      {X, Y, Sat(X + static_cast<long long>(Breite)), Sat(Y + static_cast<long long>(Hoehe))}, r);
}

// This counts only the four outer corners lying in r.
bool TPictureBox::SchneidetRechteck(const TRect& r) const {
  const long long c = Rahmenbreite - 1LL;
  const std::int32_t l = Sat(X - c), o = Sat(Y - c),
                     re = Sat(X + static_cast<long long>(Breite) + c),
                     u = Sat(Y + static_cast<long long>(Hoehe) + c);
  return core::PunktInRechteck({l, o}, r) || core::PunktInRechteck({re, o}, r) ||
         core::PunktInRechteck({re, u}, r) || core::PunktInRechteck({l, u}, r);
}

TRect TPictureBox::Umgebungsrechteck() const {
  // The outer extent grows by 2 for a selected frame, to cover the blue outline drawn at
  // Rahmenbreite + 1.
  const long long c = Rahmenbreite - 1LL + (Markiert ? 2 : 0);
  return {Sat(X - c), Sat(Y - c), Sat(X + static_cast<long long>(Breite) + c),
          Sat(Y + static_cast<long long>(Hoehe) + c)};
}

void TPictureBox::AmRasterAusrichten(int raster) {
  // The XOR figures are removed before snapping and drawn again afterwards at the new place and
  // size.
  const bool markiert = Hervorgehoben == 1, umriss = UmrissSichtbar == 1;
  if (markiert) HervorhebungZeichnen();
  if (umriss) UmrissLoeschen();
  X = core::Rasterwert(X, raster);
  Y = core::Rasterwert(Y, raster);
  Breite = core::Rasterwert(Breite, raster);
  Hoehe = core::Rasterwert(Hoehe, raster);
  if (markiert) HervorhebungZeichnen();
  if (umriss) UmrissZeichnen();
}

std::optional<TPoint> TPictureBox::Bezugspunkt() const { return TPoint{X, Y}; }

void TPictureBox::RahmenbreiteSetzen(std::int32_t b) {
  // Widths outside 0 to 10 are ignored. The border is then kept on the 1023 by 767 area. For
  // example, with width 4 and X 1, X becomes 3, and if 4 + Breite + 3 exceeds 1023, the width is
  // cut.
  if (b < 0 || b > 10) return;
  Rahmenbreite = b;
  bool groesseGeaendert = false;
  if (X < b - 1) {
    X = b - 1;
    if (b + static_cast<long long>(Breite) + b - 1 > 1023) {
      Breite = kZeichenbreite - 2 * b;
      groesseGeaendert = true;
    }
  }
  if (Y < b - 1) {
    Y = b - 1;
    if (b + static_cast<long long>(Hoehe) + b - 1 > 767) {
      Hoehe = kZeichenhoehe - 2 * b;
      groesseGeaendert = true;
    }
  }
  if (X + static_cast<long long>(Breite) + b > 1023) X = Sat(1023LL - Breite - b);
  if (Y + static_cast<long long>(Hoehe) + b > 767) Y = Sat(767LL - Hoehe - b);
  // The bitmap is rebuilt only when the size changed; a move alone keeps it.
  if (groesseGeaendert) BitmapErneuern();
}

// The handles are 7-pixel bands inside the outer edges. Corners are tested first, so they win
// where the bands overlap, and a point near both the right and the bottom edge gets grUntenRechts.
TGriff TPictureBox::GriffAn(TPoint p) const {
  if (Verankert) return grKeiner;
  const long long c = Rahmenbreite - 1LL;
  const long long L = X - c, T = Y - c, R = X + static_cast<long long>(Breite) + c,
                  B = Y + static_cast<long long>(Hoehe) + c;
  auto in = [&](long long l, long long t, long long r, long long u) {
    return p.x >= l && p.x <= r && p.y >= t && p.y <= u;
  };
  if (in(L, T, L + 6, T + 6)) return grObenLinks;
  if (in(R - 6, T, R, T + 6)) return grObenRechts;
  if (in(R - 6, B - 6, R, B)) return grUntenRechts;
  if (in(L, B - 6, L + 6, B)) return grUntenLinks;
  if (in(R - 6, T, R, B)) return grRechts;
  if (in(L, B - 6, R, B)) return grUnten;
  if (in(L, T, R, T + 6)) return grOben;
  if (in(L, T, L + 6, B)) return grLinks;
  return grKeiner;
}

void TPictureBox::GroesseAendernBeginnen(std::uint8_t griff, bool proportionen) {
  if (griff == grKeiner || Verankert) return;
  Griff = griff;
  // ZugBreite and ZugHoehe follow the size the mouse has pulled, even while the frame itself is
  // held at a limit. The Merk values anchor the opposite sides and serve GroesseZuruecksetzen.
  MerkBreite = ZugBreite = Breite;
  MerkHoehe = ZugHoehe = Hoehe;
  MerkX = X;
  MerkY = Y;
  UmrissZeichnen();
  // This is height over width, so 200 by 100 gives 0.5.
  Seitenverhaeltnis = Breite != 0 ? static_cast<float>(static_cast<double>(Hoehe) / Breite) : 0.0f;
  // A frame without width or height has no proportions to keep (its ratio would divide by 0).
  ProportionenHalten = proportionen && Breite != 0 && Hoehe != 0 ? 1 : 0;
}

void TPictureBox::GroesseAendern(int dx, int dy) {
  if (Verankert) return;
  UmrissLoeschen();
  // Without a handle, the outline is erased and not drawn again.
  if (Griff == grKeiner) return;
  const double q = Seitenverhaeltnis;
  // A tie goes to the height.
  const bool vertikal = std::llabs(dy) >= std::llabs(dx);
  const bool halten = ProportionenHalten != 0;
  long long zb = ZugBreite, zh = ZugHoehe;
  long long b = Breite, h = Hoehe, x = X, y = Y;
  const long long mx = MerkX, my = MerkY, mb = MerkBreite, mh = MerkHoehe;
  // A corner: the larger component of the step drives, the other follows it or the mouse.
  // sx, sy: +1 where the corner grows with the mouse, -1 where it grows against it.
  auto ecke = [&](int sx, int sy) {
    if (vertikal) {
      zh += sy * static_cast<long long>(dy);
      // With q 0.5 and a vertical drag, zh grows by dy and the width becomes zh / 0.5, twice the
      // height.
      zb = halten ? Runden(zh / q) : zb + sx * static_cast<long long>(dx);
    } else {
      zb += sx * static_cast<long long>(dx);
      zh = halten ? Runden(q * zb) : zh + sy * static_cast<long long>(dy);
    }
    b = zb;
    h = zh;
  };
  switch (Griff) {
    case grUntenRechts:
      ecke(1, 1);
      break;
    case grUnten:
      // With proportions kept, the edge handles change nothing; only corners resize.
      if (!halten) h = zh += dy;
      break;
    case grRechts:
      if (!halten) b = zb += dx;
      break;
    case grLinks:
      if (!halten) {
        b = zb -= dx;
        // The opposite edge stays put. mx 100, mb 50 and width 60 give x 90.
        x = mx + mb - b;
      }
      break;
    case grOben:
      if (!halten) {
        h = zh -= dy;
        y = my + mh - h;
      }
      break;
    case grUntenLinks:
      ecke(-1, 1);
      x = mx + mb - b;
      break;
    case grObenLinks:
      ecke(-1, -1);
      x = mx + mb - b;
      y = my + mh - h;
      break;
    case grObenRechts:
      ecke(1, -1);
      y = my + mh - h;
      break;
    default:
      break;
  }
  const int g = Griff;
  const long long c = Rahmenbreite - 1LL;
  // Each side is at least 20. With proportions kept the other side follows the ratio, and left or
  // top handles move again to keep the opposite edge.
  if (b < 20) {
    b = 20;
    if (halten) h = Runden(q * 20);
    if (g == grLinks || g == grUntenLinks || g == grObenLinks) x = mx + mb - b;
  }
  if (h < 20) {
    h = 20;
    if (halten) b = Runden(20 / q);
    if (g == grOben || g == grObenLinks || g == grObenRechts) y = my + mh - h;
  }
  // The outer left edge stops at 0, and the width fills up to the old right edge. The top, bottom
  // (767) and right (1023) checks work the same way.
  if (x - c < 0) {
    x = c;
    b = mx + mb - c;
    if (halten) {
      h = Runden(b * q);
      if (g == grObenLinks) y = my + mh - h;
    }
  }
  if (y - c < 0) {
    y = c;
    h = my + mh - c;
    if (halten) {
      b = Runden(h / q);
      if (g == grObenLinks) x = mx + mb - b;
    }
  }
  if (y + h + c > 767) {
    h = 767 - c - y;
    if (halten) {
      b = Runden(h / q);
      if (g == grUntenLinks) x = mx + mb - b;
    }
  }
  if (x + b + c > 1023) {
    b = 1023 - c - x;
    if (halten) {
      h = Runden(b * q);
      if (g == grObenRechts) y = my + mh - h;
    }
  }
  // The pulled sizes are saved without the area limits, so the next step goes on from where the
  // mouse is.
  ZugBreite = Sat(zb);
  ZugHoehe = Sat(zh);
  Breite = Sat(b);
  Hoehe = Sat(h);
  X = Sat(x);
  Y = Sat(y);
  UmrissZeichnen();
}

void TPictureBox::GroesseAendernBeenden() {
  if (Verankert || Griff == grKeiner) return;
  UmrissLoeschen();
  Griff = grKeiner;
  // The picture is scaled again only once, at the end of the drag, not at each step.
  if (HatBild == 1 && BildGueltig == 1) BitmapErneuern();
}

void TPictureBox::GroesseZuruecksetzen() {
  if (Verankert) return;
  UmrissLoeschen();
  Breite = MerkBreite;
  Hoehe = MerkHoehe;
  X = MerkX;
  Y = MerkY;
}

// The frame takes the picture's own pixel size. If that crosses the bottom or right of the area,
// the height is fitted first and then the width if it is still too wide, keeping the ratio. A side
// below 20 leaves the frame unchanged; the position is kept.
void TPictureBox::ProportionenWiederherstellen() {
  if (HatBild != 1 || BildGueltig != 1 || !Bild || Bild->width() == 0 || Bild->height() == 0)
    return;
  const long long w = Bild->width(), h = Bild->height(), b = Rahmenbreite;
  long long breite = w, hoehe = h;
  if (X + w + b > kZeichenbreite || Y + h + b > kZeichenhoehe) {
    hoehe = kZeichenhoehe - b - Y;
    breite = Runden(static_cast<double>(hoehe) * w / h);
    if (breite + X + b > kZeichenbreite) {
      breite = kZeichenbreite - b - X;
      hoehe = Runden(static_cast<double>(breite) * h / w);
    }
  }
  if (breite < 20 || hoehe < 20) return;
  Breite = Sat(breite);
  Hoehe = Sat(hoehe);
  BitmapErneuern();
}

bool TPictureBox::EigenschaftenBearbeiten() {
  // Anchored frames cannot be edited; otherwise the result is true when the dialog closed with OK.
  if (Verankert) return false;
  return BoxDiagZeigen(*this);
}

// --- TBoxList --------------------------------------------------------------------------------

TBoxList::TBoxList() : rahmenfeld_(5) {}

TBoxList::~TBoxList() = default;

void TBoxList::EbenenSetzen() {
  // A frame's layer equals its index, so layer 0 is the front.
  for (int i = 0; i < anzahl_; ++i) rahmenfeld_[i]->Ebene = i;
}

void TBoxList::Einfuegen(std::unique_ptr<TPictureBox> rahmen) {
  if (!rahmen) return;
  // Capacity grows in steps of 5. The new frame goes in front, and the others move back by one.
  if (anzahl_ == Kapazitaet()) rahmenfeld_.resize(rahmenfeld_.size() + 5);
  for (int i = anzahl_; i > 0; --i) rahmenfeld_[i] = std::move(rahmenfeld_[i - 1]);
  rahmenfeld_[0] = std::move(rahmen);
  ++anzahl_;
  EbenenSetzen();
}

TPictureBox* TBoxList::RahmenErzeugen(gdi::DeviceContext* canvas, TPoint groesse, TPoint position) {
  auto rahmen = std::make_unique<TPictureBox>(canvas, position, groesse);
  TPictureBox* r = rahmen.get();
  Einfuegen(std::move(rahmen));
  return r;
}

TPictureBox* TBoxList::Rahmen(int i) const {
  if (anzahl_ == 0 || i < 0) return nullptr;
  // A negative index gives null, and an index beyond the end gives the last frame: with 3 frames,
  // 7 gives frame 2.
  return rahmenfeld_[std::min(i, anzahl_ - 1)].get();
}

void TBoxList::RahmenLoeschen(int i) {
  if (i < 0 || i >= anzahl_) return;
  rahmenfeld_[i].reset();
  for (int k = i; k < anzahl_ - 1; ++k) rahmenfeld_[k] = std::move(rahmenfeld_[k + 1]);
  --anzahl_;
  // The list shrinks by 5 only when at least 7 slots are free, so adding and removing around a
  // multiple of 5 does not resize each time. For example, capacity 10 with 3 frames gives 5.
  if (Kapazitaet() - anzahl_ >= 7) rahmenfeld_.resize(rahmenfeld_.size() - 5);
  EbenenSetzen();
}

void TBoxList::Leeren() {
  // Deleting from the back means no frame has to shift.
  for (int i = anzahl_ - 1; i >= 0; --i) RahmenLoeschen(i);
}

void TBoxList::Tauschen(int i, int j) {
  if (i < 0 || i >= anzahl_ || j < 0 || j >= anzahl_) return;
  std::swap(rahmenfeld_[i], rahmenfeld_[j]);
  EbenenSetzen();
}

void TBoxList::NachVorne(int i) {
  if (i <= 0 || i >= anzahl_) return;
  // Frame i moves to the front and the ones before it move back: [A, B, C] with i 2 gives [C, A,
  // B].
  std::rotate(rahmenfeld_.begin(), rahmenfeld_.begin() + i, rahmenfeld_.begin() + i + 1);
  EbenenSetzen();
}

void TBoxList::NachHinten(int i) {
  if (i < 0 || i >= anzahl_ - 1) return;
  // Frame i moves to the back: [A, B, C] with i 0 gives [B, C, A].
  std::rotate(rahmenfeld_.begin() + i, rahmenfeld_.begin() + i + 1, rahmenfeld_.begin() + anzahl_);
  EbenenSetzen();
}

void TBoxList::AllesZeichnen() {
  // Frames are drawn back to front, so index 0 ends on top. The first highlighted frame's XOR
  // highlight is then drawn again over the new picture.
  for (int i = anzahl_ - 1; i >= 0; --i) rahmenfeld_[i]->Zeichnen();
  for (int i = 0; i < anzahl_; ++i)
    if (rahmenfeld_[i]->Hervorgehoben) {
      rahmenfeld_[i]->HervorhebungZeichnen();
      break;
    }
}

TPictureBox* TBoxList::RahmenAn(TPoint p) const {
  // Searching from the front returns the topmost frame hit.
  for (int i = 0; i < anzahl_; ++i)
    if (rahmenfeld_[i]->Getroffen(p)) return rahmenfeld_[i].get();
  return nullptr;
}

void TBoxList::CanvasSetzen(gdi::DeviceContext* canvas) {
  for (int i = 0; i < anzahl_; ++i) rahmenfeld_[i]->CanvasSetzen(canvas);
}

void TBoxList::Speichern(core::TObjectStream& s) const {
  s.Int32Schreiben(anzahl_);
  // The last frame is written first, so that Laden, which puts each frame it reads in front,
  // restores the layers.
  for (int i = anzahl_ - 1; i >= 0; --i) rahmenfeld_[i]->Speichern(s);
}

void TBoxList::Laden(core::TObjectStream& s, std::string_view dokumentordner,
                     gdi::DeviceContext* canvas) {
  // Read into a list of its own: every frame read goes in front, so the layers come back as
  // they were; a stream that ends early leaves this list untouched.
  TBoxList gelesen;
  const std::int32_t n = s.Int32Lesen();
  // No writer stores a negative count: the frames that should follow would be lost silently.
  // Nor more frames than the rest can hold, each at least its fixed fields and two empty names.
  constexpr std::uint64_t kKleinsterRahmen = 4 * 4 + 1 + 3 * 4 + 1 + 2;
  // The smallest frame is 32 bytes, so 320 bytes left allow at most 10 frames. A larger or
  // negative count throws before anything is made.
  if (n < 0 || static_cast<std::uint64_t>(n) > s.Restgroesse() / kKleinsterRahmen)
    throw core::EDateiBeschaedigt();
  // One store for the whole document, so shared files are decoded once and the budget covers all
  // frames.
  Bildablage ablage;
  for (std::int32_t k = 0; k < n; ++k) {
    TPictureBox* rahmen = gelesen.RahmenErzeugen(canvas, {20, 20}, {20, 20});
    rahmen->Laden(s, dokumentordner, &ablage);
  }
  Leeren();
  // The old frames were deleted first; gelesen is left with the emptied storage.
  std::swap(rahmenfeld_, gelesen.rahmenfeld_);
  std::swap(anzahl_, gelesen.anzahl_);
  // The budget is reported once for the document, after the list was replaced.
  if (ablage.UeberBudget()) Meldung()(kBildbudgetText);
}

core::TVisuellesObjekt* TBoxList::RahmenAnEbene(int ebene) const {
  if (ebene < 0 || ebene >= anzahl_) return nullptr;
  return rahmenfeld_[ebene].get();
}

void TBoxList::RahmenEntfernen(core::TVisuellesObjekt& rahmen) {
  for (int i = 0; i < anzahl_; ++i)
    if (rahmenfeld_[i].get() == &rahmen) {
      // An anchored frame stays; a frame not in the list changes nothing.
      if (!rahmenfeld_[i]->Verankert) RahmenLoeschen(i);
      return;
    }
}

// --- TBoxCreator -----------------------------------------------------------------------------

TBoxCreator::TBoxCreator(TPoint start, gdi::DeviceContext* canvas, TPoint aktuell)
    : Canvas(canvas), Start(start), Ende(aktuell) {
  // The rubber band is drawn with XorPen, so the destructor's second drawing removes it.
  RahmenZeichnen();
}

TBoxCreator::~TBoxCreator() { RahmenZeichnen(); }

void TBoxCreator::RahmenZeichnen() {
  if (!Canvas) return;
  auto rop = Canvas->use(gdi::Rop2::XorPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::white));
  const gdi::Point a{Start.x, Start.y}, b{Ende.x, Start.y}, c{Ende.x, Ende.y}, d{Start.x, Ende.y};
  Canvas->polyline({a, b, c, d, a});
}

void TBoxCreator::Ziehen(TPoint p) {
  // The old band is erased, the end point is kept within 1 to the area size minus 2, and the band
  // is drawn again.
  RahmenZeichnen();
  if (p.y > kZeichenhoehe - 2) p.y = kZeichenhoehe - 2;
  if (p.x > kZeichenbreite - 2) p.x = kZeichenbreite - 2;
  if (p.x <= 0) p.x = 1;
  if (p.y <= 0) p.y = 1;
  Ende = p;
  RahmenZeichnen();
}

TPictureBox* TBoxCreator::RahmenAnlegen(TBoxList& liste) {
  // The corners are normalised, so the frame can be dragged out in any direction. A side under 15
  // becomes 20, so a click without a drag gives a 20 by 20 frame at the start point.
  const TPoint links{std::min(Start.x, Ende.x), std::min(Start.y, Ende.y)};
  long long breite = std::llabs(static_cast<long long>(Ende.x) - Start.x);
  long long hoehe = std::llabs(static_cast<long long>(Ende.y) - Start.y);
  if (breite < 15) breite = 20;
  if (hoehe < 15) hoehe = 20;
  return liste.RahmenErzeugen(Canvas, {Sat(breite), Sat(hoehe)}, links);
}

void BoxesKlassenRegistrieren() { core::RegisterClass<TPictureBox>(); }

}  // namespace wirkon::boxes
