// Preparation and text generation of a 200-symbol diagram (five rate chains of five, giving a
// largest delay level of 5, with function quantities, stocks, takeovers, triggers, measured
// values and control values) under each method.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/wirkon/generator/modell.h"

using namespace wirkon::generator;
using namespace wirkon::generator::test;

namespace {

void Diagramm(Modell& m) {
  std::vector<TSymbol*> konstanten, raten, funktionen, mess;
  for (int i = 0; i < 10; ++i) konstanten.push_back(m.Konstante("K" + std::to_string(i), "2"));
  for (int i = 0; i < 30; ++i)
    mess.push_back(m.Mess("M" + std::to_string(i), static_cast<std::uint8_t>(i % 6),
                          std::to_string(i % 4 + 1)));
  for (int c = 0; c < 5; ++c) {
    TSymbol* vorher = konstanten[c];
    for (int j = 0; j < 5; ++j) {
      const std::string n = "R" + std::to_string(c) + "_" + std::to_string(j);
      auto* r = m.Rate(
          n, j == 0 ? vorher->Name + "*t" : "d" + vorher->Name + "+" + mess[c * 5 + j]->Name);
      m.Pfeil(vorher, r);
      if (j > 0) m.Pfeil(mess[c * 5 + j], r);
      raten.push_back(r);
      vorher = r;
    }
  }
  for (int i = 0; i < 60; ++i) {
    TSymbol* quelle = i < 25 ? raten[i] : funktionen[i - 25];
    const std::string name =
        quelle->Art == oaVeraenderungsgroesse ? "d" + quelle->Name : quelle->Name;
    auto* f = m.Funktion("F" + std::to_string(i), name + "*K" + std::to_string(i % 10) + "+sin(t)");
    m.Pfeil(quelle, f);
    m.Pfeil(konstanten[i % 10], f);
    funktionen.push_back(f);
  }
  std::vector<TSymbol*> stocks;
  for (int i = 0; i < 40; ++i) {
    auto* s =
        m.Sammel("S" + std::to_string(i), funktionen[i]->Name + "-0.1*S" + std::to_string(i), "1");
    m.Pfeil(funktionen[i], s);
    s->AbgeleitetenAusgeben = i % 3 == 0;
    stocks.push_back(s);
  }
  for (int i = 0; i < 20; ++i) {
    auto* w = m.Uebernahme("W" + std::to_string(i), i % 4 + 1, i % 2 ? "t>1" : "");
    m.Pfeil(i % 2 ? konstanten[i % 10] : funktionen[40 + i], w);
    m.Pfeil(w, stocks[i * 2]);
  }
  for (int n = 1; n <= 4; ++n)
    m.Ausloeser("A" + std::to_string(n), std::string(1, static_cast<char>('a' + n)), n);
  for (int i = 0; i < 11; ++i) {
    auto* st = m.Steuer("ST" + std::to_string(i), i % 2 ? "S" + std::to_string(i) + ">1" : "");
    if (i % 2 == 0) m.Pfeil(stocks[i], st);
  }
}

void BM_VorbereitenUndErzeugen(benchmark::State& state) {
  VisobjKlassenRegistrieren();
  SymbolklassenRegistrieren();
  Modell m;
  Diagramm(m);
  m.Fertig();
  const int integration = static_cast<int>(state.range(0)),
            differentiation = static_cast<int>(state.range(1));
  const TKPOptionen o = Optionen(integration, differentiation, state.range(2) != 0);
  TZeilen zeilen;
  for (auto _ : state) {
    m.Erzeuger.Vorbereiten(m.Diagramm, o);
    m.Erzeuger.Erzeugen(zeilen);
    benchmark::DoNotOptimize(zeilen.data());
  }
  state.counters["Zeilen"] = static_cast<double>(zeilen.size());
  state.counters["m"] = m.Erzeuger.MaxVerzoegerung;
  state.counters["Objekte"] = static_cast<double>(m.Diagramm.Anzahl());
}

BENCHMARK(BM_VorbereitenUndErzeugen)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0}})
    ->Args({0, 1, 1})
    ->Args({0, 2, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
