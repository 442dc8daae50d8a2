// A data-set file from outside, loaded into the active set of a fixed temp.dat: the question's
// information line is one cut line, only lines that match a variable by name are taken, and
// temp.dat keeps its shape (names, line 4, one line per variable and set, no line over 255).
// Saving the set again and exchanging sets then work on what was loaded.
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/fqubrang_datensaetze.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

std::string feld(const std::string& s) {
  std::string r = s;
  r.resize(20, ' ');
  return r;
}

// x, v and a self-defined variable; set 2 active.
std::vector<std::string> festeBereichsdatei() {
  std::vector<std::string> z = {"Standard", "Alternative 1", "Alternative 2", "2"};
  for (const char* name : {"x", "v", "e=x*v"})
    for (int satz = 1; satz <= 3; ++satz)
      z.push_back(feld(name) + feld("") + feld(std::to_string(-satz)) + feld(std::to_string(satz)));
  return z;
}

std::vector<std::string> bereichsdatei() {
  return coreprogram::zeilenLesen(PfadTempDat).value_or(std::vector<std::string>{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ui::Script::activate();
  platform::ui::Script::clear();
  static const bool bereit = [] {
    Tempverzeichnis = qubfuzz::scratch();
    Programmverzeichnis = qubfuzz::scratch();
    PfadeSetzen();
    return true;
  }();
  (void)bereit;
  const auto vorher = festeBereichsdatei();
  std::string text;
  for (const auto& z : vorher) text += z + "\r\n";
  qubfuzz::writeFile(PfadTempDat, text);
  const std::string pfad = qubfuzz::scratch() + "/satz.dat";
  qubfuzz::writeFile(pfad, qubfuzz::bytes(data, size));
  BereichsgrenzenZuruecksetzenFuerTest();
  Bereichsgrenzenstand.AktiverDatensatz = 2;

  const auto info = DatensatzdateiInfo(pfad);
  QUBFUZZ_CHECK(info.has_value());
  QUBFUZZ_CHECK(info->find('\n') == std::string::npos && info->find('\r') == std::string::npos);
  QUBFUZZ_CHECK(DatensatzdateiEinlesen(pfad));
  const auto nachher = bereichsdatei();
  QUBFUZZ_CHECK(nachher.size() == vorher.size());
  for (std::size_t i = 0; i < nachher.size(); ++i) {
    QUBFUZZ_CHECK(nachher[i].size() <= 255);
    // Only the active set's lines may change, and only into a line with the same name.
    if (i < 4 || (i - 4) % 3 != 1)
      QUBFUZZ_CHECK(nachher[i] == vorher[i]);
    else
      QUBFUZZ_CHECK(nachher[i].substr(0, 20) == vorher[i].substr(0, 20));
  }

  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  QUBFUZZ_CHECK(Bereichsgrenzenstand.GefundeneZeilen == 3);
  QUBFUZZ_CHECK(BereichsdateiSchreiben(nullptr, liste, gitter));
  QUBFUZZ_CHECK(ArbeitslisteSchreiben());
  QUBFUZZ_CHECK(DatensatzdateiSchreiben(pfad, *info));
  QUBFUZZ_CHECK(DatensatzUebertragen(1, false));
  QUBFUZZ_CHECK(bereichsdatei().size() == vorher.size());
  QUBFUZZ_CHECK(platform::ui::Script::boxes().empty());
  return 0;
}
