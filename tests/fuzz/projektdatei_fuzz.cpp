// A project file from outside: the header, the settings block with its gates, the sections, the
// window records, the pictures and every counted item, read and checked whole before anything is
// applied. Every input gives a defined code; an accepted one holds only counts a writer makes.
#include <sys/stat.h>

#include <string>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/projektsatz.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    Tempverzeichnis = qubfuzz::scratch() + "/temp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    platform::ui::Script::activate();
    DateimeldungAnzeigeSetzen([](const Dateimeldung&) { return false; });
    return true;
  }();
  (void)bereit;
  platform::ui::Script::clear();
  std::string bytes(qubfuzz::bytes(data, size));
  qubfuzz::containerSizeFollowsInput(bytes, TDateikopf::kGroesse);
  ContainerLeser r;
  const int offen = r.DatenOeffnen(std::move(bytes), typname::Projekt);
  QUBFUZZ_CHECK(offen == 1 || offen == 201 || offen == 202);
  if (offen != 1) return 0;
  TProjektdaten d;
  const int code = ProjektdatenLesen(r, d);
  QUBFUZZ_CHECK(code == 1 || code == 201);
  if (code != 1) return 0;
  QUBFUZZ_CHECK(d.Fenster.size() <= static_cast<std::size_t>(GroessteAusgabefensteranzahl));
  QUBFUZZ_CHECK(d.Import.size() <= static_cast<std::size_t>(GroessteImportspaltenanzahl));
  QUBFUZZ_CHECK(d.Bilder.size() == Bildnummern(d.Fenster).size());
  auto gueltig = [](const auto& gruppen, std::size_t groesse) {
    for (const auto& g : gruppen)
      for (std::size_t a = 0; a < 8; ++a)
        if (g.Anzahl[a] < 0 || g.Anzahl[a] > 65535 ||
            g.Werte[a].size() != static_cast<std::size_t>(g.Anzahl[a]) * groesse)
          return false;
    return true;
  };
  QUBFUZZ_CHECK(gueltig(d.Import, ImportWertgroesse));
  QUBFUZZ_CHECK(gueltig(d.CassyMess, CassyWertgroesse));
  QUBFUZZ_CHECK(gueltig(d.CassyZaehl, CassyWertgroesse));
  QUBFUZZ_CHECK(gueltig(d.Com, ComWertgroesse));
  QUBFUZZ_CHECK(gueltig(d.Maus, MausWertgroesse));
  return 0;
}
