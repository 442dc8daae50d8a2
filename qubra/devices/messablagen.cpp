#include "qubra/devices/messablagen.h"

namespace qubra {

std::array<TImportAblagen, kImportspaltenMax + 1> ImportAblagen;
std::array<TCassyAblagen, kCassyPositionen + 1> CassyAblagen;
std::int32_t ImportSpalten = 0;

void ImportUndCassyAblagenZuruecksetzen() {
  for (TImportAblagen& s : ImportAblagen) {
    s.Auswahl = 0;
    for (auto& a : s.Ablagen) a.Leeren();
  }
  for (TCassyAblagen& c : CassyAblagen) {
    c.Auswahl = 0;
    for (auto& a : c.Messwerte) a.Leeren();
    for (auto& a : c.Zaehlwerte) a.Leeren();
  }
  ImportSpalten = 0;
}

}  // namespace qubra
