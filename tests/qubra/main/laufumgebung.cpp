/*
 * Sets up the folders where tests compile and run core programs, and reads back what a run writes.
 * laufumgebungEinrichten fills the program folder, compiler flag and temp folder globals before
 * PfadeSetzen; werteZeilen decodes the values file as rows of 6-byte Real48 numbers.
 */
#include "tests/qubra/main/laufumgebung.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text/real48.h"
#include "qubra/base/qubglob.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/testenv.h"

namespace qubtest {

// Zero only when the shell's `command -v` finds fpc on the PATH.
bool fpcVorhanden() { return std::system("command -v fpc >/dev/null 2>&1") == 0; }

void laufumgebungEinrichten(const std::string& ini) {
  qubra::Programmverzeichnis = makeProgramFolder(
      "prog", {"qubra", "qubmess.dll", "qubmath.dll", "tpcw.exe", "qubbox", "wintypes.ppu",
               "wintypes.o", "winprocs.ppu", "winprocs.o", "wobjects.ppu", "wobjects.o",
               "pqubmes.ppu", "pqubmes.o", "qub_math.ppu", "qub_math.o"});
  qubra::CompilerVorhanden = true;
  writeFile(qubra::Programmverzeichnis + "/QUBRA.INI", ini);
  qubra::Tempverzeichnis = makeTempDir("windows/QUBTemp");
  qubra::PfadeSetzen();
}

std::string lesen(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::vector<double>> werteZeilen(int breite) {
  const std::string v = lesen(qubra::PfadValues);
  std::vector<std::vector<double>> zeilen;
  // A row is breite+1 six-byte values: with breite 2 that is 18 bytes.
  const std::size_t groesse = 6 * static_cast<std::size_t>(breite + 1);
  // A trailing partial row is ignored.
  for (std::size_t p = 0; p + groesse <= v.size(); p += groesse) {
    std::vector<double> z;
    for (int i = 0; i <= breite; ++i)
      z.push_back(
          platform::Real48::fromBytes(reinterpret_cast<const std::uint8_t*>(v.data() + p + 6 * i))
              .toDouble());
    zeilen.push_back(z);
  }
  return zeilen;
}

}  // namespace qubtest
