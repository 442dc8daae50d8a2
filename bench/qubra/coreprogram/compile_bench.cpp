// Compile time of a 1000-line core program: generated kern.pas compiled by tpcw.exe (Free
// Pascal in Turbo-Pascal mode), as the command file runs it.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/vorverarbeitung.h"

using namespace qubra::coreprogram;
namespace process = platform::process;

namespace {

Zeilen programm1000() {
  Zeilen z = {"dim feld[100]", "var zaehler: integer;", "dt = 0.01", "t = 0"};
  int k = 0;
  while (z.size() < 1000) {
    const std::string n = std::to_string(k % 60);
    const Zeilen block = {
        "x" + n + " = x" + n + " + v" + n + "*dt",
        "v" + n + " = v" + n + " - 9.81*dt*sinus(w" + n + ")",
        "if x" + n + " > 10 then",
        "  x" + n + " = 10",
        "else",
        "  begin",
        "    w" + n + " = w" + n + " + schieber(h" + std::to_string(k % 5) + ")*dt",
        "    s$ = 'Abschnitt " + std::to_string(k) + "'",
        "  end",
        "for i = 1 to 100 do",
        "  feld[i] = feld[i] + x" + n,
        "zaehler = zaehler + 1",
        "t = t + dt",
        "Ausgabe(t, x" + n + ", v" + n + ", feld)",
    };
    z.insert(z.end(), block.begin(), block.end());
    ++k;
  }
  z.resize(1000);
  return z;
}

Zeilen dwk() {
  Zeilen d = {"Standard"};
  for (const char* n : {"t", "x0", "v0", "feld", "x1", "v1"}) {
    std::string z = n;
    z.resize(160, ' ');
    d.push_back(z);
  }
  return d;
}

// The library part the generated pieces need, without the window units.
class Benchvorlage : public KernVorlage {
 public:
  Zeilen vorDemAusgabesatz() const override {
    return {"var taste :Char;", "type pgm_lauf_modus=(pl_stop, pl_einzel, pl_lauf, pl_exit);",
            "  PVariable = ^TVariable;", "  TVariable = record"};
  }
  Zeilen nachDemAusgabesatz() const override {
    return {"              end;", "const wm_qubra_getdata = 1024 + 3;",
            "{R   0}var ausgabe:tvariable;", "           pgm_ablauf: pgm_lauf_modus;"};
  }
  Zeilen bibliothek() const override {
    return {"{P   0}var end_of_globals:boolean;",
            "var startwerte_einlesen: byte; Qubra_HWindow: longint; TD: string;",
            "    VideoIntervall__: real; VideoIntervallGesetzt__: boolean;",
            "procedure zuweisung(var ziel; var quelle; zielgr, quellgr: longint);",
            "begin move(quelle, ziel, zielgr) end;",
            "procedure uebergeben; begin end;",
            "procedure Nachrichten_auswerten(var t: char); begin t := #0 end;",
            "function sendmessage(h: longint; m, w: word; l: longint): longint;",
            "begin sendmessage := 0 end;",
            "function schieber(id: integer): real; begin schieber := id end;",
            "function sinus(w: real): real; begin sinus := sin(w * pi / 180) end;"};
  }
  Zeilen methodenBisKern() const override { return {"procedure TKern_Kern;", "var ausg_wert: real;"}; }
  Zeilen rest() const override {
    return {"begin", "  pgm_ablauf:=pl_lauf;", "  kern;", "end;", "begin", "  TKern_Kern;", "end."};
  }
  Zeilen startwertFunktionen() const override { return {}; }
};

void BM_Compile1000Zeilen(benchmark::State& state) {
  char muster[] = "/tmp/qubbench-XXXXXX";
  const std::string ordner = ::mkdtemp(muster);
  GenerierteTeile teile;
  {
    Generatoreingaben e;
    e.pwk = kernprogrammVorverarbeiten({programm1000(), {}, {}}, StandardSchalterzeile).pwk;
    e.dwk = dwk();
    teile = kernprogrammGenerieren(e);
    teile.unitliste.clear();
  }
  const Zeilen pas = kernPasZusammensetzen(teile, Benchvorlage(), false);
  zeilenSchreiben(ordner + "/kern.pas", pas);
  const std::string tpcw = std::string(QUB_BIN_DIR) + "/tpcw.exe";
  for (auto _ : state) {
    auto p = process::start(tpcw, {ordner + "/kern.pas", "/q", ">" + ordner + "/t.err"});
    if (!p || p->wait(120000) != 0) {
      state.SkipWithError("compile failed (fpc missing?)");
      break;
    }
  }
  state.counters["kern.pas lines"] = static_cast<double>(pas.size());
  std::filesystem::remove_all(ordner);
}
BENCHMARK(BM_Compile1000Zeilen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
