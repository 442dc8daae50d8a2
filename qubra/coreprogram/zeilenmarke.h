// Line markers: the seven characters "{" + kind + section + number + "}" in front of every line
// of temp.pwk and of the lines of kern.pas taken from it. Compile errors are mapped back through
// them, so every reader must decode them with the functions here.
//
// Number fields are fixed-width. A number that fits is written in decimal, right-aligned; a larger
// one is written as a letter ("A" to "Z", "a" to "z") followed by base-62 digits ("0"-"9",
// "A"-"Z", "a"-"z"), so the marker keeps its seven characters (every reader takes the text from
// column 8 on) and a decimal field never starts with a letter. In a three-character field,
// "A00" is 1000 and the largest number is 200887; larger numbers are written as that largest one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qubra::coreprogram {

inline constexpr std::size_t MarkenLaenge = 7;

// Kinds: 'P' program text, 'R' depends on the range limits, 'V' start value.
// Sections of kind 'P': ' ' program editor, 'I' extension "Initialisierung", 'X' "Ausgabe".
struct Zeilenmarke {
  char art = 'P';
  char abschnitt = ' ';
  int nummer = 0;  // editor line from 1 (kind P), start-value line from 1 (kind V), or 0
};

// The largest number a field of that width holds.
int markenfeldMaximum(std::size_t breite);

// Writes a number into a field of `breite` characters (decimal, or the extended form).
std::string markenfeldSchreiben(int nummer, std::size_t breite);

// Reads a number field (blanks around it allowed); nullopt when it is no number.
std::optional<int> markenfeldLesen(std::string_view feld);

// "{P" + section + number in 3 + "}" for kind P and R; "{V" + number in 4 + "}" for kind V.
std::string zeilenmarkeSchreiben(const Zeilenmarke& marke);
inline std::string programmMarke(char abschnitt, int nummer) {
  return zeilenmarkeSchreiben({'P', abschnitt, nummer});
}

// A marked line's text behind its marker, and its marker; empty when the line is too short.
inline std::string ohneMarke(const std::string& z) {
  return z.size() >= MarkenLaenge ? z.substr(MarkenLaenge) : std::string();
}
inline std::string markeVon(const std::string& z) {
  return z.size() >= MarkenLaenge ? z.substr(0, MarkenLaenge) : std::string();
}

// Reads the marker at the start of a line; nullopt when the line has none.
std::optional<Zeilenmarke> zeilenmarkeLesen(std::string_view zeile);

// The marker of a compiler message in editor.msg: the marker without its kind letter, "{" +
// section + number in 3 + "}", followed by the message.
std::optional<Zeilenmarke> editormeldungsmarkeLesen(std::string_view zeile);

}  // namespace qubra::coreprogram
