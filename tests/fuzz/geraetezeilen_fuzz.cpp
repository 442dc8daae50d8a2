// The device lines of a core program from outside, through the scans of a start in mode Modell
// (no device is opened): every line either assigns a port 1..4 or is refused with a message.
#include <sys/stat.h>

#include <string>

#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int meldungen = 0;
  static const bool bereit = [] {
    Tempverzeichnis = qubfuzz::scratch() + "/QUBTemp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    Messumgebung.Fehlermeldung = [](const std::string&) { ++meldungen; };
    return true;
  }();
  (void)bereit;
  if (size > 20000) return 0;
  if (!qubfuzz::writeFile(PfadTempPkp, qubfuzz::bytes(data, size))) qubfuzz::fault("write");
  meldungen = 0;
  SerielleAblagenZuruecksetzen();
  const bool gut = MessgeraeteVorbereiten(1);
  if (gut != (meldungen == 0) || meldungen > 1) qubfuzz::fault("one message per refusal");
  if (ComAblagen[0].Geraet != 0 || MausAblagen[0].Geraet != 0) qubfuzz::fault("port 0 assigned");
  return 0;
}
