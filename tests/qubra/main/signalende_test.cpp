// The real program ended from outside during a run: SIGTERM and SIGHUP close it as its close box
// does, so the core program ends and the temp folder is left empty.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/runcontrol/ablaufsteuerung.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;

std::vector<std::string> dateienIn(const std::string& ordner) {
  std::vector<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    namen.push_back(e.path().filename());
  return namen;
}

// The files of an endless core program, as an opened project leaves them in the temp folder.
void projekt() {
  const Zeilen programm = {"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"};
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit({"n"}));
}

// Compiles it in the temp folder the running program prepared.
bool kernUebersetzen() {
  static const coreprogram::Kernvorlage vorlage;
  coreprogram::Generatorumgebung u;
  u.tempverzeichnis = Tempverzeichnis;
  u.vorlage = &vorlage;
  u.compilerStarten = [] { return coreprogram::CompilerStarten(Tempverzeichnis); };
  if (!coreprogram::KernprogrammUmsetzen(u, true)) return false;
  Compilerergebnis r;
  qubtest::waitFor(
      [&] {
        r = CompilerergebnisLesen(coreprogram::zeilenLesen(PfadTErr));
        return r.stand != Compilerergebnis::Stand::Offen;
      },
      60000);
  return r.stand == Compilerergebnis::Stand::Fehlerfrei;
}

TEST(Signalende, BeendetDenLaufUndLeertDenTempordner) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  msg::attachToQtEventLoop();
  const std::string kernKopie = qubtest::scratchDir() + "/kern.exe";
  qubtest::laufumgebungEinrichten();
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
    auto qubra = process::start(Programmverzeichnis + "/qubra", {"/S"});
    ASSERT_TRUE(qubra);
    msg::HWND h = 0;
    ASSERT_TRUE(qubtest::waitFor([&] { return (h = msg::findWindow("Tqubraform")) != 0; }));
    // Prepared at creation, var.dat made at the first activation.
    ASSERT_TRUE(qubtest::waitFor([&] { return files::existsIgnoreCase(PfadVarDat); }));

    projekt();
    if (files::existsIgnoreCase(kernKopie)) {
      std::filesystem::copy_file(kernKopie, PfadKernExe);
    } else {
      ASSERT_TRUE(kernUebersetzen()) << qubtest::lesen(PfadTErr);
      std::filesystem::copy_file(PfadKernExe, kernKopie);
    }
    // The program's run, as its start command launches it.
    process::StartOptions o;
    o.workDir = Tempverzeichnis;
    o.outputFile = Tempverzeichnis + "/kern.log";
    auto kern = process::start(PfadKernExe, KernArgumente(h, 1, 20, true, false), o);
    ASSERT_TRUE(kern);
    // Nothing of this row may outlive it, whatever fails.
    struct Aufraeumen {
      process::Process& a;
      process::Process& b;
      ~Aufraeumen() {
        if (a.running()) a.kill();
        if (b.running()) b.kill();
      }
    } aufraeumen{*qubra, *kern};
    // The start message was taken: its handler copies the variable table as the run begins.
    ASSERT_TRUE(qubtest::waitFor([&] { return files::existsIgnoreCase(PfadTempDw2); }, 20000))
        << "kern " << kern->running() << " qubra " << qubra->running() << " "
        << qubtest::lesen(Tempverzeichnis + "/kern.log") << [&] {
             std::string n;
             for (const auto& d : dateienIn(Tempverzeichnis)) n += d + " ";
             return n;
           }();

    ASSERT_EQ(::kill(qubra->pid(), signal), 0);
    EXPECT_EQ(qubra->wait(15000), 0);
    EXPECT_TRUE(kern->wait(5000).has_value());
    std::string rest;
    for (const auto& d : dateienIn(Tempverzeichnis)) rest += d + " ";
    EXPECT_EQ(rest, "");
    EXPECT_EQ(msg::findWindow("Tqubraform"), 0);
  }
  msg::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
