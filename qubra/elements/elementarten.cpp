/*
 * Builds the video and picture element kinds and the factory that makes any element kind from its
 * type code. Each constructor hands the common arguments to TAnimationselement through the macro,
 * then sets its Typ and defaults. Cloning goes through the constructor again, copies the base data
 * with GrunddatenKopieren, and then assigns the kind's field struct in one go. A user picture owns
 * a numbered file in the temp folder: it takes its number from a counter when it is built, its
 * file is removed when it is destroyed, and the file is copied when the element is cloned.
 */
#include "qubra/elements/elementarten.h"

#include <cmath>
#include <filesystem>

#include "qubra/base/qubglob.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"

namespace qubra {

namespace {

// The kind's clone: constructor, the base's common data, then the kind's own fields.
template <class Art, class Felder>
std::unique_ptr<TAnimationselement> ArtKlonen(const Art& e) {
  // The constructor's defaults run first (for a user picture that includes drawing a fresh file
  // number), so the two copies below overwrite whatever they cover.
  auto k = std::make_unique<Art>(e.P1, e.P2, e.Linienfarbe, e.Fuellfarbe, true, e.Fenster);
  e.GrunddatenKopieren(k.get());
  // Only the kind's own field struct is assigned. TBenutzerBitmap::Bildnummer sits outside
  // TBenutzerBitmapFelder, so a clone keeps the new number its constructor drew, and with it its
  // own file name.
  static_cast<Felder&>(*k) = static_cast<const Felder&>(e);
  return k;
}

std::string TempdateiName(const std::string& name) {
  // With an empty Tempverzeichnis the path is the bare name, relative to the working folder.
  return (std::filesystem::path(Tempverzeichnis) / name).string();
}

void TempdateiLoeschen(const std::string& name) {
  // Without a temp folder there is no file of this element to remove.
  if (Tempverzeichnis.empty()) return;
  std::error_code fehler;
  // The error_code overload keeps a missing or locked file from throwing; the failure is dropped.
  std::filesystem::remove(TempdateiName(name), fehler);
}

}  // namespace

#define QUB_KONSTRUKTOR(Klasse)                                                                 \
  Klasse::Klasse(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt, \
                 TElementfenster* fenster)                                                      \
      : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster)

// ---- Video ----

QUB_KONSTRUKTOR(TVideo) {
  Typ = etVideo;
  // Bewegen reads this flag; 0 means the element is erased and redrawn on each step.
  ImBildhintergrund = 0;
}
std::unique_ptr<TAnimationselement> TVideo::Klonen() const {
  return ArtKlonen<TVideo, TVideoFelder>(*this);
}

// ---- Pictures ----

std::pair<std::uint8_t, std::uint8_t> TBitmapElement::Bildgroesse(std::int32_t nummer) {
  static constexpr std::uint8_t kGroessen[30][2] = {
      {53, 27},  {30, 17}, {69, 20}, {68, 17}, {70, 38}, {30, 44}, {42, 20}, {22, 22},
      {22, 22},  {72, 39}, {16, 49}, {16, 49}, {53, 53}, {72, 17}, {72, 40}, {52, 25},
      {140, 64}, {43, 43}, {30, 55}, {64, 38}, {72, 50}, {32, 72}, {21, 51}, {72, 39},
      {20, 14},  {19, 10}, {20, 15}, {23, 15}, {42, 36}, {1, 1}};
  // Numbers outside 1..30 give 0 x 0. Example: nummer 17 reads index 16, which is 140 x 64.
  if (nummer < 1 || nummer > 30) return {0, 0};
  return {kGroessen[nummer - 1][0], kGroessen[nummer - 1][1]};
}

QUB_KONSTRUKTOR(TBitmapElement) {
  Typ = etBitmap;
  // The base classes are built before this body runs, so Bildnummer already holds its default 1,
  // and a new picture element measures 53 x 27.
  std::tie(Bildbreite, Bildhoehe) = Bildgroesse(Bildnummer);
}
std::unique_ptr<TAnimationselement> TBitmapElement::Klonen() const {
  return ArtKlonen<TBitmapElement, TBitmapFelder>(*this);
}

// Pre-increment of the shared counter: every new user picture, clones included, gets the next
// number.
QUB_KONSTRUKTOR(TBenutzerBitmap), Bildnummer(++LetzteBitmapNr) {
  Typ = etBenutzerBitmap;
  // The p2 argument is ignored here; both P2 and P2Start sit one pixel right of and below P1.
  P2 = P2Start = TPunkt{P1.x + 1, P1.y + 1};
}
TBenutzerBitmap::~TBenutzerBitmap() {
  // Clones have different numbers, so removing this file leaves a clone's file alone.
  TempdateiLoeschen("bmp" + std::to_string(Bildnummer) + ".tmp");
}
std::string TBenutzerBitmap::Bilddatei() const {
  return TempdateiName("bmp" + std::to_string(Bildnummer) + ".tmp");
}
std::unique_ptr<TAnimationselement> TBenutzerBitmap::Klonen() const {
  auto k = ArtKlonen<TBenutzerBitmap, TBenutzerBitmapFelder>(*this);
  // The clone gets its own copy of the picture file.
  std::error_code fehler;
  // overwrite_existing replaces a file already left under the clone's number. A failed copy, for
  // example when the source has no file, is ignored and the clone is returned without a file.
  std::filesystem::copy_file(Bilddatei(), static_cast<TBenutzerBitmap&>(*k).Bilddatei(),
                             std::filesystem::copy_options::overwrite_existing, fehler);
  return k;
}

#undef QUB_KONSTRUKTOR

std::unique_ptr<TAnimationselement> ElementErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                    TFarbe lf, TFarbe ff, bool ausgewaehlt,
                                                    TElementfenster* f) {
  switch (typ) {
    case etLinie:
      return std::make_unique<TLinie>(p1, p2, lf, ff, ausgewaehlt, f);
    case etRechteck:
      return std::make_unique<TRechteckelement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etDreieck:
      return std::make_unique<TDreieck>(p1, p2, lf, ff, ausgewaehlt, f);
    case etVideo:
      return std::make_unique<TVideo>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBreitpfeilNeu:
      return std::make_unique<TBreitpfeilNeu>(p1, p2, lf, ff, ausgewaehlt, f);
    case etVektor:
      return std::make_unique<TVektor>(p1, p2, lf, ff, ausgewaehlt, f);
    case etFeder:
      return std::make_unique<TFeder>(p1, p2, lf, ff, ausgewaehlt, f);
    case etRechteckkette:
      return std::make_unique<TRechteckkette>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBitmap:
      return std::make_unique<TBitmapElement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etKreis:
      return std::make_unique<TKreis>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBreitpfeil:
      return std::make_unique<TBreitpfeil>(p1, p2, lf, ff, ausgewaehlt, f);
    case etUhr:
      return std::make_unique<TUhr>(p1, p2, lf, ff, ausgewaehlt, f);
    case etText:
      return std::make_unique<TTextElement>(p1, p2, lf, ff, ausgewaehlt, f);
    case etSkala:
      return std::make_unique<TSkala>(p1, p2, lf, ff, ausgewaehlt, f);
    case etReihenvektor:
      return std::make_unique<TReihenvektor>(p1, p2, lf, ff, ausgewaehlt, f);
    case etBenutzerBitmap:
      return std::make_unique<TBenutzerBitmap>(p1, p2, lf, ff, ausgewaehlt, f);
    case etGrossanzeige:
      return std::make_unique<TGrossanzeige>(p1, p2, lf, ff, ausgewaehlt, f);
    case etSchieber:
      // Only the slider takes two more constructor arguments.
      return std::make_unique<TSchieber>(p1, p2, lf, ff, ausgewaehlt, f, utSchieber, true);
    default:
      // Any other code, including kinds built elsewhere, yields nullptr, which callers must check.
      return nullptr;
  }
}

}  // namespace qubra
