// The compiler driver tpcw.exe: takes the command line of the generated command files (switches
// /T /U /I /R /Q /F and the configuration file tpcw.cfg), compiles the core program with Free
// Pascal in Turbo-Pascal mode and writes the report that run control reads ("t.err"):
//   line 1  a banner,
//   line 2  the result; on an error it holds "Error" and the message, in German where fpc has it,
//   line 3  the failing source line verbatim (with its line marker),
//   line 4  blanks and "^" below the failing column.
// A successful compile gives two lines. An error that cannot be placed on a marked line of the
// source (template lines, units, linker, a missing compiler) gives the general form: line 3
// starts with two blanks, so it never reads as a line marker.
// With /F<segment>:<address> nothing is compiled: the address of a run-time error is looked up in
// the line information of the compiled program, and line 2 says "Target address found".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tpcw {

using Zeilen = std::vector<std::string>;

struct Aufruf {
  std::string quelle;                   // the source file (".pas" added when it has no extension)
  std::string konfigurationsordner;     // /T
  std::vector<std::string> units;       // /U (";" separates folders)
  std::vector<std::string> includes;    // /I
  std::vector<std::string> ressourcen;  // /R (no resources on this platform; accepted)
  bool leise = false;                   // /Q
  std::optional<std::uint64_t> fehleradresse;  // /F<segment>:<hex offset>
  std::string bericht;                         // ">" + path: the report file, written atomically
  std::vector<std::string> fehler;             // switches that could not be read
  bool berichtErwartet = false;                // a lone ">" was read: the next argument is the file
};

// Applies one switch (or the source file name) to the call. Switches are compared without case.
void argumentAnwenden(Aufruf& aufruf, std::string_view argument);

// The switches of a configuration file: one per line; blank lines and lines starting with ";"
// are skipped. A line keeps its blanks (folder names may hold them).
std::vector<std::string> konfigurationLesen(std::string_view inhalt);

// The call from the program's arguments. The configuration file tpcw.cfg is read first, from the
// current folder, else the /T folder, else the driver's own folder; the command line then
// overrides it. `eigenerOrdner` is the driver's folder.
Aufruf aufrufBilden(const std::vector<std::string>& argumente, const std::string& eigenerOrdner);

// fpc's arguments for compiling `aufruf.quelle` into `programm`.
std::vector<std::string> fpcArgumente(const Aufruf& aufruf, const std::string& programm);

// One message of fpc: "kern.pas(12,7) Error: (5000) Identifier not found "yy"".
struct Compilermeldung {
  std::string datei;  // as fpc names it; empty when the message names no file
  int zeile = 0;      // 0 when none
  int spalte = 0;     // 0 when none
  std::string text;   // from the kind ("Error: ...", "Fatal: ...") on, without the number
  int nummer = 0;     // fpc's message number (-vq); 0 when the output gives none
};
// The first error or fatal message of fpc's output; nullopt when there is none.
std::optional<Compilermeldung> ersteFehlermeldung(std::string_view ausgabe);

// Message texts of an fpc message file ("errore.msg", "errordu.msg"): number -> text with its
// placeholders $1..$9, in the file's own bytes.
using Meldungstexte = std::map<int, std::string>;
Meldungstexte meldungsdateiLesen(std::string_view inhalt);

// The message in German: the English text is matched against its English template to recover
// the placeholders, which then fill the German one (UTF-8, written as CP1252). The kind and
// everything else stay. Unchanged when the message has no number, either file lacks it or the
// English text does not fit its template.
Compilermeldung aufDeutsch(const Compilermeldung& meldung, const Meldungstexte& englisch,
                           const Meldungstexte& deutsch);

// The folder of fpc's message files: "msg" beside the compiler that `fpc` runs (fpc -PB);
// empty when it cannot be found. `ablage` takes the child's output for the moment.
std::string meldungsordner(const std::string& fpc, const std::string& ablage);

// The number of lines fpc reports as compiled ("1234 lines compiled, 0.4 sec"), or -1.
long uebersetzteZeilen(std::string_view ausgabe);

// Report lines (CP1252). `quelltext` is the source as compiled.
Zeilen erfolgsbericht(std::string_view quellname, long zeilen, double sekunden);
Zeilen fehlerbericht(const Compilermeldung& meldung, std::string_view quellname,
                     const Zeilen& quelltext);
Zeilen allgemeinerFehler(std::string_view meldung);  // meldung in UTF-8
Zeilen adressbericht(std::string_view quellname, std::optional<int> zeile, const Zeilen& quelltext);

// Whether a line starts with a valid line marker ("{P   3}", "{R   0}", "{V  12}").
bool hatZeilenmarke(std::string_view zeile);

// The address to look up for a run-time error address: a return address (the byte five before
// it is a near call) is moved back into the call, so the line of the call is found.
std::uint64_t suchadresse(const std::string& programm, std::uint64_t adresse);

// The source line of an address from the program's line information (addr2line); nullopt when
// the address lies in no line of `quellname` or the tool is missing.
std::optional<int> quellzeileZuAdresse(const std::string& programm, std::uint64_t adresse,
                                       std::string_view quellname);

// A program in the folders of $PATH; empty when none is found.
std::string programmSuchen(std::string_view name);

// The whole run; the report lines. `sekundenGrenze` ends a compiler that does not finish.
Zeilen ausfuehren(const Aufruf& aufruf, int sekundenGrenze = 600);

// Writes the report: to the report file (atomically) or standard output. False on failure.
bool berichtSchreiben(const Aufruf& aufruf, const Zeilen& bericht);

}  // namespace tpcw
