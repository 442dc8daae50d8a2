// A project container from outside: its header, blocks and embedded files, and every item fed
// to both stream decoders (pictures and previews are embedded that way).
#include "platform/ui/messagebox.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

void dekodieren(std::string_view item) {
  const StromEntpackt e = StromEntpacken(item, "f");
  QUBFUZZ_CHECK(e.daten.size() <= item.size() * 1024 + 32768);
  const AltEntpackt a = AltesFormatDekodieren(item);
  QUBFUZZ_CHECK(a.daten.size() <= item.size() * 1024 + 16384);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string pfad = qubfuzz::scratch() + "/x.prj";
  static const std::string heraus = qubfuzz::scratch() + "/heraus";
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  if (!qubfuzz::writeFile(pfad, qubfuzz::bytes(data, size))) return 0;
  ContainerLeser r;
  const int code = r.Oeffnen(pfad, typname::Projekt);
  QUBFUZZ_CHECK(code == 1 || code == 201 || code == 202);
  if (code != 1) return 0;
  // Items in the order a reader might ask for them: blocks and files mixed.
  for (int k = 0; k < 12 && !r.Beschaedigt(); ++k) {
    if (k % 3 == 2) {
      r.DateiHerausschreiben(heraus);
    } else if (auto b = k % 3 ? r.DateiLesen() : r.BlockLesen()) {
      QUBFUZZ_CHECK(b->size() <= kGroessterBlock);
      dekodieren(*b);
    }
  }
  const int ende = r.Abschliessen();
  QUBFUZZ_CHECK(ende == 1 || ende == 201);
  QUBFUZZ_CHECK((ende == 201) == r.Beschaedigt());
  return 0;
}
