// The big display (kind 29): one line of large text with a variable's value. A full drawing
// writes the whole line and fits the element's width to it; each run step rewrites only the
// number in the font of the last full drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/gdiobjects.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/instrument.h"

namespace qubra {

class TGrossanzeige : public TInstrument {
 public:
  // A line colour equal to white becomes black.
  TGrossanzeige(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                TElementfenster* fenster);

  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  void Bewegen(DC& dc) override;
  // The height follows the width by `Seitenverhaeltnis`, then the outline.
  void ZiehbildZeichnen(DC& dc) override;
  // The top-right corner reports code 1, still without a point.
  bool GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) override;
  bool EigenschaftenZeigen() override;
  void StartzustandMerken() override;
  std::unique_ptr<TAnimationselement> Klonen() const override;

  // The value shown now and the number's field width: 0 and `Feldgroesse` before the first
  // run, otherwise the output value and a width that holds all its integer digits.
  double Wert() const;
  std::int16_t Feldbreite(double wert) const;

  std::string Variable;  // up to 20 characters
  std::int16_t VariablenIndex = 0;
  // `VariablenText` to `Zuweisung`: the settings record of the renderers.
  TAnzeigeeinstellungen Einstellungen{"*", 5, 2, "", "", 1};
  TPunkt Zahlposition{0, 0};
  platform::gdi::Font Schrift;
  platform::gdi::Font Schriftbeschreibung;
  double Seitenverhaeltnis = 0;

 private:
  // Steps 1 to 3 of a full drawing in the colour; false when nothing was written.
  bool ZeileSchreiben(DC& dc, TFarbe farbe, std::int32_t& breite);
};

// The properties dialog of the big display: fills from the element, shows modally and reads
// back on OK (true). Installed by the output windows; nullptr: no dialog, nothing changes.
extern std::function<bool(TGrossanzeige&)> GrossanzeigeDialogZeigen;

}  // namespace qubra
