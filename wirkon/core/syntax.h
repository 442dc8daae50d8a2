// Identifier, formula and number checks, and the whole-word replacement of an identifier in a
// formula. Texts are UTF-8; positions count characters from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wirkon::core {

// Default version word of the generator options; from kVersionOhneSyntax on every check
// succeeds and a replacement yields kVersionsfehler.
inline constexpr std::uint16_t kStandardVersionswort = 0x0205;
inline constexpr std::uint16_t kVersionOhneSyntax = 0x0300;
inline constexpr const char* kVersionsfehler = "Error: QUBRA Version mismatch.";

// Separators between the words of a formula.
bool IstTrennzeichen(char32_t c);

// ASCII letters compare without case; every other character must be equal.
bool NamenGleich(std::string_view a, std::string_view b);

struct Wortfund {
  int Position = 0;  // past the end when only separators remain
  std::string Wort;  // empty when only separators remain
};
Wortfund NaechstesWort(std::string_view text, int start);

// Position of the first whole word at or after `start` equal to `wort`, or 0.
int WortPosition(std::string_view text, std::string_view wort, int start);

// Replaces every whole-word occurrence of `alt` (whatever its case) by `neu`.
void BezeichnerErsetzen(std::string& text, std::string_view alt, std::string_view neu,
                        std::uint16_t versionswort);

bool IstGueltigerBezeichner(std::string_view name, std::uint16_t versionswort);
// At least one character other than a blank.
bool IstGueltigeFormel(std::string_view text, std::uint16_t versionswort);
// The whole text is a number as the Pascal conversion reads it, or begins with "Schieber(".
bool IstGueltigeZahl(std::string_view text);

}  // namespace wirkon::core
