// The graph properties dialog on a real main window with real output windows (offscreen): its
// openers, the other windows disabled while it shows, the rows and editors, the name check, OK
// writing graf.dat and the graph reading it, the question about a graph without assignments,
// and a graph or window that goes while the dialog is open.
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
#include "qubra/output/elementuebersicht.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/output/neueelementeform.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::datZeile;
using qubtest::f20;

class Grapheneigenschaften : public qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    FarbdialogAnlegen(*form);
    GrapheneigenschaftenAnbinden(*form);
    // Flags "1": both variables are autoscaled.
    qubtest::writeFile(PfadTempDat,
                       qubtest::datMit({datZeile("t", "", "0", "10", "", "", "", "1"),
                                        datZeile("s", "", "0", "10", "", "", "", "1")}));
    qubtest::laufdatenSchreiben({"t", "s"}, {{0, 0}, {1, 4}});
    BereichsgrenzenZuruecksetzenFuerTest();
    ASSERT_TRUE(ArbeitslisteSchreiben());
  }
  Tgrapheneigenschaftenform& D() { return *Grapheneigenschaftenform(*form); }
  // A new graph through "Neues &Graphenfenster": the dialog shows for it.
  TGraphenfenster* NeuerGraph(Tgedit* f) {
    f->NeuesInstrument(etGraphenfenster);
    return dynamic_cast<TGraphenfenster*>(f->AktuellesElement());
  }
  bool AndereGesperrt() {
    return !form->menuBar()->isEnabled() && !NeueElementePalette(*form)->isEnabled() &&
           !Elementuebersicht(*form)->isEnabled() && form->mdiArea()->isEnabled();
  }
  bool AndereFrei() {
    bool frei = form->menuBar()->isEnabled() && NeueElementePalette(*form)->isEnabled() &&
                Elementuebersicht(*form)->isEnabled();
    for (QToolBar* t : form->findChildren<QToolBar*>()) frei = frei && t->isEnabled();
    return frei;
  }
  std::string Zelle(int r, int c) { return D().sggraphen->item(r, c)->text().toStdString(); }
  static std::string Grafdat() {
    return platform::files::readFile(PfadGrafDat).value_or("<fehlt>");
  }
};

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
  EXPECT_EQ(f->Elemente().Anzahl(), 1);

  // The popup's "&Eigenschaften" and a double click open it again.
  const std::function<void()> oeffner[] = {
      [&] { f->pmEigenschaftenClick(); },
      [&] { QTest::mouseDClick(f, Qt::LeftButton, {}, QPoint(200, 150)); }};
  for (const auto& oeffnen : oeffner) {
    f->AktuellesElementSetzen(g);
    g->Ausgewaehlt = 1;
    oeffnen();
    ASSERT_TRUE(D().isVisible());
    EXPECT_EQ(D().Element(), g);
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
  EXPECT_EQ(Zelle(0, 0), "1");
  EXPECT_EQ(Zelle(0, 1), "[ konstant ]");
  EXPECT_EQ(Zelle(0, 4), "Linien");
  EXPECT_EQ(Zelle(0, 5), "0");
  ASSERT_TRUE(D().cx->isVisible());
  D().cx->setCurrentIndex(D().cx->findText(QStringLiteral("t")));
  D().cy->setCurrentIndex(D().cy->findText(QStringLiteral("s")));
  D().cfarbe->setCurrentIndex(3);
  emit D().cfarbe->activated(3);
  EXPECT_EQ(Zelle(0, 1), "t");
  EXPECT_EQ(Zelle(0, 3), "s");
  EXPECT_EQ(Zelle(0, 5), "255");
  D().ebreite->setValue(201);
  D().ename->setText(QStringLiteral("Weg-Zeit"));
  D().bok->click();
  EXPECT_FALSE(D().isVisible());
  EXPECT_TRUE(ui::Script::boxes().empty());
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
  EXPECT_EQ(D().Zeilen[0], (TGrafzeile{true, "t", "s", "linien", 255}));
  D().babbruch->click();
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(Grapheneigenschaften, KopfNeuLoeschenUndGrenzen) {
  Tgedit* f = Fenster();
  NeuerGraph(f);
  for (int i = 0; i < 25; ++i) D().bneu->click();
  EXPECT_EQ(D().Zeilen.size(), 20u);
  EXPECT_FALSE(D().bneu->isEnabled());
  // The header box: not all used → all used; all used → none; twice from mixed → all.
  D().Zeilen[3].verwenden = false;
  D().KopfKlick(0);
  for (const TGrafzeile& z : D().Zeilen) EXPECT_TRUE(z.verwenden);
  D().KopfKlick(0);
  for (const TGrafzeile& z : D().Zeilen) EXPECT_FALSE(z.verwenden);
  D().KopfKlick(0);
  EXPECT_EQ(Zelle(19, 0), "1");
  // Deleting the selected row; the last row gone leaves the empty placeholder.
  D().sggraphen->setCurrentCell(5, 1);
  D().bloeschenClick();
  EXPECT_EQ(D().Zeilen.size(), 19u);
  EXPECT_TRUE(D().bneu->isEnabled());
  while (!D().Zeilen.empty()) D().bloeschen->click();
  EXPECT_EQ(D().sggraphen->rowCount(), 1);
  EXPECT_FALSE(D().bloeschen->isEnabled());
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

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
  platform::ui::CommonDialogScript::clear();
  ui::Script::queueAnswer(ui::IDNO);
  D().babbruch->click();
}

TEST_F(Grapheneigenschaften, NamePruefen) {
  Tgedit* f = Fenster();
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
  EXPECT_EQ(Grafdat(), std::string(20, ' ') + f20("s") + f20("Linien") + f20("schwarz") + f20("") +
                           f20("0") + "\r\n");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_NE(f->AktuellesElement(), static_cast<TAnimationselement*>(g));
  EXPECT_TRUE(AndereFrei());
}

TEST_F(Grapheneigenschaften, GraphOderFensterWeg) {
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
    ui::Script::clear();
  }
}

TEST_F(Grapheneigenschaften, ZweiterGraphHebtNurDenDialog) {
  Tgedit* f = Fenster();
  TGraphenfenster* a = NeuerGraph(f);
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
  std::filesystem::create_directories(PfadGrafDat + "/x");
  D().bok->click();
  EXPECT_TRUE(D().isVisible());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_NE(ui::Script::boxes()[0].text.indexOf(QStringLiteral("konnte nicht geschrieben")), -1);
  EXPECT_TRUE(AndereGesperrt());
  ui::Script::clear();
  D().babbruch->click();
}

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

}  // namespace
}  // namespace qubra
