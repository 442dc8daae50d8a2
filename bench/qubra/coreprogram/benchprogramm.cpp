/*
 * Builds a synthetic core program of an exact line count: four header lines, then 14-line blocks
 * (15 with the comment line) numbered by k, cut back to the wanted length. benchDwk builds a name
 * list whose lines are padded to 160 characters.
 */
#include "bench/qubra/coreprogram/benchprogramm.h"

#include <string>

namespace qubbench {

Zeilen benchprogramm(std::size_t zeilen, bool kommentare) {
  Zeilen z = {"dim feld[100]", "var zaehler: integer;",
              kommentare ? "dt = 0.01  { Schrittweite }" : "dt = 0.01", "t = 0"};
  int k = 0;
  while (z.size() < zeilen) {
    // Variable suffixes repeat every 60 blocks (x0 to x59), and h every 5.
    const std::string n = std::to_string(k % 60);
    if (kommentare) z.push_back("// Abschnitt " + std::to_string(k));
    const Zeilen block = {
        "x" + n + " = x" + n + " + v" + n + "*dt",
        "v" + n + " = v" + n + " - 9.81*dt*sinus(w" + n + ")",
        "if x" + n + " > 10 then",
        "  x" + n + " = 10",
        "else",
        "  begin",
        "    w" + n + " = w" + n + " + schieber(h" + std::to_string(k % 5) + ")*dt",
        "    s$ = 'Abschnitt " + std::to_string(k) + "'",
        "  end",
        "for i = 1 to 100 do",
        "  feld[i] = feld[i] + x" + n + (kommentare ? " (* Summe *)" : ""),
        "zaehler = zaehler + 1",
        "t = t + dt",
        "Ausgabe(t, x" + n + ", v" + n + ", feld)",
    };
    z.insert(z.end(), block.begin(), block.end());
    ++k;
  }
  // Cuts the last block short. Example: 1000 lines without comments need 72 blocks (4 + 72 * 14 =
  // 1012), so 12 lines are cut.
  z.resize(zeilen);
  return z;
}

Zeilen benchDwk(bool mitFormel) {
  Zeilen d = {"Standard"};
  Zeilen namen = {"t", "x0", "v0", "feld", "x1", "v1"};
  if (mitFormel) namen.push_back("e=x0*x0+v0*v0");
  for (const auto& n : namen) {
    std::string z = n;
    // Each entry is padded with spaces to 160 characters; a longer one would be cut.
    z.resize(160, ' ');
    d.push_back(z);
  }
  return d;
}

}  // namespace qubbench
