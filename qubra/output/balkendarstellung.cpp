/*
 * Implements the bar display element: reading and writing its 1085-byte axis record, laying the
 * axis out from its variable's range limits, and painting the axis, the bar and its overflow
 * piece. Zeichnen runs AchseBerechnen, draws the axis unless its colour is white, clears
 * LetzterWert and then calls Bewegen. Bewegen paints the bar for the current value and erases in
 * white whatever the bar no longer covers. XPixel and YPixel map values through the scale and zero
 * offsets that AchseBerechnen stores in Achse; MassstabImBalken hands the same scale and zero
 * offsets to points placed in the bar.
 */
#include "qubra/output/balkendarstellung.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/grundformen.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/graphenachsen.h"

namespace qubra {

namespace gdi = platform::gdi;
using platform::Real48;

// While empty, EigenschaftenZeigen returns false.
std::function<bool(TBalkendarstellung&)> BalkendarstellungDialogZeigen;

namespace {

// Pixel offsets through the stored number form; what is no number counts as 0 and infinities as
// the largest offsets.
std::int32_t BalkenGanzzahl(double x) {
  return std::isnan(x) ? 0 : ZahlAlsGanzzahl(std::clamp(x, -1e10, 1e10));
}

std::int16_t BalkenAuf16(std::int32_t v) {
  // Saturates instead of wrapping: 40000 is stored as 32767 and -40000 as -32768.
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// The span of a limit pair; limits that stay equal (beyond what a Real48 separates by 1) span 1.
double Spanne(double min, double max) {
  const double s = max - min;
  // A NaN span, for example from infinite limits, also becomes 1, so dividing by the span stays
  // finite.
  return s == 0 || std::isnan(s) ? 1 : s;
}

}  // namespace

// ---- Axis record ----

void TBalkenachse::BytesLesen(std::string_view bytes) {
  // Layout: two U16 at 0 and 2, two I32 at 4 and 8, six 6-byte Real48 values from 12, the flag at
  // 48, four 256-byte text slots at 49, 305, 561 and 817, and five I16 from 1073. Bytes 1083 and
  // 1084 are not parsed.
  const TSatz s(bytes, Balkenachsengroesse);
  // The raw bytes are kept so that Bytes() writes over them and leaves every unparsed byte as it
  // was read.
  roh_ = s.Bytes();
  XVariable = s.U16(0);
  YVariable = s.U16(2);
  Farbe = static_cast<TFarbe>(s.I32(4));
  Groesse = s.I32(8);
  double* werte[] = {&XMin, &YMin, &XMax, &YMax, &XMassstab, &YMassstab};
  // Index i lies at 12 + 6 i: XMin 12, YMin 18, XMax 24, YMax 30, XMassstab 36, YMassstab 42.
  for (std::size_t i = 0; i < std::size(werte); ++i) *werte[i] = s.R48(12 + 6 * i).toDouble();
  Aktiv = s.U8(48);
  XBezug = s.Kurz(49, 255);
  YBezug = s.Kurz(305, 255);
  XName = s.Kurz(561, 255);
  YName = s.Kurz(817, 255);
  Darstellung = s.I16(1073);
  YAchseX = s.I16(1075);
  XAchseY = s.I16(1077);
  NullX = s.I16(1079);
  NullY = s.I16(1081);
}

std::string TBalkenachse::Bytes() const {
  // Starts from the bytes last read, not from zeros.
  TSatz s(roh_, Balkenachsengroesse);
  s.U16(0, XVariable);
  s.U16(2, YVariable);
  s.I32(4, static_cast<std::int32_t>(Farbe));
  s.I32(8, Groesse);
  const double werte[] = {XMin, YMin, XMax, YMax, XMassstab, YMassstab};
  for (std::size_t i = 0; i < std::size(werte); ++i)
    s.R48(12 + 6 * i, Real48::fromDouble(werte[i]));
  s.U8(48, Aktiv);
  // A text is written only when it changed, so that the bytes after it stay as read.
  const std::pair<std::size_t, const std::string*> texte[] = {
      {49, &XBezug}, {305, &YBezug}, {561, &XName}, {817, &YName}};
  for (const auto& [o, t] : texte)
    if (s.Kurz(o, 255) != *t) s.Kurz(o, 255, *t);
  s.I16(1073, Darstellung);
  // The offsets are 32-bit in memory but 16-bit in the record, so they are saturated rather than
  // truncated.
  s.I16(1075, BalkenAuf16(YAchseX));
  s.I16(1077, BalkenAuf16(XAchseY));
  s.I16(1079, BalkenAuf16(NullX));
  s.I16(1081, BalkenAuf16(NullY));
  return s.Bytes();
}

// ---- Element ----

TBalkendarstellung::TBalkendarstellung(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                                       bool ausgewaehlt, TElementfenster* fenster)
    : TInstrument(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster),
      Schrift(QStringLiteral("Helv"), 10, gdi::fw::Normal),
      SchriftFett(QStringLiteral("Helv"), 20, gdi::fw::Bold) {
  Typ = etBalken;
  Balkenfarbe = Achsenfarbe = PalettenFarbe(0);
  // Without a regular file at PfadTempDwk, both halves start at -1..1. Otherwise the limits stay
  // 0..0 until AchseBerechnen sets them.
  if (!std::filesystem::is_regular_file(PfadTempDwk)) {
    Achse.XMin = Achse.YMin = -1;
    Achse.XMax = Achse.YMax = 1;
  }
  ImBildhintergrund = 0;
}

std::unique_ptr<TAnimationselement> TBalkendarstellung::Klonen() const {
  // The clone is always built selected. It then gets the base data and every bar field, including
  // Achse with its raw bytes and LetzterWert.
  auto k = std::make_unique<TBalkendarstellung>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  static_cast<TBalkenFelder&>(*k) = static_cast<const TBalkenFelder&>(*this);
  return k;
}

void TBalkendarstellung::AchseBerechnen() {
  // At least 50 pixels a side.
  if (P2.x - std::int64_t(P1.x) > 0 && P2.x - std::int64_t(P1.x) < 50) P2.x = P1.x + 50;
  if (P1.x - std::int64_t(P2.x) > 0 && P1.x - std::int64_t(P2.x) < 50) P1.x = P2.x + 50;
  if (P2.y - std::int64_t(P1.y) > 0 && P2.y - std::int64_t(P1.y) < 50) P1.y = P2.y - 50;
  if (P1.y - std::int64_t(P2.y) > 0 && P1.y - std::int64_t(P2.y) < 50) P2.y = P1.y - 50;
  // Both can be negative when the points are reversed.
  const double w = double(P2.x) - P1.x, h = double(P2.y) - P1.y;

  TBalkenachse& a = Achse;
  a.Farbe = Achsenfarbe;
  const auto i = static_cast<std::size_t>(InstrumentIndex(*this));
  a.XMax = a.YMax = Bereichstabelle.Maximum[i].toDouble();
  a.XMin = a.YMin = Bereichstabelle.Minimum[i].toDouble();

  // The lookup sets the numbers, the limits and the labels; a failed one deactivates the axis.
  a.XBezug = a.YBezug = Variable;
  // Both halves look up the same variable name.
  const TBereichsgrenzenFund fx = BereichsgrenzenSuchen(a.XBezug, 255);
  const TBereichsgrenzenFund fy = BereichsgrenzenSuchen(a.YBezug, 255);
  a.XVariable = fx.nummer;
  a.YVariable = fy.nummer;
  a.XMin = fx.unten;
  a.XMax = fx.oben;
  a.YMin = fy.unten;
  a.YMax = fy.oben;
  a.XName = fx.bezeichnung;
  a.YName = fy.bezeichnung;
  // The axis is only deactivated here, never activated again.
  if (!fx.gefunden || !fy.gefunden) a.Aktiv = 0;
  // A label that is not blank replaces the reference text used in the axis caption.
  if (!LeerzeichenEntfernen(a.XName).empty()) a.XBezug = a.XName;

  // Index 0 always gets 0..1 under the variable's own name.
  if (i == 0) {
    a.XMin = a.YMin = 0;
    a.XMax = a.YMax = 1;
    a.XBezug = a.YBezug = Variable;
  }
  a.XVariable = a.YVariable = 0;
  // Equal limits get a span of 1: 5..5 becomes 5..6.
  if (a.XMin == a.XMax) a.XMax = Real48::rounded(a.XMin + 1);
  if (a.YMin == a.YMax) a.YMax = Real48::rounded(a.YMin + 1);
  const double sx = Spanne(a.XMin, a.XMax), sy = Spanne(a.YMin, a.YMax);

  // YAchseX is the pixel of value 0 along x, inside 10-pixel margins. For w 220 and limits -1..1
  // the span is 2, the scale 100 and YAchseX 110. The x axis line sits 40 pixels above the bottom,
  // leaving room for its labels.
  if (Horizontal()) {
    a.YAchseX = BalkenGanzzahl(10 - a.XMin * (w - 20) / sx);
    a.XAchseY = static_cast<std::int32_t>(std::clamp(h - 40, -2e9, 2e9));
  } else {
    // For a vertical bar the axis sits 40 pixels from the left edge, leaving room for the numbers.
    // XAchseY is the pixel of value 0 counted up from the bottom margin: for h 120 and limits
    // 0..10 it is 110, with a scale of 10.
    a.YAchseX = 40;
    a.XAchseY = BalkenGanzzahl((h - 10) + a.YMin * (h - 20) / sy);
  }
  // The zero offsets are kept before clamping, so values still map correctly when zero lies
  // outside the range. Only the axis lines are pulled into 10..size-10.
  a.NullX = a.YAchseX;
  a.NullY = a.XAchseY;
  a.YAchseX = static_cast<std::int32_t>(std::min<double>(std::max(a.YAchseX, 10), w - 10));
  a.XAchseY = static_cast<std::int32_t>(std::min<double>(std::max(a.XAchseY, 10), h - 10));
  // Pixels per unit across the size minus both 10-pixel margins.
  a.XMassstab = Real48::rounded((w - 20) / sx);
  a.YMassstab = Real48::rounded((h - 20) / sy);
}

std::int32_t TBalkendarstellung::XPixel(double v) const {
  // With the horizontal example above, v 0.5 gives 0.5 * 100 + 110 = 160.
  return BalkenGanzzahl(v * Achse.XMassstab + Achse.NullX);
}

std::int32_t TBalkendarstellung::YPixel(double v) const {
  // Screen y grows downwards, so the value is subtracted.
  return BalkenGanzzahl(Achse.NullY - v * Achse.YMassstab);
}

double TBalkendarstellung::MassstabImBalken(const std::string& name, TPunkt& ursprung) {
  // Aktiv is restored afterwards, so a failed lookup inside AchseBerechnen does not leave the axis
  // deactivated.
  const std::uint8_t aktiv = Achse.Aktiv;
  Achse.Aktiv = 1;
  AchseBerechnen();
  Achse.Aktiv = aktiv;
  // Names are compared with spaces removed; any other name gets 1E-20.
  const double massstab = LeerzeichenEntfernen(name) == LeerzeichenEntfernen(VariablenText)
                              ? (Horizontal() ? Achse.XMassstab : Achse.YMassstab)
                              : 1E-20;
  // The origin is P1 plus the zero offsets, clamped to the 32-bit range.
  ursprung = TPunkt{static_cast<std::int32_t>(std::clamp<std::int64_t>(
                        std::int64_t(P1.x) + Achse.NullX, INT32_MIN, INT32_MAX)),
                    static_cast<std::int32_t>(std::clamp<std::int64_t>(
                        std::int64_t(P1.y) + Achse.NullY, INT32_MIN, INT32_MAX))};
  return massstab;
}

double TBalkendarstellung::AchsenskalaErmitteln(const std::string&, const std::string&,
                                                const std::string& variable, TPunkt& ursprung) {
  // The graph names are not used; only the variable name decides.
  return MassstabImBalken(variable, ursprung);
}

void TBalkendarstellung::Balkenstueck(DC& dc, double a, double b) {
  if (Horizontal()) {
    const std::int32_t x1 = P1.x + XPixel(a), x2 = P1.x + XPixel(b);
    dc.rectangle(std::min(x1, x2), P1.y + 10, std::max(x1, x2), P2.y - 40);
  } else {
    const std::int32_t y1 = P1.y + YPixel(a), y2 = P1.y + YPixel(b);
    // Vertical pieces start just right of the axis, which sits at 40.
    dc.rectangle(P1.x + 41, std::min(y1, y2), P2.x - 10, std::max(y1, y2));
  }
}

void TBalkendarstellung::Bewegen(DC& dc) {
  // Nothing is drawn for index 0 or below, or for a white bar.
  if (InstrumentIndex(*this) < 1 || Balkenfarbe == FarbeWeiss) return;
  // A bar from a file that was never drawn has no scale yet.
  if ((Horizontal() ? Achse.XMassstab : Achse.YMassstab) == 0) AchseBerechnen();
  const bool horizontal = Horizontal();
  const double min = horizontal ? Achse.XMin : Achse.YMin;
  const double max = horizontal ? Achse.XMax : Achse.YMax;
  double v = Ausgabewerte ? Ausgabewerte->WertVon(Variable) : 0;
  if (std::isnan(v)) v = 0;
  double u = 0;
  // Ten pixels in value units caps the overflow piece. With a scale of 100, d is 0.1, so v 1.5
  // against a maximum of 1 gives u 1.1 and v 1.
  const double d = 10 / (horizontal ? Achse.XMassstab : Achse.YMassstab);
  // The bar grows from the limit nearest to zero when the range does not hold zero.
  double w = 0;
  // With limits 2..5 the bar starts at 2; with limits -5..-2 it starts at -2.
  if (min > 0) w = min;
  if (max < 0) w = max;
  if (v < min) {
    if (Ueberlauf) u = std::max(v, min - d);
    v = min;
  } else if (v > max) {
    if (Ueberlauf) u = std::min(v, max + d);
    v = max;
  }

  const bool negativ = Farbwechsel && v < 0;
  const bool rot = Balkenfarbe == FarbeRot;
  // A negative value turns the bar red, or black if the bar is already red.
  const TFarbe c = negativ ? (rot ? FarbeSchwarz : FarbeRot) : Balkenfarbe;
  dc.select(gdi::Brush(c));
  dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, c));
  Balkenstueck(dc, w, v);
  if (u != 0) {
    dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeRot));
    // The overflow piece is yellow next to a red bar and red next to any other.
    dc.select(gdi::Brush(negativ != rot ? FarbeGelb : FarbeRot));
    Balkenstueck(dc, v, u);
  }
  const double letzter = LetzterWert.toDouble();
  const bool gegensaetzlich = (v < 0 && letzter > 0) || (v > 0 && letzter < 0);
  // Erases when the bar shrank, from its new end (including any overflow) to the old one. When the
  // sign flipped it erases from 0, so the whole old bar goes. It uses the same pen and brush as
  // Ausradieren.
  if (std::fabs(v) < std::fabs(letzter) || gegensaetzlich) {
    const double e = gegensaetzlich ? 0 : (u != 0 ? u : v);
    dc.select(gdi::Brush());
    dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeWeiss));
    Balkenstueck(dc, e, letzter);
  }
  // The overflow end is remembered when there is one, so the next erase also covers the overflow
  // piece.
  LetzterWert = Real48::fromDouble(u != 0 ? u : v);
}

void TBalkendarstellung::BalkenachseZeichnen(TAchsenleinwand& l) {
  const TBalkenachse& a = Achse;
  const std::int32_t w = P2.x - P1.x, h = P2.y - P1.y;
  const bool horizontal = Horizontal();
  TAchsenlage lage{P1, P2, a.YAchseX, a.XAchseY, 0, 1, nullptr, a.Farbe};
  long double f = 1;
  if (horizontal) {
    l.Linie({KoordinateVersetzt(P1.x, 10), KoordinateVersetzt(P1.y, a.XAchseY)},
            {KoordinateVersetzt(P1.x, w - 10), KoordinateVersetzt(P1.y, a.XAchseY)}, a.Farbe);
    lage.min = a.XMin;
    lage.max = a.XMax;
    lage.pixel = [this](double v) { return XPixel(v); };
    // The returned factor becomes the caption's factor suffix.
    f = RechtswertachseBeschriften(l, lage);
  } else {
    l.Linie({KoordinateVersetzt(P1.x, a.YAchseX), KoordinateVersetzt(P1.y, 10)},
            {KoordinateVersetzt(P1.x, a.YAchseX), KoordinateVersetzt(P1.y, h - 10)}, a.Farbe);
    lage.min = a.YMin;
    lage.max = a.YMax;
    lage.pixel = [this](double v) { return YPixel(v); };
    f = HochwertachseBeschriften(l, lage, 2);
  }

  // The colour number in braces leads the text given to FarbtextAusgeben.
  const std::string text = "{" + std::to_string(a.Farbe) + "}" +
                           VariablennameAbtrennen(horizontal ? a.XBezug : a.YBezug) +
                           Faktorzusatz(f);
  const std::int32_t rechts = KoordinateVersetzt(P2.x, -1);
  // Labelling 1 puts the caption top right. Otherwise a horizontal bar puts it bottom right and a
  // vertical bar top left.
  if (Beschriftung == 1)
    FarbtextAusgeben(l, rechts, KoordinateVersetzt(P1.y, -1), gdi::ta::Right | gdi::ta::Top, text,
                     a.Farbe);
  else if (horizontal)
    FarbtextAusgeben(l, rechts, KoordinateVersetzt(P2.y, -1), gdi::ta::Right | gdi::ta::Bottom,
                     text, a.Farbe);
  else
    FarbtextAusgeben(l, KoordinateVersetzt(P1.x, 1), KoordinateVersetzt(P1.y, -1),
                     gdi::ta::Left | gdi::ta::Top, text, a.Farbe);
}

void TBalkendarstellung::BalkenachseZeichnen(DC& dc) {
  // Wraps the context with this bar's own two fonts for the shared axis drawing.
  TDcAchsenleinwand leinwand(dc, &Schrift, &SchriftFett);
  BalkenachseZeichnen(leinwand);
}

void TBalkendarstellung::Zeichnen(DC& dc) {
  dc.setTextAlign(gdi::ta::Center | gdi::ta::Top);
  AchseBerechnen();
  if (Achse.Farbe != FarbeWeiss) BalkenachseZeichnen(dc);
  // A zero last value makes Bewegen draw the full bar and erase nothing.
  LetzterWert = Real48();
  Bewegen(dc);
  MarkenNachDerForm(*this, dc);
}

void TBalkendarstellung::Ausradieren(DC& dc) {
  dc.select(gdi::Brush());
  dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeWeiss));
  dc.rectangle(P1.x, P1.y, P2.x, P2.y);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

bool TBalkendarstellung::EigenschaftenZeigen() {
  // Any pending cut is discarded before the dialog opens.
  if (Elementhauptfenster.AusschneidenVerwerfen) Elementhauptfenster.AusschneidenVerwerfen();
  // MassstabImBalken compares names against VariablenText.
  VariablenText = Variable;
  return BalkendarstellungDialogZeigen && BalkendarstellungDialogZeigen(*this);
}

void TBalkendarstellung::StartzustandMerken() {
  TAnimationselement::StartzustandMerken();
  VariablenIndex = VariablenNummer(Variable);
}

std::unique_ptr<TAnimationselement> AnzeigeinstrumentErzeugen(std::uint8_t typ, TPunkt p1,
                                                              TPunkt p2, TFarbe lf, TFarbe ff,
                                                              bool ausgewaehlt,
                                                              TElementfenster* f) {
  // Kinds 32 and 33 only.
  if (typ == etZeiger) return std::make_unique<TZeigerinstrument>(p1, p2, lf, ff, ausgewaehlt, f);
  if (typ == etBalken) return std::make_unique<TBalkendarstellung>(p1, p2, lf, ff, ausgewaehlt, f);
  return nullptr;
}

}  // namespace qubra
