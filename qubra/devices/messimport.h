// Measured values from a text file of columns: a core program names the file in an IMPORT line,
// reads values by column and switches rows when it wants. A file that exists is read live in
// every run mode and its values are recorded into the import stores (messablagen.h); a missing
// file is replayed from those stores, so a run can be repeated without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// ends) and where each line ends, in blocks of 32-bit offsets, about 4 bytes a line. The bytes
// they hold are known exactly, so that a reader can keep them within a bound.
class TImportzeilen {
 public:
  std::size_t size() const { return anzahl_; }
  bool empty() const { return anzahl_ == 0; }
  // Line i (from 0), CP1252, without its line end.
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t von = i == 0 ? 0 : Ende(i - 1);
    return std::string_view(text_).substr(von, Ende(i) - von);
  }
  // Empties the lines and gives their memory back.
  void clear();
  // The bytes held: the text's buffer, the offsets' blocks and their index.
  std::size_t Speicherbedarf() const;

  // Filling: the text's buffer once, then the text of the current line piece by piece (within
  // what was reserved: the buffer never grows), then its end.
  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  void TextAnhaengen(std::string_view stueck) { text_.append(stueck); }
  // Ends the current line; false, and nothing more is held, when its offset would take
  // Speicherbedarf() beyond `grenze`.
  bool ZeileBeenden(std::size_t grenze);

 private:
  static constexpr std::size_t kBlockzeilen = 16384;
  using Block = std::unique_ptr<std::uint32_t[]>;
  std::uint32_t Ende(std::size_t i) const { return bloecke_[i / kBlockzeilen][i % kBlockzeilen]; }

  std::string text_;
  // A block stays where it is while more follow: no moment needs twice the offsets.
  std::vector<Block> bloecke_;
  std::size_t anzahl_ = 0;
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

// The longest field read as a number: the field is a short string of 255 characters.
constexpr std::size_t kImportfeldMax = 255;
// Field `spalte` (from 1) of an import line, split at the separator as TextFeld splits a text and
// cut to its first kImportfeldMax characters, as the short string holds it; not copied.
std::string_view ImportFeld(char trenner, std::string_view zeile, int spalte);

// Empties lines, counters, column count and every import store (part of
// MessgeraeteZuruecksetzen).
void ImportZuruecksetzen();

// Every global of this unit back to its start value.
void resetMessimport();

}  // namespace qubra
