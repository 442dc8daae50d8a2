// The stores of the imported data columns and of the CASSY-S positions. They belong to the open
// project like the COM-port and mouse stores: the project file writes and reads them, the import
// and CASSY-S services fill and replay them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text/real48.h"
#include "qubra/devices/messcom.h"

namespace qubra {

constexpr int kImportspaltenMax = 50;
constexpr int kCassyPositionen = 8;

// One CASSY-S sample: input A and input B (12 bytes in files).
struct TCassywert {
  platform::Real48 A, B;
  friend bool operator==(const TCassywert&, const TCassywert&) = default;
};

// One import column (index 1..50; 0 unused): the selected store and its 8 stores.
struct TImportAblagen {
  std::uint8_t Auswahl = 0;
  std::array<TAblage<platform::Real48>, 9> Ablagen;
};

// One CASSY-S position (index 1..8; 0 unused): measurement and counter stores 1..8.
struct TCassyAblagen {
  std::array<TAblage<TCassywert>, 9> Messwerte;
  std::array<TAblage<TCassywert>, 9> Zaehlwerte;
  std::uint8_t Auswahl = 0;
};

extern std::array<TImportAblagen, kImportspaltenMax + 1> ImportAblagen;
extern std::array<TCassyAblagen, kCassyPositionen + 1> CassyAblagen;
// Columns of the imported file, 0..50; the project keeps the stores of that many columns.
extern std::int32_t ImportSpalten;

// Empties the import and CASSY-S stores (part of MessgeraeteZuruecksetzen).
void ImportUndCassyAblagenZuruecksetzen();

}  // namespace qubra
