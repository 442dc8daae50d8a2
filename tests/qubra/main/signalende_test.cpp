// The real program ended from outside: SIGTERM and SIGHUP close it as its close box does, so the
// core program ends and the temp folder is left empty, also while a command's modal dialog is
// open and more commands wait behind it; a second signal ends it at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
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

std::string tempordnerInhalt() {
  std::string namen;
  for (const auto& e : std::filesystem::directory_iterator(Tempverzeichnis))
    namen += e.path().filename().string() + " ";
  return namen;
}

// The files of a core program, as an opened project leaves them in the temp folder.
void projekt(const Zeilen& programm) {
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

// The message of the menu-item seam that names an item, a dialog or a button by its caption.
msg::UINT seam(const char* text) {
  return msg::registerWindowMessage(platform::ui::menuTestMessageName(text));
}

// The real program, started in the case's program folder without the splash, ready once its
// first activation is done (it made var.dat). Whatever fails, it does not outlive the case.
struct Qubra {
  std::optional<process::Process> prozess;
  msg::HWND fenster = 0;
  Qubra() {
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
    prozess = process::start(Programmverzeichnis + "/qubra", {"/S"});
    if (!prozess) return;
    if (!qubtest::waitFor([&] { return (fenster = msg::findWindow("Tqubraform")) != 0; }) ||
        !qubtest::waitFor([] { return files::existsIgnoreCase(PfadVarDat); }))
      fenster = 0;
  }
  // Reaped, so that its window is gone for the next row.
  ~Qubra() {
    if (!prozess || !prozess->running()) return;
    prozess->kill();
    prozess->wait();
  }
  Qubra(const Qubra&) = delete;
  Qubra& operator=(const Qubra&) = delete;
};

// The processes that run the temp folder's kern.exe (a zombie has no command line any more).
std::vector<pid_t> kernProzesse() {
  std::vector<pid_t> pids;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string zeile = qubtest::lesen(e.path().string() + "/cmdline");
    const std::string programm = zeile.substr(0, zeile.find('\0'));
    if (programm.rfind(Tempverzeichnis + "/", 0) == 0 &&
        files::nameOf(programm) == files::nameOf(PfadKernExe))
      pids.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return pids;
}

// Whether `signal` was sent to the process and is not yet taken by its handler.
bool signalAnstehend(pid_t pid, int signal) {
  std::istringstream status(qubtest::lesen("/proc/" + std::to_string(pid) + "/status"));
  for (std::string zeile; std::getline(status, zeile);)
    if (zeile.rfind("ShdPnd:", 0) == 0 || zeile.rfind("SigPnd:", 0) == 0)
      if ((std::stoull(zeile.substr(7), nullptr, 16) >> (signal - 1)) & 1) return true;
  return false;
}

// Whether the process is stopped (SIGSTOP).
bool angehalten(pid_t pid) {
  const std::string stat = qubtest::lesen("/proc/" + std::to_string(pid) + "/stat");
  const auto klammer = stat.rfind(')');
  return klammer != std::string::npos && stat.size() > klammer + 2 && stat[klammer + 2] == 'T';
}

// Rows: SIGTERM, SIGHUP, and both at once, as the end of a session sends them (the process is
// held while they are sent, so that they arrive together): one clean end.
TEST(Signalende, BeendetDenLaufUndLeertDenTempordner) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  msg::attachToQtEventLoop();
  const std::string kernKopie = qubtest::scratchDir() + "/kern.exe";
  qubtest::laufumgebungEinrichten();
  const std::vector<int> reihen[] = {{SIGTERM}, {SIGHUP}, {SIGTERM, SIGHUP}};
  for (const std::vector<int>& signale : reihen) {
    SCOPED_TRACE(signale.size() == 2 ? "SIGTERM and SIGHUP" : strsignal(signale[0]));
    Qubra qubra;
    ASSERT_NE(qubra.fenster, 0);

    projekt({"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"});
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
    auto kern = process::start(PfadKernExe, KernArgumente(qubra.fenster, 1, 20, true, false), o);
    ASSERT_TRUE(kern);
    struct Aufraeumen {
      process::Process& kern;
      ~Aufraeumen() {
        if (kern.running()) kern.kill();
      }
    } aufraeumen{*kern};
    // The start message was taken: its handler copies the variable table as the run begins.
    ASSERT_TRUE(qubtest::waitFor([&] { return files::existsIgnoreCase(PfadTempDw2); }, 20000))
        << "kern " << kern->running() << " qubra " << qubra.prozess->running() << " "
        << qubtest::lesen(Tempverzeichnis + "/kern.log") << tempordnerInhalt();

    const pid_t pid = qubra.prozess->pid();
    if (signale.size() > 1) {
      ASSERT_EQ(::kill(pid, SIGSTOP), 0);
      ASSERT_TRUE(qubtest::waitFor([&] { return angehalten(pid); }));
    }
    for (const int signal : signale) ASSERT_EQ(::kill(pid, signal), 0);
    if (signale.size() > 1) {
      ASSERT_EQ(::kill(pid, SIGCONT), 0);
    }
    EXPECT_EQ(qubra.prozess->wait(15000), 0);
    EXPECT_TRUE(kern->wait(5000).has_value());
    EXPECT_EQ(tempordnerInhalt(), "");
    EXPECT_EQ(msg::findWindow("Tqubraform"), 0);
  }
  msg::detachFromQtEventLoop();
}

// SIGTERM while the open dialog of "&Öffnen..." is up: alone, with more commands waiting behind
// it that open dialogs of their own, or with the settings dialog open over it. The dialogs are
// cancelled, the waiting commands never run, and the program ends cleanly within a second: no
// box, the temp folder empty.
TEST(Signalende, OffeneUndWartendeDialogeHaltenDasEndeNichtAuf) {
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  struct Fall {
    const char* name;
    std::vector<const char*> danach;  // menu items chosen while the open dialog is up
    const char* oben;                 // the dialog on top then
  };
  const Fall faelle[] = {
      {"dialog open", {}, "Projekt öffnen"},
      {"dialogs waiting", {"Speichern &unter...", "&Öffnen..."}, "Projekt öffnen"},
      {"dialog over it", {"QUBRA-Einstellungen..."}, "QUBRA-Einstellungen"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Qubra qubra;
    ASSERT_NE(qubra.fenster, 0);
    const auto oben = [&](const char* titel) {
      return qubtest::waitFor(
          [&] { return msg::sendMessage(qubra.fenster, seam(titel), 0, 0) == 1; });
    };
    ASSERT_EQ(msg::sendMessage(qubra.fenster, seam("&Öffnen..."), 0, 0), 1);
    ASSERT_TRUE(oben("Projekt öffnen"));
    for (const char* punkt : f.danach)
      ASSERT_EQ(msg::sendMessage(qubra.fenster, seam(punkt), 0, 0), 1) << punkt;
    ASSERT_TRUE(oben(f.oben));

    QElapsedTimer uhr;
    uhr.start();
    ASSERT_EQ(::kill(qubra.prozess->pid(), SIGTERM), 0);
    EXPECT_EQ(qubra.prozess->wait(qubtest::scaledMs(5000)), 0);
    EXPECT_LT(uhr.elapsed(), qubtest::scaledMs(1000));
    EXPECT_EQ(tempordnerInhalt(), "");
    EXPECT_EQ(qubtest::lesen(qubtest::scratchDir() + "/boxes.log"), "");
  }
  msg::detachFromQtEventLoop();
}

// A second SIGTERM ends the program at once while the end of the first still waits for a core
// program that takes no messages (it computes without output): with the exit code of a process
// ended by SIGTERM, and the core program it started ends with it.
TEST(Signalende, EinZweitesSignalBeendetSofort) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  Qubra qubra;
  ASSERT_NE(qubra.fenster, 0);
  projekt({"n = 0", "repeat", "  n = n + 1", "until false"});
  ASSERT_TRUE(qubtest::waitFor(
      [&] { return msg::sendMessage(qubra.fenster, seam("Start als &Modell"), 0, 0) == 1; }));
  // Compiled, started, and its start message taken.
  ASSERT_TRUE(qubtest::waitFor(
      [] { return files::existsIgnoreCase(PfadTempDw2) && !kernProzesse().empty(); }, 60000))
      << qubtest::lesen(PfadTErr) << tempordnerInhalt();
  struct Aufraeumen {
    ~Aufraeumen() {
      for (const pid_t kern : kernProzesse()) ::kill(kern, SIGKILL);
    }
  } aufraeumen;

  const pid_t pid = qubra.prozess->pid();
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Taken by the program, so that the next one is a second signal, not the same one again.
  ASSERT_TRUE(qubtest::waitFor([&] { return !signalAnstehend(pid, SIGTERM); }));
  QElapsedTimer uhr;
  uhr.start();
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(qubra.prozess->wait(qubtest::scaledMs(5000)), 128 + SIGTERM);
  EXPECT_LT(uhr.elapsed(), qubtest::scaledMs(1000));
  EXPECT_TRUE(qubtest::waitFor([] { return kernProzesse().empty(); }, 1000));
  msg::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
