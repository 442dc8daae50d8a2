// The rows of the element overview: one per element of an output window, in the order the user
// chose, with the kind, name, group and the connection kinds of P1 and P2 as the grid shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qubra {

class TGeditAblauf;

// "Position", "Typ", "Name", "Gruppe": the entries of "sortiert &nach:".
enum class TUebersichtsordnung : std::uint8_t { Position, Typ, Name, Gruppe };

// The element numbers in row order for the given key texts, one per element: each key +
// "||" + its number, compared without case by a fixed German collation (not the machine's
// locale). Equal keys thus order their numbers as text (10 before 9).
std::vector<int> Uebersichtsreihenfolge(const std::vector<std::string>& schluessel);

struct TUebersichtszeile {
  int element = 0;  // the element's list position
  std::string typ, name, gruppe, p1, p2;
};

// One row per element of the window, in the chosen order. A row vector shows its third
// connection under "P2"; instruments show "-" under both.
std::vector<TUebersichtszeile> Uebersichtszeilen(const TGeditAblauf& ablauf,
                                                 TUebersichtsordnung ordnung);

}  // namespace qubra
