// The program block of qubra: single instance, hand-over to a running instance, the checks and
// settings before the main window exists, and the message loop.
#pragma once

namespace qubra {

int QubraProgramm(int argc, char** argv);

// The globals of the program block back to their start values.
void resetProgrammblock();

}  // namespace qubra
