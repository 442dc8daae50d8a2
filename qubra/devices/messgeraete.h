// Device-layer state that the main window sets and reads around start-up and runs. The device
// services themselves (CASSY-S, COM devices, mice, import) extend this unit.
// The run's COM-port and mouse services and their stores are in messcom.h.
#pragma once

#include <cstdint>

namespace qubra {

// 1 with "/REPRO": only mode Reproduktion may be used.
extern std::uint8_t NurReproduktion;
// A Sensor-CASSY answers and "AutoCassyS" is on (sixth part of kern.exe's command line).
extern std::uint8_t CassyAutostart;
// The three CASSY-S settings from QUBRA.INI.
extern bool CassyAutostartEin;
extern bool CassyUeberUSB;
extern std::int32_t CassyComPort;
// True while a continuous CASSY-S measurement runs; clearing it ends that measurement.
extern bool CassyDauermessung;

// Clears every measured-value store and device assignment.
void MessgeraeteZuruecksetzen();

// Every global of this unit back to its start value (the import list is not owned here).
void resetMessgeraete();

}  // namespace qubra
