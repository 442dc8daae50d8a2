// The window station's event state files and its stamp table from outside. Input: an event's
// state file, NUL, the stamp table. An event held open elsewhere keeps the state it finds: a
// state of two bytes or more is read (reset mode, signalled), a shorter one makes every use fail;
// setting it signals one wait (an auto-reset event) or every wait (a manual-reset one). A
// handle's stamp is the table's word for it, zero beyond the file and for handles out of range.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/messages/namedevent.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/types.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace msg = platform::messages;

namespace {

constexpr const char* kName = "QUBRA_Start_Event";

std::string zustandspfad() {
  std::string pfad = msg::stationDir() + "/ev-";
  static const char hex[] = "0123456789abcdef";
  for (const unsigned char c : std::string_view(kName)) {
    pfad += hex[c >> 4];
    pfad += hex[c & 15];
  }
  return pfad + ".state";
}

std::uint64_t wort(std::string_view tabelle, msg::HWND h) {
  std::uint64_t w = 0;
  const std::size_t ab = static_cast<std::size_t>(h) * 8;
  if (ab + 8 <= tabelle.size()) std::memcpy(&w, tabelle.data() + ab, 8);
  if (ab < tabelle.size() && ab + 8 > tabelle.size())  // the rest of a cut word reads as zero
    std::memcpy(&w, tabelle.data() + ab, tabelle.size() - ab);
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Another process's hold: the event exists, so opening it keeps the state in the file.
  static const std::unique_ptr<msg::NamedEvent> halter = [] {
    (void)qubfuzz::scratch();
    auto e = msg::NamedEvent::create(kName, false, false);
    if (!e) qubfuzz::fault("no station");
    return e;
  }();
  const auto [zustand, tabelle] = qubfuzz::parts<2>(data, size);

  if (!qubfuzz::writeFile(zustandspfad(), zustand)) return 0;
  bool gab = false;
  const auto ev = msg::NamedEvent::create(kName, true, true, &gab);
  QUBFUZZ_CHECK(ev && gab);
  if (zustand.size() < 2) {
    QUBFUZZ_CHECK(ev->wait(0) == msg::WaitResult::Failed);
    QUBFUZZ_CHECK(!ev->set() && !ev->reset());
  } else {
    const bool manuell = zustand[0] == '1';
    const bool gesetzt = zustand[1] == '1';
    QUBFUZZ_CHECK(ev->wait(0) == (gesetzt ? msg::WaitResult::Signalled : msg::WaitResult::Timeout));
    QUBFUZZ_CHECK(ev->set());
    QUBFUZZ_CHECK(halter->wait(0) == msg::WaitResult::Signalled);
    QUBFUZZ_CHECK(ev->wait(0) == (manuell ? msg::WaitResult::Signalled : msg::WaitResult::Timeout));
    QUBFUZZ_CHECK(ev->reset());
    QUBFUZZ_CHECK(halter->wait(0) == msg::WaitResult::Timeout);
  }

  msg::detail::closeStampTable();
  if (!qubfuzz::writeFile(msg::stationDir() + "/.stamps", tabelle)) return 0;
  for (const msg::HWND h : {msg::kFirstHandle, msg::HWND{0x4321}, msg::kLastHandle})
    QUBFUZZ_CHECK(msg::detail::handleStamp(h) == wort(tabelle, h));
  QUBFUZZ_CHECK(msg::detail::handleStamp(0) == 0);
  QUBFUZZ_CHECK(msg::detail::handleStamp(msg::kLastHandle + 1) == 0);
  msg::detail::closeStampTable();
  return 0;
}
