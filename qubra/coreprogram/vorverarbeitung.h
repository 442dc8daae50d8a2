// Preprocessing of the core program: the program text and the two extension pages are joined
// into one normalised text (temp.pwk), one statement per line, each behind the line marker of
// the editor line it came from; slider calls get their slider numbers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "qubra/coreprogram/textzeilen.h"

namespace qubra::coreprogram {

inline constexpr int SchieberAnzahl = 20;
inline constexpr std::size_t SchiebernameLaenge = 20;
// Names of the slider slots 1 to 20 (index 0 is slot 1); empty = free.
using Schiebernamen = std::array<std::string, SchieberAnzahl>;

// The five editor switches I, K, S, A, F (1 = on).
using Editorschalter = std::array<std::uint8_t, 5>;

inline constexpr const char* StandardSchalterzeile = "{P   1}{Editor-Einstellungen=I1K1S1A1F1}";

// "{P   1}{Editor-Einstellungen=I?K?S?A?F?}" with the digits of the switches.
std::string schalterzeile(const Editorschalter& schalter);

// For callers without an editor window: the switch line of the previous temp.pwk lines (a line
// numbered 1 holding "Editor-Einstellungen"), or the standard line.
std::string schalterzeileAus(const Zeilen& pwk);

// The three editor texts; a missing file is an empty text.
struct Kerntexte {
  Zeilen programm;         // temp.pkp
  Zeilen initialisierung;  // tempXI.pkp
  Zeilen ausgabe;          // tempXA.pkp
};

// The joined raw text with the procedure wrappers and the two section lines, the extension's
// output calls moved into the program's output statement; and where each section's line
// counter starts (-1 when a wrapper header was inserted, else 0).
struct VerbundenerText {
  Zeilen zeilen;
  int anfangProgramm = 0;
  int anfangInitialisierung = 0;
  int anfangAusgabe = 0;
};
VerbundenerText kernprogrammVerbinden(const Kerntexte& texte);

// Gives a slider call of the statement its slot: «schieber(h)» becomes «schieber(3{h})». Slots
// are taken in order of first appearance. A call whose name is longer than 20 characters stays
// unchanged (the generator reports it at its line).
std::string SchiebernummerEinsetzen(const std::string& anweisung, Schiebernamen& tabelle);

struct Vorverarbeitung {
  Zeilen pwk;              // the lines of temp.pwk
  Schiebernamen schieber;  // the slot names (all 20; the caller's table takes them)
};
// The whole preprocessing in memory. `ersteZeile` is the switch line written as line 1.
Vorverarbeitung kernprogrammVorverarbeiten(const Kerntexte& texte, const std::string& ersteZeile);

// Reads temp.pkp, tempXI.pkp and tempXA.pkp of the temp folder, writes temp.pwk and returns the
// slider names. With switches the first line is built from them, else `ersteZeile` is used.
// Then `folgeschritte` runs: the discovery of output variables, the rewrite of temp.dwk, the
// variable scanner and the rebuild of the value directory, in this order (the caller's).
Schiebernamen KernprogrammVorverarbeiten(const std::string& tempverzeichnis,
                                         const std::optional<Editorschalter>& schalter,
                                         const std::string& ersteZeile,
                                         const std::function<void()>& folgeschritte = {});

}  // namespace qubra::coreprogram
