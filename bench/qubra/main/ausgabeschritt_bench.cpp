// Output steps per second from a program that plays the core program (through qubmess.dll) to
// a headless main window with no output windows, and replayed COM value requests per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/messages/qtpump.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/devices/messcom.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"

using namespace qubra;

namespace {

void schreiben(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void Ausgabeschritte(benchmark::State& state) {
  const int variablen = static_cast<int>(state.range(0));
  const long schritte = 2000;
  Tqubraform form;
  std::string arry, dwk = "Standard\r\n";
  for (int i = 1; i <= variablen; ++i) {
    arry += "  a" + std::to_string(i) + ": array[1..1     ] of real;\r\n";
    dwk += "v" + std::to_string(i) + "\r\n";
  }
  schreiben(PfadKernarryInc, arry);
  schreiben(PfadTempDwk, dwk);
  schreiben(PfadTempDw2, dwk);
  const std::string kernsim =
      QCoreApplication::applicationDirPath().toStdString() + "/../bin/kernsim";
  for (auto _ : state) {
    auto kern = platform::process::start(
        kernsim,
        {std::to_string(form.Handle()), std::to_string(schritte), std::to_string(variablen)});
    if (!kern) {
      state.SkipWithError("kernsim did not start");
      return;
    }
    while (kern->running()) {
      QEventLoop loop;
      QTimer::singleShot(1, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  state.SetItemsProcessed(state.iterations() * schritte);
}
BENCHMARK(Ausgabeschritte)->Arg(2)->Arg(255)->Unit(benchmark::kMillisecond)->UseRealTime();

// COM value requests of the same program answered from a recorded store (mode Modell), one
// request per item: beside the output step above.
void ComAnfragen(benchmark::State& state) {
  const long anfragen = 20000;
  Tqubraform form;
  Ablaufmodus = 1;
  auto& s = ComAblagen[1];
  s.Geraet = 1;
  auto& a = s.Ablagen[1];
  a.Anlegen();
  a.Anzahl = kAblagegroesse;
  for (std::int32_t i = 0; i < kAblagegroesse; ++i)
    a.Werte[static_cast<std::size_t>(i)] = platform::Real48::fromDouble(i * 0.5);
  const std::string kernsim =
      QCoreApplication::applicationDirPath().toStdString() + "/../bin/kernsim";
  platform::process::StartOptions o;
  o.outputFile = Tempverzeichnis + "/kernsim.txt";
  for (auto _ : state) {
    auto kern = platform::process::start(
        kernsim, {std::to_string(form.Handle()), "0", "2", "com", "1", std::to_string(anfragen)},
        o);
    if (!kern) {
      state.SkipWithError("kernsim did not start");
      return;
    }
    while (kern->running()) {
      QEventLoop loop;
      QTimer::singleShot(1, &loop, &QEventLoop::quit);
      loop.exec();
    }
    if (kern->wait(0) != 0) state.SkipWithError("a request was not answered");
  }
  state.SetItemsProcessed(state.iterations() * anfragen);
}
BENCHMARK(ComAnfragen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const std::string scratch =
      std::filesystem::temp_directory_path().string() + "/qubbench-" + std::to_string(::getpid());
  std::filesystem::create_directories(scratch + "/run");
  std::filesystem::permissions(scratch + "/run", std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::ui::Script::activate();
  Programmverzeichnis = scratch;
  Tempverzeichnis = scratch + "/QUBTemp";
  std::filesystem::create_directories(Tempverzeichnis);
  PfadeSetzen();
  TAusgabeWerte werte(true);
  Ausgabewerte = &werte;
  platform::messages::attachToQtEventLoop();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  platform::messages::detachFromQtEventLoop();
  std::filesystem::remove_all(scratch);
  return 0;
}
