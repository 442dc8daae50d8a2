/*
 * Implements a row vector element: a list of items, each a vector from a foot to a tip, whose tips
 * come from output variables through P2's connection, while P1 and the extra point P3 have
 * connections of their own. In the row layout the feet are spread evenly from P1 to P3, and each
 * tip is computed and then placed on its foot. In the chain layout (`Vektorkette`) item 0 starts
 * at P1, each foot is the previous tip, P2 is the last shown tip and P3 plays no part. A step
 * computes real positions in phases (count and absolut/relativ points, followers, constant form),
 * `SchrittNachbereiten` rounds them to pixels, and `Bewegen` erases the old pixel positions before
 * drawing the new ones. Base operations that only know P1 and P2 reach P3 by having it swapped
 * into P2's place for the call, and editing moves only pixel positions, which
 * `PunktlagenUebernehmen` later copies into the real ones.
 */
#include "qubra/elements/reihenvektor.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>

#include "platform/text/shortstring.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"
#include "qubra/files/dateihilfen.h"

namespace qubra {

namespace gdi = platform::gdi;
using platform::Real48;

namespace {
namespace reihe {

// The path of `name` inside the temp folder; the tip picture file of each row vector lives there.
std::string Tempdatei(const std::string& name) {
  return (std::filesystem::path(Tempverzeichnis) / name).string();
}

// k/n of a distance, rounded; k/0 counts as 0.
std::int32_t Anteil(std::size_t k, std::size_t n, std::int64_t d) {
  if (n == 0) return 0;
  // Worked: k = 1, n = 3, d = 10 gives 3.33, rounded to 3; k = 3, n = 3 gives the whole distance,
  // 10.
  return KoordinateRunden(static_cast<long double>(k) * d / n);
}

TPunkt Versetzt(TPunkt p, std::int64_t dx, std::int64_t dy) {
  // The sum is formed in 64 bits, so a point near the int32 limit plus a large offset is clamped
  // by `KoordinateRunden` instead of wrapping.
  return {KoordinateRunden(p.x + dx), KoordinateRunden(p.y + dy)};
}

TPunkt Differenz(TPunkt a, TPunkt b) {
  // Widened before subtracting: 2147483647 - (-10) does not overflow but is limited to 2147483647.
  return {KoordinateRunden(std::int64_t{a.x} - b.x), KoordinateRunden(std::int64_t{a.y} - b.y)};
}

// basis + k/n · d, each coordinate rounded.
TPunkt Teilpunkt(TPunkt basis, std::size_t k, std::size_t n, TPunkt d) {
  // Worked: basis (10, 20), k = 1, n = 2, d = (5, -3) gives offsets 2.5 and -1.5, rounded halves
  // to even to 2 and -2, so the point is (12, 18).
  return Versetzt(basis, Anteil(k, n, d.x), Anteil(k, n, d.y));
}

// Sets a point's pixel position and its real position with it.
void Setzen(TElt_Punkt& p, TPunkt q) {
  // Keeping the real position equal to the pixel one means later real arithmetic starts from where
  // the point is drawn, without an old fraction.
  p.Position = q;
  p.RealPosition = {double(q.x), double(q.y)};
}

// Turns a real position into pixels with the clamping and half-to-even rounding of
// `KoordinateRunden`.
TPunkt Gerundet(TRealPunkt p) { return {KoordinateRunden(p.x), KoordinateRunden(p.y)}; }

bool HatAbsolutenEigennullpunkt(const TPunktverbindung& v) {
  // An absolut connection whose zero point is its own point (not automatic, no reference element);
  // only then can that zero point be selected and moved with the element.
  return v.Art == vaAbsolut && v.AutoNullpunkt == 0 && v.BezugIndex == -1;
}

double Komponente(const std::uint8_t* wert, const std::string& name) {
  // A bound variable wins; without one the name itself is the value: the special constant-one name
  // gives 1, any other text is read as a number.
  if (wert) return Real48::fromBytes(wert).toDouble();
  if (name == KonstantEins) return 1;
  return TextAlsZahl(name);
}

// Limits a text to what a ShortString<20> holds, the form in which the connection's names are
// stored.
std::string Kurz20(const std::string& s) { return platform::ShortString<20>::fromUtf8(s).toUtf8(); }

// The first output variable whose cleaned name equals the cleaned `name`; 0 none.
int VariableSuchen(const TAusgabeWerte& tabelle, const std::string& name) {
  // Both sides are cleaned and upper-cased, so "Speed" and "SPEED" match.
  const std::string gesucht = InGrossbuchstaben(VariablennameBereinigen(name));
  // An empty cleaned name returns 0 before the loop, so it cannot match an unnamed slot of the
  // table.
  if (gesucht.empty()) return 0;
  // Variable numbers are 1-based; with duplicate names the lowest number wins.
  for (int i = 1; i <= TAusgabeWerte::MaxVariablen; ++i)
    if (InGrossbuchstaben(VariablennameBereinigen(tabelle.Namen[i])) == gesucht) return i;
  return 0;
}

// The subscripts written in `name`, the one that holds "N" at its lower bound.
TIndexliste Anfangsindizes(const TAusgabeWerte& tabelle, int i, const std::string& name,
                           std::int32_t c) {
  TIndexliste indizes{};
  TAusgabeWerte::IndizesLesen(name, indizes);
  // `c` is the 1-based position of the subscript holding N, as `NIndexSuchen` gives it; 0 means
  // none, and the indices stay as written.
  if (c > 0) {
    TIndexliste unten{};
    tabelle.Untergrenzen(i, unten);
    // The N subscript starts at its dimension's lower bound, so item 0 binds to the first element
    // and `VariablenBinden` steps the index up by one for each further item.
    indizes[c - 1] = unten[c - 1];
  }
  return indizes;
}

// The erasing colour of the row vector.
TFarbe Grundfarbe() { return PalettenFarbe(1); }

// While it lives, P3 with its connection, pick, start and old position stands in P2's place:
// the base operations then act on P3 where they would act on P2.
class P3AlsP2 {
 public:
  // The constructor swaps and the destructor swaps back, so the element is restored when the scope
  // ends, also on an early return or an exception.
  explicit P3AlsP2(TReihenvektor& r) : r_(r) { Tauschen(); }
  ~P3AlsP2() { Tauschen(); }
  // Copying is deleted: a copy would swap again in its own destructor and leave P2 and P3
  // exchanged.
  P3AlsP2(const P3AlsP2&) = delete;
  P3AlsP2& operator=(const P3AlsP2&) = delete;

 private:
  // All five pairs must move together; swapping only the point would make a base operation use
  // P3's position with P2's connection, pick state or saved positions.
  void Tauschen() {
    std::swap(r_.P2, r_.P3);
    std::swap(r_.VerbindungP2, r_.VerbindungP3);
    std::swap(r_.P2Gewaehlt, r_.P3Gewaehlt);
    std::swap(r_.P2Start, r_.P3Start);
    std::swap(r_.P2Alt, r_.P3Alt);
  }
  TReihenvektor& r_;
};

// Keeps the cycle guard set for one computation.
class Rechenschutz {
 public:
  // `InBerechnung` marks an element being computed; only the guard that found it clear sets and
  // clears it, so a nested guard on the same element reports not free and leaves the flag to the
  // outer one.
  explicit Rechenschutz(TAnimationselement& e) : e_(e), frei_(e.InBerechnung == 0) {
    if (frei_) e_.InBerechnung = 1;
  }
  ~Rechenschutz() {
    if (frei_) e_.InBerechnung = 0;
  }
  Rechenschutz(const Rechenschutz&) = delete;
  Rechenschutz& operator=(const Rechenschutz&) = delete;
  // False means the element is already in a computation further up the call chain; the callers in
  // this class then return at once, which ends reference cycles.
  bool frei() const { return frei_; }

 private:
  TAnimationselement& e_;
  bool frei_;
};

// Brings another element's point up to date before this element reads it, in the order of the
// step's phases.
void Vorab(TAnimationselement& e) {
  e.AbsolutRelativBerechnen();
  e.NachlaeuferBerechnen();
  e.KonstanteFormAnwenden();
  e.EigenbezugBerechnen();
}

}  // namespace reihe
}  // namespace

// ---- Points and items ----

TElt_Punkt::TElt_Punkt(TPunkt p)
    : Position(p),
      StartPosition(p),
      AltePosition(p),
      RealPosition{double(p.x), double(p.y)},
      RealStart(RealPosition),
      RealAlt(RealPosition) {}

void TElt_Punkt::PositionMerken() {
  // The start position is what `StartpositionWiederherstellen` returns to after a run; the real
  // position is reset from pixels, dropping any fraction.
  StartPosition = Position;
  RealPosition = {double(Position.x), double(Position.y)};
  RealStart = RealPosition;
}

void TElt_Punkt::StartpositionWiederherstellen() {
  Position = StartPosition;
  RealPosition = RealStart;
}

void TElt_Punkt::AltePositionMerken() {
  // The old positions are the ones `Bewegen` erases at the next step.
  RealAlt = RealPosition;
  AltePosition = Position;
}

void TElt_Punkt::VariableBinden(std::int32_t variable, std::int32_t element, std::uint8_t achse,
                                const TAusgabeWerte* tabelle) {
  // Without a table or with variable number 0 or below there is no value address, and `Komponente`
  // falls back to the name text.
  const std::uint8_t* wert =
      tabelle && variable > 0 ? tabelle->ElementAdresse(variable, element) : nullptr;
  // Axis 1 is X and axis 2 is Y; any other axis only sets the element index.
  if (achse == 1) {
    XVariablenNummer = variable;
    XWert = wert;
  } else if (achse == 2) {
    YVariablenNummer = variable;
    YWert = wert;
  }
  // Set for either axis, so the later call decides; in `VariablenBinden` that is the Y axis.
  Elementindex = element;
}

void TElt_Punkt::Berechnen(std::uint8_t art, double sx, double sy, bool polar, bool winkelAddieren,
                           double laufwinkel) {
  // Fixed, follower and constant-form tips are not computed from variables here.
  if (art != vaAbsolut && art != vaRelativ) return;
  const double x = reihe::Komponente(XWert, XName);
  const double y = reihe::Komponente(YWert, YName);
  // Degrees to radians.
  constexpr double k = std::numbers::pi / 180;
  double vx, vy;
  // Polar: x is the magnitude and y the angle in degrees. Worked: x = 10, y = 90, sx = sy = 1
  // gives vx = 0 and vy = -10, ten pixels upward, since screen y grows downward.
  if (polar) {
    double phi = y;
    // With angle summing, `laufwinkel` is the previous tip's angle, so each vector in the row
    // turns on from the one before.
    if (winkelAddieren) phi = WinkelNormieren(phi + laufwinkel);
    vx = x * sx * std::cos(phi * k);
    vy = -x * sy * std::sin(phi * k);
    Betrag = x;
    Winkel = phi;
  } else {
    // The magnitude and angle are kept also in Cartesian mode, since the next item's running angle
    // comes from them; x = 3, y = 4 gives a magnitude of 5.
    Betrag = std::sqrt(x * x + y * y);
    Winkel = WinkelVon(x, y);
    if (winkelAddieren) {
      Winkel = WinkelNormieren(Winkel + laufwinkel);
      vx = Betrag * sx * std::cos(Winkel * k);
      vy = -Betrag * sy * std::sin(Winkel * k);
    } else {
      vx = sx * x;
      vy = -sy * y;
    }
  }
  if (art == vaAbsolut) {
    // Absolut: the tip is the vector itself, relative to the origin, until `SpitzenAufFuesse` or
    // the chain code adds the foot.
    RealPosition = {vx, vy};
  } else {
    // Relativ: the vector is added to where the tip already is.
    RealPosition.x += vx;
    RealPosition.y += vy;
  }
}

void TElt_Punkt::Runden() {
  // The old pixel position is refreshed from the old real one as well, so an item shown at the
  // previous step is erased where it was drawn.
  Position = reihe::Gerundet(RealPosition);
  AltePosition = reihe::Gerundet(RealAlt);
}

// Moves only the pixel positions; the real ones follow when the positions are taken over.
void TElt_Item::Verschieben(std::int32_t dx, std::int32_t dy) {
  Fuss.Position = reihe::Versetzt(Fuss.Position, dx, dy);
  Spitze.Position = reihe::Versetzt(Spitze.Position, dx, dy);
}

void TElt_Item::Begrenzung(TRechteck& r) const {
  r = RechteckAusPunkten(Fuss.Position.x, Fuss.Position.y, Spitze.Position.x, Spitze.Position.y);
}

// The item counts only when its whole rectangle lies in `r`; then its start positions are recorded
// and it is marked selected, otherwise nothing changes.
bool TElt_Item::ImRechteck(const TRechteck& r) {
  TRechteck eigen;
  Begrenzung(eigen);
  if (!RechteckInnerhalb(eigen, r)) return false;
  Fuss.StartPosition = Fuss.Position;
  Spitze.StartPosition = Spitze.Position;
  Ausgewaehlt = 1;
  return true;
}

void TElt_Item::PositionMerken() {
  Fuss.PositionMerken();
  Spitze.PositionMerken();
}

void TElt_Item::StartpositionWiederherstellen() {
  Fuss.StartpositionWiederherstellen();
  Spitze.StartpositionWiederherstellen();
}

void TElt_Item::AltePositionMerken() {
  Fuss.AltePositionMerken();
  Spitze.AltePositionMerken();
}

// ---- Construction ----

TReihenvektor::TReihenvektor(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                             bool ausgewaehlt, TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster),
      VerbindungP3(new TPunktverbindung),
      Spitzenbildnummer(++LetzteReihenvektorNr) {
  // The item list must hold item 0 before `AnzahlAendern`, since adding items reads item 0's foot
  // and tip.
  Typ = etReihenvektor;
  Linienbreite = 1;
  ImBildhintergrund = 0;
  VerbindungP3->BezugIndex = -1;
  VerbindungP3->PolarNullwinkel = 0;
  SSFarbe = FFFarbe = ResFarbe = PalettenFarbe(0);
  Items.reserve(4);
  Items.push_back({0, vaFixiert, P1, P2, Ausgewaehlt});
  // P3 is set before the items are added because the row layout spreads them along P3 - P1.
  // Worked: P1 = (0, 0) gives P3 = (90, 0), and three added items get feet at x = 30, 60 and 90.
  P3 = reihe::Versetzt(P1, 90, 0);
  // Brings the one item to four; the counts are then set to match.
  AnzahlAendern(4 - static_cast<std::int32_t>(ElementAnzahl()));
  Anzahl = AnzahlAlt = StartAnzahl = 4;
  P3Start = P3Alt = P3;
}

// The `error_code` overload keeps a missing picture file from throwing in the destructor.
TReihenvektor::~TReihenvektor() {
  // Without a temp folder there is no picture file of this element to remove.
  if (!Tempverzeichnis.empty()) {
    std::error_code fehler;
    std::filesystem::remove(Spitzenbilddateiname(), fehler);
  }
  // The element owns P3's connection and frees it here.
  delete VerbindungP3;
}

std::string TReihenvektor::Spitzenbilddateiname() const {
  // A per-element number in the name gives each row vector, clones included, its own picture file.
  return reihe::Tempdatei("rv" + std::to_string(Spitzenbildnummer) + ".tmp");
}

// ---- Points and connections ----

void TReihenvektor::PunktHolen(TPunkt& p, std::uint8_t code) const {
  // Point code 2 is P3 in this element; the other codes go to the base.
  if (code == 2)
    p = P3;
  else
    TAnimationselement::PunktHolen(p, code);
}

TPunkt* TReihenvektor::PunktAdresse(std::uint8_t code) {
  return code == 2 ? &P3 : TAnimationselement::PunktAdresse(code);
}

// Connection code 3 is P3's connection; the other codes go to the base.
TPunktverbindung* TReihenvektor::Verbindung(std::uint8_t code) {
  return code == 3 ? VerbindungP3 : TAnimationselement::Verbindung(code);
}

std::string TReihenvektor::Punktbeschriftung(std::uint8_t code) const {
  if (code == 2) return "P3";
  if (code == 3) return "P2";
  return TAnimationselement::Punktbeschriftung(code);
}

std::uint8_t TReihenvektor::GewaehlterPunktcode() const {
  // P1 is checked before P2 and P2 before P3; with nothing picked the code is 1, the same as for
  // P2.
  if (P1Gewaehlt) return 0;
  if (P2Gewaehlt) return 1;
  return P3Gewaehlt ? 2 : 1;
}

void TReihenvektor::ReferenzErsetzen(std::int32_t a, std::int32_t b) {
  TAnimationselement::ReferenzErsetzen(a, b);
  // P3's connection gets the same reference replacement as the base applies.
  VerbindungsreferenzenErsetzen(*VerbindungP3, a, b);
}

void TReihenvektor::ReferenzErsetzen2(std::int32_t a, std::int32_t b) {
  TAnimationselement::ReferenzErsetzen2(a, b);
  VerbindungsreferenzenErsetzen(*VerbindungP3, a, b);
}

void TReihenvektor::ElementEntfernt(std::int32_t a) {
  TAnimationselement::ElementEntfernt(a);
  VerbindungElementEntfernt(*VerbindungP3, a);
}

void TReihenvektor::BezugsversatzMerken(const TObjektliste& liste) {
  TAnimationselement::BezugsversatzMerken(liste);
  // P3 directly: a reference to this element's own P2 must see P2 where it is.
  TPunktverbindung& v = *VerbindungP3;
  // Only a connection whose point comes from another element has a reference to resolve; an index
  // that `liste` does not hold, or a point code the element does not answer, unbinds it.
  TAnimationselement* e = v.BezugIstReferenz() ? ElementAnPosition(liste, v.BezugIndex) : nullptr;
  const TPunkt* ziel = e ? e->PunktAdresse(v.BezugPunkt) : nullptr;
  if (!ziel) {
    v.BezugLoesen();
    return;
  }
  // The offset of P3 from the referenced point, clamped to 16 bits. Worked: P3 = (100, 40), point
  // (80, 50) gives (20, -10).
  v.VersatzX = Auf16Bit(std::int64_t{P3.x} - ziel->x);
  v.VersatzY = Auf16Bit(std::int64_t{P3.y} - ziel->y);
  v.BezugSetzen(e->Anker, ziel);
}

void TReihenvektor::KonstanteUebernehmen() {
  // Under the swap the base takes over P3 as it would P2.
  const reihe::P3AlsP2 tausch(*this);
  TAnimationselement::KonstanteUebernehmen();
}

// The picked point's connection: P1's or P2's through the base, else P3's in P2's place.
#define QUB_AUF_GEWAEHLTER(aufruf)      \
  if (P1Gewaehlt || P2Gewaehlt) {       \
    TAnimationselement::aufruf;         \
  } else {                              \
    const reihe::P3AlsP2 tausch(*this); \
    TAnimationselement::aufruf;         \
  }

void TReihenvektor::RelativParameterLesen(TRelativParameter& r) {
  // With no point picked, reading and setting relative parameters do nothing; the other operations
  // below then act on P3 in P2's place.
  if (!P1Gewaehlt && !P2Gewaehlt && !P3Gewaehlt) return;
  QUB_AUF_GEWAEHLTER(RelativParameterLesen(r))
}
void TReihenvektor::RelativParameterSetzen(const TRelativParameter& r) {
  if (!P1Gewaehlt && !P2Gewaehlt && !P3Gewaehlt) return;
  QUB_AUF_GEWAEHLTER(RelativParameterSetzen(r))
}
void TReihenvektor::AbsolutParameterLesen(TAbsolutParameter& r) {
  QUB_AUF_GEWAEHLTER(AbsolutParameterLesen(r))
}
void TReihenvektor::GewaehlteVerbindung(TPunktverbindung*& v) {
  QUB_AUF_GEWAEHLTER(GewaehlteVerbindung(v))
}
void TReihenvektor::KonstanteFormSetzen() { QUB_AUF_GEWAEHLTER(KonstanteFormSetzen()) }
void TReihenvektor::NachlaeuferSetzen(std::int16_t index, std::uint8_t code) {
  QUB_AUF_GEWAEHLTER(NachlaeuferSetzen(index, code))
}
void TReihenvektor::AbsNullpunktSetzen(TPunkt a, TPunkt b) {
  QUB_AUF_GEWAEHLTER(AbsNullpunktSetzen(a, b))
}
void TReihenvektor::RelNullpunktSetzen(std::int32_t index, std::uint8_t code) {
  // P3 is only handled here when it alone is picked; every other case goes to the base.
  if (P1Gewaehlt || P2Gewaehlt || !P3Gewaehlt) {
    TAnimationselement::RelNullpunktSetzen(index, code);
    return;
  }
  // P3 directly: a zero point on this element's own P2 must see P2 where it is.
  NullpunktAnElementSetzen(*this, *VerbindungP3, index, code);
}

#undef QUB_AUF_GEWAEHLTER

void TReihenvektor::NachlaeuferLinienZeichnen(DC& dc) {
  // Under the swap the base draws the follower lines of P3 where it would draw P2's.
  const reihe::P3AlsP2 tausch(*this);
  TAnimationselement::NachlaeuferLinienZeichnen(dc);
}

void TReihenvektor::NullpunktLinienZeichnen(DC& dc, std::uint8_t modus) {
  const reihe::P3AlsP2 tausch(*this);
  TAnimationselement::NullpunktLinienZeichnen(dc, modus);
}

void TReihenvektor::NachlaeuferBezugZeichnen(DC& dc) {
  const reihe::P3AlsP2 tausch(*this);
  TAnimationselement::NachlaeuferBezugZeichnen(dc);
}

// ---- Adding and removing vectors ----

void TReihenvektor::AnzahlAendern(std::int32_t n) {
  // The sign of `n` picks adding or removing; 0 leaves the items as they are.
  if (n > 0)
    ElementeHinzufuegen(n);
  else if (n < 0)
    ElementeEntfernen(-n);
}

// Splits the line from item 0's foot to P2 into n equal parts. Worked: foot (0, 0), P2 = (100, 0),
// n = 4 gives tips at x = 25, 50, 75, 100, and each foot after item 0 at the previous tip.
void TReihenvektor::Kettenteilung() {
  const std::size_t n = ElementAnzahl();
  const TPunkt d = reihe::Differenz(P2, P1);
  const TPunkt fuss = Items[0].Fuss.Position;
  for (std::size_t k = 0; k < n; ++k) {
    reihe::Setzen(Items[k].Spitze, reihe::Teilpunkt(fuss, k + 1, n, d));
    if (k > 0) reihe::Setzen(Items[k].Fuss, Items[k - 1].Spitze.Position);
  }
}

// Row layout of the first `bis` items from item 0 to item 0 + (P3 - P1).
void TReihenvektor::Zeilenlage(std::size_t bis) {
  // Item 0 stays and item k moves by k/(bis - 1) of P3 - P1; the loop only runs when bis is at
  // least 2, so the divisor is never 0.
  const TPunkt d = reihe::Differenz(P3, P1);
  const TPunkt fuss = Items[0].Fuss.Position, spitze = Items[0].Spitze.Position;
  for (std::size_t k = 1; k < bis; ++k) {
    reihe::Setzen(Items[k].Fuss, reihe::Teilpunkt(fuss, k, bis - 1, d));
    reihe::Setzen(Items[k].Spitze, reihe::Teilpunkt(spitze, k, bis - 1, d));
  }
}

void TReihenvektor::ElementeHinzufuegen(std::int32_t n) {
  // The `min` keeps the unsigned subtraction from wrapping when the list already holds more than
  // the largest count.
  const std::size_t frei = GroessteVektorzahl - std::min(ElementAnzahl(), GroessteVektorzahl);
  // A negative `n` adds nothing, and the count never goes above `GroessteVektorzahl`.
  const std::size_t dazu = std::min<std::size_t>(std::max(n, 0), frei);
  if (dazu == 0) return;
  const std::size_t alt = ElementAnzahl();
  Items.reserve(alt + dazu);
  if (Vektorkette) {
    // New chain items start as zero-length vectors at item 0's tip; `Kettenteilung` then spreads
    // all of them.
    const TPunkt spitze = Items[0].Spitze.Position;
    for (std::size_t i = 0; i < dazu; ++i)
      Items.push_back({0, vaFixiert, spitze, spitze, Ausgewaehlt});
    Kettenteilung();
  } else {
    // The existing items are respread with the new count, so the last one, new or old, lands at P3
    // - P1 from item 0.
    const std::size_t n1 = alt + dazu - 1;
    const TPunkt d = reihe::Differenz(P3, P1);
    const TPunkt fuss = Items[0].Fuss.Position, spitze = Items[0].Spitze.Position;
    for (std::size_t k = 1; k < alt; ++k) {
      reihe::Setzen(Items[k].Fuss, reihe::Teilpunkt(fuss, k, n1, d));
      reihe::Setzen(Items[k].Spitze, reihe::Teilpunkt(spitze, k, n1, d));
    }
    for (std::size_t i = alt; i < alt + dazu; ++i)
      Items.push_back({0, vaFixiert, reihe::Teilpunkt(P1, i, n1, d), reihe::Teilpunkt(P2, i, n1, d),
                       Ausgewaehlt});
  }
  Anzahl = static_cast<std::uint8_t>(ElementAnzahl());
}

void TReihenvektor::ElementeEntfernen(std::int32_t n) {
  // One vector always stays: a row vector without items has nothing to lay out or to draw.
  const std::size_t weg = std::min<std::size_t>(std::max(n, 0), ElementAnzahl() - 1);
  Items.resize(ElementAnzahl() - weg);
  // The row layout is redone for the shorter list; in the chain layout `Kettenteilung` then
  // replaces it.
  Zeilenlage(ElementAnzahl());
  Anzahl = static_cast<std::uint8_t>(ElementAnzahl());
  if (Vektorkette) Kettenteilung();
}

// ---- One step ----

void TReihenvektor::AnzahlAnpassen() {
  // Without a bound count variable the count of the run start is used.
  double a = AnzahlWert ? Real48::fromBytes(AnzahlWert).toDouble() : StartAnzahl;
  // Limited before rounding, so that any real gives a count of 1 to 250.
  if (std::isnan(a)) a = 1;
  // Worked: 3.5 rounds to 4 in the default rounding mode, 0.2 becomes 1, 1000 becomes
  // `GroessteVektorzahl`.
  a = std::nearbyint(std::clamp(a, 1.0, double(GroessteVektorzahl)));
  Anzahl = static_cast<std::uint8_t>(a);
  // The list only grows here; items beyond the count stay in the list but are not computed or
  // drawn.
  if (ElementAnzahl() < Anzahl) {
    ElementeHinzufuegen(Anzahl - static_cast<std::int32_t>(ElementAnzahl()));
    // New items must be bound so their tips read their own array elements.
    VariablenBinden();
  }
  if (Vektorkette) return;
  const TPunkt d = reihe::Differenz(P3, P1);
  for (std::size_t k = 0; k < Anzahl; ++k) {
    // With a count of 1 the divisor is 0 and `Anteil` gives 0, so the one item runs from P1 to P2.
    reihe::Setzen(Items[k].Fuss, reihe::Teilpunkt(P1, k, Anzahl - 1u, d));
    reihe::Setzen(Items[k].Spitze, reihe::Teilpunkt(P2, k, Anzahl - 1u, d));
  }
}

void TReihenvektor::P3Berechnen() {
  // A relativ P3 starts from its position of the last step, so its increments build on where it
  // was drawn.
  if (VerbindungP3->Art == vaRelativ) P3 = P3Alt;
  VerbindungP3->PunktBerechnen(P3);
}

// Before P1 is computed from a reference: another element first, or P3 when P1 refers to this
// element (row layout).
void TReihenvektor::P3Zuerst(const TPunktverbindung& v) {
  TAnimationselement* ziel = v.Bezugselement();
  // When P1's zero point is a point of this element, P3 must be current first; the chain has no P3
  // to compute.
  if (ziel == this) {
    if (!Vektorkette) P3Berechnen();
  } else if (ziel) {
    reihe::Vorab(*ziel);
  }
}

void TReihenvektor::P1Zuerst(const TPunktverbindung& v) {
  TAnimationselement* ziel = v.Bezugselement();
  if (ziel == this) {
    // Same as `P3Berechnen` for P1: a relativ P1 starts from its last position.
    if (VerbindungP1->Art == vaRelativ) P1 = P1Alt;
    VerbindungP1->PunktBerechnen(P1);
  } else if (ziel) {
    reihe::Vorab(*ziel);
  }
}

void TReihenvektor::SpitzenBerechnen() {
  const TPunktverbindung& v = *VerbindungP2;
  // Every tip uses the scales of P2's connection.
  const double sx = v.XSkala.toDouble(), sy = v.YSkala.toDouble();
  TRealPunkt vorige;
  double lauf = 0;
  for (std::size_t k = 0; k < Anzahl; ++k) {
    TElt_Item& item = Items[k];
    // In the chain each foot is the previous tip's real position; `vorige` is set at the end of
    // each pass before it is read.
    if (Vektorkette && k > 0) item.Fuss.RealPosition = vorige;
    item.Spitze.Berechnen(v.Art, sx, sy, ReihenvektorPolar != 0, WinkelSummieren != 0, lauf);
    // Absolut chain tips are moved onto their feet here; row tips are moved later by
    // `SpitzenAufFuesse`.
    if (Vektorkette && v.Art == vaAbsolut) {
      item.Spitze.RealPosition.x += item.Fuss.RealPosition.x;
      item.Spitze.RealPosition.y += item.Fuss.RealPosition.y;
    }
    // The tip's angle becomes the running angle for the next item.
    lauf = WinkelNormieren(item.Spitze.Winkel);
    vorige = item.Spitze.RealPosition;
  }
}

void TReihenvektor::AbsolutRelativBerechnen() {
  const reihe::Rechenschutz b(*this);
  if (!b.frei()) return;
  // The count comes first, since every loop below runs to `Anzahl`.
  AnzahlAnpassen();
  SpitzenRelativ = 0;
  const TPunktverbindung& v1 = *VerbindungP1;
  if (v1.Art == vaRelativ || v1.Art == vaAbsolut) {
    if (v1.HatRelativenNullpunkt()) P3Zuerst(v1);
    // A relativ P1 starts from its last position before the connection adds to it.
    if (v1.Art == vaRelativ) P1 = P1Alt;
    v1.PunktBerechnen(P1);
  }
  if (Vektorkette) ErsterFussNachP1();
  const TPunktverbindung& v3 = *VerbindungP3;
  if (!Vektorkette) {
    if (v3.Art == vaRelativ || v3.Art == vaAbsolut) {
      if (v3.HatRelativenNullpunkt()) P1Zuerst(v3);
      P3Berechnen();
    }
    FuesseVerteilen();
  }
  SpitzenBerechnen();
  // When P1 or P3 follows another element, placing the tips on the feet waits for
  // `NachlaeuferBerechnen`, which does it after those points are known.
  if (!Vektorkette && v1.Art < vaNachlaeufer && v3.Art < vaNachlaeufer) {
    SpitzenAufFuesse();
    // Marks that the tips now include their feet; `P2Nachfuehren` relies on it.
    SpitzenRelativ = 1;
  }
  P2Nachfuehren();
}

void TReihenvektor::NachlaeuferBerechnen() {
  const reihe::Rechenschutz b(*this);
  if (!b.frei()) return;
  const TPunktverbindung& v1 = *VerbindungP1;
  const TPunktverbindung& v3 = *VerbindungP3;
  if (v1.Art == vaNachlaeufer) {
    // A follower P1 takes its point from a reference, which must be current before it is read.
    if (v1.BezugIndex != -1) P3Zuerst(v1);
    v1.PunktBerechnen(P1);
  }
  if (Vektorkette) ErsterFussNachP1();
  const bool p3Folgt = !Vektorkette && v3.Art == vaNachlaeufer;
  if (p3Folgt) {
    if (v3.BezugIndex != -1) P1Zuerst(v3);
    P3Berechnen();
  }
  // Feet and tips are only redone when P1 or P3 actually followed something.
  if (v1.Art == vaNachlaeufer || p3Folgt) {
    if (!Vektorkette) FuesseVerteilen();
    SpitzenBerechnen();
    if (!Vektorkette) {
      SpitzenAufFuesse();
      SpitzenRelativ = 1;
    }
  }
  P2Nachfuehren();
}

void TReihenvektor::KonstanteFormAnwenden() {
  const TPunktverbindung& v1 = *VerbindungP1;
  const TPunktverbindung& v3 = *VerbindungP3;
  // P1 keeps its stored offset from P3; only when P1 has no constant form does P3 keep its offset
  // from P1.
  if (v1.Art == vaKonstForm)
    P1 = {KoordinateVersetzt(P3.x, v1.VersatzX), KoordinateVersetzt(P3.y, v1.VersatzY)};
  else if (v3.Art == vaKonstForm)
    P3 = {KoordinateVersetzt(P1.x, v3.VersatzX), KoordinateVersetzt(P1.y, v3.VersatzY)};
  // The layout only changes when the other point can move; with it fixed the form cannot have
  // moved.
  const bool form = (v1.Art == vaKonstForm && v3.Art != vaFixiert) ||
                    (v3.Art == vaKonstForm && v1.Art != vaFixiert);
  if (form && !Vektorkette) {
    FuesseVerteilen();
    SpitzenBerechnen();
    SpitzenAufFuesse();
  }
  P2AusElement();
}

void TReihenvektor::KonstanteFormMerken() {
  if (VerbindungP1->Art == vaKonstForm) {
    // The stored offsets, clamped to 16 bits. Worked: P1 = (10, 10), P3 = (100, 10) gives P1 an
    // offset of (-90, 0) and P3 one of (90, 0).
    VerbindungP1->VersatzX = Auf16Bit(std::int64_t{P1.x} - P3.x);
    VerbindungP1->VersatzY = Auf16Bit(std::int64_t{P1.y} - P3.y);
  }
  if (VerbindungP3->Art == vaKonstForm) {
    VerbindungP3->VersatzX = Auf16Bit(std::int64_t{P3.x} - P1.x);
    VerbindungP3->VersatzY = Auf16Bit(std::int64_t{P3.y} - P1.y);
  }
}

void TReihenvektor::SchrittNachbereiten() {
  // Items up to the larger of the new and old counts are rounded, so an item shown at the last
  // step but not now still gets the old pixel position it is erased at.
  const std::size_t bis = std::min<std::size_t>(std::max(Anzahl, AnzahlAlt), ElementAnzahl());
  for (std::size_t k = 0; k < bis; ++k) {
    Items[k].Fuss.Runden();
    Items[k].Spitze.Runden();
  }
  // In the chain P2 is the last shown tip.
  if (Vektorkette) P2 = Items[std::min<std::size_t>(Anzahl, ElementAnzahl()) - 1].Spitze.Position;
}

void TReihenvektor::AltePositionenMerken() {
  P1Alt = P1;
  P2Alt = P2;
  P3Alt = P3;
  // Every item, shown or not, so an item that reappears is erased where it was last placed.
  for (TElt_Item& item : Items) item.AltePositionMerken();
  // `Bewegen` reads this as the count to erase at the next step.
  AnzahlAlt = Anzahl;
}

void TReihenvektor::SpitzenAufFuesse() {
  // A tip computed absolutely stands on its foot; any other keeps its place.
  if (VerbindungP2->Art != vaAbsolut) return;
  for (std::size_t k = 0; k < Anzahl; ++k) {
    Items[k].Spitze.RealPosition.x += Items[k].Fuss.RealPosition.x;
    Items[k].Spitze.RealPosition.y += Items[k].Fuss.RealPosition.y;
  }
}

void TReihenvektor::P2Nachfuehren() {
  // P2 is first set from the element's tip.
  P2AusElement();
  // When the tips were not yet placed on their feet, item 0's tip is still relative, so P2 is P1
  // plus that vector.
  if (SpitzenRelativ == 0 && !Vektorkette)
    P2 = reihe::Versetzt(P1, KoordinateRunden(Items[0].Spitze.RealPosition.x),
                         KoordinateRunden(Items[0].Spitze.RealPosition.y));
}

void TReihenvektor::P2AusElement() {
  // The chain's last shown tip, or item 0's tip in the row layout; this needs a count of at least
  // 1, which `AnzahlAnpassen` keeps.
  const std::size_t k = Vektorkette ? std::min<std::size_t>(Anzahl, ElementAnzahl()) - 1 : 0;
  P2 = reihe::Gerundet(Items[k].Spitze.RealPosition);
}

void TReihenvektor::FuesseVerteilen() {
  if (Vektorkette) return;
  const TPunkt d = reihe::Differenz(P3, P1);
  // Worked: P1 = (0, 0), P3 = (90, 0), count 4 gives feet at x = 0, 30, 60, 90.
  for (std::size_t k = 0; k < Anzahl; ++k)
    reihe::Setzen(Items[k].Fuss, reihe::Teilpunkt(P1, k, Anzahl - 1u, d));
}

// Item 0's foot is P1 in the chain layout.
void TReihenvektor::ErsterFussNachP1() { reihe::Setzen(Items[0].Fuss, P1); }

// ---- Run start and end ----

void TReihenvektor::StartzustandMerken() {
  TAnimationselement::StartzustandMerken();
  P3Start = P3;
  // Every item's pixel position becomes its start position, and the counts are taken from the
  // list.
  for (TElt_Item& item : Items) item.PositionMerken();
  StartAnzahl = AnzahlAlt = Anzahl = static_cast<std::uint8_t>(ElementAnzahl());
}

void TReihenvektor::StartzustandWiederherstellen() {
  TAnimationselement::StartzustandWiederherstellen();
  // Adds or removes items until the list holds the count of the run start.
  AnzahlAendern(std::int32_t{StartAnzahl} - static_cast<std::int32_t>(ElementAnzahl()));
  Anzahl = static_cast<std::uint8_t>(ElementAnzahl());
  P3 = P3Start;
  for (TElt_Item& item : Items) item.StartpositionWiederherstellen();
}

std::int32_t TReihenvektor::NIndexSuchen(std::string_view name) {
  // Worked: "F[I,N]" leaves "I,N]", whose first comma comes before the N, so it is cut and "N]"
  // has no comma: position 2; "F[N]" gives 1.
  const auto auf = name.find('[');
  // A name without brackets or without an N after the bracket has no N subscript and gives 0; the
  // upper-casing makes a lower-case n count too.
  if (auf == std::string_view::npos) return 0;
  std::string rest = InGrossbuchstaben(name.substr(auf + 1));
  if (rest.find('N') == std::string::npos) return 0;
  for (std::int32_t position = 1; position <= 10; ++position) {
    const auto komma = rest.find(',');
    if (komma == std::string::npos || komma > rest.find('N')) return position;
    rest.erase(0, komma + 1);
  }
  // More than ten subscripts before the N are not counted, and give 0.
  return 0;
}

void TReihenvektor::VariablenBinden() {
  VerbindungP1->VariablenBinden();
  VerbindungP3->VariablenBinden();
  TPunktverbindung& v = *VerbindungP2;
  // Each tip keeps the names, so a constant name still gives a value when no variable is bound.
  const std::string xName = reihe::Kurz20(v.XVariable), yName = reihe::Kurz20(v.YVariable);
  for (TElt_Item& item : Items) {
    item.Spitze.XName = xName;
    item.Spitze.YName = yName;
  }
  const TAusgabeWerte* tabelle = Ausgabewerte;
  if (v.Art == vaAbsolut || v.Art == vaRelativ) {
    for (std::uint8_t achse = 1; achse <= 2; ++achse) {
      const std::string& name = achse == 1 ? v.XVariable : v.YVariable;
      std::int16_t& nummer = achse == 1 ? v.XNummer : v.YNummer;
      const std::uint8_t*& zeiger = achse == 1 ? v.XWertZeiger : v.YWertZeiger;
      // A name the table does not hold, or no table, leaves every tip unbound on this axis.
      const int i = tabelle ? reihe::VariableSuchen(*tabelle, name) : 0;
      nummer = static_cast<std::int16_t>(i);
      zeiger = nullptr;
      if (i == 0) {
        for (TElt_Item& item : Items) item.Spitze.VariableBinden(0, 0, achse, tabelle);
        continue;
      }
      const std::int32_t c = NIndexSuchen(name);
      TIndexliste indizes = reihe::Anfangsindizes(*tabelle, i, name, c);
      // The connection's own address points to the first item's element.
      zeiger = tabelle->ElementAdresseIndiziert(i, indizes);
      for (TElt_Item& item : Items) {
        item.Spitze.VariableBinden(i, tabelle->LinearerIndex(i, indizes), achse, tabelle);
        // Only a name with an N subscript steps the index, so item k binds to the lower bound plus
        // k; without N all items share one element.
        if (c > 0) ++indizes[c - 1];
      }
    }
  }
  // Without a matching count variable `AnzahlAdapted` falls back to the start count.
  AnzahlWert = nullptr;
  if (const int i = tabelle ? reihe::VariableSuchen(*tabelle, AnzahlText) : 0; i > 0)
    AnzahlWert = tabelle->ElementAdresseIndiziert(
        i, reihe::Anfangsindizes(*tabelle, i, AnzahlText, NIndexSuchen(AnzahlText)));
}

// ---- Editing ----

void TReihenvektor::ZusatzpunktNachfuehren() {
  // Only a picked P3 in the row layout is followed; the chain has no P3.
  if (!P3Gewaehlt || Vektorkette) return;
  const TPunkt d = reihe::Differenz(P3, P1), vektor = reihe::Differenz(P2, P1);
  for (std::size_t k = 0; k < std::min<std::size_t>(Anzahl, ElementAnzahl()); ++k) {
    const TPunkt fuss = reihe::Teilpunkt(P1, k, Anzahl - 1u, d);
    Items[k].Fuss.Position = fuss;
    // Every vector copies P2 - P1, so the row keeps item 0's direction and length while P3 spreads
    // the feet.
    Items[k].Spitze.Position = reihe::Versetzt(fuss, vektor.x, vektor.y);
  }
}

void TReihenvektor::EndpunkteUebertragen() {
  // After P1 and P2 were set from outside, the first foot and the end tip take them over, then all
  // vectors are made alike.
  Items[0].Fuss.Position = P1;
  const std::size_t k = Vektorkette ? std::min<std::size_t>(Anzahl, ElementAnzahl()) - 1 : 0;
  Items[k].Spitze.Position = P2;
  ElementeVerteilen();
}

void TReihenvektor::ElementeVerteilen() {
  // The chain copies item 0's vector, the row layout P2 - P1; feet stay where they are.
  const TPunkt d = Vektorkette ? reihe::Differenz(Items[0].Spitze.Position, Items[0].Fuss.Position)
                               : reihe::Differenz(P2, P1);
  for (TElt_Item& item : Items)
    item.Spitze.Position = reihe::Versetzt(item.Fuss.Position, d.x, d.y);
}

void TReihenvektor::NachZiehenAnpassen() {
  if (!Vektorkette) {
    // Row layout: feet move by P1's change and tips by P2's, measured against item 0, and P3 moves
    // with the feet.
    const TPunkt d1 = reihe::Differenz(P1, Items[0].Fuss.Position);
    const TPunkt d2 = reihe::Differenz(P2, Items[0].Spitze.Position);
    for (TElt_Item& item : Items) {
      item.Fuss.Position = reihe::Versetzt(item.Fuss.Position, d1.x, d1.y);
      item.Spitze.Position = reihe::Versetzt(item.Spitze.Position, d2.x, d2.y);
    }
    P3 = reihe::Versetzt(P3, d1.x, d1.y);
    return;
  }
  Items[0].Fuss.Position = P1;
  // Chain with P1 dragged: the chain is rebuilt from P1 with item 0's vector, each foot on the
  // previous tip, and P2 goes to the end.
  if (P1Gewaehlt) {
    const TPunkt d = reihe::Differenz(Items[0].Spitze.Position, P1);
    for (std::size_t k = 1; k < ElementAnzahl(); ++k) {
      Items[k].Fuss.Position = Items[k - 1].Spitze.Position;
      Items[k].Spitze.Position = reihe::Versetzt(Items[k].Fuss.Position, d.x, d.y);
    }
    P2 = Items.back().Spitze.Position;
    return;
  }
  // Chain with P2 dragged: the line from P1 to P2 is split again into equal parts, as
  // `Kettenteilung` does.
  const std::size_t n = ElementAnzahl();
  const TPunkt d = reihe::Differenz(P2, P1);
  for (std::size_t k = 0; k < n; ++k) {
    Items[k].Spitze.Position = reihe::Teilpunkt(P1, k + 1, n, d);
    if (k > 0) Items[k].Fuss.Position = Items[k - 1].Spitze.Position;
  }
}

void TReihenvektor::PunktlagenUebernehmen() {
  // Editing moves only pixel positions; this copies them into the real positions, dropping any
  // fractions.
  for (TElt_Item& item : Items) {
    reihe::Setzen(item.Fuss, item.Fuss.Position);
    reihe::Setzen(item.Spitze, item.Spitze.Position);
  }
}

void TReihenvektor::MitVerschieben(std::int32_t dx, std::int32_t dy) {
  P3 = reihe::Versetzt(P3, dx, dy);
  for (TElt_Item& item : Items) item.Verschieben(dx, dy);
}

// The picked point decides: P1 first, then P3, then P2; with none picked the whole element moves.
void TReihenvektor::Ziehen(DC& dc, std::int32_t dx, std::int32_t dy, bool) {
  if (P1Gewaehlt) {
    P1 = reihe::Versetzt(P1, dx, dy);
    NachZiehenAnpassen();
  } else if (P3Gewaehlt) {
    P3 = reihe::Versetzt(P3, dx, dy);
    ZusatzpunktNachfuehren();
  } else if (P2Gewaehlt) {
    P2 = reihe::Versetzt(P2, dx, dy);
    NachZiehenAnpassen();
  } else {
    Verschieben(dc, dx, dy);
  }
}

void TReihenvektor::Verschieben(DC& dc, std::int32_t dx, std::int32_t dy) {
  if (!Ausgewaehlt) return;
  // Zero points selected together with the element move with it, clamped to 16 bits.
  for (auto [gewaehlt, v] : {std::pair{NullpunktP1Gewaehlt, VerbindungP1},
                             std::pair{NullpunktP2Gewaehlt, VerbindungP3}}) {
    if (!gewaehlt) continue;
    v->NullpunktX = Auf16Bit(std::int64_t{v->NullpunktX} + dx);
    v->NullpunktY = Auf16Bit(std::int64_t{v->NullpunktY} + dy);
  }
  // Without a window the press point is taken as (0, 0).
  const TPunkt druck = Fenster ? Fenster->Druckpunkt() : TPunkt{};
  // The item under the press point, found as the hit test finds it.
  const double toleranz = std::nearbyint(Linienbreite / 2.0);
  std::size_t h = ElementAnzahl();
  // The last item hit wins, as in `Treffer`; with no hit `h` stays past the end.
  for (std::size_t k = 0; k < ElementAnzahl(); ++k)
    if (StreckenAbstand(Items[k].Fuss.Position, Items[k].Spitze.Position, druck) <= toleranz) h = k;
  ZiehbildAusradieren(dc);
  const std::size_t n = ElementAnzahl();
  // Row layout, dragging item h at 1 or above: the feet are respread so item h's foot lands where
  // it was dragged. Worked: P1 = (0, 0), h = 2, that foot moved to (60, 0) gives feet at x = 0,
  // 30, 60, 90, and P3 goes to the last foot.
  if (h >= 1 && h < n && !Vektorkette) {
    const TPunkt ziel = reihe::Versetzt(Items[h].Fuss.Position, dx, dy);
    const double ex = double(ziel.x) - P1.x, ey = double(ziel.y) - P1.y;
    for (std::size_t k = 0; k < n; ++k) {
      const TPunkt fuss{KoordinateRunden(P1.x + k * ex / h), KoordinateRunden(P1.y + k * ey / h)};
      const TPunkt schub = reihe::Differenz(fuss, Items[k].Fuss.Position);
      Items[k].Verschieben(schub.x, schub.y);
    }
    P3 = Items.back().Fuss.Position;
  } else if (h >= 1 && h < n) {
    const TElt_Item& item = Items[h];
    const TPunkt f0 = item.Fuss.Position, s0 = item.Spitze.Position;
    const double fx = s0.x != f0.x ? (double(druck.x) - f0.x) / (double(s0.x) - f0.x) : 0;
    const double fy = s0.y != f0.y ? (double(druck.y) - f0.y) / (double(s0.y) - f0.y) : 0;
    // A press before the foot or beyond the tip counts as at the foot or the tip.
    const double f = std::clamp(std::max(fx, fy), 0.0, 1.0);
    const double ex = double(druck.x) + dx - P1.x, ey = double(druck.y) + dy - P1.y;
    for (std::size_t k = 0; k < n; ++k)
      Items[k].Fuss.Position = {KoordinateRunden(P1.x + k * ex / (h + f)),
                                KoordinateRunden(P1.y + k * ey / (h + f))};
    // Each tip joins the next foot, and the last item takes item 0's vector, so the chain stays
    // closed.
    for (std::size_t k = 0; k + 1 < n; ++k) Items[k].Spitze.Position = Items[k + 1].Fuss.Position;
    const TPunkt erster = reihe::Differenz(Items[0].Spitze.Position, Items[0].Fuss.Position);
    Items.back().Spitze.Position = reihe::Versetzt(Items.back().Fuss.Position, erster.x, erster.y);
    P2 = Items.back().Spitze.Position;
  } else {
    P1 = reihe::Versetzt(P1, dx, dy);
    P2 = reihe::Versetzt(P2, dx, dy);
    if (!Vektorkette) P3 = reihe::Versetzt(P3, dx, dy);
    for (TElt_Item& e : Items) e.Verschieben(dx, dy);
  }
  ZiehbildZeichnen(dc);
}

// ---- Selection ----

void TReihenvektor::Abwaehlen() {
  TAnimationselement::Abwaehlen();
  P3Gewaehlt = 0;
}

bool TReihenvektor::PunktGewaehlt() const {
  // P3 counts as picked only in the row layout, where it has a mark.
  return P1Gewaehlt || P2Gewaehlt || (P3Gewaehlt && !Vektorkette);
}

void TReihenvektor::MarkenZeichnen(DC& dc) {
  if (!Sichtbar) return;
  NamenZeichnen(dc);
  // Both end points picked at once counts as none picked.
  if (P1Gewaehlt && P2Gewaehlt) P1Gewaehlt = P2Gewaehlt = P3Gewaehlt = 0;
  PunktmarkeZeichnen(dc, Fenster, VerbindungP1->Art, P1Gewaehlt != 0, Punktbeschriftung(1), P1,
                     P1Gewaehlt != 0);
  PunktmarkeZeichnen(dc, Fenster, VerbindungP2->Art, P2Gewaehlt != 0, Punktbeschriftung(2), P2,
                     P2Gewaehlt != 0);
  if (!Vektorkette)
    PunktmarkeZeichnen(dc, Fenster, VerbindungP3->Art, P3Gewaehlt != 0, Punktbeschriftung(3), P3,
                       P3Gewaehlt != 0);
  // The master marker is drawn left of and above the master point when this element is its
  // window's master and no tool is dragging or moving; with buffered drawing it goes to the work
  // canvas.
  if (!WerkzeugZiehtOderBewegt(Fenster) && Fenster &&
      ElementAnPosition(Fenster->Elemente(), Fenster->Masterelement()) == this) {
    TPunkt m;
    PunktHolen(m, Fenster->Masterpunkt());
    gdi::DeviceContext* arbeit = GepuffertZeichnen() ? Fenster->Arbeitscanvas() : nullptr;
    BitmapTransparentKopieren(arbeit ? *arbeit : dc, KoordinateRunden(std::int64_t{m.x} - 10),
                              KoordinateRunden(std::int64_t{m.y} - 2), FarbeWeiss,
                              BildMasterpunkt());
  }
  // Both base line drawings go through the swap, so they act on P3 where the base would act on P2.
  NullpunktLinienZeichnen(dc, 0);
  NachlaeuferBezugZeichnen(dc);
}

void TReihenvektor::MarkenAusradieren(DC& dc) {
  TAnimationselement::MarkenAusradieren(dc);
  // Only the row layout shows a mark at P3.
  if (Sichtbar && !Vektorkette) PunktmarkeAusradieren(dc, P3);
}

std::uint8_t TReihenvektor::Treffer(DC& dc, TPunkt p) {
  // Worked: line width 1 gives 0.5, rounded half to even to 0, so only points on the line hit;
  // width 3 gives 2.
  const double toleranz = std::nearbyint(Linienbreite / 2.0);
  std::size_t treffer = 255;
  for (std::size_t k = 0; k < ElementAnzahl(); ++k)
    if (StreckenAbstand(Items[k].Fuss.Position, Items[k].Spitze.Position, p) <= toleranz)
      treffer = k;
  // 255 stands for no hit; item indices stay below it, as the count is limited to
  // `GroessteVektorzahl`.
  if (treffer == 255) return 255;
  Ausgewaehlt = 1;
  MarkenAusradieren(dc);
  Zeichnen(dc);
  return static_cast<std::uint8_t>(treffer);
}

bool TReihenvektor::ImRechteck(DC& dc, const TRechteck& band) {
  // The band is normalised, since a band dragged up or left has its corners reversed.
  const TRechteck r = RechteckAusPunkten(band.left, band.top, band.right, band.bottom);
  bool drinnen = false;
  // The call comes before `||` so every item inside is marked, not only the first.
  for (TElt_Item& item : Items) drinnen = item.ImRechteck(r) || drinnen;
  if (!drinnen) {
    NullpunktP1Gewaehlt = 0;
    NullpunktP2Gewaehlt = 0;
    return false;
  }
  P1Start = P1;
  P2Start = P2;
  P3Start = P3;
  Ausgewaehlt = 1;
  MarkenZeichnen(dc);
  auto nullpunktDrinnen = [&r](const TPunktverbindung& v) {
    // A zero point is selected with the element only when it is its own point and lies in the
    // band.
    return reihe::HatAbsolutenEigennullpunkt(v) &&
           PunktInnerhalb(TPunkt{v.NullpunktX, v.NullpunktY}, r);
  };
  NullpunktP1Gewaehlt = nullpunktDrinnen(*VerbindungP1) ? 1 : 0;
  NullpunktP2Gewaehlt = nullpunktDrinnen(*VerbindungP3) ? 1 : 0;
  return true;
}

bool TReihenvektor::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  if (!Ausgewaehlt) {
    NullpunktP1Gewaehlt = 0;
    NullpunktP2Gewaehlt = 0;
    return false;
  }
  TRechteck griff;
  // The first foot is tested first, then the end tip, then P3; the first hit takes the pick and
  // clears the others.
  PunktmarkenRechteck(Items[0].Fuss.Position, griff);
  if (PunktInnerhalb(p, griff)) {
    P1Gewaehlt = 1;
    P2Gewaehlt = P3Gewaehlt = 0;
    P1Start = P1;
    NullpunktP2Gewaehlt = 0;
    if (reihe::HatAbsolutenEigennullpunkt(*VerbindungP1)) NullpunktP1Gewaehlt = 1;
    punkt = &P1;
    werkzeug = 2;
    return true;
  }
  PunktmarkenRechteck((Vektorkette ? Items.back() : Items[0]).Spitze.Position, griff);
  if (PunktInnerhalb(p, griff)) {
    P2Gewaehlt = 1;
    P1Gewaehlt = P3Gewaehlt = 0;
    P2Start = P2;
    NullpunktP1Gewaehlt = NullpunktP2Gewaehlt = 0;
    punkt = &P2;
    werkzeug = 2;
    return true;
  }
  PunktmarkenRechteck(P3, griff);
  // P3 can only be picked in the row layout.
  if (!Vektorkette && PunktInnerhalb(p, griff)) {
    P3Gewaehlt = 1;
    P1Gewaehlt = P2Gewaehlt = 0;
    P3Start = P3;
    NullpunktP1Gewaehlt = 0;
    if (reihe::HatAbsolutenEigennullpunkt(*VerbindungP3)) NullpunktP2Gewaehlt = 1;
    punkt = &P3;
    werkzeug = 2;
    return true;
  }
  NullpunktP1Gewaehlt = 0;
  NullpunktP2Gewaehlt = 0;
  return false;
}

void TReihenvektor::Begrenzung(TRechteck& r) const {
  // The union of all items' rectangles, those beyond the current count included.
  Items[0].Begrenzung(r);
  for (std::size_t k = 1; k < ElementAnzahl(); ++k) {
    TRechteck b;
    Items[k].Begrenzung(b);
    const TRechteck a = r;
    RechteckVereinigen(a, b, r);
  }
}

// ---- Drawing ----

void TReihenvektor::Vektorzeichnen(DC& dc, const TElt_Item& item, bool alt, TFarbe farbe) {
  const TElt_Punkt& f = item.Fuss;
  const TElt_Punkt& s = item.Spitze;
  // With `alt` the last step's positions are drawn, which is how old vectors are erased.
  VektorZeichnen(dc, alt ? f.AltePosition : f.Position, alt ? s.AltePosition : s.Position,
                 Linienbreite, farbe, FussZeichnen != 0, SpitzeZeichnen != 0);
}

// The foot and tip line segments from item k - 1 to item k.
void TReihenvektor::Segmente(DC& dc, std::size_t k, bool alt, bool radieren) {
  // Needs k of at least 1; item k - 1 is read.
  auto lage = [alt](const TElt_Punkt& p) { return alt ? p.AltePosition : p.Position; };
  if (FussZuFuss && FFBreite >= 1)
    LinieZeichnen(dc, lage(Items[k - 1].Fuss), lage(Items[k].Fuss),
                  radieren ? reihe::Grundfarbe() : FFFarbe, FFBreite);
  if (SpitzeZuSpitze && SSBreite >= 1)
    LinieZeichnen(dc, lage(Items[k - 1].Spitze), lage(Items[k].Spitze),
                  radieren ? reihe::Grundfarbe() : SSFarbe, SSBreite);
}

void TReihenvektor::LinienZeichnen(DC& dc) {
  // Only the shown items are joined, while erasing goes over every item.
  for (std::size_t k = 1; k < std::min<std::size_t>(Anzahl, ElementAnzahl()); ++k)
    Segmente(dc, k, false, false);
}

void TReihenvektor::LinienAusradieren(DC& dc) {
  for (std::size_t k = 1; k < ElementAnzahl(); ++k) Segmente(dc, k, false, true);
}

void TReihenvektor::ResultierendeZeichnen(DC& dc) {
  // Only a chain with a resultant enabled draws one, from the first foot to the last shown tip.
  if (!Vektorkette || !ResVektor) return;
  Stiftbreite = ResBreite;
  VektorZeichnen(dc, Items[0].Fuss.Position,
                 Items[std::min<std::size_t>(Anzahl, ElementAnzahl()) - 1].Spitze.Position,
                 ResBreite, ResFarbe, FussZeichnen != 0, SpitzeZeichnen != 0);
}

void TReihenvektor::ResultierendeAusradieren(DC& dc) {
  if (!Vektorkette || !ResVektor) return;
  Stiftbreite = ResBreite;
  VektorZeichnen(dc, Items[0].Fuss.Position,
                 Items[std::min<std::size_t>(Anzahl, ElementAnzahl()) - 1].Spitze.Position,
                 ResBreite, reihe::Grundfarbe(), FussZeichnen != 0, SpitzeZeichnen != 0);
}

void TReihenvektor::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  // The pen is set again after each part, since the resultant changes the pen width.
  RendererstiftSetzen(*this);
  LinienZeichnen(dc);
  const bool bild = !Spitzenbilddatei.empty() && SpitzenbildGeladen();
  for (std::size_t k = 0; k < std::min<std::size_t>(Anzahl, ElementAnzahl()); ++k) {
    // Vectors in the erasing colour would be invisible and are skipped.
    if (Linienfarbe != reihe::Grundfarbe()) Vektorzeichnen(dc, Items[k], false, Linienfarbe);
    if (bild) {
      const TPunkt s = Items[k].Spitze.Position;
      // The tip picture's corner sits at the tip plus the picture origin.
      BitmapTransparentKopieren(dc, KoordinateRunden(std::int64_t{s.x} + UrsprungX),
                                KoordinateRunden(std::int64_t{s.y} + UrsprungY), FarbeWeiss,
                                Spitzenbild);
    }
  }
  RendererstiftSetzen(*this);
  ResultierendeZeichnen(dc);
  RendererstiftSetzen(*this);
  if (Ausgewaehlt) MarkenZeichnen(dc);
  if (NullpunktP1Gewaehlt) NullpunktLinienZeichnen(dc, 2);
  if (NullpunktP2Gewaehlt) NullpunktLinienZeichnen(dc, 3);
}

void TReihenvektor::Ausradieren(DC& dc) {
  if (!Sichtbar) return;
  RendererstiftSetzen(*this);
  LinienAusradieren(dc);
  ResultierendeAusradieren(dc);
  RendererstiftSetzen(*this);
  // Picture areas are covered with white only when drawing is not buffered.
  const bool bild = !Spitzenbilddatei.empty() && SpitzenbildGeladen() && !GepuffertZeichnen();
  for (const TElt_Item& item : Items) {
    if (Linienfarbe != reihe::Grundfarbe()) Vektorzeichnen(dc, item, false, reihe::Grundfarbe());
    if (bild) {
      const TPunkt s = item.Spitze.Position;
      const std::int32_t x = KoordinateRunden(std::int64_t{s.x} + UrsprungX);
      const std::int32_t y = KoordinateRunden(std::int64_t{s.y} + UrsprungY);
      dc.fillRect({x, y, KoordinateRunden(std::int64_t{x} + Spitzenbild.width()),
                   KoordinateRunden(std::int64_t{y} + Spitzenbild.height())},
                  gdi::Brush(FarbeWeiss));
    }
  }
  MarkenAusradieren(dc);
}

// Everything drawn at the last step is erased before anything is drawn anew, lines before
// vectors as `Zeichnen` has them: an old vector erased after a new one was drawn would cut it.
// The lines go in both layouts, since a chain whose feet have not been joined yet shows them.
void TReihenvektor::Bewegen(DC& dc) {
  if (!Sichtbar) return;
  // With both P1 and P2 fixed nothing moves between steps, so nothing is redrawn.
  if (VerbindungP1->Art == vaFixiert && VerbindungP2->Art == vaFixiert) return;
  // A stamp with a mask leaves the old positions standing, so its trail stays.
  const bool radieren = !(Stempel && Stempelmaske);
  const std::size_t n = ElementAnzahl();
  const std::size_t neu = std::min<std::size_t>(Anzahl, n);
  const std::size_t alt = std::min<std::size_t>(AnzahlAlt, n);
  const TFarbe grund = reihe::Grundfarbe();
  const bool vektoren = Linienfarbe != grund;
  auto resultierende = [&](bool vorher, TFarbe farbe, std::size_t bis) {
    Stiftbreite = ResBreite;
    VektorZeichnen(dc, vorher ? Items[0].Fuss.AltePosition : Items[0].Fuss.Position,
                   vorher ? Items[bis - 1].Spitze.AltePosition : Items[bis - 1].Spitze.Position,
                   ResBreite, farbe, FussZeichnen != 0, SpitzeZeichnen != 0);
    RendererstiftSetzen(*this);
  };
  RendererstiftSetzen(*this);
  if (radieren) {
    // The old resultant and items up to the old count are erased at their old positions before the
    // new ones are drawn up to the new count.
    if (Vektorkette && ResVektor && alt > 0) resultierende(true, grund, alt);
    for (std::size_t k = 0; k < alt; ++k) {
      if (k >= 1) Segmente(dc, k, true, true);
      if (vektoren) Vektorzeichnen(dc, Items[k], true, grund);
    }
  }
  for (std::size_t k = 1; k < neu; ++k) Segmente(dc, k, false, false);
  if (vektoren)
    for (std::size_t k = 0; k < neu; ++k) Vektorzeichnen(dc, Items[k], false, Linienfarbe);
  if (Vektorkette && ResVektor && neu > 0) resultierende(false, ResFarbe, neu);
}

// ---- Tip picture ----

void TReihenvektor::SpitzenbildLaden() {
  // The picture is cleared first, so a failed load leaves none.
  Spitzenbild = gdi::Bitmap();
  if (Tempverzeichnis.empty()) return;
  // A damaged or oversized picture counts as none.
  SpitzenbildSetzen(GepacktesBildLaden(Spitzenbilddateiname()));
}

void TReihenvektor::SpitzenbildSetzen(gdi::Bitmap bild) {
  Spitzenbild = std::move(bild);
  // The stored size changes only for a loaded picture; a null one keeps the last size.
  if (Spitzenbild.isNull()) return;
  SpitzenbildBreite = static_cast<std::int16_t>(Spitzenbild.width());
  SpitzenbildHoehe = static_cast<std::int16_t>(Spitzenbild.height());
}

void TReihenvektor::SpitzenbildSpiegeln(bool aktuellH, bool aktuellV) {
  if (!SpitzenbildGeladen()) return;
  // Each axis is flipped only when the wanted state differs from the current one. Worked: an
  // unmirrored picture with `SpiegelnH` set is flipped horizontally, a mirrored one with it set is
  // left alone.
  const bool h = aktuellH != (SpiegelnH != 0), v = aktuellV != (SpiegelnV != 0);
  if (h || v) Spitzenbild = gdi::Bitmap(Spitzenbild.image().mirrored(h, v));
  GespiegeltH = SpiegelnH;
  GespiegeltV = SpiegelnV;
}

// ---- Cloning ----

std::unique_ptr<TAnimationselement> TReihenvektor::Klonen() const {
  auto k = std::make_unique<TReihenvektor>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  k->VerbindungP2->Art = vaAbsolut;
  // The row vector's own fields are copied over the default four-item clone; P3's connection is
  // copied with its stored fields.
  static_cast<TReihenvektorFelder&>(*k) = *this;
  k->AnzahlText = reihe::Kurz20(AnzahlText);
  k->VerbindungP3->FelderUebernehmen(*VerbindungP3);
  k->P3Start = k->P3Alt = P3;
  for (TElt_Item& item : k->Items) {
    // Each point of the clone starts with start, old and real positions equal to its current pixel
    // position.
    item.Fuss = TElt_Punkt(item.Fuss.Position);
    item.Spitze = TElt_Punkt(item.Spitze.Position);
  }
  k->Anzahl = k->AnzahlAlt = k->StartAnzahl = static_cast<std::uint8_t>(k->ElementAnzahl());
  if (!Spitzenbilddatei.empty() && !Tempverzeichnis.empty()) {
    // The clone's own temp file, as for the user picture.
    ArbeitskopieAnlegen(Spitzenbilddateiname(), k->Spitzenbilddateiname());
    k->SpitzenbildLaden();
    // A freshly loaded picture is treated as unmirrored, so the clone's mirror settings are
    // applied to it.
    k->SpitzenbildSpiegeln(false, false);
  }
  return k;
}

}  // namespace qubra
