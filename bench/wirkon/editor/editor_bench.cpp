// The editor's mouse handling on a large diagram (300 symbols, 500 arrows, 5 frames): a press
// and release on empty space, each followed by the full redraw, and one step of moving a
// selection of 50 symbols.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include <cstdlib>
#include <string>

#include "tests/wirkon/editor/grossesdiagramm.h"
#include "wirkon/editor/editor.h"

using namespace wirkon;

namespace {

void Fuellen(editor::TEditor& e) {
  auto diagramm = std::make_unique<core::TListeVisuellerObjekte>();
  auto rahmen = std::make_unique<boxes::TBoxList>();
  editor::test::GrossesDiagramm(*diagramm, *rahmen, 300, 500, 5);
  e.DokumentSetzen(std::move(diagramm), std::move(rahmen));
}

void BM_DrueckenUndLoslassen(benchmark::State& state) {
  editor::TEditor e;
  Fuellen(e);
  // A corner that no object of the filled diagram reaches.
  const core::TPoint leer{1020, 764};
  for (auto _ : state) {
    e.MausGedrueckt(true, false, leer);
    e.MausLosgelassen(true, false, leer);
  }
  if (e.Modus != editor::emBearbeiten) state.SkipWithError("mode not back to 0");
}

void BM_Verschiebeschritt50Objekte(benchmark::State& state) {
  editor::TEditor e;
  Fuellen(e);
  int n = 0;
  for (auto* o = e.Diagramm->Erstes; o && n < 50; o = o->Nachfolger)
    if (o->Art != core::oaPfeil) {
      e.Auswahl.Hinzufuegen(o);
      ++n;
    }
  e.AnkerX = 500;
  e.AnkerY = 400;
  e.Auswahl.VerschiebenBeginnen({500, 400});
  e.Modus = editor::emVerschieben;
  e.AuswahlImBild = 1;
  int schritt = 0;
  for (auto _ : state) {
    e.MausBewegt({500 + (schritt++ & 1), 400});
  }
  e.Auswahl.VerschiebenAbbrechen();
}

// The full redraw alone, the baseline of the press and release.
void BM_Neuzeichnen(benchmark::State& state) {
  editor::TEditor e;
  Fuellen(e);
  for (auto _ : state) e.Neuzeichnen();
}

}  // namespace

BENCHMARK(BM_DrueckenUndLoslassen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Neuzeichnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Verschiebeschritt50Objekte)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
