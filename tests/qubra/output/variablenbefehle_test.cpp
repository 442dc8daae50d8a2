// The variable-list commands on the real range-limits window of a stand-in main window, with
// scripted dialogs and boxes: defining, editing and deleting self-defined variables, the most
// variables there may be, the duplicate warning, and the tidy-up of temp.dat, graf.dat and the
// output windows' elements, also when a write fails half-way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/output/variablenbefehle.h"
#include "tests/qubra/frame/hauptfensterattrappe.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {
// Own names: the file shares a unity batch with other tests.
namespace variablenbefehle_test {

namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::f20;
using Texte = std::vector<std::string>;

// Returns the whole file, or an empty string if it cannot be read.
std::string lesen(const std::string& pfad) { return platform::files::readFile(pfad).value_or(""); }

// Pads s with blanks to n characters. It requires s.size() <= n; every call here pads to 160, so
// "v=a*b+c" (7 characters) gets 153 blanks.
std::string f(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// A temp.dat line as the window writes it back (bounds also as the manual bounds, flags 0); the
// long text stands from column 161.
std::string zeile(const std::string& name, const std::string& unten = "",
                  const std::string& oben = "", const std::string& lang = "",
                  const std::string& bezeichnung = "") {
  return datZeile(name, "", unten, oben, bezeichnung, unten, oben, "0", lang);
}

// The four header lines that come before the variable lines in temp.dat.
Texte kopf() { return {"Standard", "Alternative 1", "Alternative 2", "1"}; }

// temp.dat: the header, then each group of lines as given.
std::string dat(const std::vector<Texte>& gruppen) {
  Texte z = kopf();
  for (const Texte& g : gruppen) z.insert(z.end(), g.begin(), g.end());
  return crlf(z);
}
// A variable takes one line per data set, and the header names three data sets, so each variable
// gets the same line three times.
Texte dreimal(const std::string& z) { return {z, z, z}; }

class Variablenbefehle : public ::testing::Test {
 protected:
  void SetUp() override {
    qubtest::bereichsumgebungEinrichten();
    platform::messages::attachToQtEventLoop();
    AnimationselementGlobaleZuruecksetzen();
    LageBereichsgrenzen = {0, 0, 640, 300, 0};
    form = std::make_unique<qubtest::Hauptfensterattrappe>();
    BereichsgrenzenfensterAnbinden(*form);
    AusgabefensterAnbinden(*form);
    form->resize(900, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    MenueaufbauGesperrt = false;
    Ablaufmodus = 0;
    kontext = std::make_unique<QObject>();
  }
  void TearDown() override {
    // kontext goes first, so a timer still waiting for a dialog that never showed is gone before
    // the main window it searches.
    kontext.reset();
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    platform::messages::detachFromQtEventLoop();
    AnimationselementGlobaleZuruecksetzen();
  }

  // Opens the window through the menu, like a user would. processEvents lets it show, and the
  // result is null if no window was made.
  Tbereichsgrenzen* oeffnen() {
    form->Menueleiste->Aktion("mbereichsgrenzen")->trigger();
    QApplication::processEvents();
    return BereichsgrenzenfensterVon(*form);
  }
  template <class D>
  D* dialog(const char* name) {
    // Finds the dialog by object name among the main window's children. The result is null when
    // there is none or when it is not a D.
    return dynamic_cast<D*>(form->findChild<QDialog*>(QString::fromUtf8(name)));
  }
  // Runs `bedienen` once the dialog shows (checked on every pass of the event loop).
  template <class D>
  void Bedienen(const char* name, std::function<void(D&)> bedienen) {
    // The command is called after this and its result is checked as soon as it returns. So the
    // dialog is worked from inside the command's own run of the event loop, and a zero interval
    // polls on every pass of it.
    auto* warten = new QTimer(kontext.get());
    warten->setInterval(0);
    QObject::connect(warten, &QTimer::timeout, kontext.get(), [this, warten, name, bedienen] {
      D* d = dialog<D>(name);
      if (!d || !d->isVisible()) return;
      // The timer stops before bedienen runs, because bedienen may open another dialog and its
      // loop would otherwise call this again. The timer is removed with deleteLater because its
      // own timeout is being handled.
      warten->stop();
      warten->deleteLater();
      bedienen(*d);
    });
    warten->start();
  }
  static Texte Liste(const TVariablenlistendialog& d) {
    Texte t;
    for (int i = 0; i < d.mid_listbox->count(); ++i)
      t.push_back(d.mid_listbox->item(i)->text().toStdString());
    return t;
  }
  // setCurrentRow does not emit a click, so the click handler is called directly, as a mouse click
  // would call it.
  static void Waehlen(TVariablenlistendialog& d, int zeile) {
    d.mid_listbox->setCurrentRow(zeile);
    d.mid_listboxClick();
  }
  static QString zelle(Tbereichsgrenzen* w, int spalte, int zeile) {
    // Grid row 1 is table row 0, so zelle(w, 0, 2) reads the first column of the second variable.
    // A missing item reads as an empty string.
    QTableWidgetItem* i = w->sggrenzen->item(zeile - 1, spalte);
    return i ? i->text() : QString();
  }

  std::unique_ptr<qubtest::Hauptfensterattrappe> form;
  std::unique_ptr<QObject> kontext;
};

// Defining appends the new variable's three lines after the existing ones. The name and formula
// are joined with "=". Text up to column 20 stays in place, blanks fill the line to 160, and the
// rest of the formula follows from column 161. Blanks around the name and the formula are dropped,
// but inner blanks are kept.
TEST_F(Variablenbefehle, DefinierenHaengtDreiZeilenAn) {
  struct Fall {
    const char* name;
    const char* formel;
    std::string zeile;
    const char* imGitter;
  };
  const std::vector<Fall> faelle = {
      {"v", "a*b+c", f("v=a*b+c", 160), "v="},
      // Past column 20 the text goes on at column 161.
      {"weg", "s0+v0*t+0.5*a*t*t", f("weg=s0+v0*t+0.5*a*t*", 160) + "t", "weg="},
      {" w ", " x + 1 ", f("w=x + 1", 160), "w="},
  };
  const std::string x = zeile("x", "0", "1");
  qubtest::writeFile(PfadTempDat, dat({dreimal(x)}));
  Tbereichsgrenzen* w = oeffnen();
  ASSERT_TRUE(w);
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // The file is rewritten and reread on every case, so each case starts from x alone and appends
    // as the second variable.
    qubtest::writeFile(PfadTempDat, dat({dreimal(x)}));
    w->ListeNeuLesen();
    Ablaufmodus = 0;
    bool gezeigt = false;
    Bedienen<Tnew_var>("new_var", [&](Tnew_var& d) {
      gezeigt = true;
      EXPECT_EQ(d.windowTitle(), "Neue Variable definieren");
      // OK stays disabled until both the name and the formula have text.
      EXPECT_TRUE(d.eid_var->isEnabled());
      EXPECT_EQ(d.eid_var->text(), "");
      EXPECT_FALSE(d.bok->isEnabled());
      d.eid_var->setText(QString::fromUtf8(fall.name));
      EXPECT_FALSE(d.bok->isEnabled());
      d.eid_formula->setText(QString::fromUtf8(fall.formel));
      EXPECT_TRUE(d.bok->isEnabled());
      EXPECT_LE((d.frameGeometry().center() - form->frameGeometry().center()).manhattanLength(), 2);
      d.bok->click();
    });
    w->NeueVariableDefinieren();
    EXPECT_TRUE(gezeigt);
    // The new group follows x, and the grid's second row shows the name with "=". The run mode
    // becomes 255.
    EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(x), dreimal(fall.zeile)}));
    EXPECT_EQ(zelle(w, 0, 2).toStdString(), fall.imGitter);
    EXPECT_EQ(Ablaufmodus, 255);
  }
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Only the three variable commands open the range-limits window and show their dialog. The other
// items open no window and leave temp.dat alone. Each dialog is rejected, so the file never
// changes.
TEST_F(Variablenbefehle, MenuepunkteOeffnenDasFensterNurFuerVariablenbefehle) {
  struct Fall {
    const char* punkt;
    const char* dialogname;  // the dialog the command shows; none: nothing runs
  } const faelle[] = {
      {"mNeueVariabledefinieren", "new_var"},
      {"mSelbstdefinierteVariableeditieren", "fedit_var"},
      {"mSelbstdefinierteVariableloeschen", "fdel_var"},
      {"mw2", nullptr},
      {"mk3", nullptr},
      {"maktuellenDatensatzumben", nullptr},
  };
  const std::string alt = dat({dreimal(zeile("x", "0", "1"))});
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.punkt);
    qubtest::writeFile(PfadTempDat, alt);
    ASSERT_EQ(BereichsgrenzenfensterVon(*form), nullptr);
    bool gezeigt = false;
    if (fall.dialogname)
      Bedienen<QDialog>(fall.dialogname, [&](QDialog& d) {
        gezeigt = true;
        d.reject();
      });
    form->Menueleiste->Aktion(fall.punkt)->trigger();
    QApplication::processEvents();
    Tbereichsgrenzen* w = BereichsgrenzenfensterVon(*form);
    EXPECT_EQ(gezeigt, fall.dialogname != nullptr);
    EXPECT_EQ(w != nullptr, fall.dialogname != nullptr);
    EXPECT_EQ(lesen(PfadTempDat), alt);
    if (w) {
      w->bOK->click();
      ASSERT_TRUE(qubtest::waitFor([&] { return BereichsgrenzenfensterVon(*form) == nullptr; }));
    }
  }
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Neither cancelling nor a name made only of blanks writes anything, and the run mode stays 0.
TEST_F(Variablenbefehle, AbbruchOderLeereFelderAendernNichts) {
  const std::string alt = dat({dreimal(zeile("x", "0", "1"))});
  qubtest::writeFile(PfadTempDat, alt);
  Tbereichsgrenzen* w = oeffnen();
  Bedienen<Tnew_var>("new_var", [](Tnew_var& d) {
    d.eid_var->setText("v");
    d.eid_formula->setText("x");
    d.babbruch->click();
  });
  w->NeueVariableDefinieren();
  // Blanks are text for the button, but no name.
  Bedienen<Tnew_var>("new_var", [](Tnew_var& d) {
    d.eid_var->setText("  ");
    d.eid_formula->setText("x");
    d.bok->click();
  });
  w->NeueVariableDefinieren();
  EXPECT_EQ(lesen(PfadTempDat), alt);
  EXPECT_EQ(Ablaufmodus, 0);
}

// The name check ignores case. "X" matches x, and "V" matches the v in "v=y*2", whose name is the
// text before "=". Each match shows one information box, and the new variable is still appended.
TEST_F(Variablenbefehle, DoppelterNameWarntNur) {
  const std::string x = zeile("x", "0", "1"), v = zeile("v=y*2");
  qubtest::writeFile(PfadTempDat, dat({dreimal(x), dreimal(v)}));
  Tbereichsgrenzen* w = oeffnen();
  for (const char* name : {"X", "V"}) {
    Bedienen<Tnew_var>("new_var", [name](Tnew_var& d) {
      d.eid_var->setText(QString::fromUtf8(name));
      d.eid_formula->setText("1");
      d.bok->click();
    });
    w->NeueVariableDefinieren();
  }
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Mindestens eine Variable mit dem Namen X existiert bereits! Damit das Projekt "
            "fehlerfrei gestartet werden kann, müssen alle Variablennamen eindeutig sein.");
  EXPECT_TRUE(ui::Script::boxes()[1].text.startsWith("Mindestens eine Variable mit dem Namen V "));
  // The second command wrote the window's list first, X's active line among it.
  EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(x),
                                     dreimal(v),
                                     {zeile("X=1"), f("X=1", 160), f("X=1", 160)},
                                     dreimal(f("V=1", 160))}));
}

// With 254 variables the dialog shows; it is rejected, so nothing is written. With 255, the
// command shows only the information box and opens no dialog. Script::clear makes the box count
// belong to this case alone.
TEST_F(Variablenbefehle, HoechstzahlVerweigertNeueVariable) {
  for (int anzahl : {254, 255}) {
    SCOPED_TRACE(anzahl);
    std::vector<Texte> gruppen;
    for (int i = 1; i <= anzahl; ++i) gruppen.push_back(dreimal(zeile("v" + std::to_string(i))));
    qubtest::writeFile(PfadTempDat, dat(gruppen));
    ui::Script::clear();
    Tbereichsgrenzen* w = oeffnen();
    w->ListeNeuLesen();
    bool gezeigt = false;
    Bedienen<Tnew_var>("new_var", [&gezeigt](Tnew_var& d) {
      gezeigt = true;
      d.reject();
    });
    w->NeueVariableDefinieren();
    EXPECT_EQ(gezeigt, anzahl == 254);
    EXPECT_EQ(lesen(PfadTempDat), dat(gruppen));
    if (anzahl == 255) {
      ASSERT_EQ(ui::Script::boxes().size(), 1u);
      EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
      EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
                "Die Maximalanzahl für Ausgabevariablen ist bereits erreicht. Ggf. "
                "Variablenliste bereinigen!");
    }
  }
}

// The list holds only the self-defined variables, not x. The edit dialog shows the whole formula:
// the text up to column 20 joined with its rest from column 161. The name field is disabled. The
// new, trimmed formula replaces columns 1 to 20 and the rest in each line, while columns 21 to 160
// keep each data set's own bounds.
TEST_F(Variablenbefehle, EditierenZeigtDieGanzeFormelUndBehaeltDenRest) {
  const std::string x = zeile("x", "0", "1");
  // Each data set has its own bounds for weg; only the formula changes.
  const Texte weg = {zeile("weg=s0+v0*t+0.5*a*t", "0", "5", "*t", "Weg"),
                     zeile("weg=s0+v0*t+0.5*a*t", "1", "6", "*t"),
                     zeile("weg=s0+v0*t+0.5*a*t", "2", "7", "*t")};
  const std::string v = zeile("v = a*b", "-1", "1");
  qubtest::writeFile(PfadTempDat, dat({dreimal(x), weg, dreimal(v)}));
  Tbereichsgrenzen* w = oeffnen();
  Texte liste, nachher;
  QString titel, name, formel;
  bool nameFrei = true;
  Bedienen<Tfedit_var>("fedit_var", [&](Tfedit_var& d) {
    liste = Liste(d);
    titel = d.windowTitle();
    // This is set up inside the first handler, so it waits for the edit dialog that choosing a row
    // opens.
    Bedienen<Tnew_var>("new_var", [&](Tnew_var& n) {
      titel += " / " + n.windowTitle();
      name = n.eid_var->text();
      nameFrei = n.eid_var->isEnabled();
      formel = n.eid_formula->text();
      n.eid_formula->setText(" s0+v0*t+0.5*a*t*t+1 ");
      n.bok->click();
    });
    Waehlen(d, 0);
    nachher = Liste(d);
    d.bfertig->click();
  });
  w->SelbstdefinierteVariableEditieren();
  EXPECT_EQ(liste, (Texte{"weg", "v"}));
  EXPECT_EQ(nachher, liste);
  EXPECT_EQ(titel, "Variablen editieren / Selbstdefinierte Variable editieren");
  EXPECT_EQ(name, "weg");
  EXPECT_FALSE(nameFrei);
  EXPECT_EQ(formel, "s0+v0*t+0.5*a*t*t");
  Texte neu;
  for (const std::string& z : weg)
    neu.push_back("weg=s0+v0*t+0.5*a*t*" + z.substr(20, 140) + "t+1");
  EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(x), neu, dreimal(v)}));
  EXPECT_EQ(zelle(w, 0, 2), "weg=");
  EXPECT_EQ(zelle(w, 3, 2), "0");
  EXPECT_EQ(Ablaufmodus, 255);
}

// Each answer is queued before the click that asks its question. Yes deletes "v ", and No keeps
// weg. The boxes come in the order the rows were chosen.
TEST_F(Variablenbefehle, LoeschenEntferntNurDieGewaehlteVariable) {
  const std::string x = zeile("x", "0", "1"), weg = zeile("weg=v*t"), v = zeile("v =a*b");
  qubtest::writeFile(PfadTempDat, dat({dreimal(x), dreimal(weg), dreimal(v)}));
  Tbereichsgrenzen* w = oeffnen();
  Texte vorher, nachher;
  Bedienen<Tfdel_var>("fdel_var", [&](Tfdel_var& d) {
    EXPECT_EQ(d.windowTitle(), "Variablen löschen");
    vorher = Liste(d);
    ui::Script::queueAnswer(ui::IDYES);
    Waehlen(d, 1);
    ui::Script::queueAnswer(ui::IDNO);
    Waehlen(d, 0);
    nachher = Liste(d);
    d.bfertig->click();
  });
  w->SelbstdefinierteVariableLoeschen();
  // The names stand as they are, blanks before the "=" included.
  EXPECT_EQ(vorher, (Texte{"weg", "v "}));
  EXPECT_EQ(nachher, (Texte{"weg"}));
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), "Variable v  löschen?");
  EXPECT_EQ(ui::Script::boxes()[1].text.toStdString(), "Variable weg löschen?");
  EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(x), dreimal(weg)}));
  EXPECT_EQ(w->sggrenzen->rowCount(), 2);
}

// The core program now puts out t and y only; temp.dat still has x, a second y and two
// self-defined variables, and labels with "=" in them.
class Bereinigung : public Variablenbefehle {
 protected:
  // The core program now puts out t and y. temp.dat still has x, a second y line group and the two
  // formulas. graf.dat holds curves as 20-column fields (x variable, y variable, type, colour),
  // some with a further field after 20 blanks, plus an empty line.
  void SetUp() override {
    Variablenbefehle::SetUp();
    coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}t:=t+1;", "{P   2}ausgabe(t, y);"});
    qubtest::writeFile(PfadTempDat, dat({dreimal(t), dreimal(x), dreimal(y), dreimal(y2),
                                         dreimal(v), dreimal(weg)}));
    const std::string nummer = std::string(20, ' ') + "8421504";
    qubtest::writeFile(PfadGrafDat,
                       crlf({f20("t") + f20("y") + f20("Points") + f20("red"),
                             f20("x") + f20("x") + f20("Punkte") + f20("blau") + nummer,
                             f20("t") + f20("x") +
                                 f20("St\xE4"
                                     "be") +
                                 f20("t\xFC"
                                     "rkis") +
                                 nummer,
                             "", f20("") + f20("v") + f20("Croix") + f20("vert")}));
    // A line whose P1 uses x, which is no longer put out, and "Y", which differs from y only in
    // case.
    fenster = NeuesAusgabefenster(*form);
    linie = new TLinie({10, 10}, {60, 60}, FarbeSchwarz, FarbeWeiss, false, fenster);
    linie->VerbindungP1->Art = vaAbsolut;
    linie->VerbindungP1->XVariable = "x";
    linie->VerbindungP1->YVariable = "Y";
    fenster->Elemente().Hinzufuegen(linie);
  }

  const std::string t = zeile("t", "0", "10", "", "t = Zeit");
  const std::string x = zeile("x", "-5", "5");
  const std::string y = zeile("y", "0", "9");
  const std::string y2 = zeile("y", "0", "1");
  const std::string v = zeile("v=y*2", "-1", "1");
  const std::string weg = zeile("weg=s0+v0*t+0.5*a*t", "", "", "*t");
  Tgedit* fenster = nullptr;
  TLinie* linie = nullptr;
};

// Tidying keeps t, the first y and both self-defined variables, and drops x and the second y
// without any box. The line's x becomes the constant, while "Y" stays because y is still put out.
// The range temp files are removed.
TEST_F(Bereinigung, BehaeltGrenzenUndSelbstdefinierteUndLeertXUeberall) {
  Tbereichsgrenzen* w = oeffnen();
  w->VariablenlisteBereinigen();
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(t), dreimal(y), dreimal(v), dreimal(weg)}));
  EXPECT_EQ(w->sggrenzen->rowCount(), 4);
  EXPECT_EQ(zelle(w, 0, 4), "weg=");
  // Types and colours in German, "St\xE4be" and "t\xFCrkis" are in no list; the colour number
  // goes; a curve that lost both variables and the empty line go.
  EXPECT_EQ(lesen(PfadGrafDat), crlf({f20("t") + f20("y") + f20("Punkte") + f20("rot"),
                                      f20("t") + f20("") + f20("Linien") + f20("schwarz"),
                                      f20("") + f20("v") + f20("Kreuze") + f20("gr\xFCn")}));
  EXPECT_EQ(linie->VerbindungP1->XVariable, "[ konstant ]");
  EXPECT_EQ(linie->VerbindungP1->YVariable, "Y");
  EXPECT_FALSE(platform::files::existsIgnoreCase(PfadRangeTmp));
  EXPECT_FALSE(platform::files::existsIgnoreCase(PfadRange2tp));
}

// The menu item does nothing while the range-limits window is closed. Once the window is open, the
// same item tidies the list.
TEST_F(Bereinigung, AusDemMenueNurBeiOffenemFenster) {
  const std::string vorher = lesen(PfadTempDat);
  form->Menueleiste->Aktion("mVariablenlistebereinigen")->trigger();
  EXPECT_EQ(BereichsgrenzenfensterVon(*form), nullptr);
  EXPECT_EQ(lesen(PfadTempDat), vorher);
  ASSERT_TRUE(oeffnen());
  form->Menueleiste->Aktion("mVariablenlistebereinigen")->trigger();
  EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(t), dreimal(y), dreimal(v), dreimal(weg)}));
}

// With graf.dat gone, tidying still rewrites temp.dat, creates no graf.dat and shows no box.
TEST_F(Bereinigung, FehlendeGrafdateiBleibtWeg) {
  std::remove(PfadGrafDat.c_str());
  oeffnen()->VariablenlisteBereinigen();
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_FALSE(platform::files::existsIgnoreCase(PfadGrafDat));
  EXPECT_EQ(lesen(PfadTempDat), dat({dreimal(t), dreimal(y), dreimal(v), dreimal(weg)}));
}

// The core program got ten new variables since the window opened: the new temp.dat is larger
// and its write fails past the old size, after graf.dat's (smaller) new text was written beside
// its file.
TEST_F(Bereinigung, SchreibfehlerLaesstAllesWieEsWar) {
  Tbereichsgrenzen* w = oeffnen();
  // The window takes over the current list before the core program's output grows to ten more
  // variables.
  w->ListeUebernehmen();
  coreprogram::zeilenSchreiben(PfadTempPwk,
                               {"{P   1}ausgabe(t, y, z, z1, z2, z3, z4, z5, z6, z7, z8, z9);"});
  const std::string datVorher = lesen(PfadTempDat), grafVorher = lesen(PfadGrafDat);
  ui::Script::clear();
  // The size limit is the old size plus 10 bytes, so writing the larger new temp.dat fails
  // partway.
  qubtest::MitDateigrenze(datVorher.size() + 10, [&] {
    w->VariablenlisteBereinigen();
    return 0;
  });
  EXPECT_EQ(lesen(PfadTempDat), datVorher);
  EXPECT_EQ(lesen(PfadGrafDat), grafVorher);
  EXPECT_EQ(linie->VerbindungP1->XVariable, "x");
  // The grid still has its six rows, and the one error box says the list stays unchanged.
  EXPECT_EQ(w->sggrenzen->rowCount(), 6);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains("Die Variablenliste bleibt unverändert"))
      << ui::Script::boxes()[0].text.toStdString();
  // Nothing is left beside the files.
  for (const auto& e : std::filesystem::directory_iterator(Tempverzeichnis))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

}  // namespace variablenbefehle_test
}  // namespace
}  // namespace qubra
