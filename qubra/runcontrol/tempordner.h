// Where the temp folder lies, and the files run control needs in it. The temp folder is QUBTemp
// in the Windows folder, a private folder of the user; when that cannot be created or written,
// or another user made it, QUBTemp in a private folder of the user (never a fixed, shared name).
#pragma once

#include <string>

namespace qubra {

struct Tempordnerwahl {
  std::string pfad;       // the temp folder to use; empty when none could be made
  std::string gewollt;    // QUBTemp in the Windows folder, as set
  bool ausweich = false;  // `pfad` is the private fallback
  bool fremd = false;     // `gewollt` is another user's folder or a link, and not used
};

Tempordnerwahl TempordnerWaehlen();

// The program block's checks and messages: the fallback is reported (warning; an error when
// another user's folder was refused), a missing temp folder too (error; false: the program
// cannot run).
bool TempordnerEinrichten(std::string& tempverzeichnis);

// Empty when the runtime libraries and (with `mitTreiber`) the compiler driver are in the temp
// folder; otherwise the error message that names the missing file.
std::string TempdateiMeldung(bool mitTreiber);

}  // namespace qubra
