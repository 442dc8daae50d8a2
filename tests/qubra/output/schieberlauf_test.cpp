// A real core program reads a slider, a vertical logarithmic slider, a switch and a push button
// of a headless main window during 200 steps, while keys typed into the output window and into
// a slider control steer the run: Enter starts it and leaves a hold of the program, Space
// pauses and continues, Shift steps, Esc stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/schieber.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using platform::Real48;
using qubtest::lesen;

class SchieberLauf : public qubtest::Ausgabelauffixture {
 protected:
  // A slider element with its control where the element's box puts it.
  TSchieber* Schieber(Tgedit* f, std::int16_t untertyp, const std::string& variable, TPunkt p1,
                      TPunkt p2, std::uint8_t horizontal = 1) {
    auto* e = new TSchieber(p1, p2, FarbeSchwarz, FarbeWeiss, false, f, untertyp, true);
    e->Variable = variable;
    e->Horizontal = horizontal;
    SchieberleisteEinrichten(e->Leiste, f, e, untertyp, horizontal, e->LeisteLinks, e->LeisteOben,
                             e->LeisteBreite, e->LeisteHoehe);
    e->Leiste->show();
    f->Elemente().Hinzufuegen(e);
    return e;
  }
  void Taste(QWidget* ziel, Qt::Key taste) { QTest::keyClick(ziel, taste); }
  std::vector<std::vector<double>> Zeilen() const { return qubtest::werteZeilen(5); }
  // The program waits in `repeat until ablauf_start`: the button blinks with this hint.
  bool Wartet(const char* hinweis) {
    return qubtest::waitFor([&] { return form_->bstart->toolTip() == QString::fromUtf8(hinweis); },
                            60000);
  }
  std::string Log() { return lesen(Tempverzeichnis + "/kern.log") + lesen(PfadTErr); }
  // The program and its output variables, each from 0 to `bis`, ready to start.
  bool ProgrammBereit(const qubtest::Zeilen& programm, std::initializer_list<const char*> variablen,
                      const char* bis) {
    std::vector<std::string> dat;
    for (const char* v : variablen)
      dat.push_back(qubtest::datZeile(v, "", "0", bis, "", "0", bis, "0"));
    return qubtest::LaufdateienSchreiben(programm, dat);
  }
  // Fifty steps of n, held for the run-control button before the first and after it.
  static qubtest::Zeilen FuenfzigSchritte() {
    return {"n = 0",
            "repeat until ablauf_start",
            "for i = 1 to 50 do",
            "begin",
            "  n = n + 1",
            "  Ausgabe(n)",
            "  if n = 1 then repeat until ablauf_start",
            "end",
            "repeat until ablauf_start"};
  }
  // Esc, typed into an output window, ends the run.
  bool Beendet(QWidget* f) {
    Taste(f, Qt::Key_Escape);
    return qubtest::waitFor([&] { return !form_->KernLaeuft && !form_->KernProzess; }, 30000);
  }
};

// A slider usable only before the run is disabled while the run-control button is down and
// usable again when the program holds and after the run; the first slider the program reads
// has the focus when the run starts.
TEST_F(SchieberLauf, NurVorDemAblaufUndDerFokusAmStart) {
  const qubtest::Zeilen programm = {
      "n = 0",       "repeat until ablauf_start", "for i = 1 to 20 do", "begin",
      "  n = n + 1", "  a = schieber(h)",         "  b = schieber(g)",  "  Ausgabe(n, a, b)",
      "end",         "repeat until ablauf_start"};
  ASSERT_TRUE(ProgrammBereit(programm, {"n", "a", "b"}, "20"));
  Tgedit* f = Ausgabefenster();
  TSchieber* g = Schieber(f, utSchieber, "g", {10, 100}, {160, 157});
  TSchieber* h = Schieber(f, utSchieber, "h", {10, 10}, {160, 67});
  h->NurVorAblauf = 1;
  g->Leiste->setFocus();

  form_->mstart_modellClick();
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  EXPECT_EQ(form_->focusWidget(), h->Leiste.data());
  EXPECT_TRUE(h->Leiste->isEnabled());

  Taste(f, Qt::Key_Return);
  ASSERT_TRUE(form_->KnopfUnten("bstart"));
  EXPECT_FALSE(h->Leiste->isEnabled());
  EXPECT_TRUE(g->Leiste->isEnabled());
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  EXPECT_TRUE(h->Leiste->isEnabled());
  ASSERT_TRUE(Beendet(f));
  EXPECT_TRUE(h->Leiste->isEnabled());
  EXPECT_TRUE(g->Leiste->isEnabled());
}

TEST_F(SchieberLauf, KlicksUndTastenWaehrendZweihundertSchritten) {
  const qubtest::Zeilen programm = {"n = 0",
                                    "repeat until ablauf_start",
                                    "for i = 1 to 200 do",
                                    "begin",
                                    "  n = n + 1",
                                    "  a = schieber(h)",
                                    "  b = schieber(g)",
                                    "  c = schalter(k)",
                                    "  d = taster(p)",
                                    "  if n = 101 then ablauf_zeigen",
                                    "  if n = 102 then ablauf_ruecksetzen",
                                    "  Ausgabe(n, a, b, c, d)",
                                    "  if n = 100 then repeat until ablauf_start",
                                    "end",
                                    "repeat until ablauf_start"};
  ASSERT_TRUE(ProgrammBereit(programm, {"n", "a", "b", "c", "d"}, "200"));

  // The copy of the push button in a second window; the sliders in the active window.
  Tgedit* zweites = Ausgabefenster();
  TSchieber* kopie = Schieber(zweites, utTaster, "p", {10, 10}, {160, 67});
  Tgedit* f = Ausgabefenster();
  TSchieber* h = Schieber(f, utSchieber, "h", {10, 10}, {160, 67});
  h->Maximum = 100;
  h->Leiste->setValue(30);
  TSchieber* g = Schieber(f, utSchieber, "g", {400, 10}, {430, 250}, 0);
  g->Linear = 0;
  g->Minimum = 1;
  g->Maximum = 100;
  g->Leiste->setValue(30);
  TSchieber* k = Schieber(f, utSchalter, "k", {10, 100}, {160, 157});
  TSchieber* p = Schieber(f, utTaster, "p", {10, 200}, {160, 257});
  const double b30 = Real48::fromDouble(std::exp(std::log(100.0) * 0.7)).toDouble();
  ASSERT_EQ(b30, Real48::fromDouble(std::pow(10.0, 1.4)).toDouble());

  form_->mstart_modellClick();
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty());  // every slider was found
  EXPECT_TRUE(Zeilen().empty());

  // Enter, typed into the output window, works the run-control button: the first 100 steps.
  Taste(f, Qt::Key_Return);
  EXPECT_TRUE(form_->KnopfUnten("bstart"));
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  auto zeilen = Zeilen();
  ASSERT_EQ(zeilen.size(), 100u);
  for (std::size_t i = 0; i < zeilen.size(); ++i)
    ASSERT_EQ(zeilen[i], (std::vector<double>{0, i + 1.0, 30, b30, 0, 0})) << i;

  // Clicks while the program holds: the slider one step up, the vertical one one step down
  // (it counts from the other end), the switch on, the push button pressed (its copy follows).
  for (TSchieber* s : {h, g, k, p}) {  // a click near the bar's far end
    const QRect r = s->Leiste->rect();
    QTest::mouseClick(s->Leiste, Qt::LeftButton, {},
                      s->Horizontal ? QPoint(r.width() - 20, r.height() / 2)
                                    : QPoint(r.width() / 2, r.height() - 20));
  }
  ASSERT_EQ(h->Leiste->value(), 31);
  ASSERT_EQ(g->Leiste->value(), 31);
  ASSERT_EQ(k->Leiste->value(), 1);
  ASSERT_EQ(p->Leiste->value(), 1);
  EXPECT_EQ(kopie->Leiste->value(), 1);
  const double b31 = Real48::fromDouble(std::exp(std::log(100.0) * 0.69)).toDouble();

  // Space into the focused push button pauses, once; Enter lets the program leave its hold and
  // read the controls for step 101: the push button springs back and its copy follows. The
  // program then shows the button's hint for a reset and comes to its pause, with no message
  // taken in between.
  Taste(p->Leiste, Qt::Key_Space);
  EXPECT_TRUE(form_->KnopfUnten("bpause"));
  Taste(f, Qt::Key_Return);
  ASSERT_TRUE(Wartet("Ablauf rücksetzen")) << Log();
  EXPECT_EQ(p->Leiste->value(), 0);
  EXPECT_EQ(kopie->Leiste->value(), 0);
  EXPECT_EQ(Zeilen().size(), 100u);

  // Shift steps: row 101 holds the new values; the program reads on, shows another hint and
  // comes to its pause again.
  Taste(f, Qt::Key_Shift);
  EXPECT_TRUE(form_->KnopfUnten("bpause"));
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  zeilen = Zeilen();
  ASSERT_EQ(zeilen.size(), 101u);
  EXPECT_EQ(zeilen[100], (std::vector<double>{0, 101, 31, b31, 1, 1}));

  // Space goes on to the end of the loop.
  Taste(f, Qt::Key_Space);
  EXPECT_FALSE(form_->KnopfUnten("bpause"));
  ASSERT_TRUE(qubtest::waitFor([&] { return Zeilen().size() == 200; }, 60000)) << Log();
  zeilen = Zeilen();
  for (std::size_t i = 101; i < zeilen.size(); ++i)  // pressed exactly once
    ASSERT_EQ(zeilen[i], (std::vector<double>{0, i + 1.0, 31, b31, 1, 0})) << i;

  // Esc stops the run.
  ASSERT_TRUE(Beendet(f)) << Log();
  EXPECT_EQ(Zeilen().size(), 200u);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// A pause toggled while the program holds in its own run-button loop after a single step:
// the step is not over yet, but the main window shows the run paused, so the toggle continues
// it, as the button shows.
TEST_F(SchieberLauf, PauseNachEinzelschrittVorDemNaechstenHalt) {
  ASSERT_TRUE(ProgrammBereit(FuenfzigSchritte(), {"n"}, "50"));
  Tgedit* f = Ausgabefenster();

  form_->mstart_modellClick();
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  Taste(f, Qt::Key_Space);  // paused before the first step
  ASSERT_TRUE(form_->KnopfUnten("bpause"));
  Taste(f, Qt::Key_Return);
  Taste(f, Qt::Key_Shift);  // one step: row 1, then the program holds for the button
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  EXPECT_EQ(qubtest::werteZeilen(1).size(), 1u);
  ASSERT_TRUE(form_->KnopfUnten("bpause"));

  Taste(f, Qt::Key_Space);
  EXPECT_FALSE(form_->KnopfUnten("bpause"));
  Taste(f, Qt::Key_Return);  // the run goes on to its end
  ASSERT_TRUE(qubtest::waitFor([&] { return qubtest::werteZeilen(1).size() == 50; }, 30000))
      << Log();
  EXPECT_TRUE(Beendet(f)) << Log();
}

// A run started with the main window minimised starts paused, and restoring the window lets
// it go on, as the pause button shows.
TEST_F(SchieberLauf, MinimiertGestartetPausiert) {
  ASSERT_TRUE(ProgrammBereit(FuenfzigSchritte(), {"n"}, "50"));
  Tgedit* f = Ausgabefenster();

  form_->showMinimized();
  ASSERT_TRUE(qubtest::waitFor([&] { return form_->isMinimized(); }));
  form_->mstart_modellClick();
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  EXPECT_TRUE(form_->KnopfUnten("bpause"));
  form_->showNormal();
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->KnopfUnten("bpause"); }));
  Taste(f, Qt::Key_Return);
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  Taste(f, Qt::Key_Return);
  ASSERT_TRUE(qubtest::waitFor([&] { return qubtest::werteZeilen(1).size() == 50; }, 30000))
      << Log();
  EXPECT_TRUE(Beendet(f)) << Log();
}

}  // namespace
}  // namespace qubra
