// Where the temp folder lies, and the files run control needs in it. The temp folder is QUBTemp
// in the Windows folder, a private folder of the user that no other user can rename or replace;
// when that cannot be created or written, or another user made it or could swap it, QUBTemp in a
// private folder of the user (never a fixed, shared name). The chosen folder is held open for the
// program's life, and before anything is generated into it or run from it, its path must still
// lead to the held folder.
#pragma once

#include <string>

class QWidget;

#include "platform/files/heldfolder.h"

namespace qubra {

struct Tempordnerwahl {
  std::string pfad;       // the temp folder to use; empty when none could be made
  std::string gewollt;    // QUBTemp in the Windows folder, as set
  bool ausweich = false;  // `pfad` is the private fallback
  bool fremd = false;     // `gewollt` is another user's folder, a link, or in a folder that
                          // another user can change, and not used
  platform::files::FolderCheck grund;  // when `fremd`: what is at fault
  platform::files::HeldFolder ordner;  // `pfad`, held open
};

Tempordnerwahl TempordnerWaehlen();

// The folders whose refusal the programs explain: the temp folder, the window station's folder.
enum class Ordnerart { Temp, Station };

// Why the folder `gewollt` is not used, as the boxes say it: the cause (`grund`, at the folder or
// one above it) and that it is not used ("seit dem Start" ... "nicht mehr" with `seitStart`).
std::string Ablehnungsgrund(Ordnerart art, const std::string& gewollt,
                            const platform::files::FolderCheck& grund, bool seitStart);

// The program block's checks and messages: the fallback is reported (warning; an error when
// another user's folder was refused), a missing temp folder too (error; false: the program
// cannot run). The folder is held from here on.
bool TempordnerEinrichten(std::string& tempverzeichnis);

// Before anything is generated into or run from the temp folder: Tempverzeichnis still leads to
// the held folder (one set otherwise is taken now when it is safe), and no other user can rename
// or replace it. Otherwise the private fallback folder takes its place with the files of the
// held one and freshly copied runtime files, Tempverzeichnis and the paths follow, and `meldung`
// reports the refusal. False (with `meldung`) when no temp folder can be used.
bool TempordnerSichern(std::string& meldung);

// At the start of a command of the user that reads or writes files in the temp folder: true when
// Tempverzeichnis is still the held folder. Otherwise an error box on `fenster` names the cause
// and the command must stop: what it would read may have come from the swapped folder, and the
// user repeats it in the fallback folder, which has the files of the held one.
bool TempordnerVorBefehl(QWidget* fenster);

// The held temp folder, through which what is run from it is opened.
const platform::files::HeldFolder& GehaltenerTempordner();

// Empty when the runtime libraries and (with `mitTreiber`) the compiler driver are in the temp
// folder; otherwise the error message that names the missing file.
std::string TempdateiMeldung(bool mitTreiber);

}  // namespace qubra
