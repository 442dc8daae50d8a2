// Preparation and text generation of a 200-symbol diagram (five rate chains of five, giving a
// largest delay level of 5, with function quantities, stocks, takeovers, triggers, measured
// values and control values) under each method, and of one of 100 symbols beside it (two
// chains of five), so that the growth with the size shows.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/wirkon/generator/modell.h"

using namespace wirkon::generator;
using namespace wirkon::generator::test;

namespace {

// h = 2: the 200-symbol diagram; h = 1: one of 100 with the same delay levels.
void Diagramm(Modell& m, int h) {
  std::vector<TSymbol*> konstanten, raten, funktionen, mess;
  // nk = 5·h constants, K0 onward, each with the value "2".
  const int nk = 5 * h;
  for (int i = 0; i < nk; ++i) konstanten.push_back(m.Konstante("K" + std::to_string(i), "2"));
  // 15·h measured values, whose kinds cycle through 0..5 and whose texts cycle through "1".."4".
  for (int i = 0; i < 15 * h; ++i)
    mess.push_back(m.Mess("M" + std::to_string(i), static_cast<std::uint8_t>(i % 6),
                          std::to_string(i % 4 + 1)));
  const int ketten = h == 1 ? 2 : 5;
  for (int c = 0; c < ketten; ++c) {
    // Chain c starts at constant Kc.
    TSymbol* vorher = konstanten[c];
    for (int j = 0; j < 5; ++j) {
      const std::string n = "R" + std::to_string(c) + "_" + std::to_string(j);
      // The first rate of a chain is "Kc*t". Each later rate is the previous rate's d-name plus a
      // measured value: c = 1, j = 2 gives "dR1_1+M7". The largest index, c·5 + j, is 24, which
      // fits both 15 and 30 measured values.
      auto* r = m.Rate(
          n, j == 0 ? vorher->Name + "*t" : "d" + vorher->Name + "+" + mess[c * 5 + j]->Name);
      m.Pfeil(vorher, r);
      // Only rates after the first get an arrow from their measured value.
      if (j > 0) m.Pfeil(mess[c * 5 + j], r);
      raten.push_back(r);
      vorher = r;
    }
  }
  // nr is 10 for h = 1 and 25 for h = 2.
  const int nr = static_cast<int>(raten.size());
  for (int i = 0; i < 30 * h; ++i) {
    // The first nr functions read the rates, and the rest read earlier functions: i = nr reads
    // funktionen[0].
    TSymbol* quelle = i < nr ? raten[i] : funktionen[i - nr];
    // A source of kind oaVeraenderungsgroesse is named with "d" in front, as in the rate formulas.
    const std::string name =
        quelle->Art == oaVeraenderungsgroesse ? "d" + quelle->Name : quelle->Name;
    // For example, h = 2 and i = 3 give "dR0_3*K3+sin(t)".
    auto* f = m.Funktion("F" + std::to_string(i), name + "*K" + std::to_string(i % nk) + "+sin(t)");
    m.Pfeil(quelle, f);
    m.Pfeil(konstanten[i % nk], f);
    funktionen.push_back(f);
  }
  std::vector<TSymbol*> stocks;
  // 20·h stocks, each fed by the function with the same index.
  for (int i = 0; i < 20 * h; ++i) {
    auto* s =
        m.Sammel("S" + std::to_string(i), funktionen[i]->Name + "-0.1*S" + std::to_string(i), "1");
    m.Pfeil(funktionen[i], s);
    // Every third stock outputs its derivative.
    s->AbgeleitetenAusgeben = i % 3 == 0;
    stocks.push_back(s);
  }
  // Odd takeovers come from a constant and carry the condition "t>1". Even ones come from
  // funktionen[20·h + i], at most index 48 of 60 (or 28 of 30). Each feeds stocks[2·i], at most
  // index 20·h - 2.
  for (int i = 0; i < 10 * h; ++i) {
    auto* w = m.Uebernahme("W" + std::to_string(i), i % 4 + 1, i % 2 ? "t>1" : "");
    m.Pfeil(i % 2 ? konstanten[i % nk] : funktionen[20 * h + i], w);
    m.Pfeil(w, stocks[i * 2]);
  }
  // Four triggers, A1..A4, on the letters "b".."e".
  for (int n = 1; n <= 4; ++n)
    m.Ausloeser("A" + std::to_string(n), std::string(1, static_cast<char>('a' + n)), n);
  // 5·h + 1 control values. Odd ones carry a condition on S<i>, and even ones get an arrow from
  // stocks[i].
  for (int i = 0; i < 5 * h + 1; ++i) {
    auto* st = m.Steuer("ST" + std::to_string(i), i % 2 ? "S" + std::to_string(i) + ">1" : "");
    if (i % 2 == 0) m.Pfeil(stocks[i], st);
  }
}

void BM_VorbereitenUndErzeugen(benchmark::State& state) {
  VisobjKlassenRegistrieren();
  SymbolklassenRegistrieren();
  Modell m;
  Diagramm(m, static_cast<int>(state.range(3)));
  m.Fertig();
  const int integration = static_cast<int>(state.range(0)),
            differentiation = static_cast<int>(state.range(1));
  // range(0) sets integration, range(1) differentiation, range(2) the pseudo flag and range(3) the
  // size.
  const TKPOptionen o = Optionen(integration, differentiation, state.range(2) != 0);
  TZeilen zeilen;
  for (auto _ : state) {
    // Preparation is repeated on every iteration together with generation.
    m.Erzeuger.Vorbereiten(m.Diagramm, o);
    m.Erzeuger.Erzeugen(zeilen);
    benchmark::DoNotOptimize(zeilen.data());
  }
  // All counters describe the output of the last iteration.
  state.counters["Zeilen"] = static_cast<double>(zeilen.size());
  std::size_t zeichen = 0;
  for (const std::string& z : zeilen) zeichen += z.size();
  state.counters["Zeichen"] = static_cast<double>(zeichen);
  state.counters["m"] = m.Erzeuger.MaxVerzoegerung;
  state.counters["Objekte"] = static_cast<double>(m.Diagramm.Anzahl());
}

// Arguments: integration, differentiation, pseudo, size (1: 100 symbols, 2: 200).
BENCHMARK(BM_VorbereitenUndErzeugen)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0}, {1, 2}})
    ->Args({0, 1, 1, 1})
    ->Args({0, 1, 1, 2})
    ->Args({0, 2, 1, 1})
    ->Args({0, 2, 1, 2})
    ->Unit(benchmark::kMicrosecond);

// The two halves apart, so that the growth of each shows.
void BM_Vorbereiten(benchmark::State& state) {
  VisobjKlassenRegistrieren();
  SymbolklassenRegistrieren();
  Modell m;
  Diagramm(m, static_cast<int>(state.range(0)));
  m.Fertig();
  const TKPOptionen o = Optionen(0, 1, false);
  for (auto _ : state) m.Erzeuger.Vorbereiten(m.Diagramm, o);
}
BENCHMARK(BM_Vorbereiten)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Erzeugen(benchmark::State& state) {
  VisobjKlassenRegistrieren();
  SymbolklassenRegistrieren();
  Modell m;
  Diagramm(m, static_cast<int>(state.range(0)));
  m.Fertig();
  // The diagram is prepared once, and only Erzeugen is repeated on that preparation.
  m.Erzeuger.Vorbereiten(m.Diagramm, Optionen(0, 1, false));
  TZeilen zeilen;
  for (auto _ : state) {
    m.Erzeuger.Erzeugen(zeilen);
    benchmark::DoNotOptimize(zeilen.data());
  }
}
BENCHMARK(BM_Erzeugen)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
