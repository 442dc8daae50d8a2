// The folders in which the main program compiles and runs core programs in tests: a program
// folder with the runtime files, its QUBRA.INI and the temp folder, set up as the program block
// does. Shared by the tests that run real core programs.
#pragma once

#include <string>
#include <vector>

namespace qubtest {

// True when the outside compiler is installed; tests that compile skip without it.
bool fpcVorhanden();

// Sets Programmverzeichnis (a new program folder in the case's folder), CompilerVorhanden,
// QUBRA.INI with `ini`, Tempverzeichnis and the temp-folder paths.
void laufumgebungEinrichten(const std::string& ini = "[QUBRA]\r\n");

// A file's bytes; empty when it cannot be read.
std::string lesen(const std::string& pfad);

// The rows of the values file, each the step number and `breite` values.
std::vector<std::vector<double>> werteZeilen(int breite);

}  // namespace qubtest
