// The variable scanner: the generator's analysis of temp.pwk without generating a program. It
// writes kernvars.inc (the declarations, from which the value table takes array bounds) and
// kernarry.inc (the fields of the output record) while the user edits, long before a compile.
#pragma once

#include <optional>
#include <string>

#include "qubra/coreprogram/textzeilen.h"

namespace qubra::coreprogram {

struct Scanergebnis {
  Zeilen kernvars;  // kernvars.inc
  Zeilen kernarry;  // kernarry.inc
};

// The scan in memory: `pwk` temp.pwk, `dwk` temp.dwk, `varDat` var.dat (nullopt when missing).
Scanergebnis kernvariablenScannen(const Zeilen& pwk, const std::optional<Zeilen>& dwk,
                                  const std::optional<Zeilen>& varDat);

// Reads temp.pwk, temp.dwk and var.dat of the temp folder and writes kernvars.inc and
// kernarry.inc there (both always exist afterwards).
void KernvariablenErmitteln(const std::string& tempverzeichnis);

}  // namespace qubra::coreprogram
