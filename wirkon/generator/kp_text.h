// Small text rules of the generated core program that other parts of the editor share: which
// start values the program sets itself, which numbers are zero, and how a trigger key and a
// document's text are written. A measured value's channel is read by symbols::Kanalnummer.
#pragma once

#include <string>
#include <string_view>

namespace wirkon::generator {

// A stock's start value that the program sets itself (a slider call); every other start value
// is handed over to the main program. The hand-over file uses the same test, so each start
// value is set exactly once.
bool StartwertIstSchieber(std::string_view startwert);

// The whole text reads as a number (as Pascal's real conversion accepts it) whose value is 0.
bool IstZahlNull(std::string_view text);

// A trigger key as a Pascal character constant: quoted, or as its code where a quote, a
// comment brace or a statement separator would break the line.
std::string TastenKonstante(std::string_view taste);

// A text from a document as one line: CR, LF and NUL become blanks.
std::string Einzeilig(std::string text);

// Element k of the generated array of a quantity: x + "___[" + k + "]".
inline std::string Feld(std::string_view x, long long k) {
  return std::string(x) + "___[" + std::to_string(k) + "]";
}

}  // namespace wirkon::generator
