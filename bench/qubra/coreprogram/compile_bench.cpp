// Compile time of a 1000-line core program: kern.pas generated around the real template and
// compiled against the runtime units, once by tpcw.exe as the command file runs it, once by raw
// fpc with the switches the driver passes, so that the driver's share shows.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/qubra/coreprogram/benchprogramm.h"
#include "bench/support/einmal.h"
#include "platform/process/winexec.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"

using namespace qubra::coreprogram;
namespace process = platform::process;
namespace fs = std::filesystem;

namespace {

// The program folder (driver and units) and the temp folder with kern.pas.
struct Ordner {
  // zeilen is the line count of the generated kern.pas; ok is true only when that file was
  // generated and is not empty.
  std::string wurzel, programm, temp;
  std::size_t zeilen = 0;
  bool ok = false;
};

// Built once on first call, as a static local shared by both benchmarks and main's cleanup; any
// early return leaves ok false, so the benchmarks skip.
const Ordner& ordner() {
  static const Ordner o = [] {
    Ordner o;
    char muster[] = "/tmp/qubbench-XXXXXX";
    o.wurzel = ::mkdtemp(muster);
    o.programm = o.wurzel + "/prog";
    o.temp = o.wurzel + "/QUBTemp";
    fs::create_directories(o.programm);
    fs::create_directories(o.temp);
    std::error_code ec;
    for (const char* f : {"tpcw.exe", "qubmess.dll", "qubmath.dll", "wintypes.ppu", "wintypes.o",
                          "winprocs.ppu", "winprocs.o", "wobjects.ppu", "wobjects.o", "pqubmes.ppu",
                          "pqubmes.o", "qub_math.ppu", "qub_math.o"}) {
      // The first failed copy ends the setup with ok still false.
      fs::copy_file(std::string(QUB_BIN_DIR) + "/" + f, o.programm + "/" + f, ec);
      if (ec) return o;
    }
    // temp.pwk gets the preprocessed 1000-line program without comments; temp.dwk and temp.dw2 get
    // the same name list.
    zeilenSchreiben(o.temp + "/temp.pwk",
                    kernprogrammVorverarbeiten({qubbench::benchprogramm(1000, false), {}, {}},
                                               StandardSchalterzeile)
                        .pwk);
    zeilenSchreiben(o.temp + "/temp.dwk", qubbench::benchDwk(false));
    zeilenSchreiben(o.temp + "/temp.dw2", qubbench::benchDwk(false));
    const Kernvorlage vorlage;
    Generatorumgebung u;
    u.tempverzeichnis = o.temp;
    u.vorlage = &vorlage;
    u.meldungZeigen = [](const Meldung&) {};
    // Reports success without running anything, so generation stops at kern.pas.
    u.compilerStarten = [] { return true; };  // the benchmarks run the compilers themselves
    if (!KernprogrammUmsetzen(u, true)) return o;
    // A missing file reads as an empty list, giving 0 lines and ok false.
    o.zeilen = zeilenLesen(o.temp + "/kern.pas").value_or(Zeilen{}).size();
    o.ok = o.zeilen > 0;
    return o;
  }();
  return o;
}

// Runs in the temp folder with output sent to compiler.log; returns true only if the process
// starts and the wait returns 0 within 300000.
bool laufen(const std::string& programm, const std::vector<std::string>& args) {
  process::StartOptions optionen;
  optionen.workDir = ordner().temp;
  optionen.outputFile = ordner().temp + "/compiler.log";
  auto p = process::start(programm, args, optionen);
  return p && p->wait(300000) == 0;
}

void ergebnis(benchmark::State& state) {
  state.counters["kern.pas lines"] = static_cast<double>(ordner().zeilen);
}

void BM_Tpcw(benchmark::State& state) {
  const Ordner& o = ordner();
  if (!o.ok) {
    state.SkipWithError("kern.pas could not be generated");
    return;
  }
  for (auto _ : state) {
    // The old kern.exe is removed first, so its existence afterwards shows this run built it.
    fs::remove(o.temp + "/kern.exe");
    if (!laufen(o.programm + "/tpcw.exe",
                {"/T" + o.programm + "/", o.temp + "/kern.pas", "/U" + o.programm + "/", "/q",
                 ">" + o.temp + "/t.err"}) ||
        !fs::exists(o.temp + "/kern.exe")) {
      state.SkipWithError("tpcw.exe failed (fpc missing?)");
      break;
    }
  }
  ergebnis(state);
}
// A fixed iteration count from Wiederholungen, measured in wall-clock time, because the compiler's
// work happens in a child process.
BENCHMARK(BM_Tpcw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qubbench::Wiederholungen(5))
    ->UseRealTime();

void BM_FpcAllein(benchmark::State& state) {
  const Ordner& o = ordner();
  if (!o.ok) {
    state.SkipWithError("kern.pas could not be generated");
    return;
  }
  const std::string u = o.programm + "/";
  for (auto _ : state) {
    fs::remove(o.temp + "/kern.exe");
    // The switches the driver passes, so the gap to BM_Tpcw is the driver's own share.
    if (!laufen("fpc", {"-Mtp", "-O1", "-gl", "-Xs-", "-dVER15", "-vei", "-Fu" + u, "-Fl" + u,
                        "-FU" + o.temp, "-o" + o.temp + "/kern.exe", o.temp + "/kern.pas"}) ||
        !fs::exists(o.temp + "/kern.exe")) {
      state.SkipWithError("fpc failed (missing?)");
      break;
    }
  }
  ergebnis(state);
}
BENCHMARK(BM_FpcAllein)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qubbench::Wiederholungen(5))
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // Removes the whole scratch tree, both prog and QUBTemp.
  if (!ordner().wurzel.empty()) fs::remove_all(ordner().wurzel, ec);
  return 0;
}
