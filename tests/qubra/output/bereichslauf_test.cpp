// A real run through the main window's run control with the range limits connected: the rows
// flagged for autoscaling get the run's ranges in temp.dat and temp.dwk at its end, and nothing
// else changes; the core program's autoscale request and the duplicate check take the same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/fqubrang.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"
#include "tests/support/zelleneditor.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::lesen;

using qubtest::dwkZeile;
using qubtest::f20;

// Runs go through the real run control; the end-of-run autoscaling service is wrapped so that each
// call is counted after it has done its work.
class BereichsgrenzenLauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    // Range state left over from earlier tests is cleared before the base fixture starts its
    // environment.
    BereichsgrenzenZuruecksetzenFuerTest();
    Lauffixture::SetUp();
    // A skipped base setup leaves form_ unusable, so nothing is bound.
    if (IsSkipped()) return;
    BereichsgrenzenfensterAnbinden(*form_);
    auto ende = form_->Ablaufdienste.BereichsgrenzenAutoskalieren;
    form_->Ablaufdienste.BereichsgrenzenAutoskalieren = [this, ende] {
      ende();
      ++enden_;
    };
  }
  bool endeAbwarten(int enden) {
    // Waits up to 30 seconds until the autoscaling has run the given number of times and the core
    // program has stopped and its process is gone.
    return qubtest::waitFor(
        [&] { return enden_ >= enden && !form_->KernLaeuft && !form_->KernProzess; }, 30000);
  }

  int enden_ = 0;
};

// Fifty passes: t ends at 5.0 and x at 100, while y stays 3.
const qubtest::Zeilen kProgramm = {"y = 3",         "x = 0",       "for i = 1 to 50 do", "begin",
                                   "  t = i * 0.1", "  x = x + 2", "  Ausgabe(t, x, y)", "end"};

TEST_F(BereichsgrenzenLauf, MarkierteZeilenNachDemLauf) {
  coreprogram::zeilenSchreiben(PfadTempPkp, kProgramm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(kProgramm));
  // t is autoscaled (flag 1), x has flag 513 = 512 + 1, and y is not autoscaled; t2 differs from t
  // only in its upper bound, so the lines for sets 2 and 3 can be told apart.
  const std::string t = datZeile("t", "", "0", "10", "Zeit", "0", "10", "1");
  const std::string x = datZeile("x", "", "-1", "1", "", "-1", "1", "513");
  const std::string y = datZeile("y", "", "0", "9", "Weg, in m", "0", "9", "0");
  const std::string t2 = datZeile("t", "", "0", "20", "Zeit", "0", "20", "1");
  const std::string kopf = crlf({"Standard", "Alternative 1", "Alternative 2", "1"});
  qubtest::writeFile(PfadTempDat, kopf + crlf({t, t2, t2, x, x, x, y, y, y}));
  // What the preprocessing does after writing temp.pwk.
  AusgabevariablenErmitteln();
  ASSERT_TRUE(ArbeitslisteSchreiben());

  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
  ASSERT_EQ(qubtest::werteZeilen(3).size(), 50u);
  // Only set 1's flagged lines change: t gets 0 to 5, x with flag 513 gets -100 to 100 for values
  // from 2 to 100, and the manual bounds and y stay as they were.
  EXPECT_EQ(lesen(PfadTempDat),
            kopf + crlf({datZeile("t", "", "0", "5", "Zeit", "0", "10", "1"), t2, t2,
                         datZeile("x", "", "-100", "100", "", "-1", "1", "513"), x, x, y, y, y}));
  // temp.dwk holds the active set's name and one line per variable, with the bounds written at
  // full precision.
  EXPECT_EQ(
      lesen(PfadTempDwk),
      crlf({"Standard", dwkZeile("t", "", "0.00000000000000000", "5.00000000000000000", "Zeit"),
            dwkZeile("x", "", "-100.00000000000000", "100.000000000000000"),
            dwkZeile("y", "", "0.00000000000000000", "9.00000000000000000", "Weg, in m")}));
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(BereichsgrenzenLauf, DoppelteVariablenVerhindernDenStart) {
  coreprogram::zeilenSchreiben(PfadTempPkp, kProgramm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(kProgramm));
  // t appears twice, which the check before the start finds.
  qubtest::writeFile(PfadTempDat, qubtest::datMit({datZeile("t"), datZeile("x"), datZeile("t")}));
  ASSERT_TRUE(ArbeitslisteSchreiben());
  // Cancel on the Cancel/Ignore question stops the start: no core process is created, and the run
  // mode reads 255.
  ui::Script::queueAnswer(ui::IDCANCEL);
  form_->mstart_modellClick();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::CancelIgnore);
  EXPECT_FALSE(form_->KernProzess);
  EXPECT_EQ(Ablaufmodus, 255);
}

TEST_F(BereichsgrenzenLauf, AutoskalierenAufAnfrage) {
  qubtest::laufdatenSchreiben({"x"}, {{2}, {7}});
  qubtest::writeFile(PfadTempDat,
                     qubtest::datMit({datZeile("x", "", "0", "1", "", "0", "1", "1")}));
  KernFenster = 0;
  Editiermodus = false;
  // The core program's request arrives as a message, with no core window and outside edit state.
  msg::sendMessage(form_->Handle(), wm_qubra_autoskalieren, 0, 0);
  // The handler restores the edit state as it was before.
  EXPECT_FALSE(Editiermodus);
  EXPECT_EQ(
      coreprogram::zeilenLesen(PfadTempDwk).value_or(coreprogram::Zeilen{}).at(1).substr(40, 40),
      f20("2.00000000000000000") + f20("7.00000000000000000"));
}

// The range-limits window is the active child when a run ends: the end-of-run autoscaling must
// neither lose the window's edits nor be undone by the window's next commit.
TEST_F(BereichsgrenzenLauf, RunEndingWhileTheWindowIsActive) {
  // Three million outputs keep the run going while the window is opened and edited.
  const qubtest::Zeilen programm = {"x = 0",         "for j = 1 to 30000 do",
                                    "begin",         "  for i = 1 to 100 do",
                                    "  begin",       "    t = t + 0.1",
                                    "    x = x + 2", "    Ausgabe(t, x)",
                                    "  end",         "end"};
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  const std::string t = datZeile("t", "", "0", "10", "", "0", "10", "1");
  const std::string x = datZeile("x", "", "0", "1", "", "0", "1", "0");
  const std::string kopf = crlf({"Standard", "Alternative 1", "Alternative 2", "1"});
  qubtest::writeFile(PfadTempDat, kopf + crlf({t, t, t, x, x, x}));
  AusgabevariablenErmitteln();
  ASSERT_TRUE(ArbeitslisteSchreiben());
  form_->show();
  QApplication::setActiveWindow(form_.get());
  QApplication::processEvents();
  MenueaufbauGesperrt = false;

  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor([&] { return KernFenster != 0; }, 30000))
      << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
  mbereichsgrenzenClick(*form_);
  QApplication::processEvents();
  Tbereichsgrenzen* f = BereichsgrenzenfensterVon(*form_);
  ASSERT_TRUE(f);
  // Row index 1 is x; its upper bound becomes 5 before the run is stopped.
  QLineEdit* e = qubtest::zellenEditor(f->sggrenzen, 1, 4);
  ASSERT_TRUE(e);
  e->selectAll();
  QTest::keyClicks(e, "5");
  ASSERT_EQ(enden_, 0) << "the run ended before the window was open";

  form_->bstopClick();
  ASSERT_TRUE(endeAbwarten(1));
  // The window is still the active child when the end-of-run autoscaling has run.
  ASSERT_EQ(form_->mdiArea()->currentSubWindow()->widget(), f);
  // The window shows what the end of the run put into temp.dat.
  const TTextgitter& g = f->Bearbeitung().Gitter;
  const std::string unten = g.Zelle(3, 1), oben = g.Zelle(4, 1);
  EXPECT_NE(oben, "10");
  // The unsaved edit survives the refresh, both in the grid and in the open editor.
  EXPECT_EQ(g.Zelle(4, 2), "5");
  EXPECT_EQ(e->text(), "5");
  f->bOK->click();
  QApplication::processEvents();
  const std::string dat = lesen(PfadTempDat);
  // The commit after OK keeps t's autoscaled bounds from the run; the first 160 characters of the
  // line are compared.
  EXPECT_EQ(dat.substr(kopf.size(), 160),
            datZeile("t", "", unten, oben, "", "0", "10", "1").substr(0, 160));
  // x is written with the edited 5 as its bound and as its manual bound.
  EXPECT_NE(dat.find(datZeile("x", "", "0", "5", "", "0", "5", "0")), std::string::npos) << dat;
}

}  // namespace
}  // namespace qubra
