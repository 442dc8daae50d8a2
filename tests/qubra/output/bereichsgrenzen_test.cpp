// The range-limits window on a stand-in main window, off screen, with scripted boxes: opening with
// F7, captions and data-set menu, the boxes and the header switch, typing into the grid, the
// data-set commands with their files, commits on every switch away, Cancel, and autoscaling
// done without the window while it is the active one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/schieber.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/autoscalecheckbox.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/frame/hauptfensterattrappe.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"
#include "tests/support/zelleneditor.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;

// Reads a whole file; a missing or unreadable file reads as the empty string, so a comparison with
// the expected text fails instead of throwing.
std::string lesen(const std::string& pfad) { return platform::files::readFile(pfad).value_or(""); }

// A temp.dat line as the window writes it back: bounds also as the manual bounds, flags given.
std::string zeile(const std::string& name, const std::string& bezug, const std::string& unten,
                  const std::string& oben, const std::string& flags = "0",
                  const std::string& links = "", const std::string& rechts = "") {
  // The fifth field, the designation, stays empty, and the manual bounds default to the bounds:
  // zeile("x", "", "0", "10") gives left "0" and right "10" with flags "0".
  return datZeile(name, bezug, unten, oben, "", links.empty() ? unten : links,
                  rechts.empty() ? oben : rechts, flags);
}

// The four header lines of temp.dat: the three set names, then the number of the active set as
// text.
std::vector<std::string> kopf(const std::string& aktiv = "1") {
  return {"Standard", "Alternative 1", "Alternative 2", aktiv};
}

// An output window as the commit sees it: it reloads the range table.
struct Ausgabe : TListenobjekt, TBereichsgrenzenNutzer {
  TBereichstabelle tabelle;
  int uebernahmen = 0;
  void BereichsgrenzenUebernehmen() override {
    ++uebernahmen;
    BereichstabelleFuellen(tabelle);
  }
};

class Bereichsgrenzenfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment comes first and the message pump is attached before any window exists,
    // because the window binding and the menu rely on both.
    qubtest::bereichsumgebungEinrichten();
    platform::messages::attachToQtEventLoop();
    // Fixes the range window's placement so that every test starts from the same size.
    LageBereichsgrenzen = {0, 0, 640, 300, 0};
    form = std::make_unique<qubtest::Hauptfensterattrappe>();
    // Must come before the menu action is triggered, since oeffnen() and
    // BereichsgrenzenfensterVon() depend on this binding.
    BereichsgrenzenfensterAnbinden(*form);
    form->resize(900, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    // Global flags shared by all tests are cleared, so no test sees the menu build locked or the
    // project already changed by an earlier one.
    MenueaufbauGesperrt = false;
    ProjektGeaendert = false;
  }
  void TearDown() override {
    // Entries are removed before the main window is destroyed; some tests register objects that
    // live on their own stack.
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    platform::messages::detachFromQtEventLoop();
  }

  Tbereichsgrenzen* oeffnen() {
    // Opens the window through its menu action, as the F7 key does, and lets creation and
    // activation finish before the window is looked up. The result is null if no window came up,
    // so callers assert on it.
    aktion("mbereichsgrenzen")->trigger();
    QApplication::processEvents();
    return BereichsgrenzenfensterVon(*form);
  }
  QAction* aktion(const char* name) const { return form->Menueleiste->Aktion(name); }
  // Another child window becomes the active one.
  QMdiSubWindow* wegschalten() {
    // The sub-window is added to the MDI area and becomes its child, so the main window's teardown
    // removes it. Making it active deactivates the range window, which commits.
    auto* w = new QWidget;
    QMdiSubWindow* sub = form->mdiArea()->addSubWindow(w);
    sub->resize(200, 100);
    sub->show();
    form->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    return sub;
  }
  void zurueck(Tbereichsgrenzen* f) {
    // The range window's parent widget is its MDI sub-window, and activating that sub-window makes
    // the range window active again.
    form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
    QApplication::processEvents();
  }
  static QString zelle(Tbereichsgrenzen* f, int spalte, int zeile) {
    // Rows are counted from 1 and columns from 0: zelle(f, 3, 1) reads item(0, 3). A cell without
    // an item reads as empty.
    QTableWidgetItem* i = f->sggrenzen->item(zeile - 1, spalte);
    return i ? i->text() : QString();
  }
  // The cell's editor, opened as the user does by moving to the cell.
  static QLineEdit* editor(Tbereichsgrenzen* f, int spalte, int zeile) {
    // Same row and column convention as zelle().
    return qubtest::zellenEditor(f->sggrenzen, zeile - 1, spalte);
  }
  // Holds a copy of temp.dat taken when the window opens. Cancel restores temp.dat from it and
  // then deletes it; if temp.dat was absent at creation, no copy is made.
  static std::string bereichAlt() { return Tempverzeichnis + "/bereich.alt"; }

  std::unique_ptr<qubtest::Hauptfensterattrappe> form;
};

TEST_F(Bereichsgrenzenfenster, NewProjectShowsOneEmptyRowAndNoBox) {
  Tbereichsgrenzen* f = oeffnen();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 1: Standard");
  // A new project shows one empty row across all six columns, and no autoscale box is shown for
  // any variable.
  EXPECT_EQ(f->sggrenzen->rowCount(), 1);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(zelle(f, s, 1), "");
  for (int i = 1; i <= MaxBereichsvariablen; ++i)
    EXPECT_FALSE(f->Autoskalierung[static_cast<std::size_t>(i)]->isVisible()) << i;
  EXPECT_EQ(form->Menueleiste->Modell().Fensterart, FensterartBereichsgrenzen);
  EXPECT_EQ(form->AktivesAusgabefenster, -1);
  // No temp.dat at creation: nothing to restore from.
  EXPECT_FALSE(platform::files::existsIgnoreCase(bereichAlt()));
  // The window has written temp.dat with only the header, and the default set 1 is active.
  EXPECT_EQ(lesen(PfadTempDat), crlf(kopf()));
  // F7 again brings back the same window.
  form->mdiArea()->currentSubWindow()->showMinimized();
  EXPECT_EQ(oeffnen(), f);
  EXPECT_FALSE(form->mdiArea()->currentSubWindow()->isMinimized());
}

// Every header shows its text whole, the autoscale column's bold one 2 pixels in from the
// corner; the buttons too.
TEST_F(Bereichsgrenzenfenster, HeadersAndButtonsShowTheirTextsWhole) {
  Tbereichsgrenzen* f = oeffnen();
  ASSERT_TRUE(f);
  QApplication::processEvents();
  EXPECT_EQ(qubtest::clippedTexts(*f), std::vector<std::string>{});
  // The local QHeaderView named kopf hides the helper kopf() inside this test.
  QHeaderView* kopf = f->sggrenzen->horizontalHeader();
  QFont fett = kopf->font();
  fett.setBold(true);
  const QFontMetrics fm(fett);
  const QString text = f->sggrenzen->horizontalHeaderItem(1)->text();
  EXPECT_EQ(text, QStringLiteral("Autoskal."));
  // The autoscale header is drawn bold, so its section must hold the bold text's advance plus the
  // 2 pixels of indent.
  EXPECT_GE(kopf->sectionSize(1), 2 + fm.horizontalAdvance(text));
  EXPECT_GE(kopf->height(), 2 + fm.height());
}

TEST_F(Bereichsgrenzenfenster, CaptionAndMenuFollowTheActiveSet) {
  // Set 2 is active, so the caption and the menu items refer to "Alternative 1".
  qubtest::writeFile(PfadTempDat, crlf(kopf("2")));
  Tbereichsgrenzen* f = oeffnen();
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 2: Alternative 1");
  EXPECT_EQ(aktion("mw2")->text(), "&2: Alternative 1");
  EXPECT_EQ(aktion("mk1")->text(), "          &1: Standard");
  EXPECT_EQ(aktion("mt3")->text(), "          &3: Alternative 2");
  // The items that target the active set itself are disabled; the items for the other sets stay
  // enabled.
  for (const char* n : {"mw2", "mk2", "mt2"}) EXPECT_FALSE(aktion(n)->isEnabled()) << n;
  for (const char* n : {"mw1", "mk1", "mt3"}) EXPECT_TRUE(aktion(n)->isEnabled()) << n;
  // Switching to set 3 moves the disabled state to the items for set 3 at once.
  aktion("mw3")->trigger();
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 3: Alternative 2");
  EXPECT_FALSE(aktion("mw3")->isEnabled());
  EXPECT_TRUE(aktion("mw2")->isEnabled());
}

TEST_F(Bereichsgrenzenfenster, ExchangingSetOneWithTheActiveThree) {
  // Set 3 is active; x and v each have one line per set, with lower bounds 1, 2 and 3 telling the
  // sets apart.
  std::vector<std::string> d = kopf("3");
  for (const char* n : {"x", "v"})
    for (const char* u : {"1", "2", "3"}) d.push_back(zeile(n, "", u, "9"));
  qubtest::writeFile(PfadTempDat, crlf(d));
  Tbereichsgrenzen* f = oeffnen();
  aktion("mt1")->trigger();
  std::vector<std::string> erwartet = d;
  // Exchanging sets 1 and 3 swaps the names at indices 0 and 2, the x lines at 4 and 6 and the v
  // lines at 7 and 9. The active number at index 3 stays "3".
  for (std::size_t g : {0u, 4u, 7u}) std::swap(erwartet[g], erwartet[g + 2]);
  EXPECT_EQ(lesen(PfadTempDat), crlf(erwartet));
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 3: Standard");
  // Row 1 now shows the lower bound that came from the old set 1.
  EXPECT_EQ(zelle(f, 3, 1), "1");
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(Bereichsgrenzenfenster, LockedBoxAsksAndRightPressUnlocks) {
  // Flag 128 marks a row as locked; the row is given the flag in all three sets.
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({zeile("x", "", "0", "1", "128")}) +
                                      crlf({zeile("x", "", "0", "1", "128")}) +
                                      crlf({zeile("x", "", "0", "1", "128")}));
  Tbereichsgrenzen* f = oeffnen();
  TAutoScaleCheckBox* box = f->Autoskalierung[1];
  ASSERT_TRUE(box->isVisible());
  EXPECT_TRUE(box->Locked());
  // No is queued for the warning, so the first left press leaves autoscaling off.
  ui::Script::queueAnswer(ui::IDNO);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Das Aktivieren der Autoskalierung für diese Variable könnte unerwünschte Folgen "
            "haben. Soll sie dennoch aktiviert werden?");
  EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::YesNo);
  EXPECT_FALSE(box->AutoScale());
  // A right press unlocks the box; the flags drop to 0, so bit 128 held the lock.
  QTest::mouseClick(box, Qt::RightButton, {}, QPoint(20, 5));
  EXPECT_FALSE(box->Locked());
  EXPECT_EQ(f->Bearbeitung().Liste.Flags[1], 0);
  // Unlocked, a left press switches autoscaling on without a question.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(box->AutoScale());
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(f->Bearbeitung().Liste.Flags[1], 1);
}

TEST_F(Bereichsgrenzenfenster, ModePressWithoutAutoScaleOnlyFiresTheChange) {
  // y refers to x with the "//" prefix; the line is repeated once per set, like x.
  const std::string y = zeile("y", "//x", "0", "1", "0");
  qubtest::writeFile(PfadTempDat,
                     crlf(kopf()) + crlf({zeile("x", "", "-2", "2"), zeile("x", "", "-2", "2"),
                                          zeile("x", "", "-2", "2"), y, y, y}));
  Tbereichsgrenzen* f = oeffnen();
  TAutoScaleCheckBox* box = f->Autoskalierung[2];
  EXPECT_EQ(zelle(f, 2, 2), "//x");
  // x = 18 hits the mode part of the box; the presses at x = 5 hit the autoscale part.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(18, 5));
  EXPECT_EQ(box->Mode(), cbNormal);
  EXPECT_FALSE(box->AutoScale());
  // The change ran: without autoscaling the row follows its reference again.
  EXPECT_EQ(zelle(f, 2, 2), "x");
  // With autoscaling the same press advances the mode.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(18, 5));
  EXPECT_EQ(box->Mode(), cbZero);
  // 257 = 256 + 1: the mode bit plus the autoscale bit.
  EXPECT_EQ(f->Bearbeitung().Liste.Flags[2], 257);
}

TEST_F(Bereichsgrenzenfenster, TypingIntoLowerBoundMakesTheRowManual) {
  // Autoscaling is on (flag 1), and the manual bounds -3 and 3 differ from the bounds 0 and 10.
  const std::string x = zeile("x", "", "0", "10", "1", "-3", "3");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x}));
  Tbereichsgrenzen* f = oeffnen();
  ASSERT_TRUE(f->Autoskalierung[1]->AutoScale());
  EXPECT_EQ(zelle(f, 4, 1), "10");
  QLineEdit* e = editor(f, 3, 1);
  ASSERT_TRUE(e);
  e->selectAll();
  QTest::keyClicks(e, "-7");
  // A typed lower bound turns autoscaling off, and the upper bound column then shows the manual
  // right bound, 3.
  EXPECT_FALSE(f->Autoskalierung[1]->AutoScale());
  EXPECT_EQ(zelle(f, 4, 1), "3");
  EXPECT_EQ(f->Bearbeitung().Liste.Grenzen[1].Links, "-7");
  EXPECT_EQ(f->Bearbeitung().Liste.Grenzen[1].Rechts, "3");
  // Longer texts are refused while typing.
  QLineEdit* bez = editor(f, 5, 1);
  ASSERT_TRUE(bez);
  // The designation column takes at most 20 characters: 30 are typed and only 20 remain.
  QTest::keyClicks(bez, std::string(30, 'b').c_str());
  // Moving to the designation cell committed the typed lower bound.
  EXPECT_EQ(zelle(f, 3, 1), "-7");
  EXPECT_EQ(bez->text(), QString(20, 'b'));
  f->bOK->click();
  QApplication::processEvents();
  EXPECT_FALSE(BereichsgrenzenfensterVon(*form));
  // Only the set 1 line of x changes: the bounds, the manual bounds and the designation are
  // written, and flag 0 marks it no longer autoscaled.
  const std::string neu = datZeile("x", "", "-7", "3", std::string(20, 'b'), "-7", "3", "0");
  EXPECT_EQ(lesen(PfadTempDat), crlf(kopf()) + crlf({neu, x, x}));
  EXPECT_TRUE(ProjektGeaendert);
}

TEST_F(Bereichsgrenzenfenster, HeaderSwitchesEveryFreeRow) {
  // a is free, b is locked, c follows a, and d has the "//" prefix on its reference to a.
  const std::vector<std::string> zeilen = {zeile("a", "", "0", "1"),
                                           zeile("b", "", "0", "1", "128"),
                                           zeile("c", "a", "0", "1"), zeile("d", "//a", "0", "1")};
  std::vector<std::string> d = kopf();
  for (const auto& z : zeilen)
    for (int s = 0; s < 3; ++s) d.push_back(z);
  qubtest::writeFile(PfadTempDat, crlf(d));
  Tbereichsgrenzen* f = oeffnen();
  QHeaderView* k = f->sggrenzen->horizontalHeader();
  const QPoint mitte(k->sectionViewportPosition(1) + 10, 5);
  // A click on the autoscale column header switches every free row: a and d go on, while the
  // locked b and the referencing c stay off. A second click switches them off again.
  QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, mitte);
  std::vector<bool> an;
  for (int r = 1; r <= 4; ++r)
    an.push_back(f->Autoskalierung[static_cast<std::size_t>(r)]->AutoScale());
  EXPECT_EQ(an, (std::vector<bool>{true, false, false, true}));
  QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, mitte);
  EXPECT_FALSE(f->Autoskalierung[1]->AutoScale());
}

TEST_F(Bereichsgrenzenfenster, SwitchingAwayCommitsAndCancelRestores) {
  const std::string x = zeile("x", "", "0", "10");
  // Kept to show that Cancel restores temp.dat byte for byte.
  const std::string original = crlf(kopf()) + crlf({x, x, x});
  qubtest::writeFile(PfadTempDat, original);
  Ausgabe ausgabe;
  form->AusgabefensterListe.Hinzufuegen(&ausgabe);
  Tbereichsgrenzen* f = oeffnen();
  // Opening took the copy used to restore on Cancel.
  EXPECT_EQ(lesen(bereichAlt()), original);
  QLineEdit* e = editor(f, 4, 1);
  ASSERT_TRUE(e);
  e->selectAll();
  QTest::keyClicks(e, "50");
  // Deactivation commits: the registered output window reloads its table and sees the typed upper
  // bound, 50.
  wegschalten();
  EXPECT_EQ(ausgabe.tabelle.Maximum[1].toDouble(), 50);
  zurueck(f);
  // A switch of data set in between: Cancel brings back the set active at creation as well.
  aktion("mw2")->trigger();
  f->bAbbruch->click();
  QApplication::processEvents();
  EXPECT_FALSE(BereichsgrenzenfensterVon(*form));
  EXPECT_EQ(lesen(PfadTempDat), original);
  // Cancel also commits the restored contents, so the output window is back to 10.
  EXPECT_EQ(ausgabe.tabelle.Maximum[1].toDouble(), 10);
  EXPECT_FALSE(platform::files::existsIgnoreCase(bereichAlt()));
  // Taken out of the list before the local object goes out of scope.
  form->AusgabefensterListe.AlleEntfernen();
}

// Closed during a run, the window hands the focus to the control of the element bound to slider
// 1 when that control is shown; outside a run it does not.
TEST_F(Bereichsgrenzenfenster, ClosedDuringARunFocusesTheFirstSlider) {
  AusgabefensterAnbinden(*form);
  auto* g = new Tgedit(*form);
  g->parentWidget()->show();
  // A slider whose control is set up as bar 1 and bound through Schiebertabelle[1], the binding
  // the window looks up when it closes.
  auto* schieber =
      new TSchieber({10, 10}, {160, 67}, FarbeSchwarz, FarbeWeiss, false, g, utSchieber, true);
  schieber->Variable = "h";
  SchieberleisteEinrichten(schieber->Leiste, g, schieber, utSchieber, 1, 15, 25, 140, 15);
  g->Elemente().Hinzufuegen(schieber);
  Schiebertabelle[1].Element = schieber;
  const struct {
    const char* was;
    bool lauf;
    bool sichtbar;
  } faelle[] = {{"no run", false, true},
                {"run, control hidden", true, false},
                {"run, control shown", true, true}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.was);
    // The control is out of sight with its hidden group.
    KernFenster = fall.lauf ? 0x4711 : 0;
    // The slider sits in element group 0; hiding the group and redrawing hides the control.
    g->Ablauf().Gruppen.ElementAls<TElementgruppe>(0)->Sichtbar = fall.sichtbar ? 1 : 0;
    g->Ablauf().NeuZeichnen();
    Tbereichsgrenzen* f = oeffnen();
    ASSERT_TRUE(f);
    // The window is cancelled in every case, and the focus is checked after it has gone.
    f->bAbbruch->click();
    QApplication::processEvents();
    EXPECT_FALSE(BereichsgrenzenfensterVon(*form));
    EXPECT_EQ(schieber->Leiste->isVisible(), fall.sichtbar);
    // Focus moves to the slider's control only during a run with the control shown.
    EXPECT_EQ(form->focusWidget() == schieber->Leiste.data(), fall.lauf && fall.sichtbar);
  }
  // Both globals are reset so that later tests see no run and no bound slider.
  KernFenster = 0;
  Schiebertabelle[1] = {};
}

// A graph in an output window takes committed limits at once, outside a run and during one
// (the window's run flag stays as it was).
TEST_F(Bereichsgrenzenfenster, AGraphsAxesFollowTheCommittedLimits) {
  AusgabefensterAnbinden(*form);
  const std::string x = zeile("x", "", "0", "10");
  const std::string y = zeile("y", "", "0", "10");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x, y, y, y}));
  ASSERT_TRUE(ArbeitslisteSchreiben());
  // The graph file assigns x to the horizontal axis and y to the vertical one for assignment 1.
  qubtest::writeFile(PfadGrafDat, crlf({qubtest::f20("x") + qubtest::f20("y")}));
  auto* f = new Tgedit(*form);
  f->parentWidget()->show();
  auto* graph = new TGraphenfenster({20, 20}, {240, 180}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(graph);
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = 1;
  graph->AchsenAnordnen();
  // Before any commit, the x axis spans the bounds from temp.dat.
  ASSERT_EQ(graph->Zuweisungen[1].XMax, 10);
  // The same commit is checked outside a run (0) and during one (1); each pass raises the upper
  // bound (10 to 50, then 50 to 80), so the scale must shrink each time.
  for (const std::uint8_t laeuft : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(laeuft));
    const double massstab = graph->Zuweisungen[1].XMassstab;
    f->Ablauf().Laeuft = laeuft;
    Tbereichsgrenzen* b = oeffnen();
    QLineEdit* e = editor(b, 4, 1);
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, laeuft ? "80" : "50");
    b->bOK->click();
    QApplication::processEvents();
    EXPECT_EQ(graph->Zuweisungen[1].XMax, laeuft ? 80 : 50);
    EXPECT_EQ(graph->Zuweisungen[1].YMax, 10);
    EXPECT_LT(graph->Zuweisungen[1].XMassstab, massstab);
    // Committing the limits leaves the run flag as it was.
    EXPECT_EQ(f->Ablauf().Laeuft, laeuft);
  }
  f->Ablauf().Laeuft = 0;
  form->AusgabefensterListe.AlleEntfernen();
  // Output windows and the animation globals that this graph touched are reset for later tests.
  AnimationselementGlobaleZuruecksetzen();
}

TEST_F(Bereichsgrenzenfenster, LoadingAPartialDataSetFile) {
  const std::string x = zeile("x", "", "0", "10"), v = zeile("v", "", "0", "1");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x, v, v, v}));
  const std::string ordner = qubtest::makeTempDir("saetze");
  // A data-set file: the info line first, then only v's line with bounds -4 and 4.
  qubtest::writeFile(ordner + "/teil.dat", crlf({"Info zu v", zeile("v", "", "-4", "4")}));
  Tbereichsgrenzen* f = oeffnen();
  std::vector<TDateiauswahl> gefragt;
  f->DateiWaehlen = [&](const TDateiauswahl& a) {
    gefragt.push_back(a);
    return std::optional<std::string>(ordner + "/teil.dat");
  };
  // After the first No the file dialog comes again, which makes two requests in all.
  ui::Script::queueAnswer(ui::IDNO);  // the first choice is declined: the dialog comes again
  ui::Script::queueAnswer(ui::IDYES);
  aktion("mwDatensatzladen")->trigger();
  ASSERT_EQ(gefragt.size(), 2u);
  EXPECT_FALSE(gefragt[0].speichern);
  EXPECT_EQ(gefragt[0].dateiname, "*.dat");
  // The filter uses "|"-separated pairs of description and pattern.
  EXPECT_EQ(gefragt[0].filter, "Datensatz (*.dat)|*.dat|Alle Dateien (*.*)|*.*");
  EXPECT_EQ(ui::Script::boxes()[0].text, "Info zu v\n\nSoll der Datensatz geladen werden?");
  EXPECT_EQ(zelle(f, 3, 1), "0");
  EXPECT_EQ(zelle(f, 3, 2), "-4");
  // Loading replaces only v's line in the active set 1; x and v's lines for sets 2 and 3 stay as
  // they were.
  EXPECT_EQ(lesen(PfadTempDat), crlf(kopf()) + crlf({x, x, x, zeile("v", "", "-4", "4"), v, v}));
}

TEST_F(Bereichsgrenzenfenster, SavingProposesAndCompletesTheName) {
  const std::string x = zeile("x", "", "0", "10");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x}));
  // The dotted folder name does not count as an extension, so ".dat" is still appended to "satz".
  const std::string ordner = qubtest::makeTempDir("messungen.neu");
  Tbereichsgrenzen* f = oeffnen();
  std::vector<TDateiauswahl> gefragt;
  f->DateiWaehlen = [&](const TDateiauswahl& a) {
    gefragt.push_back(a);
    return std::optional<std::string>(ordner + "/satz");
  };
  auto infoGeben = [](const QString& text, bool ok) {
    // Queued with zero delay, so it runs once the modal info dialog's own event loop is running.
    // It fills the text and then accepts or cancels.
    QTimer::singleShot(0, [text, ok] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<Tinfo_dialog*>(w); d && d->isVisible()) {
          d->mid_infofeld->setPlainText(text);
          ok ? d->accept() : d->reject();
        }
    });
  };
  infoGeben("erste\nMessung", true);
  aktion("mwaktuellenDatensatz")->trigger();
  ASSERT_EQ(gefragt.size(), 1u);
  EXPECT_TRUE(gefragt[0].speichern);
  EXPECT_EQ(gefragt[0].dateiname, "*.dat");
  EXPECT_EQ(gefragt[0].filter, "Datensatz (*.dat)|*.dat");
  // The saved file holds the info text on one line, with the line break turned into a space,
  // followed by the active set's lines.
  EXPECT_EQ(lesen(ordner + "/satz.dat"), crlf({"erste Messung", x}));
  // Only the completed name is written; no file named plain "satz" appears.
  EXPECT_FALSE(platform::files::existsIgnoreCase(ordner + "/satz"));

  // The file exists now: No keeps it, Yes replaces it (a cancelled info gives an empty line).
  ui::Script::queueAnswer(ui::IDNO);
  aktion("mwaktuellenDatensatz")->trigger();
  // The replace question is the program's own, since the file dialog is not asked to confirm
  // overwriting (see the last test).
  EXPECT_EQ(ui::Script::boxes().back().text,
            QString::fromStdString("Die Datei " + ordner +
                                   "/satz.dat existiert bereits! Soll Sie "
                                   "ersetzt werden?"));
  EXPECT_EQ(lesen(ordner + "/satz.dat"), crlf({"erste Messung", x}));
  // With a project name, the proposed file name takes its base with ".dat".
  form->Projektdateiname = "pendel.qub";
  ui::Script::queueAnswer(ui::IDYES);
  infoGeben("egal", false);
  aktion("mwaktuellenDatensatz")->trigger();
  EXPECT_EQ(gefragt.back().dateiname, "pendel.dat");
  EXPECT_EQ(lesen(ordner + "/satz.dat"), crlf({"", x}));
}

// "satz.dat" beside "Satz.dat" is another file: saved without the question, the other one kept
// byte for byte.
TEST_F(Bereichsgrenzenfenster, SavingANameDifferingInCaseWritesAnotherFile) {
  const std::string x = zeile("x", "", "0", "10");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x}));
  const std::string ordner = qubtest::makeTempDir("messungen");
  qubtest::writeFile(ordner + "/Satz.dat", "anderer Satz");
  Tbereichsgrenzen* f = oeffnen();
  f->DateiWaehlen = [&](const TDateiauswahl&) {
    return std::optional<std::string>(ordner + "/satz");
  };
  // Accepts the info dialog once it is up.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<Tinfo_dialog*>(w); d && d->isVisible()) {
        d->mid_infofeld->setPlainText("neu");
        d->accept();
      }
  });
  // If the question never comes, the queued answer is simply not used.
  ui::Script::queueAnswer(ui::IDYES);  // taken only if the question comes
  aktion("mwaktuellenDatensatz")->trigger();
  // Only the exact name counts as an existing file here, so no question comes.
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(lesen(ordner + "/Satz.dat"), "anderer Satz");
  ASSERT_TRUE(std::filesystem::exists(ordner + "/satz.dat"));
  EXPECT_EQ(lesen(ordner + "/satz.dat"), crlf({"neu", x}));
}

TEST_F(Bereichsgrenzenfenster, RenamingNormalisesTheName) {
  qubtest::writeFile(PfadTempDat, crlf(kopf()));
  Tbereichsgrenzen* f = oeffnen();
  QString alt;
  // Reads the old name the dialog shows, enters a new one and accepts.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<Trenameset*>(w); d && d->isVisible()) {
        alt = d->eid_oldname->text();
        d->eid_newname->setText(QStringLiteral("Größe% und mehr als 17"));
        d->accept();
      }
  });
  aktion("maktuellenDatensatzumben")->trigger();
  EXPECT_EQ(alt, "Standard");
  // At most 17 characters; "ö" and "%" as the core program needs them.
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 1: Groeße  und mehr a");
  EXPECT_EQ(aktion("mw1")->text(), "&1: Groeße  und mehr a");
  // The new name reaches temp.dat only with the commit on deactivation.
  wegschalten();
  // The ß of the caption is written as a single byte.
  EXPECT_EQ(lesen(PfadTempDat), crlf({"Groe\xDF"
                                      "e  und mehr a",
                                      "Alternative 1", "Alternative 2", "1"}));
}

// The rename dialog comes up with the name selected in the focused new-name field: a typed
// name replaces it.
TEST_F(Bereichsgrenzenfenster, ATypedNameReplacesTheOldOne) {
  qubtest::writeFile(PfadTempDat, crlf(kopf()));
  Tbereichsgrenzen* f = oeffnen();
  QString getippt;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<Trenameset*>(w); d && d->isVisible()) {
        // ASSERT_ returns from the enclosing function, so the checks run in an inner lambda;
        // accept() below then still closes the modal dialog when an assertion fails.
        [&] {
          // Without a window manager the main window may take the activation back.
          ASSERT_TRUE(qubtest::waitFor([&] {
            if (QApplication::activeWindow() == d) return true;
            d->activateWindow();
            return false;
          }));
          ASSERT_EQ(QApplication::focusWidget(), d->eid_newname);
          QTest::keyClicks(d->eid_newname, QStringLiteral("Mond"));
          getippt = d->eid_newname->text();
        }();
        d->accept();
      }
  });
  aktion("maktuellenDatensatzumben")->trigger();
  EXPECT_EQ(getippt, "Mond");
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 1: Mond");
}

TEST_F(Bereichsgrenzenfenster, DataSetItemsDoNothingWhileClosed) {
  qubtest::writeFile(PfadTempDat, crlf(kopf("2")));
  // Without the window, switching and exchanging sets leave temp.dat alone and open nothing.
  aktion("mw1")->trigger();
  aktion("mt3")->trigger();
  EXPECT_EQ(lesen(PfadTempDat), crlf(kopf("2")));
  EXPECT_FALSE(BereichsgrenzenfensterVon(*form));
}

TEST_F(Bereichsgrenzenfenster, TempDatGoneWhileOpenIsReported) {
  const std::string x = zeile("x", "", "0", "10");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x}));
  Tbereichsgrenzen* f = oeffnen();
  // temp.dat disappears behind the open window's back.
  std::remove(PfadTempDat.c_str());
  aktion("mw2")->trigger();
  wegschalten();
  // Each failed access, one for the set switch and one for the commit on deactivation, shows an
  // error box. The caption and grid stay as they were.
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  for (const auto& b : ui::Script::boxes()) {
    EXPECT_EQ(b.icon, ui::Icon::Error);
    EXPECT_TRUE(b.text.contains("kann nicht geöffnet werden")) << b.text.toStdString();
  }
  EXPECT_EQ(f->windowTitle(), "Bereichsgrenzenliste, Datensatz 1: Standard");
  EXPECT_EQ(zelle(f, 4, 1), "10");
}

// The core program's autoscale request while the window is the active one: the window's edits
// and the new bounds both survive its next deactivation.
TEST_F(Bereichsgrenzenfenster, AutoscaleRequestWhileActiveLosesNothing) {
  // Run values: x runs from 2 to 7 and y stays 0.
  qubtest::laufdatenSchreiben({"x", "y"}, {{2, 0}, {7, 0}});
  // x is autoscaled (flag 1) and y is not.
  const std::string x = zeile("x", "", "0", "1", "1"), y = zeile("y", "", "0", "1");
  qubtest::writeFile(PfadTempDat, crlf(kopf()) + crlf({x, x, x, y, y, y}));
  Tbereichsgrenzen* f = oeffnen();
  // Raises the upper bound of y, in row 2, to 5 before the request comes.
  QLineEdit* e = editor(f, 4, 2);
  ASSERT_TRUE(e);
  e->selectAll();
  QTest::keyClicks(e, "5");
  // As the main window handles the request: in edit state.
  Editiermodus = true;
  form->Lauf().Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage();
  Editiermodus = false;
  // The autoscaled x row shows the run's range, 2 to 7, at once.
  EXPECT_EQ(zelle(f, 3, 1), "2");
  EXPECT_EQ(zelle(f, 4, 1), "7");
  wegschalten();
  const std::string dat = lesen(PfadTempDat);
  // After the commit, x keeps the new bounds and its manual bounds 0 and 1, and y keeps the typed
  // 5.
  EXPECT_NE(dat.find(zeile("x", "", "2", "7", "1", "0", "1")), std::string::npos) << dat;
  EXPECT_NE(dat.find(zeile("y", "", "0", "5")), std::string::npos) << dat;
}

TEST_F(Bereichsgrenzenfenster, BoxesFollowTheirRowsAndTabSkipsTheFixedColumns) {
  std::vector<std::string> d = kopf();
  // 40 variables, three lines each, which gives more rows than the 300-pixel-high window shows.
  for (int i = 1; i <= 40; ++i)
    for (int s = 0; s < 3; ++s) d.push_back(zeile("v" + std::to_string(i), "", "0", "1"));
  qubtest::writeFile(PfadTempDat, crlf(d));
  Tbereichsgrenzen* f = oeffnen();
  ASSERT_EQ(f->sggrenzen->rowCount(), 40);
  // A box counts as on its row when it is shown and lies inside that row's autoscale cell.
  auto liegtAufZeile = [f](int i) {
    TAutoScaleCheckBox* b = f->Autoskalierung[static_cast<std::size_t>(i)];
    const QRect z = f->sggrenzen->visualRect(f->sggrenzen->model()->index(i - 1, 1));
    return b->isVisible() && z.contains(b->geometry());
  };
  EXPECT_TRUE(liegtAufZeile(1));
  EXPECT_FALSE(f->Autoskalierung[40]->isVisible());
  // Box 41 has no row and stays hidden.
  EXPECT_FALSE(f->Autoskalierung[41]->isVisible());
  f->sggrenzen->scrollToBottom();
  QApplication::processEvents();
  EXPECT_TRUE(liegtAufZeile(40));
  // Boxes of rows scrolled out of view are hidden.
  EXPECT_FALSE(f->Autoskalierung[1]->isVisible());

  QLineEdit* e = editor(f, 5, 3);
  ASSERT_TRUE(e);
  // Tab from the designation cell of the third row wraps to the next row and skips the fixed
  // columns 0 and 1, landing on column 2 of row index 3.
  QTest::keyClick(e, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(f->sggrenzen->currentRow(), 3);
  EXPECT_EQ(f->sggrenzen->currentColumn(), 2);
}

TEST(Dateiauswahl, RealDialogFiltersDataSetsWithoutCase) {
  const std::string ordner = qubtest::makeTempDir("wahl");
  QStringList filter;
  bool grossKlein = true, fragtSelbst = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        filter = d->nameFilters();
        grossKlein = d->filter().testFlag(QDir::CaseSensitive);
        fragtSelbst = d->testOption(QFileDialog::DontConfirmOverwrite);
        d->reject();
      }
  });
  // The pattern "*.*" shows as "*" in the real dialog, names are matched regardless of case, and
  // overwrite confirmation is left to the caller. A rejected dialog yields no file.
  EXPECT_FALSE(DateiauswahlZeigen(
      nullptr, {true, "*.dat", "Datensatz (*.dat)|*.dat|Alle Dateien (*.*)|*.*", ordner}));
  EXPECT_EQ(filter, (QStringList{"Datensatz (*.dat)", "Alle Dateien (*)"}));
  EXPECT_FALSE(grossKlein);
  EXPECT_TRUE(fragtSelbst);
}

}  // namespace
}  // namespace qubra
