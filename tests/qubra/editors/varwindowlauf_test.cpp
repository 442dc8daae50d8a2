// The start-values window with real core programs: a value changed in development mode is
// compiled into the next start; in immediate-start mode closing the window restarts a running
// program without compiling, and the program reads the new value from var.dat; a faulty value
// opens the window at its row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/editors/varwindow.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/fqubrang.h"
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
using qubtest::lesen;

std::string f40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

std::string zeile(const std::string& v, const std::string& vorgabe, const std::string& neu) {
  return f40(v) + f40("") + f40(vorgabe) + f40("") + f40(neu) + "\r\n";
}

class Startwertelauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    StartwerteAnbinden(*form_);
    form_->Ablaufdienste.BereichsgrenzenAutoskalieren = [this] { ++enden_; };
    form_->resize(900, 700);
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QApplication::processEvents();
  }

  // The files an opened project leaves in the temp folder, var.dat among them.
  void projekt(const Zeilen& programm, const std::vector<std::string>& variablen,
               const std::string& varDat) {
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit(variablen));
    qubtest::writeFile(PfadVarDat, varDat);
    AusgabevariablenErmitteln();
    ArbeitslisteSchreiben();
  }
  bool laeuft() { return KernFenster != 0 && form_->KernLaeuft; }
  bool endeAbwarten(int enden) {
    return qubtest::waitFor(
        [&] { return enden_ >= enden && !form_->KernLaeuft && !form_->KernProzess; }, 60000);
  }
  // The last row of "values" holds this value of its one variable.
  bool wertAbwarten(double wert) {
    return qubtest::waitFor(
        [&] {
          const auto z = qubtest::werteZeilen(1);
          return !z.empty() && z.back()[1] == wert;
        },
        60000);
  }
  Tvarwindow* oeffnen() {
    mstartwerteClick(*form_);
    QApplication::processEvents();
    return StartwertefensterVon(*form_);
  }
  std::string kernlog() const { return lesen(Tempverzeichnis + "/kern.log"); }
  std::string kernPas() const { return Tempverzeichnis + "/kern.pas"; }

  int enden_ = 0;
};

// A formula is compiled in (the program does not read it at run time): the changed value comes
// only from the next compile.
TEST_F(Startwertelauf, EntwicklungsmodusUebersetztDenGeaendertenWert) {
  projekt({"Ausgabe(a)"}, {"a"}, zeile("a", "1", "2*3"));
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  ASSERT_TRUE(wertAbwarten(6.0));

  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Startwerte (editierbar)");
  EXPECT_EQ(Ablaufmodus, 255);
  f->sgvars->item(0, SpalteNeuerWert)->setText("2*4");
  f->bOK->click();
  EXPECT_EQ(form_->Startwertefenster, nullptr);
  EXPECT_NE(lesen(PfadVarDat).find("2*4"), std::string::npos);

  std::filesystem::remove(kernPas());
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(2)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(files::existsIgnoreCase(kernPas()));
  EXPECT_TRUE(wertAbwarten(8.0));
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Numbers only in immediate-start mode: OK while the program runs ends it and starts kern.exe
// again as it is, and the program reads the new number from var.dat.
TEST_F(Startwertelauf, SofortstartStartetMitDemNeuenWertNeu) {
  projekt({"repeat", "  Ausgabe(a)", "until false"}, {"a"}, zeile("a", "1", "5"));
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog() << lesen(PfadTErr);
  ASSERT_TRUE(wertAbwarten(5.0));
  ASSERT_TRUE(form_->KernProzess);
  const int pid = form_->KernProzess->pid();

  form_->Entwicklungsmodus = false;
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Startwerte (nur Zahlen editierbar)");
  f->sgvars->item(0, SpalteNeuerWert)->setText("7,5");
  std::filesystem::remove(kernPas());
  f->bOK->click();
  ASSERT_TRUE(qubtest::waitFor(
      [&] { return laeuft() && form_->KernProzess && form_->KernProzess->pid() != pid; }, 60000))
      << kernlog();
  EXPECT_TRUE(wertAbwarten(7.5));
  EXPECT_FALSE(files::existsIgnoreCase(kernPas()));
  EXPECT_FALSE(form_->Timer()->isActive());
  EXPECT_EQ(Ablaufmodus, 1);
  form_->bstopClick();
  EXPECT_TRUE(endeAbwarten(2)) << kernlog();
}

// The run control's commit before a start restarts nothing of its own: one start, one run.
TEST_F(Startwertelauf, StartbefehlMitOffenemFensterStartetEinmal) {
  projekt({"repeat", "  Ausgabe(a)", "until false"}, {"a"}, zeile("a", "1", "5"));
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog() << lesen(PfadTErr);
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(f);
  f->sgvars->item(0, SpalteNeuerWert)->setText("9");
  form_->mstart_modellClick();  // presses the window's OK, then compiles and starts
  EXPECT_EQ(form_->Startwertefenster, nullptr);
  ASSERT_TRUE(qubtest::waitFor([&] { return laeuft(); }, 60000)) << kernlog() << lesen(PfadTErr);
  ASSERT_TRUE(wertAbwarten(9.0));
  const int pid = form_->KernProzess ? form_->KernProzess->pid() : 0;
  // A restart would come as a queued command once the start has ended.
  qubtest::runEventsFor(500);
  ASSERT_TRUE(form_->KernProzess);
  EXPECT_EQ(form_->KernProzess->pid(), pid);
  form_->bstopClick();
  EXPECT_TRUE(endeAbwarten(2)) << kernlog();
}

// «9.81 m» does not compile: the window opens with "Neuer W." of that start value selected; the
// row counts the start values, not blank lines.
TEST_F(Startwertelauf, FehlerhafterStartwertOeffnetDasFensterAnSeinerZeile) {
  projekt({"Ausgabe(a, b)"}, {"a", "b"},
          zeile("a", "1", "") + "   \r\n" + zeile("b", "", "9.81 m"));
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->Timer()->isActive(); }, 60000));
  EXPECT_FALSE(form_->KernProzess);
  Tvarwindow* f = StartwertefensterVon(*form_);
  ASSERT_TRUE(f) << lesen(PfadTErr);
  EXPECT_EQ(form_->mdiArea()->activeSubWindow()->widget(), f);
  EXPECT_EQ(f->sgvars->currentRow(), 1);
  EXPECT_EQ(f->sgvars->currentColumn(), SpalteNeuerWert);
  EXPECT_EQ(f->sgvars->item(1, SpalteNeuerWert)->text(), "9.81 m");
  ASSERT_EQ(ui::Script::boxes().size(), 1u) << lesen(PfadTErr);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Der neue Wert in der 2. Zeile der Startwerte ist fehlerhaft! Bitte korrigieren.");
  EXPECT_EQ(lesen(PfadVarMsg)
                .rfind("Unvollst\xE4ndige Variablendefinition in den Startwerten!\r\n"
                       "   2 . Variable: ",
                       0),
            0u)
      << lesen(PfadVarMsg);
}

}  // namespace
}  // namespace qubra
