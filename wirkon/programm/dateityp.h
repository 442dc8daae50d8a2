// The document type ".wkn" as the desktop knows it: the MIME type application/x-wirkon
// ("Wirkon-Datei", glob *.wkn), the desktop entry wirkon.desktop that opens it with this program,
// and the type's default application in mimeapps.list. The check asks whether the type's default
// application runs this executable; the registration writes the user's three files.
#pragma once

#include <optional>
#include <string>

namespace wirkon::programm {

inline constexpr const char* kMimeTyp = "application/x-wirkon";
inline constexpr const char* kDesktopName = "wirkon.desktop";

// The entries built from the templates (the same ones the installation uses).
struct TDateitypEintraege {
  std::string Befehl;        // Exec: the quoted executable and " %f"
  std::string Symbol;        // Icon: the program folder's wirkon.png
  std::string Desktopdatei;  // the whole wirkon.desktop
  std::string Mimedatei;     // the shared-mime-info package
};
// Empty Befehl when the path cannot be written into a desktop entry (control characters).
TDateitypEintraege DateitypEintraege(const std::string& programmdatei,
                                     const std::string& programmordner);

// The Exec line of the type's default application (found as the check finds it); nothing when
// there is none.
std::optional<std::string> DateitypStandardbefehl();

// True when the type's default application (mimeapps.list in the XDG folders, else the first
// desktop entry naming the type) has exactly this Exec line.
bool DateitypKorrektRegistriert(const std::string& befehl);

// Writes the MIME package and the desktop entry into $XDG_DATA_HOME, sets the type's line in
// $XDG_CONFIG_HOME/mimeapps.list (other lines kept), each atomically, then runs the two
// update-*-database programs when they are installed. True only when all three files were
// written.
bool DateitypRegistrieren(const TDateitypEintraege& eintraege);

}  // namespace wirkon::programm
