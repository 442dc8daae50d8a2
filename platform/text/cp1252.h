// Windows-1252 <-> UTF-8. Every file, message and clipboard block of the system is CP1252 on
// the outside; inside, text is UTF-8. The five unassigned bytes map to the C1 controls of the
// same number, so all 256 bytes round-trip.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::cp1252 {

// Unicode code point of one CP1252 byte.
char32_t toCodePoint(unsigned char byte);

// CP1252 byte of a code point, or `fallback` when the code point has none.
unsigned char fromCodePoint(char32_t cp, unsigned char fallback = '?');

std::string toUtf8(std::string_view cp1252);

// Characters without a CP1252 byte and malformed UTF-8 become `fallback`.
std::string fromUtf8(std::string_view utf8, unsigned char fallback = '?');

// Case folding for comparisons of names (file names, identifiers compared without case):
// ASCII and the CP1252 letters with a case pair.
unsigned char toUpper(unsigned char byte);
unsigned char toLower(unsigned char byte);
std::string toUpper(std::string_view cp1252);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform::cp1252
