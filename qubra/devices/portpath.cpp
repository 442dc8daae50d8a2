/*
 * Resolves "COM<port>" through the serial layer, looking names up in the program's settings.
 */
#include "qubra/devices/portpath.h"

#include "platform/serial/serialport.h"
#include "qubra/base/qubglob.h"

namespace qubra {

std::string comPortPath(int port) {
  return platform::serial::resolvePortName(
      "COM" + std::to_string(port), [](const std::string& key) { return Einstellung(key, ""); });
}

}  // namespace qubra
