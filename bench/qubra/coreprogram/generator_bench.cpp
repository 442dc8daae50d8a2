// Preprocessing and generation of a 2000-line core program.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/qubra/coreprogram/benchprogramm.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/vorverarbeitung.h"

using namespace qubra::coreprogram;

namespace {

void BM_VorverarbeitenUndGenerieren(benchmark::State& state) {
  const Kerntexte texte{
      qubbench::benchprogramm(2000, true), {"x0 = 1"}, {"e = x0*x0", "Ausgabe(e)"}};
  const Zeilen d = qubbench::benchDwk(true);
  for (auto _ : state) {
    Vorverarbeitung v = kernprogrammVorverarbeiten(texte, StandardSchalterzeile);
    Generatoreingaben e;
    e.pwk = std::move(v.pwk);
    e.dwk = d;
    GenerierteTeile t = kernprogrammGenerieren(e);
    if (t.meldung) state.SkipWithError("the program has a fault");
    benchmark::DoNotOptimize(t.rumpfliste.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_VorverarbeitenUndGenerieren)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
