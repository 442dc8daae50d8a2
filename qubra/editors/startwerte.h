// The start values of var.dat and the work of the start-values window on them, without widgets:
// reading and writing the file, the three editing modes, the rows of the grid with the buttons'
// operations, the commit with its check in the numbers-only mode, and the backup start.alt.
//
// var.dat is CP1252 with CR LF: one line per start value, five columns of 40 characters
// (Variable, Bezeichnung, Vorgabe, Letzter W., Neuer W.). A line of blanks only is no start
// value; every other line is one, so row k here is the generator's start value k.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qubra {

inline constexpr int StartwerteSpalten = 5;
inline constexpr std::size_t StartwerteSpaltenbreite = 40;
enum : int {
  SpalteVariable = 0,
  SpalteBezeichnung = 1,
  SpalteVorgabe = 2,
  SpalteLetzterWert = 3,
  SpalteNeuerWert = 4,
};

// One start value: the five cells as UTF-8, blanks trimmed.
using TStartwertzeile = std::array<std::string, StartwerteSpalten>;

// The start values of var.dat's bytes. A cell is its 40 columns (as far as the line reaches;
// characters beyond 200 belong to no column), control characters as blanks, trimmed.
std::vector<TStartwertzeile> StartwerteAusText(std::string_view cp1252);

// The bytes of var.dat for these rows: each cell cut and padded to 40 characters; the value
// columns pass through `ZahltextNormieren` ("2,5" is "2.5"), Variable and Bezeichnung stay as
// typed. Rows whose line would be blank are left out; every line ends with CR LF.
std::string StartwerteAlsText(const std::vector<TStartwertzeile>& zeilen);

// 1: everything editable (development mode with a compiler); 2: only "Neuer W.", and only
// numbers (the start values are numbers); 3: nothing.
enum class TStartwertemodus { Editierbar = 1, NurZahlen = 2, Gesperrt = 3 };
TStartwertemodus StartwertemodusErmitteln(bool entwicklungsmodus, bool compilerVorhanden);
std::string StartwerteUeberschrift(TStartwertemodus modus);

// The backup of var.dat that the window makes when it is created.
std::string StartAltPfad();

class TStartwerteBearbeitung {
 public:
  enum class Ergebnis {
    Uebernommen,     // saved and checked
    Zurueckgesetzt,  // numbers only, a formula was typed: the state of creation is back
    Fehlgeschlagen,  // var.dat could not be written (reported); it is as it was
  };

  // What the commit tells the user (UTF-8): a failed write, and the numbers-only box.
  std::function<void(const std::string&)> Fehler;
  std::function<void(const std::string&)> Information;

  TStartwertemodus Modus = TStartwertemodus::Editierbar;
  // The data rows of the grid, at least one; `Anzahl` of them are start values in use.
  std::vector<TStartwertzeile> Zeilen{TStartwertzeile{}};
  int Anzahl = 0;

  // Creation: var.dat to start.alt (nothing when there is no var.dat), the mode.
  void Erzeugen(bool entwicklungsmodus, bool compilerVorhanden);
  // The rows of var.dat; an empty "Neuer W." shows the default value.
  void Laden();
  // Writes every data row to var.dat, then temp.dwk; false (reported) when var.dat could not
  // be replaced.
  bool Speichern();
  // Saving and what follows it: the output and core-program variables are found again. In the
  // numbers-only mode a value that is no number brings back start.alt with a box. Otherwise the
  // project counts as changed.
  Ergebnis Uebernehmen();
  // Cancel: start.alt back to var.dat, loaded again; the output variables are found again.
  void Zuruecksetzen();
  // Closing: the backup goes.
  void SicherungLoeschen();

  // "&Neu": one more row (the first one when none is in use); false when none was added.
  bool Neu();
  // "&Vorgabe" and "&Letzter Wert": that column into "Neuer W." of every row.
  void VorgabeKopieren() { kopieren(SpalteVorgabe); }
  void LetztenWertKopieren() { kopieren(SpalteLetzterWert); }
  // Whether a cell may be edited in the mode.
  bool Editierbar(int spalte) const;

 private:
  void kopieren(int spalte);
  void sicherungZurueck();
};

}  // namespace qubra
