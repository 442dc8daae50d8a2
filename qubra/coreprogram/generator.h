// The generator: turns the preprocessed core program (temp.pwk) into the pieces of kern.pas
// (declarations, statements, output record, start values), assembles kern.pas around the fixed
// template text, expands the element commands and writes kernarry.inc and var.dat.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qubra/coreprogram/elementbefehle.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/variablentabelle.h"

namespace qubra::coreprogram {

// The fixed text of kern.pas around the generated pieces (the core-program template).
class KernVorlage {
 public:
  virtual ~KernVorlage() = default;
  // After the uses clause up to and including the head of record TVariable.
  virtual Zeilen vorDemAusgabesatz() const = 0;
  // From the end of record TVariable through the constants, types and object declarations.
  virtual Zeilen nachDemAusgabesatz() const = 0;
  // The library part after the user's globals, from "{P   0}var end_of_globals:boolean;".
  virtual Zeilen bibliothek() const = 0;
  // The method bodies up to the place of procedure kern inside TKern.TKern_Kern.
  virtual Zeilen methodenBisKern() const = 0;
  // Everything after procedure kern, to "end.".
  virtual Zeilen rest() const = 0;
  // The functions trim and lese_startwert inside procedure Startwerte.
  virtual Zeilen startwertFunktionen() const = 0;
};

struct Generatoreingaben {
  Zeilen pwk;                    // temp.pwk
  std::optional<Zeilen> dwk;     // temp.dwk, nullopt when it cannot be read
  std::optional<Zeilen> varDat;  // var.dat, nullopt when it cannot be read
  Zeilen startwertFunktionen;    // from the template
};

struct GenerierteTeile {
  std::string unitliste;
  Zeilen globalliste;
  Zeilen feldliste;  // also kernarry.inc
  Zeilen lokalliste;
  Zeilen prozedurliste;
  Zeilen rumpfliste;
  bool dtDefinieren = false;     // an implicit real or integer named dt
  std::optional<Zeilen> varTmp;  // the rewritten var.dat (when there was one)
  Variablentabelle tabelle;      // after duplicates were cancelled
  // The first fault of the text found while generating: an unbalanced bracket, an unclosed
  // string, a name too long for its slot, more than 500 variables. No compile then.
  std::optional<Meldung> meldung;
};

GenerierteTeile kernprogrammGenerieren(const Generatoreingaben& eingaben);

// Faults that would otherwise compile wrongly or fail at another line (see GenerierteTeile).
std::optional<Meldung> eingabePruefen(const Zeilen& pwk);

// The names that pass 1 registers for a line of temp.pwk: the trailing name before each ":="
// of its statements (none for type and const lines, none for subscripted targets).
std::vector<std::string> zugewieseneNamen(const std::string& zeile);

// The argument list «,a,b,c,» of the line's output statement; nullopt when it has none.
std::optional<std::string> ausgabeArgumente(const std::string& zeile);

// The source of one field of the output record, from its line of temp.dwk: the variable when the
// statement names it, else "ausg_wert" (with the formula of a self-defined variable).
struct Ausgabefeld {
  std::string quelle;
  std::optional<std::string> formel;
};
Ausgabefeld ausgabefeld(const std::string& dwkZeile, const std::string& argumentliste);

// The field lines of the output record for a statement (as kernarry.inc holds them).
Zeilen ausgabeFeldliste(const Zeilen& dwk, const std::string& argumentliste,
                        const Variablentabelle& tabelle);

// The field line of the output record: "f1 : array[1..    11] of real;".
std::string feldzeile(int nummer, std::int32_t anzahl);

// kern.pas from the pieces and the template (before the element commands are expanded).
Zeilen kernPasZusammensetzen(const GenerierteTeile& teile, const KernVorlage& vorlage,
                             bool genaueFehlerbehandlung);

struct Generatorumgebung {
  std::string tempverzeichnis;
  const KernVorlage* vorlage = nullptr;  // required for compiling
  bool genaueFehlerbehandlung = false;   // settings: exact floating-point error handling
  // Shows a message at the line of an editor, after enabling the main window and opening the
  // editor concerned: kind 'P' with section ' ' (program editor), 'I' or 'X' (extension pages)
  // at the 0-based line nummer - 1; kind 'V' the start values at row nummer.
  std::function<void(const Meldung&)> meldungZeigen;
  // Starts the compiler on kern.pas; false when it could not be started.
  std::function<bool()> compilerStarten;
};

// With compiling: writes kern.pas and kernarry.inc, rewrites var.dat and starts the compiler;
// true when the compiler was started. Without: only kernarry.inc and var.dat; false.
bool KernprogrammUmsetzen(const Generatorumgebung& umgebung, bool mitCompilieren);

// The output variables of a run: the distinct arguments of all output statements of temp.pwk,
// or the variable lines of temp.dw2 when they are more. Above 255 the run shows no animation.
int AusgabevariablenZaehlen(const std::string& tempverzeichnis);
// Entries per row of "values" besides slot 0: one per field of the output record, i.e. per
// variable line of temp.dw2 (at most 255). However many output statements the program has,
// every one sends the same record, so the rows and their readers go by this count.
int Ausgabefelder(const std::string& tempverzeichnis);
// The same count for a list of that form under any name (a storage slot's copy of temp.dw2).
int AusgabefelderDatei(const std::string& dw2);

}  // namespace qubra::coreprogram
