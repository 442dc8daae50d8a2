// What the absolute group of the point-connection frame writes and checks, worked out without
// widgets: the assignment lists of an axis placed in a graph or bar display, the binding's fields
// of one axis, and whether the axis's variable is the one the chosen graph curve or bar shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/real48.h"

namespace qubra {

// ---- Assignment lists ----

// One entry per line of graf.dat's contents: columns 1-20 and 21-40, trimmed and lower-cased,
// joined by " -> ".
std::vector<std::string> ZuordnungenAus(std::string_view grafDat);
// The same from the file; none when it is missing or unreadable.
std::vector<std::string> GrafDatZuordnungen();
// A bar display's only entry: its variable, trimmed and lower-cased.
std::string Balkeneintrag(std::string_view variable);

// The two variables of an assignment entry: the text before " -> " and the text after "-> ",
// trimmed and cut to 20 characters; an entry without an arrow gives it whole and an empty y.
struct TGraphpaar {
  std::string X, Y;
};
TGraphpaar ZuordnungZerlegen(std::string_view eintrag);

// ---- Writing one axis ----

enum class TSkalierungswahl { Bereich, ImFenster, WieAndere };

// The controls of one axis as the write rule reads them.
struct TAchsenwahl {
  std::string Text;    // the axis list's text
  std::string Faktor;  // the factor edit's text
  std::string Wie;     // the alternative list's text
  TSkalierungswahl Skalierung = TSkalierungswahl::Bereich;
  bool Graph = true;    // the in-window is a graph window (else a bar display)
  bool YAchse = false;  // "like the other axis" is code 2 on y, 5 on x
};

struct TAchsenfelder {
  std::string Variable;
  platform::Real48 Faktor;
  std::string AltVariable;
  std::uint8_t Skalierung = 0;
};

// The fields of an axis that holds a variable or "[ konstant ]". Texts are cut to 20
// characters, a factor that is no number is 0, one beyond Real48 saturates.
TAchsenfelder AchseSchreiben(const TAchsenwahl& w);

// ---- A pixel offset from a user-set zero point ----

// The text a "[ Versatz ]" factor edit shows: the point's coordinate minus the zero point's, with
// 3 decimals.
std::string VersatzText(std::int32_t koordinate, std::int16_t nullpunkt);
// What a "[ Versatz ]" axis writes from its factor text: the offset, and the point's coordinate
// that far from the zero point, rounded halves to even. A factor of any size saturates the
// coordinate to the 32-bit range.
struct TVersatzfelder {
  platform::Real48 Faktor;
  std::int32_t Koordinate = 0;
};
TVersatzfelder VersatzSchreiben(std::string_view faktor, std::int16_t nullpunkt);

// ---- The in-window check ----

// The upper-case name part of an axis or alternative text.
std::string Skalierungsname(std::string_view text);
// Whether the variable `skalierungstext` is what the chosen entry shows: either side of a graph
// assignment, or the bar display's variable; case does not matter.
bool AchseImFensterPasst(std::string_view skalierungstext, std::string_view eintrag, bool graph);

}  // namespace qubra
