// The bar display (kind 33): a variable's value as a bar growing from a base value along a
// scaled axis, with an overflow piece beyond the limits and a colour change for negative values.
// Points placed "in" a bar take its axis scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/gdiobjects.h"
#include "platform/text/real48.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/zeigerinstrument.h"

namespace qubra {

class TAchsenleinwand;

inline constexpr std::int16_t Horizontalbalken = 124;
inline constexpr std::int16_t Vertikalbalken = 125;

// The bar's axis as a graph curve without its measured extremes and previous points; the x and
// y halves describe the same variable. It keeps the bytes it was read from, so that what the bar
// never sets travels unchanged with the element record.
inline constexpr std::size_t Balkenachsengroesse = 1085;
struct TBalkenachse {
  std::uint16_t XVariable = 0, YVariable = 0;
  TFarbe Farbe = 0;
  std::int32_t Groesse = 0;
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  double XMassstab = 0, YMassstab = 0;  // pixels per unit, held as Real48 values
  std::uint8_t Aktiv = 0;
  std::string XBezug, YBezug, XName, YName;  // UTF-8, at most 255 bytes stored
  std::int16_t Darstellung = 0;
  // Pixel offsets from P1.
  std::int32_t YAchseX = 0, XAchseY = 0, NullX = 0, NullY = 0;

  // Takes the fields from the record's bytes (cut or filled with zeros to the size).
  void BytesLesen(std::string_view bytes);
  // The bytes last read with the fields written over them.
  std::string Bytes() const;

 private:
  std::string roh_ = std::string(Balkenachsengroesse, '\0');
};

struct TBalkenFelder : TInstrumentvariable {
  std::int16_t Ausrichtung = Horizontalbalken;
  std::uint8_t Ueberlauf = 0, Farbwechsel = 0;
  TFarbe Balkenfarbe = 0;
  std::string Balkenfarbname = "schwarz";
  TFarbe Achsenfarbe = 0;
  std::string Achsenfarbname = "schwarz";
  TBalkenachse Achse;
  std::int16_t Position1 = 0, Position2 = 0;
  std::uint8_t Beschriftung = 1;  // 1 "oben/rechts", 0 "unten/links"
  // The value (or overflow value) the bar was last drawn to.
  platform::Real48 LetzterWert;
};

class TBalkendarstellung : public TInstrument, public TBalkenFelder, public TAchsenskalierer {
 public:
  TBalkendarstellung(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe, bool ausgewaehlt,
                     TElementfenster* fenster);
  std::unique_ptr<TAnimationselement> Klonen() const override;
  void Zeichnen(DC& dc) override;
  void Ausradieren(DC& dc) override;
  // The bar for the current value; the rest of the last bar is erased.
  void Bewegen(DC& dc) override;
  bool EigenschaftenZeigen() override;
  void StartzustandMerken() override;
  double AchsenskalaErmitteln(const std::string& graphX, const std::string& graphY,
                              const std::string& variable, TPunkt& ursprung) override;

  bool Horizontal() const { return Ausrichtung != Vertikalbalken; }
  // Widens the element to 50 pixels a side and lays the axis out from the range limits.
  void AchseBerechnen();
  // The scale for a binding placed in the bar under `name` (1E-20 for another name) and the
  // axis origin in window coordinates.
  double MassstabImBalken(const std::string& name, TPunkt& ursprung);
  // Value to pixel offset from P1 along the axis.
  std::int32_t XPixel(double v) const;
  std::int32_t YPixel(double v) const;
  // The line, ticks, numbers and label of the axis.
  void BalkenachseZeichnen(DC& dc);
  void BalkenachseZeichnen(TAchsenleinwand& leinwand);

  // "Helv" 10 normal and 20 bold, each bar its own.
  platform::gdi::Font Schrift, SchriftFett;

 private:
  // The rectangle of the bar from value a to value b.
  void Balkenstueck(DC& dc, double a, double b);
};

// The bar display's properties dialog: fills from the element, shows modally and reads back on
// OK (true). Installed by the output windows; empty: no dialog, nothing changes.
extern std::function<bool(TBalkendarstellung&)> BalkendarstellungDialogZeigen;

// A pointer instrument (32) or a bar display (33) with its constructor's defaults; nullptr for
// any other kind.
std::unique_ptr<TAnimationselement> AnzeigeinstrumentErzeugen(std::uint8_t typ, TPunkt p1,
                                                              TPunkt p2, TFarbe linienfarbe,
                                                              TFarbe fuellfarbe, bool ausgewaehlt,
                                                              TElementfenster* fenster);

}  // namespace qubra
