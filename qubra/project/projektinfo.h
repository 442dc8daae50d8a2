// What the open dialog tells of a project file before it is opened: the header's version, the
// settings block's immediate-start mode, model-editor document and load order, the remarks and
// the unpacked preview. The file is read in place and never changed; nothing is written beside
// it and nothing is reported in boxes: every problem is a state of the result.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qubra {

// A project's preview is this wide and, as the writer makes it, at most this high: the open
// dialog unpacks no more than such a picture takes.
constexpr int kVorschaubreiteProjekt = 200;
constexpr int kGroessteVorschauhoehe = 4000;

enum class TProjektinfoErgebnis {
  KeineDatei,   // missing or unreadable
  KeinProjekt,  // too short for a type name, or a type other than a project
  Beschaedigt,  // the real size differs from the header's
  Projekt,
};

struct TProjektinfo {
  TProjektinfoErgebnis Ergebnis = TProjektinfoErgebnis::KeineDatei;
  double Version = 0;
  std::uint16_t Build = 0;
  std::uint8_t Sofortstartmodus = 255;  // 0-2 immediate start, 255 ordinary
  bool MitWirkungsgefuege = false;
  std::uint8_t WasZuerstLaden = 0;  // 0 main program, 1 model editor, 2 ask
  // Version 4.9 build 11 or later: the file carries remarks and a preview.
  bool BemerkungenVorhanden = false;
  std::string Bemerkungen;  // UTF-8; empty when the file has none
  // The preview's picture file (a bitmap) when it was asked for, unpacked whole and no larger
  // than a preview can be.
  std::optional<std::string> Vorschau;

  bool Gueltig() const { return Ergebnis == TProjektinfoErgebnis::Projekt; }
  // Version 4.4 or later: the settings block holds the kind of project and the load order.
  bool ArtVorhanden() const;
  bool Sofortstart() const { return ArtVorhanden() && Sofortstartmodus != 255; }
  bool Wirkungsgefuege() const { return ArtVorhanden() && MitWirkungsgefuege; }
};

// The text of the version label for a result: the version with two decimals for a project, else
// the problem.
std::string ProjektinfoVersionstext(const TProjektinfo& info);

// Examines the file; `mitVorschau` also unpacks the preview.
TProjektinfo ProjektInfoLesen(const std::string& pfad, bool mitVorschau);

// Search words: the text split at blanks, ASCII letters in upper case, empty pieces left out.
std::vector<std::string> SuchwoerterTeilen(const std::string& text);

// True when every word occurs in some line of the remarks (compared in ASCII upper case).
bool BemerkungenPassen(const std::string& bemerkungen, const std::vector<std::string>& woerter);

struct TProjektsuche {
  std::string Ordner;
  std::string Maske = "*";            // name part, e.g. "wurf*"
  std::vector<std::string> Endungen;  // ".prj", ".prv", ".*"
  bool Unterordner = false;           // to any depth, never through a link to a folder
  std::vector<std::string> Woerter;   // SuchwoerterTeilen; empty: every file matches
  // Runs between two files (the dialog keeps its window alive); false ends the search.
  std::function<bool()> Zwischendurch;
};

// The matching files as paths relative to the search folder, sorted. Names are matched without
// regard to case; unreadable folders are skipped.
std::vector<std::string> ProjekteSuchen(const TProjektsuche& suche);

}  // namespace qubra
