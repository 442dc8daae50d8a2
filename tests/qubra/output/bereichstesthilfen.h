// Fixtures of the range-limit tests: temp.dat lines, temp.dw2 and "values" built in code.
#pragma once

#include <string>
#include <vector>

namespace qubtest {

// A temp.dat variable line with every field in its 20 columns (label field 90).
std::string datZeile(const std::string& name, const std::string& bezug = "",
                     const std::string& unten = "", const std::string& oben = "",
                     const std::string& bezeichnung = "", const std::string& links = "",
                     const std::string& rechts = "", const std::string& flags = "",
                     const std::string& langtext = "");

// A text filled with blanks to 20 characters (a longer one stays as it is).
std::string f20(const std::string& s);

// A temp.dwk line as the working list writes it from a line of 250 characters.
std::string dwkZeile(const std::string& name, const std::string& bezug, const std::string& unten,
                     const std::string& oben, const std::string& bezeichnung = "",
                     const std::string& lang = "");

// temp.dat: the three set names, line 4 and, per variable, the same line for all three sets.
std::string datMit(const std::vector<std::string>& zeilen, const std::string& aktiv = "1");

// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string>& zeilen);

// temp.dw2 (and temp.dwk) naming these variables, and "values" of rows of slot 0 and one
// value per variable.
void laufdatenSchreiben(const std::vector<std::string>& variablen,
                        const std::vector<std::vector<double>>& zeilen);

// A fresh temp folder and unit state for one test.
void bereichsumgebungEinrichten();

}  // namespace qubtest
