/*
 * Looks up the fixed message text for a symbol state and the pixel size of a symbol by kind and
 * size class.
 */
#include "wirkon/core/definiti.h"

namespace wirkon::core {

std::string_view Zustandstext(TSymbolzustand z) {
  switch (z) {
    case szGueltig:
      return "";
    case szUngueltig:
      return "Dieses Symbol ist aus einem unbekannten Grung ungültig.";
    case szNeu:
      return "Dieses Symbol wurde erst gesetzt und ist deshalb noch ungültig.";
    case szNameUngueltig:
      return "Der Name dieses Symbols ist kein gültiger Name.";
    case szFormelUngueltig:
      return "Die Formel, bzw. der Wert des Symbols sind ungültig.";
    case szStartwertUngueltig:
      return "Der Startwert der Sammelgröße ist ungültig.";
    case szOhnePfeile:
      return "Dieser Wertübernahme fehlen Ein- und Ausgangspfeil.";
    case szOhneEingangspfeil:
      return "Dieser Wertübernahme fehlt der Eingangspfeil.";
    case szOhneAusgangspfeil:
      return "Dieser Wertübernahme fehlt der Ausgangspfeil.";
  }
  // Reached only for a byte outside the named states, which then reads like szGueltig.
  return "";
}

std::optional<Symbolmasse> Symbolgroesse(std::uint8_t art, std::uint8_t groesse) {
  // Rows by kind 0 to 9, columns by size class 0 to 2; the zero arrow row is never returned.
  static constexpr Symbolmasse kTabelle[10][3] = {
      {{24, 24}, {40, 40}, {56, 56}},    // Konstante
      {{36, 24}, {60, 40}, {84, 56}},    // Funktionsgröße
      {{66, 34}, {110, 56}, {154, 78}},  // Sammelgröße
      {{70, 38}, {105, 57}, {160, 86}},  // Veränderungsgröße
      {{0, 0}, {0, 0}, {0, 0}},          // Pfeil: no entry
      {{24, 24}, {40, 40}, {56, 56}},    // Messwert
      {{24, 24}, {40, 40}, {56, 56}},    // Steuerwert
      {{24, 24}, {40, 40}, {56, 56}},    // Wertübernahme
      {{24, 24}, {40, 40}, {56, 56}},    // Auslöser
      {{30, 30}, {30, 30}, {40, 40}},    // Text
  };
  // Kinds 10 and above (frames included), arrows and size classes above sgGross give nullopt; for
  // example art 2, groesse 1 gives 110 x 56.
  if (art >= 10 || art == oaPfeil || groesse > kLetzteSymbolgroesse) return std::nullopt;
  return kTabelle[art][groesse];
}

}  // namespace wirkon::core
