// Preprocessing and generation of a 2000-line core program.
#include <benchmark/benchmark.h>

#include <string>

#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/vorverarbeitung.h"

using namespace qubra::coreprogram;

namespace {

Zeilen programm2000() {
  Zeilen z = {"dim feld[100]", "var zaehler: integer;", "dt = 0.01  { Schrittweite }", "t = 0"};
  int k = 0;
  while (z.size() < 2000) {
    const std::string n = std::to_string(k % 60);
    const Zeilen block = {
        "// Abschnitt " + std::to_string(k),
        "x" + n + " = x" + n + " + v" + n + "*dt",
        "v" + n + " = v" + n + " - 9.81*dt*sinus(w" + n + ")",
        "if x" + n + " > 10 then",
        "  x" + n + " = 10",
        "else",
        "  begin",
        "    w" + n + " = w" + n + " + schieber(h" + std::to_string(k % 5) + ")*dt",
        "    s$ = 'Abschnitt " + std::to_string(k) + "'",
        "  end",
        "for i = 1 to 100 do",
        "  feld[i] = feld[i] + x" + n + " (* Summe *)",
        "zaehler = zaehler + 1",
        "t = t + dt",
        "Ausgabe(t, x" + n + ", v" + n + ", feld)",
    };
    z.insert(z.end(), block.begin(), block.end());
    ++k;
  }
  z.resize(2000);
  return z;
}

Zeilen dwk() {
  Zeilen d = {"Standard"};
  for (const char* n : {"t", "x0", "v0", "feld", "x1", "v1", "e=x0*x0+v0*v0"}) {
    std::string z = n;
    z.resize(160, ' ');
    d.push_back(z);
  }
  return d;
}

void BM_VorverarbeitenUndGenerieren(benchmark::State& state) {
  const Kerntexte texte{programm2000(), {"x0 = 1"}, {"e = x0*x0", "Ausgabe(e)"}};
  const Zeilen d = dwk();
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
