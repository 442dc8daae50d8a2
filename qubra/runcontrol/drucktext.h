// The plain text that an input window prints: a title line naming the project, an empty line,
// and the window's content between begin and end markers. Grid rows are written as fixed
// fields, counted in CP1252 characters as the printer's text is.
#pragma once

#include <string>
#include <vector>

namespace qubra {

// What an input window prints: the question asked first, its content's name ("Startwerte",
// "Kernprogramm", ...) and the content's lines.
struct TDruckauftrag {
  std::string frage;
  std::string name;
  std::vector<std::string> inhalt;
};

// A grid row: each cell right-aligned in a field of at least 20 characters, joined by " | ".
std::string Gitterzeile(const std::vector<std::string>& zellen);

// The printed lines: "QUBRA-<name> von \"<projekt>\":", an empty line, "--- <name>-Anfang ---",
// the content, "--- <name>-Ende ---".
std::vector<std::string> Drucktext(const TDruckauftrag& auftrag, const std::string& projekt);

}  // namespace qubra
