// Included by every test of the main program: each case starts with the program's globals at
// their start values.
#pragma once

#include "qubra/main/qubglob.h"
#include "tests/support/testenv.h"

namespace qubtest {
inline const bool kProgramStateReset = beforeEachCase(&qubra::resetProgramState);
}  // namespace qubtest
