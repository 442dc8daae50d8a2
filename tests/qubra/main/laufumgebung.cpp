#include "tests/qubra/main/laufumgebung.h"

#include <cstdlib>

#include "qubra/main/qubglob.h"
#include "tests/support/testenv.h"

namespace qubtest {

bool fpcVorhanden() { return std::system("command -v fpc >/dev/null 2>&1") == 0; }

void laufumgebungEinrichten(const std::string& ini, bool einmal) {
  auto ordner = [] {
    return makeProgramFolder(
        "prog", {"qubra", "qubmess.dll", "qubmath.dll", "tpcw.exe", "qubbox", "wintypes.ppu",
                 "wintypes.o", "winprocs.ppu", "winprocs.o", "wobjects.ppu", "wobjects.o",
                 "pqubmes.ppu", "pqubmes.o", "qub_math.ppu", "qub_math.o"});
  };
  static std::string gemacht;
  if (!einmal || gemacht.empty()) gemacht = ordner();
  qubra::Programmverzeichnis = gemacht;
  qubra::CompilerVorhanden = true;
  writeFile(qubra::Programmverzeichnis + "/QUBRA.INI", ini);
  qubra::Tempverzeichnis = makeTempDir("windows/QUBTemp");
  qubra::PfadeSetzen();
}

}  // namespace qubtest
