// What the range-limits window does with its list and grid when the user works in it, without
// widgets: the all-rows autoscale switch on the header, a changed autoscale box, and typing into
// the cells. The window mirrors the grid and shows the row flags in its boxes.
#pragma once

#include <cstdint>
#include <string>

#include "qubra/output/fqubrang.h"

namespace qubra {

class TBereichsgrenzenBearbeitung {
 public:
  TBereichsgrenzenliste Liste;
  TTextgitter Gitter;
  // State of the all-rows switch: 0 or 1.
  std::int32_t AlleAutoskalieren = 0;
  // Set while the list is read or committed: the handlers below do nothing then.
  bool Initialisierung = false;

  // Grid rows below the header.
  int Zeilen() const { return Gitter.Zeilenanzahl() - 1; }

  // A left press on the header of the autoscale column.
  void AlleUmschalten();
  // The row's box was pressed; `boxFlags` are its new properties.
  void AutoskalierungGeaendert(int zeile, std::int32_t boxFlags);
  // A key changes the text of a cell (before the text is taken, see TextBearbeitet).
  void Tastendruck(int spalte, int zeile);
  // The cell's text as the user left it (at most 20 characters are kept as a bound).
  void TextBearbeitet(int spalte, int zeile, const std::string& text);

 private:
  void autoskalierungAus(int zeile);
  void alleAutoskalieren();
};

}  // namespace qubra
