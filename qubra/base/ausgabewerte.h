// What the main program keeps of the core program's output: the output-value table (names,
// counts, array bounds and the current values of the output variables), the data row of the
// first value of every variable, and the file "values" of the rows of the current run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/real48.h"

namespace qubra {

using TIndexliste = std::array<std::int32_t, 10>;

struct TDimensionsblock {
  std::int32_t anzahl = 0;
  TIndexliste werte{};
};

struct TDimensionen {
  TDimensionsblock laengen;
  TDimensionsblock untergrenzen;
  TDimensionsblock obergrenzen;
};

class TAusgabeWerte {
 public:
  static constexpr int MaxVariablen = 255;

  // Builds the table from kernarry.inc, kernvars.inc, kerninit.inc and temp.dwk (Init).
  explicit TAusgabeWerte(bool mitWerten);

  void NeuLaden();
  // Copies Groesse bytes of an output step's block; a shorter block is taken as far as it goes
  // and the rest of the values keep their state.
  void WerteUebernehmen(std::string_view block);

  double ElementWert(int i, std::int64_t a) const;
  const std::uint8_t* ElementAdresse(int i, std::int64_t a) const;
  int VariablenIndex(std::string_view name) const;
  static void IndizesLesen(std::string_view text, TIndexliste& indizes);
  // What LinearerIndex gives for subscripts outside the bounds: no element has it, and every
  // lookup of it finds no value.
  static constexpr std::int32_t KeinElement = -1;
  // The element number of the subscripts, row-major; 0 for a scalar or a variable without
  // elements; KeinElement when a subscript lies outside its bounds.
  std::int32_t LinearerIndex(int i, const TIndexliste& indizes) const;
  double Wert(int i, const TIndexliste& indizes) const;
  const std::uint8_t* ElementAdresseIndiziert(int i, const TIndexliste& indizes) const;
  double WertVon(std::string_view text) const;
  const std::uint8_t* AdresseVon(std::string_view text) const;
  void Untergrenzen(int i, TIndexliste& indizes) const;

  std::int32_t Groesse = 0;
  std::array<std::int64_t, 256> Werte{};  // byte offsets into the value block
  std::array<std::int32_t, 256> Anzahl{};
  std::array<std::string, 256> Namen;  // UTF-8, at most 20 characters
  std::array<TDimensionen, 256> Dimensionen{};

  bool mitWerten() const { return mitWerten_; }
  const std::vector<std::uint8_t>& Wertblock() const { return block_; }

 private:
  void Init();
  bool mitWerten_;
  std::vector<std::uint8_t> block_;
};

// The data row: slot i holds the first value of variable i; slot 0 is 0 after every step.
extern std::array<platform::Real48, 256> Datenzeile;

// The new-graph marker that slot 0 carries while a new graph is being announced.
extern const platform::Real48 NeugrafMarke;

// The two tables of the program: with values (output steps) and without (outside a run).
extern TAusgabeWerte* Ausgabewerte;
extern TAusgabeWerte* Ausgabeverzeichnis;

// Number of output variables of the current run; above 255 its output steps are ignored.
extern std::int32_t Ausgabeanzahl;
// Fields of the current run's output record; rows of "values" hold this many + 1 entries, as
// their readers count them from temp.dw2.
extern std::int32_t Wertezeilenfelder;

// The globals above back to their start values (the tables are not owned here).
void resetAusgabewerte();

// Output step: takes the block into Ausgabewerte and derives the data row.
void DatenzeileAusBlock(std::string_view block);

// Appends slots 0..n of the data row to "values"; false when the file could not be written.
bool DatenzeileAnhaengen(std::int32_t n);

// Empties "values".
void WerteDateiLeeren();
// No row was written since "values" was emptied.
bool WerteDateiLeer();

}  // namespace qubra
