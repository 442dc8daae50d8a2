// A module file from outside: the core-program, range-limits, measured-data and serial
// measured-data readers over the same bytes (each but the matching one refuses the type). Every
// reader gives a defined code; a refused file changes neither the temp folder nor the stores.
#include <sys/stat.h>

#include <string>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/moduldateien.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

bool Definiert(int c) { return c == 1 || c == 201 || c == 202; }

std::uint64_t Ablagenstand() {
  std::uint64_t s = 0;
  for (const auto& p : ComAblagen)
    for (const auto& a : p.Ablagen) s = s * 31 + static_cast<std::uint32_t>(a.Anzahl);
  for (const auto& p : MausAblagen)
    for (const auto& a : p.Ablagen) s = s * 31 + static_cast<std::uint32_t>(a.Anzahl);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string pfad = [] {
    Tempverzeichnis = qubfuzz::scratch() + "/temp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    platform::ui::Script::activate();
    DateimeldungAnzeigeSetzen([](const Dateimeldung&) { return false; });
    return qubfuzz::scratch() + "/modul";
  }();
  platform::ui::Script::clear();
  std::string bytes(qubfuzz::bytes(data, size));
  qubfuzz::containerSizeFollowsInput(bytes, TDateikopf::kGroesse);
  if (!qubfuzz::writeFile(pfad, bytes)) return 0;
  const auto pkp = platform::files::readFile(PfadTempPkp);
  const std::uint64_t stand = Ablagenstand();
  int c = KernprogrammdateiLesen(pfad);
  QUBFUZZ_CHECK(Definiert(c));
  if (c != 1) QUBFUZZ_CHECK(platform::files::readFile(PfadTempPkp) == pkp);
  QUBFUZZ_CHECK(Definiert(BereichsgrenzendateiLesen(pfad)));
  QUBFUZZ_CHECK(Definiert(MessdatendateiLesen(pfad)));
  c = SerielleMessdatenLesen(pfad);
  QUBFUZZ_CHECK(Definiert(c));
  if (c != 1) QUBFUZZ_CHECK(Ablagenstand() == stand);
  for (const auto& p : ComAblagen)
    for (const auto& a : p.Ablagen) QUBFUZZ_CHECK(a.Anzahl >= 0 && a.Anzahl <= kAblagegroesse);
  return 0;
}
