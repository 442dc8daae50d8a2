// The start-values window on a stand-in main window, off screen, with scripted boxes: opening with
// F6 in its three modes, the grid and its limits, typing, the buttons, commits on every switch
// away and on OK, Cancel with start.alt, the numbers-only check, and a failed save.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/varwindow.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/fqubrang.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/frame/hauptfensterattrappe.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace ui = platform::ui;

std::string lesen(const std::string& pfad) { return files::readFile(pfad).value_or("<fehlt>"); }

std::string f40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// A var.dat line of the five columns, ended by CR LF.
std::string zeile(const std::string& v, const std::string& b, const std::string& vorgabe,
                  const std::string& letzter, const std::string& neu) {
  return f40(v) + f40(b) + f40(vorgabe) + f40(letzter) + f40(neu) + "\r\n";
}

const std::string kZwei = zeile("a", "Weg", "1", "", "3") + zeile("v", "Geschw.", "2", "5", "");

class Varwindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    Programmverzeichnis = qubtest::scratchDir();
    PfadeSetzen();
    BereichsgrenzenZuruecksetzenFuerTest();
    CompilerVorhanden = true;
    platform::messages::attachToQtEventLoop();
    LageStartwerte = {0, 0, 578, 400, 0};
    form = std::make_unique<qubtest::Hauptfensterattrappe>();
    StartwerteAnbinden(*form);
    form->resize(900, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    MenueaufbauGesperrt = false;
    ProjektGeaendert = false;
  }
  void TearDown() override {
    form.reset();
    platform::messages::detachFromQtEventLoop();
  }

  Tvarwindow* oeffnen() {
    form->Menueleiste->Aktion("mstartwerte")->trigger();
    QApplication::processEvents();
    return StartwertefensterVon(*form);
  }
  static QMdiSubWindow* sub(Tvarwindow* f) {
    return qobject_cast<QMdiSubWindow*>(f->parentWidget());
  }
  // Another child window becomes the active one.
  void wegschalten() {
    QMdiSubWindow* s = form->mdiArea()->addSubWindow(new QWidget);
    s->resize(200, 100);
    s->show();
    form->mdiArea()->setActiveSubWindow(s);
    QApplication::processEvents();
  }
  void zurueck(Tvarwindow* f) {
    form->mdiArea()->setActiveSubWindow(sub(f));
    QApplication::processEvents();
  }
  static QString zelle(Tvarwindow* f, int zeile, int spalte) {
    const QTableWidgetItem* i = f->sgvars->item(zeile, spalte);
    return i ? i->text() : QStringLiteral("<keine>");
  }
  // Types into a cell through its editor, which stays open.
  static QLineEdit* tippen(Tvarwindow* f, int zeile, int spalte, const QString& text) {
    f->sgvars->setFocus();
    f->sgvars->setCurrentCell(zeile, spalte);
    f->sgvars->editItem(f->sgvars->item(zeile, spalte));
    QApplication::processEvents();
    QLineEdit* e = nullptr;
    for (QLineEdit* l : f->sgvars->viewport()->findChildren<QLineEdit*>())
      if (l->isVisible()) e = l;
    if (!e) return nullptr;
    e->selectAll();
    if (text.isEmpty())
      QTest::keyClick(e, Qt::Key_Delete);
    else
      QTest::keyClicks(e, text);
    return e;
  }
  // Presses the button; true when the window is gone.
  static bool schliessen(Tvarwindow* f, QPushButton* knopf) {
    QPointer<Tvarwindow> p(f);
    knopf->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p.isNull();
  }
  static std::string startAlt() { return Tempverzeichnis + "/start.alt"; }

  std::unique_ptr<qubtest::Hauptfensterattrappe> form;
};

TEST_F(Varwindow, F6OeffnetEditierbarUndZeigtDieDatei) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Ablaufmodus = 1;
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Startwerte (editierbar)");
  EXPECT_EQ(Ablaufmodus, 255);  // edited values are compiled in: the next start compiles
  EXPECT_EQ(lesen(startAlt()), kZwei);
  EXPECT_EQ(form->Menueleiste->Modell().Fensterart, FensterartStartwerte);
  EXPECT_EQ(form->AktivesAusgabefenster, -1);
  QTableWidget* g = f->sgvars;
  ASSERT_EQ(g->columnCount(), 5);
  QStringList kopf;
  for (int s = 0; s < 5; ++s) kopf << g->horizontalHeaderItem(s)->text();
  EXPECT_EQ(kopf, QStringList({"Variable", "Bezeichnung", "Vorgabe", "Letzter W.", "Neuer W."}));
  EXPECT_EQ(g->columnWidth(0), 100);
  for (int s : {2, 3, 4}) EXPECT_EQ(g->columnWidth(s), 70) << s;
  EXPECT_EQ(g->columnWidth(1), g->viewport()->width() - 310);  // Bezeichnung takes the rest
  EXPECT_EQ(g->rowHeight(0), 19);
  ASSERT_EQ(g->rowCount(), 2);
  // An empty "Neuer W." shows the default value.
  EXPECT_EQ(zelle(f, 0, 4), "3");
  EXPECT_EQ(zelle(f, 1, 1), "Geschw.");
  EXPECT_EQ(zelle(f, 1, 3), "5");
  EXPECT_EQ(zelle(f, 1, 4), "2");
  for (QWidget* b : std::initializer_list<QWidget*>{f->bneu, f->bvorgabe, f->bletzterwert})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(g->item(0, 0)->flags() & Qt::ItemIsEditable);
  // The largest height shows every row, the smallest the header and one row.
  QMdiSubWindow* s = sub(f);
  s->resize(s->width(), 2000);
  EXPECT_EQ(g->viewport()->height(), 2 * 19);
  s->resize(s->width(), 10);
  EXPECT_EQ(g->viewport()->height(), 19);
  // F6 again brings back the same window.
  sub(f)->showMinimized();
  EXPECT_EQ(oeffnen(), f);
  EXPECT_FALSE(sub(f)->isMinimized());
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// «2,5» typed into "Neuer W." and OK pressed at once: the open editor's text is saved, as a
// number text; "Neuer W." left empty shows the default at the next opening.
TEST_F(Varwindow, OkSpeichertDenOffenenEditorAlsZahltext) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(tippen(f, 0, 4, "2,5"));
  ASSERT_TRUE(tippen(f, 1, 4, ""));
  EXPECT_TRUE(schliessen(f, f->bOK));
  EXPECT_EQ(lesen(PfadVarDat),
            zeile("a", "Weg", "1", "", "2.5") + zeile("v", "Geschw.", "2", "5", ""));
  EXPECT_FALSE(files::existsIgnoreCase(startAlt()));
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_EQ(form->Startwertefenster, nullptr);
  // The commit found the variables again: temp.dat, temp.dwk and the scanner's files.
  for (const std::string* p : {&PfadTempDat, &PfadTempDwk, &PfadKernvarsInc})
    EXPECT_TRUE(files::existsIgnoreCase(*p)) << *p;
  EXPECT_EQ(LageStartwerte.width, 578);

  f = oeffnen();
  EXPECT_EQ(zelle(f, 1, 4), "2");
}

TEST_F(Varwindow, EditorNimmtHoechstensVierzigZeichen) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Tvarwindow* f = oeffnen();
  QLineEdit* e = tippen(f, 0, 1, QString(45, QLatin1Char('x')));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text(), QString(40, QLatin1Char('x')));
}

// A variable «b[1,2]» and a description «Masse, in kg» are written as typed; a row whose cells
// are all empty is not written.
TEST_F(Varwindow, KommasInVariableUndBezeichnungBleiben) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Tvarwindow* f = oeffnen();
  f->bneu->click();
  ASSERT_EQ(f->sgvars->rowCount(), 3);
  f->bneu->click();
  ASSERT_TRUE(tippen(f, 2, 0, "b[1,2]"));
  ASSERT_TRUE(tippen(f, 2, 1, "Masse, in kg"));
  ASSERT_TRUE(tippen(f, 2, 2, "-,5"));
  EXPECT_TRUE(schliessen(f, f->bOK));
  EXPECT_EQ(lesen(PfadVarDat), kZwei.substr(0, 202) + zeile("v", "Geschw.", "2", "5", "2") +
                                   zeile("b[1,2]", "Masse, in kg", "-0.5", "", ""));
}

// With no start values the grid shows one empty row: what is typed there is kept.
TEST_F(Varwindow, DieLeereZeileOhneStartwerteWirdGespeichert) {
  qubtest::writeFile(PfadVarDat, "");
  Tvarwindow* f = oeffnen();
  ASSERT_EQ(f->sgvars->rowCount(), 1);
  EXPECT_FALSE(f->bvorgabe->isEnabled());
  EXPECT_FALSE(f->bletzterwert->isEnabled());
  ASSERT_TRUE(tippen(f, 0, 0, "x"));
  ASSERT_TRUE(tippen(f, 0, 4, "7"));
  EXPECT_TRUE(schliessen(f, f->bOK));
  EXPECT_EQ(lesen(PfadVarDat), zeile("x", "", "", "", "7"));
}

TEST_F(Varwindow, NeuUndKopierknoepfe) {
  qubtest::writeFile(PfadVarDat, "");
  Tvarwindow* f = oeffnen();
  const int hoehe = sub(f)->height();
  // The first "Neu" takes the empty row; the next ones add rows and grow the window.
  f->bneu->click();
  EXPECT_EQ(f->sgvars->rowCount(), 1);
  EXPECT_TRUE(f->bvorgabe->isEnabled());
  EXPECT_TRUE(f->bletzterwert->isEnabled());
  f->bneu->click();
  EXPECT_EQ(f->sgvars->rowCount(), 2);
  EXPECT_EQ(sub(f)->height(), hoehe + 19);
  ASSERT_TRUE(tippen(f, 0, 2, "1"));
  ASSERT_TRUE(tippen(f, 0, 3, "2"));
  ASSERT_TRUE(tippen(f, 1, 2, "3"));
  ASSERT_TRUE(tippen(f, 1, 4, "9"));  // still open when the button is pressed
  f->bletzterwert->click();
  EXPECT_EQ(zelle(f, 0, 4), "2");
  EXPECT_EQ(zelle(f, 1, 4), "");
  f->bvorgabe->click();
  EXPECT_EQ(zelle(f, 0, 4), "1");
  EXPECT_EQ(zelle(f, 1, 4), "3");
}

// Every switch to another child window commits; Cancel brings back the state of creation.
TEST_F(Varwindow, WegschaltenUebernimmtAbbruchStelltHer) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(tippen(f, 0, 4, "4"));
  wegschalten();
  EXPECT_EQ(lesen(PfadVarDat),
            zeile("a", "Weg", "1", "", "4") + zeile("v", "Geschw.", "2", "5", "2"));
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_NE(form->Menueleiste->Modell().Fensterart, FensterartStartwerte);
  zurueck(f);
  EXPECT_EQ(form->Menueleiste->Modell().Fensterart, FensterartStartwerte);
  EXPECT_EQ(zelle(f, 0, 4), "4");
  EXPECT_TRUE(schliessen(f, f->bAbbruch));
  EXPECT_EQ(lesen(PfadVarDat), kZwei);
  EXPECT_FALSE(files::existsIgnoreCase(startAlt()));
}

// Without var.dat at creation there is no backup: Cancel keeps what was committed.
TEST_F(Varwindow, AbbruchOhneSicherungBehaeltDieEingaben) {
  std::filesystem::remove(PfadVarDat);  // made by the main window's first activation
  Tvarwindow* f = oeffnen();
  EXPECT_FALSE(files::existsIgnoreCase(startAlt()));
  ASSERT_TRUE(tippen(f, 0, 0, "x"));
  wegschalten();
  zurueck(f);
  EXPECT_TRUE(schliessen(f, f->bAbbruch));
  EXPECT_EQ(lesen(PfadVarDat), zeile("x", "", "", "", ""));
}

// Immediate-start mode with numbers: only "Neuer W." is editable; a formula brings back the
// state of creation with the box, and the window stays.
TEST_F(Varwindow, NurZahlenWeistFormelnZurueck) {
  form->Entwicklungsmodus = false;
  qubtest::writeFile(PfadVarDat, kZwei);
  Ablaufmodus = 1;
  Tvarwindow* f = oeffnen();
  EXPECT_EQ(f->windowTitle(), "Startwerte (nur Zahlen editierbar)");
  EXPECT_EQ(Ablaufmodus, 1);
  for (QWidget* b : std::initializer_list<QWidget*>{f->bneu, f->bvorgabe, f->bletzterwert})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  for (int s = 0; s < 4; ++s) {
    EXPECT_FALSE(f->sgvars->item(0, s)->flags() & Qt::ItemIsEditable) << s;
    EXPECT_EQ(f->sgvars->item(0, s)->background(), f->palette().button()) << s;
  }
  EXPECT_TRUE(f->sgvars->item(0, 4)->flags() & Qt::ItemIsEditable);

  ASSERT_TRUE(tippen(f, 0, 4, "a*2"));
  wegschalten();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Die Startwerte enthalten neben reinen Zahlen auch Formeln und/oder Variablenbezüge. "
            "Zum Bearbeiten der Startwerte im Sofortstart-Modus sind allerdings nur Zahlen "
            "erlaubt. Startwerte jetzt ändern?");
  EXPECT_EQ(lesen(PfadVarDat), kZwei);
  EXPECT_EQ(zelle(f, 0, 4), "3");
  EXPECT_FALSE(ProjektGeaendert);
  EXPECT_EQ(form->Startwertefenster, f);

  // The same on OK: the window stays open; a number then closes it.
  zurueck(f);
  ASSERT_TRUE(tippen(f, 1, 4, "b+1"));
  EXPECT_FALSE(schliessen(f, f->bOK));
  EXPECT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(lesen(PfadVarDat), kZwei);
  ASSERT_TRUE(tippen(f, 1, 4, "6,5"));
  EXPECT_TRUE(schliessen(f, f->bOK));
  EXPECT_EQ(lesen(PfadVarDat),
            zeile("a", "Weg", "1", "", "3") + zeile("v", "Geschw.", "2", "5", "6.5"));
}

// Numbers only and no var.dat at creation: the state of creation has no start values, so a
// formula leaves none behind.
TEST_F(Varwindow, NurZahlenOhneSicherungLaesstKeineFormelZurueck) {
  form->Entwicklungsmodus = false;
  std::filesystem::remove(PfadVarDat);  // made by the main window's first activation
  Tvarwindow* f = oeffnen();
  EXPECT_EQ(f->windowTitle(), "Startwerte (nur Zahlen editierbar)");
  ASSERT_TRUE(tippen(f, 0, 4, "a*2"));
  EXPECT_FALSE(schliessen(f, f->bOK));
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_FALSE(files::existsIgnoreCase(PfadVarDat));
  EXPECT_EQ(zelle(f, 0, 4), "");
}

// The close box keeps what was typed, as OK does.
TEST_F(Varwindow, SchliessfeldUebernimmt) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(tippen(f, 1, 4, "-1"));
  sub(f)->close();
  QApplication::processEvents();
  EXPECT_EQ(form->Startwertefenster, nullptr);
  EXPECT_EQ(lesen(PfadVarDat),
            zeile("a", "Weg", "1", "", "3") + zeile("v", "Geschw.", "2", "5", "-1"));
  EXPECT_FALSE(files::existsIgnoreCase(startAlt()));
}

// Formulas in immediate-start mode: nothing is editable, and nothing is rewritten (a comma in
// a formula would become a point).
TEST_F(Varwindow, NichtEditierbarSchreibtNichts) {
  form->Entwicklungsmodus = false;
  const std::string text = zeile("a", "", "1", "", "max(b,c)") + "\r\n";
  qubtest::writeFile(PfadVarDat, text);
  Tvarwindow* f = oeffnen();
  EXPECT_EQ(f->windowTitle(), "Startwerte (nicht editierbar)");
  EXPECT_FALSE(f->sgvars->isEnabled());
  EXPECT_FALSE(f->sgvars->item(0, 4)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(f->bneu->isEnabled());
  EXPECT_FALSE(f->bvorgabe->isEnabled());
  wegschalten();
  zurueck(f);
  EXPECT_TRUE(schliessen(f, f->bOK));
  EXPECT_EQ(lesen(PfadVarDat), text);
  EXPECT_FALSE(ProjektGeaendert);
}

// A failed save: a German error, the file as it was, the window open with what was typed.
TEST_F(Varwindow, MisslungenesSpeichernMeldetUndBehaelt) {
  qubtest::writeFile(PfadVarDat, kZwei);
  Tvarwindow* f = oeffnen();
  ASSERT_TRUE(tippen(f, 0, 4, "8"));
  // A folder where var.dat's replacement must go cannot be replaced by a file.
  std::filesystem::remove(PfadVarDat);
  std::filesystem::create_directory(PfadVarDat);
  wegschalten();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  zurueck(f);  // not read over
  EXPECT_EQ(zelle(f, 0, 4), "8");
  EXPECT_FALSE(schliessen(f, f->bOK));
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith(
      "Die Datei \"" + QString::fromStdString(PfadVarDat) + "\" konnte nicht geschrieben werden"));
  EXPECT_TRUE(ui::Script::boxes()[0].text.endsWith("Die Startwerte bleiben im vorigen Stand."));
  EXPECT_TRUE(std::filesystem::is_directory(PfadVarDat));
  EXPECT_EQ(zelle(f, 0, 4), "8");
  std::filesystem::remove(PfadVarDat);
  EXPECT_TRUE(schliessen(f, f->bOK));
  EXPECT_EQ(lesen(PfadVarDat),
            zeile("a", "Weg", "1", "", "8") + zeile("v", "Geschw.", "2", "5", "2"));
}

// Run control's opening at a faulty start value: row k counts the non-blank lines.
TEST_F(Varwindow, FehlerortWaehltNeuenWertDerZeile) {
  qubtest::writeFile(
      PfadVarDat, zeile("a", "", "1", "", "") + "   \r\n\r\n" + zeile("b", "", "9.81 m", "", ""));
  form->Lauf().Ablaufdienste.StartwerteOeffnen(2);
  Tvarwindow* f = StartwertefensterVon(*form);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->sgvars->currentRow(), 1);
  EXPECT_EQ(f->sgvars->currentColumn(), 4);
  EXPECT_EQ(zelle(f, 1, 4), "9.81 m");
  // An open window is brought back and selects as well.
  wegschalten();
  form->Lauf().Ablaufdienste.StartwerteOeffnen(1);
  EXPECT_EQ(f->sgvars->currentRow(), 0);
  EXPECT_EQ(f->sgvars->currentColumn(), 4);
  EXPECT_EQ(form->mdiArea()->activeSubWindow(), sub(f));
}

}  // namespace
}  // namespace qubra
