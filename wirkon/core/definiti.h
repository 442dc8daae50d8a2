// Kinds, size classes, states and the constant tables shared by the model editor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "wirkon/core/zustream.h"

namespace wirkon::core {

// Kind byte of every diagram object.
enum TObjektart : std::uint8_t {
  oaKonstante = 0,
  oaFunktionsgroesse = 1,
  oaSammelgroesse = 2,
  oaVeraenderungsgroesse = 3,
  oaPfeil = 4,
  oaMesswert = 5,
  oaSteuerwert = 6,
  oaWertuebernahme = 7,
  oaAusloeser = 8,
  oaText = 9,
  oaRahmen = 10,
};
inline constexpr std::uint8_t kLetzteObjektart = oaRahmen;

// Size class; for an arrow its thickness class.
enum TSymbolgroesse : std::uint8_t { sgKlein = 0, sgMittel = 1, sgGross = 2 };
inline constexpr std::uint8_t kLetzteSymbolgroesse = sgGross;

enum TSymbolzustand : std::uint8_t {
  szGueltig = 0,
  szUngueltig = 1,
  szNeu = 2,
  szNameUngueltig = 3,
  szFormelUngueltig = 4,
  szStartwertUngueltig = 5,
  szOhnePfeile = 6,
  szOhneEingangspfeil = 7,
  szOhneAusgangspfeil = 8,
};
inline constexpr std::uint8_t kLetzterSymbolzustand = szOhneAusgangspfeil;

// The text that the list of all symbols prints for a state (empty for szGueltig).
std::string_view Zustandstext(TSymbolzustand z);

// Identifier of model documents.
inline constexpr std::string_view kDokumentkennung = "WKN";

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);

struct Symbolmasse {
  std::int16_t Breite;
  std::int16_t Hoehe;
};
// Width and height of a symbol by kind and size class; nullopt for arrows and frames.
std::optional<Symbolmasse> Symbolgroesse(std::uint8_t art, std::uint8_t groesse);

// A stock's reference point lies this many pixels below its stored Y (Y = point + offset).
inline constexpr std::array<int, 3> kSammelgroessenVersatz = {-5, -8, -11};

// Status colours by Farbindex: red, black, gray.
inline constexpr std::array<TColor, 3> kStatusfarben = {RGB(255, 0, 0), clBlack,
                                                        RGB(128, 128, 128)};

// Arrow pen widths by thickness class.
inline constexpr std::array<int, 3> kPfeilstiftbreiten = {1, 2, 3};

// Label fonts of the measured value by size class.
struct Schriftvorgabe {
  std::string_view Name;
  int Groesse;
};
inline constexpr std::array<Schriftvorgabe, 3> kMesswertschriften = {
    Schriftvorgabe{"Small Fonts", 5}, Schriftvorgabe{"MS Sans Serif", 8},
    Schriftvorgabe{"MS Sans Serif", 10}};

}  // namespace wirkon::core
