// The window station's event state files, its stamp table and a named lock's queue from outside.
// Input: an event's state file, NUL, the stamp table, NUL, the lock's tail, NUL, what the place
// the tail names says (its owner gone). An event held open elsewhere keeps the state it finds: a
// state of two bytes or more is read (reset mode, signalled), a shorter one makes every use fail;
// setting it signals one wait (an auto-reset event) or every wait (a manual-reset one). A handle's
// stamp is the table's word for it, zero beyond the file and for handles out of range. Whatever
// the tail and that place say, a lock nobody holds is granted at once, no file but the lock's own
// queue files is removed, the tail then names the new holder's file, and once let go the lock is
// free again and the holder's file gone.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages/namedevent.h"
#include "platform/messages/namedlock.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/types.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace msg = platform::messages;

namespace {

constexpr const char* kName = "QUBRA_Start_Event";

constexpr const char* kSperre = "QUBRA_Handover_Lock";

std::string zustandspfad() {
  return msg::stationDir() + "/" + msg::detail::namedObjectStem("ev-", kName) + ".state";
}

// The queue files of the lock with the stem `stamm` (its tail aside).
std::vector<std::string> warteschlange(const std::string& stamm) {
  std::vector<std::string> namen;
  if (DIR* d = ::opendir(msg::stationDir().c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name.substr(0, stamm.size() + 1) == stamm + "." && name != stamm + ".tail")
        namen.emplace_back(name);
    }
    ::closedir(d);
  }
  return namen;
}

bool vorhanden(const std::string& pfad) { return ::access(pfad.c_str(), F_OK) == 0; }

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
  const auto [zustand, tabelle, schwanz, platz] = qubfuzz::parts<4>(data, size);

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

  // Files the tail may name: outside the station, another lock's queue file, an event's file.
  const std::string stamm = msg::detail::namedObjectStem("lk-", kSperre);
  const std::string aussen = msg::stationDir() + "/../aussen";
  const std::string fremd = msg::stationDir() + "/lk-00.abcdef";
  if (!qubfuzz::writeFile(aussen, "") || !qubfuzz::writeFile(fremd, "")) return 0;
  for (const std::string& alt : warteschlange(stamm))
    ::unlink((msg::stationDir() + "/" + alt).c_str());
  if (!qubfuzz::writeFile(msg::stationDir() + "/" + stamm + ".tail", schwanz)) return 0;
  // The place the tail names, when it is a file of the lock's own.
  const std::string genannt(schwanz);
  if (genannt.rfind(stamm + ".", 0) == 0 && genannt.find('/') == std::string::npos &&
      genannt.find('\0') == std::string::npos && genannt != stamm + ".tail" &&
      !qubfuzz::writeFile(msg::stationDir() + "/" + genannt, platz))
    return 0;
  std::string inhaber;
  {
    const auto sperre = msg::NamedLock::join(kSperre);
    QUBFUZZ_CHECK(sperre && sperre->wait(0) == msg::NamedLock::Turn::Held);
    const auto eigene = msg::detail::readSmallFile(msg::stationDir() + "/" + stamm + ".tail");
    QUBFUZZ_CHECK(eigene && eigene->rfind(stamm + ".", 0) == 0);
    inhaber = msg::stationDir() + "/" + *eigene;
    QUBFUZZ_CHECK(vorhanden(inhaber));
  }
  QUBFUZZ_CHECK(!vorhanden(inhaber));
  QUBFUZZ_CHECK(vorhanden(aussen) && vorhanden(fremd) && vorhanden(zustandspfad()));
  const auto wieder = msg::NamedLock::join(kSperre);
  QUBFUZZ_CHECK(wieder && wieder->wait(0) == msg::NamedLock::Turn::Held);
  return 0;
}
