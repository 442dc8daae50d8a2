// The main window's commands under "&Modul speichern" and "Modul &laden": single modules of the
// open project (core program, range limits, the active output window, the measured data of the
// last run, the serial measured data) saved, exported as CSV and loaded, and the previous core
// program and measured data brought back from the temp folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qubra {

class Tgedit;
class THauptfenster;

// The proposed name of a saved output window: the project path cut before the first "." of its
// file name, "_", the window's title and ".out"; the title and ".out" without a project. The
// other modules propose DateinameVorschlag(project path, extension).
std::string AusgabefensterVorschlag(std::string_view projektpfad, std::string_view titel);

// Whether a module goes through a file in the temp folder on its way to or from `pfad`: for a
// local absolute path, as for a path on a drive.
bool UeberTempdatei(std::string_view pfad);

// Renames the elements of a window just read whose names another element of any output window
// bears: the name, "_" and the smallest number from 2 that no other element has.
void ElementnamenEindeutigMachen(THauptfenster& form, Tgedit& fenster);

// The commands, by their items' names ("mskernprogramm" ...).
void mskernprogrammClick(THauptfenster& form, const std::string& projektpfad);
void msBereichsgrenzenClick(THauptfenster& form, const std::string& projektpfad);
void msAktivesAusgabefensterClick(THauptfenster& form, const std::string& projektpfad);
void msMessdatenClick(THauptfenster& form, const std::string& projektpfad);
void msMessdatenexportierenClick(THauptfenster& form, const std::string& projektpfad);
void msSerielleMessdatenClick(THauptfenster& form, const std::string& projektpfad);
void msSerielleMessdatenExportierenClick(THauptfenster& form, const std::string& projektpfad);
void mlKernprogrammClick(THauptfenster& form);
void mlBereichsgrenzenClick(THauptfenster& form);
void mlAusgabefensterClick(THauptfenster& form);
void mlMessdatenClick(THauptfenster& form);
void mlSerielleMessdatenClick(THauptfenster& form);
void mlAltesKernprogrammaktivierenClick(THauptfenster& form);
void mlAlteMessdatenaktivierenClick(THauptfenster& form);
void mlAlteserielleMessdatenaktivierenClick(THauptfenster& form);

// Connects the fifteen items; `projektpfad` gives the open project's path ("" when none).
void ModulbefehleAnbinden(THauptfenster& form, std::function<std::string()> projektpfad);

}  // namespace qubra
