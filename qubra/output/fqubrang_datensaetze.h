// The data-set commands of the range limits on temp.dat, without the window: copying and
// exchanging sets, data-set files (loading merges by name, saving writes the information line
// and the active set), the names the save dialog proposes and completes, and the captions of the
// data-set menu. Files are CP1252; texts given and returned here are UTF-8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qubra {

// Captions of the data-set menu and the window for the three set names and the active set.
struct TDatensatzanzeige {
  std::array<std::string, 4> Wechseln;  // 1..3: "&n: " + name
  std::array<std::string, 4> Ziel;      // 1..3: ten blanks, "&n: " + name (copy and exchange)
  std::array<bool, 4> Frei{};           // 1..3: the items of set n (not the active set)
  std::string Ueberschrift;             // "Bereichsgrenzenliste, Datensatz n: " + name
};
TDatensatzanzeige DatensatzanzeigeBerechnen(const std::array<std::string, 4>& namen, int aktiv);

// Copies the active set's lines (names and every variable) over those of set `ziel`, or
// exchanges the two; line 4 stays. False (after an error box) when temp.dat could not be read
// or replaced; temp.dat is then unchanged.
bool DatensatzUebertragen(int ziel, bool kopieren);

// The information line of a data-set file (its first line, cut at 255 characters, control
// characters shown as blanks); nullopt when the file cannot be opened.
std::optional<std::string> DatensatzdateiInfo(const std::string& pfad);

// Replaces every line of the active set whose first 20 characters equal those of a line of the
// file (the first such line, the information line included); other lines stay. False (after an
// error box) when the file or temp.dat could not be read, or temp.dat not replaced.
bool DatensatzdateiEinlesen(const std::string& pfad);

// Writes the information line (one line) and the active set's line of every variable of
// temp.dat, to the file of exactly the name the user chose. False (after an error box) when the
// file could not be written.
bool DatensatzdateiSchreiben(const std::string& pfad, std::string_view infoUtf8);

// The save dialog's proposal: the project's file name ending in ".dat" (DateinameVorschlag).
std::string DatensatzdateiVorschlag(std::string_view projektdateiname);
// A chosen name whose file name has no "." gets ".dat" (dots in folder names do not count).
std::string DatensatzdateiNameErgaenzen(std::string_view pfad);
// An information text as one line: line breaks become blanks, cut at 255 characters.
std::string InfotextEinzeilig(std::string_view utf8);

}  // namespace qubra
