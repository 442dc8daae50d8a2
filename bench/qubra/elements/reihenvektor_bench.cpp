// One animation step of a row vector of 250 vectors in polar chain layout with summed angles:
// the recomputation of the step (old positions, count, tips, step end) and the direct painting.
// Reports the allocations per step, which must be none once the largest count is reached.
#include <benchmark/benchmark.h>

#include <QImage>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/reihenvektor.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace {
std::atomic<long> belegungen{0};
}  // namespace

void* operator new(std::size_t n) {
  belegungen.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace qubra;

namespace {

constexpr int Vektoren = 250;

// The chain of the benchmarks: 250 polar vectors with summed angles, the count bound.
struct Kette {
  Kette() {
    r = new TReihenvektor({20, 300}, {30, 300}, FarbeRot, FarbeBlau, false, &fenster);
    fenster.liste.Hinzufuegen(r);
    r->Vektorkette = 1;
    r->WinkelSummieren = 1;
    r->ReihenvektorPolar = 1;
    r->AnzahlAendern(Vektoren);
    TPunktverbindung& v = *r->VerbindungP2;
    v.Art = vaAbsolut;
    v.XSkala = v.YSkala = platform::Real48::fromDouble(2.0);
    for (int z = 0; z < 2; ++z) {
      platform::Real48::fromDouble(z ? 1.5 : 2.0).write(laenge[z].data());
      platform::Real48::fromDouble(z ? -1.0 : 1.0).write(winkel[z].data());
    }
    platform::Real48::fromDouble(Vektoren).write(anzahl.data());
    r->StartzustandMerken();
    r->AnzahlWert = anzahl.data();
    bild.fill(Qt::white);
  }
  // The next data row: the values swing between two rows.
  void Zeile() {
    for (TElt_Item& i : r->Items) {
      i.Spitze.XWert = laenge[z].data();
      i.Spitze.YWert = winkel[z].data();
    }
    z ^= 1;
  }
  TFensterattrappe fenster;
  TReihenvektor* r;
  std::array<std::array<std::uint8_t, 6>, 2> laenge{}, winkel{};
  std::array<std::uint8_t, 6> anzahl{};
  QImage bild{800, 600, QImage::Format_RGB32};
  platform::gdi::DeviceContext dc{bild};
  int z = 0;
};

void Zaehlen(benchmark::State& state, long vorher, long schritte) {
  state.counters["Belegungen/Schritt"] =
      schritte ? double(belegungen.load() - vorher) / double(schritte) : 0.0;
  state.SetItemsProcessed(state.iterations() * Vektoren);
}

// One step: recomputation and direct painting.
void Kettenschritt(benchmark::State& state) {
  Kette k;
  long schritte = 0;
  const long vorher = belegungen.load();
  for (auto _ : state) {
    k.Zeile();
    ElementeNeuBerechnen(k.fenster.liste);
    k.r->Bewegen(k.dc);
    ++schritte;
    benchmark::DoNotOptimize(k.r->P2);
  }
  Zaehlen(state, vorher, schritte);
}
BENCHMARK(Kettenschritt)->Unit(benchmark::kMicrosecond);

// The recomputation alone.
void KettenschrittNurBerechnung(benchmark::State& state) {
  Kette k;
  long schritte = 0;
  const long vorher = belegungen.load();
  for (auto _ : state) {
    k.Zeile();
    ElementeNeuBerechnen(k.fenster.liste);
    ++schritte;
    benchmark::DoNotOptimize(k.r->P2);
  }
  Zaehlen(state, vorher, schritte);
}
BENCHMARK(KettenschrittNurBerechnung)->Unit(benchmark::kMicrosecond);

// Baseline: the renderer alone erasing and drawing the same 250 vectors.
void NurVektorzeichner(benchmark::State& state) {
  Kette k;
  k.Zeile();
  ElementeNeuBerechnen(k.fenster.liste);
  Stiftbreite = 1;
  Stiftart = 0;
  for (auto _ : state) {
    for (const TElt_Item& i : k.r->Items)
      VektorZeichnen(k.dc, i.Fuss.Position, i.Spitze.Position, 1, FarbeWeiss, true, true);
    for (const TElt_Item& i : k.r->Items)
      VektorZeichnen(k.dc, i.Fuss.Position, i.Spitze.Position, 1, FarbeRot, true, true);
  }
  state.SetItemsProcessed(state.iterations() * Vektoren);
}
BENCHMARK(NurVektorzeichner)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
