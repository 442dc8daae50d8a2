// Where the temp folder lies, and the files run control needs in it. The temp folder is QUBTemp
// in the Windows folder; when that cannot be created or written, QUBTemp in a private folder of
// the user (never a fixed, shared name).
#pragma once

#include <string>

namespace qubra {

struct Tempordnerwahl {
  std::string pfad;       // the temp folder to use; empty when none could be made
  std::string gewollt;    // QUBTemp in the Windows folder, as set
  bool ausweich = false;  // `pfad` is the private fallback
};

Tempordnerwahl TempordnerWaehlen();

// The program block's checks and messages: the fallback is reported (warning), a missing temp
// folder too (error; false: the program cannot run).
bool TempordnerEinrichten(std::string& tempverzeichnis);

// Empty when the runtime libraries and (with `mitTreiber`) the compiler driver are in the temp
// folder; otherwise the error message that names the missing file.
std::string TempdateiMeldung(bool mitTreiber);

}  // namespace qubra
