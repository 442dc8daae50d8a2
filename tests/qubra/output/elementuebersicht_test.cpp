// The element overview on real output windows of a headless main window: the grid and its
// order, the selection in step both ways, stamping, z-order moves, the popup, and the call
// points (F8, the run's start, editing, closing the window).
#include "qubra/output/elementuebersicht.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "qubra/elements/schieber.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/geditneu.h"
#include "qubra/output/instrumentdialoge.h"
#include "qubra/output/neueelementeform.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "tests/qubra/output/editierfixture.h"
#include "tests/support/textfit.h"

namespace qubra {
namespace {

class Elementuebersichtform : public qubtest::Editierfixture {
 protected:
  void TearDown() override {
    InstrumentdialogeFreigeben();
    Editierfixture::TearDown();
  }
  Tanimationselementeuebersichtform& U() { return *Elementuebersicht(*form); }
  void F8() { form->Menueleiste->Aktion("manimationselementeuebersicht")->trigger(); }
  std::vector<std::string> Spalte(int c) {
    std::vector<std::string> t;
    for (int r = 0; r < U().sgelemente->rowCount(); ++r)
      t.push_back(U().sgelemente->item(r, c)->text().toStdString());
    return t;
  }
  int Zeile() {
    const auto l = U().sgelemente->selectionModel()->selectedRows();
    return l.size() == 1 ? l[0].row() : -1;
  }
  // Kreis 1 at the back, Linie 2, Linie 1 in front; the overview shows, sorted by "Position".
  Tgedit* Drei() {
    Tgedit* f = Fenster();
    Neu<TKreis>(*f, {10, 10}, {50, 50}, "Kreis 1");
    Neu<TLinie>(*f, {100, 100}, {150, 150}, "Linie 2");
    Neu<TLinie>(*f, {200, 20}, {260, 80}, "Linie 1");
    F8();
    U().csortiertnach->setCurrentIndex(0);
    return f;
  }
};

TEST_F(Elementuebersichtform, OrdnungenUndSpalten) {
  Tgedit* f = Fenster();
  Neu<TLinie>(*f, {100, 100}, {150, 150}, "Linie 2");
  Neu<TKreis>(*f, {10, 10}, {50, 50}, "Kreis 1");
  Neu<TLinie>(*f, {200, 20}, {260, 80}, "Linie 1");
  F8();
  ASSERT_TRUE(U().isVisible());
  EXPECT_TRUE(NeueElementePalette(*form)->bUebersicht->isChecked());
  EXPECT_EQ(U().csortiertnach->currentText(), QStringLiteral("Typ"));
  EXPECT_EQ(Spalte(0), (std::vector<std::string>{"Kreis", "Linie", "Linie"}));
  EXPECT_EQ(U().lausgabefenster->text(), QStringLiteral("Ausgabefenster: ") + f->windowTitle());
  U().csortiertnach->setCurrentIndex(2);
  EXPECT_EQ(Spalte(1), (std::vector<std::string>{"Kreis 1", "Linie 1", "Linie 2"}));
  EXPECT_EQ(Spalte(3), (std::vector<std::string>{"fixiert", "fixiert", "fixiert"}));
  // Nothing selected: no row, the buttons off.
  EXPECT_EQ(Zeile(), -1);
  EXPECT_FALSE(U().beigenschaften->isEnabled());
  // Columns 1 and 2 share the rest of the width.
  const QTableWidget& t = *U().sgelemente;
  const int rest =
      t.viewport()->width() - t.columnWidth(0) - t.columnWidth(3) - t.columnWidth(4) - 5;
  EXPECT_EQ(U().sgelemente->columnWidth(1) + U().sgelemente->columnWidth(2), rest);
  F8();
  EXPECT_FALSE(U().isVisible());
  EXPECT_FALSE(NeueElementePalette(*form)->bUebersicht->isChecked());
}

// Every column as wide as the texts it shows, at least as wide as given: the kind column keeps no
// room for kinds that it does not show, a long name and a connection's kind show whole.
TEST_F(Elementuebersichtform, SpaltenSoBreitWieIhreTexte) {
  Tgedit* f = Fenster();
  Neu<TKreis>(*f, {10, 10}, {50, 50}, "Kreis 1");
  Folgt(*Neu<TLinie>(*f, {100, 100}, {150, 150}, "Ein recht langer Name eines Stabes"), 0);
  F8();
  const QTableWidget& t = *U().sgelemente;
  EXPECT_EQ(t.columnWidth(0), 76);
  EXPECT_EQ(t.columnWidth(4), 60);
  EXPECT_EQ(qubtest::clippedTexts(U()), std::vector<std::string>{});
  // Narrowed by the user: the grid scrolls to what it cannot show.
  U().resize(U().minimumWidth(), U().height());
  EXPECT_TRUE(qubtest::waitFor([&] { return t.horizontalScrollBar()->isVisible(); }));
  F8();
}

TEST_F(Elementuebersichtform, AuswahlInBeideRichtungen) {
  Tgedit* f = Drei();
  // A click in the window selects the row.
  Klicken(f, {230, 50});
  EXPECT_EQ(Zeile(), 2);
  EXPECT_TRUE(U().bhinter->isEnabled());
  EXPECT_FALSE(U().bvor->isEnabled());
  // A row click selects its element alone.
  QTest::mouseClick(U().sgelemente->viewport(), Qt::LeftButton, {},
                    U().sgelemente->visualItemRect(U().sgelemente->item(0, 1)).center());
  EXPECT_EQ(f->AktuellesElement(), An(*f, 0));
  EXPECT_EQ(f->AnzahlAusgewaehlt(), 1);
  EXPECT_TRUE(U().beigenschaften->isEnabled());
  EXPECT_FALSE(U().bhinter->isEnabled());
  EXPECT_TRUE(U().bvor->isEnabled());

  // "&Stempeln" toggles bit 0 and keeps the other bits.
  An(*f, 0)->Stempel = 2;
  U().bstempeln->click();
  EXPECT_EQ(An(*f, 0)->Stempel, 3);
  EXPECT_TRUE(U().bstempeln->isChecked());
  U().bstempeln->click();
  EXPECT_EQ(An(*f, 0)->Stempel, 2);

  // "Eins &vor" moves it one place; the grid follows.
  U().bvor->click();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"Linie 2", "Kreis 1", "Linie 1"}));
  EXPECT_EQ(Spalte(1), Namen(*f));
  EXPECT_EQ(Zeile(), 1);
  U().bhinter->click();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"Kreis 1", "Linie 2", "Linie 1"}));
  EXPECT_EQ(Zeile(), 0);
}

TEST_F(Elementuebersichtform, RechtsklickOeffnetDasMenueDerZeile) {
  Tgedit* f = Drei();
  const QPoint ort = U().sgelemente->visualItemRect(U().sgelemente->item(1, 0)).center();
  emit U().sgelemente->customContextMenuRequested(ort);
  EXPECT_EQ(Zeile(), 1);
  EXPECT_EQ(f->AktuellesElement(), An(*f, 1));
  EXPECT_TRUE(f->popelemente()->isVisible());
  f->popelemente()->hide();
}

TEST_F(Elementuebersichtform, VerborgeneGruppe) {
  Tgedit* f = Drei();
  f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Weg"));
  f->Ablauf().Gruppen.ElementAls<TElementgruppe>(1)->Sichtbar = 0;
  An(*f, 1)->Gruppe = 1;
  U().Aktualisieren();
  U().ZeileGewaehlt(1);
  EXPECT_EQ(An(*f, 1)->Ausgewaehlt, 1);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_FALSE(U().beigenschaften->isEnabled());
  EXPECT_FALSE(U().bstempeln->isEnabled());
}

TEST_F(Elementuebersichtform, GleicheNamenLangeNamenTausendElemente) {
  Tgedit* f = Fenster();
  F8();
  EXPECT_EQ(U().sgelemente->rowCount(), 0);
  EXPECT_FALSE(U().beigenschaften->isEnabled());
  const std::string lang(255, 'x');
  for (int i = 0; i < 1000; ++i)
    Neu<TKreis>(*f, {10, 10}, {50, 50}, (i < 2 ? "gleich" : lang + std::to_string(i)).c_str());
  U().Aktualisieren();
  EXPECT_EQ(U().sgelemente->rowCount(), 1000);
  // Equal names from a damaged file: the last pair of element and row counts.
  An(*f, 0)->Ausgewaehlt = An(*f, 1)->Ausgewaehlt = 1;
  U().csortiertnach->setCurrentIndex(0);
  EXPECT_EQ(Zeile(), 1);
  EXPECT_EQ(f->AktuellesElement(), An(*f, 1));
}

TEST_F(Elementuebersichtform, AufrufstellenFolgenSofort) {
  Tgedit* f = Drei();
  // Deleting, pasting: the grid follows at once.
  An(*f, 2)->Ausgewaehlt = 1;
  f->ElementeKopieren();
  f->ElementeLoeschen();
  EXPECT_EQ(Spalte(1), (std::vector<std::string>{"Kreis 1", "Linie 2"}));
  f->ElementeEinfuegen();
  EXPECT_EQ(U().sgelemente->rowCount(), 3);
  // The run's start hides the overview.
  form->Lauf().Ablaufdienste.ElementuebersichtVerbergen();
  EXPECT_FALSE(U().isVisible());
  F8();
  ASSERT_TRUE(U().isVisible());
  // Closing the window empties it; with no window left it hides.
  Fenster();
  Schliessen(f);
  EXPECT_EQ(U().sgelemente->rowCount(), 0);
}

// An instrument made by its menu command shows in the overview as soon as its dialog is
// confirmed (the graph at once), as the current row.
TEST_F(Elementuebersichtform, NeuesInstrumentSofortInDerListe) {
  struct Fall {
    const char* punkt;
    const char* name;
    std::function<void()> bestaetigen;  // empty: no dialog to wait for
  };
  const Fall faelle[] = {
      {"mZeigerinstrument", "Zeiger 1", [] { dlg_zeigerinstrument().bok->click(); }},
      {"mBalkendarstellung", "Balken 1", [] { dlg_balkendarstellung().bok->click(); }},
      {"mGrossanzeige", "Gro\u00dfanzeige 1", [] { dlg_grossanzeige().bok->click(); }},
      {"mGraphendarstellung", "Graphenfenster 1", {}},
      {"mSchieber", "Schieber 1",
       [] {
         Tdlg_schieberart& d = dlg_schieberart(utSchieber);
         d.eid_var->setText(QStringLiteral("g"));
         d.bok->click();
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.punkt);
    Tgedit* f = Fenster();
    Neu<TKreis>(*f, {10, 10}, {50, 50}, "Kreis 1");
    form->AktivesAusgabefenster = form->AusgabefensterListe.Anzahl() - 1;
    F8();
    ASSERT_TRUE(U().isVisible());
    ASSERT_EQ(U().sgelemente->rowCount(), 1);
    if (fall.bestaetigen) QTimer::singleShot(0, fall.bestaetigen);
    ASSERT_TRUE(ErzeugungsbefehlAusfuehren(*form, fall.punkt));
    ASSERT_EQ(f->Elemente().Anzahl(), 2);
    const auto namen = Spalte(1);
    ASSERT_EQ(namen.size(), 2u);
    const int zeile = Zeile();
    ASSERT_GE(zeile, 0);
    EXPECT_EQ(namen[static_cast<std::size_t>(zeile)], fall.name);
    Schliessen(f);
  }
}

}  // namespace
}  // namespace qubra
