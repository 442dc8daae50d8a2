// Runs of real core programs through the main window's run control: the start commands compile
// with fpc and start kern.exe, the run fills "values", and stop, pause, single step, errors and
// a killed core program end or steer the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/runcontrol/ablaufsteuerung.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace ui = platform::ui;
using coreprogram::Zeilen;
using platform::Real48;

using qubtest::lesen;

class Ablauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
    auto& d = form_->Ablaufdienste;
    d.GeraeteSchliessen = [this] { ++geraeteGeschlossen_; };
  }

  // The files an opened project leaves in the temp folder.
  void projekt(const Zeilen& programm, const std::vector<std::string>& variablen) {
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit(variablen));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit(variablen));
  }

  bool laeuft() { return KernFenster != 0 && form_->KernLaeuft; }
  // The run has ended on both sides: end handling done, process gone (the wait includes
  // compiling on a loaded machine).
  bool endeAbwarten(int enden, int ms = 60000) {
    return qubtest::waitFor(
        [&] { return enden_ >= enden && !form_->KernLaeuft && !form_->KernProzess; }, ms);
  }

  static std::vector<std::vector<double>> werteZeilen(int breite) {
    return qubtest::werteZeilen(breite);
  }

  // The core program has left its output step and spins in a loop without messages: it has used
  // far more CPU time since now than a hand-over takes.
  static bool imLeerlauf(pid_t pid) {
    const long beginn = qubtest::cpuTimeMs(pid);
    return beginn >= 0 && qubtest::waitFor([&] { return qubtest::cpuTimeMs(pid) >= beginn + 100; });
  }

  std::string kernlog() const { return lesen(Tempverzeichnis + "/kern.log"); }

  int geraeteGeschlossen_ = 0;
};

const Zeilen kFuenfzigSchritte = {"x = 0",       "for i = 1 to 50 do", "begin", "  t = i * 0.1",
                                  "  x = x + 2", "  Ausgabe(t, x)",    "end"};
const Zeilen kEndlos = {"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"};

TEST_F(Ablauf, ModellLaeuftEndetUndStartetErneutOhneUebersetzen) {
  projekt(kFuenfzigSchritte, {"t", "x"});
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_EQ(Ablaufmodus, 1);
  EXPECT_EQ(form_->Modusname, "Modell");
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_TRUE(form_->StartAbgebrochen);
  EXPECT_EQ(geraeteGeschlossen_, 1);
  EXPECT_EQ(Ausgabeanzahl, 2);
  auto zeilen = werteZeilen(2);
  ASSERT_EQ(zeilen.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(zeilen[i][1], Real48::fromDouble((i + 1) * 0.1).toDouble()) << i;
    EXPECT_EQ(zeilen[i][2], 2.0 * (i + 1)) << i;
  }
  // The program has no run-control commands: the button was pressed for it.
  EXPECT_FALSE(form_->KnopfUnten("bstart"));  // up again after the run
  const std::string elemente = lesen(Tempverzeichnis + "/elemente.tmp");
  EXPECT_TRUE(elemente.empty());

  // The restart takes kern.exe as it is: no kern.pas is generated and no compile awaited.
  std::filesystem::remove(Tempverzeichnis + "/kern.pas");
  WerteDateiLeeren();
  form_->mstart_modellClick();
  EXPECT_FALSE(form_->Timer()->isActive());
  ASSERT_TRUE(form_->KernProzess);
  ASSERT_TRUE(endeAbwarten(2)) << kernlog();
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/kern.pas"));
  EXPECT_EQ(werteZeilen(2).size(), 50u);

  // Reproduktion reuses it too and hands over the speed factor of the track bar (10: each
  // step takes ten times as long, so the run is still on when its command line is read).
  form_->sgeschwindigkeit->setValue(10);
  EXPECT_EQ(form_->findChild<QLabel*>("lgeschwindigkeit")->text(), "0.10");
  form_->mstart_reproduktionClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog();
  ASSERT_TRUE(form_->KernProzess);
  const std::string cmdline =
      lesen("/proc/" + std::to_string(form_->KernProzess->pid()) + "/cmdline");
  const std::string erwartet = std::to_string(form_->Handle() & 0xFFFF) + '\0' + "2" + '\0' +
                               "1.00000000000000E+0001" + '\0' + "1" + '\0' + "0" + '\0';
  EXPECT_NE(cmdline.find(erwartet), std::string::npos) << cmdline;
  EXPECT_EQ(form_->Geschwindigkeitsfaktor, Real48::fromDouble(10.0));
  EXPECT_EQ(Ablaufmodus, 2);
  form_->bstopClick();
  ASSERT_TRUE(endeAbwarten(3)) << kernlog();
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/kern.pas"));
}

TEST_F(Ablauf, UebersetzungsfehlerNenntDieEditorzeile) {
  projekt({"x = 1", "y = sqrt(x, 2)", "Ausgabe(x, y)"}, {"x", "y"});
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->Timer()->isActive(); }, 60000));
  EXPECT_FALSE(form_->KernProzess);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_TRUE(form_->Modusname.empty());
  EXPECT_EQ(editor_, std::vector<bool>{false});
  const auto msgzeilen = coreprogram::zeilenLesen(PfadEditorMsg).value_or(Zeilen{});
  ASSERT_EQ(msgzeilen.size(), 2u) << lesen(PfadTErr);
  EXPECT_EQ(msgzeilen[0].rfind("{   2}Error", 0), 0u) << msgzeilen[0];
  EXPECT_NE(msgzeilen[1].find("<<-?->>"), std::string::npos) << msgzeilen[1];
  EXPECT_NE(msgzeilen[1].find("sqrt"), std::string::npos) << msgzeilen[1];
}

// F11 on a program with "x = x +" while no program editor exists: the compiler's message in a
// box, the window usable, the status line and the menus idle again.
TEST_F(Ablauf, UebersetzungsfehlerOhneEditorZeigtDieMeldung) {
  form_->Ablaufdienste.EditorOeffnen = nullptr;
  projekt({"x = 1", "x = x +", "Ausgabe(x)"}, {"x"});
  form_->Menueleiste->Aktion("mstart_modell")->trigger();
  EXPECT_EQ(form_->Statuszeile(0)->text(),
            "Kernprogramm wird umgesetzt, Ablauf als Modell - Bitte warten...");
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->Timer()->isActive(); }, 30000));
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_EQ(form_->Statuszeile(0)->text(), "");
  for (const char* k : {"boriginal", "bmodell", "breproduktion"})
    EXPECT_TRUE(form_->findChild<QToolButton*>(k)->isEnabled()) << k;
  for (const char* p : {"mstart_original", "mstart_modell", "mstart_reproduktion"})
    EXPECT_TRUE(form_->Menueleiste->Aktion(p)->isEnabled()) << p;
  ASSERT_EQ(ui::Script::boxes().size(), 1u) << lesen(PfadTErr);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  // The text of editor.msg (CP1252, the compiler's message may be German), each line of it a
  // line of the box.
  QString text = QString::fromStdString(platform::cp1252::toUtf8(lesen(PfadEditorMsg))).trimmed();
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  EXPECT_EQ(ui::Script::boxes()[0].text, text);
  EXPECT_TRUE(text.contains(QStringLiteral("Error"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("<<-?->>"))) << text.toStdString();
}

TEST_F(Ablauf, LaufzeitfehlerEndetDenLaufUndNenntSeineZeile) {
  projekt({"x = 1", "y = 0", "Ausgabe(x)", "z = x / y", "Ausgabe(z)"}, {"x", "z"});
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog();
  EXPECT_EQ(werteZeilen(2).size(), 1u);
  EXPECT_EQ(Ablaufmodus, 255);  // the next start compiles
  EXPECT_EQ(form_->Modusname, "Modell");
  EXPECT_EQ(editor_, std::vector<bool>{false});
  EXPECT_EQ(coreprogram::zeilenLesen(PfadEditorMsg).value_or(Zeilen{}), Zeilen{"P   4}"});
  EXPECT_NE(lesen(qubtest::scratchDir() + "/boxes.log").find("Laufzeitfehler 200"),
            std::string::npos);
}

TEST_F(Ablauf, PauseEinzelschrittUndStop) {
  projekt(kEndlos, {"n"});
  form_->mstart_modellClick();
  auto zeilen = [&] { return werteZeilen(1).size(); };
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft() && zeilen() >= 5; }, 60000)) << kernlog();
  ASSERT_TRUE(form_->bpause->isEnabled());
  form_->bpause->click();
  EXPECT_TRUE(form_->KnopfUnten("bpause"));
  const std::size_t angehalten = zeilen();
  qubtest::runEventsFor(200);
  EXPECT_LE(zeilen(), angehalten + 1);
  const std::size_t vorher = zeilen();
  form_->beinzelschritt->click();
  ASSERT_TRUE(qubtest::waitFor([&] { return zeilen() == vorher + 1; }));
  EXPECT_TRUE(form_->KnopfUnten("bpause"));
  qubtest::runEventsFor(100);
  EXPECT_EQ(zeilen(), vorher + 1);  // held again after the step
  form_->bpause->click();           // runs on
  ASSERT_TRUE(qubtest::waitFor([&] { return zeilen() > vorher + 10; }));

  QElapsedTimer uhr;
  uhr.start();
  form_->bstop->click();
  EXPECT_LT(uhr.elapsed(), 1900);  // it answered: the 2 s fallback was not needed
  EXPECT_FALSE(form_->KernLaeuft);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_EQ(enden_, 1);
  ASSERT_TRUE(endeAbwarten(1));
  const auto w = werteZeilen(1);
  for (std::size_t i = 0; i < w.size(); ++i) ASSERT_EQ(w[i][1], static_cast<double>(i + 1)) << i;
}

// A core program that loops without an output statement takes no message: stop ends the run
// after the fallback time and ends the process.
TEST_F(Ablauf, StopEinesHaengendenKernsNachDerFrist) {
  projekt({"n = 5", "Ausgabe(n)", "repeat", "  n = n + 1", "until false"}, {"n"});
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft() && werteZeilen(1).size() >= 1; }, 60000))
      << kernlog();
  // Past its output step the program no longer takes messages.
  const pid_t pid = form_->KernProzess->pid();
  ASSERT_TRUE(imLeerlauf(pid));
  QElapsedTimer uhr;
  uhr.start();
  // Pause is not taken either: the main window goes on after the fallback time, the run too.
  form_->bpause->click();
  EXPECT_GE(uhr.elapsed(), 1900);
  EXPECT_LT(uhr.elapsed(), qubtest::scaledMs(4000));
  EXPECT_TRUE(form_->KernLaeuft);
  uhr.restart();
  form_->bstopClick();
  const auto dauer = uhr.elapsed();
  EXPECT_GE(dauer, 1900);
  EXPECT_LT(dauer, qubtest::scaledMs(4000));
  EXPECT_FALSE(form_->KernLaeuft);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_EQ(enden_, 1);
  EXPECT_TRUE(form_->isEnabled());
  ASSERT_TRUE(endeAbwarten(1, 5000));
  EXPECT_NE(::kill(pid, 0), 0);  // gone
}

// Closing the main window ends such a program the same way.
TEST_F(Ablauf, SchliessenMitHaengendemKern) {
  projekt({"n = 5", "Ausgabe(n)", "repeat", "  n = n + 1", "until false"}, {"n"});
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft() && werteZeilen(1).size() >= 1; }, 60000))
      << kernlog();
  ASSERT_TRUE(imLeerlauf(form_->KernProzess->pid()));
  QElapsedTimer uhr;
  uhr.start();
  EXPECT_TRUE(form_->FormCloseQuery());
  EXPECT_LT(uhr.elapsed(), qubtest::scaledMs(4000));
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_FALSE(form_->KernLaeuft);
  EXPECT_TRUE(qubtest::waitFor([&] { return !form_->KernProzess; }, 5000));
}

TEST_F(Ablauf, GetoeteterKernEndetDenLauf) {
  projekt(kEndlos, {"n"});
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft() && werteZeilen(1).size() >= 3; }, 60000))
      << kernlog();
  ::kill(form_->KernProzess->pid(), SIGKILL);
  ASSERT_TRUE(endeAbwarten(1, 5000));
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_EQ(geraeteGeschlossen_, 1);
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_FALSE(form_->bstop->isEnabled());
  // The next start runs again.
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog();
  form_->bstopClick();
  ASSERT_TRUE(endeAbwarten(2, 5000));
}

}  // namespace
}  // namespace qubra
