// The patterns that the symbol dialogs write into formula texts and that loading reads back:
// the slider call and the conditional definition of a function quantity. Texts are UTF-8;
// positions count characters, as the CP1252 bytes of the stored text do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wirkon::symbols {

// What a constant's value or a stock's start value is.
enum TWertart : std::uint8_t { waSchieber = 2, waZahl = 3 };

// The first 8 characters, ASCII upper-cased, are "SCHIEBER"; shorter texts never match.
bool IstSchieberText(std::string_view text);

// The three parts of "Sonst; if Wenn then Name:=Dann".
struct TBedingteDefinition {
  std::string Wenn;
  std::string Dann;
  std::string Sonst;
  friend bool operator==(const TBedingteDefinition&, const TBedingteDefinition&) = default;
};

// Marks that lie past this character position count as not found.
inline constexpr int kLetzteMarkenposition = 249;

// Reads a conditional definition back: the first ";", then "if" (either case), then "then "
// (either case, a blank after it), then "="; nullopt unless all are found. Texts of at most 5
// characters are not parsed. The name between "then " and ":=" is not read.
std::optional<TBedingteDefinition> BedingungZerlegen(std::string_view formel);

}  // namespace wirkon::symbols
