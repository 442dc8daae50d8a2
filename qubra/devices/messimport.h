// Measured values from a text file of columns: a core program names the file in an IMPORT line,
// reads values by column and switches rows when it wants. A file that exists is read live in
// every run mode and its values are recorded into the import stores (messablagen.h); a missing
// file is replayed from those stores, so a run can be repeated without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace qubra {

// 0 no import file, 1 the file is read (live), 2 it is missing and the stores are replayed.
extern std::uint8_t ImportZustand;
// Row counters of the next-row messages (see ImportZeileWeiterschalten). ImportZeile is the
// 0-based line of the file that values come from; ImportZaehler survives runs.
extern std::int32_t ImportZaehler;
extern std::int32_t ImportZeile;
// The separator of the file's fields, ";" or ",".
extern std::string ImportTrenner;

// The lines of an import file, kept compactly: their CP1252 text in one buffer (without the line
// ends) and where each line ends, 4 bytes a line, so that a file of many short rows costs little
// more than its size. Offsets are 32 bits: the reader keeps no more text than they reach.
class TImportzeilen {
 public:
  std::size_t size() const { return enden_.size(); }
  bool empty() const { return enden_.empty(); }
  // Line i (from 0), CP1252, without its line end.
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t von = i == 0 ? 0 : enden_[i - 1];
    return std::string_view(text_).substr(von, enden_[i] - von);
  }
  // Empties the lines and gives their memory back.
  void clear() {
    std::string().swap(text_);
    std::deque<std::uint32_t>().swap(enden_);
  }

  // Filling: the text of the current line piece by piece, then its end.
  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  void TextAnhaengen(std::string_view stueck) { text_.append(stueck); }
  void ZeileBeenden() { enden_.push_back(static_cast<std::uint32_t>(text_.size())); }

 private:
  std::string text_;
  // A deque grows without copying what it holds: no moment needs twice the offsets.
  std::deque<std::uint32_t> enden_;
};

// Lines of the imported data file; filled by the import, emptied at start-up and exit.
extern TImportzeilen ImportZeilenliste;

// Part of the preparation of a start: finds the file of the IMPORT line and loads its lines.
// False refuses the start (the error has been shown, the program editor opened).
bool ImportScan(int modus);

// ---- Services of the core program's messages ----
// Selects store 1..8 of every column and rewinds it; in live reading it is cleared.
void ImportAblageVorbereiten(int ablage);
// wert 0: the core program's next-row call; 1: a measurement point.
void ImportZeileWeiterschalten(int wert);
// Replies with the column's value of the current row (recorded), or replays it.
void ImportMesswertSenden(int spalte);

// Empties lines, counters, column count and every import store (part of
// MessgeraeteZuruecksetzen).
void ImportZuruecksetzen();

// Every global of this unit back to its start value.
void resetMessimport();

}  // namespace qubra
