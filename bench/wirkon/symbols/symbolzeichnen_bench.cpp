// A full redraw of a large diagram, as the editor does after every mouse press, release and
// command: 200 symbols of every drawn kind with labels and 300 arrows with corners on the
// 1024 x 768 drawing area.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/symbolklassen.h"

using namespace wirkon::core;

namespace {

// The members are declared in the order that construction needs: bild, then dc built on it, then
// liste, whose symbols and arrows hold &dc; reverse destruction therefore removes them before dc
// and bild.
struct Diagramm {
  QImage bild{1024, 768, QImage::Format_RGB32};
  platform::gdi::DeviceContext dc{bild};
  TListeVisuellerObjekte liste;

  Diagramm(int symbole, int pfeile) {
    // The fixed seed 11 makes every run and every argument pair build the same diagram, so timings
    // can be compared.
    std::mt19937 zufall(11);
    const TObjektart arten[] = {
        oaKonstante,      oaFunktionsgroesse, oaSammelgroesse, oaVeraenderungsgroesse,
        oaWertuebernahme, oaAusloeser,        oaText};
    // art(0, 6) indexes the seven entries of arten; x and y also give the arrows' corner points
    // further down.
    std::uniform_int_distribution<int> x(20, 900), y(30, 700), art(0, 6), groesse(0, 2);
    std::vector<TSymbol*> alle;
    for (int i = 0; i < symbole; ++i) {
      auto s = wirkon::symbols::NeuesSymbol(arten[art(zufall)], &dc, i, {x(zufall), y(zufall)},
                                            static_cast<TSymbolgroesse>(groesse(zufall)));
      s->BeschreibungZeigen = 1;
      s->Farbindex = static_cast<std::uint8_t>(i % 3);
      s->Markiert = i % 17 == 0;
      // The raw pointer is taken before the object moves into the list, so arrows can later pick
      // their ends from alle.
      alle.push_back(s.get());
      liste.Einfuegen(std::move(s));
    }
    // Source and target are drawn independently, so an arrow may start and end on the same symbol.
    std::uniform_int_distribution<std::size_t> wahl(0, alle.size() - 1);
    std::uniform_int_distribution<int> ecken(0, 3);
    for (int i = 0; i < pfeile; ++i) {
      TSymbol* quelle = alle[wahl(zufall)];
      TSymbol* ziel = alle[wahl(zufall)];
      // i % 3 cycles through the same three sizes that groesse draws from; the arrow starts at its
      // source's centre.
      auto p = std::make_unique<TPfeil>(quelle, static_cast<TSymbolgroesse>(i % 3), nullptr,
                                        quelle->Mittelpunkt());
      // Each arrow gets between zero and three corners at random points on the drawing area.
      for (int e = ecken(zufall); e > 0; --e) p->EckpunktAnhaengen({x(zufall), y(zufall)});
      p->ZielSetzen(ziel);
      p->CanvasSetzen(&dc);
      liste.Einfuegen(std::move(p));
    }
  }
};

// range(0) is the symbol count and range(1) the arrow count; the diagram is built once, outside
// the timed loop.
void BM_FullRedraw(benchmark::State& state) {
  Diagramm d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // Every pass clears to white first, so each one draws the same full picture on the same
    // background.
    d.dc.fillRect(d.dc.deviceRect(), platform::gdi::Brush(platform::gdi::color::white));
    d.liste.AllesZeichnen();
    // The drawing goes only into the image, so ClobberMemory keeps it from being treated as unused
    // work.
    benchmark::ClobberMemory();
  }
}

// Times only the bounding-rectangle computation over the fixed diagram of 200 symbols and 300
// arrows.
void BM_BoundingRectangle200Symbols300Arrows(benchmark::State& state) {
  Diagramm d(200, 300);
  for (auto _ : state) benchmark::DoNotOptimize(d.liste.Umgebungsrechteck());
}

}  // namespace

// Symbols alone, then with the arrows: the difference is the arrows' share.
BENCHMARK(BM_FullRedraw)->Args({200, 0})->Args({200, 300})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundingRectangle200Symbols300Arrows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Falls back to the offscreen platform only when none is set, so the run needs no display but an
  // explicit choice still wins.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // Both registrations run before RunSpecifiedBenchmarks builds any Diagramm.
  VisobjKlassenRegistrieren();
  wirkon::symbols::SymbolklassenRegistrieren();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
