// Small fixtures for the core-program tests.
#pragma once

#include <string>
#include <vector>

#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "tests/qubra/coreprogram/testvorlage.h"

namespace qubtest {

using qubra::coreprogram::Zeilen;

// temp.pwk of the three editor texts.
Zeilen pwkAus(const Zeilen& programm, const Zeilen& init = {}, const Zeilen& ausgabe = {});

// temp.dwk with these variable names (a self-defined variable as name=formula).
Zeilen dwkMit(const std::vector<std::string>& namen);

// A var.dat line of the five 40-character columns.
std::string startwertzeile(const std::string& variable, const std::string& vorgabe,
                           const std::string& letzter, const std::string& neu);

bool hatZeile(const Zeilen& zeilen, const std::string& zeile);
// Lines that contain `teil`.
Zeilen zeilenMit(const Zeilen& zeilen, const std::string& teil);
std::string text(const Zeilen& zeilen);

// Compiles a Pascal program with fpc in Turbo-Pascal mode; empty when it compiled, else the
// compiler's output. Sets `verfuegbar` false when fpc is missing.
std::string mitFpcUebersetzen(const Zeilen& programm, const std::string& name, bool& verfuegbar);

}  // namespace qubtest
