// A CASSY-S interface's bytes from outside through the serial route, as a port delivers them: the
// device's end of a terminal pair writes the input, the link reads it out in pieces of changing
// size. Every byte the device sends comes out once and in order, nothing more; and what the link
// sends reaches the device as it was.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "qubra/devices/usbserial.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

int gGeraet = -1;  // the device's end

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qubra::TCustomUSBSerial* link = [] {
    qubra::setLinkLog([](const std::string&) {});
    gGeraet = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (gGeraet < 0 || ::grantpt(gGeraet) != 0 || ::unlockpt(gGeraet) != 0)
      qubfuzz::fault("no terminal pair");
    ::setenv("QUBRA_COM10", ::ptsname(gGeraet), 1);
    auto* l = new qubra::TCustomUSBSerial;
    l->SetCommPort("COM10");
    if (!l->IstOffen()) qubfuzz::fault("port not open");
    return l;
  }();
  if (size < 1) return 0;
  const std::size_t stueck = data[0] % 40 + 1;
  // At most 2 KiB: the terminal holds it whole, as the link reads only after the write.
  const std::string_view eingang = qubfuzz::bytes(data + 1, std::min<std::size_t>(size - 1, 2048));

  QUBFUZZ_CHECK(qubfuzz::sendAll(gGeraet, eingang));
  std::string gelesen;
  std::uint8_t puffer[64];
  for (std::size_t runde = 0; gelesen.size() < eingang.size(); ++runde) {
    if (!link->waitForInput(2000)) break;
    const int max = static_cast<int>((stueck + runde) % 40 + 1);
    const int n = link->Lesen(puffer, max);
    QUBFUZZ_CHECK(n >= 0 && n <= max);
    gelesen.append(reinterpret_cast<const char*>(puffer), static_cast<std::size_t>(n));
  }
  QUBFUZZ_CHECK(gelesen == eingang);
  QUBFUZZ_CHECK(link->Lesen(puffer, sizeof puffer) == 0);

  const std::string_view ausgang = eingang.substr(0, std::min<std::size_t>(eingang.size(), 64));
  link->Schreiben(reinterpret_cast<const std::uint8_t*>(ausgang.data()),
                  static_cast<int>(ausgang.size()));
  QUBFUZZ_CHECK(link->IstOffen());
  QUBFUZZ_CHECK(qubfuzz::receive(gGeraet, ausgang.size()) == ausgang);
  return 0;
}
