// The layer window while a real core program holds in its run: a layer that hides a slider's
// group hides its control, showing a graph's group again replots the graph's data exactly when
// "&Graphendaten immer aktualisieren" is checked, and keys typed in the form steer the run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/ebenenform.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using qubtest::lesen;

// What `GraphdatenNeuZeichnen` said each time a graph's data were drawn.
std::vector<bool> neuGezeichnet;
// The drawing hook in place before SetUp; the replacement calls on to it so graph data are still
// drawn, and TearDown puts it back.
void (*graphDatenVorher)(TAnimationselement&, platform::gdi::DeviceContext&) = nullptr;

// Each test runs a real core program, so SetUp wraps the graph-data drawing hook to note the
// GraphdatenNeuZeichnen flag at every call.
class EbenenLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    // A skipped run returns before the hook is replaced.
    if (IsSkipped()) return;
    neuGezeichnet.clear();
    graphDatenVorher = GeditErweiterungen.GraphDatenZeichnen;
    // The lambda captures nothing, so it converts to the plain function pointer the hook holds; it
    // reaches the test's state only through the globals above.
    GeditErweiterungen.GraphDatenZeichnen = [](TAnimationselement& e,
                                               platform::gdi::DeviceContext& dc) {
      // The flag is noted before the earlier hook runs, so the value recorded is the one in force
      // when drawing begins.
      neuGezeichnet.push_back(GraphdatenNeuZeichnen);
      if (graphDatenVorher) graphDatenVorher(e, dc);
    };
  }
  void TearDown() override {
    if (graphDatenVorher) GeditErweiterungen.GraphDatenZeichnen = graphDatenVorher;
    Ausgabelauffixture::TearDown();
  }
  // The start button's tooltip names the run state; this polls it for up to 60000 ms.
  bool Wartet(const char* hinweis) {
    return qubtest::waitFor([&] { return form_->bstart->toolTip() == QString::fromUtf8(hinweis); },
                            60000);
  }
  // The core's log and the error file, appended to failure messages.
  std::string Log() { return lesen(Tempverzeichnis + "/kern.log") + lesen(PfadTErr); }
};

TEST_F(EbenenLauf, SchieberUndGraphenFolgenDenGruppen) {
  // The program holds three times at "repeat until ablauf_start": before the loop, after the fifth
  // pass (n = 5) and at the end. Each of the ten passes outputs n and the slider value a.
  const qubtest::Zeilen programm = {"n = 0",
                                    "repeat until ablauf_start",
                                    "for i = 1 to 10 do",
                                    "begin",
                                    "  n = n + 1",
                                    "  a = schieber(h)",
                                    "  Ausgabe(n, a)",
                                    "  if n = 5 then repeat until ablauf_start",
                                    "end",
                                    "repeat until ablauf_start"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("n", "", "0", "10", "", "0", "10", "0"),
                 qubtest::datZeile("a", "", "0", "10", "", "0", "10", "0")}));
  // The graph file holds one record of four 20-character fields.
  qubtest::writeFile(PfadGrafDat, qubtest::crlf({qubtest::f20("n") + qubtest::f20("n") +
                                                 qubtest::f20("Punkte") + qubtest::f20("rot")}));
  Tgedit* f = Ausgabefenster();
  TGeditAblauf& a = f->Ablauf();
  // Groups 1 and 2 follow the existing group 0, matching the Gruppe values given to the slider and
  // the graph below.
  a.Gruppen.Hinzufuegen(new TElementgruppe("Regler"));
  a.Gruppen.Hinzufuegen(new TElementgruppe("Graph"));
  auto* ohneRegler = new TEbene("Ohne Regler");
  // Sichtbar is indexed by group, so this layer hides only group 1, the slider's.
  ohneRegler->Sichtbar = {1, 0, 1};
  a.Ebenen.Hinzufuegen(ohneRegler);
  a.Ebenen.ElementAls<TEbene>(0)->Sichtbar = {1, 1, 1};
  auto* h =
      new TSchieber({10, 10}, {160, 67}, FarbeSchwarz, FarbeWeiss, false, f, utSchieber, true);
  h->Variable = "h";
  h->Gruppe = 1;
  // The slider's bar widget is set up and shown, so its isHidden state shows what the layer did.
  SchieberleisteEinrichten(h->Leiste, f, h, utSchieber, 1, h->LeisteLinks, h->LeisteOben,
                           h->LeisteBreite, h->LeisteHoehe);
  h->Leiste->show();
  f->Elemente().Hinzufuegen(h);
  auto* graph = new TGraphenfenster({200, 20}, {420, 220}, FarbeSchwarz, FarbeWeiss, false, f);
  graph->Gruppe = 2;
  f->Elemente().Hinzufuegen(graph);
  Tebenenform& ebenen = *Ebenenfenster(*form_);
  // The form's lists are filled from the groups and layers before the run starts.
  ebenen.Aktualisieren();

  form_->mstart_modellClick();
  ASSERT_TRUE(Wartet("Ablauf starten")) << Log();
  // Enter in the output window lets the program leave its first hold.
  QTest::keyClick(f, Qt::Key_Return);
  ASSERT_TRUE(Wartet("Ablauf neu starten")) << Log();
  ASSERT_NE(KernFenster, 0u);

  // Choosing layer 1 hides the slider bar and puts the layer's name into the combo box.
  EbeneGewaehlt(*form_, 1);
  EXPECT_TRUE(h->Leiste->isHidden());
  EXPECT_EQ(ebenen.cebenengruppe->currentText().toStdString(), "Ohne Regler");
  EbeneGewaehlt(*form_, 0);
  EXPECT_FALSE(h->Leiste->isHidden());

  const struct { bool aktualisieren; } faelle[] = {{true}, {false}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.aktualisieren);
    form_->Menueleiste->Modell().Punkt("mGraphendatenimmeraktualisieren").checked =
        fall.aktualisieren;
    // Item 2 is the "Graph" group; unchecking and checking it again shows the group anew, which
    // draws the graph data.
    ebenen.cebenen->item(2)->setCheckState(Qt::Unchecked);
    neuGezeichnet.clear();
    ebenen.cebenen->item(2)->setCheckState(Qt::Checked);
    ASSERT_FALSE(neuGezeichnet.empty());
    EXPECT_EQ(std::count(neuGezeichnet.begin(), neuGezeichnet.end(), true) > 0, fall.aktualisieren);
    // After drawing, the flag is back to false.
    EXPECT_FALSE(GraphdatenNeuZeichnen);
  }

  // Keys typed in the form steer the run once each: a blank pauses and continues without
  // ticking a group, Enter lets the program leave its hold.
  ebenen.cebenen->setCurrentRow(1);
  QTest::keyClick(ebenen.cebenen, Qt::Key_Space);
  EXPECT_TRUE(form_->KnopfUnten("bpause"));
  EXPECT_EQ(ebenen.cebenen->item(1)->checkState(), Qt::Checked);
  QTest::keyClick(ebenen.cebenen, Qt::Key_Space);
  EXPECT_FALSE(form_->KnopfUnten("bpause"));
  // Enter in the combo's edit field releases the hold after the fifth pass; the run then writes
  // all ten value rows.
  QTest::keyClick(ebenen.cebenengruppe->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(qubtest::waitFor([] { return qubtest::werteZeilen(2).size() == 10; }, 60000))
      << Log();

  // Escape ends the run; the wait holds until the core is neither running nor has a process.
  QTest::keyClick(f, Qt::Key_Escape);
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->KernLaeuft && !form_->KernProzess; }, 30000))
      << Log();
}

}  // namespace
}  // namespace qubra
