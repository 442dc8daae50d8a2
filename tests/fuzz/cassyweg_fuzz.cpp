// A CASSY-S interface's bytes from outside through the serial route, as a port delivers them: the
// device's end of a terminal pair writes the input, the link reads it out in pieces of changing
// size. Every byte the device sends comes out once and in order, nothing more; and what the link
// sends reaches the device as it was.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "qubra/devices/usbserial.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

int gGeraet = -1;  // the device's end

bool schreiben(std::string_view bytes) {
  while (!bytes.empty()) {
    pollfd p{gGeraet, POLLOUT, 0};
    if (::poll(&p, 1, 2000) <= 0) return false;
    const ssize_t n = ::write(gGeraet, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string empfangen(std::size_t anzahl) {
  std::string bytes;
  char puffer[512];
  while (bytes.size() < anzahl) {
    pollfd p{gGeraet, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) break;
    const ssize_t n = ::read(gGeraet, puffer, sizeof puffer);
    if (n <= 0) break;
    bytes.append(puffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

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
  const std::string_view eingang = qubfuzz::bytes(data + 1, std::min<std::size_t>(size - 1, 2048));

  QUBFUZZ_CHECK(schreiben(eingang));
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
  QUBFUZZ_CHECK(empfangen(ausgang.size()) == ausgang);
  return 0;
}
