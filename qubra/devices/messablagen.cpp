/*
 * Defines the import and CASSY-S stores and resets every CASSY-S position to default values.
 */
#include "qubra/devices/messablagen.h"

namespace qubra {

std::array<TImportAblagen, kImportspaltenMax + 1> ImportAblagen;
std::array<TCassyAblagen, kCassyPositionen + 1> CassyAblagen;
std::int32_t ImportSpalten = 0;

void CassyZuruecksetzen() {
  for (TCassyAblagen& c : CassyAblagen) c = TCassyAblagen{};
}

}  // namespace qubra
