/*
 * Keeps Liste (bounds and flags per row) and Gitter (the shown cells) in step while the user edits
 * the range-limits grid, then autoscales again. Each handler returns early while Initialisierung
 * is set, except that TextBearbeitet still stores the cell text first. Rows are counted from 1 and
 * checked against MaxBereichsvariablen before Liste is touched. Flags change only through
 * FlagsAus, which rebuilds a row's flags from the autoscale bit, the locked bit and the mode.
 */
#include "qubra/output/fqubrang_bearbeitung.h"

#include <algorithm>

#include "platform/text/cp1252.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/textzeilen.h"

namespace qubra {

namespace cp = platform::cp1252;

namespace {

// Column 2 holds a row's reference text. It is trimmed, so a reference of only blanks counts as
// empty.
std::string bezug(const TTextgitter& g, int zeile) {
  return coreprogram::trimmen(g.Zelle(2, zeile));
}

// At most 20 CP1252 characters.
std::string grenze(const std::string& utf8) {
  std::string c = cp::fromUtf8(utf8);
  // The length is measured in CP1252 bytes, so a UTF-8 character such as ü counts once. Text
  // within the limit comes back unchanged as given.
  if (c.size() <= 20) return utf8;
  c.resize(20);
  return cp::toUtf8(c);
}

}  // namespace

void TBereichsgrenzenBearbeitung::autoskalierungAus(int r) {
  // Clears only the autoscale bit: the locked bit and the mode are read from the old flags and
  // carried over.
  Liste.Flags[r] = FlagsAus(false, FlagLocked(Liste.Flags[r]), FlagMode(Liste.Flags[r]));
}

void TBereichsgrenzenBearbeitung::alleAutoskalieren() {
  // The spans are read once from the output fields in the temp folder and shared by every row's
  // autoscaling.
  TWertespannen spannen(coreprogram::Ausgabefelder(Tempverzeichnis));
  for (int r = 1; r <= std::min(Zeilen(), MaxBereichsvariablen); ++r)
    VariableAutoskalieren(r, Liste, Gitter, &spannen);
}

void TBereichsgrenzenBearbeitung::AlleUmschalten() {
  if (Initialisierung) return;
  // Flips 0 to 1 and 1 to 0.
  AlleAutoskalieren = 1 - AlleAutoskalieren;
  for (int r = 1; r <= std::min(Zeilen(), MaxBereichsvariablen); ++r) {
    const std::int32_t f = Liste.Flags[r];
    const std::string b = bezug(Gitter, r);
    // A row without a variable has no box.
    if (Liste.Variable[r].empty() || FlagLocked(f) || !(b.empty() || b.starts_with("//"))) continue;
    // Only rows with a variable, not locked, and whose reference is empty or disabled with "//"
    // get the new state. The locked bit is written false because locked rows were skipped above.
    Liste.Flags[r] = FlagsAus(AlleAutoskalieren == 1, false, FlagMode(f));
  }
  alleAutoskalieren();
}

void TBereichsgrenzenBearbeitung::AutoskalierungGeaendert(int r, std::int32_t boxFlags) {
  if (Initialisierung || r < 1 || r > std::min(Zeilen(), MaxBereichsvariablen)) return;
  Liste.Flags[r] = boxFlags;
  const std::string b = bezug(Gitter, r);
  // Without autoscaling the row follows its reference's bounds again.
  if (!FlagAutoScale(boxFlags) && b.starts_with("//")) Gitter.ZelleSetzen(2, r, b.substr(2));
  // The row is autoscaled alone first, then every row again with the output-field spans.
  VariableAutoskalieren(r, Liste, Gitter);
  alleAutoskalieren();
}

void TBereichsgrenzenBearbeitung::Tastendruck(int spalte, int r) {
  if (Initialisierung || r < 1 || r > std::min(Zeilen(), MaxBereichsvariablen)) return;
  switch (spalte) {
    // Typing into the reference cell ends the row's autoscaling and rescales all rows.
    case 2:
      autoskalierungAus(r);
      alleAutoskalieren();
      break;
    case 3:
      // Editing the left bound writes the stored right bound back into column 4 before autoscaling
      // is switched off; case 4 mirrors this.
      Gitter.ZelleSetzen(4, r, Liste.Grenzen[r].Rechts);
      autoskalierungAus(r);
      break;
    case 4:
      Gitter.ZelleSetzen(3, r, Liste.Grenzen[r].Links);
      autoskalierungAus(r);
      break;
    default:
      break;
  }
}

void TBereichsgrenzenBearbeitung::TextBearbeitet(int spalte, int r, const std::string& text) {
  Gitter.ZelleSetzen(spalte, r, text);
  if (Initialisierung || r < 1 || r > MaxBereichsvariablen) return;
  // Bounds go into the list only for columns 3 and 4 of a row that is not autoscaled. Both cells
  // are read again, so each stored bound is cut to 20 characters.
  if ((spalte == 3 || spalte == 4) && !FlagAutoScale(Liste.Flags[r])) {
    Liste.Grenzen[r].Links = grenze(Gitter.Zelle(3, r));
    Liste.Grenzen[r].Rechts = grenze(Gitter.Zelle(4, r));
  }
}

}  // namespace qubra
