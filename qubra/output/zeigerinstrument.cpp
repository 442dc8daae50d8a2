/*
 * Draws the pointer instrument. `TabellenBerechnen` derives the centre `MitteX`, the baseline
 * `BasisY` and per-degree sine/cosine offset tables for 30..150 degrees from P1 and P2. The scale,
 * labels and needle all read their offsets from those tables. The needle is drawn inverting, so a
 * second draw at the same value removes it. `Bewegen` relies on this by drawing at `LetzterWert`
 * and then at the new value. Labels use the limits from `BereichsgrenzenSuchen`; the needle angle
 * uses `Bereichstabelle`.
 */
#include "qubra/output/zeigerinstrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/geditablauf.h"

namespace qubra {

namespace gdi = platform::gdi;

// Empty until the output windows install it; `EigenschaftenZeigen` then returns false.
std::function<bool(TZeigerinstrument&)> ZeigerinstrumentDialogZeigen;

namespace {

std::int16_t ZeigerKlemmen16(double v) {
  // Values beyond the 16-bit range saturate at -32768 or 32767 instead of wrapping.
  return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// Offsets scaled by 1.1 from the scale centre, where the labels stand.
std::int32_t Beschriftungsort(double basis, double versatz) {
  // Example: basis 60 and offset 50 give 60 + 55 = 115. Clamping to ±2e9 keeps the truncated value
  // inside 32 bits.
  return static_cast<std::int32_t>(std::trunc(std::clamp(basis + versatz * 1.1, -2e9, 2e9)));
}

}  // namespace

std::int16_t InstrumentIndex(const TInstrumentvariable& v) {
  // A stored index outside 0..255 becomes 0, which the needle code treats as no variable (`i <
  // 1`).
  return v.VariablenIndex >= 0 && v.VariablenIndex <= 255 ? v.VariablenIndex : 0;
}

TZeigerinstrument::TZeigerinstrument(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                                     bool ausgewaehlt, TElementfenster* fenster)
    : TInstrument(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etZeiger;
  ImBildhintergrund = 0;
  // Built at construction so `SinBei` and `CosBei` never read all-zero tables before the first
  // paint.
  TabellenBerechnen();
}

std::unique_ptr<TAnimationselement> TZeigerinstrument::Klonen() const {
  auto k = std::make_unique<TZeigerinstrument>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(k.get());
  // Copies all pointer fields, including the tables and `LetzterWert`, then rebuilds the tables
  // from the clone's own P1 and P2.
  static_cast<TZeigerFelder&>(*k) = static_cast<const TZeigerFelder&>(*this);
  k->TabellenBerechnen();
  return k;
}

void TZeigerinstrument::TabellenBerechnen() {
  // The width is taken in 64 bits so `P2.x - P1.x` cannot overflow. Example: P1.x 10 and P2.x 110
  // give `MitteX` 60.
  MitteX = ZeigerKlemmen16(double(P1.x + (std::int64_t(P2.x) - P1.x) / 2));
  BasisY = ZeigerKlemmen16(P2.y);
  // Example: width 100 gives rx 33; P1.y 0 and P2.y 130 give ry (130 - 20) / 1.1 = 100. At 30
  // degrees the entries are trunc(0.866 x 33) = 28 and trunc(0.5 x 100) = 50. At 90 degrees they
  // are 0 and 100.
  const double rx = std::trunc((double(P2.x) - P1.x) / 3);
  const double ry = std::trunc((double(P2.y) - P1.y - 20) / 1.1);
  for (int a = 30; a <= 150; ++a) {
    const double w = a * std::numbers::pi / 180;
    SinTabelle[a - 30] = ZeigerKlemmen16(std::trunc(std::sin(w) * ry));
    CosTabelle[a - 30] = ZeigerKlemmen16(std::trunc(std::cos(w) * rx));
  }
}

std::int32_t TZeigerinstrument::SinBei(double a) const {
  // A fractional angle is truncated to whole degrees by the cast: 89.7 reads the entry for 89.
  return a >= 30 && a <= 150 ? SinTabelle[static_cast<std::size_t>(a) - 30] : 0;
}

std::int32_t TZeigerinstrument::CosBei(double a) const {
  return a >= 30 && a <= 150 ? CosTabelle[static_cast<std::size_t>(a) - 30] : 0;
}

TPunkt TZeigerinstrument::NullTextOrt(double min, double max) const {
  // On reals: nearly equal limits give angles far beyond any integer; equal limits and angles
  // off the scale put "0" at the centre.
  const double a0 = max == min ? 0 : 30 + std::nearbyint(std::fabs(max / (max - min)) * 120);
  // Example: min -10 and max 30 give |30 / 40| x 120 = 90, so 120 degrees, left of centre. This is
  // the same angle `Zeigerwinkel` gives for the value 0.
  const double a = std::isfinite(a0) ? a0 : 0;
  return TPunkt{Beschriftungsort(MitteX, CosBei(a)), Beschriftungsort(BasisY - 20, -SinBei(a))};
}

std::optional<double> TZeigerinstrument::Zeigerwinkel(double v, double min, double max) {
  // Written as a negated range test so a NaN value also yields none.
  if (!(v >= min && v <= max)) return std::nullopt;
  // Equal limits (or min above max) can only hold v == min == max here; the needle then lies at
  // 150 degrees.
  if (!(max - min > 0)) return 150.0;
  // Example: v 0 in -10..30 gives 150 - trunc(10 x 120 / 40) = 120. v = max gives 30 and v = min
  // gives 150.
  return 150 - std::trunc((v - min) * 120 / (max - min));
}

void TZeigerinstrument::SkalaZeichnen(DC& dc) {
  dc.setTextAlign(gdi::ta::Center | gdi::ta::Top);
  // Seven dots, at 30, 50, ..., 150 degrees.
  for (int a = 30; a <= 150; a += 20) {
    const std::int32_t x = MitteX + CosBei(a), y = BasisY - SinBei(a);
    dc.ellipse(x - 2, y - 2, x + 2, y + 2);
  }
  const std::string variable = LeerzeichenEntfernen(Variable);
  const TBereichsgrenzenFund fund = BereichsgrenzenSuchen(variable, 255);
  std::string name = LeerzeichenEntfernen(fund.bezeichnung);
  // With no stored label, the name split off the variable text is shown instead.
  if (name.empty()) name = VariablennameAbtrennen(Variable);
  dc.textOut(MitteX, BasisY - 50, QString::fromStdString(name));

  const double min = fund.unten, max = fund.oben;
  // "0" is placed only when neither limit is zero.
  if (min != 0 && max != 0) {
    const TPunkt p = NullTextOrt(min, max);
    dc.textOut(p.x, p.y, QStringLiteral("0"));
  }
  dc.setTextAlign(gdi::ta::Left | gdi::ta::Top);
  // max stands at 30 degrees (right end) aligned left, and min at 150 degrees (left end) aligned
  // right, so both read away from the scale.
  dc.textOut(Beschriftungsort(MitteX, CosBei(30)), Beschriftungsort(BasisY - 20, -SinBei(30)),
             QString::fromStdString(ZahlAlsText(max, 2)));
  dc.setTextAlign(gdi::ta::Right | gdi::ta::Top);
  dc.textOut(Beschriftungsort(MitteX, CosBei(150)), Beschriftungsort(BasisY - 20, -SinBei(150)),
             QString::fromStdString(ZahlAlsText(min, 2)));
  // The data row's current value becomes `LetzterWert`, so the needle that `Zeichnen` draws next
  // is the one `Bewegen` erases.
  LetzterWert = Datenzeile[static_cast<std::size_t>(InstrumentIndex(*this))];
}

void TZeigerinstrument::ZeigerZeichnen(DC& dc, double v) {
  const std::int16_t i = InstrumentIndex(*this);
  // Index 0 means no variable, so no needle is drawn.
  if (i < 1) return;
  const double min = Bereichstabelle.Minimum[static_cast<std::size_t>(i)].toDouble();
  const double max = Bereichstabelle.Maximum[static_cast<std::size_t>(i)].toDouble();
  const std::optional<double> a = Zeigerwinkel(v, min, max);
  if (!a) return;
  // Inverting pen: drawing the same line twice restores the background.
  const auto rop = dc.use(gdi::Rop2::NotXorPen);
  dc.moveTo(MitteX, BasisY);
  dc.lineTo(MitteX + CosBei(*a), BasisY - SinBei(*a));
}

void TZeigerinstrument::Zeichnen(DC& dc) {
  dc.select(gdi::Brush(FarbeSchwarz));
  dc.select(gdi::Pen());
  dc.setTextColor(PalettenFarbe(0));
  // Recomputed on every paint, so a moved or resized rectangle is followed.
  TabellenBerechnen();
  SkalaZeichnen(dc);
  ZeigerZeichnen(dc, LetzterWert.toDouble());
  MarkenNachDerForm(*this, dc);
}

void TZeigerinstrument::Ausradieren(DC& dc) {
  dc.select(gdi::Brush());
  dc.select(gdi::Pen(gdi::PenStyle::Solid, 1, FarbeWeiss));
  dc.rectangle(P1.x, P1.y, P2.x, P2.y);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

void TZeigerinstrument::Bewegen(DC& dc) {
  dc.select(gdi::Brush(FarbeSchwarz));
  dc.select(gdi::Pen());
  dc.setTextColor(PalettenFarbe(0));
  // The brush, pen and text colour are set even when no needle follows.
  if (InstrumentIndex(*this) < 1) return;
  // With no output values the needle goes to 0. The value passes through `Real48`, so the stored
  // value is the one the next erase is drawn at.
  const auto neu = platform::Real48::fromDouble(Ausgabewerte ? Ausgabewerte->WertVon(Variable) : 0);
  // The old needle must be erased before `LetzterWert` is replaced; otherwise it stays on screen.
  ZeigerZeichnen(dc, LetzterWert.toDouble());
  ZeigerZeichnen(dc, neu.toDouble());
  LetzterWert = neu;
}

bool TZeigerinstrument::EigenschaftenZeigen() {
  // A pending cut is dropped before the dialog opens.
  if (Elementhauptfenster.AusschneidenVerwerfen) Elementhauptfenster.AusschneidenVerwerfen();
  return ZeigerinstrumentDialogZeigen && ZeigerinstrumentDialogZeigen(*this);
}

void TZeigerinstrument::StartzustandMerken() {
  TAnimationselement::StartzustandMerken();
  // The variable number is looked up again at run start, which ends the "none" that
  // `InstrumentIndex` applies to out-of-range numbers.
  VariablenIndex = VariablenNummer(Variable);
  TabellenBerechnen();
}

}  // namespace qubra
