// A core program from outside, through preprocessing, the generator, the variable scanner and
// the main program's output-value table built from the include files the scanner writes.
// Input: program text, NUL, initialisation page, NUL, output page.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;
using namespace qubra::coreprogram;

namespace {

std::string verbinden(const Zeilen& z) {
  std::string s;
  for (const std::string& l : z) s += l + "\r\n";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    Tempverzeichnis = qubfuzz::scratch() + "/QUBTemp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    return true;
  }();
  (void)bereit;
  if (size > 20000) return 0;  // long texts only repeat what short ones do
  const auto teile = qubfuzz::parts<3>(data, size);
  Kerntexte texte{zeilenTeilen(teile[0]), zeilenTeilen(teile[1]), zeilenTeilen(teile[2])};
  const Vorverarbeitung v = kernprogrammVorverarbeiten(texte, StandardSchalterzeile);

  Generatoreingaben e;
  e.pwk = v.pwk;
  // temp.dwk: a header line, then the output variables the program names.
  Zeilen dwk = {"Standard"};
  if (auto args = ausgabeArgumente(v.pwk.empty() ? std::string() : v.pwk.back())) {
    std::string_view a = *args;
    while (!a.empty() && dwk.size() < 40) {
      const auto komma = a.find(',');
      if (komma != 0) dwk.push_back(std::string(a.substr(0, komma)));
      if (komma == std::string_view::npos) break;
      a = a.substr(komma + 1);
    }
  }
  e.dwk = dwk;
  const GenerierteTeile g = kernprogrammGenerieren(e);
  (void)eingabePruefen(v.pwk);

  const Scanergebnis s = kernvariablenScannen(v.pwk, dwk, std::nullopt);
  qubfuzz::writeFile(PfadKernvarsInc, verbinden(s.kernvars));
  qubfuzz::writeFile(PfadKernarryInc, verbinden(s.kernarry));
  qubfuzz::writeFile(PfadKerninitInc, verbinden(g.globalliste));
  std::string dwkText;
  for (std::string z : dwk) {
    z.resize(100, ' ');
    dwkText += z + "\r\n";
  }
  qubfuzz::writeFile(PfadTempDwk, dwkText);

  // Counts are read whole: a long array would make a value block of gigabytes, and says no more
  // than a short one.
  std::int64_t elemente = 0;
  for (const std::int32_t n : TAusgabeWerte(false).Anzahl) {
    QUBFUZZ_CHECK(n >= 0);
    elemente += n;
  }
  if (elemente > (1 << 20)) return 0;
  TAusgabeWerte t(true);
  QUBFUZZ_CHECK(t.Groesse >= 6);
  t.WerteUebernehmen(std::string(static_cast<std::size_t>(std::min(t.Groesse, 4096)), '\x01'));
  for (int i = 1; i < static_cast<int>(dwk.size()) && i <= TAusgabeWerte::MaxVariablen; ++i) {
    TIndexliste idx{};
    t.Untergrenzen(i, idx);
    const std::int32_t lin = t.LinearerIndex(i, idx);
    // The lower bounds name the first element, unless a dimension holds none.
    QUBFUZZ_CHECK(lin == 0 || lin == TAusgabeWerte::KeinElement);
    (void)t.WertVon(dwk[static_cast<std::size_t>(i)] + "[2147483647,-2147483648,1]");
    (void)t.ElementAdresseIndiziert(i, idx);
  }
  return 0;
}
