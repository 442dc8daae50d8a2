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

void Kettenschritt(benchmark::State& state) {
  TFensterattrappe fenster;
  auto* r = new TReihenvektor({20, 300}, {30, 300}, FarbeRot, FarbeBlau, false, &fenster);
  fenster.liste.Hinzufuegen(r);
  r->Vektorkette = 1;
  r->WinkelSummieren = 1;
  r->ReihenvektorPolar = 1;
  r->AnzahlAendern(Vektoren);
  TPunktverbindung& v = *r->VerbindungP2;
  v.Art = vaAbsolut;
  v.XSkala = v.YSkala = platform::Real48::fromDouble(2.0);
  std::array<std::array<std::uint8_t, 6>, 2> laenge{}, winkel{};
  for (int z = 0; z < 2; ++z) {
    platform::Real48::fromDouble(z ? 1.5 : 2.0).write(laenge[z].data());
    platform::Real48::fromDouble(z ? -1.0 : 1.0).write(winkel[z].data());
  }
  std::array<std::uint8_t, 6> anzahl{};
  platform::Real48::fromDouble(Vektoren).write(anzahl.data());
  r->StartzustandMerken();
  r->AnzahlWert = anzahl.data();
  QImage bild(800, 600, QImage::Format_RGB32);
  bild.fill(Qt::white);
  platform::gdi::DeviceContext dc(bild);
  int z = 0;
  long schritte = 0;
  const long vorher = belegungen.load();
  for (auto _ : state) {
    for (TElt_Item& i : r->Items) {
      i.Spitze.XWert = laenge[z].data();
      i.Spitze.YWert = winkel[z].data();
    }
    z ^= 1;
    ElementeNeuBerechnen(fenster.liste);
    r->Bewegen(dc);
    ++schritte;
    benchmark::DoNotOptimize(r->P2);
  }
  state.counters["Belegungen/Schritt"] =
      schritte ? double(belegungen.load() - vorher) / double(schritte) : 0.0;
  state.SetItemsProcessed(state.iterations() * Vektoren);
}
BENCHMARK(Kettenschritt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
