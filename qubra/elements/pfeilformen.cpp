/*
 * Implements the arrow-like kinds: the two wide arrows on TBreitpfeilBasis, the vector, the spring
 * and the rectangle chain, plus the drag extent. A wide arrow recomputes its width on each move
 * from a bound value, a constant or the variable text, times factor and scale. It keeps that width
 * in Breite so that the next erase covers what was drawn. VariablenBinden looks up addresses in
 * the output values, which AbsolutRelativBerechnen and NachlaeuferBerechnen turn into counts or
 * points. The chain derives its link geometry during every full drawing and remembers the drawn
 * count for its erase.
 */
#include "qubra/elements/pfeilformen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/text/shortstring.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"

namespace qubra {

namespace gdi = platform::gdi;
using platform::Real48;

namespace {

// Nearest integer, halves to even, held to int32.
std::int32_t GesaettigtGerundet(double v) {
  // NaN gives 0, and values beyond int32 give the nearest limit. Under the default rounding mode,
  // 2.5 becomes 2, 3.5 becomes 4 and 1e12 becomes 2147483647.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, double{std::numeric_limits<std::int32_t>::min()},
                 double{std::numeric_limits<std::int32_t>::max()});
  return static_cast<std::int32_t>(std::nearbyint(v));
}

std::string Kurztext20(const std::string& s) {
  // The round trip through the 20-character short string cuts anything longer.
  return platform::ShortString<20>::fromUtf8(s).toUtf8();
}

// A small rectangle around the click: a hit region needs no pixel beyond it.
gdi::Rect Klickumgebung(TPunkt p) {
  // The sums are formed in 64 bits so that a click at the int32 edge cannot overflow; the
  // rectangle spans p.x-1 to p.x+2.
  return {Int32(std::int64_t{p.x} - 1), Int32(std::int64_t{p.y} - 1), Int32(std::int64_t{p.x} + 2),
          Int32(std::int64_t{p.y} + 2)};
}

gdi::Point AlsGdiPunkt(TPunkt p) { return {p.x, p.y}; }

}  // namespace

// ---- Wide arrows (16 and 22) ----

std::int32_t TBreitpfeilBasis::BreiteBerechnen() const {
  double v;
  // A bound value comes first; without one, the constant name gives 1 and any other text is read
  // as a number.
  if (BreiteWert)
    v = Real48::fromBytes(BreiteWert).toDouble();
  else if (BreiteVariable == KonstantEins)
    v = 1;
  else
    v = TextAlsZahl(BreiteVariable);
  // The product is taken in R48 arithmetic and then rounded; for example, value 3, factor 2 and
  // scale 1.5 give 9.
  const R48 breite = R48(v) * R48(BreiteFaktor.toDouble()) * R48(BreiteSkala.toDouble());
  return GesaettigtGerundet(breite.wert());
}

void TBreitpfeilBasis::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  RendererstiftSetzen(*this);
  // Draws at Breite, the width last set in Bewegen, so a later erase at Breite covers it.
  Pfeilzeichnen(dc, Fuellfarbe, Linienfarbe, Breite.toDouble());
  MarkenNachDerForm(*this, dc);
}

void TBreitpfeilBasis::Ausradieren(DC& dc) {
  RadierstiftSetzen(*this);
  // Erases at the edit width and sets Breite back to it, so the next Zeichnen draws the edited
  // shape.
  Pfeilzeichnen(dc, FarbeWeiss, FarbeWeiss, Editierbreite);
  Breite = Real48::fromDouble(Editierbreite);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

void TBreitpfeilBasis::Bewegen(DC& dc) {
  if (!Sichtbar) return;
  // The renderer pen is set once, for both the erase and the new drawing below.
  RendererstiftSetzen(*this);
  const TPunkt neu1 = P1, neu2 = P2;
  // The old points come back first so that the erase uses the place last drawn.
  P1 = P1Alt;
  P2 = P2Alt;
  // With both points fixed, the arrow stays at its old points and is drawn over itself at the new
  // width without erasing. Breite keeps that width only when FesteBreiteMerken says so.
  if (VerbindungP1->Art == vaFixiert && VerbindungP2->Art == vaFixiert) {
    const std::int32_t breite = BreiteBerechnen();
    if (FesteBreiteMerken()) Breite = Real48::fromDouble(breite);
    Pfeilzeichnen(dc, Fuellfarbe, Linienfarbe, breite);
    return;
  }
  // Unless drawing is buffered or stamped, the old outline is painted white at the old width.
  if (!GepuffertZeichnen() && (Stempel & Stempelmaske) == 0)
    Pfeilzeichnen(dc, FarbeWeiss, FarbeWeiss, Breite.toDouble());
  P1 = neu1;
  P2 = neu2;
  // Breite is updated before drawing so that the next erase uses the width drawn now.
  Breite = Real48::fromDouble(BreiteBerechnen());
  Pfeilzeichnen(dc, Fuellfarbe, Linienfarbe, Breite.toDouble());
}

std::uint8_t TBreitpfeilBasis::Treffer(DC& dc, TPunkt p) {
  bool getroffen = false;
  try {
    // The width is at least 1, and the region is built only around the click.
    getroffen = Pfeilregion(std::max(Editierbreite, 1), Klickumgebung(p)).contains(p.x, p.y);
  } catch (const ERangeError&) {
    // An arrow too large for the coordinates (a damaged file) is not hit.
  }
  return Abstandstreffer(*this, dc, getroffen);
}

void TBreitpfeilBasis::Begrenzung(TRechteck& r) const {
  try {
    // The bounds are taken at the edit width within the region's limit rectangle; when that
    // throws, the base's bounds are used.
    const gdi::Rect b = Pfeilregion(Editierbreite, gdi::Region::kLimit).bounds();
    r = TRechteck{b.left, b.top, b.right, b.bottom};
  } catch (const ERangeError&) {
    TAnimationselement::Begrenzung(r);
  }
}

void TBreitpfeilBasis::StartzustandMerken() {
  TAnimationselement::StartzustandMerken();
  // Each run starts with scale 1, so the factor and the variable alone decide the first width.
  BreiteSkala = Real48::fromDouble(1.0);
}

void TBreitpfeilBasis::StartzustandWiederherstellen() {
  TAnimationselement::StartzustandWiederherstellen();
  Breite = Real48::fromDouble(Editierbreite);
}

void TBreitpfeilBasis::EditiermodusBeginnen() { Breite = Real48::fromDouble(Editierbreite); }

void TBreitpfeilBasis::VariablenBinden() {
  TAnimationselement::VariablenBinden();
  // Cleared first, so without output values BreiteBerechnen falls back to the constant or the
  // text.
  BreiteVariablenNummer = 0;
  BreiteWert = nullptr;
  if (!Ausgabewerte) return;
  BreiteVariablenNummer = static_cast<std::int16_t>(Ausgabewerte->VariablenIndex(BreiteVariable));
  BreiteWert = Ausgabewerte->AdresseVon(BreiteVariable);
}

void TBreitpfeilBasis::KlonfelderKopieren(TBreitpfeilBasis& kopie) const {
  GrunddatenKopieren(&kopie);
  kopie.Laenge = Laenge;
  kopie.BreiteFaktor = BreiteFaktor;
  kopie.Editierbreite = Editierbreite;
  // The name is cut to 20 characters on copy.
  kopie.BreiteVariable = Kurztext20(BreiteVariable);
  kopie.Drehpunkt = Drehpunkt;
}

TBreitpfeil::TBreitpfeil(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                         bool ausgewaehlt, TElementfenster* fenster)
    : TBreitpfeilBasis(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etBreitpfeil;
  ImBildhintergrund = 0;
}

void TBreitpfeil::Pfeilzeichnen(DC& dc, TFarbe fuellfarbe, TFarbe linienfarbe, double breite) {
  BreitpfeilZeichnen(dc, P1, P2, fuellfarbe, linienfarbe, Drehpunkt != 0, Laenge.toDouble(),
                     breite);
}

gdi::Region TBreitpfeil::Pfeilregion(double breite, const gdi::Rect& grenze) const {
  return BreitpfeilRegion(P1, P2, Drehpunkt != 0, Laenge.toDouble(), breite, grenze);
}

void TBreitpfeil::AbsolutRelativBerechnen() { P1AbsolutRelativBerechnen(*this); }

void TBreitpfeil::NachlaeuferBerechnen() {
  // When the guard is not free, nothing is recomputed.
  const TBerechnungswache b(*this);
  if (!b.frei()) return;
  const TPunktverbindung& v1 = *VerbindungP1;
  // A follower P1 first needs its reference computed, then point 0 itself.
  if (v1.Art == vaNachlaeufer) {
    BezugZuerstBerechnen(*this, v1);
    PunktNeuBerechnen(*this, 0);
  }
  // The tip: the components at a hundred times the fixed scale, then relative to P1 on each
  // axis with a factor, else where the previous step left it.
  TPunktverbindung& v2 = *VerbindungP2;
  // The scales are raised a hundredfold only for this one PunktBerechnen and divided back right
  // after, so the connection keeps its own scale afterwards.
  const Real48 xSkala = v2.XSkala, ySkala = v2.YSkala;
  v2.XSkala = Real48::fromDouble(xSkala.toDouble() * 100);
  v2.YSkala = Real48::fromDouble(ySkala.toDouble() * 100);
  v2.PunktBerechnen(P2);
  v2.XSkala = Real48::fromDouble(v2.XSkala.toDouble() / 100);
  v2.YSkala = Real48::fromDouble(v2.YSkala.toDouble() / 100);
  // With a nonzero factor, the computed value is an offset from P1: 30 with P1.x = 100 gives 130.
  // With factor 0, the tip keeps its old coordinate from P2Alt.
  P2.x = v2.XFaktor.toDouble() != 0 ? KoordinateVersetzt(P2.x, P1.x) : P2Alt.x;
  P2.y = v2.YFaktor.toDouble() != 0 ? KoordinateVersetzt(P2.y, P1.y) : P2Alt.y;
}

void TBreitpfeil::StartzustandMerken() {
  TBreitpfeilBasis::StartzustandMerken();
  // Both axes of the tip get fixed scaling when the start state is stored.
  VerbindungP2->XSkalierung = saFest;
  VerbindungP2->YSkalierung = saFest;
}

std::unique_ptr<TAnimationselement> TBreitpfeil::Klonen() const {
  auto k = std::make_unique<TBreitpfeil>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  KlonfelderKopieren(*k);
  return k;
}

TBreitpfeilNeu::TBreitpfeilNeu(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                               bool ausgewaehlt, TElementfenster* fenster)
    : TBreitpfeilBasis(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etBreitpfeilNeu;
  ImBildhintergrund = 0;
}

void TBreitpfeilNeu::Pfeilzeichnen(DC& dc, TFarbe fuellfarbe, TFarbe linienfarbe, double breite) {
  BreitpfeilNeuZeichnen(dc, P1, P2, fuellfarbe, linienfarbe, Drehpunkt != 0, LaengeFest != 0,
                        Laenge.toDouble(), breite);
}

gdi::Region TBreitpfeilNeu::Pfeilregion(double breite, const gdi::Rect& grenze) const {
  return BreitpfeilNeuRegion(P1, P2, Drehpunkt != 0, LaengeFest != 0, Laenge.toDouble(), breite,
                             grenze);
}

std::unique_ptr<TAnimationselement> TBreitpfeilNeu::Klonen() const {
  auto k = std::make_unique<TBreitpfeilNeu>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  KlonfelderKopieren(*k);
  k->LaengeFest = LaengeFest;
  return k;
}

// ---- Vector (17) ----

TVektor::TVektor(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                 TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etVektor;
  ImBildhintergrund = 0;
  // The tip gets an absolute connection anchored at P1, with P1 as its zero point and both factors
  // 0.
  TPunktverbindung& v = *VerbindungP2;
  v.Art = vaAbsolut;
  v.AutoNullpunkt = 0;
  // The place the element takes when it is appended to its window.
  v.BezugIndex = static_cast<std::int16_t>(fenster ? fenster->Elemente().Anzahl() : 0);
  v.BezugPunkt = 0;
  v.BezugSetzen(Anker, &P1);
  v.NullpunktX = Auf16Bit(P1.x);
  v.NullpunktY = Auf16Bit(P1.y);
  v.XFaktor = Real48::fromDouble(0.0);
  v.YFaktor = Real48::fromDouble(0.0);
}

namespace {

// Style 2 is the filled double arrow; any other value draws the thin vector, with its foot
// unless the style is 1.
void VektorForm(DC& dc, const TVektor& v, TFarbe fuellfarbe, TFarbe linienfarbe) {
  if (v.Pfeilart == 2)
    DoppelvektorZeichnen(dc, v.P1, v.P2, fuellfarbe, linienfarbe);
  else
    VektorZeichnen(dc, v.P1, v.P2, v.Linienbreite, linienfarbe, v.Pfeilart != 1, true);
}

}  // namespace

void TVektor::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  RendererstiftSetzen(*this);
  VektorForm(dc, *this, Fuellfarbe, Linienfarbe);
  MarkenNachDerForm(*this, dc);
}

void TVektor::Ausradieren(DC& dc) {
  RadierstiftSetzen(*this);
  // The erase repeats the same form in white, including the inside of the filled double arrow.
  VektorForm(dc, *this, FarbeWeiss, FarbeWeiss);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::uint8_t TVektor::Treffer(DC& dc, TPunkt p) {
  bool getroffen;
  // The filled double arrow is hit by its region; the thin forms are hit within less than 2 pixels
  // of P1-P2.
  if (Pfeilart == 2) {
    try {
      getroffen = VektorRegion(P1, P2, Klickumgebung(p)).contains(AlsGdiPunkt(p));
    } catch (const ERangeError&) {
      getroffen = false;
    }
  } else {
    getroffen = StreckenAbstand(P1, P2, p) < 2.0;
  }
  return Abstandstreffer(*this, dc, getroffen);
}

std::unique_ptr<TAnimationselement> TVektor::Klonen() const {
  auto k = std::make_unique<TVektor>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  // Pfeilart is not base data and is copied separately.
  k->Pfeilart = Pfeilart;
  return k;
}

// ---- Spring (18) ----

TFeder::TFeder(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
               TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etFeder;
}

void TFeder::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  RendererstiftSetzen(*this);
  FederZeichnen(dc, P1, P2, Linienfarbe, Striche, Breite);
  MarkenNachDerForm(*this, dc);
}

void TFeder::Ausradieren(DC& dc) {
  RadierstiftSetzen(*this);
  FederZeichnen(dc, P1, P2, FarbeWeiss, Striche, Breite);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::uint8_t TFeder::Treffer(DC& dc, TPunkt p) {
  // Any point closer to the axis than Breite counts, so the hit band grows with the spring's
  // width.
  return Abstandstreffer(*this, dc, StreckenAbstand(P1, P2, p) < Breite);
}

std::unique_ptr<TAnimationselement> TFeder::Klonen() const {
  auto k = std::make_unique<TFeder>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  // Copies all spring fields at once through the TFederFelder part of the clone.
  static_cast<TFederFelder&>(*k) = *this;
  return k;
}

// ---- Rectangle chain (19) ----

TRechteckkette::TRechteckkette(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                               bool ausgewaehlt, TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etRechteckkette;
  KettenLiniendicke = 1;
}

std::int32_t TRechteckkette::Gliederzahl() const {
  // Keeps the count within 0 to GroessteGliederzahl, whatever a file or a bound value put into
  // Anzahl.
  return std::clamp(Anzahl, 0, GroessteGliederzahl);
}

void TRechteckkette::GliederBerechnen() {
  // Without links the geometry is that of one link.
  const R48 n(std::max(Gliederzahl(), 1));
  // The differences are formed in 64 bits, since P2 minus P1 can exceed int32.
  const R48 dx(static_cast<double>(std::int64_t{P2.x} - P1.x));
  const R48 dy(static_cast<double>(std::int64_t{P2.y} - P1.y));
  // Example: P1 (0,0), P2 (300,400) and 5 links give l = 500, a link length of round(500 × 0.6666
  // / 5) = 67 and half steps 30 and 40. The automatic width is round(23.45) = 23, and the
  // automatic line is round(√23 × 0.5) = 2.
  const R48 l = Wurzel(dx * dx + dy * dy);
  Rechtecklaenge = GesaettigtGerundet((l * R48(0.6666) / n).wert());
  // Half steps above 5e10 become 0, which puts every link centre at P1.
  auto halbschritt = [](R48 v) {
    return Real48::fromDouble(v.wert() <= 5e10 ? v.wert() : 0.0);  // NaN fails the test too
  };
  HalbschrittX = halbschritt(dx / n * R48(0.5));
  HalbschrittY = halbschritt(dy / n * R48(0.5));
  if (RechteckbreiteAuto)
    Rechteckbreite = std::max(GesaettigtGerundet((R48(Rechtecklaenge) * R48(0.35)).wert()), 2);
  if (LiniendickeAuto) {
    // A negative width (a damaged file) has the root 0.
    const std::int32_t dicke =
        std::max(GesaettigtGerundet((Wurzel(R48(Rechteckbreite)) * R48(0.5)).wert()), 1);
    KettenLiniendicke = static_cast<std::int16_t>(std::min(dicke, 32767));
  }
  // The length factor applies last, after width and line thickness come from the unscaled length,
  // so it changes only the links' length.
  Rechtecklaenge = GesaettigtGerundet((R48(Laengenfaktor.toDouble()) * R48(Rechtecklaenge)).wert());
}

void TRechteckkette::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  // The chain's line is always solid, whatever the style says; its thickness is the one of this
  // geometry, so that the erase after it covers what was drawn.
  GliederBerechnen();
  Stiftart = 0;
  // Only the low byte reaches the pen; for example, 300 gives 44.
  Stiftbreite = KettenLiniendicke & 0xFF;
  // Remembered so that the erase covers exactly the links drawn now.
  gezeichnet_ = Gliederzahl();
  RechteckketteZeichnen(dc, P1, P2, Fuellfarbe, Linienfarbe, HalbschrittX.toDouble(),
                        HalbschrittY.toDouble(), gezeichnet_, Rechtecklaenge, Rechteckbreite);
  MarkenNachDerForm(*this, dc);
}

void TRechteckkette::Ausradieren(DC& dc) {
  // Solid like the drawing, whatever the style: an erase without outline would leave the line
  // and the links' edges behind.
  Stiftart = 0;
  // One pixel wider than the drawing, so the white line covers its edges.
  Stiftbreite = (KettenLiniendicke & 0xFF) + 1;
  // A count that changed since (a run step) must not leave links of the last drawing behind.
  const std::int32_t glieder = gezeichnet_ >= 0 ? gezeichnet_ : Gliederzahl();
  // Half steps and sizes are those of the last GliederBerechnen, since the erase does not
  // recompute them.
  RechteckketteZeichnen(dc, P1, P2, FarbeWeiss, FarbeWeiss, HalbschrittX.toDouble(),
                        HalbschrittY.toDouble(), glieder, Rechtecklaenge, Rechteckbreite);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::uint8_t TRechteckkette::Treffer(DC& dc, TPunkt p) {
  // Within half the link width plus half the line from the axis, the link centres are checked;
  // further out, only the line test remains.
  const double d = StreckenAbstand(P1, P2, p);
  const std::int32_t h = KettenLiniendicke / 2;
  bool glied = false;
  if (d <= Rechteckbreite * 0.5 + h) {
    const double hl = Rechtecklaenge * 0.5, hb = Rechteckbreite * 0.5;
    const double reichweite = std::sqrt(hl * hl + hb * hb) + h;
    const R48 sx(HalbschrittX.toDouble()), sy(HalbschrittY.toDouble());
    // Link i has its centre at P1 plus (2i+1) half steps: with half steps 30 and 40, link 0 is at
    // (30,40) and link 1 at (90,120). A point within half the link's diagonal plus half the line
    // hits.
    for (std::int32_t i = 0; i < Gliederzahl() && !glied; ++i) {
      const R48 k(2.0 * i + 1);
      const TPunkt m{GesaettigtGerundet((sx * k + R48(P1.x)).wert()),
                     GesaettigtGerundet((sy * k + R48(P1.y)).wert())};
      glied = PunktAbstand(m, p) <= reichweite;
    }
  }
  // The axis line itself counts within its thickness plus 1.
  return Abstandstreffer(*this, dc, glied || d < KettenLiniendicke + 1);
}

void TRechteckkette::AbsolutRelativBerechnen() {
  TAnimationselement::AbsolutRelativBerechnen();
  if (!AnzahlWert) return;
  // Limited before the conversion: any real gives a count of 0 to 250.
  const double wert =
      std::clamp(Real48::fromBytes(AnzahlWert).toDouble(), 0.0, double{GroessteGliederzahl});
  Anzahl = GesaettigtGerundet(wert);
}

void TRechteckkette::StartzustandMerken() {
  TAnimationselement::StartzustandMerken();
  StartAnzahl = Anzahl;
}

void TRechteckkette::StartzustandWiederherstellen() {
  TAnimationselement::StartzustandWiederherstellen();
  Anzahl = StartAnzahl;
}

void TRechteckkette::VariablenBinden() {
  TAnimationselement::VariablenBinden();
  // Unbound first, so a text that names no variable leaves Anzahl as it is.
  AnzahlWert = nullptr;
  // i is the bound variable's number; 0 means none is named.
  const int i = GebundeneVariable(Ausgabewerte, AnzahlText);
  if (i == 0) return;
  TIndexliste indizes{};
  TAusgabeWerte::IndizesLesen(AnzahlText, indizes);
  // The first subscript that names N stands for the array's lower bound in its dimension.
  const std::string_view text = std::string_view(AnzahlText).substr(0, AnzahlText.find('='));
  const auto auf = text.find('[');
  if (auf != std::string_view::npos) {
    std::string_view rest = text.substr(auf + 1);
    rest = rest.substr(0, rest.find(']'));
    // Only the first subscript containing N or n, anywhere in it, is replaced; the other
    // subscripts keep the values IndizesLesen read.
    for (std::size_t k = 0; k < indizes.size() && !rest.empty(); ++k) {
      const auto komma = rest.find(',');
      const std::string_view teil = rest.substr(0, komma);
      if (teil.find_first_of("Nn") != std::string_view::npos) {
        TIndexliste untergrenzen{};
        Ausgabewerte->Untergrenzen(i, untergrenzen);
        indizes[k] = untergrenzen[k];
        break;
      }
      if (komma == std::string_view::npos) break;
      rest = rest.substr(komma + 1);
    }
  }
  // AbsolutRelativBerechnen reads the count from this element's address.
  AnzahlWert = Ausgabewerte->ElementAdresseIndiziert(i, indizes);
}

std::unique_ptr<TAnimationselement> TRechteckkette::Klonen() const {
  auto k = std::make_unique<TRechteckkette>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  k->Rechteckbreite = Rechteckbreite;
  k->Rechtecklaenge = Rechtecklaenge;
  k->Anzahl = Anzahl;
  k->RechteckbreiteAuto = RechteckbreiteAuto;
  k->LiniendickeAuto = LiniendickeAuto;
  k->Kettenbyte = Kettenbyte;
  k->Laengenfaktor = Laengenfaktor;
  // Cut to 20 characters, like the wide arrows' variable name.
  k->AnzahlText = Kurztext20(AnzahlText);
  return k;
}

// ---- Editing ----

std::int32_t Ziehausdehnung(const TAnimationselement& e) {
  // The spring's width, the chain's link width, or the new wide arrow's fixed Laenge or P1-P2
  // distance, rounded; every other kind gives 0.
  if (const auto* f = dynamic_cast<const TFeder*>(&e)) return f->Breite;
  if (const auto* k = dynamic_cast<const TRechteckkette*>(&e)) return k->Rechteckbreite;
  if (const auto* b = dynamic_cast<const TBreitpfeilNeu*>(&e))
    return GesaettigtGerundet(b->LaengeFest ? b->Laenge.toDouble() : PunktAbstand(b->P1, b->P2));
  return 0;
}

}  // namespace qubra
