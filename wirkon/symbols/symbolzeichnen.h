// How the symbol kinds draw themselves, place their labels, report the rectangle they cover and
// where arrows meet them. The kinds' overrides of Zeichnen, Umgebungsrechteck, Austrittspunkt,
// Eintrittspunkt and AmRasterAusrichten are defined in symbolzeichnen.cpp, next to the tables
// they share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "wirkon/core/visobj.h"

namespace wirkon::symbols {

// Size class as the tables index it: a byte above groß counts as groß.
inline int Stufe(std::uint8_t groesse) {
  return groesse > core::sgGross ? int{core::sgGross} : groesse;
}

// Per size class (klein, mittel, groß).
inline constexpr std::array<int, 3> kFunktionTeiler = {27, 45, 64};  // divider x offset
inline constexpr std::array<int, 3> kSchieberHub = {5, 6, 7};        // slider mark lift
inline constexpr std::array<int, 3> kKonstantenradius = {12, 20, 28};
inline constexpr std::array<int, 3> kSammelNameEinzug = {10, 16, 22};
inline constexpr std::array<int, 3> kVeraenderungSchritt = {6, 9, 12};
inline constexpr std::array<int, 3> kVeraenderungNameAnker = {24, 32, 48};
inline constexpr std::array<int, 3> kVeraenderungNameUntenAnker = {13, 22, 32};
inline constexpr std::array<int, 3> kVeraenderungAbleitungAnker = {44, 76, 120};

// Label places.
enum TBeschriftungsort : std::uint8_t {
  boMitte = 0,
  boLinks = 1,
  boOben = 2,
  boRechts = 3,
  boUnten = 4
};

// One label as drawn: text, font and the top-left corner of its text box.
struct TBeschriftung {
  std::string Text;
  const core::TFont* Schrift = nullptr;
  core::TPoint Ort;
  int Breite = 0;
  int Hoehe = 0;
};

// Every label the symbol draws, in drawing order (name, derived name, description), each with
// its text and place, measured on `dc`. Places a kind does not draw yield no label. `fuerRechteck`:
// stock and rate join name and formula with " = " as the bounding rectangle measures them,
// instead of the "=" they draw.
std::vector<TBeschriftung> Beschriftungen(const core::TSymbol& s, platform::gdi::DeviceContext& dc,
                                          bool fuerRechteck);

// (X, Y, X + Breite, Y + Hoehe) widened by every label (Beschriftungen with fuerRechteck), and
// for a function quantity in slider mode raised by the slider mark. Measured on the symbol's
// canvas, or on a scratch surface while it has none.
core::TRect RechteckMitBeschriftungen(const core::TSymbol& s);

// Outline colour by Farbindex: red, black, gray; red for any other index. `grauAlsSchwarz`: the
// value takeover and the trigger draw gray as black.
std::uint32_t Statusfarbe(std::uint8_t farbindex, bool grauAlsSchwarz = false);

// The exit and entry rules, p = (a, b) the point the arrow comes from or goes to, c the height
// that splits above from below.
// Inflow: right limit R, band T..B, left edge X.
core::TPoint Einflussregel(core::TPoint p, int x, int r, int t, int b, int c);
// Outflow: left limit L, band T..B, right edge X + w.
core::TPoint Ausflussregel(core::TPoint p, int l, int rechts, int t, int b, int c);
// The centre moved towards p by the radius, rounded to the nearest integer (ties to even); for
// p on the centre straight up by half the radius.
core::TPoint Kreisregel(core::TPoint p, core::TPoint mitte, int radius);

}  // namespace wirkon::symbols
