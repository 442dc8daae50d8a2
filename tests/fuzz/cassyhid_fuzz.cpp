// A CASSY-S interface's input reports from outside through the HID route: the reader thread puts
// them into its ring, the link reads them out in pieces of changing size. The device is this
// harness behind the test HID library (tests/hidshim). Input: reports, each a length byte (1 to
// 32 bytes follow) and its bytes; a last report of three known data bytes ends the run. What
// comes out is the data of every report in order (as the report's count byte bounds it), once.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "qubra/devices/usbserial.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

std::atomic<int> gGeraet{-1};  // the open device's connection

// The simulator's part the test library needs: the list of devices and one device.
void bedienen(int server) {
  for (;;) {
    const int c = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    char rolle[64];
    const ssize_t n = ::recv(c, rolle, sizeof rolle, 0);
    const std::string r(rolle, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (r == "hid-enum") {
      const std::string antwort = std::to_string(qubra::TCustomUSBSerial::kHerstellerId) + " 0 291";
      ::send(c, antwort.data(), antwort.size(), MSG_NOSIGNAL);
      ::close(c);
    } else if (r == "hid") {
      // Known before the answer: the link may look for it as soon as it reads "ok".
      gGeraet = c;
      ::send(c, "ok", 2, MSG_NOSIGNAL);
    } else {
      ::close(c);
    }
  }
}

std::string daten(const std::string& bericht) {
  std::string slot = '\0' + bericht;
  const qubra::THidDaten d =
      qubra::hidReportData(reinterpret_cast<const std::uint8_t*>(slot.data()), slot.size());
  return slot.substr(d.Anfang, d.Anzahl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qubra::TCustomUSBSerial* link = [] {
    qubra::setLinkLog([](const std::string&) {});
    const std::string sockel = qubfuzz::scratch() + "/hid";
    const int server = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, sockel.c_str(), sizeof addr.sun_path - 1);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(server, 4) != 0)
      qubfuzz::fault("no device socket");
    std::thread(bedienen, server).detach();
    ::setenv("CASSYSIM_HID", sockel.c_str(), 1);
    auto* l = new qubra::TCustomUSBSerial;
    l->SetUSB(true);
    if (!l->IstOffen() || gGeraet < 0)
      qubfuzz::fault("HID device not open (is tests/hidshim in LD_LIBRARY_PATH?)");
    return l;
  }();

  std::vector<std::string> berichte;
  std::size_t i = 0;
  while (i < size && berichte.size() < 200) {
    const std::size_t laenge = std::min<std::size_t>(data[i] % 32 + 1, size - i - 1);
    if (laenge == 0) break;
    berichte.emplace_back(reinterpret_cast<const char*>(data + i + 1), laenge);
    i += 1 + laenge;
  }
  berichte.push_back(
      std::string("\x03"
                  "END\0\0\0\0",
                  8));
  std::string erwartet;
  for (const std::string& b : berichte) {
    erwartet += daten(b);
    QUBFUZZ_CHECK(::send(gGeraet, b.data(), b.size(), MSG_NOSIGNAL) ==
                  static_cast<ssize_t>(b.size()));
  }
  std::string gelesen;
  std::uint8_t puffer[40];
  for (std::size_t runde = 0; gelesen.size() < erwartet.size(); ++runde) {
    if (!link->waitForInput(2000)) break;
    const int max = static_cast<int>(runde % 11 + 1);
    const int n = link->Lesen(puffer, max);
    QUBFUZZ_CHECK(n >= 0 && n <= max);
    gelesen.append(reinterpret_cast<const char*>(puffer), static_cast<std::size_t>(n));
  }
  QUBFUZZ_CHECK(gelesen == erwartet);
  QUBFUZZ_CHECK(link->Lesen(puffer, sizeof puffer) == 0);
  QUBFUZZ_CHECK(link->IstOffen() && !link->unplugged());
  return 0;
}
