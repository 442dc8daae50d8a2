// Included by every test of the main program: each case starts with the program's globals at
// their start values.
#pragma once

#include <string>

#include "qubra/base/qubglob.h"
#include "tests/support/testenv.h"

namespace qubtest {
inline const bool kProgramStateReset = beforeEachCase(&qubra::resetProgramState);

// A program folder that holds only QUBRA.INI, a fresh temp folder, and the paths built from both.
inline void ordnerEinrichten(const std::string& ini = "[QUBRA]\r\n") {
  qubra::Programmverzeichnis = makeTempDir("prog");
  writeFile(qubra::Programmverzeichnis + "/QUBRA.INI", ini);
  qubra::Tempverzeichnis = makeTempDir("windows/QUBTemp");
  qubra::PfadeSetzen();
}
}  // namespace qubtest
