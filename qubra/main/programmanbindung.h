// Everything above the main window connected to it, as the program does once the window exists:
// its windows and layers, the module commands and the project commands. The program passes it to
// QubraProgramm; tests bind a main window of their own with it.
#pragma once

namespace qubra {

class Tqubraform;

void ProgrammAnbinden(Tqubraform& form);

}  // namespace qubra
