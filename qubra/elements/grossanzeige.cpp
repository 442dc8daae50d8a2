/*
 * Shows a variable's current value as one line of text, made of a leading text, the number, a unit
 * and a comment, in bold fixed-width type as high as the element. Drawing writes the whole line,
 * sets the element's width from the written width and keeps the ratio of height to width. During
 * animation Bewegen rewrites only the number at the place and in the font saved for it.
 * StartzustandMerken must run before Bewegen, because it copies the drawn font into `Schrift` and
 * looks up the variable's index.
 */
#include "qubra/elements/grossanzeige.h"

#include <algorithm>
#include <cmath>

#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/punktverbindung.h"

namespace qubra {

namespace gdi = platform::gdi;

// When the hook is empty, EigenschaftenZeigen returns false without showing a dialog.
std::function<bool(TGrossanzeige&)> GrossanzeigeDialogZeigen;

namespace {

// The description of a font that no drawing has set yet.
gdi::Font LeereSchrift() { return gdi::Font(QString(), 0); }

}  // namespace

// A white line colour is replaced by black, so the line stays apart from the white that
// Ausradieren writes.
TGrossanzeige::TGrossanzeige(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                             bool ausgewaehlt, TElementfenster* fenster)
    : TInstrument(p1, p2, linienfarbe == FarbeWeiss ? FarbeSchwarz : linienfarbe, fuellfarbe,
                  ausgewaehlt, fenster),
      Schrift(LeereSchrift()),
      Schriftbeschreibung(LeereSchrift()) {
  Typ = etGrossanzeige;
  ImBildhintergrund = 0;
}

// Gives 0 before the first start or while there are no output values.
double TGrossanzeige::Wert() const {
  if (VorErstemStart || !Ausgabewerte) return 0;
  return Ausgabewerte->WertVon(Variable);
}

// Widens the field to hold the value's integer digits, the point and the decimals. For 1234.5 with
// 2 decimals, log10 gives 3, and 3 + 2 + 2 = 7 characters ("1234.50"); with 0 decimals it gives 3
// + 1 = 4. For 0.05, the integer part of log10 is -1, which counts as 0, so the field is 4. The
// result is never less than `Feldgroesse`.
std::int16_t TGrossanzeige::Feldbreite(double wert) const {
  const std::int16_t feld = Einstellungen.Feldgroesse;
  if (VorErstemStart) return feld;
  const double a = std::fabs(wert);
  if (a == 0 || !std::isfinite(a)) return feld;
  const double d = R48(std::log10(a)).wert();
  const std::int64_t ganz = static_cast<std::int64_t>(std::trunc(d));
  const std::int16_t stellen = Einstellungen.Nachkommastellen;
  const std::int64_t n = stellen == 0 ? ganz + 1 : std::max<std::int64_t>(ganz, 0) + stellen + 2;
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(std::max<std::int64_t>(n, feld), INT16_MIN, INT16_MAX));
}

// Writes with a copy of the settings, so the wider field never changes the stored `Feldgroesse`.
// It updates `Zahlposition` and `Schriftbeschreibung`.
bool TGrossanzeige::ZeileSchreiben(DC& dc, TFarbe farbe, std::int32_t& breite) {
  if (!Sichtbar) return false;
  const double wert = Wert();
  TAnzeigeeinstellungen e = Einstellungen;
  e.Feldgroesse = Feldbreite(wert);
  Zahlposition = AnzeigeTextZeichnen(dc, P1, P2, Schriftbeschreibung, e, breite, farbe, wert);
  return true;
}

void TGrossanzeige::Zeichnen(DC& dc) {
  std::int32_t breite = 0;
  if (!ZeileSchreiben(dc, Linienfarbe, breite)) return;
  // The right edge follows the written width, and the ratio of height to width is kept for
  // ZiehbildZeichnen.
  P2.x = KoordinateVersetzt(P1.x, breite);
  // A line without width keeps the shape it had.
  if (breite != 0) Seitenverhaeltnis = R48(double(P2.y - P1.y) / breite).wert();
  MarkenNachDerForm(*this, dc);
}

void TGrossanzeige::Ausradieren(DC& dc) {
  // Writing in white overwrites P2, the font and the number position. These are restored
  // afterwards, so erasing leaves the element's geometry as it was.
  const TPunkt p2 = P2;
  const gdi::Font beschreibung = Schriftbeschreibung;
  const TPunkt zahl = Zahlposition;
  std::int32_t breite = 0;
  const bool geschrieben = ZeileSchreiben(dc, FarbeWeiss, breite);
  P2 = p2;
  Schriftbeschreibung = beschreibung;
  Zahlposition = zahl;
  if (geschrieben && Ausgewaehlt) MarkenAusradieren(dc);
}

void TGrossanzeige::Bewegen(DC& dc) {
  if (!Sichtbar) return;
  ZahlZeichnen(dc, Zahlposition, Einstellungen, Schrift, Linienfarbe, Wert());
}

// Dragging keeps the aspect ratio: with a ratio of 0.25 and a width of 80, P2.y becomes P1.y + 20,
// truncated and held within int32.
void TGrossanzeige::ZiehbildZeichnen(DC& dc) {
  const double h = Seitenverhaeltnis * double(P2.x - P1.x) + P1.y;
  P2.y = static_cast<std::int32_t>(std::clamp(std::trunc(h), double(INT32_MIN), double(INT32_MAX)));
  TInstrument::ZiehbildZeichnen(dc);
}

bool TGrossanzeige::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  if (!TInstrument::GriffTreffer(p, punkt, werkzeug)) return false;
  // The top-right grip only changes the width, because the height follows it.
  if (werkzeug == gcObenRechts) werkzeug = gcWaagerecht;
  return true;
}

bool TGrossanzeige::EigenschaftenZeigen() {
  if (Elementhauptfenster.AusschneidenVerwerfen) Elementhauptfenster.AusschneidenVerwerfen();
  return GrossanzeigeDialogZeigen && GrossanzeigeDialogZeigen(*this);
}

void TGrossanzeige::StartzustandMerken() {
  TAnimationselement::StartzustandMerken();
  // `Schrift` takes the font of the last drawing, which Bewegen then uses to rewrite the number.
  VariablenIndex = VariablenNummer(Variable);
  Schrift = Schriftbeschreibung;
}

std::unique_ptr<TAnimationselement> TGrossanzeige::Klonen() const {
  auto kopie = std::make_unique<TGrossanzeige>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(kopie.get());
  kopie->Variable = Variable;
  kopie->VariablenIndex = VariablenIndex;
  kopie->Einstellungen = Einstellungen;
  kopie->Zahlposition = Zahlposition;
  kopie->Schriftbeschreibung = Schriftbeschreibung;
  // Both fonts of the copy come from `Schriftbeschreibung`.
  kopie->Schrift = Schriftbeschreibung;
  kopie->Seitenverhaeltnis = Seitenverhaeltnis;
  return kopie;
}

}  // namespace qubra
