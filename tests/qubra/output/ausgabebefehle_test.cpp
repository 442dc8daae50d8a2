// The main window's commands on output windows, driven on the real main window by keys, items and
// tool buttons: which window runs what, and how often.
#include "qubra/output/ausgabebefehle.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <map>
#include <string>
#include <vector>

#include "qubra/base/menuezustand.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/schieberleiste.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

// An output window that counts the operations the main window's commands run on it. The
// operations that open dialogs are only counted.
class Zaehlfenster : public Tgedit {
 public:
  using Tgedit::Tgedit;
  std::map<std::string, int> weitergaben;  // the forwarded operations
  int editierenEin = 0, editiermodusBeginnen = 0, tabelleLaden = 0, videos = 0;

  void ElementeLoeschen() override {
    ++weitergaben["ElementeLoeschen"];
    Tgedit::ElementeLoeschen();
  }
  void ElementeAusschneiden() override {
    ++weitergaben["ElementeAusschneiden"];
    Tgedit::ElementeAusschneiden();
  }
  void ElementeKopieren() override {
    ++weitergaben["ElementeKopieren"];
    Tgedit::ElementeKopieren();
  }
  void ElementeEinfuegen() override {
    ++weitergaben["ElementeEinfuegen"];
    Tgedit::ElementeEinfuegen();
  }
  void Neuzeichnen() override {
    ++weitergaben["Neuzeichnen"];
    Tgedit::Neuzeichnen();
  }
  void AusgabefensterOptionen() override { ++weitergaben["AusgabefensterOptionen"]; }
  void HintergrundbildExportieren() override { ++weitergaben["HintergrundbildExportieren"]; }
  void EditierenEinschalten() override {
    ++editierenEin;
    Tgedit::EditierenEinschalten();
  }
  void ElementeEditiermodusBeginnen() override {
    ++editiermodusBeginnen;
    Tgedit::ElementeEditiermodusBeginnen();
  }
  void BereichstabelleLaden() override {
    ++tabelleLaden;
    Tgedit::BereichstabelleLaden();
  }
  void VideosZuruecksetzen() override {
    ++videos;
    Tgedit::VideosZuruecksetzen();
  }
  int Weitergaben() const {
    int n = 0;
    for (const auto& [name, anzahl] : weitergaben) n += anzahl;
    return n;
  }
};

class Ausgabebefehle : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Gitter = {};
    Editierfixture::SetUp();
  }
  void TearDown() override {
    KernFenster = 0;
    Editierfixture::TearDown();
    Gitter = {};
  }

  TMenuemodell& Modell() { return form->Menueleiste->Modell(); }
  QAction* Aktion(const char* name) { return form->Menueleiste->Aktion(name); }

  Zaehlfenster* Zaehlend() {
    auto* f = new Zaehlfenster(*form);
    f->parentWidget()->show();
    QApplication::processEvents();
    return f;
  }
  // Makes the window the active child; its activation builds its menu bar.
  void Aktivieren(Tgedit* f) {
    form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    QApplication::processEvents();
    ASSERT_EQ(form->AktivesAusgabefenster, form->AusgabefensterListe.IndexVon(f));
    form->UpdateMenuItems();
  }
  // Two windows with an element each, the first one active, its element selected and a copy on
  // the clipboard: every editing item is open.
  std::vector<Zaehlfenster*> ZweiFenster() {
    Zaehlfenster* a = Zaehlend();
    Zaehlfenster* b = Zaehlend();
    Neu(*a, {10, 10}, {40, 40}, "A");
    Neu(*b, {10, 10}, {40, 40}, "B");
    An(*a, 0)->Ausgewaehlt = 1;
    a->Tgedit::ElementeKopieren();
    Aktivieren(a);
    return {a, b};
  }
  // Triggers an item directly, also when it is disabled.
  void Direkt(const char* name) {
    QAction* a = Aktion(name);
    a->setEnabled(true);
    a->trigger();
  }

  static constexpr const char* kWeitergaben[] = {"mLoeschen_Ausgaben",
                                                 "mAusschneiden2",
                                                 "mKopieren2",
                                                 "mEinfuegen2",
                                                 "mNeuzeichnen",
                                                 "mNeuzeichnen_runtime",
                                                 "mAusgabefensterOptionen",
                                                 "mHintergrundbildexportieren"};
};

// Each key, item and tool button runs its operation once, on the active window only.
TEST_F(Ausgabebefehle, ErreichenDasAktiveFensterEinmal) {
  enum Weg { Taste, Punkt, Knopf };
  struct Fall {
    bool entwicklung;
    Weg weg;
    const char* was;  // key sequence, item or button
    const char* operation;
  };
  const Fall faelle[] = {
      {true, Taste, "Del", "ElementeLoeschen"},
      {true, Taste, "Ctrl+X", "ElementeAusschneiden"},
      {true, Taste, "Ctrl+C", "ElementeKopieren"},
      {true, Taste, "Ctrl+V", "ElementeEinfuegen"},
      {true, Taste, "F3", "Neuzeichnen"},
      {false, Taste, "F3", "Neuzeichnen"},
      {true, Punkt, "mLoeschen_Ausgaben", "ElementeLoeschen"},
      {true, Punkt, "mAusgabefensterOptionen", "AusgabefensterOptionen"},
      {true, Punkt, "mHintergrundbildexportieren", "HintergrundbildExportieren"},
      {true, Knopf, "bausschneiden", "ElementeAusschneiden"},
      {true, Knopf, "bkopieren", "ElementeKopieren"},
      {true, Knopf, "beinfuegen", "ElementeEinfuegen"},
  };
  for (const Fall& c : faelle) {
    SCOPED_TRACE(std::string(c.was) + (c.entwicklung ? " D" : " S"));
    form->Entwicklungsmodus = c.entwicklung;
    const std::vector<Zaehlfenster*> f = ZweiFenster();
    switch (c.weg) {
      case Taste:
        QTest::keySequence(form.get(), QKeySequence(QString::fromLatin1(c.was)));
        break;
      case Punkt:
        Aktion(c.was)->trigger();
        break;
      case Knopf: {
        auto* b = form->findChild<QToolButton*>(QString::fromLatin1(c.was));
        ASSERT_TRUE(b && b->isEnabled());
        b->click();
        break;
      }
    }
    EXPECT_EQ(f[0]->weitergaben[c.operation], 1);
    EXPECT_EQ(f[0]->Weitergaben(), 1);
    EXPECT_EQ(f[1]->Weitergaben(), 0);
    for (Zaehlfenster* x : f) Schliessen(x);
  }
}

// Without an active output window, with the program editor active, during a pick or a run the
// forwarded commands do nothing, even when run directly; the editor's tool button copies text.
TEST_F(Ausgabebefehle, NichtsOhneAktivesFenster) {
  // No output window at all: nothing to run, nothing breaks.
  for (const char* p : kWeitergaben) Direkt(p);

  const std::vector<Zaehlfenster*> f = ZweiFenster();
  form->AktivesAusgabefenster = -1;
  for (const char* p : kWeitergaben) Direkt(p);
  form->AktivesAusgabefenster = 0;
  EXPECT_EQ(f[0]->Weitergaben() + f[1]->Weitergaben(), 0);

  form->Auswahlmodus = 1;
  for (const char* p : kWeitergaben) Direkt(p);
  form->Auswahlmodus = 0;
  EXPECT_EQ(f[0]->Weitergaben() + f[1]->Weitergaben(), 0);

  // During a run only the immediate-start mode's redraw acts.
  KernFenster = 0x4711;
  for (const char* p : kWeitergaben) Direkt(p);
  KernFenster = 0;
  EXPECT_EQ(f[0]->weitergaben["Neuzeichnen"], 1);
  EXPECT_EQ(f[0]->Weitergaben() + f[1]->Weitergaben(), 1);

  // The program editor's bar: the keys and buttons reach the editor's items.
  auto* editor = new QWidget;
  FensterartSetzen(editor, FensterartEditor);
  QMdiSubWindow* sub = form->mdiArea()->addSubWindow(editor);
  sub->show();
  form->mdiArea()->setActiveSubWindow(sub);
  form->MenueleisteAufbauen(FensterartEditor);
  form->UpdateMenuItems();
  int editorKopien = 0;
  QObject::connect(Aktion("mKopieren1"), &QAction::triggered, [&] { ++editorKopien; });
  for (const char* k : {"Del", "Ctrl+X", "Ctrl+C", "Ctrl+V", "F3", "Shift+Del", "Ctrl+Ins"})
    QTest::keySequence(form.get(), QKeySequence(QString::fromLatin1(k)));
  EXPECT_EQ(editorKopien, 1);
  auto* b = form->findChild<QToolButton*>(QStringLiteral("bkopieren"));
  ASSERT_TRUE(b->isEnabled());
  b->click();
  EXPECT_EQ(editorKopien, 2);
  EXPECT_EQ(f[0]->Weitergaben() + f[1]->Weitergaben(), 1);
  delete sub;

  // A minimised active window redraws without harm.
  f[0]->parentWidget()->showMinimized();
  QApplication::processEvents();
  form->AktivesAusgabefenster = 0;
  Direkt("mNeuzeichnen");
  EXPECT_EQ(f[0]->weitergaben["Neuzeichnen"], 2);
}

// A slider pasted by the keys gets a control of its own in the window it is pasted into.
TEST_F(Ausgabebefehle, EingefuegterSchieberBehaeltSeineLeiste) {
  Zaehlfenster* f = Zaehlend();
  auto* s =
      new TSchieber({10, 10}, {160, 67}, FarbeSchwarz, FarbeWeiss, false, f, utSchieber, true);
  s->Variable = "v";
  SchieberleisteEinrichten(s->Leiste, f, s, utSchieber, 1, 15, 25, 140, 15);
  s->Leiste->setValue(30);
  s->Leiste->show();
  f->Elemente().Hinzufuegen(s);
  s->Ausgewaehlt = 1;
  Aktivieren(f);
  QTest::keySequence(form.get(), QKeySequence(QStringLiteral("Ctrl+C")));
  form->UpdateMenuItems();
  QTest::keySequence(form.get(), QKeySequence(QStringLiteral("Ctrl+V")));
  ASSERT_EQ(f->Elementanzahl(), 2);
  auto* k = dynamic_cast<TSchieber*>(f->Elemente().Element(1));
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->Leiste);
  EXPECT_NE(k->Leiste, s->Leiste.data());
  EXPECT_EQ(k->Leiste->parentWidget(), f);
  EXPECT_EQ(k->Leiste->value(), 30);
  EXPECT_TRUE(k->Leiste->isVisible());
  ASSERT_TRUE(s->Leiste);
  EXPECT_TRUE(s->Leiste->isVisible());
}

// "Gi&tter anzeigen" twice gives the former state and two redraws of every window; its tool
// button sets the grid to its pressed state.
TEST_F(Ausgabebefehle, GitterZweimalGibtDenAltenZustand) {
  const std::vector<Zaehlfenster*> f = ZweiFenster();
  for (const bool vorher : {false, true}) {
    SCOPED_TRACE(vorher);
    Gitter.Anzeigen = vorher;
    form->UpdateMenuItems();
    for (Zaehlfenster* x : f) x->weitergaben.clear();
    ASSERT_TRUE(Aktion("mGitteranzeigen")->isEnabled());
    Aktion("mGitteranzeigen")->trigger();
    EXPECT_EQ(Gitter.Anzeigen, !vorher);
    EXPECT_EQ(Aktion("mGitteranzeigen")->isChecked(), !vorher);
    auto* knopf = form->findChild<QToolButton*>(QStringLiteral("bgitteranzeigen"));
    EXPECT_EQ(knopf->isChecked(), !vorher);
    Aktion("mGitteranzeigen")->trigger();
    EXPECT_EQ(Gitter.Anzeigen, vorher);
    for (Zaehlfenster* x : f) EXPECT_EQ(x->weitergaben["Neuzeichnen"], 2);

    knopf->click();
    EXPECT_EQ(Gitter.Anzeigen, !vorher);
    EXPECT_EQ(knopf->isChecked(), !vorher);
    for (Zaehlfenster* x : f) EXPECT_EQ(x->weitergaben["Neuzeichnen"], 3);
  }
  // Called during a pick or a run it does nothing.
  for (const std::uint32_t kern : {0u, 0x4711u}) {
    form->Auswahlmodus = kern ? 0 : 1;
    KernFenster = kern;
    const bool vorher = Gitter.Anzeigen;
    Direkt("mGitteranzeigen");
    EXPECT_EQ(Gitter.Anzeigen, vorher);
  }
  form->Auswahlmodus = 0;
  KernFenster = 0;
  int dialoge = 0;
  Ausgabebefehlsdienste.GitterdialogZeigen = [&] { ++dialoge; };
  Aktion("mGitterEigenschaften")->trigger();
  EXPECT_EQ(dialoge, 1);
}

// The graph-data options' check marks: drawing toggles both of its items; the storage dialog's
// option checks them when it turns on and leaves them when it turns off.
TEST_F(Ausgabebefehle, GraphendatenHaken) {
  struct Fall {
    bool zeichnen, ablage;
    // after switching the storage dialog's option
    bool zeichnenDanach;
  };
  const Fall faelle[] = {
      {false, false, true}, {true, false, true}, {false, true, false}, {true, true, true}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(std::to_string(c.zeichnen) + std::to_string(c.ablage));
    TMenuemodell m;
    m.Punkt("mgraphendatenimmerzeichnen").checked = c.zeichnen;
    m.Punkt("mGraphendatenimmerzeichnen_runtime").checked = c.zeichnen;
    bool ablage = c.ablage;
    m.Punkt("mdialogfuergraphikdatenablage").checked = ablage;
    GraphikdatenablageUmschalten(m, ablage);
    EXPECT_EQ(ablage, !c.ablage);
    EXPECT_EQ(m.Punkt("mdialogfuergraphikdatenablage").checked, !c.ablage);
    EXPECT_EQ(m.Punkt("mgraphendatenimmerzeichnen").checked, c.zeichnenDanach);
    EXPECT_EQ(m.Punkt("mGraphendatenimmerzeichnen_runtime").checked, c.zeichnenDanach);

    GraphendatenImmerZeichnenUmschalten(m);
    EXPECT_EQ(m.Punkt("mgraphendatenimmerzeichnen").checked, !c.zeichnenDanach);
    EXPECT_EQ(m.Punkt("mGraphendatenimmerzeichnen_runtime").checked, !c.zeichnenDanach);
  }
  TMenuemodell m;
  ASSERT_TRUE(m.Punkt("mGraphendatenimmeraktualisieren").checked);
  GraphendatenImmerAktualisierenUmschalten(m);
  EXPECT_FALSE(m.Punkt("mGraphendatenimmeraktualisieren").checked);
  GraphendatenImmerAktualisierenUmschalten(m);
  EXPECT_TRUE(m.Punkt("mGraphendatenimmeraktualisieren").checked);
}

// The items on the main window: either drawing item checks both and redraws every window; the
// storage dialog's item sets what the run start reads.
TEST_F(Ausgabebefehle, GraphendatenpunkteAmHauptfenster) {
  const std::vector<Zaehlfenster*> f = ZweiFenster();
  AblagedialogZeigen = false;
  Aktion("mGraphendatenimmerzeichnen_runtime")->trigger();
  EXPECT_TRUE(Aktion("mgraphendatenimmerzeichnen")->isChecked());
  EXPECT_TRUE(Aktion("mGraphendatenimmerzeichnen_runtime")->isChecked());
  for (Zaehlfenster* x : f) EXPECT_EQ(x->weitergaben["Neuzeichnen"], 1);
  Aktion("mgraphendatenimmerzeichnen")->trigger();
  EXPECT_FALSE(Aktion("mGraphendatenimmerzeichnen_runtime")->isChecked());

  Aktion("mdialogfuergraphikdatenablage")->trigger();
  EXPECT_TRUE(AblagedialogZeigen);
  EXPECT_TRUE(Aktion("mdialogfuergraphikdatenablage")->isChecked());
  EXPECT_TRUE(Aktion("mgraphendatenimmerzeichnen")->isChecked());
  Aktion("mdialogfuergraphikdatenablage")->trigger();
  EXPECT_FALSE(AblagedialogZeigen);
  EXPECT_FALSE(Aktion("mdialogfuergraphikdatenablage")->isChecked());
  EXPECT_TRUE(Aktion("mgraphendatenimmerzeichnen")->isChecked());

  Aktion("mGraphendatenimmeraktualisieren")->trigger();
  EXPECT_FALSE(Aktion("mGraphendatenimmeraktualisieren")->isChecked());
}

// Ctrl+E after a project was opened: the elements of every window begin edit mode once, the
// project counts as changed and no longer fresh; every window reloads its range table. A
// second press does nothing.
TEST_F(Ausgabebefehle, EditierenNachDemOeffnen) {
  const std::vector<Zaehlfenster*> f = ZweiFenster();
  Editiermodus = false;
  ProjektGeaendert = false;
  GraphdatenNeuZeichnen = true;
  form->ProjektFrischGeladen = true;
  form->UpdateMenuItems();
  ASSERT_TRUE(Aktion("mEditieren_gr")->isEnabled());
  for (int i = 0; i < 2; ++i)
    QTest::keySequence(form.get(), QKeySequence(QStringLiteral("Ctrl+E")));
  EXPECT_TRUE(Editiermodus);
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_FALSE(GraphdatenNeuZeichnen);
  EXPECT_FALSE(form->ProjektFrischGeladen);
  for (Zaehlfenster* x : f) {
    EXPECT_EQ(x->editiermodusBeginnen, 1);
    EXPECT_EQ(x->tabelleLaden, 1);
    EXPECT_EQ(x->videos, 1);
    EXPECT_EQ(x->editierenEin, 0);
  }
  EXPECT_FALSE(Aktion("mEditieren_gr")->isEnabled());

  // Without a fresh project the elements keep their state.
  Editiermodus = false;
  Direkt("mEditieren_gr");
  for (Zaehlfenster* x : f) {
    EXPECT_EQ(x->editiermodusBeginnen, 1);
    EXPECT_EQ(x->tabelleLaden, 2);
  }
  // During a pick or a run it does nothing.
  Editiermodus = false;
  form->Auswahlmodus = 1;
  Direkt("mEditieren_gr");
  form->Auswahlmodus = 0;
  KernFenster = 0x4711;
  Direkt("mEditieren_gr");
  KernFenster = 0;
  EXPECT_FALSE(Editiermodus);
  EXPECT_EQ(f[0]->tabelleLaden, 2);
}

// Ctrl+Shift+E with the outputs menu's command disabled switches only the windows not in edit
// mode, once; in immediate-start mode it goes back to the development mode first.
TEST_F(Ausgabebefehle, EditierenSchaltetNurFensterAusserhalbDesEditiermodus) {
  const std::vector<Zaehlfenster*> f = ZweiFenster();
  f[1]->EditiermodusVerlassen();
  f[1]->Ablauf().Laeuft = 1;
  Aktivieren(f[1]);
  ASSERT_TRUE(Editiermodus);
  ASSERT_TRUE(Aktion("mEditieren")->isEnabled());
  int entwicklung = 0;
  form->Ablaufdienste.ZumEntwicklungsModus = [&] {
    ++entwicklung;
    form->Entwicklungsmodus = true;
  };
  for (int i = 0; i < 2; ++i)
    QTest::keySequence(form.get(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
  EXPECT_EQ(f[0]->editierenEin, 0);
  EXPECT_EQ(f[1]->editierenEin, 1);
  EXPECT_TRUE(f[1]->ImEditiermodus());
  EXPECT_EQ(f[1]->Ablauf().Laeuft, 0);
  EXPECT_FALSE(ProjektGeaendert);  // the outputs menu's command did not run
  EXPECT_EQ(f[0]->tabelleLaden + f[1]->tabelleLaden, 0);
  EXPECT_EQ(entwicklung, 0);

  form->Entwicklungsmodus = false;
  f[0]->EditiermodusVerlassen();
  Direkt("mEditieren");
  EXPECT_EQ(entwicklung, 1);
  EXPECT_EQ(f[0]->editierenEin, 1);
  EXPECT_EQ(f[1]->editierenEin, 1);
}

}  // namespace
}  // namespace qubra
