/*
 * Holds the device layer's start-up and CASSY-S settings and offers two resets: resetMessgeraete
 * restores every global here and chains the CASSY, import, COM and qubmessx resets, while
 * MessgeraeteZuruecksetzen clears serial stores, CASSY state and import between runs.
 */
#include "qubra/devices/messgeraete.h"

#include "qubra/base/qubglob.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messimport.h"
#include "qubra/devices/qubmessx.h"

namespace qubra {

std::uint8_t NurReproduktion = 0;
std::uint8_t CassyAutostart = 0;
bool CassyAutostartEin = true;
bool CassyUeberUSB = true;
std::int32_t CassyComPort = 1;
bool CassyDauermessung = false;

void resetMessgeraete() {
  NurReproduktion = 0;
  CassyAutostart = 0;
  CassyAutostartEin = true;
  CassyUeberUSB = true;
  CassyComPort = 1;
  CassyDauermessung = false;
  CassyZuruecksetzen();
  resetMessimport();
  resetMesscom();
  resetQubmessx();
}
const bool kMessgeraeteZurueckgesetzt = registerReset(&resetMessgeraete);

void MessgeraeteZuruecksetzen() {
  SerielleAblagenZuruecksetzen();
  CassyZuruecksetzen();
  CassyDauermessung = false;
  CassyAutostart = 0;
  ImportZuruecksetzen();
}

}  // namespace qubra
