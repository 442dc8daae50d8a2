// devices.ini and instrument input from outside. The input is a devices.ini; every key of its
// "Devices" section is read as a definition (split at 0xFF before conversion), written back and
// read again unchanged when it was correct; foreign lines stay byte for byte. The same bytes,
// sent by an instrument, may only ever give a finite reading.
#include <cmath>
#include <string>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "qubra/devices/qubmessx.h"
#include "qubra/main/qubglob.h"
#include "tests/fuzz/fuzzhilfen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qubra::Programmverzeichnis = qubfuzz::scratch();
  const std::string datei(qubfuzz::bytes(data, size));
  if (!qubfuzz::writeFile(qubra::Geraetedateiname(), datei)) return 0;

  const auto aliase = qubra::GeraeteListe();
  for (const std::string& alias : aliase) {
    const auto g = qubra::GeraetLesen(alias);
    QUBFUZZ_CHECK(g);
    if (!g->Korrekt || !qubra::GeraetealiasGueltig(alias)) continue;
    // A correct definition survives a round trip through the dialog's write.
    if (!qubra::GeraetSchreiben(alias, alias, g->Definition)) continue;
    const auto wieder = qubra::GeraetLesen(alias);
    QUBFUZZ_CHECK(wieder && wieder->Korrekt && wieder->Definition == g->Definition);
  }
  // Deleting a key removes only lines of that key.
  if (!aliase.empty() && qubra::GeraetLoeschen(aliase.front())) {
    QUBFUZZ_CHECK(!qubra::GeraetLesen(aliase.front()));
    const auto rest = qubra::GeraeteListe();
    QUBFUZZ_CHECK(rest.size() + 1 == aliase.size());
  }

  // The same bytes as an instrument's text.
  qubra::TComDevice geraet(1, {});
  geraet.Empfangen(datei);
  geraet.Empfangen("\r");
  QUBFUZZ_CHECK(std::isfinite(geraet.AktuellerWert.toDouble()));
  return 0;
}
