// Output steps from a core program to a headless main window with no output windows: a
// program that plays the core program (through qubmess.dll) and a real kern.exe, generated
// from core-program text with the template and compiled by fpc. The start-up (a run of one
// step) is measured apart from the steps; the time per step is the benchmark's figure, the
// start-up a counter. The baseline beside them: a 32-byte round trip over a raw
// SOCK_SEQPACKET socket pair between two processes.
// Beside them: the same kern.exe with an output window of 100 elements and a graph, and
// replayed COM value requests per second.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "bench/support/benchscratch.h"
#include "platform/messages/qtpump.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/devices/messcom.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"

using namespace qubra;
using Clock = std::chrono::steady_clock;

namespace {

constexpr long kSchritte = 5000;

void schreiben(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Serves the event loop until `fertig` holds; false after `ms`. One loop with a check every
// millisecond: a new loop and timer per check would add wake-ups of their own to the steps.
bool warten(const std::function<bool()>& fertig, int ms) {
  const auto ende = Clock::now() + std::chrono::milliseconds(ms);
  if (fertig()) return true;
  QEventLoop loop;
  QTimer pruefen;
  bool ok = true;
  QObject::connect(&pruefen, &QTimer::timeout, &loop, [&] {
    if (fertig()) {
      loop.quit();
    } else if (Clock::now() > ende) {
      ok = false;
      loop.quit();
    }
  });
  pruefen.start(1);
  loop.exec();
  return ok;
}

// One whole run, from the process start to the end on both sides, in seconds; < 0 on failure.
double laufen(Tqubraform& form, const std::string& programm, const std::vector<std::string>& args) {
  const auto t0 = Clock::now();
  platform::process::StartOptions o;
  o.outputFile = Tempverzeichnis + "/kern.log";
  auto kern = platform::process::start(programm, args, o);
  if (!kern) return -1;
  if (!warten([&] { return !kern->running() && KernFenster == 0 && !form.KernLaeuft; }, 120000))
    return -1;
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A run of one step gives the start-up (and its one step); the time per step is what a run
// of kSchritte steps takes beyond it.
void messen(benchmark::State& state, const std::function<double(bool)>& lauf) {
  double start = 0;
  for (auto _ : state) {
    const double eins = lauf(false), alle = lauf(true);
    if (eins < 0 || alle < 0) {
      state.SkipWithError("the core program did not run");
      return;
    }
    state.SetIterationTime(std::max(alle - eins, 0.0) / (kSchritte - 1));
    start += eins;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["Start ms"] = benchmark::Counter(start * 1000, benchmark::Counter::kAvgIterations);
}

int gRohFd = -1;

void RohRundlauf(benchmark::State& state) {
  char buf[32] = {1};
  for (auto _ : state) {
    if (::write(gRohFd, buf, sizeof buf) != sizeof buf ||
        ::read(gRohFd, buf, sizeof buf) != sizeof buf) {
      state.SkipWithError("socket");
      break;
    }
  }
}
BENCHMARK(RohRundlauf)->Unit(benchmark::kMicrosecond);

void Kernsim(benchmark::State& state) {
  const int variablen = static_cast<int>(state.range(0));
  Tqubraform form;
  std::string arry, dwk = "Standard\r\n";
  for (int i = 1; i <= variablen; ++i) {
    arry += "  a" + std::to_string(i) + ": array[1..1     ] of real;\r\n";
    dwk += "v" + std::to_string(i) + "\r\n";
  }
  schreiben(PfadKernarryInc, arry);
  schreiben(PfadTempDwk, dwk);
  schreiben(PfadTempDw2, dwk);
  // The stand-in reads COM1 once at its first step: a port without a device would stop the
  // run there, so COM1 answers from its empty store.
  ComAblagen[1].Geraet = 1;
  const std::string kernsim =
      QCoreApplication::applicationDirPath().toStdString() + "/../bin/kernsim";
  messen(state, [&](bool alle) {
    return laufen(form, kernsim,
                  {std::to_string(form.Handle()), std::to_string(alle ? kSchritte : 1),
                   std::to_string(variablen)});
  });
}
BENCHMARK(Kernsim)->Arg(2)->Arg(255)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5);

// kern.exe of a falling body with two output variables and `schritte` steps, as `name`.
bool kernExeBauen(long schritte, const std::string& name) {
  using namespace qubra::coreprogram;
  const Zeilen programm = {
      "dt = 0.001",     "t = 0; y = 0; v = 0", "for i = 1 to " + std::to_string(schritte) + " do",
      "begin",          "  t = t + dt",        "  v = v + 9.81*dt",
      "  y = y + v*dt", "  Ausgabe(t, y)",     "end"};
  Tqubraform form;  // prepares the temp folder
  zeilenSchreiben(Tempverzeichnis + "/temp.pwk",
                  kernprogrammVorverarbeiten({programm, {}, {}}, StandardSchalterzeile).pwk);
  // temp.dwk: the variables with their ranges, as the editor writes them.
  Zeilen dwk = {"Standard"};
  for (std::string n : {"t", "y"}) {
    n.resize(20, ' ');
    dwk.push_back(n + std::string(20, ' ') + "-1.0000000000000000 " + "1.00000000000000000 " +
                  std::string(80, ' '));
  }
  zeilenSchreiben(PfadTempDwk, dwk);
  zeilenSchreiben(PfadTempDw2, dwk);
  Kernvorlage vorlage;
  Generatorumgebung u;
  u.tempverzeichnis = Tempverzeichnis;
  u.vorlage = &vorlage;
  u.meldungZeigen = [](const Meldung&) {};
  u.compilerStarten = [] { return CompilerStarten(Tempverzeichnis); };
  if (!KernprogrammUmsetzen(u, true)) return false;
  const std::string terr = Tempverzeichnis + "/t.err";
  if (!warten([&] { return std::filesystem::exists(terr); }, 120000)) return false;
  std::error_code ec;
  // Kept beside the program folder: a new main window empties the temp folder.
  std::filesystem::rename(Tempverzeichnis + "/kern.exe", Programmverzeichnis + "/../" + name, ec);
  return !ec;
}

// The runs of one step and of kSchritte steps, compiled once for all benchmarks.
bool kernExesGebaut(benchmark::State& state) {
  static const bool gebaut = kernExeBauen(1, "kern1.exe") && kernExeBauen(kSchritte, "kernn.exe");
  if (!gebaut) state.SkipWithError("kern.exe could not be compiled (fpc missing?)");
  return gebaut;
}

// The program finds its files by its own name: each run starts as kern.exe.
bool kernBereitstellen(bool alle, const std::string& kern) {
  std::error_code ec;
  std::filesystem::copy_file(Programmverzeichnis + (alle ? "/../kernn.exe" : "/../kern1.exe"), kern,
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) std::cerr << "kern.exe: " << ec.message() << "\n";
  return !ec;
}

void KernExe(benchmark::State& state) {
  if (!kernExesGebaut(state)) return;
  Tqubraform form;
  const std::string kern = Tempverzeichnis + "/kern.exe";
  messen(state, [&](bool alle) {
    if (!kernBereitstellen(alle, kern)) return -1.0;
    const double t = laufen(form, kern, {std::to_string(form.Handle()), "1", "1", "0", "0"});
    if (t < 0) {
      std::ifstream log(Tempverzeichnis + "/kern.log");
      std::cerr << "kern.exe: " << log.rdbuf() << "\n";
    }
    return t;
  });
}
BENCHMARK(KernExe)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5);

// An output window that counts its animation steps.
class Zaehlfenster : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    ++schritte;
    Tgedit::Animationsschritt();
  }
  long schritte = 0;
};

// The same kern.exe with one output window of 800 x 600 in the main window: 100 elements
// (circles, rectangles and lines, ten in the background, the others bound to t and y) and a
// graph of y over t as points and as lines. Its windows are prepared at each run's start.
void KernExeMitFenster(benchmark::State& state) {
  if (!kernExesGebaut(state)) return;
  Tqubraform form;
  form.resize(1000, 800);
  form.show();
  AusgabefensterAnbinden(form);
  form.Bildzwischenspeicher = state.range(0) != 0;
  auto* f = new Zaehlfenster(form);
  f->parentWidget()->resize(820, 640);
  f->parentWidget()->show();
  QApplication::processEvents();
  for (int i = 0; i < 100; ++i) {
    const TPunkt p{40 + (i % 10) * 70, 40 + (i / 10) * 25};
    const TPunkt q{p.x + 20, p.y + 20};
    TAnimationselement* e;
    switch (i % 3) {
      case 0:
        e = new TKreis(p, {p.x + 10, p.y}, FarbeRot, FarbeBlau, false, f);
        break;
      case 1:
        e = new TRechteckelement(p, q, FarbeSchwarz, FarbeRot, false, f);
        break;
      default:
        e = new TLinie(p, q, FarbeSchwarz, FarbeWeiss, false, f);
        break;
    }
    e->ImBildhintergrund = i < 10 ? 1 : 0;
    if (i >= 10) {
      e->VerbindungP1->Art = vaAbsolut;
      e->VerbindungP1->XVariable = i % 2 ? "t" : "y";
      e->VerbindungP1->YVariable = i % 2 ? "y" : "t";
      e->VerbindungP2->Art = vaKonstForm;
    }
    f->Elemente().Hinzufuegen(e);
  }
  const auto f20 = [](std::string s) {
    s.resize(20, ' ');
    return s;
  };
  schreiben(PfadGrafDat, f20("t") + f20("y") + f20("Punkte") + f20("rot") + "\r\n" + f20("t") +
                             f20("y") + f20("Linien") + f20("blau") + "\r\n");
  auto* graph = new TGraphenfenster({100, 300}, {500, 580}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(graph);
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = graph->Zuweisungen[2].Aktiv = 1;
  const std::string kern = Tempverzeichnis + "/kern.exe";
  messen(state, [&](bool alle) {
    if (!kernBereitstellen(alle, kern)) return -1.0;
    Editiermodus = true;
    f->schritte = 0;
    const double t = laufen(form, kern, {std::to_string(form.Handle()), "1", "1", "0", "0"});
    // Every step was animated, and the bound elements moved.
    const auto* e = f->Elemente().ElementAls<TAnimationselement>(11);
    if (f->schritte == (alle ? kSchritte : 1) && (!alle || e->P1 != e->P1Start)) return t;
    std::cerr << "kern.exe: " << f->schritte << " animation steps\n";
    return -1.0;
  });
  form.AusgabefensterListe.AlleEntfernen();
}
BENCHMARK(KernExeMitFenster)
    ->ArgName("gepuffert")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(5);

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
  // The echo of the baseline, forked before anything else runs.
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return 1;
  const pid_t echo = ::fork();
  if (echo == 0) {
    ::close(sv[0]);
    char buf[32];
    while (::read(sv[1], buf, sizeof buf) == sizeof buf) {
      if (::write(sv[1], buf, sizeof buf) != sizeof buf) break;
    }
    ::_exit(0);
  }
  ::close(sv[1]);
  gRohFd = sv[0];
  const std::string scratch = qubbench::makeScratch();
  QApplication app(argc, argv);
  platform::ui::Script::activate();
  // A program folder with the runtime files, as the installation holds them.
  Programmverzeichnis = scratch + "/prog";
  std::filesystem::create_directories(Programmverzeichnis);
  for (const char* f : {"qubmess.dll", "qubmath.dll", "tpcw.exe", "qubbox", "wintypes.ppu",
                        "wintypes.o", "winprocs.ppu", "winprocs.o", "wobjects.ppu", "wobjects.o",
                        "pqubmes.ppu", "pqubmes.o", "qub_math.ppu", "qub_math.o"}) {
    std::error_code ec;
    std::filesystem::copy_file(std::string(QUB_BIN_DIR) + "/" + f, Programmverzeichnis + "/" + f,
                               ec);
  }
  schreiben(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
  CompilerVorhanden = true;
  Tempverzeichnis = scratch + "/windows/QUBTemp";
  std::filesystem::create_directories(Tempverzeichnis);
  PfadeSetzen();
  TAusgabeWerte werte(true);
  Ausgabewerte = &werte;
  platform::messages::attachToQtEventLoop();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  platform::messages::detachFromQtEventLoop();
  ::close(gRohFd);
  ::kill(echo, SIGKILL);
  ::waitpid(echo, nullptr, 0);
  std::filesystem::remove_all(scratch);
  return 0;
}
