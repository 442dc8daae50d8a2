// The program block of qubra: single instance, hand-over to a running instance, the checks and
// settings before the main window exists, and the message loop.
#pragma once

namespace qubra {

class Tqubraform;

// `anbinden` connects the units above the main window's own (range limits ...) to it once it
// exists.
int QubraProgramm(int argc, char** argv, void (*anbinden)(Tqubraform&) = nullptr);

}  // namespace qubra
