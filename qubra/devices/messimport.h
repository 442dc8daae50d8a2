// Measured values from a text file of columns: a core program names the file in an IMPORT line,
// reads values by column and switches rows when it wants. A file that exists is read live in
// every run mode and its values are recorded into the import stores (messablagen.h); a missing
// file is replayed from those stores, so a run can be repeated without it.
#pragma once

#include <cstdint>
#include <string>

namespace qubra {

// 0 no import file, 1 the file is read (live), 2 it is missing and the stores are replayed.
extern std::uint8_t ImportZustand;
// Row counters of the next-row messages (see ImportZeileWeiterschalten). ImportZeile is the
// 0-based line of the file that values come from; ImportZaehler survives runs.
extern std::int32_t ImportZaehler;
extern std::int32_t ImportZeile;
// The separator of the file's fields, ";" or ",".
extern std::string ImportTrenner;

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
