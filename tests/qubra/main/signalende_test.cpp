// The real program ended from outside: SIGTERM and SIGHUP close it as its close box does, so the
// core program ends and the temp folder is left empty, also while a command's modal dialog is
// open and more commands wait behind it; a second signal ends it at once. And its main window so
// ended in this process, with what a close would ask about or open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/main/qubrain.h"
#include "qubra/runcontrol/ablaufsteuerung.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/menuseam.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;
namespace ui = platform::ui;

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

using qubtest::menuepunkt;

// The real program, started in the case's program folder without the splash, ready once its
// first activation is done (it made var.dat). Whatever fails, it does not outlive the case.
// With `projekt` it is ready once that project is open: the newest recent file.
struct Qubra {
  std::optional<process::Process> prozess;
  msg::HWND fenster = 0;
  explicit Qubra(const std::string& projekt = {}) {
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
    prozess = process::start(
        Programmverzeichnis + "/qubra",
        projekt.empty() ? std::vector<std::string>{"/S"} : std::vector<std::string>{projekt, "/S"});
    if (!prozess) return;
    const auto geoeffnet = [&] {
      return projekt.empty() ||
             qubtest::lesen(Programmverzeichnis + "/QUBRA.INI").find("Letzte Datei1=" + projekt) !=
                 std::string::npos;
    };
    if (!qubtest::waitFor([&] { return (fenster = msg::findWindow("Tqubraform")) != 0; }) ||
        !qubtest::waitFor([] { return files::existsIgnoreCase(PfadVarDat); }) ||
        !qubtest::waitFor(geoeffnet, 20000))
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

// Kills the core programs still running when a test ends, whatever failed.
struct KerneBeenden {
  ~KerneBeenden() {
    for (const pid_t kern : kernProzesse()) ::kill(kern, SIGKILL);
  }
};

// Starts the project as a model and waits until it is compiled, started and has taken its
// start message.
void ModellStarten(msg::HWND fenster) {
  ASSERT_TRUE(qubtest::waitFor(
      [&] { return msg::sendMessage(fenster, menuepunkt("Start als &Modell"), 0, 0) == 1; }));
  ASSERT_TRUE(qubtest::waitFor(
      [] { return files::existsIgnoreCase(PfadTempDw2) && !kernProzesse().empty(); }, 60000))
      << qubtest::lesen(PfadTErr) << tempordnerInhalt();
}

// A process's state letter ('Z' ended, not yet reaped); 0 when it is gone.
char zustand(const std::string& pid) {
  const std::string stat = qubtest::lesen("/proc/" + pid + "/stat");
  const auto klammer = stat.rfind(')');
  return klammer != std::string::npos && stat.size() > klammer + 2 ? stat[klammer + 2] : 0;
}

// The names of the processes that have not ended, of those `passt` takes by their /proc entry.
std::vector<std::string> prozesse(const std::function<bool(const std::string& pid)>& passt) {
  std::vector<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = e.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos || !passt(pid)) continue;
    const char z = zustand(pid);
    if (z == 0 || z == 'Z') continue;
    std::string name = qubtest::lesen(e.path().string() + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    namen.push_back(name);
  }
  return namen;
}

// The processes working in the temp folder: the compile's shell, driver, compiler and linker.
std::vector<std::string> imTempordner() {
  std::error_code fehlt;
  const std::filesystem::path temp = std::filesystem::canonical(Tempverzeichnis, fehlt);
  return prozesse([&](const std::string& pid) {
    std::error_code fehler;
    return std::filesystem::read_symlink("/proc/" + pid + "/cwd", fehler) == temp;
  });
}

// The children of `eltern` that have ended and wait to be reaped.
std::vector<std::string> zombies(pid_t eltern) {
  std::vector<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = e.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos || zustand(pid) != 'Z') continue;
    std::istringstream stat(qubtest::lesen(e.path().string() + "/stat"));
    std::string feld, name;
    pid_t ppid = 0;
    stat >> feld >> name >> feld >> ppid;
    if (ppid == eltern) namen.push_back(name);
  }
  return namen;
}

std::string liste(const std::vector<std::string>& namen) {
  std::string s;
  for (const std::string& n : namen) s += n + " ";
  return s;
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
          [&] { return msg::sendMessage(qubra.fenster, menuepunkt(titel), 0, 0) == 1; });
    };
    ASSERT_EQ(msg::sendMessage(qubra.fenster, menuepunkt("&Öffnen..."), 0, 0), 1);
    ASSERT_TRUE(oben("Projekt öffnen"));
    for (const char* punkt : f.danach)
      ASSERT_EQ(msg::sendMessage(qubra.fenster, menuepunkt(punkt), 0, 0), 1) << punkt;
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
  ASSERT_NO_FATAL_FAILURE(ModellStarten(qubra.fenster));
  KerneBeenden aufraeumen;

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

// SIGTERM while the compiler works (fpc, the linker below it, started through the driver), once
// and a second time, and the close of the main window (WM_CLOSE): the compile ends with the
// program, nothing of it runs on, and the temp folder is left empty.
TEST(Signalende, EinEndeWaehrendDesCompilierensBeendetDenCompiler) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  // Long enough for the compile to be found under way.
  Zeilen programm = {"n = 0", "repeat"};
  for (int i = 0; i < 3000; ++i) programm.push_back("  n = n + " + std::to_string(i));
  programm.push_back("until false");
  for (const int signale : {1, 2, 0}) {  // 0: no signal, the window is closed
    SCOPED_TRACE(signale == 0 ? std::string("WM_CLOSE") : std::to_string(signale));
    Qubra qubra;
    ASSERT_NE(qubra.fenster, 0);
    struct Aufraeumen {
      ~Aufraeumen() {
        std::error_code fehlt;
        const std::filesystem::path temp = std::filesystem::canonical(Tempverzeichnis, fehlt);
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
          std::error_code fehler;
          if (std::filesystem::read_symlink(e.path() / "cwd", fehler) == temp)
            ::kill(static_cast<pid_t>(std::stol(e.path().filename())), SIGKILL);
        }
      }
    } aufraeumen;
    projekt(programm);
    ASSERT_TRUE(qubtest::waitFor([&] {
      return msg::sendMessage(qubra.fenster, menuepunkt("Start als &Modell"), 0, 0) == 1;
    }));
    // The compiler itself at work, below the shell and the driver.
    ASSERT_TRUE(qubtest::waitFor(
        [] {
          for (const std::string& n : imTempordner())
            if (n != "sh" && n != "tpcw.exe") return true;
          return false;
        },
        60000))
        << tempordnerInhalt();

    const pid_t pid = qubra.prozess->pid();
    if (signale == 0) {
      ASSERT_TRUE(msg::postMessage(qubra.fenster, msg::WM_CLOSE, 0, 0));
    } else {
      ASSERT_EQ(::kill(pid, SIGTERM), 0);
    }
    if (signale == 2) {
      ASSERT_TRUE(qubtest::waitFor([&] { return !signalAnstehend(pid, SIGTERM); }));
      ASSERT_EQ(::kill(pid, SIGTERM), 0);
    }
    EXPECT_EQ(qubra.prozess->wait(15000), signale == 2 ? 128 + SIGTERM : 0);
    EXPECT_EQ(liste(imTempordner()), "");
    EXPECT_EQ(tempordnerInhalt(), "");
  }
  msg::detachFromQtEventLoop();
}

// A second SIGTERM while the end of the first empties the temp folder (it holds many files, so
// that the emptying is found under way): the program ends at once, and the folder is left empty
// all the same.
TEST(Signalende, EinZweitesSignalWaehrendDesLeerensLaesstDenTempordnerLeer) {
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  Qubra qubra;
  ASSERT_NE(qubra.fenster, 0);
  const auto dateien = [] {
    std::size_t n = 0;
    std::error_code fehlt;
    for (std::filesystem::directory_iterator i(Tempverzeichnis, fehlt), e; !fehlt && i != e;
         i.increment(fehlt))
      ++n;
    return n;
  };
  constexpr int kZusaetzlich = 20000;
  for (int i = 0; i < kZusaetzlich; ++i) {
    const std::string name = Tempverzeichnis + "/f" + std::to_string(i) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
  }
  const std::size_t alle = dateien();

  const pid_t pid = qubra.prozess->pid();
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return dateien() < alle; }, 15000));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(qubra.prozess->wait(15000).has_value());
  EXPECT_EQ(dateien(), 0u) << tempordnerInhalt().substr(0, 200);
  msg::detachFromQtEventLoop();
}

// The compile's shell is reaped as soon as it has ended: none waits under the program while the
// compiled core program runs.
TEST(Signalende, NachDemCompilierenBleibtKeinBeendeterProzess) {
  if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  Qubra qubra;
  ASSERT_NE(qubra.fenster, 0);
  projekt({"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"});
  ASSERT_NO_FATAL_FAILURE(ModellStarten(qubra.fenster));
  KerneBeenden aufraeumen;
  const pid_t pid = qubra.prozess->pid();
  EXPECT_TRUE(qubtest::waitFor([&] { return zombies(pid).empty(); })) << liste(zombies(pid));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(qubra.prozess->wait(15000), 0);
  msg::detachFromQtEventLoop();
}

// The folder of project copies that opening a project made goes with the temp folder's files,
// at the ordinary close and at an end from outside.
TEST(Signalende, DieProjektkopienGehenMitDemTempordner) {
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  const std::string projekt = qubtest::makeTempDir("projekte") + "/Versuch.prj";
  qubtest::writeFile(projekt, qubtest::Projektbau().bauen());
  for (const bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "WM_CLOSE");
    Qubra qubra(projekt);
    ASSERT_NE(qubra.fenster, 0);
    ASSERT_TRUE(std::filesystem::is_directory(Tempverzeichnis + "/" + kProjektkopieordner))
        << tempordnerInhalt();
    if (signal)
      ASSERT_EQ(::kill(qubra.prozess->pid(), SIGTERM), 0);
    else
      ASSERT_TRUE(msg::postMessage(qubra.fenster, msg::WM_CLOSE, 0, 0));
    EXPECT_EQ(qubra.prozess->wait(15000), 0);
    EXPECT_EQ(tempordnerInhalt(), "");
  }
  msg::detachFromQtEventLoop();
}

// The main window ended from outside (here in this process, its event loop run as the program
// runs it) asks nothing and opens nothing, and the event loop ends: not for edits that only an
// open input window holds (a close asks whether to save them), nor for hand-overs of second
// starts that wait to run (a close opens the first of them in place of closing). A box shown would
// be cancelled by the end, as the answers queued here are.
TEST(Signalende, DasEndeFragtNichtsOeffnetNichtsUndEndet) {
  msg::attachToQtEventLoop();
  qubtest::laufumgebungEinrichten();
  ui::Script::activate();
  // Its commit changes the project, as the editor's does.
  struct Editor : QWidget, TEingabefenster {
    void OkDruecken() override {
      ProjektGeaendert = true;
      deleteLater();
    }
    bool Ungespeichert() const override { return true; }
  };
  struct Fall {
    const char* name;
    bool bearbeitet;  // the program editor holds edits not committed yet
    int uebergaben;   // hand-overs that wait to run
  };
  for (const Fall& f :
       {Fall{"edits in the program editor", true, 0}, Fall{"three hand-overs wait", false, 3}}) {
    SCOPED_TRACE(f.name);
    ui::Script::clear();
    ui::Script::queueAnswer(ui::IDCANCEL);
    ui::Script::queueAnswer(ui::IDCANCEL);
    Tqubraform form;
    form.show();
    form.Projektpfad = "/p/Offen.prj";
    std::vector<std::string> geoeffnet;
    form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
    if (f.bearbeitet) form.Editorfenster = new Editor;
    msg::LRESULT antwortBeimEnde = 0;
    std::string schluesselBeimEnde;
    QTimer::singleShot(0, &form, [&] {
      for (int n = 1; n <= f.uebergaben; ++n) {
        EinstellungSpeichern("Zu ladendes Projekt", "/p/b" + std::to_string(n) + ".prj");
        form.WMProjektLaden();
      }
      form.AussenBeenden();
      // A start that hands over now is told so and finds its key as it wrote it: it takes it
      // back, and this program's place once it has ended.
      EinstellungSpeichern("Zu ladendes Projekt", "/p/spaet.prj");
      antwortBeimEnde = msg::sendMessage(form.Handle(), wm_qubra_projekt_laden, 0, 0);
      schluesselBeimEnde = Einstellung("Zu ladendes Projekt", "N/A");
      EinstellungSpeichern("Zu ladendes Projekt", "N/A");
    });
    // Should the end leave the loop running, nothing else ends it.
    QTimer notbremse;
    notbremse.setSingleShot(true);
    QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    notbremse.start(qubtest::scaledMs(10000));
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes().front().text.toStdString();
    EXPECT_EQ(geoeffnet, std::vector<std::string>{});
    EXPECT_EQ(antwortBeimEnde, kProjektLadenBeimEnde);
    EXPECT_EQ(schluesselBeimEnde, "/p/spaet.prj");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", "N/A"), "N/A");
    ProjektGeaendert = false;
  }
  ui::Script::clear();
  ui::Script::deactivate();
  msg::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
