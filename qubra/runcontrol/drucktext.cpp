/*
 * Builds the printer's lines for an input window and pads grid cells, where each cell's width is
 * measured after conversion to CP1252.
 */
#include "qubra/runcontrol/drucktext.h"

#include "platform/text/cp1252.h"

namespace qubra {

std::string Gitterzeile(const std::vector<std::string>& zellen) {
  constexpr std::size_t kFeldbreite = 20;
  std::string zeile;
  for (std::size_t i = 0; i < zellen.size(); ++i) {
    if (i > 0) zeile += " | ";
    // The field counts characters as the printer's CP1252 text does, not UTF-8 bytes.
    const std::size_t laenge = platform::cp1252::fromUtf8(zellen[i]).size();
    // Cells of 20 or more characters get no padding and widen the row. Example: "Größe" is 5
    // characters but 7 UTF-8 bytes, so it gets 15 leading spaces.
    if (laenge < kFeldbreite) zeile.append(kFeldbreite - laenge, ' ');
    zeile += zellen[i];
  }
  return zeile;
}

std::vector<std::string> Drucktext(const TDruckauftrag& auftrag, const std::string& projekt) {
  std::vector<std::string> zeilen = {"QUBRA-" + auftrag.name + " von \"" + projekt + "\":", "",
                                     "--- " + auftrag.name + "-Anfang ---"};
  // The content lines are copied in order. With empty content, the begin marker is followed
  // directly by the end marker.
  zeilen.insert(zeilen.end(), auftrag.inhalt.begin(), auftrag.inhalt.end());
  zeilen.push_back("--- " + auftrag.name + "-Ende ---");
  return zeilen;
}

}  // namespace qubra
