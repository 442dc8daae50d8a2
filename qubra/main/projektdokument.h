// The project's document and video clip: the file beside the project with the project's name
// and one of two extensions, started with the desktop's default application for its type; when
// neither file exists, one the user picks.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace qubra {

class Tqubraform;

// The texts and extensions of one kind of project file.
struct TDokumentart {
  const char* titel;   // the open dialog's title
  const char* filter;  // its filters
  const char* muster;  // its proposed file name
  std::array<const char*, 2> endungen;
  const char* fehler;  // the error box's text
};
extern const TDokumentart Projektinfo;
extern const TDokumentart Videoclip;

// What starting a file needs of the desktop and the user.
struct TDokumentdienste {
  // The default application for the file's type; empty when the type has none.
  std::function<std::string(const std::string& datei)> Programm;
  // Runs the application with the file as its one argument; above 32 when it started.
  std::function<unsigned(const std::string& programm, const std::string& datei)> Ausfuehren;
  // The open dialog in the project folder; nullopt when cancelled.
  std::function<std::optional<std::string>(const TDokumentart& art)> Oeffnen;
  std::function<void(const std::string& text)> Fehler;
};

// The project path up to the first "." of its file name (dots in folder names do not count).
std::string Dokumentbasis(const std::string& projektpfad);

// Starts the project's document of the kind; nothing without a project path.
void ProjektdokumentStarten(const TDokumentart& art, const std::string& projektpfad,
                            const TDokumentdienste& dienste);

// The desktop's services: the default application of the file's type, its start through
// xdg-open, the open dialog in the project folder and the error box, all over the main window.
TDokumentdienste Dokumentdienste(Tqubraform& form);

// "Projekt-&Info starten..." and "&Videoclip starten..." with their runtime twins.
void DokumentbefehleVerbinden(Tqubraform& form);

}  // namespace qubra
