// The pointer instrument (kind 32): a variable's value as a needle over a 120-degree scale, and
// the variable fields it shares with the bar display.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/text/real48.h"
#include "qubra/elements/instrument.h"

namespace qubra {

// The variable an instrument shows, as stored: the lookup text, its output-variable number,
// four bytes kept as read and the dialog's text.
struct TInstrumentvariable {
  std::string Variable;
  std::int16_t VariablenIndex = 0;
  std::array<std::uint8_t, 4> Reserve{};
  std::string VariablenText;
};

// The output-variable number a drawing uses: a stored number beyond the data row counts as
// none until the run start looks the variable up again.
std::int16_t InstrumentIndex(const TInstrumentvariable& v);

struct TZeigerFelder : TInstrumentvariable {
  std::int16_t MitteX = 0, BasisY = 0;
  std::array<std::int16_t, 121> SinTabelle{}, CosTabelle{};  // 30..150 degrees
  // The value the needle was last drawn at: the next step erases it there.
  platform::Real48 LetzterWert;
};

class TZeigerinstrument : public TInstrument, public TZeigerFelder {
 public:
  TZeigerinstrument(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                    TElementfenster* fenster);
  std::unique_ptr<TAnimationselement> Klonen() const override;
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  // Erases the needle at `LetzterWert` and draws it at the current value.
  void Bewegen(DC& dc) override;
  bool EigenschaftenZeigen() override;
  void StartzustandMerken() override;

  // The scale centre and the needle offset tables from P1 and P2.
  void TabellenBerechnen();
  // The table offsets at angle `a` in degrees; 0 outside 30..150.
  std::int32_t SinBei(double a) const;
  std::int32_t CosBei(double a) const;
  // Where "0" stands for the limits `min` and `max` (both non-zero).
  TPunkt NullTextOrt(double min, double max) const;
  // The needle's angle for the value `v` in the limits; none outside them.
  static std::optional<double> Zeigerwinkel(double v, double min, double max);
  // Dots, the variable's name and the labels "0", max and min; `LetzterWert` follows the data
  // row.
  void SkalaZeichnen(DC& dc);
  // The needle at the value `v`, inverting; nothing outside the range limits.
  void ZeigerZeichnen(DC& dc, double v);
};

// The pointer instrument's properties dialog: fills from the element, shows modally and reads
// back on OK (true). Installed by the output windows; empty: no dialog, nothing changes.
extern std::function<bool(TZeigerinstrument&)> ZeigerinstrumentDialogZeigen;

}  // namespace qubra
