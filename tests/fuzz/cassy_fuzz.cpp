// A CASSY-S interface's answers from outside. The input is what the device sends, handed out in
// chunks of changing size through a route in memory; the first byte picks the operation that
// starts, the others follow in turn until the bytes are used up. Nothing may read outside a
// buffer, a recording stores at most the number asked (and the array's size), the data of an
// HID report stay within the bytes that came, and the stream decoder stores no more than its
// limit.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "qubra/devices/cassyserial.h"
#include "qubra/devices/usbserial.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

class FuzzRoute : public qubra::LinkRoute {
 public:
  explicit FuzzRoute(std::string_view bytes) : bytes_(bytes) {}
  // The device's bytes come after each send: nothing to drop.
  void discardInput() override {}
  bool write(const std::uint8_t*, std::size_t) override { return true; }
  std::size_t read(std::uint8_t* buffer, std::size_t max) override {
    chunk_ = chunk_ % 13 + 1;
    const std::size_t n = std::min({max, bytes_.size(), chunk_});
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return n;
  }
  bool waitForInput(int) override { return !bytes_.empty(); }
  bool empty() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
  std::size_t chunk_ = 0;
};

class InstantClock : public qubra::LinkClock {
 public:
  std::int64_t nowMs() override { return now_; }
  void wait(const std::function<bool(int)>& waitOnLink, int ms) override {
    if (!waitOnLink(0)) now_ += ms;
  }
  void pause(int ms) override { now_ += ms; }

 private:
  std::int64_t now_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qubra::setLinkLog([](const std::string&) {});
  if (size == 0) return 0;

  // HID reports as they come from the device.
  const qubra::THidDaten d = qubra::hidReportData(data, size);
  QUBFUZZ_CHECK(d.Anfang + d.Anzahl <= size);
  QUBFUZZ_CHECK(d.Anzahl <= 8);

  // The stream decoder alone, with a small limit.
  std::int16_t werte[16];
  qubra::TRecorderstrom strom(werte, data[0] % 17);
  strom.Bytes(data, size);
  QUBFUZZ_CHECK(strom.Anzahl() <= static_cast<std::size_t>(data[0] % 17));

  qubra::TCASSYSerial link;
  auto* route = new FuzzRoute(qubfuzz::bytes(data + 1, size - 1));
  link.setRouteForTesting(std::unique_ptr<qubra::LinkRoute>(route));
  link.setClock(std::make_unique<InstantClock>());
  const int anzahl = data[0] * 151;
  for (int i = 0; i < 12 && !route->empty(); ++i) {
    try {
      switch ((data[0] + i) % 8) {
        case 0:
          link.ModulTyp(1 + i % 8);
          break;
        case 1:
          link.EingangLesen(1, i % 2, data[0]);
          break;
        case 2:
          link.RecorderZustand(2);
          break;
        case 3: {
          const int n = link.RecorderLesen(1, i % 2, 1, anzahl, 0);
          QUBFUZZ_CHECK(n >= 0 && n <= std::min<int>(anzahl, qubra::TCASSYSerial::kWertegroesse));
          break;
        }
        case 4:
          link.ZaehlerStand(3, i % 2);
          break;
        case 5:
          link.IstVerbunden();
          break;
        case 6:
          link.Befehl(4, 1, data[0] % 20);
          break;
        default:
          link.ZaehlerEinstellen(5, 0, 1, true, 0);
      }
    } catch (const qubra::ECASSYError&) {
      // The device's failure, as the run services catch it.
    }
  }
  return 0;
}
