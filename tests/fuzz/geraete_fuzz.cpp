// devices.ini and instrument input from outside. The input is a devices.ini; every key of its
// "Devices" section is read as a definition (split at 0xFF before conversion), written back and
// read again unchanged when it was correct; deleting a key removes only that key. The same bytes,
// sent by an instrument, may only ever give a finite reading; sent by a serial mouse, they give
// exactly the packets that start with a sync byte and are not cut short by the next one.
#include <cmath>
#include <string>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/mousemeasure.h"
#include "qubra/devices/qubmessx.h"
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

  qubra::TMausmeldung maus;
  std::size_t pakete = 0, erwartet = 0;
  for (std::size_t i = 0; i < datei.size(); ++i) {
    std::int8_t dx = 0, dy = 0;
    if (maus.Byte(static_cast<std::uint8_t>(datei[i]), dx, dy)) {
      ++pakete;
      QUBFUZZ_CHECK(i >= 2);
      const auto b0 = static_cast<std::uint8_t>(datei[i - 2]);
      QUBFUZZ_CHECK(b0 & 0x40);
      QUBFUZZ_CHECK(dx == static_cast<std::int8_t>(((b0 & 3) << 6) | std::uint8_t(datei[i - 1])));
    }
  }
  // The reference: a sync byte followed by two bytes without the sync bit.
  for (std::size_t i = 0; i + 2 < datei.size(); ++i)
    if ((datei[i] & 0x40) && !(datei[i + 1] & 0x40) && !(datei[i + 2] & 0x40)) ++erwartet;
  QUBFUZZ_CHECK(pakete == erwartet);
  return 0;
}
