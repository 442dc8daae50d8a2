// temp.dat and graf.dat from outside (split at the first form feed; without one there is no
// graf.dat), tidied against a fixed core program: the list holds each output variable once after
// the header, in whole groups, graf.dat at most 20 curves of four columns with known names only;
// then a self-defined variable is defined, edited and deleted on what the tidy-up left.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/fqubrang_variablen.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

std::vector<std::string> zeilenVon(const std::string& pfad) {
  return coreprogram::zeilenLesen(pfad).value_or(std::vector<std::string>{});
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
  const std::string_view eingabe = qubfuzz::bytes(data, size);
  const auto trenner = eingabe.find('\f');
  qubfuzz::writeFile(PfadTempDat, eingabe.substr(0, trenner));
  std::remove(PfadGrafDat.c_str());
  if (trenner != std::string_view::npos)
    qubfuzz::writeFile(PfadGrafDat, eingabe.substr(trenner + 1));
  qubfuzz::writeFile(PfadTempPwk, "{P   1}ausgabe(x, y);\r\n");

  const auto bekannt = BereichsdateienBereinigen();
  QUBFUZZ_CHECK(bekannt.has_value());
  QUBFUZZ_CHECK(platform::ui::Script::boxes().empty());
  const auto dat = zeilenVon(PfadTempDat);
  QUBFUZZ_CHECK(dat.size() >= 10 && (dat.size() - 4) % 3 == 0);
  for (std::size_t i = 4; i < 10; ++i)
    QUBFUZZ_CHECK(coreprogram::trimmen(dat[i].substr(0, 20)) == (i < 7 ? "x" : "y"));
  for (std::size_t i = 10; i < dat.size(); ++i) {
    QUBFUZZ_CHECK(dat[i].size() <= 255);
    // Self-defined variables follow, each group named by its first line.
    if ((i - 10) % 3 == 0) QUBFUZZ_CHECK(dat[i].substr(0, 20).find('=') != std::string::npos);
  }
  QUBFUZZ_CHECK(bekannt->Bekannt("x") && bekannt->Bekannt("Y"));
  if (trenner != std::string_view::npos) {
    const auto graf = zeilenVon(PfadGrafDat);
    QUBFUZZ_CHECK(graf.size() <= 20);
    for (const std::string& z : graf) {
      QUBFUZZ_CHECK(z.size() == 80);
      for (std::size_t s : {0u, 20u}) {
        const std::string name = coreprogram::trimmen(z.substr(s, 20));
        QUBFUZZ_CHECK(name.empty() || bekannt->Bekannt(platform::cp1252::toUtf8(name)));
      }
    }
  } else {
    QUBFUZZ_CHECK(!platform::files::existsIgnoreCase(PfadGrafDat));
  }

  const auto namen = SelbstdefinierteVariablen(true);
  const bool neuDa = std::find(namen.begin(), namen.end(), "neu") != namen.end();
  QUBFUZZ_CHECK(SelbstdefinierteVariableAnhaengen("neu", "x*y+1"));
  QUBFUZZ_CHECK(SelbstdefinierteFormel("neu") == "x*y+1");
  QUBFUZZ_CHECK(SelbstdefinierteFormelErsetzen("neu", "x-y"));
  QUBFUZZ_CHECK(SelbstdefinierteFormel("neu") == "x-y");
  QUBFUZZ_CHECK(SelbstdefinierteVariableEntfernen("neu"));
  for (const std::string& n : SelbstdefinierteVariablen(false)) QUBFUZZ_CHECK(n != "neu");
  QUBFUZZ_CHECK(neuDa || zeilenVon(PfadTempDat) == dat);
  QUBFUZZ_CHECK(platform::ui::Script::boxes().empty());
  return 0;
}
