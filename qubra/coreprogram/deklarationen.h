// What the generator does to names, declarations and headers: identifiers made compilable
// (suffixes, umlauts), var and dim lines registered and converted, procedure and function
// headers typed, "return" turned into the function result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qubra::coreprogram {

class Variablentabelle;

// Outside string literals: "$", "%" and "?" become blanks; "Ä", "Ö", "Ü", "ä", "ö", "ü" become
// "ae", "oe", "ue".
std::string bezeichnerNormieren(std::string_view text);

// Only the umlauts mapped (everywhere), the type suffixes kept: the form of a name in the table.
std::string umlauteAbbilden(std::string_view name);

// A declared name with its element count.
struct Deklaration {
  std::string name;  // with "?"
  std::int32_t anzahl = 1;
};

// The names of a var line («var a,b:array[1..3] of real;»): each registered as name + "?"; the
// count of a real array is the product of its dimension lengths (0 when a bound is no integer).
std::vector<Deklaration> varDeklarationen(std::string_view zeile);

// A dim line («dim a[10], b$[2,0..3], s$[5] of 20») as a var line and its declarations.
struct DimUmwandlung {
  std::string varZeile;  // "var a: array [0..10] of real; b : array [0..2,0..3] of string; ..."
  std::vector<Deklaration> deklarationen;
};
DimUmwandlung dimUmwandeln(std::string_view zeile);

// A procedure or function header with types inserted for untyped parameters and the function
// result, by the names' suffixes. `funktionsname` receives the function's name without suffix
// (empty for a procedure).
std::string kopfTypisieren(std::string_view kopf, std::string& funktionsname);

// Every "return" after a blank or "}" and before a blank or "(" becomes the function name + ":=".
std::string returnErsetzen(std::string_view zeile, std::string_view funktionsname);

}  // namespace qubra::coreprogram
