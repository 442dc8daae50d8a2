// A project saved after a real run, from a maximised main window, opened in a fresh main window
// of a new session and saved again: only the preview differs, and an unchanged project opened
// and saved once more is the same, byte for byte.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/projektbefehlsanbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/zeigerinstrument.h"
#include "qubra/project/projektbefehle.h"
#include "qubra/project/projektsatz.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::datZeile;
using qubtest::f20;

// Equal files, or the ranges in which they differ.
::testing::AssertionResult Gleich(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  std::ostringstream s;
  s << "sizes " << a.size() << " and " << b.size() << "; differing at";
  int bereiche = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()) && bereiche < 12; ++i) {
    if (a[i] == b[i]) continue;
    std::size_t j = i;
    while (j < std::min(a.size(), b.size()) && a[j] != b[j]) ++j;
    s << " " << i << "-" << j - 1;
    ++bereiche;
    i = j;
  }
  return ::testing::AssertionFailure() << s.str();
}

std::uint32_t U32(const std::string& b, std::size_t o) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[o + i]);
  return v;
}

// Where the preview picture's item begins: the item after the remarks.
std::size_t VorschauStelle(const std::string& bytes) {
  std::size_t pos = U32(bytes, 44 + einstellung::Bemerkungsposition);
  pos = (pos + 3) & ~std::size_t{3};
  pos += 4 + U32(bytes, pos);
  return (pos + 3) & ~std::size_t{3};
}

const qubtest::Zeilen kFall = {"x = 50",
                               "y = 0",
                               "v = 0",
                               "t = 0",
                               "for i = 1 to 60 do",
                               "begin",
                               "  k = schieber(k)",
                               "  t = t + 0.05",
                               "  v = v - 9.81 * 0.05",
                               "  y = y - v * 0.05",
                               "  x = x + 0.5",
                               "  Ausgabe(t, x, y, v, k)",
                               "end"};

class ProjektdateiLauf : public qubtest::GestartetesHauptfenster {
 protected:
  void OrdnerEinrichten() override { qubtest::laufumgebungEinrichten(); }
  void SetUp() override {
    if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    werte_ = std::make_unique<TAusgabeWerte>(true);
    verzeichnis_ = std::make_unique<TAusgabeWerte>(false);
    Ausgabewerte = werte_.get();
    Ausgabeverzeichnis = verzeichnis_.get();
    GestartetesHauptfenster::SetUp();
    befehle_ = &ProjektbefehleVerbinden(*form_);
  }
  void TearDown() override {
    if (form_ && form_->KernProzess && form_->KernProzess->running()) form_->KernProzess->kill();
    GestartetesHauptfenster::TearDown();
    Ausgabewerte = Ausgabeverzeichnis = nullptr;
  }

  // The program ends: the windows go, the temp folder is emptied. Then a new one starts.
  void NeuStarten() {
    form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    TempverzeichnisLeeren();
    AnimationselementGlobaleZuruecksetzen();
    werte_ = std::make_unique<TAusgabeWerte>(true);
    verzeichnis_ = std::make_unique<TAusgabeWerte>(false);
    Ausgabewerte = werte_.get();
    Ausgabeverzeichnis = verzeichnis_.get();
    form_ = std::make_unique<Tqubraform>();
    ProgrammteileAnbinden(*form_);
    form_->resize(groesse_);
    form_->show();
    ASSERT_TRUE(qubtest::waitFor([this] { return form_->ErsteAktivierungErledigt; }));
    befehle_ = &ProjektbefehleVerbinden(*form_);
  }

  TProjektbefehle* befehle_ = nullptr;
  std::unique_ptr<TAusgabeWerte> werte_, verzeichnis_;
};

TEST_F(ProjektdateiLauf, OpenedInANewSessionAndSavedAgainKeepsItsBytes) {
  ASSERT_TRUE(
      qubtest::LaufdateienSchreiben(kFall, {datZeile("t", "", "0", "3", "", "0", "3", "0"),
                                            datZeile("x", "", "0", "100", "", "0", "100", "0"),
                                            datZeile("y", "", "0", "20", "", "0", "20", "0"),
                                            datZeile("v", "", "-30", "0", "", "-30", "0", "0"),
                                            datZeile("k", "", "0", "10", "", "0", "10", "0")}));
  qubtest::writeFile(PfadGrafDat,
                     qubtest::crlf({f20("t") + f20("v") + f20("Linien") + f20("rot")}));
  verzeichnis_->NeuLaden();

  // The start's empty output window holds the scene.
  ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
  auto* f = form_->AusgabefensterListe.ElementAls<Tgedit>(0);
  f->parentWidget()->setGeometry(30, 20, 640, 480);
  auto* kreis = new TKreis({50, 100}, {60, 100}, FarbeRot, FarbeWeiss, false, f);
  kreis->Name = "Kreis";
  kreis->VerbindungP1->Art = vaAbsolut;
  kreis->VerbindungP1->XVariable = "x";
  kreis->VerbindungP1->YVariable = "y";
  kreis->VerbindungP1->AutoNullpunkt = 1;
  kreis->VerbindungP2->Art = vaKonstForm;
  kreis->ImBildhintergrund = 0;
  f->Elemente().Hinzufuegen(kreis);
  auto* graph = new TGraphenfenster({300, 20}, {600, 220}, FarbeSchwarz, FarbeWeiss, false, f);
  graph->Name = "Graph";
  f->Elemente().Hinzufuegen(graph);
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = graph->Verwenden[1] = 1;
  auto* schieber =
      new TSchieber({20, 300}, {170, 357}, FarbeSchwarz, FarbeWeiss, false, f, utSchieber, true);
  schieber->Name = "Schieber";
  schieber->Variable = "k";
  SchieberleisteEinrichten(schieber->Leiste, f, schieber, utSchieber, 1, schieber->LeisteLinks,
                           schieber->LeisteOben, schieber->LeisteBreite, schieber->LeisteHoehe);
  schieber->Leiste->show();
  schieber->Leiste->setValue(30);
  f->Elemente().Hinzufuegen(schieber);
  auto* zeiger = new TZeigerinstrument({300, 260}, {500, 360}, FarbeSchwarz, FarbeWeiss, false, f);
  zeiger->Name = "Zeiger";
  zeiger->Variable = zeiger->VariablenText = "y";
  zeiger->VariablenIndex = VariablenNummer("y");
  f->Elemente().Hinzufuegen(zeiger);
  auto* skala = new TSkala({20, 380}, {300, 420}, FarbeSchwarz, FarbeWeiss, false, f);
  skala->Name = "Skala";
  skala->Bezugsname = "Kreis";
  f->Elemente().Hinzufuegen(skala);
  // Drawn and with their reference points as the elements' dialogs leave them.
  for (int i = 0; i < f->Elemente().Anzahl(); ++i)
    f->Elemente().ElementAls<TAnimationselement>(i)->RelNullpunkteNachfuehren();
  f->Ablauf().NeuZeichnen();

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;
  ASSERT_NE(kreis->P1, (TPunkt{50, 100}));

  // Maximised: the project stores the normal bounds.
  form_->showMaximized();
  ASSERT_TRUE(qubtest::waitFor([&] { return form_->isMaximized() && form_->size() != groesse_; }));
  // The run's rows are not part of the project: an opened project's graph has none to replot,
  // and its redraw without a running program starts a new segment. So it is shown here.
  std::filesystem::remove(PfadValues);
  f->Ablauf().NeuZeichnen();
  QApplication::processEvents();
  const std::string pfad = qubtest::makeTempDir("projekte") + "/fall.prj";
  form_->Projektpfad = pfad;
  form_->Projektdateiname = "fall.prj";
  ProjektGeaendert = true;
  ASSERT_TRUE(befehle_->Speichern());
  const std::string nachDemLauf = qubtest::lesen(pfad);
  ASSERT_FALSE(nachDemLauf.empty());

  // Opened in a new session and saved, twice.
  std::string gespeichert[2];
  for (std::string& bytes : gespeichert) {
    NeuStarten();
    if (HasFatalFailure()) return;
    ui::Script::clear();
    befehle_->OeffnenAusUebergabe(pfad);
    ASSERT_EQ(form_->Projektpfad, pfad);
    ASSERT_EQ(form_->AusgabefensterListe.Anzahl(), 1);
    EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
    EXPECT_TRUE(form_->isMaximized());
    QApplication::processEvents();
    ProjektGeaendert = true;
    ASSERT_TRUE(befehle_->Speichern());
    bytes = qubtest::lesen(pfad);
  }
  // Only the preview differs from the file saved after the run: the window showed the curve
  // the run plotted and the pointer at the run's last value, neither of which is stored.
  const std::size_t vorschau = VorschauStelle(nachDemLauf);
  ASSERT_EQ(vorschau, VorschauStelle(gespeichert[0]));
  EXPECT_TRUE(Gleich(nachDemLauf.substr(0, 32) + nachDemLauf.substr(36, vorschau - 36),
                     gespeichert[0].substr(0, 32) + gespeichert[0].substr(36, vorschau - 36)));
  // An unchanged project opened and saved again is the same, byte for byte.
  EXPECT_TRUE(Gleich(gespeichert[1], gespeichert[0]));
}

}  // namespace
}  // namespace qubra
