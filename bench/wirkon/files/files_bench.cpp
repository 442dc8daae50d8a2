// Saving and loading a large model document: 300 symbols of every kind, 500 arrows with up to
// three corners and 5 picture frames (4 with a picture), through the file as the editor does.
// A save includes the flush to the disk that makes the replacement of the old file safe.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/wirkon/files/dokumente.h"
#include "wirkon/files/files.h"

using namespace wirkon::files;

namespace {

const std::string& Ordner() {
  static const std::string ordner = [] {
    std::string muster = "/tmp/wknbench-XXXXXX";
    if (!::mkdtemp(muster.data())) std::abort();
    return muster;
  }();
  return ordner;
}

void Fuellen(TWKN_File& w) {
  test::DokumentFuellen(w, 300, 500, 5, Ordner());
  w.setClock([] { return 46000.0; });
}

void BM_Speichern300Symbole500Pfeile5Rahmen(benchmark::State& state) {
  TWKN_File w;
  Fuellen(w);
  w.Vorbereiten(Ordner() + "/speichern.wkn", 5);
  for (auto _ : state) {
    w.Speichern();
    if (w.Status() != dsOk) state.SkipWithError("save failed");
  }
}

void BM_Laden300Symbole500Pfeile5Rahmen(benchmark::State& state) {
  {
    TWKN_File w;
    Fuellen(w);
    w.Vorbereiten(Ordner() + "/laden.wkn", 5);
    w.Speichern();
    state.counters["bytes"] =
        static_cast<double>(platform::files::readFile(Ordner() + "/laden.wkn").value_or("").size());
  }
  TWKN_File w;
  for (auto _ : state) {
    w.Oeffnen(Ordner() + "/laden.wkn");
    w.Laden();
    if (w.Status() != dsOk || w.Objekte->Anzahl() != 800) state.SkipWithError("load failed");
  }
}

}  // namespace

BENCHMARK(BM_Speichern300Symbole500Pfeile5Rahmen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Laden300Symbole500Pfeile5Rahmen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  test::AllesRegistrieren();
  wirkon::boxes::BildmeldungSetzen([](const std::string&) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Ordner());
  return 0;
}
