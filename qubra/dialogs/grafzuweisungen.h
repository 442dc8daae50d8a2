// The assignments of a graph element as its properties dialog edits them: the rows read from
// graf.dat (CP1252, fixed 20-character columns) with the element's use flags, the lines written
// back, and the autoscale marks of the range limits that follow the graph's variables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qubra/base/lvutils.h"

namespace qubra {

struct TBereichsgrenzenliste;
class TGraphenfenster;

inline constexpr int Grafzuweisungen = 20;
inline constexpr std::string_view Konstante = "[ konstant ]";

// The plot types as the dialog names them, in the order of the graph's plot types 1..8.
extern const std::array<const char*, 8> Grafentypen;

// One row of the dialog; texts UTF-8.
struct TGrafzeile {
  bool verwenden = true;
  std::string x{Konstante}, y{Konstante};
  std::string typ = "Linien";
  TFarbe farbe = FarbeSchwarz;
  bool operator==(const TGrafzeile&) const = default;
};

// The rows of graf.dat's text: at most 20 lines are read; a line without x and y adds no row,
// any other the use flag of its line number. Names and types have A-Z lower-cased; a colour
// without number is the palette colour of its name (black when unknown).
std::vector<TGrafzeile> GrafzeilenLesen(std::string_view text,
                                        const std::array<std::uint8_t, 21>& verwenden);
// graf.dat's lines (CP1252) for the rows in order; a row without x and y is an empty line.
std::vector<std::string> GrafzeilenSchreiben(const std::vector<TGrafzeile>& zeilen);
// The use flags 1..20 from the rows: a row with a constant x uses nothing.
std::array<std::uint8_t, 21> GrafverwendungAus(const std::vector<TGrafzeile>& zeilen);

// Whether every range row that names an x (or y) variable of an enabled assignment of the graph
// is marked for autoscaling; false when no assignment is enabled. Rows 1..`zeilen` of the list.
struct TGrafautoskalierung {
  bool x = false, y = false;
};
TGrafautoskalierung GrafautoskalierungErmitteln(const TGraphenfenster& graph,
                                                const TBereichsgrenzenliste& liste, int zeilen);
// The range rows (1..`zeilen`) that name a variable of an assignment in `aktiv`, on the axes that
// `achsen` says, in row order.
std::vector<int> GrafbereichszeilenFuer(const TGraphenfenster& graph,
                                        const std::array<std::uint8_t, 21>& aktiv,
                                        const TGrafautoskalierung& achsen,
                                        const TBereichsgrenzenliste& liste, int zeilen);

}  // namespace qubra
