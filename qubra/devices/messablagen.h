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

// One CASSY-S position (index 1..8; 0 unused): measurement and counter stores 1..8, and the
// position's settings in a run (not stored). Arrays over the inputs: [0] A, [1] B.
struct TCassyAblagen {
  std::array<TAblage<TCassywert>, 9> Messwerte;
  std::array<TAblage<TCassywert>, 9> Zaehlwerte;
  std::array<std::uint8_t, 2> ZaehlerGestartet{};     // counter started in this project
  std::array<std::int32_t, 2> LetzterZaehlerstand{};  // counter reading taken last
  std::array<std::int64_t, 2> LetzteZeit{};           // ms of that reading (monotonic)
  std::int32_t Intervall = 0;                         // 10 µs units, 0: none
  std::array<std::int32_t, 2> Messbereichscode{113, 113};
  std::int32_t Modus = 110;  // 110 voltmeter, 120 ammeter, 140 counting, 160 up/down
  std::uint8_t Auswahl = 0;
  std::uint8_t Angeschlossen = 0;  // a Sensor-CASSY answered here (replay: every position)
};

extern std::array<TImportAblagen, kImportspaltenMax + 1> ImportAblagen;
extern std::array<TCassyAblagen, kCassyPositionen + 1> CassyAblagen;
// Columns of the imported file, 0..50; the project keeps the stores of that many columns.
extern std::int32_t ImportSpalten;

// Every CASSY-S position back to its start: no connection, no store selected, stores emptied.
void CassyZuruecksetzen();

}  // namespace qubra
