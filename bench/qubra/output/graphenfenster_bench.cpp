// The graph element's plotting: points per second of the per-step `Bewegen` with 20 "Linien"
// curves on a 600 x 400 graph, and one replot of 100 000 points (5 000 rows x 20 curves) from
// "values"; beside both, the same lines drawn by plain QPainter into a QImage.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;
using platform::Real48;

namespace {

constexpr int Kurven = 20;
constexpr int Zeilen = 5000;

// The values stay within -10..10, matching the declared range of y1..y20. Each curve k is shifted
// by a phase of 0.3·k.
double Wert(int zeile, int k) { return 10 * std::sin(0.01 * zeile + 0.3 * k); }

// A temp folder with the variables t, y1..y20 (range -10..10) and 5000 rows of them.
void TempverzeichnisAnlegen(const std::string& ordner) {
  Tempverzeichnis = ordner;
  Programmverzeichnis = ordner;
  PfadeSetzen();
  // Each field must be at most 20 characters, which holds for every field here. A longer string
  // would make 20 - s.size() wrap around.
  auto feld = [](const std::string& s) { return s + std::string(20 - s.size(), ' '); };
  // t is declared with the range 0..50, and the 5000 rows of 0.01·z span 0..49.99.
  std::string liste = "Standard\r\n" + feld("t") + feld("") + feld("0") + feld("50") + "\r\n";
  std::string graf;
  for (int k = 1; k <= Kurven; ++k) {
    const std::string y = "y" + std::to_string(k);
    liste += feld(y) + feld("") + feld("-10") + feld("10") + "\r\n";
    // The graph file gets one line per curve, plotting t against yk as "Linien" in "rot".
    graf += feld("t") + feld(y) + feld("Linien") + feld("rot") + "\r\n";
  }
  std::ofstream(PfadTempDwk, std::ios::binary) << liste;
  // The same variable list is written to both variable files.
  std::ofstream(PfadTempDw2, std::ios::binary) << liste;
  std::ofstream(PfadGrafDat, std::ios::binary) << graf;
  std::string werte;
  std::uint8_t b[6];
  // Each row is 22 Real48 values, 132 bytes: slot 0 holds a default Real48, slot 1 holds t and
  // slots 2..21 hold y1..y20. The whole file is 660 000 bytes.
  for (int z = 0; z < Zeilen; ++z) {
    Real48().write(b);
    werte.append(reinterpret_cast<const char*>(b), 6);
    Real48::fromDouble(0.01 * z).write(b);
    werte.append(reinterpret_cast<const char*>(b), 6);
    for (int k = 1; k <= Kurven; ++k) {
      Real48::fromDouble(Wert(z, k)).write(b);
      werte.append(reinterpret_cast<const char*>(b), 6);
    }
  }
  std::ofstream(PfadValues, std::ios::binary) << werte;
}

struct Szene {
  // The 640 × 440 image holds the graph rectangle (20, 20)–(620, 420) with a 20-pixel margin
  // around it.
  Szene() : bild(640, 440, QImage::Format_RGB32), dc(bild) {
    bild.fill(Qt::white);
    graph = std::make_unique<TGraphenfenster>(TPunkt{20, 20}, TPunkt{620, 420}, FarbeSchwarz,
                                              FarbeWeiss, false, &attrappe);
    graph->GraphendateiLesen();
    // Zuweisungen is indexed 1..Kurven here, one entry for each line of the graph file.
    for (int k = 1; k <= Kurven; ++k) graph->Zuweisungen[k].Aktiv = 1;
    graph->AchsenAnordnen();
    GraphdatenNeuZeichnen = true;
  }
  TFensterattrappe attrappe;
  QImage bild;
  platform::gdi::DeviceContext dc;
  std::unique_ptr<TGraphenfenster> graph;
};

void Bewegen(benchmark::State& state) {
  Szene s;
  int z = 0;
  s.graph->NeuerAbschnitt = 1;
  for (auto _ : state) {
    // Datenzeile uses the same slots as a row of the values file: 1 is t and k + 1 is curve k.
    Datenzeile[1] = Real48::fromDouble(0.01 * (z % Zeilen));
    for (int k = 1; k <= Kurven; ++k) Datenzeile[k + 1] = Real48::fromDouble(Wert(z % Zeilen, k));
    // Each time z wraps back to row 0, NeuerAbschnitt is set again, just as it is before the first
    // step.
    if (z % Zeilen == 0) s.graph->NeuerAbschnitt = 1;
    s.graph->Bewegen(s.dc);
    ++z;
  }
  // Each step adds one point to each of the 20 curves.
  state.counters["Punkte/s"] =
      benchmark::Counter(double(state.iterations()) * Kurven, benchmark::Counter::kIsRate);
}
BENCHMARK(Bewegen)->Unit(benchmark::kMicrosecond);

void DatenZeichnen(benchmark::State& state) {
  Szene s;
  for (auto _ : state) s.graph->DatenZeichnen(s.dc, false);
  // One replot covers 20 × 5000 = 100 000 points.
  state.counters["Punkte/s"] =
      benchmark::Counter(double(state.iterations()) * Kurven * Zeilen, benchmark::Counter::kIsRate);
}
BENCHMARK(DatenZeichnen)->Unit(benchmark::kMillisecond);

// The same segments, computed once, drawn by QPainter (aliased, width 1).
void QPainterLinien(benchmark::State& state) {
  Szene s;
  std::vector<QLine> linien;
  // This builds 20 × 4999 = 99 980 segments once, outside the timed loop.
  for (int k = 1; k <= Kurven; ++k)
    for (int z = 1; z < Zeilen; ++z) {
      // Points are placed with the graph's own XPixel and YPixel offset by P1, so the segments
      // land where the graph draws its data.
      auto punkt = [&](int zeile) {
        return QPoint(s.graph->P1.x + s.graph->XPixel(k, Real48::rounded(0.01 * zeile)),
                      s.graph->P1.y + s.graph->YPixel(k, Real48::rounded(Wert(zeile, k))));
      };
      linien.emplace_back(punkt(z - 1), punkt(z));
    }
  for (auto _ : state) {
    // A new painter is opened on each iteration, so its setup is part of the measured time.
    QPainter p(&s.bild);
    p.setPen(QPen(Qt::red, 1));
    p.drawLines(linien.data(), static_cast<int>(linien.size()));
  }
  state.counters["Punkte/s"] =
      benchmark::Counter(double(state.iterations()) * Kurven * Zeilen, benchmark::Counter::kIsRate);
}
BENCHMARK(QPainterLinien)->Unit(benchmark::kMillisecond);

// Twenty single lines per iteration, as one step of 20 curves draws them.
void QPainterSchritt(benchmark::State& state) {
  Szene s;
  int z = 1;
  for (auto _ : state) {
    QPainter p(&s.bild);
    p.setPen(QPen(Qt::red, 1));
    for (int k = 1; k <= Kurven; ++k)
      p.drawLine(s.graph->P1.x + s.graph->XPixel(k, 0.01 * (z - 1)),
                 s.graph->P1.y + s.graph->YPixel(k, Wert(z - 1, k)),
                 s.graph->P1.x + s.graph->XPixel(k, 0.01 * z),
                 s.graph->P1.y + s.graph->YPixel(k, Wert(z, k)));
    // z cycles through 1..4999 (4999 % 4999 + 1 = 1), so z - 1 never goes below row 0.
    z = z % (Zeilen - 1) + 1;
  }
  state.counters["Punkte/s"] =
      benchmark::Counter(double(state.iterations()) * Kurven, benchmark::Counter::kIsRate);
}
BENCHMARK(QPainterSchritt)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The graph's fonts need the application.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The application exists before any Szene is built.
  QApplication app(argc, argv);
  const std::string scratch =
      std::filesystem::temp_directory_path().string() + "/qubgraph-" + std::to_string(::getpid());
  std::filesystem::create_directories(scratch);
  // The folder is filled once, before all four benchmarks.
  TempverzeichnisAnlegen(scratch);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(scratch);
  return 0;
}
