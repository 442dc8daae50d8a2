// The device path behind a COM port number, the same for every serial user of the program:
// $QUBRA_COMn, else the key "COMn" of QUBRA.INI (only read), else /dev/ttyS(n-1).
#pragma once

#include <string>

namespace qubra {

std::string comPortPath(int port);

}  // namespace qubra
