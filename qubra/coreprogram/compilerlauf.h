// Compile set-up and compiler run: the temp folder is emptied except for the files that must
// survive, the runtime libraries and the compiler driver are copied into it, and the command
// files are written; the compile then runs hidden from there, and its end shows as the
// appearance of t.err (written atomically by the driver).
//
// A command file (".bat") is one shell line with every path quoted in full:
//   '<temp>/tpcw.exe' '/T<program>/' '<temp>/kern.pas' '/U<program>/' /q '><temp>/t.err'
// The report target is an argument of the driver, not a shell redirection, so t.err never exists
// half written or empty while the compiler runs.
#pragma once

#include <functional>
#include <string>

#include "qubra/coreprogram/textzeilen.h"

namespace platform::process {
class Process;
}

namespace qubra::coreprogram {

struct Compilerumgebung {
  std::string tempverzeichnis;
  std::string programmverzeichnis;
  bool compilerVorhanden = false;  // tpcw.exe in the program folder (noted at start-up)
  // The device layer saves the serial measured data to smestmp.alt (before the clean-up).
  std::function<void()> serielleMessdatenSichern;
};

// Prepares the temp folder. With `allesLoeschen` every file is deleted and nothing written.
void TempverzeichnisVorbereiten(const Compilerumgebung& umgebung, bool allesLoeschen);

// Copies the runtime libraries and (with the compiler) the compiler driver from the program
// folder into the temp folder and writes the command files, which name both folders.
void LaufdateienBereitstellen(const Compilerumgebung& umgebung);

// Whether the temp folder's clean-up keeps the file (compared without case).
bool bleibtErhalten(const std::string& dateiname);

// The line of tpcstart.bat (UTF-8; the file holds it in CP1252).
std::string tpcstartZeile(const std::string& tempverzeichnis,
                          const std::string& programmverzeichnis);

// The four lines of tpcw.cfg (UTF-8).
Zeilen tpcwKonfiguration(const std::string& tempverzeichnis,
                         const std::string& programmverzeichnis);

// The content of tpcstart.pif and tpcsuch.pif: the settings of the hidden compiler run.
std::string pifInhalt();

// Writes tpcstart.bat, tpcsuch.pif, tpcw.cfg and tpcstart.pif; false when one failed.
bool BefehlsdateienSchreiben(const std::string& tempverzeichnis,
                             const std::string& programmverzeichnis);

// Runs tpcstart.bat hidden from the temp folder. False when it could not be started (or the
// driver is missing from the temp folder, which would leave run control waiting for ever).
// `lauf` receives the started command file's process, whose end tells a driver that ended
// without its report; it leads a process group that the driver, the compiler and the linker
// join.
bool CompilerStarten(const std::string& tempverzeichnis,
                     platform::process::Process* lauf = nullptr);

// The first of the compiler driver (with `mitTreiber`) and the runtime libraries that is missing
// from the temp folder; empty when all are there. Another instance may have emptied the folder.
std::string FehlendeTempdatei(const std::string& tempverzeichnis, bool mitTreiber);

// fpc in one of the folders of $PATH.
bool FpcVorhanden();

// Compiling is possible: tpcw.exe in the program folder and fpc on the machine.
bool CompilerPruefen(const std::string& programmverzeichnis);

// Programs may be run from the folder (it is not on a file system mounted without execution).
bool AusfuehrenErlaubt(const std::string& ordner);

}  // namespace qubra::coreprogram
