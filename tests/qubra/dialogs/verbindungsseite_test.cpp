// The pages P1 and P2 on the real dialog (offscreen), over a window with a line, a graph with its
// graf.dat and a bar display: what an absolute binding's controls write, the in-window check that
// holds OK back, and the binding shown again when the dialog reopens.
#include "qubra/dialogs/verbindungsseite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

using qubtest::Rot;
using qubtest::Waehlen;

// Fixture for the binding pages. It builds a properties form with the binding pages registered and
// writes a variable list of t, v, w and x, each ranging from 0 to 10. It then sets up a window
// whose elements sit in list order: line L at 0, graph G at 1 and bar display B at 2. Tests that
// add elements append them at 3 and up, and the index expectations below rely on that order.
class Verbindungsseite : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    TEigenschaftenteile teile;
    // The binding pages are entered into the parts first, so the form built from them carries the
    // P1 and P2 pages that the tests open.
    VerbindungsseitenEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
    std::vector<std::string> zeilen;
    for (const char* v : {"t", "v", "w", "x"})
      zeilen.push_back(qubtest::datZeile(v, "", "0", "10"));
    qubtest::writeFile(PfadTempDat, qubtest::datMit(zeilen));
    // The ASSERT ends the test in SetUp when the list cannot be written, rather than letting every
    // check run without variables.
    ASSERT_TRUE(ArbeitslisteSchreiben());
    f = Fenster();
    linie = Element(etLinie, {40, 40}, {140, 100}, "L");
    // The graph is constructed directly and handed to the window's list as a raw pointer. It has
    // no axes of its own: they come from the graf.dat that each test writes.
    auto* graph = new TGraphenfenster({200, 20}, {400, 180}, FarbeSchwarz, FarbeWeiss, false, f);
    graph->Name = "G";
    f->Elemente().Hinzufuegen(graph);
    // B's variable V is what lets axis v pass and axis w fail when an x axis is placed in the bar
    // display.
    auto* b = static_cast<TBalkendarstellung*>(Element(etBalken, {200, 200}, {400, 240}, "B"));
    b->Variable = "V";
  }
  void TearDown() override {
    Editierfixture::TearDown();
    // Every test must leave the properties dialog closed. A form still set here means a dialog
    // outlived its test.
    EXPECT_EQ(eigenschaftenform, nullptr);
  }

  // Tries the display-instrument factory first and falls back to the general factory when that
  // returns empty. Ownership is released and the raw pointer goes to the window's list, so the
  // window owns each element this returns.
  TAnimationselement* Element(std::uint8_t typ, TPunkt p1, TPunkt p2, const std::string& name) {
    auto e = AnzeigeinstrumentErzeugen(typ, p1, p2, FarbeSchwarz, FarbeWeiss, false, f);
    if (!e) e = ElementErzeugen(typ, p1, p2, FarbeSchwarz, FarbeWeiss, false, f);
    e->Name = name;
    TAnimationselement* roh = e.release();
    f->Elemente().Hinzufuegen(roh);
    return roh;
  }

  // Opens the dialog on the line's P1 page and runs `bedienen` once it is set up.
  void Oeffnen(const std::function<void(Teigenschaftenform&)>& bedienen) {
    // Page argument 1 opens P1. Other tests pass 2 for the line's P2 page and 3 for a row vector's
    // P2 page, which edits its P3.
    qubtest::EigenschaftenBedienen(*f, *linie, 1, bedienen);
    // Abbruch puts the opener's backup in the line's place.
    linie = An(*f, 0);
  }

  // Set in SetUp. The window's list owns the elements; the fixture only points at them.
  Tgedit* f = nullptr;
  TAnimationselement* linie = nullptr;
};

TEST_F(Verbindungsseite, AbsolutMitDenDefaults) {
  // The window's reference graph indices become the new binding's window indices: X gets 1 and Y
  // gets 2 in the checks below.
  f->Ablauf().BezugsGraphX = 1;
  f->Ablauf().BezugsGraphY = 2;
  Oeffnen([&](Teigenschaftenform& dlg) {
    TfrPunktverbindung& r = *dlg.frP1;
    // Switching to absolute writes the binding at once, before OK, so the checks read the line's
    // binding directly.
    r.babsolut->click();
    const TPunktverbindung& v = *linie->VerbindungP1;
    EXPECT_EQ(v.Art, vaAbsolut);
    EXPECT_EQ(v.XVariable, "[ konstant ]");
    EXPECT_EQ(v.YVariable, "[ konstant ]");
    EXPECT_EQ(v.XFensterIndex, 1);
    EXPECT_EQ(v.YFensterIndex, 2);
    EXPECT_EQ(v.AutoNullpunkt, 1);
    EXPECT_EQ(linie->ImBildhintergrund, 0);
    EXPECT_EQ(r.xabsolut->title(), QStringLiteral(" Verbindung: absolut "));
    // With both axes constant the x graph panel stays hidden and nothing holds OK back.
    EXPECT_TRUE(r.pX->isHidden());
    EXPECT_TRUE(dlg.bok->isEnabled());
    dlg.bok->click();
  });
  // OK keeps what the page wrote.
  EXPECT_EQ(linie->VerbindungP1->Art, vaAbsolut);
}

// The y column stands beside the x column row by row, whichever of them shows a variable's
// controls; neither reaches into the other.
TEST_F(Verbindungsseite, XUndYSpalteNebeneinander) {
  struct Fall {
    const char *x, *y;
  };
  // The cases are x bound alone, y bound alone, and both bound. Each column is thus measured both
  // with and without a variable's controls beside the other.
  for (const Fall fall : {Fall{"v", "[ konstant ]"}, Fall{"[ konstant ]", "w"}, Fall{"v", "w"}}) {
    SCOPED_TRACE(std::string(fall.x) + " / " + fall.y);
    // The binding is stored on the element before opening, so the page builds its controls from
    // these values.
    linie->VerbindungP1->Art = vaAbsolut;
    linie->VerbindungP1->XVariable = fall.x;
    linie->VerbindungP1->YVariable = fall.y;
    Oeffnen([&](Teigenschaftenform& dlg) {
      TfrPunktverbindung& r = *dlg.frP1;
      // Pending layout requests are processed first so the widgets' positions are final before
      // they are compared.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      // Maps a widget's rectangle into dialog coordinates, so widgets under different parents can
      // be compared.
      const auto ort = [&](const QWidget* w) { return QRect(w->mapTo(&dlg, QPoint()), w->size()); };
      EXPECT_EQ(ort(r.ly).top(), ort(r.lx).top());
      EXPECT_EQ(ort(r.cAbsolutY).top(), ort(r.cAbsolutX).top());
      const std::vector<const QWidget*> xSpalte = {r.cAbsolutX, r.eAbsolutFaktorX, r.pX};
      // Hidden x-column widgets are skipped. Each visible one must end left of the y label.
      for (const QWidget* w : xSpalte)
        if (w->isVisible()) {
          EXPECT_LT(ort(w).right(), ort(r.ly).left());
        }
    });
  }
}

TEST_F(Verbindungsseite, Randfaelle) {
  // Each case runs on a fresh absolute P1 of the line; graf.dat plots v over t unless empty.
  struct Fall {
    const char* fall;
    bool grafDat;
    std::function<void(TfrPunktverbindung&)> bedienen;
    std::function<void(Teigenschaftenform&, const TPunktverbindung&)> pruefen;
  };
  const Fall faelle[] = {
      {"Variable bei Faktor 0", true,
       [](TfrPunktverbindung& r) {
         r.eAbsolutFaktorX->setText(QStringLiteral("0"));
         // A factor of 0 gives way to 1.000 once a variable is chosen, and the binding is rescaled
         // to x's range.
         Waehlen(r.cAbsolutX, QStringLiteral("x"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         EXPECT_EQ(dlg.frP1->eAbsolutFaktorX->text(), QStringLiteral("1.000"));
         EXPECT_EQ(v.XVariable, "x");
         EXPECT_EQ(v.XFaktor.toDouble(), 1.0);
         EXPECT_EQ(v.XSkalierungsvariable, "x");
         EXPECT_EQ(v.XSkalierung, saBereichsgrenzen);
         // Rescaled at once: x's range 0 to 10 spans 372 pixels, x = 0 lies 46 pixels in.
         EXPECT_NEAR(v.XSkala.toDouble(), 37.2, 1e-9);
         EXPECT_EQ(v.NullpunktX, 46);
       }},
      {"konstant", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("x"));
         // Choosing x and then constant again checks that the variable's settings are undone:
         // factor 0, alternative variable * and fixed scaling.
         Waehlen(r.cAbsolutX, QStringLiteral("[ konstant ]"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         const TfrPunktverbindung& r = *dlg.frP1;
         EXPECT_EQ(v.XVariable, "[ konstant ]");
         EXPECT_EQ(v.XFaktor.toDouble(), 0.0);
         EXPECT_EQ(v.XSkalierungsvariable, "*");
         EXPECT_EQ(v.XSkalierung, saFest);
         EXPECT_TRUE(r.eAbsolutFaktorX->isHidden());
         EXPECT_TRUE(r.cAbsolutAlternativeSkalierungX->isHidden());
         EXPECT_TRUE(r.pX->isHidden());
       }},
      {"polar", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutY, QStringLiteral("w"));
         // Y like X is clicked before polar is chosen. Under polar the y scaling ends as range
         // scaling, and the alternative box is cleared and hidden.
         r.rAbsolutYWieX->click();
         r.rPolar->click();
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         const TfrPunktverbindung& r = *dlg.frP1;
         EXPECT_EQ(v.Polar, 1);
         EXPECT_EQ(v.YVariable, "w");
         EXPECT_EQ(v.YSkalierung, saBereichsgrenzen);
         EXPECT_FALSE(r.cAbsolutAlternativeSkalierungY->isChecked());
         EXPECT_TRUE(r.cAbsolutAlternativeSkalierungY->isHidden());
         EXPECT_TRUE(r.pY->isHidden());
       }},
      {"Balken V, Achse v", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("v"));
         // B's variable V matches axis v even though the case differs, so the check passes.
         Waehlen(r.cAbsolutXIn, QStringLiteral("B"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         EXPECT_EQ(v.XSkalierung, saInBalken);
         // Window index 2 is B's position in the window's list.
         EXPECT_EQ(v.XFensterIndex, 2);
         // What the graph's assignment list gave before the bar display was chosen.
         EXPECT_EQ(v.XGraphX, "v");
         EXPECT_EQ(v.XGraphY, "t");
         EXPECT_EQ(dlg.P1XGueltig, 1);
         EXPECT_TRUE(dlg.frP1->cAbsolutXGraph->isHidden());
         EXPECT_TRUE(dlg.bok->isEnabled());
       }},
      {"Balken V, Achse w", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("w"));
         // Axis w does not match B's V, so the check fails: the axis label turns red and OK is
         // disabled.
         Waehlen(r.cAbsolutXIn, QStringLiteral("B"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         EXPECT_EQ(v.XSkalierung, saInBalken);
         EXPECT_EQ(dlg.P1XGueltig, 0);
         EXPECT_TRUE(Rot(dlg.frP1->lx));
         EXPECT_FALSE(dlg.bok->isEnabled());
       }},
      {"Graph v -> t, Achse t", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("t"));
         // G plots v over t, so an axis on t passes. Window index 1 is G's position in the list.
         Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         EXPECT_EQ(v.XSkalierung, saInGraph);
         EXPECT_EQ(v.XFensterIndex, 1);
         EXPECT_EQ(v.XGraphX, "v");
         EXPECT_EQ(v.XGraphY, "t");
         EXPECT_EQ(dlg.P1XGueltig, 1);
         EXPECT_FALSE(Rot(dlg.frP1->lAbsolutXGraph));
         EXPECT_TRUE(dlg.bok->isEnabled());
       }},
      {"Graph v -> t, Achse w", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("w"));
         // w is neither of G's two names, so both the axis label and the graph label turn red.
         Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung&) {
         EXPECT_EQ(dlg.P1XGueltig, 0);
         EXPECT_TRUE(Rot(dlg.frP1->lx));
         EXPECT_TRUE(Rot(dlg.frP1->lAbsolutXGraph));
         EXPECT_FALSE(dlg.bok->isEnabled());
       }},
      {"Graph v -> t, Achse w wie v", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("w"));
         Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
         // The box follows the axis (off for w alone); the user turns it on.
         EXPECT_FALSE(r.cAbsolutAlternativeSkalierungX->isChecked());
         r.cAbsolutAlternativeSkalierungX->click();
         // With the alternative box on, the check uses the variable chosen in the like list. v is
         // plotted by G, so it passes.
         Waehlen(r.cAbsolutXWie, QStringLiteral("v"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         EXPECT_EQ(v.XSkalierungsvariable, "v");
         EXPECT_EQ(dlg.P1XGueltig, 1);
         EXPECT_FALSE(Rot(dlg.frP1->lAbsolutAlternativeSkalierungX));
         EXPECT_TRUE(dlg.bok->isEnabled());
       }},
      {"Graph v -> t, Achse v wie w", true,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("v"));
         Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
         r.cAbsolutAlternativeSkalierungX->click();
         Waehlen(r.cAbsolutXWie, QStringLiteral("w"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung& v) {
         // The variable that failed is the alternative one: its label turns red, not the axis's.
         const TfrPunktverbindung& r = *dlg.frP1;
         EXPECT_EQ(v.XSkalierungsvariable, "w");
         EXPECT_EQ(dlg.P1XGueltig, 0);
         EXPECT_TRUE(Rot(r.lAbsolutAlternativeSkalierungX));
         EXPECT_FALSE(Rot(r.lx));
         EXPECT_TRUE(Rot(r.lAbsolutXGraph));
         EXPECT_FALSE(dlg.bok->isEnabled());
       }},
      {"ohne graf.dat", false,
       [](TfrPunktverbindung& r) {
         Waehlen(r.cAbsolutX, QStringLiteral("v"));
         // Without graf.dat the graph list has no entries, so no axis placed in G can pass.
         Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
       },
       [](Teigenschaftenform& dlg, const TPunktverbindung&) {
         EXPECT_EQ(dlg.frP1->cAbsolutXGraph->count(), 0);
         EXPECT_EQ(dlg.P1XGueltig, 0);
         EXPECT_FALSE(dlg.bok->isEnabled());
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    // graf.dat is deleted before every case, so the case without it really sees none. The names
    // are written upper case here, while the binding reads them back as v and t.
    std::remove(PfadGrafDat.c_str());
    if (fall.grafDat)
      qubtest::writeFile(PfadGrafDat, qubtest::f20("V") + qubtest::f20("T") + "\r\n");
    // Resetting Art to fixed means the absolute click below builds the binding anew instead of
    // keeping the previous case's values.
    linie->VerbindungP1->Art = vaFixiert;
    Oeffnen([&](Teigenschaftenform& dlg) {
      dlg.frP1->babsolut->click();
      fall.bedienen(*dlg.frP1);
      fall.pruefen(dlg, *linie->VerbindungP1);
    });
  }
}

// The user types a text into an axis list.
void Eintippen(QComboBox* c, const QString& text) {
  // Select all and Backspace clear the editable text first, so the typed text replaces it instead
  // of being appended.
  c->lineEdit()->selectAll();
  QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(c->lineEdit(), text);
}

TEST_F(Verbindungsseite, Schreibregel) {
  // G's list gives v -> t, which every case below expects in the graph fields.
  qubtest::writeFile(PfadGrafDat, qubtest::f20("v") + qubtest::f20("t") + "\r\n");
  enum Knopf { Bereich, In, Wie };
  struct Fall {
    const char* text;
    bool y;
    Knopf knopf;
    const char* in;  // the in-window list's entry for In
    const char* variable;
    double faktor;
    const char* alt;
    std::uint8_t skalierung;
    std::int16_t fensterIndex;
  };
  // The alternative variable is the name before any index or value: x[2] gives x and w=3 gives w.
  // Wie takes the other axis's scaling, which gives saWieY on x and saWieX on y. Constant gives
  // factor 0 and alternative *.
  const Fall faelle[] = {
      {"x[2]", false, Bereich, nullptr, "x[2]", 1, "x", saBereichsgrenzen, 1},
      {"w=3", false, Bereich, nullptr, "w=3", 1, "w", saBereichsgrenzen, 1},
      {"v", false, In, "G", "v", 1, "v", saInGraph, 1},
      {"v", false, In, "B", "v", 1, "v", saInBalken, 2},
      {"x", false, Wie, nullptr, "x", 1, "x", saWieY, 1},
      {"x", true, Wie, nullptr, "x", 1, "x", saWieX, 1},
      {"t", true, In, "G", "t", 1, "t", saInGraph, 1},
      {"[ konstant ]", false, In, "G", "[ konstant ]", 0, "*", saFest, 1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::string(fall.text) + (fall.y ? " y" : " x"));
    linie->VerbindungP1->Art = vaFixiert;
    Oeffnen([&](Teigenschaftenform& dlg) {
      TfrPunktverbindung& r = *dlg.frP1;
      r.babsolut->click();
      QComboBox* liste = fall.y ? r.cAbsolutY : r.cAbsolutX;
      // The constant entry is picked from the list; every other text is typed in as a user would.
      if (fall.text == std::string("[ konstant ]"))
        Waehlen(liste, QString::fromUtf8(fall.text));
      else
        Eintippen(liste, QString::fromUtf8(fall.text));
      // For In, the in-window list chooses G (window index 1) or B (window index 2), which the
      // expected fensterIndex mirrors.
      if (fall.knopf == In) Waehlen(fall.y ? r.cAbsolutYIn : r.cAbsolutXIn, fall.in);
      if (fall.knopf == Wie) (fall.y ? r.rAbsolutYWieX : r.rAbsolutXWieY)->click();
      const TPunktverbindung& v = *linie->VerbindungP1;
      EXPECT_EQ(fall.y ? v.YVariable : v.XVariable, fall.variable);
      EXPECT_EQ((fall.y ? v.YFaktor : v.XFaktor).toDouble(), fall.faktor);
      EXPECT_EQ(fall.y ? v.YSkalierungsvariable : v.XSkalierungsvariable, fall.alt);
      EXPECT_EQ(fall.y ? v.YSkalierung : v.XSkalierung, fall.skalierung);
      EXPECT_EQ(fall.y ? v.YFensterIndex : v.XFensterIndex, fall.fensterIndex);
      EXPECT_EQ(fall.y ? v.YGraphX : v.XGraphX, "v");
      EXPECT_EQ(fall.y ? v.YGraphY : v.XGraphY, "t");
      // Every case passes its check: OK goes with the name alone.
      EXPECT_TRUE(dlg.bok->isEnabled());
      // Clearing the name alone disables OK even though the binding check still passes.
      dlg.ename->setText(QString());
      EXPECT_FALSE(dlg.bok->isEnabled());
    });
  }
}

// OK needs both pages' checks: each page places its x axis in the graph, which plots v over t,
// with t (passes) or w (fails). Page P2 writes P2's binding, and its labels mark its own failure.
TEST_F(Verbindungsseite, OkNachBeidenSeiten) {
  qubtest::writeFile(PfadGrafDat, qubtest::f20("v") + qubtest::f20("t") + "\r\n");
  // Places the page's x axis in G, either on t, which G plots, or on w, which it does not.
  const auto binden = [](TfrPunktverbindung& r, bool passt) {
    r.babsolut->click();
    Waehlen(r.cAbsolutX, passt ? QStringLiteral("t") : QStringLiteral("w"));
    Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
  };
  for (const bool p1Passt : {true, false})
    for (const bool p2Passt : {true, false}) {
      SCOPED_TRACE(std::string("P1 ") + (p1Passt ? "passt" : "nicht") + ", P2 " +
                   (p2Passt ? "passt" : "nicht"));
      linie->VerbindungP1->Art = vaFixiert;
      linie->VerbindungP2->Art = vaFixiert;
      // Opens on the line's P2 page, so P2 is bound first. Switching to P1 afterwards shows that
      // P2's result and check survive the page change.
      qubtest::EigenschaftenBedienen(*f, *linie, 2, [&](Teigenschaftenform& dlg) {
        ASSERT_EQ(dlg.pceigenschaften->currentWidget(), dlg.Seite(sP2));
        binden(*dlg.frP2, p2Passt);
        dlg.pceigenschaften->setCurrentWidget(dlg.Seite(sP1));
        binden(*dlg.frP1, p1Passt);
        EXPECT_EQ(linie->VerbindungP1->XVariable, p1Passt ? "t" : "w");
        EXPECT_EQ(linie->VerbindungP2->XVariable, p2Passt ? "t" : "w");
        EXPECT_EQ(linie->VerbindungP2->XSkalierung, saInGraph);
        EXPECT_EQ(dlg.P1XGueltig, p1Passt);
        EXPECT_EQ(dlg.P2XGueltig, p2Passt);
        EXPECT_EQ(Rot(dlg.frP1->lx), !p1Passt);
        EXPECT_EQ(Rot(dlg.frP2->lx), !p2Passt);
        // Over all four combinations, OK is enabled only when both pages pass.
        EXPECT_EQ(dlg.bok->isEnabled(), p1Passt && p2Passt);
        // Mending the failing axes lets OK go.
        Waehlen(dlg.frP1->cAbsolutX, QStringLiteral("v"));
        Waehlen(dlg.frP2->cAbsolutX, QStringLiteral("v"));
        EXPECT_TRUE(dlg.bok->isEnabled());
      });
      // The element at index 0 may be a different object after the dialog, as in Oeffnen, so the
      // line is fetched again.
      linie = An(*f, 0);
    }
}

// Page P2 of a row vector edits the point labelled "P2" on screen: its P3 with VerbindungP3.
TEST_F(Verbindungsseite, ReihenvektorSeiteP2) {
  // R lands at index 3, behind the fixture's three elements, and the check after the dialog relies
  // on that.
  auto* rv = static_cast<TReihenvektor*>(Element(etReihenvektor, {40, 150}, {120, 150}, "R"));
  qubtest::EigenschaftenBedienen(*f, *rv, 3, [&](Teigenschaftenform& dlg) {
    ASSERT_EQ(dlg.pceigenschaften->currentWidget(), dlg.Seite(sP2));
    TfrPunktverbindung& r = *dlg.frP2;
    r.babsolut->click();
    Waehlen(r.cAbsolutY, QStringLiteral("w"));
    // A factor typed as 4 is shown back as 4.000 on reopening.
    r.eAbsolutFaktorY->setText(QStringLiteral("4"));
    dlg.bok->click();
  });
  ASSERT_EQ(An(*f, 3), rv);
  EXPECT_EQ(rv->VerbindungP3->Art, vaAbsolut);
  EXPECT_EQ(rv->VerbindungP3->YVariable, "w");
  EXPECT_EQ(rv->VerbindungP3->YFaktor.toDouble(), 4.0);
  // VerbindungP2 stays fixed: the page labelled P2 writes only P3's binding.
  EXPECT_EQ(rv->VerbindungP2->Art, vaFixiert);
  qubtest::EigenschaftenBedienen(*f, *rv, 3, [&](Teigenschaftenform& dlg) {
    EXPECT_TRUE(dlg.frP2->babsolut->isChecked());
    EXPECT_EQ(dlg.frP2->cAbsolutY->currentText(), QStringLiteral("w"));
    EXPECT_EQ(dlg.frP2->eAbsolutFaktorY->text(), QStringLiteral("4.000"));
  });
}

TEST_F(Verbindungsseite, OeffnetWiederGleich) {
  qubtest::writeFile(PfadGrafDat, qubtest::f20("v") + qubtest::f20("t") + "\r\n");
  linie->VerbindungP1->Art = vaFixiert;
  Oeffnen([&](Teigenschaftenform& dlg) {
    TfrPunktverbindung& r = *dlg.frP1;
    r.babsolut->click();
    Waehlen(r.cAbsolutX, QStringLiteral("t"));
    Waehlen(r.cAbsolutXIn, QStringLiteral("G"));
    // 2.5 is shown back as 2.500 when the dialog reopens.
    r.eAbsolutFaktorX->setText(QStringLiteral("2.5"));
    Waehlen(r.cAbsolutY, QStringLiteral("w"));
    r.rAbsolutYWieX->click();
    dlg.bok->click();
  });
  Oeffnen([&](Teigenschaftenform& dlg) {
    const TfrPunktverbindung& r = *dlg.frP1;
    EXPECT_TRUE(r.babsolut->isChecked());
    EXPECT_EQ(r.cAbsolutX->currentText(), QStringLiteral("t"));
    EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("2.500"));
    EXPECT_TRUE(r.rAbsolutXIn->isChecked());
    EXPECT_EQ(r.cAbsolutXIn->currentText(), QStringLiteral("G"));
    // The graph list shows G's assignment as the two names of graf.dat's pair joined by an arrow.
    EXPECT_EQ(r.cAbsolutXGraph->currentText(), QStringLiteral("v -> t"));
    // Axis t passes on its own, so the alternative box stays off.
    EXPECT_FALSE(r.cAbsolutAlternativeSkalierungX->isChecked());
    EXPECT_EQ(r.cAbsolutY->currentText(), QStringLiteral("w"));
    EXPECT_TRUE(r.rAbsolutYWieX->isChecked());
    EXPECT_TRUE(r.rKartesisch->isChecked());
    EXPECT_EQ(dlg.P1XGueltig, 1);
    EXPECT_TRUE(dlg.bok->isEnabled());
  });
  // A changed graf.dat no longer plots t: the reopened dialog holds OK back at once.
  qubtest::writeFile(PfadGrafDat, qubtest::f20("v") + qubtest::f20("w") + "\r\n");
  Oeffnen([&](Teigenschaftenform& dlg) {
    EXPECT_EQ(dlg.P1XGueltig, 0);
    EXPECT_TRUE(Rot(dlg.frP1->lx));
    EXPECT_FALSE(dlg.bok->isEnabled());
  });
}

TEST_F(Verbindungsseite, GespeicherteBindungOhneTreffer) {
  // Around the one valid pair, the file holds a line that is too short and trailing text after the
  // pair.
  qubtest::writeFile(PfadGrafDat,
                     "kurz\r\n" + qubtest::f20("v") + qubtest::f20("t") + "zu lang\r\n");
  struct Fall {
    const char* fall;
    std::function<void(TPunktverbindung&)> setzen;
    int xEintrag;  // the axis list's entry
    int inEintrag;
  };
  // Each case breaks one field of an otherwise constant binding, and the page must show fallback
  // entries instead. Index 0 is the first entry. For Balken, window index 2 shows entry 1 of the
  // in-window list, where B follows G. The line itself, at window index 0, has no entry there. For
  // w[3]=5 the axis list shows entry 3.
  const Fall faelle[] = {
      {"Skalierung 9", [](TPunktverbindung& v) { v.XSkalierung = 9; }, 0, 0},
      {"Fensterindex jenseits", [](TPunktverbindung& v) { v.XFensterIndex = 500; }, 0, 0},
      {"Fensterindex negativ", [](TPunktverbindung& v) { v.XFensterIndex = -7; }, 0, 0},
      {"Fensterindex der Linie", [](TPunktverbindung& v) { v.XFensterIndex = 0; }, 0, 0},
      {"Balken", [](TPunktverbindung& v) { v.XFensterIndex = 2; }, 0, 1},
      {"unbekannter Name",
       [](TPunktverbindung& v) {
         v.XVariable = "zz";
         v.XSkalierung = saInGraph;
       },
       0, 0},
      {"Index und Wert", [](TPunktverbindung& v) { v.XVariable = "w[3]=5"; }, 3, 0},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    TPunktverbindung& v = *linie->VerbindungP1;
    v.Art = vaAbsolut;
    v.XVariable = "[ konstant ]";
    v.XSkalierung = saFest;
    v.XFensterIndex = 1;
    fall.setzen(v);
    Oeffnen([&](Teigenschaftenform& dlg) {
      const TfrPunktverbindung& r = *dlg.frP1;
      EXPECT_EQ(r.cAbsolutX->currentIndex(), fall.xEintrag);
      EXPECT_EQ(r.cAbsolutXIn->currentIndex(), fall.inEintrag);
      // Whatever graf.dat held, the graph list's index must stay below its count.
      EXPECT_LT(r.cAbsolutXGraph->currentIndex(), r.cAbsolutXGraph->count());
    });
  }
}

// ---- Zero points ----

// The line's P1 absolute with both axes constant; `absolut`: its zero point placed at (70, 20).
void KonstantBinden(TPunktverbindung& v, bool absolut) {
  // With absolut false the zero point stays automatic. The stored (70, 20) is then where the mark
  // starts only once the binding is absolute.
  v.Art = vaAbsolut;
  v.XVariable = v.YVariable = "[ konstant ]";
  v.XSkalierungsvariable = v.YSkalierungsvariable = "*";
  v.XSkalierung = v.YSkalierung = saFest;
  v.XFaktor = v.YFaktor = platform::Real48();
  v.AutoNullpunkt = absolut ? 0 : 1;
  // BezugIndex -1 stands for no reference element, the same value that deleting the zero point
  // writes back.
  v.BezugIndex = -1;
  v.BezugPunkt = 0;
  v.NullpunktX = 70;
  v.NullpunktY = 20;
}

// Collects a combo box's texts in order, so a whole list can be compared in one expectation.
std::vector<QString> Eintraege(const QComboBox* c) {
  std::vector<QString> e;
  for (int i = 0; i < c->count(); ++i) e.push_back(c->itemText(i));
  return e;
}

TEST_F(Verbindungsseite, NullpunktRandfaelle) {
  // Elements behind the fixture's three: another line, a row vector and a text.
  Element(etLinie, {60, 200}, {160, 230}, "M");
  Element(etReihenvektor, {300, 260}, {380, 260}, "R");
  Element(etText, {20, 260}, {80, 280}, "T");
  struct Fall {
    const char* fall;
    std::function<void(Teigenschaftenform&, TfrPunktverbindung&, TPunktverbindung&)> bedienen;
  };
  const Fall faelle[] = {
      {"Rel. Nullpunkt ohne Masterelement",
       [&](Teigenschaftenform& dlg, TfrPunktverbindung& r, TPunktverbindung& v) {
         // There is no master element (the loop sets -1) but master point 1. The reference falls
         // on element 0, the line itself, at its P2 (140, 100).
         f->Ablauf().Masterpunkt = 1;
         r.bAbsolutRelNullpunkt->click();
         EXPECT_TRUE(r.bAbsolutRelNullpunkt->isChecked());
         EXPECT_FALSE(r.bAbsolutAbsNullpunktSetzen->isChecked());
         EXPECT_FALSE(r.bAbsolutNullpunktLoeschen->isHidden());
         EXPECT_EQ(v.AutoNullpunkt, 0);
         EXPECT_EQ(v.BezugIndex, 0);
         EXPECT_EQ(v.BezugPunkt, 1);
         EXPECT_EQ(v.NullpunktX, 140);
         EXPECT_EQ(v.NullpunktY, 100);
         EXPECT_EQ(r.cAbsolutRelNullpunkt->currentText(), QStringLiteral("L"));
         EXPECT_EQ(r.cAbsolutRelNullpunktPunkt->currentText(), QStringLiteral("P2"));
         EXPECT_FALSE(r.cAbsolutRelNullpunktPunkt->isHidden());
         // A relative zero point turns the axis into an offset counted in pixels.
         EXPECT_EQ(r.cAbsolutX->currentText(), QStringLiteral("[ Versatz ]"));
         EXPECT_EQ(r.labsolutfaktorx->text(), QStringLiteral("&Pixel:"));
         // The page's point was picked only for the call.
         EXPECT_EQ(linie->P1Gewaehlt, 0);
         EXPECT_EQ(*dlg.Seite2Gewaehlt, 0);
       }},
      {"Rel. Nullpunkt am Masterpunkt",
       [&](Teigenschaftenform&, TfrPunktverbindung& r, TPunktverbindung& v) {
         // Master element 3 is M and point 0 is its P1 at (60, 200).
         f->Ablauf().Masterelement = 3;
         f->Ablauf().Masterpunkt = 0;
         r.bAbsolutRelNullpunkt->click();
         EXPECT_EQ(v.BezugIndex, 3);
         EXPECT_EQ(v.BezugPunkt, 0);
         EXPECT_EQ(v.NullpunktX, 60);
         EXPECT_EQ(v.NullpunktY, 200);
         EXPECT_EQ(r.cAbsolutRelNullpunkt->currentText(), QStringLiteral("M"));
         // A click on the down toggle leaves it down and changes nothing.
         f->Ablauf().Masterelement = 0;
         // Even with the master element changed to 0, the second click keeps the earlier
         // reference.
         r.bAbsolutRelNullpunkt->click();
         EXPECT_TRUE(r.bAbsolutRelNullpunkt->isChecked());
         EXPECT_EQ(v.BezugIndex, 3);
         EXPECT_EQ(v.NullpunktX, 60);
       }},
      {"Versatz 25, dann Nullpunkt loeschen",
       [&](Teigenschaftenform&, TfrPunktverbindung& r, TPunktverbindung& v) {
         f->Ablauf().Masterpunkt = 1;
         // The zero point is the line's P2 at (140, 100). An x offset of 25 puts P1.x at 140 + 25
         // = 165.
         r.bAbsolutRelNullpunkt->click();
         r.eAbsolutFaktorX->selectAll();
         QTest::keyClicks(r.eAbsolutFaktorX, QStringLiteral("25"));
         EXPECT_EQ(linie->P1.x, 165);
         EXPECT_EQ(v.XVariable, "[ konstant ]");
         EXPECT_EQ(v.XSkalierungsvariable, "[ konstant ]=1");
         EXPECT_EQ(v.XSkalierung, saFest);
         EXPECT_EQ(v.XFaktor.toDouble(), 25.0);
         // An offset of any size saturates.
         r.eAbsolutFaktorX->setText(QStringLiteral("1000000000000"));
         // 2147483647 is the largest 32-bit int.
         EXPECT_EQ(linie->P1.x, 2147483647);
         // Deleting the zero point restores the constant axes, shows factor 1.000, and returns the
         // binding to an automatic zero point with no reference.
         r.bAbsolutNullpunktLoeschen->click();
         EXPECT_EQ(r.cAbsolutX->currentText(), QStringLiteral("[ konstant ]"));
         EXPECT_EQ(r.cAbsolutY->currentText(), QStringLiteral("[ konstant ]"));
         EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("1.000"));
         EXPECT_EQ(r.cAbsolutX->itemText(0), QStringLiteral("[ konstant ]"));
         EXPECT_FALSE(r.bAbsolutRelNullpunkt->isChecked());
         EXPECT_TRUE(r.bAbsolutNullpunktLoeschen->isHidden());
         EXPECT_TRUE(r.cAbsolutRelNullpunkt->isHidden());
         EXPECT_EQ(v.AutoNullpunkt, 1);
         EXPECT_EQ(v.BezugIndex, -1);
         EXPECT_EQ(v.XSkalierungsvariable, "*");
       }},
      {"Graph als Bezug",
       [&](Teigenschaftenform&, TfrPunktverbindung& r, TPunktverbindung& v) {
         r.bAbsolutRelNullpunkt->click();
         // Choosing G lists its graf.dat assignments. Their codes count from 1, so the first is
         // code 1 and a -> t, the third, is code 3.
         Waehlen(r.cAbsolutRelNullpunkt, QStringLiteral("G"));
         EXPECT_EQ(Eintraege(r.cAbsolutRelNullpunktPunkt),
                   (std::vector<QString>{"v -> t", "s -> t", "a -> t"}));
         EXPECT_EQ(v.BezugIndex, 1);
         EXPECT_EQ(v.BezugPunkt, 1);
         Waehlen(r.cAbsolutRelNullpunktPunkt, QStringLiteral("a -> t"));
         EXPECT_EQ(v.BezugIndex, 1);
         EXPECT_EQ(v.BezugPunkt, 3);
       }},
      {"Punktlisten der Arten",
       [&](Teigenschaftenform&, TfrPunktverbindung& r, TPunktverbindung& v) {
         r.bAbsolutRelNullpunkt->click();
         Waehlen(r.cAbsolutRelNullpunkt, QStringLiteral("R"));
         EXPECT_EQ(Eintraege(r.cAbsolutRelNullpunktPunkt),
                   (std::vector<QString>{"P1", "P2", "P3"}));
         // On screen "P2" is the row vector's P3, code 2.
         Waehlen(r.cAbsolutRelNullpunktPunkt, QStringLiteral("P2"));
         EXPECT_EQ(v.BezugIndex, 4);
         EXPECT_EQ(v.BezugPunkt, 2);
         Waehlen(r.cAbsolutRelNullpunkt, QStringLiteral("T"));
         // A text offers only P1 with code 0. Its zero point is T's P1 at (20, 260).
         EXPECT_EQ(Eintraege(r.cAbsolutRelNullpunktPunkt), (std::vector<QString>{"P1"}));
         EXPECT_EQ(v.BezugIndex, 5);
         EXPECT_EQ(v.BezugPunkt, 0);
         EXPECT_EQ(v.NullpunktX, 20);
         EXPECT_EQ(v.NullpunktY, 260);
       }},
  };
  // Three assignments for G, all plotted over t, which the Graph als Bezug case lists.
  qubtest::writeFile(PfadGrafDat, qubtest::f20("v") + qubtest::f20("t") + "\r\n" +
                                      qubtest::f20("s") + qubtest::f20("t") + "\r\n" +
                                      qubtest::f20("a") + qubtest::f20("t") + "\r\n");
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    // The master element and point, P1 and the binding are reset before each case, because the
    // cases change them.
    f->Ablauf().Masterelement = -1;
    f->Ablauf().Masterpunkt = 0;
    linie->P1 = {40, 40};
    linie->VerbindungP1->Art = vaFixiert;
    Oeffnen([&](Teigenschaftenform& dlg) {
      TfrPunktverbindung& r = *dlg.frP1;
      r.babsolut->click();
      // The reference list stays hidden until the relative toggle is down.
      EXPECT_TRUE(r.cAbsolutRelNullpunkt->isHidden());
      fall.bedienen(dlg, r, *linie->VerbindungP1);
    });
  }
}

// A binding from a file whose reference the list lacks shows its first entry; a point the
// element lacks shows the point list's first entry.
TEST_F(Verbindungsseite, GespeicherterBezugOhneTreffer) {
  // Index 40 lies past the reference list. Index 2 is B, which the list lacks. A line has no P3. G
  // has no assignment 30. Only in the last case does the element exist, and G shows as entry 1
  // after L.
  const struct {
    const char* fall;
    std::int16_t index;
    std::uint8_t punkt;
    int eintrag;
  } faelle[] = {
      {"jenseits der Liste", 40, 1, 0},
      {"Balken", 2, 0, 0},
      {"P3 einer Linie", 0, 2, 0},
      {"Zuordnung 30", 1, 30, 1},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    TPunktverbindung& v = *linie->VerbindungP1;
    KonstantBinden(v, false);
    v.AutoNullpunkt = 0;
    v.BezugIndex = fall.index;
    v.BezugPunkt = fall.punkt;
    Oeffnen([&](Teigenschaftenform& dlg) {
      const TfrPunktverbindung& r = *dlg.frP1;
      EXPECT_TRUE(r.bAbsolutRelNullpunkt->isChecked());
      EXPECT_EQ(r.cAbsolutRelNullpunkt->currentIndex(), fall.eintrag);
      // The point list shows its first entry or none at all.
      EXPECT_LE(r.cAbsolutRelNullpunktPunkt->currentIndex(), 0);
      // Nothing was bound anew.
      EXPECT_EQ(linie->VerbindungP1->BezugIndex, fall.index);
      EXPECT_EQ(linie->VerbindungP1->BezugPunkt, fall.punkt);
      EXPECT_EQ(r.cAbsolutX->currentText(), QStringLiteral("[ Versatz ]"));
    });
  }
}

// Page P2 of a row vector edits its P3 with VerbindungP3.
TEST_F(Verbindungsseite, ReihenvektorNullpunktAufSeiteP2) {
  auto* rv = static_cast<TReihenvektor*>(Element(etReihenvektor, {40, 150}, {120, 150}, "R"));
  rv->P3 = {100, 170};
  qubtest::EigenschaftenBedienen(*f, *rv, 3, [&](Teigenschaftenform& dlg) {
    TfrPunktverbindung& r = *dlg.frP2;
    r.babsolut->click();
    // Master element 0, point 1 is the line's P2. These are set after the absolute click and
    // before the relative toggle reads them.
    f->Ablauf().Masterelement = 0;
    f->Ablauf().Masterpunkt = 1;
    r.bAbsolutRelNullpunkt->click();
    EXPECT_EQ(rv->VerbindungP3->AutoNullpunkt, 0);
    EXPECT_EQ(rv->VerbindungP3->BezugIndex, 0);
    EXPECT_EQ(rv->VerbindungP3->BezugPunkt, 1);
    // The zero point lies on the master point.
    const TPunkt master = ElementAn(f->Elemente(), 0)->P2;
    EXPECT_EQ(rv->VerbindungP3->NullpunktX, master.x);
    EXPECT_EQ(rv->VerbindungP3->NullpunktY, master.y);
    EXPECT_EQ(rv->VerbindungP2->AutoNullpunkt, 1);
    // The offset is P3's.
    r.eAbsolutFaktorY->setText(QStringLiteral("-7"));
    EXPECT_EQ(rv->P3.y, rv->VerbindungP3->NullpunktY - 7);
    EXPECT_EQ(rv->VerbindungP3->YFaktor.toDouble(), -7.0);
    // Deleting the zero point makes it automatic again at P3's current position.
    r.bAbsolutNullpunktLoeschen->click();
    EXPECT_EQ(rv->VerbindungP3->AutoNullpunkt, 1);
    EXPECT_EQ(rv->VerbindungP3->NullpunktX, rv->P3.x);
    EXPECT_EQ(rv->VerbindungP3->NullpunktY, rv->P3.y);
  });
}

// The user's road to an absolute zero point: the toggle hands over to the window, which shows the
// mark where the zero point is (else at the point); a click, two arrow keys and Enter or Esc place
// it, and the dialog comes back with the offsets from it.
TEST_F(Verbindungsseite, AbsoluterNullpunktImFenster) {
  // In the automatic case the mark starts at P1 (40, 40). In the absolute case it starts at the
  // stored zero point (70, 20).
  const struct {
    const char* fall;
    bool absolut;
    TPunkt start;
    Qt::Key ende;
  } faelle[] = {
      {"automatisch, Enter", false, {40, 40}, Qt::Key_Return},
      {"schon absolut, Esc", true, {70, 20}, Qt::Key_Escape},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    KonstantBinden(*linie->VerbindungP1, fall.absolut);
    linie->P1 = {40, 40};
    bool platziert = false;
    // A zero-interval timer polls from within the dialog's event loop. It waits until the window
    // shows the mark in the tool state checked here, then plays the user's part once and stops.
    QTimer fensterwahl;
    fensterwahl.setInterval(0);
    QObject::connect(&fensterwahl, &QTimer::timeout, &fensterwahl, [&] {
      if (f->Maus().Werkzeug != 8 || !f->Ablauf().NullpunktmarkeZeigen) return;
      fensterwahl.stop();
      EXPECT_EQ(f->Ablauf().NullpunktmarkeX, fall.start.x);
      EXPECT_EQ(f->Ablauf().NullpunktmarkeY, fall.start.y);
      // The mark: its axes run right of the point and down from it.
      f->Ablauf().NeuZeichnen();
      EXPECT_EQ(f->pixel(fall.start.x + 12, fall.start.y), FarbeRot);
      EXPECT_EQ(f->pixel(fall.start.x, fall.start.y + 12), FarbeRot);
      // A click at (100, 160) is followed by Right and Down, each moving the mark one pixel, which
      // puts it at (101, 161).
      QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(100, 160));
      QTest::keyClick(f, Qt::Key_Right);
      QTest::keyClick(f, Qt::Key_Down);
      EXPECT_EQ(f->pixel(101 + 12, 161), FarbeRot);
      // Either key ends the placement. The checks after the dialog are the same for Enter and Esc.
      QTest::keyClick(f, fall.ende);
      platziert = true;
    });
    std::unique_ptr<qubtest::Dialogbedienung> wieder;
    Oeffnen([&](Teigenschaftenform& dlg) {
      EXPECT_EQ(dlg.frP1->bAbsolutAbsNullpunktSetzen->isChecked(), fall.absolut);
      EXPECT_EQ(linie->P1Gewaehlt, 0);
      // Created before the toggle is clicked, so it is ready when the dialog returns after
      // placement. The offsets are P1 (40, 40) minus the zero point (101, 161), which gives -61
      // and -121.
      wieder = std::make_unique<qubtest::Dialogbedienung>([&](Teigenschaftenform& d) {
        const TfrPunktverbindung& r = *d.frP1;
        EXPECT_TRUE(r.bAbsolutAbsNullpunktSetzen->isChecked());
        EXPECT_FALSE(r.bAbsolutNullpunktLoeschen->isHidden());
        EXPECT_EQ(r.cAbsolutX->currentText(), QStringLiteral("[ Versatz ]"));
        EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("-61.000"));
        EXPECT_EQ(r.eAbsolutFaktorY->text(), QStringLiteral("-121.000"));
        d.bok->click();
      });
      fensterwahl.start();
      // The click hides the dialog and hands control to the window until placement ends.
      dlg.frP1->bAbsolutAbsNullpunktSetzen->click();
      EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_TRUE(platziert);
    ASSERT_TRUE(wieder && wieder->gelaufen());
    const TPunktverbindung& v = *linie->VerbindungP1;
    EXPECT_EQ(v.AutoNullpunkt, 0);
    EXPECT_EQ(v.BezugIndex, -1);
    EXPECT_EQ(v.NullpunktX, 101);
    EXPECT_EQ(v.NullpunktY, 161);
    // What the dialog showed is what is kept: the point stays 61 and 121 pixels off.
    EXPECT_EQ(v.XFaktor.toDouble(), -61.0);
    EXPECT_EQ(v.YFaktor.toDouble(), -121.0);
    EXPECT_EQ(v.XSkalierungsvariable, "[ konstant ]=1");
    EXPECT_EQ(f->Ablauf().NullpunktmarkeZeigen, 0);
    // After placement the window's tool is back to 0 and only the line's P1 is selected.
    EXPECT_EQ(f->Maus().Werkzeug, 0);
    EXPECT_EQ(linie->P1Gewaehlt, 1);
    EXPECT_EQ(linie->P2Gewaehlt, 0);
  }
}

// A relative zero point picked in the window: "Wählen", then a click on another element's P2.
// Dragging that element takes the zero point along.
TEST_F(Verbindungsseite, RelativerNullpunktGewaehlt) {
  // M is index 3. Its middle is (110, 215) and its P2 is at (160, 230).
  auto* m = Element(etLinie, {60, 200}, {160, 230}, "M");
  bool geklickt = false;
  QTimer fensterwahl;
  fensterwahl.setInterval(0);
  QObject::connect(&fensterwahl, &QTimer::timeout, &fensterwahl, [&] {
    const auto* d = dynamic_cast<const Teigenschaftenform*>(eigenschaftenform);
    // Waits until the form is in relative-zero-point selection and the dialog is hidden.
    if (form->Auswahlmodus != amRelativerNullpunkt || (d && d->isVisible())) return;
    fensterwahl.stop();
    // The first click selects M, the second picks its P2 handle.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(110, 215));
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(160, 230));
    geklickt = true;
  });
  std::unique_ptr<qubtest::Dialogbedienung> wieder;
  linie->VerbindungP1->Art = vaFixiert;
  Oeffnen([&](Teigenschaftenform& dlg) {
    dlg.frP1->babsolut->click();
    wieder = std::make_unique<qubtest::Dialogbedienung>([&](Teigenschaftenform& d) {
      const TfrPunktverbindung& r = *d.frP1;
      EXPECT_TRUE(r.bAbsolutRelNullpunkt->isChecked());
      EXPECT_EQ(r.cAbsolutRelNullpunkt->currentText(), QStringLiteral("M"));
      EXPECT_EQ(r.cAbsolutRelNullpunktPunkt->currentText(), QStringLiteral("P2"));
      // The offsets are P1 (40, 40) minus M's P2 (160, 230), which gives -120 and -190.
      EXPECT_EQ(r.eAbsolutFaktorX->text(), QStringLiteral("-120.000"));
      EXPECT_EQ(r.eAbsolutFaktorY->text(), QStringLiteral("-190.000"));
      EXPECT_EQ(linie->Ausgewaehlt, 1);
      d.bok->click();
    });
    fensterwahl.start();
    dlg.frP1->bAbsolutWaehlen->click();
  });
  EXPECT_TRUE(geklickt);
  ASSERT_TRUE(wieder && wieder->gelaufen());
  const TPunktverbindung& v = *linie->VerbindungP1;
  EXPECT_EQ(v.AutoNullpunkt, 0);
  EXPECT_EQ(v.BezugIndex, 3);
  EXPECT_EQ(v.BezugPunkt, 1);
  EXPECT_EQ(v.NullpunktX, 160);
  EXPECT_EQ(v.NullpunktY, 230);
  // The binding keeps the point where it was; only the reference changed.
  EXPECT_EQ(linie->P1, (TPunkt{40, 40}));

  // The user drags M by its middle 10 right and 5 down.
  f->AuswahlAufheben();
  // The drag from (110, 215) to (120, 220) moves M by 10 and 5, so its P2 goes to (170, 235) and
  // the zero point follows it.
  QTest::mousePress(f, Qt::LeftButton, {}, QPoint(110, 215));
  QTest::mouseMove(f, QPoint(115, 218));
  QTest::mouseMove(f, QPoint(120, 220));
  QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(120, 220));
  EXPECT_EQ(m->P2, (TPunkt{170, 235}));
  EXPECT_EQ(v.NullpunktX, 170);
  EXPECT_EQ(v.NullpunktY, 235);
}

}  // namespace
}  // namespace qubra
