// Preprocessing and generation of a 2000-line core program; then the assembly of kern.pas around
// the real template and the expansion of the element commands in it (every 20th block of the
// program moves or shows elements).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/qubra/coreprogram/benchprogramm.h"
#include "qubra/coreprogram/elementbefehle.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/coreprogram/vorverarbeitung.h"

using namespace qubra::coreprogram;

namespace {

// Each iteration preprocesses and generates from scratch; the pwk lines are moved out of the
// preprocessing result rather than copied.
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
    // A set meldung means the generator reported a fault in the program.
    if (t.meldung) state.SkipWithError("the program has a fault");
    benchmark::DoNotOptimize(t.rumpfliste.data());
  }
  // Rate in source lines: 2000 per iteration.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_VorverarbeitenUndGenerieren)->Unit(benchmark::kMillisecond);

// The 2000-line program with element commands between its blocks.
Zeilen mitElementbefehlen() {
  Zeilen p = qubbench::benchprogramm(2000, true);
  // p.size() is read again after each insert, so the loop covers the grown list. From 2000 lines
  // it inserts at 100, 380, ..., 1780, seven times, ending at 2021 lines.
  for (std::size_t i = 100; i < p.size(); i += 280) {
    p.insert(p.begin() + static_cast<std::ptrdiff_t>(i),
             {"Element_Sichtbar('ball', 'pfeil', zaehler)", "Element_LinienFarbe('ball', 3)",
              "Video_Frame('film', zaehler)"});
  }
  return p;
}

// Preprocesses and generates once, outside any timed loop.
GenerierteTeile teile() {
  const Kerntexte texte{mitElementbefehlen(), {"x0 = 1"}, {"e = x0*x0", "Ausgabe(e)"}};
  Generatoreingaben e;
  e.pwk = kernprogrammVorverarbeiten(texte, StandardSchalterzeile).pwk;
  e.dwk = qubbench::benchDwk(true);
  return kernprogrammGenerieren(e);
}

void BM_KernPasZusammensetzen(benchmark::State& state) {
  const GenerierteTeile t = teile();
  const Kernvorlage vorlage;
  std::size_t zeilen = 0;
  for (auto _ : state) {
    Zeilen programm = kernPasZusammensetzen(t, vorlage, true);
    zeilen = programm.size();
    benchmark::DoNotOptimize(programm.data());
  }
  state.counters["kern.pas lines"] = static_cast<double>(zeilen);
}
BENCHMARK(BM_KernPasZusammensetzen)->Unit(benchmark::kMillisecond);

void BM_Elementbefehle(benchmark::State& state) {
  const Zeilen programm = kernPasZusammensetzen(teile(), Kernvorlage(), true);
  for (auto _ : state) {
    // The expansion changes p in place, so each iteration starts from a fresh copy, and the copy
    // is kept out of the timing.
    state.PauseTiming();
    Zeilen p = programm;
    state.ResumeTiming();
    // A true result is treated as a faulty element command.
    if (elementbefehleErweitern(p)) state.SkipWithError("an element command has a fault");
    benchmark::DoNotOptimize(p.data());
  }
  state.counters["kern.pas lines"] = static_cast<double>(programm.size());
}
BENCHMARK(BM_Elementbefehle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
