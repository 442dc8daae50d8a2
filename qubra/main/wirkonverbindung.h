// The file and process work of the model-editor link: start values and the time variable's
// bounds from the editor's exchange files, the editor's command line, and the wait for its
// registration. The main window runs them from its message and menu handlers.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qubra {

// A line of var.dat from a Var.tmp line "name||description||value": each field cut or padded to
// 40 characters, the value three times. nullopt for a line without "||".
std::optional<std::string> StartwertzeileAusVarTmp(std::string_view zeile);

// The temp.dat line of the time variable t without reference gets "t0" and "tEnde" as bounds and
// as manual bounds; every other line comes back unchanged.
std::string ZeitzeileMitGrenzen(std::string zeile);

// The box text when a file could not be replaced; `grund` (may be empty) the system's reason.
std::string Schreibfehlermeldung(const std::string& pfad, const std::string& grund);

// var.dat from Var.tmp and the bounds of t in temp.dat, each file replaced atomically; without
// Var.tmp both stay as they are. The German text of the first failure, empty when all went well.
std::string StartwerteDateienSchreiben(const std::string& tempverzeichnis);

// Whether the model editor lies in the program folder ("wirkon.exe" or "wirkon", any case).
bool WirkonImProgrammverzeichnis(const std::string& programmverzeichnis);

// The editor's program and arguments: the document is the project's diagram in the temp folder
// when the project carries one, else the diagram beside the project file when it exists.
struct TWirkonaufruf {
  std::string programm;
  std::vector<std::string> argumente;
};
TWirkonaufruf WirkonAufruf(const std::string& programmverzeichnis, const std::string& projektpfad,
                           const std::string& tempverzeichnis, bool mitWirkungsgefuege);

// Waits for the editor's registration: `runde` broadcasts and processes events once per turn.
// Ends when `registriert` holds, when the started process `laeuft` no more, when `abgebrochen`
// holds (the program is asked to end), or after `grenzeMs` on the clock `uhrMs`.
enum class TWirkonwarten { Registriert, Beendet, Zeitablauf, Abgebrochen };
TWirkonwarten WirkonAbwarten(const std::function<bool()>& registriert,
                             const std::function<bool()>& laeuft,
                             const std::function<bool()>& abgebrochen,
                             const std::function<void()>& runde,
                             const std::function<std::int64_t()>& uhrMs,
                             std::int64_t grenzeMs = 30000);

}  // namespace qubra
