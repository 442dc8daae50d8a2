// Repairs of single lines of core-program text: comments, blanks, "=" for ":=", missing or
// superfluous ";". The preprocessor runs them over every line; the editors run them on the line
// just finished. Lines are CP1252 and of any length (nothing is cut).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qubra::coreprogram {

// Digits and the characters from "A" to "z" in code order (so also "[", "\", "]", "^", "_", "`"),
// and the umlauts and sharp s: names may contain them, so a name that begins with one keeps
// the blank in front of it ("dim \xE4[3]" must not become "dim\xE4[3]").
bool istWortzeichen(char c);
// "A" to "z" in code order, and the umlauts and sharp s.
bool istAbisz(char c);
// The CP1252 letters Ä, Ö, Ü, ä, ö, ü and ß.
bool istUmlaut(char c);
// Letters, digits, "_" and the umlauts: characters that can belong to a name.
bool istNamenszeichen(char c);

// The line without comments ("{...}", "(*...*)", "//..."; an unclosed one runs to the end of
// the line; string literals are not respected).
std::string KommentareEntfernen(std::string_view zeile);

// The same, with the position in `zeile` of every character that was kept.
struct TextMitHerkunft {
  std::string text;
  std::vector<std::size_t> herkunft;
};
TextMitHerkunft kommentareEntfernenMitHerkunft(std::string_view zeile);

// Blanks kept only between words and before opening brackets and quotes; a blank is inserted
// after separators followed by a letter and between a word and "(" or "'". Nothing changes
// inside string literals and brace comments, nor from the first "/" on.
std::string ZeileKomprimieren(std::string_view zeile);

// "=" that starts an assignment becomes ":="; for-loop counters get the suffix "%".
std::string WertzuweisungenUeberpruefen(std::string_view zeile);

struct Befehlsformat {
  std::string zeile;   // the repaired current line
  std::string vorige;  // the repaired previous line
};
// Adds or removes the final ";" of a line by the lines around it, removes a ";" that ends the
// previous line when the current one continues its statement, and turns ";" inside brackets
// into ",". Comments stay where they are.
Befehlsformat BefehlsformatUeberpruefen(std::string_view zeile, std::string_view vorige,
                                        std::string_view naechste);

}  // namespace qubra::coreprogram
