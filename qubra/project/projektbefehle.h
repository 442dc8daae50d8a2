// The main window's project commands: open (dialog, command line, hand-over, recent files), new,
// save, save as (also as an immediate-start project), and the list of the five most recently
// used projects in the "Datei" menus and QUBRA.INI.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qubra {

class TProjektfenster;

// The recent projects: entries 1..count, 1 the oldest; unused entries hold "N/A". Entry 0 is the
// project to open next.
using TLetzteDateien = std::array<std::string, 6>;

// Makes `pfad` the newest entry: an entry of the same path (GleicherProjektpfad) is taken out
// first; a full list without it drops its oldest.
void LetzteDateiEintragen(TLetzteDateien& dateien, int& anzahl, const std::string& pfad);
// Takes the entry of `pfad` out (GleicherProjektpfad); later entries move down one place.
void LetzteDateiEntfernen(TLetzteDateien& dateien, int& anzahl, const std::string& pfad);

// What the commands need of the main window beyond TProjektfenster.
struct TProjektbefehlsdienste {
  TLetzteDateien* LetzteDateien = nullptr;
  int* LetzteDateienAnzahl = nullptr;
  std::function<void()> AlleFensterSchliessen;
  std::function<void()> TempdateienLoeschen;
  std::function<void()> TempverzeichnisVorbereiten;
  // The command line's arguments, shown when a project cannot be read.
  std::function<std::vector<std::string>()> Argumente;
};

// Where the open command takes its file from.
enum class TOeffnenquelle {
  Dialog,      // the open dialog
  Uebergabe,   // the command line or a second start: entry 0, without the save question
  LetzteDatei  // a recent-file item: entry 0
};

class TProjektbefehle {
 public:
  TProjektbefehle(TProjektfenster& form, TProjektbefehlsdienste dienste);

  void Oeffnen(TOeffnenquelle quelle);
  // Opens `pfad` as handed over (no save question; the reader may ask for the load order).
  void OeffnenAusUebergabe(const std::string& pfad);
  // k = 1..5 as the items count: 1 the newest.
  void LetzteDateiOeffnen(int k);
  void Neu();

  // Saves under the project's name (save as for a project without one, or when the user will
  // not overwrite a file of another version). True when written.
  bool Speichern();
  // The save-as dialog until a file is written (true) or the user cancels (false).
  bool SpeichernUnter();
  // "&Speichern": an immediate-start project is compiled first and its start values checked.
  void mspeichernClick();
  // "Mit &Kern speichern unter...": compiled first, then save as.
  void mMitKernspeichernunterClick();

  // Shows the list in both menus and, outside network mode, writes it to the settings.
  void LetzteDateienSpeichern();

 private:
  bool AenderungenSichern(bool mitAbbrechen);
  // Writes the project to `pfad` (through a copy in the temp folder for a local path): the
  // writer's code, or the copy's when the written copy could not be put in place.
  int Schreiben(const std::string& pfad, bool ohneFrage);
  // The start-values question of an immediate-start save: true when the save goes on.
  bool StartwerteFragen(bool mitNein);
  std::string DateinameErgaenzen(const std::string& name) const;
  void Lesen(const std::string& datei, bool frage);
  void Zuruecksetzen();
  void Nacharbeiten();

  TProjektfenster& form_;
  TProjektbefehlsdienste dienste_;
};

// Creates the commands for the main window, connects their items ("mneu", "moeffnen",
// "moeffnen_runtime", "mdatei1".."mdatei5", "mDatei1_runtime".."mDatei5_runtime", "mspeichern",
// "mspeichernunter", "mMitKernspeichernunter") and returns them; they live as long as the window.
TProjektbefehle& ProjektbefehleAnbinden(TProjektfenster& form, TProjektbefehlsdienste dienste);

}  // namespace qubra
