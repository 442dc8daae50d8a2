// A real core program started by run control: every output window is prepared for the run
// (bindings, range table, background) before its first animation step, and its elements follow
// the data rows.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/main/programstate.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::lesen;

// An output window that notes what its first step finds.
class Beobachtet : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    if (schritte++ == 0) {
      auto* kreis = Elemente().ElementAls<TAnimationselement>(1);
      gebunden = kreis->VerbindungP1->XWertZeiger != nullptr;
      laeuft = Ablauf().Laeuft;
      rechteckImHintergrund = (Ablauf().Hintergrundbitmap.pixel(220, 30) & 0xFFFFFF) == 0;
      tabelle = Ablauf().Variablenanzahl;
    }
    Tgedit::Animationsschritt();
  }
  int schritte = 0;
  bool gebunden = false, rechteckImHintergrund = false;
  int laeuft = -1, tabelle = -1;
};

class GeditLauf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    ui::Script::activate();
    ui::Script::clear();
    qubtest::laufumgebungEinrichten();
    ProjektwechselLaeuft = false;
    msg::attachToQtEventLoop();
    werte_ = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = werte_.get();
    form_ = std::make_unique<Tqubraform>();
    form_->resize(900, 700);
    form_->show();
    AusgabefensterAnbinden(*form_);
    Editiermodus = true;
  }
  void TearDown() override {
    if (form_ && form_->KernProzess && form_->KernProzess->running()) form_->KernProzess->kill();
    if (form_) form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    msg::detachFromQtEventLoop();
    Ausgabewerte = nullptr;
    AnimationselementGlobaleZuruecksetzen();
  }

  std::unique_ptr<TAusgabeWerte> werte_;
  std::unique_ptr<Tqubraform> form_;
};

TEST_F(GeditLauf, FensterVorDemErstenSchrittVorbereitet) {
  const qubtest::Zeilen programm = {
      "y = 3", "x = 0", "for i = 1 to 20 do", "begin", "  x = x + 2", "  Ausgabe(x, y)", "end"};
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  const std::string kopf = crlf({"Standard", "Alternative 1", "Alternative 2", "1"});
  const std::string x = datZeile("x", "", "0", "100", "", "0", "100", "0");
  const std::string y = datZeile("y", "", "0", "10", "", "0", "10", "0");
  qubtest::writeFile(PfadTempDat, kopf + crlf({x, x, x, y, y, y}));
  AusgabevariablenErmitteln();
  ASSERT_TRUE(ArbeitslisteSchreiben());

  form_->Bildzwischenspeicher = true;
  auto* f = new Beobachtet(*form_);
  f->parentWidget()->show();
  QApplication::processEvents();
  f->Elemente().Hinzufuegen(
      new TRechteckelement({200, 20}, {240, 40}, FarbeSchwarz, FarbeSchwarz, false, f));
  auto* kreis = new TKreis({50, 100}, {60, 100}, FarbeRot, FarbeWeiss, false, f);
  kreis->VerbindungP1->Art = vaAbsolut;
  kreis->VerbindungP1->XVariable = "x";
  kreis->VerbindungP1->YVariable = "y";
  kreis->VerbindungP2->Art = vaKonstForm;
  kreis->ImBildhintergrund = 0;
  f->Elemente().Hinzufuegen(kreis);

  form_->mstart_modellClick();
  ASSERT_TRUE(
      qubtest::waitFor([&] { return f->schritte > 0 || !ui::Script::boxes().empty(); }, 30000))
      << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
  ASSERT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->KernLaeuft && !form_->KernProzess; }, 30000))
      << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
  ASSERT_GE(f->schritte, 20);
  EXPECT_TRUE(f->gebunden);
  EXPECT_EQ(f->laeuft, 1);
  EXPECT_TRUE(f->rechteckImHintergrund);
  EXPECT_EQ(f->tabelle, 2);
  EXPECT_NE(kreis->P1, (TPunkt{50, 100}));
  EXPECT_EQ(kreis->P1Start, (TPunkt{50, 100}));
  EXPECT_FALSE(Editiermodus);
  EXPECT_FALSE(ElementzeichnenAussetzen);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

}  // namespace
}  // namespace qubra
