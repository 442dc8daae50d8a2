// Compile time of a 1000-line core program: generated kern.pas compiled by tpcw.exe (Free
// Pascal in Turbo-Pascal mode), as the command file runs it.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/qubra/coreprogram/benchprogramm.h"
#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "tests/qubra/coreprogram/testvorlage.h"

using namespace qubra::coreprogram;
namespace process = platform::process;

namespace {

void BM_Compile1000Zeilen(benchmark::State& state) {
  char muster[] = "/tmp/qubbench-XXXXXX";
  const std::string ordner = ::mkdtemp(muster);
  GenerierteTeile teile;
  {
    Generatoreingaben e;
    e.pwk = kernprogrammVorverarbeiten({qubbench::benchprogramm(1000, false), {}, {}},
                                       StandardSchalterzeile)
                .pwk;
    e.dwk = qubbench::benchDwk(false);
    teile = kernprogrammGenerieren(e);
  }
  const Zeilen pas = qubtest::testprogramm(teile);
  zeilenSchreiben(ordner + "/kern.pas", pas);
  const std::string tpcw = std::string(QUB_BIN_DIR) + "/tpcw.exe";
  for (auto _ : state) {
    auto p = process::start(tpcw, {ordner + "/kern.pas", "/q", ">" + ordner + "/t.err"});
    if (!p || p->wait(120000) != 0) {
      state.SkipWithError("compile failed (fpc missing?)");
      break;
    }
  }
  state.counters["kern.pas lines"] = static_cast<double>(pas.size());
  std::filesystem::remove_all(ordner);
}
BENCHMARK(BM_Compile1000Zeilen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
