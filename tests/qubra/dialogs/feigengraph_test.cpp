// The graph properties dialog on a real main window with real output windows (offscreen): its
// openers, the other windows disabled while it shows, the rows and editors, the name check, OK
// writing graf.dat and the graph reading it, OK's autoscaling with the range-limits window open or
// closed, the question about a graph without assignments, and a graph or window that goes while
// the dialog is open.
#include "qubra/dialogs/feigengraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/commondialogs.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/elements/elementarten.h"
#include "qubra/output/autoscalecheckbox.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/elementuebersicht.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/neueelementeform.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/editierfixture.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/textfit.h"
#include "tests/support/zelleneditor.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::datZeile;
using qubtest::f20;

// Fixture that puts the graph properties dialog and the colour dialog on the editing fixture's
// main window. Each test starts with a temp.dat holding t and s, run data for both, reset range
// limits and a written work list.
class Grapheneigenschaften : public qubtest::Editierfixture {
 protected:
  // The base SetUp must run first because it creates the form. The colour and properties dialogs
  // are then attached to that form before any graph can open them.
  void SetUp() override {
    Editierfixture::SetUp();
    FarbdialogAnlegen(*form);
    GrapheneigenschaftenAnbinden(*form);
    // Flags "1": both variables are autoscaled.
    qubtest::writeFile(PfadTempDat,
                       qubtest::datMit({datZeile("t", "", "0", "10", "", "", "", "1"),
                                        datZeile("s", "", "0", "10", "", "", "", "1")}));
    // Two run samples, (t, s) = (0, 0) and (1, 4), so t's values span 0..1 and s's span 0..4. The
    // autoscaling tests expect exactly these ranges.
    qubtest::laufdatenSchreiben({"t", "s"}, {{0, 0}, {1, 4}});
    // Range limits are reset before the work list is written, so no earlier test's limits reach
    // this one. The ASSERT stops the test if the list cannot be written.
    BereichsgrenzenZuruecksetzenFuerTest();
    ASSERT_TRUE(ArbeitslisteSchreiben());
    // Fixed values for LageBereichsgrenzen, so every test starts from the same setting of it.
    LageBereichsgrenzen = {0, 100, 578, 200, 0};
  }
  // Dereferences the dialog bound in SetUp. Every test that calls D() relies on that binding.
  Tgrapheneigenschaftenform& D() { return *Grapheneigenschaftenform(*form); }
  // A new graph through "Neues &Graphenfenster": the dialog shows for it.
  TGraphenfenster* NeuerGraph(Tgedit* f) {
    // NeuesInstrument leaves the new element current. The dynamic_cast gives nullptr if that
    // element is not a graph window, which the tests catch with ASSERT_NE.
    f->NeuesInstrument(etGraphenfenster);
    return dynamic_cast<TGraphenfenster*>(f->AktuellesElement());
  }
  // While the dialog shows, the menu bar, new-elements palette and overview must be disabled, but
  // the MDI area must stay enabled. So the dialog blocks the tools, not the area holding the
  // output windows.
  bool AndereGesperrt() {
    return !form->menuBar()->isEnabled() && !NeueElementePalette(*form)->isEnabled() &&
           !Elementuebersicht(*form)->isEnabled() && form->mdiArea()->isEnabled();
  }
  bool AndereFrei() {
    // Unlike AndereGesperrt, this also requires every toolbar on the form to be enabled again, and
    // it does not look at the MDI area.
    bool frei = form->menuBar()->isEnabled() && NeueElementePalette(*form)->isEnabled() &&
                Elementuebersicht(*form)->isEnabled();
    for (QToolBar* t : form->findChildren<QToolBar*>()) frei = frei && t->isEnabled();
    return frei;
  }
  // A new graph given the assignment t -> s, used, through the dialog; then opened again.
  TGraphenfenster* GraphMitZuweisung(Tgedit* f) {
    // Removing graf.dat means the dialog opens with no rows. The one row added here then becomes
    // the graph's first assignment, Zuweisungen[1].
    std::filesystem::remove(PfadGrafDat);
    TGraphenfenster* g = NeuerGraph(f);
    D().bneu->click();
    D().cx->setCurrentIndex(D().cx->findText(QStringLiteral("t")));
    D().cy->setCurrentIndex(D().cy->findText(QStringLiteral("s")));
    D().bok->click();
    // Reopening through the popup leaves the dialog showing for g. Callers test what it noted on
    // showing and then press OK themselves.
    f->AktuellesElementSetzen(g);
    f->pmEigenschaftenClick();
    return g;
  }
  // What a run measured of the curve.
  static void Gemessen(TGraphenfenster& g) {
    // Assignments are indexed from 1, so this is the row created by GraphMitZuweisung. OK later
    // copies X 0..37 and Y -3..4.5 into the bounds of any autoscaled axis.
    TGraphenzuweisung& z = g.Zuweisungen[1];
    z.XMessMin = 0;
    z.XMessMax = 37;
    z.YMessMin = -3;
    z.YMessMax = 4.5;
  }
  static void BereichLesen(TBereichsgrenzenliste& liste, TTextgitter& gitter) {
    // The range file is read without a parent widget, straight into the given list and text grid.
    BereichsdateiLesen(nullptr, liste, gitter);
  }
  // Text of the dialog grid's item at row r, column c.
  std::string Zelle(int r, int c) { return D().sggraphen->item(r, c)->text().toStdString(); }
  static std::string Grafdat() {
    // A missing graf.dat compares as "<fehlt>", so it fails any expected content and shows plainly
    // in the failure message.
    return platform::files::readFile(PfadGrafDat).value_or("<fehlt>");
  }
};

// Covers what opens the dialog, what it disables while showing, its state for a graph with no
// rows, and the question Abbruch asks about a graph without assignments.
TEST_F(Grapheneigenschaften, OeffnerUndGesperrteFenster) {
  Tgedit* f = Fenster();
  TGraphenfenster* g = NeuerGraph(f);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(D().isVisible());
  EXPECT_EQ(D().Element(), g);
  EXPECT_TRUE(AndereGesperrt());
  for (QToolBar* t : form->findChildren<QToolBar*>()) EXPECT_FALSE(t->isEnabled());
  // The menus' shortcuts are out of reach too.
  form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
  form->UpdateMenuItems();
  QTest::keyClick(form.get(), Qt::Key_F8);
  EXPECT_FALSE(Elementuebersicht(*form)->isVisible());
  // A refresh of the overview keeps it disabled while the dialog shows.
  Elementuebersicht(*form)->Aktualisieren();
  EXPECT_FALSE(Elementuebersicht(*form)->isEnabled());
  // Without rows: one empty row that takes no input; "&Löschen" off.
  EXPECT_EQ(D().sggraphen->rowCount(), 1);
  EXPECT_FALSE(D().sggraphen->isEnabled());
  EXPECT_FALSE(D().bloeschen->isEnabled());
  EXPECT_EQ(D().ename->text().toStdString(), g->Name);
  EXPECT_EQ(D().ebreite->value(), 300);
  EXPECT_EQ(D().ehoehe->value(), 200);
  // "Abbruch" on a graph without assignments asks; No keeps it.
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
  EXPECT_FALSE(D().isVisible());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Für das Graphenfenster \"" + g->Name +
                "\" wurden keine keine Zuweisungen ausgewählt. Soll es gelöscht werden?");
  EXPECT_TRUE(AndereFrei());
  // Answering No keeps the graph, so the window still holds exactly one element.
  EXPECT_EQ(f->Elemente().Anzahl(), 1);

  // The popup's "&Eigenschaften" and a double click open it again.
  const std::function<void()> oeffner[] = {
      [&] { f->pmEigenschaftenClick(); },
      [&] { QTest::mouseDClick(f, Qt::LeftButton, {}, QPoint(200, 150)); }};
  // Each opener is tried on the same graph. It is made current and selected first because both the
  // popup entry and the double click act on that state.
  for (const auto& oeffnen : oeffner) {
    f->AktuellesElementSetzen(g);
    g->Ausgewaehlt = 1;
    oeffnen();
    ASSERT_TRUE(D().isVisible());
    EXPECT_EQ(D().Element(), g);
    // The graph still has no assignments, so each Abbruch asks again and gets No.
    ui::Script::queueAnswer(ui::IDNO);
    D().babbruch->click();
    EXPECT_TRUE(AndereFrei());
  }
}

TEST_F(Grapheneigenschaften, NeueZuweisungOkSchreibtUndLiestEin) {
  Tgedit* f = Fenster();
  TGraphenfenster* g = NeuerGraph(f);
  ASSERT_NE(g, nullptr);
  D().bneu->click();
  EXPECT_TRUE(D().sggraphen->isEnabled());
  // A new row defaults to used "1", x constant, type "Linien" and colour 0.
  EXPECT_EQ(Zelle(0, 0), "1");
  EXPECT_EQ(Zelle(0, 1), "[ konstant ]");
  EXPECT_EQ(Zelle(0, 4), "Linien");
  EXPECT_EQ(Zelle(0, 5), "0");
  ASSERT_TRUE(D().cx->isVisible());
  D().cx->setCurrentIndex(D().cx->findText(QStringLiteral("t")));
  D().cy->setCurrentIndex(D().cy->findText(QStringLiteral("s")));
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
  // dialog's colour handler. Entry 3 gives colour 255, written as "rot".
  D().cfarbe->setCurrentIndex(3);
  emit D().cfarbe->activated(3);
  EXPECT_EQ(Zelle(0, 1), "t");
  EXPECT_EQ(Zelle(0, 3), "s");
  EXPECT_EQ(Zelle(0, 5), "255");
  // Width 201 becomes P2.x - P1.x = 200, because the stored corners span width - 1.
  D().ebreite->setValue(201);
  D().ename->setText(QStringLiteral("Weg-Zeit"));
  D().bok->click();
  EXPECT_FALSE(D().isVisible());
  EXPECT_TRUE(ui::Script::boxes().empty());
  // One line of six fields: x, y, type, colour name, an empty field and the colour number, ended
  // by CRLF.
  EXPECT_EQ(Grafdat(),
            f20("t") + f20("s") + f20("Linien") + f20("rot") + f20("") + f20("255") + "\r\n");
  EXPECT_EQ(g->Name, "Weg-Zeit");
  EXPECT_EQ(g->P2.x - g->P1.x, 200);
  EXPECT_EQ(g->Verwenden[1], 1);
  EXPECT_EQ(g->Zuweisungen[1].Aktiv, 1);
  EXPECT_EQ(g->Zuweisungen[1].XName, "t");
  EXPECT_EQ(g->Zuweisungen[1].YName, "s");
  EXPECT_EQ(g->Zuweisungen[1].Farbe, 255u);

  // Opened again, the written file shows the same row.
  f->AktuellesElementSetzen(g);
  f->pmEigenschaftenClick();
  ASSERT_EQ(D().Zeilen.size(), 1u);
  // Read back, the type comes in lower case ("linien"), not as the "Linien" that was written.
  EXPECT_EQ(D().Zeilen[0], (TGrafzeile{true, "t", "s", "linien", 255}));
  D().babbruch->click();
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// The lists in the row show their whole entries ("Linien", "schwarz") beside picture and arrow,
// and every other text of the dialog is whole.

TEST_F(Grapheneigenschaften, ListenZeigenIhreGanzenEintraege) {
  NeuerGraph(Fenster());
  D().bneu->click();
  ASSERT_TRUE(D().ctyp->isVisible());
  // Every colour is tried with every type, so any combination that clips a text in the dialog
  // fails the test.
  for (int farbe = 0; farbe < D().cfarbe->count(); ++farbe) {
    D().cfarbe->setCurrentIndex(farbe);
    for (int typ = 0; typ < D().ctyp->count(); ++typ) {
      D().ctyp->setCurrentIndex(typ);
      EXPECT_EQ(qubtest::clippedTexts(D()), std::vector<std::string>{});
    }
  }
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, KopfNeuLoeschenUndGrenzen) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  // 25 presses leave only 20 rows: the dialog stops at 20 and disables "Neu".
  for (int i = 0; i < 25; ++i) D().bneu->click();
  EXPECT_EQ(D().Zeilen.size(), 20u);
  EXPECT_FALSE(D().bneu->isEnabled());
  // The header box: not all used → all used; all used → none; twice from mixed → all.
  D().Zeilen[3].verwenden = false;
  // Mixed goes to all used, and all used goes to none. The third click, from none, must turn row
  // 19 (the last) back on.
  D().KopfKlick(0);
  for (const TGrafzeile& z : D().Zeilen) EXPECT_TRUE(z.verwenden);
  D().KopfKlick(0);
  for (const TGrafzeile& z : D().Zeilen) EXPECT_FALSE(z.verwenden);
  D().KopfKlick(0);
  EXPECT_EQ(Zelle(19, 0), "1");
  // Deleting the selected row; the last row gone leaves the empty placeholder.
  D().sggraphen->setCurrentCell(5, 1);
  // Row 5 is deleted through the current cell. With 19 rows the limit is no longer reached, so
  // "Neu" is enabled again.
  D().bloeschenClick();
  EXPECT_EQ(D().Zeilen.size(), 19u);
  EXPECT_TRUE(D().bneu->isEnabled());
  while (!D().Zeilen.empty()) D().bloeschen->click();
  EXPECT_EQ(D().sggraphen->rowCount(), 1);
  EXPECT_FALSE(D().bloeschen->isEnabled());
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

// Entry 8 of the colour list opens the colour dialog, whose answer is scripted per case. The order
// matters: the cancelled case (nullopt) keeps the 8421504 chosen in the first case, still on entry
// 8.
TEST_F(Grapheneigenschaften, AndereFarbe) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  D().bneu->click();
  const struct {
    std::optional<platform::gdi::ColorRef> antwort;
    TFarbe farbe;
    int index;
  } faelle[] = {
      {8421504, 8421504, 8}, {std::nullopt, 8421504, 8}, {PalettenFarbe(2), PalettenFarbe(2), 2}};
  for (const auto& fall : faelle) {
    platform::ui::CommonDialogScript::queueColor(fall.antwort);
    D().cfarbe->setCurrentIndex(8);
    emit D().cfarbe->activated(8);
    EXPECT_EQ(D().Zeilen[0].farbe, fall.farbe);
    EXPECT_EQ(D().cfarbe->currentIndex(), fall.index);
    EXPECT_EQ(Zelle(0, 5), std::to_string(fall.farbe));
  }
  // Clears any colour answer left queued, so nothing carries over.
  platform::ui::CommonDialogScript::clear();
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, NamePruefen) {
  Tgedit* f = Fenster();
  // A circle named "Kreis 1" in the same window makes that name taken for the graph.
  Neu<TKreis>(*f, {10, 10}, {50, 50}, "Kreis 1");
  NeuerGraph(f);
  const struct {
    const char* name;
    bool gueltig;
  } faelle[] = {{"", false}, {"Kreis 1", false}, {"kreis 1", true}, {"Graph", true}};
  for (const auto& fall : faelle) {
    D().ename->setText(QString::fromUtf8(fall.name));
    EXPECT_EQ(D().bok->isEnabled(), fall.gueltig) << fall.name;
    EXPECT_EQ(D().lname->palette().color(QPalette::WindowText) == Qt::red, !fall.gueltig);
  }
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, OhneZuweisungJaLoeschtDenGraphen) {
  Tgedit* f = Fenster();
  Neu<TKreis>(*f, {10, 10}, {50, 50}, "Kreis 1");
  TGraphenfenster* g = NeuerGraph(f);
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  // A row with x constant uses nothing.
  D().bneu->click();
  D().cy->setCurrentIndex(D().cy->findText(QStringLiteral("s")));
  ui::Script::queueAnswer(ui::IDYES);
  D().bok->click();
  // The file is still written before the question: the constant x is a blank field of 20 spaces,
  // and the colour is black, 0.
  EXPECT_EQ(Grafdat(), std::string(20, ' ') + f20("s") + f20("Linien") + f20("schwarz") + f20("") +
                           f20("0") + "\r\n");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  // Only the circle is left. g now only serves for the pointer comparison and is not dereferenced.
  EXPECT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_NE(f->AktuellesElement(), static_cast<TAnimationselement*>(g));
  EXPECT_TRUE(AndereFrei());
}

TEST_F(Grapheneigenschaften, GraphOderFensterWeg) {
  // Deleting, cutting and closing the window each must hide the dialog and clear its element.
  // Selection is cleared first so only g is deleted or cut.
  const std::function<void(Tgedit*, TGraphenfenster*)> wege[] = {
      [](Tgedit* f, TGraphenfenster* g) {
        f->Ablauf().AuswahlAufheben();
        g->Ausgewaehlt = 1;
        f->ElementeLoeschen();
      },
      [](Tgedit* f, TGraphenfenster* g) {
        f->Ablauf().AuswahlAufheben();
        g->Ausgewaehlt = 1;
        f->ElementeAusschneiden();
      },
      [this](Tgedit* f, TGraphenfenster*) { Schliessen(f); },
  };
  // Each case starts with a new window and graph, because the earlier case has removed them.
  for (const auto& weg : wege) {
    Tgedit* f = Fenster();
    TGraphenfenster* g = NeuerGraph(f);
    ASSERT_TRUE(D().isVisible());
    weg(f, g);
    EXPECT_FALSE(D().isVisible());
    EXPECT_EQ(D().Element(), nullptr);
    // No question about the graph (closing the window asks about saving it).
    for (const ui::BoxRecord& b : ui::Script::boxes())
      EXPECT_EQ(b.text.indexOf(QStringLiteral("Zuweisungen")), -1) << b.text.toStdString();
    EXPECT_TRUE(form->menuBar()->isEnabled());
    // Boxes from closing, such as the save question, are cleared so they do not reach the next
    // case.
    ui::Script::clear();
  }
}

TEST_F(Grapheneigenschaften, ZweiterGraphHebtNurDenDialog) {
  Tgedit* f = Fenster();
  TGraphenfenster* a = NeuerGraph(f);
  // A second graph is still created while the dialog shows, but the dialog stays on the first
  // graph.
  TGraphenfenster* b = NeuerGraph(f);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(D().Element(), a);
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, SchreibfehlerLaesstDenDialogOffen) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  D().bneu->click();
  D().cx->setCurrentIndex(D().cx->findText(QStringLiteral("t")));
  // A directory at the path of graf.dat makes the write fail. The dialog then stays open, shows
  // one box and keeps the other windows disabled.
  std::filesystem::create_directories(PfadGrafDat + "/x");
  D().bok->click();
  EXPECT_TRUE(D().isVisible());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_NE(ui::Script::boxes()[0].text.indexOf(QStringLiteral("konnte nicht geschrieben")), -1);
  EXPECT_TRUE(AndereGesperrt());
  ui::Script::clear();
  D().babbruch->click();
}

// On showing, the dialog takes the autoscale flags of the x and y variables from temp.dat into
// AutoskalierenX and AutoskalierenY. With "0" for t, for example, X is off and Y stays on.
TEST_F(Grapheneigenschaften, AutoskalierungBeimOeffnen) {
  Tgedit* f = Fenster();
  TGraphenfenster* g = NeuerGraph(f);
  D().bneu->click();
  D().cx->setCurrentIndex(D().cx->findText(QStringLiteral("t")));
  D().cy->setCurrentIndex(D().cy->findText(QStringLiteral("s")));
  D().bok->click();
  ASSERT_EQ(g->Zuweisungen[1].Aktiv, 1);
  struct Fall {
    const char *tFlags, *sFlags;
    int x, y;
  };
  for (const Fall& fall : {Fall{"1", "1", 1, 1}, Fall{"0", "1", 0, 1}, Fall{"1", "0", 1, 0}}) {
    // temp.dat is rewritten before each reopen, because the flags are read anew each time the
    // dialog shows.
    qubtest::writeFile(PfadTempDat,
                       qubtest::datMit({datZeile("t", "", "0", "10", "", "", "", fall.tFlags),
                                        datZeile("s", "", "0", "10", "", "", "", fall.sFlags)}));
    f->AktuellesElementSetzen(g);
    f->pmEigenschaftenClick();
    EXPECT_EQ(g->AutoskalierenX, fall.x) << fall.tFlags << fall.sFlags;
    EXPECT_EQ(g->AutoskalierenY, fall.y) << fall.tFlags << fall.sFlags;
    D().babbruch->click();
  }
}

TEST_F(Grapheneigenschaften, AllesLoeschenFragtErst) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  for (int i = 0; i < 3; ++i) D().bneu->click();
  // The button is hidden, yet click() still runs its handler. The question is YesNo: No keeps the
  // three rows and Yes removes them all.
  EXPECT_TRUE(D().balleloeschen->isHidden());
  const struct {
    int antwort;
    std::size_t zeilen;
  } faelle[] = {{ui::IDNO, 3}, {ui::IDYES, 0}};
  for (const auto& fall : faelle) {
    ui::Script::clear();
    ui::Script::queueAnswer(fall.antwort);
    D().balleloeschen->click();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
              "Sollen wirklich alle Daten gelöscht werden?");
    EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(D().Zeilen.size(), fall.zeilen);
  }
  // All gone: the empty placeholder row.
  EXPECT_EQ(D().sggraphen->rowCount(), 1);
  EXPECT_FALSE(D().sggraphen->isEnabled());
  EXPECT_FALSE(D().bloeschen->isEnabled());
  EXPECT_TRUE(D().bneu->isEnabled());
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, HoeheFolgtDenZeilen) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  // With no row or one row, the minimum and maximum height are both 337, so the form is fixed at
  // that size.
  EXPECT_EQ(D().minimumHeight(), 337);
  // One row fits in the least height: the form cannot grow.
  EXPECT_EQ(D().maximumHeight(), 337);
  for (int i = 0; i < 20; ++i) D().bneu->click();
  EXPECT_GT(D().maximumHeight(), 337);
  // An oversized request is capped at the maximum height once the queued layout events have run.
  D().resize(D().width(), 5000);
  QApplication::processEvents();
  EXPECT_EQ(D().height(), D().maximumHeight());
  // At its greatest height the grid shows every row without scrolling.
  QTableWidget* t = D().sggraphen;
  EXPECT_FALSE(t->verticalScrollBar()->isVisible());
  // At that height the grid has no scroll bar, and the last row's bottom lies inside the viewport.
  EXPECT_LE(t->visualRect(t->model()->index(19, 1)).bottom(), t->viewport()->height());
  // Rows deleted: the form shrinks with them.
  while (D().Zeilen.size() > 1) D().bloeschen->click();
  EXPECT_EQ(D().maximumHeight(), 337);
  EXPECT_EQ(D().height(), 337);
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

// graf.dat holds 25 lines, but the dialog takes only the first 20. OK then writes back exactly
// those 20.
TEST_F(Grapheneigenschaften, ZwanzigVonFuenfundzwanzigZeilenZurueckGeschrieben) {
  std::vector<TGrafzeile> zeilen;
  for (int i = 1; i <= 25; ++i)
    zeilen.push_back({true, "x" + std::to_string(i), "s", "kreise", PalettenFarbe(i % 8)});
  std::string text, zwanzig;
  const std::vector<std::string> linien = GrafzeilenSchreiben(zeilen);
  for (std::size_t i = 0; i < linien.size(); ++i) {
    text += linien[i] + "\r\n";
    if (i < 20) zwanzig += linien[i] + "\r\n";
  }
  qubtest::writeFile(PfadGrafDat, text);
  Tgedit* f = Fenster();
  TGraphenfenster* g = NeuerGraph(f);
  EXPECT_EQ(D().sggraphen->rowCount(), 20);
  EXPECT_FALSE(D().bneu->isEnabled());
  EXPECT_EQ(Zelle(19, 1), "x20");
  // The header click before OK makes the graph use the rows: Verwenden[20] is 1 afterwards.
  D().KopfKlick(0);
  D().bok->click();
  EXPECT_FALSE(D().isVisible());
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(Grafdat(), zwanzig);
  EXPECT_EQ(g->Zuweisungen[20].XName, "x20");
  EXPECT_EQ(g->Verwenden[20], 1);
}

TEST_F(Grapheneigenschaften, AbgeschnittenesSchreibenBehaeltGrafdat) {
  // Blue, 16711680, as one old line that must survive a failed write.
  const std::string alt =
      f20("t") + f20("s") + f20("Linien") + f20("blau") + f20("") + f20("16711680") + "\r\n";
  qubtest::writeFile(PfadGrafDat, alt);
  Tgedit* f = Fenster();
  TGraphenfenster* g = NeuerGraph(f);
  const std::string name = g->Name;
  ASSERT_EQ(D().Zeilen.size(), 1u);
  // The header click on the one read row, then a second row with x "s" and constant y, so OK has
  // two lines to write.
  D().KopfKlick(0);
  D().bneu->click();
  D().cx->setCurrentIndex(D().cx->findText(QStringLiteral("s")));
  D().ename->setText(QStringLiteral("Neu"));
  // Two lines do not fit below the limit; the old file has one.
  qubtest::MitDateigrenze(150, [&] {
    D().bok->click();
    return 0;
  });
  EXPECT_TRUE(D().isVisible());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_NE(ui::Script::boxes()[0].text.indexOf(QStringLiteral("konnte nicht geschrieben")), -1);
  // After the failure, the old file, the graph's name and all 20 use flags are unchanged.
  EXPECT_EQ(Grafdat(), alt);
  EXPECT_EQ(g->Name, name);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(g->Verwenden[static_cast<std::size_t>(k)], 0) << k;
  // No temporary file is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(Tempverzeichnis)) {
    const std::string datei = e.path().filename().string();
    if (datei.find("graf") != std::string::npos) {
      EXPECT_EQ(datei, "graf.dat");
    }
  }
  // Without the limit the same OK goes through (the type read back lower-cased).
  ui::Script::clear();
  D().bok->click();
  EXPECT_FALSE(D().isVisible());
  EXPECT_TRUE(ui::Script::boxes().empty());
  // The old row is written back with its type in lower case. The new row has x "s", an empty y
  // field, black and 0.
  EXPECT_EQ(Grafdat(), f20("t") + f20("s") + f20("linien") + f20("blau") + f20("") +
                           f20("16711680") + "\r\n" + f20("s") + f20("") + f20("Linien") +
                           f20("schwarz") + f20("") + f20("0") + "\r\n");
  EXPECT_EQ(g->Name, "Neu");
  EXPECT_EQ(g->Verwenden[1], 1);
  EXPECT_EQ(g->Verwenden[2], 1);
}

// For each flag pair, a new window and graph are made through GraphMitZuweisung. The test checks
// the noted axes, then what OK writes into the range file and the assignment's bounds.
TEST_F(Grapheneigenschaften, OkSkaliertDieVermerktenAchsen) {
  // Flags of t and s in temp.dat → the axes noted on showing.
  struct Fall {
    const char *tFlags, *sFlags;
    bool x, y;
  };
  for (const Fall& fall : {Fall{"1", "1", true, true}, Fall{"0", "1", false, true},
                           Fall{"1", "0", true, false}, Fall{"0", "0", false, false}}) {
    SCOPED_TRACE(std::string(fall.tFlags) + fall.sFlags);
    qubtest::writeFile(PfadTempDat,
                       qubtest::datMit({datZeile("t", "", "0", "10", "", "0", "10", fall.tFlags),
                                        datZeile("s", "", "0", "10", "", "0", "10", fall.sFlags)}));
    // temp.dat changed, so the work list is written again before the window opens.
    ASSERT_TRUE(ArbeitslisteSchreiben());
    Tgedit* f = Fenster();
    TGraphenfenster* g = GraphMitZuweisung(f);
    ASSERT_TRUE(D().isVisible());
    EXPECT_EQ(g->AutoskalierenX, fall.x ? 1 : 0);
    EXPECT_EQ(g->AutoskalierenY, fall.y ? 1 : 0);
    // Measured extremes are set before OK so that OK can copy them into autoscaled axes.
    Gemessen(*g);
    D().bok->click();
    EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
    // The rows of a noted axis are autoscaled from "values" (t 0..1, s 0..4).
    TBereichsgrenzenliste liste;
    TTextgitter gitter;
    BereichLesen(liste, gitter);
    EXPECT_EQ(FlagAutoScale(liste.Flags[1]), fall.x);
    EXPECT_EQ(FlagAutoScale(liste.Flags[2]), fall.y);
    // With t autoscaled, its range becomes 0..1 from the run data. Without, it keeps the 0..10
    // from temp.dat. s gives 0..4 or 0..10 in the same way.
    EXPECT_EQ(gitter.Zelle(3, 1) + ".." + gitter.Zelle(4, 1), fall.x ? "0..1" : "0..10");
    EXPECT_EQ(gitter.Zelle(3, 2) + ".." + gitter.Zelle(4, 2), fall.y ? "0..4" : "0..10");
    // A noted axis takes the curve's measured extremes; the other keeps the row's bounds.
    const TGraphenzuweisung& z = g->Zuweisungen[1];
    EXPECT_EQ(z.XMin, 0);
    // XMin is 0 either way, since the measured minimum is also 0. Only the maximum shows whether X
    // took the measurement.
    EXPECT_EQ(z.XMax, fall.x ? 37 : 10);
    EXPECT_EQ(z.YMin, fall.y ? -3 : 0);
    EXPECT_EQ(z.YMax, fall.y ? 4.5 : 10);
    EXPECT_EQ(z.Aktiv, 1);
    ui::Script::clear();
  }
}

TEST_F(Grapheneigenschaften, OffenesBereichsfensterBehaeltEingabeUndMarken) {
  // Three variables, x (flags 0), t and s (both 1). Run data give x 0..2, t 0..1 and s 0..4, and
  // list order puts x, t and s at flag indices 1, 2 and 3.
  qubtest::writeFile(PfadTempDat,
                     qubtest::datMit({datZeile("x", "", "0", "10", "", "0", "10", "0"),
                                      datZeile("t", "", "0", "10", "", "0", "10", "1"),
                                      datZeile("s", "", "0", "10", "", "0", "10", "1")}));
  qubtest::laufdatenSchreiben({"x", "t", "s"}, {{0, 0, 0}, {2, 1, 4}});
  ASSERT_TRUE(ArbeitslisteSchreiben());
  Tgedit* f = Fenster();
  TGraphenfenster* g = GraphMitZuweisung(f);
  ASSERT_EQ(g->AutoskalierenX, 1);
  Gemessen(*g);
  // The range-limits window is opened from the dialog, so OK has to deal with it while it is open.
  D().bbereichsgrenzen->click();
  Tbereichsgrenzen* b = BereichsgrenzenfensterVon(*form);
  ASSERT_TRUE(b);
  // In the range window the user switches t's autoscaling off and types x's upper bound.
  QTest::mouseClick(b->Autoskalierung[2], Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_FALSE(b->Autoskalierung[2]->AutoScale());
  // Lets the click's queued events run before the cell editor for x's upper bound is fetched.
  QApplication::processEvents();
  QLineEdit* e = qubtest::zellenEditor(b->sggrenzen, 0, 4);
  ASSERT_TRUE(e);
  e->selectAll();
  // Types "5" over the selected contents of that cell.
  QTest::keyClicks(e, "5");
  D().bok->click();
  QApplication::processEvents();
  // The dialog's OK closed the range window with its own OK.
  EXPECT_EQ(BereichsgrenzenfensterVon(*form), nullptr);
  EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichLesen(liste, gitter);
  // The edit stays, and the dialog's mark with t's autoscaled row.
  EXPECT_EQ(liste.Grenzen[1].Rechts, "5");
  EXPECT_TRUE(FlagAutoScale(liste.Flags[2]));
  EXPECT_EQ(gitter.Zelle(4, 2), "1");
  EXPECT_TRUE(FlagAutoScale(liste.Flags[3]));
}

TEST_F(Grapheneigenschaften, BereichsgrenzenUnterDemDialog) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  QWidget* flaeche = form->mdiArea()->viewport();
  // The dialog is put near the top of the area, so the range window fits below it.
  D().move(flaeche->mapToGlobal(QPoint(150, 10)));
  D().bbereichsgrenzen->click();
  Tbereichsgrenzen* b = BereichsgrenzenfensterVon(*form);
  ASSERT_TRUE(b);
  QWidget* sub = b->parentWidget();
  // The range window is an MDI subwindow of the area's viewport, not a top-level window, and is
  // not kept on top.
  ASSERT_EQ(sub->parentWidget(), flaeche);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowStaysOnTopHint);
  // Centred on the dialog, directly below it.
  const QRect d = D().frameGeometry();
  const QRect r(flaeche->mapToGlobal(sub->pos()), sub->size());
  // Its top is the pixel right under the dialog's frame, and its centre is within 1 px of the
  // dialog's centre.
  EXPECT_EQ(r.top(), d.bottom() + 1);
  EXPECT_LE(std::abs(r.center().x() - d.center().x()), 1);
  // Low on the screen, a second press places the same window as far down as the area allows.
  D().move(flaeche->mapToGlobal(QPoint(150, flaeche->height() - D().height() / 2)));
  D().bbereichsgrenzen->click();
  // The second press reuses the same window, pushed up so its bottom row is the area's last pixel.
  EXPECT_EQ(BereichsgrenzenfensterVon(*form), b);
  EXPECT_EQ(sub->geometry().bottom(), flaeche->height() - 1);
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, FehlendeDateienUndGroessen) {
  // Without temp.dwk and graf.dat, the dialog has no variables and no rows. x and y hold only the
  // constant, and a new row takes entry 0 in both lists.
  std::filesystem::remove(PfadTempDwk);
  std::filesystem::remove(PfadGrafDat);
  Tgedit* f = Fenster();
  TGraphenfenster* g = NeuerGraph(f);
  // No variables and no rows: the lists hold the constant alone; a new row takes entry 0.
  EXPECT_EQ(D().cx->count(), 1);
  EXPECT_EQ(D().cy->count(), 1);
  EXPECT_TRUE(D().Zeilen.empty());
  D().bneu->click();
  EXPECT_EQ(D().cx->currentIndex(), 0);
  EXPECT_EQ(D().cfarbe->currentIndex(), 0);
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
  // The size boxes keep 1..9999 whatever the graph's corners say.
  const struct {
    int breite, hoehe;  // P2 - P1 + 1 as stored
    int gezeigtB, gezeigtH;
  } faelle[] = {{20000, 10, 9999, 10}, {0, -40, 1, 1}, {9999, 1, 9999, 1}};
  for (const auto& fall : faelle) {
    // Sets P2 so that P2 - P1 + 1 equals the case's stored size, for example breite 20000.
    g->P2 = {g->P1.x + fall.breite - 1, g->P1.y + fall.hoehe - 1};
    f->AktuellesElementSetzen(g);
    f->pmEigenschaftenClick();
    // Shown sizes are clamped to 1..9999: 20000 shows as 9999, and 0 and -40 show as 1.
    EXPECT_EQ(D().ebreite->value(), fall.gezeigtB) << fall.breite;
    EXPECT_EQ(D().ehoehe->value(), fall.gezeigtH) << fall.hoehe;
    // The graph has no used assignment, so OK asks. No keeps the graph for the next case, and OK
    // stores the clamped size back.
    ui::Script::queueAnswer(ui::IDNO);
    D().bok->click();
    EXPECT_EQ(g->P2.x - g->P1.x + 1, fall.gezeigtB);
    EXPECT_EQ(g->P2.y - g->P1.y + 1, fall.gezeigtH);
  }
}

}  // namespace
}  // namespace qubra
