// One data row's recomputation of 100 elements of an output window: bound absolut, polar and
// relativ points, constant shapes, relative zero points and followers pointing forward in the
// list (so each step computes their targets first).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/text/real48.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

using Fenster = TFensterattrappe;

// 100 elements read from 20 value slots of 6 bytes each, one Real48 per slot.
constexpr int Elemente = 100;
constexpr int Variablen = 20;

// Points the two coordinates at value slots and sets scale 18.6 and zero point 232 on both axes.
void Binden(TPunktverbindung& v, std::uint8_t art, std::array<std::uint8_t, 6>& x,
            std::array<std::uint8_t, 6>& y) {
  v.Art = art;
  v.XVariable = "x";
  v.YVariable = "y";
  v.XWertZeiger = x.data();
  v.YWertZeiger = y.data();
  v.XSkala = v.YSkala = platform::Real48::fromDouble(18.6);
  v.NullpunktX = v.NullpunktY = 232;
}

// Makes the point follow point `punkt` of the element at `index`.
void Folgen(TPunktverbindung& v, int index, std::uint8_t punkt) {
  v.Art = vaNachlaeufer;
  v.BezugIndex = static_cast<std::int16_t>(index);
  v.BezugPunkt = punkt;
}

void Datenzeile(benchmark::State& state) {
  Fenster fenster;
  // The elements keep pointers into these slots; each step overwrites the array as a whole, so the
  // pointers stay valid.
  std::array<std::array<std::uint8_t, 6>, Variablen> werte{};
  for (int i = 0; i < Elemente; ++i) {
    auto* e = new TAnimationselement({i, 2 * i}, {i + 20, 2 * i + 10}, FarbeRot, FarbeBlau, false,
                                     &fenster);
    e->Typ = etLinie;
    fenster.liste.Hinzufuegen(e);
    // x reads slot i % 20 and y reads slot (i + 7) % 20, e.g. i = 15 reads slots 15 and 2.
    auto& x = werte[i % Variablen];
    auto& y = werte[(i + 7) % Variablen];
    // Followers only target i + 1 or i + 2, so elements 98 and 99 get none and no reference passes
    // the end.
    const bool vorwaerts = i + 2 < Elemente;
    switch (i % 4) {
      case 0:
        Binden(*e->VerbindungP1, vaAbsolut, x, y);
        e->VerbindungP2->Art = vaKonstForm;
        break;
      case 1:
        Binden(*e->VerbindungP1, vaRelativ, x, y);
        if (vorwaerts) Folgen(*e->VerbindungP2, i + 1, 0);
        break;
      case 2:
        if (vorwaerts) Folgen(*e->VerbindungP1, i + 2, 1);
        Binden(*e->VerbindungP2, vaAbsolut, x, y);
        // The absolut second point takes its zero point from the next element.
        e->VerbindungP2->AutoNullpunkt = 0;
        e->VerbindungP2->BezugIndex = static_cast<std::int16_t>(i + 1);
        break;
      default:
        Binden(*e->VerbindungP1, vaAbsolut, x, y);
        e->VerbindungP1->Polar = 1;
        e->VerbindungP2->Art = vaKonstForm;
        break;
    }
  }
  // Runs after every element exists, because followers and zero points refer to later elements.
  for (int i = 0; i < Elemente; ++i) {
    auto* e = fenster.liste.ElementAls<TAnimationselement>(i);
    e->KonstanteFormMerken();
    e->BezugsversatzMerken(fenster.liste);
  }
  // Two rows in turn, so relativ points swing instead of drifting off.
  std::array<std::array<std::array<std::uint8_t, 6>, Variablen>, 2> zeilen{};
  // Row 0 holds sin(0.3k + 0.1) and row 1 its negation, e.g. k = 0 gives about 0.0998 and -0.0998.
  for (int z = 0; z < 2; ++z)
    for (int k = 0; k < Variablen; ++k)
      platform::Real48::fromDouble((z ? -1 : 1) * std::sin(0.3 * k + 0.1))
          .write(zeilen[z][k].data());
  int z = 0;
  for (auto _ : state) {
    // Copying the row into werte changes the values behind every bound pointer without binding
    // anything again.
    werte = zeilen[z];
    z ^= 1;
    ElementeNeuBerechnen(fenster.liste);
    // Keeps the result of the recomputation from being optimized away.
    benchmark::DoNotOptimize(fenster.liste.ElementAls<TAnimationselement>(0)->P1);
  }
  state.SetItemsProcessed(state.iterations() * Elemente);
}
BENCHMARK(Datenzeile)->Unit(benchmark::kMicrosecond);

// The baseline: only reading the values that the row's bound points take, two per element.
void NurWerteLesen(benchmark::State& state) {
  std::array<std::array<std::uint8_t, 6>, Variablen> werte{};
  for (int k = 0; k < Variablen; ++k)
    platform::Real48::fromDouble(std::sin(0.3 * k + 0.1)).write(werte[k].data());
  for (auto _ : state) {
    double summe = 0;
    // Reads the same two slots per element as Datenzeile, so the gap between the two is the cost
    // of the element computation itself.
    for (int i = 0; i < Elemente; ++i)
      summe += platform::Real48::fromBytes(werte[i % Variablen].data()).toDouble() +
               platform::Real48::fromBytes(werte[(i + 7) % Variablen].data()).toDouble();
    benchmark::DoNotOptimize(summe);
  }
  state.SetItemsProcessed(state.iterations() * Elemente);
}
BENCHMARK(NurWerteLesen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
