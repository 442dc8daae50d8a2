// The axes of a graph element: lines, ticks, numbers and the coloured variable names; the tick
// range rounding that the bar display shares; the scale a point binding takes from a graph
// curve; and the autoscaling that writes rounded measured extremes into the working list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiobjects.h"
#include "qubra/base/lvutils.h"

namespace qubra {

class TGraphenfenster;

// What the axes draw on: a device context in the program, a recorder in tests.
class TAchsenleinwand {
 public:
  virtual ~TAchsenleinwand() = default;
  virtual void Linie(TPunkt von, TPunkt bis, TFarbe farbe) = 0;
  // `ausrichtung`: platform::gdi::ta flags; `fett`: the graph's bold name font, else its
  // number font. The text is UTF-8.
  virtual void Text(std::int32_t x, std::int32_t y, unsigned ausrichtung, TFarbe farbe, bool fett,
                    const std::string& text) = 0;
  virtual std::int32_t Textbreite(bool fett, const std::string& text) = 0;
};

// A device context with an element's two fonts (texts in a missing font are left out).
class TDcAchsenleinwand : public TAchsenleinwand {
 public:
  TDcAchsenleinwand(platform::gdi::DeviceContext& dc, const TGraphenfenster& graph);
  TDcAchsenleinwand(platform::gdi::DeviceContext& dc, const platform::gdi::Font* schrift,
                    const platform::gdi::Font* schriftFett);
  void Linie(TPunkt von, TPunkt bis, TFarbe farbe) override;
  void Text(std::int32_t x, std::int32_t y, unsigned ausrichtung, TFarbe farbe, bool fett,
            const std::string& text) override;
  std::int32_t Textbreite(bool fett, const std::string& text) override;

 private:
  platform::gdi::DeviceContext& dc_;
  const platform::gdi::Font* schrift_;
  const platform::gdi::Font* schriftFett_;
};

// Where one axis of an element lies: the element's rectangle, the axes' pixel offsets from P1,
// the limits its numbers run between and the offset from P1 of a value along it.
struct TAchsenlage {
  TPunkt p1, p2;
  std::int32_t yAchseX = 0, xAchseY = 0;
  double min = 0, max = 1;
  std::function<std::int32_t(double)> pixel;
  TFarbe farbe = 0;
};

// Ticks and numbers along a horizontal axis; the power of ten the numbers are divided by.
long double RechtswertachseBeschriften(TAchsenleinwand& leinwand, const TAchsenlage& lage);
// The same along a vertical axis; `seitencode` picks the side of the ticks (2 right of an axis
// in the left half, 0 left of one in the right half).
long double HochwertachseBeschriften(TAchsenleinwand& leinwand, const TAchsenlage& lage,
                                     int seitencode);
// "*10e2", "*10e-3" for a factor 10^n, empty for 1.
std::string Faktorzusatz(long double faktor);

// All axes of the active curves with ticks, numbers and names. Fills empty display names from
// the variable names; never moves the element.
void AchsenZeichnen(TGraphenfenster& graph, TAchsenleinwand& leinwand);
void AchsenZeichnen(TGraphenfenster& graph, platform::gdi::DeviceContext& dc);

// Rounds a range to the bounds its numbers run between. Valid for any Real48 limits.
void SkalenteilungBerechnen(double& unten, double& oben);

// Draws the runs of `text` outside brace groups, each trimmed, 20 pixels below the one before;
// a group's number is the colour of what follows. An unclosed group ends at the text's end.
void FarbtextAusgeben(TAchsenleinwand& leinwand, std::int32_t x, std::int32_t y,
                      unsigned ausrichtung, const std::string& text, TFarbe farbe = 0);

// The scale of the first curve plotting `yName` over `xName` for the axis of `variable`
// (0 when no curve matches or the variable is neither of its names); `ursprung` becomes that
// curve's origin in window coordinates, or P1 when no curve matches.
double KurvenachseErmitteln(TGraphenfenster& graph, const std::string& xName,
                            const std::string& yName, const std::string& variable,
                            TPunkt& ursprung);

// Widens a measured range to round limits that cover it (lo < hi expected; any values end).
void GrenzenRunden(long double& unten, long double& oben);

// Writes new limits into line `variable` + 1 of temp.dwk; every other line stays as it was.
// False (and the file untouched) for a number outside the list or when writing fails.
bool ArbeitslisteGrenzenErsetzen(int variable, double unten, double oben);

// The active curves' measured extremes, rounded, become the limits of their x or y variable.
void RechtswertachseAutoskalieren(TGraphenfenster& graph);
void HochwertachseAutoskalieren(TGraphenfenster& graph);
void BeideAchsenAutoskalieren(TGraphenfenster& graph);

}  // namespace qubra
