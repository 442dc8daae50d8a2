/*
 * Draws, erases, hit-tests and clones the clock, text and scale elements, plus the free helpers
 * that work out a scale's division. The clock draws a face around P1, and its follower step moves
 * P2 to the hand end taken from P2's connection. The text element writes at P1 and moves P2 to
 * match the drawn extent. The scale looks up its reference element by name in BezugAktualisieren
 * and keeps that element's anchor token. At each drawing it resolves the reference's absolut
 * connection again and reads its scale and zero point to place the axis, ticks and labels. In a
 * core window the first drawing fixes the division through TeilungFest, and
 * StartzustandWiederherstellen releases it.
 */
#include "qubra/elements/uhrtextskala.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdi/devicecontext.h"
#include "platform/text/shortstring.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"

namespace qubra {

namespace gdi = platform::gdi;

// ---- Clock (23) ----

TUhr::TUhr(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
           TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etUhr;
  // The hand length is fixed here from the constructor's points; NachlaeuferBerechnen later moves
  // P2 and keeps this length.
  Zeigerlaenge = Kreisradius(p1, p2);
  VerbindungP2->XVariable = "*";
  ImBildhintergrund = 0;
}

void TUhr::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  RendererstiftSetzen(*this);
  UhrZeichnen(dc, P1, P2, Zeigerlaenge, Fuellfarbe, Linienfarbe);
  MarkenNachDerForm(*this, dc);
}

void TUhr::Ausradieren(DC& dc) {
  RadierstiftSetzen(*this);
  // Erasing draws the same face again in white, outline and fill, so it covers exactly what
  // Zeichnen painted.
  UhrZeichnen(dc, P1, P2, Zeigerlaenge, FarbeWeiss, FarbeWeiss);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

std::uint8_t TUhr::Treffer(DC& dc, TPunkt p) {
  // The radius is the current distance from P1 to P2, so after NachlaeuferBerechnen the hit circle
  // follows the hand's reach.
  return Abstandstreffer(*this, dc, PunktAbstand(P1, p) <= Kreisradius(P1, P2));
}

void TUhr::Begrenzung(TRechteck& r) const {
  // The radius and sums are 64-bit, so P1 near the int32 limits cannot overflow before Int32
  // converts back.
  const std::int64_t radius = Kreisradius(P1, P2);
  r = {Int32(P1.x - radius), Int32(P1.y - radius), Int32(P1.x + radius), Int32(P1.y + radius)};
}

void TUhr::AbsolutRelativBerechnen() { P1AbsolutRelativBerechnen(*this); }

void TUhr::NachlaeuferBerechnen() {
  const TBerechnungswache b(*this);
  if (!b.frei()) return;
  const TPunktverbindung& v1 = *VerbindungP1;
  if (v1.Art == vaNachlaeufer) {
    // The reference element is computed before point 0 is recomputed, so P1 follows the
    // reference's up-to-date position.
    BezugZuerstBerechnen(*this, v1);
    PunktNeuBerechnen(*this, 0);
  }
  TPunkt ende;
  VerbindungP2->ZeigerendeBerechnen(Zeigerlaenge, ende);
  // ZeigerendeBerechnen yields an offset, and KoordinateVersetzt adds it to P1, so P2 always ends
  // up relative to the freshly computed P1.
  P2 = {KoordinateVersetzt(P1.x, ende.x), KoordinateVersetzt(P1.y, ende.y)};
}

std::unique_ptr<TAnimationselement> TUhr::Klonen() const {
  auto k = std::make_unique<TUhr>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  k->Zeigerlaenge = Zeigerlaenge;
  k->VerbindungP2->XVariable =
      platform::ShortString<20>::fromUtf8(VerbindungP2->XVariable).toUtf8();
  k->VerbindungP2->Art = vaAbsolut;
  return k;
}

// ---- Text (24) ----

TTextElement::TTextElement(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                           bool ausgewaehlt, TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etText;
}

void TTextElement::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  const std::uint32_t ausdehnung = TextZeichnen(
      dc, P1, Text, Fett != 0, gdi::ta::Left | gdi::ta::Top, Schriftgroesse, Linienfarbe);
  // Only the low 16 bits of the packed extent are the width. For example, a width of 80 gives P2 =
  // (P1.x + 80, P1.y + Schriftgroesse).
  P2 = {KoordinateVersetzt(P1.x, static_cast<std::int32_t>(ausdehnung & 0xFFFF)),
        KoordinateVersetzt(P1.y, Schriftgroesse)};
  MarkenNachDerForm(*this, dc);
}

void TTextElement::Ausradieren(DC& dc) {
  // The text is drawn again in white only when visible; a hidden text draws nothing that would
  // need covering.
  if (Sichtbar)
    TextZeichnen(dc, P1, Text, Fett != 0, gdi::ta::Left | gdi::ta::Top, Schriftgroesse, FarbeWeiss);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

bool TTextElement::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  return NurP1GriffTreffer(*this, p, punkt, werkzeug);
}

std::unique_ptr<TAnimationselement> TTextElement::Klonen() const {
  auto k = std::make_unique<TTextElement>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  // A single base-class assignment copies every text field, including the font name that drawing
  // does not use.
  static_cast<TTextFelder&>(*k) = *this;
  return k;
}

bool NurP1GriffTreffer(TAnimationselement& e, TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  if (!e.Ausgewaehlt) return false;
  TRechteck griff;
  PunktmarkenRechteck(e.P1, griff);
  if (!PunktInnerhalb(p, griff)) return false;
  // P1Start keeps the position at grab time; only P1 is flagged as chosen, so a drag moves P1
  // alone.
  e.P1Start = e.P1;
  punkt = &e.P1;
  werkzeug = 2;
  e.P1Gewaehlt = 1;
  e.P2Gewaehlt = 0;
  return true;
}

// ---- Scale (25): division ----

std::int32_t SkalenExponent(long double x) {
  // Zero, negative, infinite and NaN inputs all fall back to exponent 0.
  if (!std::isfinite(x) || x <= 0) return 0;
  std::int32_t m = 0;
  // Traces: 5000 becomes 500, giving 1; 50 gives 0; 5 becomes 50, giving -1; 1 becomes 10 and,
  // since the loop also runs at exactly 10, becomes 100, giving -2.
  if (x >= 10) {
    while (x >= 1000) {
      x /= 10;
      ++m;
    }
  } else {
    while (x <= 10) {
      x *= 10;
      --m;
    }
  }
  return m;
}

long double SkalenTeilung(long double pixelProEinheit, long double unterteilung,
                          TSkalenabstand abstand) {
  // A negative scale divides like its magnitude; the ticks then run the other way.
  const long double s = std::fabs(pixelProEinheit);
  // For example, s = 2 px/unit on x gives a minimum of 0.4 / 2 = 0.2. A non-zero user spacing
  // below that is raised to it and returned at once.
  long double teilung = std::max(static_cast<long double>(abstand.Mindestpixel) / s, unterteilung);
  if (unterteilung != 0) return teilung;
  // j is the target number of units per tick. For example, s = 3 on x gives 40 / 3 = 13.3; k =
  // round(1.12) = 1 and q = 1.33.
  const long double j = std::max(static_cast<long double>(abstand.Pixel) / s, 0.0L);
  if (!std::isfinite(j) || j <= 0) return teilung;
  long double k = std::nearbyint(std::log10(j));
  long double q = j / std::pow(10.0L, k);
  // When rounding pushed k above the true magnitude, q is brought back into 1..10. For example, j
  // = 57 gives k = 2 and q = 0.57, which becomes k = 1 and q = 5.7.
  if (q < 1) {
    k -= 1;
    q *= 10;
  }
  const long double n = std::nearbyint(q);
  // The mantissa snaps to 1, 2, 5 or 10: n of 3..5 gives 5 and 6..10 gives 10, so q = 5.7 becomes
  // 10 and the step is 100.
  q = n < 2 ? 1 : n == 2 ? 2 : n <= 5 ? 5 : 10;
  teilung = q * std::pow(10.0L, k);
  return teilung;
}

TSkaleneinheit SkalenEinheit(std::int32_t exponent, long double groesster, long double teilung) {
  switch (exponent) {
    case 0:
      return {"", 1, 0};
    case 1:
      // Labels are divided by 10^exponent and multiplied by Faktor. Here a Faktor of 10 cancels
      // the division, so the values print unscaled with no unit text.
      return groesster >= 10 ? TSkaleneinheit{"*10", 1, 0} : TSkaleneinheit{"", 10, 0};
    case -1:
      // For a magnitude above 1, 0.1 cancels the division by 10^-1. With teilung 0.5, a tick at
      // 0.5 then prints as "0.5" with one decimal.
      return groesster > 1 ? TSkaleneinheit{"", 0.1L, teilung <= 1 ? 1 : 0}
                           : TSkaleneinheit{"*0.1", 1, 0};
    default:
      return {"*10e" + std::to_string(exponent), 1, 0};
  }
}

// ---- Scale (25): the element ----

TSkala::TSkala(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
               TElementfenster* fenster)
    : TAnimationselement(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etSkala;
  ImBildhintergrund = 0;
}

namespace {

// The connection of a point code: 0 P1, 1 P2, 2 a row vector's third, above 2 P2.
TPunktverbindung* SkalenVerbindung(TAnimationselement& e, std::uint8_t punkt) {
  // The connections are numbered from 1: codes 0, 1 and 2 give 1, 2 and 3, and any higher code
  // gives 2 like P2.
  return e.Verbindung(static_cast<std::uint8_t>(punkt > 2 ? 2 : punkt + 1));
}

bool KernLaeuftGerade() {
  // A missing flag pointer counts as not running.
  return Elementhauptfenster.KernLaeuft && *Elementhauptfenster.KernLaeuft;
}

}  // namespace

void TSkala::BezugAktualisieren() {
  // Everything is cleared first, so an unknown name or a non-absolut point leaves no reference and
  // empty labels.
  bezug_.reset();
  XBeschriftung.clear();
  YBeschriftung.clear();
  if (!Fenster) return;
  const TObjektliste& liste = Fenster->Elemente();
  // The loop does not stop at a match. Each element with the name gets SkalierungBerechnen, and
  // the last one with an absolut connection becomes the reference.
  for (int i = 0; i < liste.Anzahl(); ++i) {
    TAnimationselement* e = ElementAn(liste, i);
    if (!e || e->Name != Bezugsname) continue;
    e->SkalierungBerechnen();
    const TPunktverbindung* v = SkalenVerbindung(*e, Bezugspunkt);
    if (v && v->Art == vaAbsolut) {
      bezug_ = e->Anker;
      bezugscode_ = Bezugspunkt;
    }
  }
  const TPunktverbindung* v = Bezugsverbindung();
  if (!v) return;
  auto beschriftung = [](const std::string& variable) {
    // The label is the range's description of the variable. Without one it is the trimmed variable
    // name, and "*" gives no label.
    std::string text = LeerzeichenEntfernen(BereichsgrenzenSuchen(variable, 255).bezeichnung);
    if (text.empty()) {
      text = LeerzeichenEntfernen(variable);
      if (text == "*") text.clear();
    }
    return text;
  };
  XBeschriftung = beschriftung(v->XSkalierungsvariable);
  YBeschriftung = beschriftung(v->YSkalierungsvariable);
}

const TPunktverbindung* TSkala::Bezugsverbindung() const {
  // The anchor's element is read at every call, so a reference that has been deleted yields
  // nullptr here.
  TAnimationselement* e = bezug_ ? bezug_->Element : nullptr;
  if (!e) return nullptr;
  const TPunktverbindung* v = SkalenVerbindung(*e, bezugscode_);
  return v && v->Art == vaAbsolut ? v : nullptr;
}

const TPunkt* TSkala::Nullpunktbezug() const {
  const TPunktverbindung* v = Bezugsverbindung();
  if (!v) return nullptr;
  if (v->BezugIndex != -1) {
    // Looked up in the list at every drawing: the point's element may have gone meanwhile.
    if (!Fenster) return nullptr;
    const TObjektliste& liste = Fenster->Elemente();
    // An index outside the current list gives no zero point rather than a stale one.
    if (v->BezugIndex < 0 || v->BezugIndex >= liste.Anzahl()) return nullptr;
    TAnimationselement* ziel = ElementAn(liste, v->BezugIndex);
    return ziel ? ziel->PunktAdresse(v->BezugPunkt) : nullptr;
  }
  if (v->AutoNullpunkt == 1)
    return bezug_->Element->PunktAdresse(
        static_cast<std::uint8_t>(bezugscode_ > 2 ? 1 : bezugscode_));
  return nullptr;
}

void TSkala::Zeichnen(DC& dc) {
  if (!Sichtbar) return;
  const TPunktverbindung* v = Bezugsverbindung();
  // A polar connection draws no axis; only the marks are shown.
  if (v && v->Polar == 0) Achsezeichnen(dc, *v);
  MarkenNachDerForm(*this, dc);
}

void TSkala::Achsezeichnen(DC& dc, const TPunktverbindung& v) {
  const bool x = KoordinateX != 0;
  const TRechteck r = RechteckAusPunkten(P1.x, P1.y, P2.x, P2.y);
  const long double s = (x ? v.XSkala : v.YSkala).toDouble();
  const TPunkt* null = Nullpunktbezug();
  // A value v lies at pixel s * v + z along the axis.
  const long double z = null ? (x ? null->x : null->y) : (x ? v.NullpunktX : v.NullpunktY);
  // Along the axis u, across it q.
  const std::int64_t anfang = x ? r.left : r.top, ende = x ? r.right : r.bottom;
  // Both the sum and the halving are done in 64 bits; `mitte` is the crossing coordinate where the
  // axis line runs.
  const std::int32_t mitte = x ? Int32(r.top + (std::int64_t{r.bottom} - r.top) / 2)
                               : Int32(r.left + (std::int64_t{r.right} - r.left) / 2);
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, Linienfarbe));
  // For a y scale the lambda swaps the coordinates, so one code path draws both orientations.
  auto linie = [&dc, x](std::int64_t u1, std::int64_t q1, std::int64_t u2, std::int64_t q2) {
    if (x) {
      dc.moveTo(Int32(u1), Int32(q1));
      dc.lineTo(Int32(u2), Int32(q2));
    } else {
      dc.moveTo(Int32(q1), Int32(u1));
      dc.lineTo(Int32(q2), Int32(u2));
    }
  };
  // Without a scale there is nothing to divide by, so a bare line is drawn and there are no ticks
  // or labels.
  if (s == 0) {
    linie(anfang, mitte, ende, mitte);
    return;
  }
  // For example, anfang 100, ende 300, z 100 and s 2 give a = 0 and b = 100.
  long double a = (anfang - z) / s, b = (ende - z) / s;
  if (a > b) std::swap(a, b);  // a negative scale: the numbers grow the other way
  const bool laeuft = KernLaeuftGerade();
  // Only during a run does NullEnthalten stretch the range to include 0.
  if (NullEnthalten && laeuft) {
    if (a > 0) a = 0;
    if (b < 0) b = 0;
  }
  const long double groesster = std::max(std::fabs(a), std::fabs(b));
  if (!TeilungFest) {
    Exponent = SkalenExponent(groesster);
    Teilung = SkalenTeilung(s, Unterteilung.toDouble(), x ? XSkalenabstand : YSkalenabstand);
  }
  // In a core window the first drawing sets TeilungFest, so neither block runs again until
  // StartzustandWiederherstellen. Elsewhere both blocks are recomputed at every drawing.
  if (KernFenster == 0 || !TeilungFest) {
    const TSkaleneinheit einheit = SkalenEinheit(Exponent, groesster, Teilung);
    Einheitentext = einheit.Text;
    Beschriftungsfaktor = einheit.Faktor;
    Nachkommastellen = einheit.Nachkommastellen;
    if (KernFenster != 0) TeilungFest = 1;
  }

  // Tick indices: the scale of the reference may have shrunk since the step was fixed, so
  // that far more ticks than pixels would fall into the rectangle; then none are drawn.
  const long double erste = std::ceil(a / Teilung), letzte = std::floor(b / Teilung);
  // The bound keeps the tick indices well inside int64 before they are cast.
  constexpr long double grenze = 1e15L;
  bool striche = Teilung > 0 && std::isfinite(erste) && std::isfinite(letzte) &&
                 std::fabs(erste) < grenze && std::fabs(letzte) < grenze;
  std::int64_t f = 0, l = -1;
  if (striche) {
    f = static_cast<std::int64_t>(erste);
    l = static_cast<std::int64_t>(letzte);
    const std::int32_t p1 = x ? P1.x : P1.y, p2 = x ? P2.x : P2.y;
    if (laeuft) {
      // During a run one extra tick is added beyond the end that P2 points to: before the first
      // tick when P2 < P1, after the last when P1 < P2.
      if (p2 < p1) --f;
      if (p1 < p2) ++l;
    }
    // If there are more ticks than pixels along the rectangle, all ticks are dropped, though the
    // axis line is still drawn.
    striche = l - f <= ende - anfang;
  }
  // UnterteilungMehr adds one more tick on each side, but only during a run.
  const std::int64_t e = UnterteilungMehr && laeuft ? 1 : 0;
  auto ort = [&](long double wert) { return std::int64_t{KoordinateRunden(s * wert + z)}; };
  std::int64_t von = ort(a), bis = ort(b);
  if (von > bis) std::swap(von, bis);
  if (striche) {
    // The axis line is extended to reach the outermost tick, extras included.
    von = std::min({von, ort((f - e) * Teilung), ort((l + e) * Teilung)});
    bis = std::max({bis, ort((f - e) * Teilung), ort((l + e) * Teilung)});
  }
  linie(von, mitte, bis, mitte);

  const long double teiler = std::pow(10.0L, Exponent);
  if (striche) {
    // Ticks far outside the context show nothing, not even a part of their label.
    constexpr long double aussen = 1000;
    const long double sichtbar = x ? dc.width() : dc.height();
    // w1 and w2 are the tick indices at the pixels from -1000 to the context size + 1000; only
    // ticks in that window are drawn.
    long double w1 = (-aussen - z) / (s * Teilung), w2 = (sichtbar + aussen - z) / (s * Teilung);
    if (w1 > w2) std::swap(w1, w2);
    const std::int64_t erster =
        std::max(f - e, static_cast<std::int64_t>(std::max(std::floor(w1), -grenze)));
    const std::int64_t letzter =
        std::min(l + e, static_cast<std::int64_t>(std::min(std::ceil(w2), grenze)));
    for (std::int64_t w = erster; w <= letzter; ++w) {
      const std::int64_t u = ort(w * Teilung);
      linie(u, std::int64_t{mitte} - 5, u, std::int64_t{mitte} + 5);
      const long double wert = w * Teilung / teiler * Beschriftungsfaktor;
      if (x)
        TextZeichnen(dc, {Int32(u), Int32(std::int64_t{mitte} + 10)},
                     ZahlAlsText(static_cast<double>(wert), Nachkommastellen), false,
                     gdi::ta::Center | gdi::ta::Top, Schriftgroesse, Linienfarbe);
      else
        TextZeichnen(dc, {Int32(std::int64_t{mitte} + 10), Int32(u - Schriftgroesse / 2)},
                     ZahlAlsText(static_cast<double>(-wert), Nachkommastellen), false,
                     gdi::ta::Left | gdi::ta::Top, Schriftgroesse, Linienfarbe);
    }
  }

  auto text = [&](std::int64_t px, std::int64_t py, const std::string& t, bool fett,
                  unsigned ausrichtung) {
    // The helper returns the drawn width, so the next text can be placed beside it.
    return static_cast<std::int64_t>(TextZeichnen(dc, {Int32(px), Int32(py)}, t, fett,
                                                  ausrichtung | gdi::ta::Top, Schriftgroesse,
                                                  Linienfarbe) &
                                     0xFFFF);
  };
  if (x) {
    // The unit sits 25 px above or below the axis, right-aligned at the right edge, with the bold
    // label just to its left.
    const std::int64_t hoehe = std::int64_t{mitte} + (EinheitObenLinks == 1 ? -25 : 25);
    const std::int64_t breite = text(r.right, hoehe, Einheitentext, false, gdi::ta::Right);
    text(r.right - breite, hoehe, XBeschriftung, true, gdi::ta::Right);
  } else if (EinheitObenLinks == 1) {
    // On the left of a y axis the unit ends 10 px before the axis, with the label left of it.
    // Otherwise the label starts 30 px right of the axis and the unit follows it.
    const std::int64_t breite =
        text(std::int64_t{mitte} - 10, r.top, Einheitentext, false, gdi::ta::Right);
    text(std::int64_t{mitte} - breite - 10, r.top, YBeschriftung, true, gdi::ta::Right);
  } else {
    const std::int64_t breite =
        text(std::int64_t{mitte} + 30, r.top, YBeschriftung, true, gdi::ta::Left);
    text(std::int64_t{mitte} + breite + 30, r.top, Einheitentext, false, gdi::ta::Left);
  }
}

void TSkala::Ausradieren(DC& dc) {
  if (Sichtbar) {
    const TRechteck r = RechteckAusPunkten(P1.x, P1.y, P2.x, P2.y);
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeWeiss));
    auto pinsel = dc.use(gdi::Brush(FarbeWeiss));
    // The white fill covers the rectangle grown by 25 px on each side, which reaches the unit line
    // at ±25.
    dc.rectangle(Int32(std::int64_t{r.left} - 25), Int32(std::int64_t{r.top} - 25),
                 Int32(std::int64_t{r.right} + 25), Int32(std::int64_t{r.bottom} + 25));
  }
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

namespace {

void Skalenrahmen(gdi::DeviceContext& dc, const TAnimationselement& e, TFarbe farbe) {
  const TRechteck r = RechteckAusPunkten(e.P1.x, e.P1.y, e.P2.x, e.P2.y);
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Dot, 1, farbe));
  auto pinsel = dc.use(gdi::Brush::null());
  dc.rectangle(r.left, r.top, r.right, r.bottom);
}

}  // namespace

void TSkala::MarkenZeichnen(DC& dc) {
  if (Sichtbar) Skalenrahmen(dc, *this, Bezugsverbindung() ? RGBFarbe(192, 192, 192) : FarbeRot);
  TAnimationselement::MarkenZeichnen(dc);
}

void TSkala::MarkenAusradieren(DC& dc) {
  Skalenrahmen(dc, *this, FarbeWeiss);
  TAnimationselement::MarkenAusradieren(dc);
}

std::uint8_t TSkala::Treffer(DC& dc, TPunkt p) {
  const TRechteck r = RechteckAusPunkten(P1.x, P1.y, P2.x, P2.y);
  TRechteck streifen;
  if (KoordinateX != 0) {
    const std::int64_t ym = r.top + (std::int64_t{r.bottom} - r.top) / 2;
    // The strip on an x scale runs from 5 px above the axis to 25 px below it, covering the tick
    // labels; a y strip reaches the font size plus 10 px to the right.
    streifen = {r.left, Int32(ym - 5), r.right, Int32(ym + 25)};
  } else {
    const std::int64_t xm = r.left + (std::int64_t{r.right} - r.left) / 2;
    streifen = {Int32(xm - 5), r.top, Int32(xm + Schriftgroesse + 10), r.bottom};
  }
  // 255 signals a miss. A hit saves both points for a drag and selects the scale.
  if (!PunktInnerhalb(p, streifen)) return 255;
  P1Start = P1;
  P2Start = P2;
  // Marks are drawn only on the first hit, so a repeated hit does not draw them again.
  if (!Ausgewaehlt) MarkenZeichnen(dc);
  Ausgewaehlt = 1;
  return 0;
}

void TSkala::StartzustandWiederherstellen() {
  // Clearing the flag lets the next run's first drawing fix a new division.
  TeilungFest = 0;
  TAnimationselement::StartzustandWiederherstellen();
}

std::unique_ptr<TAnimationselement> TSkala::Klonen() const {
  auto k = std::make_unique<TSkala>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  // The clone's run values (TSkalenlauf) stay at their defaults, and its private reference token
  // is found again by name.
  static_cast<TSkalaFelder&>(*k) = *this;
  k->BezugAktualisieren();
  return k;
}

}  // namespace qubra
