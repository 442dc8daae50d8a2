// The editor's settings: the INI file's name in the registry, the INI file next to the program
// with its sections, keys and defaults, and when they are read and written. Plain data and file
// work; the frame window shows the boxes of the results.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/files/heldfolder.h"

namespace platform::files {
class Registry;
}

namespace wirkon::programm {

inline constexpr const char* kRegistrierschluessel = "Software\\Wirkon";
inline constexpr const char* kIniWert = ".ini";
inline constexpr const char* kStandardIniName = "wirkon.ini";
inline constexpr const char* kVoreingestellterIniName = "wirkon15.ini";
inline constexpr int kAutorLaenge = 30;
inline constexpr int kPfadLaenge = 160;

// Texts are UTF-8 here and CP1252 in the file.
struct TEinstellungen {
  std::string IniDateiname = kStandardIniName;
  std::string StandardAutor;   // Haupt/Autor
  std::string StandardOrdner;  // Haupt/Pfad as read
  // The current document folder: Pfad at the start, kept by the document commands, written
  // back as Pfad.
  std::string Dokumentordner;
  bool InfoZeigen = true;                          // Pref/LS_Info
  std::string Austauschordner;                     // Pref/QUBRA_Temp
  std::array<std::string, 5> ZuletztGeoeffnet;     // Dateien/Datei1..5, most recent first
  bool StillerImport = true;                       // Pref/S-Imp
  bool Qubra99Bevorzugen = true;                   // Pref/QUBRA99
  std::vector<std::string> Konstanten;             // Konstanten/K_1..
  std::vector<std::string> StandardSchlagwoerter;  // Schlagwörter/S_1..
};

// The exchange folder by default and after a failed read: qubra's temp folder, "QUBTemp" in the
// Windows folder or, when that is not a private folder of the user, in the private fallback
// folder (the rule qubra chooses by), with its trailing "/"; made when missing.
std::string StandardAustauschordner();

// The exchange folder that is used for `eingestellt`, the configured one, and the folder held for
// it. The configured folder is used, with its links resolved, when no other user can rename or
// replace it or change where its path leads and this user can write to it: it is a folder of the
// user, and every folder on its way, as spelled and as the links lead, belongs to the user or
// root and nobody else may write to it (see platform::files::isSafeFolder). A folder that is not
// there yet is used as set when no other user could make it. Otherwise (another account's
// folder, one on a way this user may not pass, one this user may not write to), and when it is
// QUBTemp in the Windows folder and qubra passes that over, qubra's choice takes its place: the
// folder this user's qubra reads (whoever could change the folder could hand qubra a core
// program). The configured value itself stays as it is. `Pfad` ends in "/"; it is empty when no
// folder can be used.
struct TAustauschordner {
  std::string Pfad;
  platform::files::HeldFolder Ordner;  // `Pfad`, held open; invalid when it is not there yet
};
TAustauschordner GenutzterAustauschordner(const std::string& eingestellt);

// The registry to read and write (platform::files::chooseRegistry of `gewollt`) and, when the
// one at `gewollt` is refused because another user could change its folder, the error box's text
// that says why and where the registry is kept instead.
struct TRegistrierungswahl {
  std::string Pfad;       // empty: no registry can be used, the default name holds
  std::string Ablehnung;  // empty when nothing was refused
};
TRegistrierungswahl RegistrierungWaehlen(const std::string& gewollt);

// The INI file lies in the program folder: `name` when it is a plain file name there, otherwise
// (empty, a path with "/" or "\", "." or "..") the default name.
std::string GueltigerIniName(const std::string& name);

// The INI file: the program folder followed by the file's name (GueltigerIniName).
std::string IniPfad(const std::string& programmordner, const TEinstellungen& e);

// Reads the INI file's name from the registry, creating the key with the default name when it
// cannot be opened and storing the default when the value is empty or no plain file name.
void IniNameLesen(TEinstellungen& e, platform::files::Registry& registry);

enum class Leseergebnis { Gelesen, Fehlt, Fehler };
// Reads the INI file (a missing file gives every default). On a read failure the fallback
// values replace the exchange folder, the lists, folder, author and recent files.
Leseergebnis EinstellungenLesen(TEinstellungen& e, const std::string& programmordner);

// Writes every key in the file's order into one atomic replacement of the INI file, and then
// the name of the file written into the registry. False (with `fehler`) when the INI file could not
// be written: then neither the file nor the registry changed.
bool EinstellungenSchreiben(const TEinstellungen& e, const std::string& programmordner,
                            platform::files::Registry& registry, std::string* fehler = nullptr);

}  // namespace wirkon::programm
