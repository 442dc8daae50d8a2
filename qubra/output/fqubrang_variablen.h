// The variable-list commands of the range limits on temp.dat and graf.dat, without the window:
// self-defined variables (a name field "name=formula", its first 20 characters in columns 1 to
// 20 and the rest from column 161, in all three data sets) are defined, edited and deleted, and
// the tidy-up keeps exactly the core program's output variables and the self-defined ones.
// Files are CP1252; texts given and returned here are UTF-8. A failed write leaves every file as
// it was and says so in an error box.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qubra {

class THauptfenster;

// ---- Self-defined variables ----

// Whether temp.dat holds the most variables there may be (its line 769 is not empty).
bool VariablenhoechstzahlErreicht();
// Whether some variable's name (the set-3 line's name field before its "=", trimmed) equals the
// name's first 20 characters, trimmed; both without case.
bool VariablennameVergeben(std::string_view nameUtf8);
// Appends name=formula (both trimmed) in its three lines; false after an error box. A missing or
// short temp.dat gets the default header first.
bool SelbstdefinierteVariableAnhaengen(std::string_view nameUtf8, std::string_view formelUtf8);
// The names of the self-defined variables as the edit and delete lists show them: of every
// set-3 line whose name field holds a "=", the text before it (trimmed when `getrimmt`).
std::vector<std::string> SelbstdefinierteVariablen(bool getrimmt);
// A variable's lines are those of its name in the groups of three whose set-3 line names it, as
// the lists do; on the files the program writes these are all lines of the name.

// The formula of the variable as the edit dialog shows it: the text between "=" and column 20,
// trimmed, followed by columns 161 to 250, trimmed (the last line of the variable counts).
std::string SelbstdefinierteFormel(std::string_view nameUtf8);
// Replaces the formula in every line of the variable; bounds, label and flags stay. False after
// an error box.
bool SelbstdefinierteFormelErsetzen(std::string_view nameUtf8, std::string_view formelUtf8);
// Removes the variable's groups (names compared as they stand); a group that also holds a line
// of another variable keeps its place and that line, its lines of the name emptied. False after
// an error box.
bool SelbstdefinierteVariableEntfernen(std::string_view nameUtf8);

// ---- Tidy-up ----

// The curve definitions of graf.dat as the tidy-up reads and writes them; entries 1 to 20, CP1252.
struct TGrafdefinition {
  static constexpr int Kurven = 20;
  std::array<std::string, Kurven + 1> XName, YName, Typ, Farbe;
};
// Types and colours in German, English or French come back as the German name at the same place
// of the list; anything else as "Linien" and "schwarz".
TGrafdefinition GrafdateiLesen(const std::vector<std::string>& zeilen);
// One line per curve with a variable left (x and y name, type and colour in 20 columns each).
std::vector<std::string> GrafdateiSchreiben(const TGrafdefinition& g);

// The names of a variable list that count as known: a name is known when it equals the name part
// of a row (both passed through VariablennameAbtrennen, compared in upper case).
class TBekannteVariablen {
 public:
  TBekannteVariablen() = default;
  // From temp.dat's lines (CP1252): the rows of the active data set.
  explicit TBekannteVariablen(const std::vector<std::string>& datZeilen);
  bool Bekannt(std::string_view nameUtf8) const;

 private:
  std::vector<std::string> namen_;
};

// The tidied list: the old header, every output variable once with its old lines where the old
// list has them (else empty lines), then every self-defined variable of the old list.
std::vector<std::string> BereichslisteBereinigt(const std::vector<std::string>& alt,
                                                const std::vector<std::string>& ausgabevariablen);

// Tidies temp.dat against temp.pwk and graf.dat against the new list; both files are replaced
// together or not at all (a missing graf.dat stays missing). The new list's known names, or
// nullopt after an error box.
std::optional<TBekannteVariablen> BereichsdateienBereinigen();

// What the tidy-up does with the elements of the main window's output windows; the output
// windows set it when they are bound. Empty: nothing.
extern std::function<void(THauptfenster&, const TBekannteVariablen&)> AusgabefensterBereinigen;

}  // namespace qubra
