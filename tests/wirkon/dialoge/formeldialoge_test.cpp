// The formula dialogs of the function quantity, the stock and the rate, driven inside their modal
// loops: the keypad and inputs list, the start value slider, what OK writes and the state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/wirkon/dialoge/symboldialogtest.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/core/syntax.h"
#include "wirkon/dialoge/formeleingabe.h"
#include "wirkon/dialoge/symboldialogeinstallieren.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/veraende.h"

namespace wirkon::dialoge {
namespace {

using namespace wirkon::core;
using symbols::TFunktionsGroesse;
using symbols::TSammelGroesse;
using symbols::TVeraenderungsGroesse;
using test::Bearbeiten;
using test::Datensatz;
using test::Durchlauf;
using test::FokusErhalten;
using test::FokusVerlassen;
using test::Neu;

class Formeldialoge : public test::Symboldialogtest {
 protected:
  // Each accessor dereferences a dialog held by Symboldialoge(), so the tests hand Bearbeiten the
  // dialog by reference rather than building their own.
  TFktgrOptionen& F() { return *Symboldialoge().FktgrOptionen; }
  TSammelOptionen& SG() { return *Symboldialoge().SammelOptionen; }
  TVeraendeOptionen& V() { return *Symboldialoge().VeraendeOptionen; }
};

TEST(Formeleingabe, InsertAndDeleteAtTheCaret) {
  struct Fall {
    const char* was;
    QString text;
    int p, auswahl;
    bool loeschen;
    QString neu;
    // Expected text and caret after the edit, compared as one value.
    TFeldstand erwartet;
  };
  // Worked case: "abcd" with caret 2 and "sin(" gives "absin(cd" and caret 2+4=6; with p=1 and
  // auswahl=2 the selected "bc" is replaced, so "a+d" with the caret after "+"; deleting with no
  // selection removes the character before the caret, and at caret 0 there is none, so the text
  // stays.
  const Fall faelle[] = {
      {"insert in the middle", "abcd", 2, 0, false, "sin(", {"absin(cd", 6}},
      {"insert at the end", "ab", 2, 0, false, "7", {"ab7", 3}},
      {"selection replaced", "abcd", 1, 2, false, "+", {"a+d", 2}},
      {"whole text selected: from the start", "abcd", 0, 4, false, "Pi", {"Pi", 2}},
      {"delete a selection", "abcd", 1, 2, true, "", {"ad", 1}},
      {"delete at the start", "abcd", 0, 0, true, "", {"abcd", 0}},
      {"delete in the middle", "abcd", 3, 0, true, "", {"abd", 2}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // The row's flag picks the helper; for deleting rows `neu` is empty and not passed.
    EXPECT_EQ(f.loeschen ? ZeichenLoeschen(f.text, f.p, f.auswahl)
                         : TextEinfuegen(f.text, f.p, f.auswahl, f.neu),
              f.erwartet);
  }
  // Up to six characters the name is kept whole; from seven on it becomes its first four
  // characters plus "..".
  EXPECT_EQ(Kurzname("Abcdef"), "Abcdef");
  EXPECT_EQ(Kurzname("Abcdefg"), "Abcd..");
}

TEST_F(Formeldialoge, KeypadInsertsEachButtonsTextAtTheCaret) {
  // Button label to inserted text; several labels differ from what they insert, e.g. "e" inserts
  // "exp(1)", "p" inserts "Pi" and "asin" inserts "arcsin(".
  const std::vector<std::pair<QString, QString>> tasten = {
      {"0", "0"},       {"5", "5"},          {"9", "9"},          {".", "."},
      {"+", "+"},       {"-", "-"},          {"*", "*"},          {"/", "/"},
      {"(", "("},       {")", ")"},          {"ln", "ln("},       {"exp", "exp("},
      {"e", "exp(1)"},  {"p", "Pi"},         {"sin", "sin("},     {"cos", "cos("},
      {"tan", "tan("},  {"asin", "arcsin("}, {"acos", "arccos("}, {"atan", "arctan("},
      {"sqrt", "sqrt("}};
  auto s = Neu(oaSammelgroesse, 1);
  Bearbeiten<TSammelOptionen>(*s, SG(), [&](TSammelOptionen& d) {
    d.Seiten->setCurrentWidget(d.Berechnung);
    QLineEdit* g = d.GleichungEdit;
    for (const auto& [taste, text] : tasten) {
      SCOPED_TRACE(taste.toStdString());
      // Each round starts from "ab" with the caret at 1, so the expected result is "a" + text +
      // "b" with the caret at 1 plus the inserted length.
      g->setText("ab");
      g->setCursorPosition(1);
      // Asserted first so a missing label stops the round before the null button is clicked.
      ASSERT_NE(d.Eingabe->Taste(taste), nullptr);
      d.Eingabe->Taste(taste)->click();
      EXPECT_EQ(g->text(), "a" + text + "b");
      EXPECT_EQ(g->cursorPosition(), 1 + text.size());
      // After a keypad click the focus is back in the formula field, not on the button.
      EXPECT_EQ(d.focusWidget(), g);
    }
    // A selection made either way is replaced from its start.
    for (bool rueckwaerts : {false, true}) {
      g->setText("abcd");
      if (rueckwaerts) {
        // From caret 3, moving back two with the mark selects "bc" with the caret at its start;
        // setSelection(1, 2) selects the same two characters with the caret at their end.
        g->setCursorPosition(3);
        g->cursorBackward(true, 2);
      } else {
        g->setSelection(1, 2);
      }
      d.Eingabe->Taste("+")->click();
      EXPECT_EQ(g->text(), "a+d");
    }
    g->setText("abcd");
    // A selection over the whole text is replaced entirely by the key's text.
    g->selectAll();
    d.Eingabe->Taste("7")->click();
    EXPECT_EQ(g->text(), "7");
    // "<-----": a selection, at the start, in the middle.
    g->setText("abcd");
    // A negative length selects backwards from 3, i.e. "bc" again; deleting it leaves "ad" with
    // the caret at 1.
    g->setSelection(3, -2);
    d.Eingabe->Taste("<-----")->click();
    EXPECT_EQ(g->text(), "ad");
    EXPECT_EQ(g->cursorPosition(), 1);
    // At caret 0 with no selection the delete key has nothing before the caret to remove.
    g->setCursorPosition(0);
    d.Eingabe->Taste("<-----")->click();
    EXPECT_EQ(g->text(), "ad");
    // At caret 1 the delete key removes the "a" before it and the caret moves to 0.
    g->setCursorPosition(1);
    d.Eingabe->Taste("<-----")->click();
    EXPECT_EQ(g->text(), "d");
    EXPECT_EQ(g->cursorPosition(), 0);
    EXPECT_EQ(d.focusWidget(), g);
    // Full at 255 characters: nothing is inserted.
    g->setText(QString(255, 'x'));
    d.Eingabe->Taste("1")->click();
    EXPECT_EQ(g->text().size(), 255);
    // Closing the dialog ends its modal loop so Bearbeiten can return.
    d.reject();
  });
}

TEST_F(Formeldialoge, FunctionQuantityWritesIntoItsCurrentField) {
  auto f = Neu(oaFunktionsgroesse, 1);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    d.Seiten->setCurrentWidget(d.Berechnung);
    // A new function quantity opens as an equation, with the keypad writing into the equation
    // field.
    EXPECT_TRUE(d.GleichungRadio->isChecked());
    EXPECT_EQ(d.Eingabe->Ziel(), d.GleichungEdit);
    // Choosing "Bedingung" shows the second page of Arten and moves the keypad's target to "Wenn",
    // where the next key lands.
    d.BedingungRadio->click();
    EXPECT_EQ(d.Arten->currentIndex(), 1);
    d.Eingabe->Taste("1")->click();
    EXPECT_EQ(d.WennEdit->text(), "1");
    // Giving "Dann" the focus makes it the keypad's target; the same follows for "Sonst".
    FokusErhalten(d.DannEdit);
    d.Eingabe->Taste("2")->click();
    EXPECT_EQ(d.DannEdit->text(), "2");
    FokusErhalten(d.SonstEdit);
    d.Eingabe->Taste("3")->click();
    EXPECT_EQ(d.SonstEdit->text(), "3");
    EXPECT_EQ(d.focusWidget(), d.SonstEdit);
    d.GleichungRadio->click();
    d.Eingabe->Taste("4")->click();
    EXPECT_EQ(d.GleichungEdit->text(), "4");
    // For the slider kind the keypad is hidden; choosing the equation shows it again.
    d.SchieberRadio->click();
    EXPECT_TRUE(d.Eingabe->isHidden());
    d.GleichungRadio->click();
    EXPECT_FALSE(d.Eingabe->isHidden());
    // Labels follow the name; the short name from 7 characters on.
    d.NameEdit->setText("Abcdefg");
    // The equation label uses the full name, while the "Dann" and "Sonst" labels use the short
    // form.
    EXPECT_EQ(d.GleichungLabel->text(), "Abcdefg :=");
    EXPECT_EQ(d.DannLabel->text(), "Dann  Abcd.. :=");
    EXPECT_EQ(d.SonstLabel->text(), "Sonst  Abcd.. :=");
    d.reject();
  });
}

// Keys after the focus was in another control of the dialog: the formula field gets the focus
// back with the caret after what was inserted, so the next key goes on there.
enum class Weg {
  OK,       // the OK button has the focus
  Reiter,   // the page tabs have the focus
  Art,      // the radio button of the function quantity's kind has the focus
  Klick,    // to the page "Allgemeines" and back to "Berechnung" by clicks on their tabs
  StrgTab,  // the same by Ctrl+Shift+Tab and Ctrl+Tab
};

// One row of the focus test: the quantity kind, where the focus goes, the field's text and caret
// before, the keys, and the expected text and caret after.
struct TastenFall {
  const char* was;
  TObjektart art;
  bool bedingung;   // function quantity: "Bedingung" chosen, the keys write into "Wenn"
  Weg weg;          // where the focus goes before the keys
  bool hatteFokus;  // the field had the focus before it went elsewhere
  QString text;     // the field's text and caret before
  int caret;
  QStringList tasten;  // keypad labels; "[x]" clicks the entry x of the inputs list
  // Expected text and caret after all keys; the caret is also expected to have no selection.
  QString danach;
  int caretDanach;
};

// A click on the tab of `seite`.
void ReiterKlicken(QTabWidget& seiten, QWidget* seite) {
  // Clicks the centre of the tab whose index is that of `seite`, as a mouse user would.
  QTabBar* reiter = seiten.tabBar();
  QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(seiten.indexOf(seite)).center());
}

// The key that goes to the next page, or with `zurueck` to the one before.
void StrgTab(bool zurueck) {
  // The key goes to the widget that has the focus, as a key press by the user would.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                  zurueck ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
}

// Moves the focus off `feld` the row's way. A page switch leaves the page "Berechnung" and
// comes back to it, which moves the focus back into the field.
void WoandersHin(const TastenFall& f, TSymbolOptionen& d, QWidget* berechnung, QRadioButton* art,
                 QLineEdit* feld) {
  // The first three ways only move the focus and fall through to the checks after the switch; the
  // page switch ways check their own outcome and return.
  switch (f.weg) {
    case Weg::OK:
      d.OKBtn->setFocus(Qt::TabFocusReason);
      break;
    case Weg::Reiter:
      d.Seiten->tabBar()->setFocus(Qt::TabFocusReason);
      break;
    // `art` is dereferenced only here; the table uses Weg::Art only for function quantities, whose
    // caller passes a radio button, while stocks and rates pass nullptr.
    case Weg::Art:
      art->setFocus(Qt::TabFocusReason);
      break;
    case Weg::Klick:
    case Weg::StrgTab:
      // Klick and StrgTab take the same path and differ only in how each page switch is made.
      if (f.weg == Weg::Klick) {
        ReiterKlicken(*d.Seiten, d.Allgemeines);
      } else {
        StrgTab(true);
      }
      // After leaving, "Allgemeines" must be the current page and hold the focus, so the return
      // really moves the focus back.
      ASSERT_EQ(d.Seiten->currentWidget(), d.Allgemeines);
      ASSERT_TRUE(d.Allgemeines->isAncestorOf(QApplication::focusWidget()));
      if (f.weg == Weg::Klick) {
        ReiterKlicken(*d.Seiten, berechnung);
      } else {
        StrgTab(false);
      }
      ASSERT_EQ(d.Seiten->currentWidget(), berechnung);
      ASSERT_EQ(QApplication::focusWidget(), feld);
      return;
  }
  // The focus must have gone somewhere, but not to the field, so the keys that follow test how the
  // field gets it back.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  ASSERT_NE(QApplication::focusWidget(), feld);
}

// Moves the focus the row's way, then clicks the keys of `f` into `feld`.
void NachFokusWoandersTippen(TSymbolOptionen& d, QWidget* berechnung, QRadioButton* art,
                             TFormeleingabe& eingabe, QLineEdit* feld, const TastenFall& f) {
  // Waits for the dialog to be the active window, since the focus checks read
  // QApplication::focusWidget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  // Only with hatteFokus does the field have the focus to lose; in the "condition" row losing it
  // turns "a,c" into "a.c" before the keys, so "<-----" at caret 1 leaves ".c", "7" gives "7.c"
  // and "[dt]" gives "7dt.c" with the caret at 3.
  if (f.hatteFokus) feld->setFocus(Qt::MouseFocusReason);
  feld->setText(f.text);
  feld->setCursorPosition(f.caret);
  WoandersHin(f, d, berechnung, art, feld);
  // An ASSERT in WoandersHin only returns from that helper, so a fatal failure there is checked
  // here to stop before the keys.
  if (::testing::Test::HasFatalFailure()) return;
  for (const QString& t : f.tasten) {
    if (t.startsWith('[')) {
      // The brackets are stripped and the name must match exactly one entry of the inputs list,
      // whose centre is then clicked in the list's viewport.
      const auto treffer =
          eingabe.EingaengeListe->findItems(t.mid(1, t.size() - 2), Qt::MatchExactly);
      ASSERT_EQ(treffer.size(), 1) << t.toStdString();
      QWidget* ansicht = eingabe.EingaengeListe->viewport();
      QTest::mouseClick(ansicht, Qt::LeftButton, {},
                        eingabe.EingaengeListe->visualItemRect(treffer.front()).center());
    } else {
      ASSERT_NE(eingabe.Taste(t), nullptr) << t.toStdString();
      // A mouse click rather than click(), so the focus path is the one the user's click takes.
      QTest::mouseClick(eingabe.Taste(t), Qt::LeftButton);
    }
  }
  // The caret stands right after what was inserted, with no selection, and the focus is back in
  // the field.
  EXPECT_EQ(feld->text(), f.danach);
  EXPECT_EQ(feld->cursorPosition(), f.caretDanach);
  EXPECT_FALSE(feld->hasSelectedText());
  EXPECT_EQ(QApplication::focusWidget(), feld);
}

TEST_F(Formeldialoge, KeysAfterTheFocusWasElsewhereGoOnAtTheCaret) {
  // The focus is on the OK button, the page tabs, or the radio button of the kind; in the last
  // case it left the field, whose comma became a point. A page switch away from "Berechnung"
  // and back brings the focus back into the field the user left.
  const QString formel = QStringLiteral("a*b+sin(x");
  const TObjektart sammel = oaSammelgroesse, veraende = oaVeraenderungsgroesse,
                   fktgr = oaFunktionsgroesse;
  const TastenFall faelle[] = {
      {"stock", sammel, false, Weg::OK, false, "a*b", 3, {"+", "sin"}, "a*b+sin(", 8},
      {"rate", veraende, false, Weg::Reiter, false, "", 0, {"2", "*", "[t]"}, "2*t", 3},
      {"function quantity", fktgr, false, Weg::Art, false, "", 0, {"1", "+", "2"}, "1+2", 3},
      {"condition", fktgr, true, Weg::Art, true, "a,c", 1, {"<-----", "7", "[dt]"}, "7dt.c", 3},
      {"stock, tab", sammel, false, Weg::Klick, true, formel, 9, {"7"}, "a*b+sin(x7", 10},
      {"rate, tab", veraende, false, Weg::Klick, true, formel, 4, {"[dt]"}, "a*b+dtsin(x", 6},
      {"quantity, tab", fktgr, false, Weg::Klick, true, formel, 0, {"5", "*"}, "5*a*b+sin(x", 2},
      {"condition, tab", fktgr, true, Weg::Klick, true, formel, 3, {"<-----"}, "a*+sin(x", 2},
      {"stock, Ctrl+Tab", sammel, false, Weg::StrgTab, true, formel, 3, {"7"}, "a*b7+sin(x", 4},
      {"rate, Ctrl+Tab", veraende, false, Weg::StrgTab, true, formel, 7, {"[t]"}, "a*b+sint(x", 8},
      {"quantity, Ctrl+Tab", fktgr, false, Weg::StrgTab, true, formel, 8, {"5"}, "a*b+sin(5x", 9},
      {"condition, Ctrl+Tab", fktgr, true, Weg::StrgTab, true, "x,5", 1, {"[t]"}, "xt.5", 2},
  };
  for (const TastenFall& f : faelle) {
    SCOPED_TRACE(f.was);
    // One quantity of the row's kind; each kind is edited with its own dialog type.
    auto s = Neu(f.art, 1);
    switch (f.art) {
      case oaSammelgroesse:
        Bearbeiten<TSammelOptionen>(*s, SG(), [&](TSammelOptionen& d) {
          d.Seiten->setCurrentWidget(d.Berechnung);
          // Stocks have no kind radio, so nullptr; no stock row uses Weg::Art.
          NachFokusWoandersTippen(d, d.Berechnung, nullptr, *d.Eingabe, d.GleichungEdit, f);
          d.reject();
        });
        break;
      case oaVeraenderungsgroesse:
        Bearbeiten<TVeraendeOptionen>(*s, V(), [&](TVeraendeOptionen& d) {
          d.Seiten->setCurrentWidget(d.Berechnung);
          NachFokusWoandersTippen(d, d.Berechnung, nullptr, *d.Eingabe, d.GleichungEdit, f);
          d.reject();
        });
        break;
      default:
        Bearbeiten<TFktgrOptionen>(*s, F(), [&](TFktgrOptionen& d) {
          d.Seiten->setCurrentWidget(d.Berechnung);
          // Clicking the kind's radio picks the field the keys go into; in the Weg::Art rows it is
          // also where the focus moves.
          QRadioButton* art = f.bedingung ? d.BedingungRadio : d.GleichungRadio;
          art->click();
          NachFokusWoandersTippen(d, d.Berechnung, art, *d.Eingabe,
                                  f.bedingung ? d.WennEdit : d.GleichungEdit, f);
          d.reject();
        });
        break;
    }
  }
}

TEST_F(Formeldialoge, ConditionalPartsStayWithinAStoredFormula) {
  // The stored formula is Sonst + "; if " + Wenn + " then F1:=" + Dann, so the name and the three
  // parts share one length limit.
  auto f = Neu<TFunktionsGroesse>(oaFunktionsgroesse, 1);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    d.BedingungRadio->click();
    // "F1" and 240 characters: 242 together.
    d.WennEdit->setText(QString(80, 'a'));
    d.DannEdit->setText(QString(80, 'b'));
    d.SonstEdit->setText(QString(79, 'c'));
    // Focus and caret at the end, so the typed key appends.
    d.SonstEdit->setFocus();
    d.SonstEdit->end(false);
    // 80+80+79 characters, plus this one, reach 240 with "F1" making 242.
    QTest::keyClick(d.SonstEdit, Qt::Key_C);
    EXPECT_EQ(d.SonstEdit->text().size(), 80);
    QTest::keyClick(d.SonstEdit, Qt::Key_C);  // the 243rd character is refused
    EXPECT_EQ(d.SonstEdit->text().size(), 80);
    // The keypad honours the same limit: "1" into "Dann" leaves it at 80.
    d.Eingabe->ZielSetzen(d.DannEdit);
    d.Eingabe->Taste("1")->click();
    EXPECT_EQ(d.DannEdit->text().size(), 80);
    // The name is part of the stored formula too, so it cannot grow either and stays "F1".
    d.NameEdit->setFocus();
    d.NameEdit->end(false);
    QTest::keyClick(d.NameEdit, Qt::Key_X);
    EXPECT_EQ(d.NameEdit->text(), "F1");
    d.OKBtn->click();
  });
  // 80 + 5 + 80 + 10 + 80 characters, so exactly 255.
  const std::string erwartet =
      std::string(80, 'c') + "; if " + std::string(80, 'a') + " then F1:=" + std::string(80, 'b');
  EXPECT_EQ(f->Formel, erwartet);
  EXPECT_EQ(f->Formel.size(), 255u);
  // The symbol Durchlauf returns must keep the formula and the "Dann" part.
  auto r = Durchlauf(*f);
  EXPECT_EQ(r->Formel, erwartet);
  EXPECT_EQ(static_cast<TFunktionsGroesse&>(*r).Dann, std::string(80, 'b'));

  // Parts stored too long before can still be shortened, not lengthened.
  f->Wenn = std::string(200, 'a');
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    d.WennEdit->end(false);
    QTest::keyClick(d.WennEdit, Qt::Key_Backspace);
    // Backspace shortens it, but the text is still over the limit, so the next key is refused and
    // the length stays 199.
    EXPECT_EQ(d.WennEdit->text().size(), 199);
    QTest::keyClick(d.WennEdit, Qt::Key_A);
    EXPECT_EQ(d.WennEdit->text().size(), 199);
    d.reject();
  });
}

TEST_F(Formeldialoge, StockStartValueAsSlider) {
  auto s = Neu<TSammelGroesse>(oaSammelgroesse, 1);
  s->Startwert = "5";
  Bearbeiten<TSammelOptionen>(*s, SG(), [&](TSammelOptionen& d) {
    // The derived name is "d" plus the name, and the equation label names the derived quantity.
    EXPECT_EQ(d.AbgeleiteterNameEdit->text(), "dS1");
    EXPECT_EQ(d.GleichungLabel->text(), "Gleichung zur Berechnung von dS1");
    // Checking the slider box puts "Schieber(" + name + ")" in the start field and disables it.
    d.SchieberCheck->click();
    EXPECT_EQ(d.StartwertEdit->text(), "Schieber(S1)");
    EXPECT_FALSE(d.StartwertEdit->isEnabled());
    d.NameEdit->setText("A");
    // While checked the start text is not renamed, though the derived name follows the new name at
    // once.
    EXPECT_EQ(d.StartwertEdit->text(), "Schieber(S1)");
    EXPECT_EQ(d.AbgeleiteterNameEdit->text(), "dA");
    // Unchecking restores the number entered before; checking again builds the slider text from
    // the current name.
    d.SchieberCheck->click();
    EXPECT_EQ(d.StartwertEdit->text(), "5");
    EXPECT_TRUE(d.StartwertEdit->isEnabled());
    d.SchieberCheck->click();
    EXPECT_EQ(d.StartwertEdit->text(), "Schieber(A)");
    d.OKBtn->click();
  });
  EXPECT_EQ(s->Wertart, symbols::waSchieber);
  EXPECT_EQ(s->Startwert, "Schieber(A)");
  // MerkStartwert keeps the number given before the slider; unchecking in the second dialog brings
  // that same "5" back.
  EXPECT_EQ(s->MerkStartwert, "5");
  EXPECT_EQ(s->AbgeleiteterName, "dA");
  // Opened as a slider, the box is set without replacing the field.
  Bearbeiten<TSammelOptionen>(*s, SG(), [&](TSammelOptionen& d) {
    // The box is checked from the stored Wertart, and the field keeps the stored slider text.
    EXPECT_TRUE(d.SchieberCheck->isChecked());
    EXPECT_FALSE(d.StartwertEdit->isEnabled());
    EXPECT_EQ(d.StartwertEdit->text(), "Schieber(A)");
    d.SchieberCheck->click();
    EXPECT_EQ(d.StartwertEdit->text(), "5");
    d.OKBtn->click();
  });
  // Unchecking and OK store a number again.
  EXPECT_EQ(s->Wertart, symbols::waZahl);
  EXPECT_EQ(s->Startwert, "5");
}

// One state row: steps on the name, formula and start fields (start is nullptr for rates and
// function quantities), the version word for Bearbeiten, and the expected Zustand and Farbindex.
struct Zustandsfall {
  const char* was;
  std::function<void(QLineEdit* name, QLineEdit* formel, QLineEdit* start)> schritte;
  std::uint16_t versionswort;
  // From the rows: 0 is valid, 3 an invalid name, 4 a blank formula, 5 an empty start value; the
  // name is checked before the formula and the formula before the start value, and any failure
  // gives colour 0.
  int zustand;
  int farbindex;
};

TEST_F(Formeldialoge, StockState) {
  const Zustandsfall faelle[] = {
      {"valid", [](auto, auto f, auto) { f->setText("2"); }, kStandardVersionswort, 0, 1},
      {"start value K1*2 accepted",
       [](auto, auto f, auto st) {
         f->setText("2");
         st->setText("K1*2");
       },
       kStandardVersionswort, 0, 1},
      {"empty start value",
       [](auto, auto f, auto st) {
         f->setText("2");
         st->setText("");
       },
       kStandardVersionswort, 5, 0},
      {"blank formula", [](auto, auto f, auto) { f->setText(" "); }, kStandardVersionswort, 4, 0},
      {"blank formula and empty start value",
       [](auto, auto f, auto st) {
         f->setText("");
         st->setText("");
       },
       kStandardVersionswort, 4, 0},
      {"invalid name",
       [](auto n, auto f, auto st) {
         n->setText("2x");
         f->setText("");
         st->setText("");
       },
       kStandardVersionswort, 3, 0},
      {"under version word 0x0300",
       [](auto n, auto f, auto st) {
         n->setText("2x");
         f->setText("");
         st->setText("");
       },
       kVersionOhneSyntax, 0, 1},
  };
  for (const Zustandsfall& f : faelle) {
    SCOPED_TRACE(f.was);
    auto s = Neu<TSammelGroesse>(oaSammelgroesse, 1);
    Bearbeiten<TSammelOptionen>(
        *s, SG(),
        [&](TSammelOptionen& d) {
          f.schritte(d.NameEdit, d.GleichungEdit, d.StartwertEdit);
          d.OKBtn->click();
        },
        f.versionswort);
    EXPECT_EQ(s->Zustand, f.zustand);
    EXPECT_EQ(s->Farbindex, f.farbindex);
  }
}

TEST_F(Formeldialoge, RateAndFunctionQuantityState) {
  const Zustandsfall faelle[] = {
      {"valid", [](auto, auto f, auto) { f->setText("t"); }, kStandardVersionswort, 0, 1},
      {"blank formula", [](auto, auto f, auto) { f->setText(""); }, kStandardVersionswort, 4, 0},
      {"invalid name",
       [](auto n, auto f, auto) {
         n->setText("2x");
         f->setText("t");
       },
       kStandardVersionswort, 3, 0},
      {"invalid name and blank formula",
       [](auto n, auto f, auto) {
         n->setText("2x");
         f->setText("");
       },
       kStandardVersionswort, 3, 0},
      {"under version word 0x0300",
       [](auto n, auto f, auto) {
         n->setText("2x");
         f->setText("");
       },
       kVersionOhneSyntax, 0, 1},
  };
  for (const Zustandsfall& f : faelle) {
    SCOPED_TRACE(f.was);
    // Each row is run through a rate and then a function quantity with the same expectations.
    auto v = Neu(oaVeraenderungsgroesse, 1);
    Bearbeiten<TVeraendeOptionen>(
        *v, V(),
        [&](TVeraendeOptionen& d) {
          // No start field here; the lambdas of this table never use their third argument.
          f.schritte(d.NameEdit, d.GleichungEdit, nullptr);
          d.OKBtn->click();
        },
        f.versionswort);
    EXPECT_EQ(v->Zustand, f.zustand);
    EXPECT_EQ(v->Farbindex, f.farbindex);
    auto fg = Neu(oaFunktionsgroesse, 1);
    Bearbeiten<TFktgrOptionen>(
        *fg, F(),
        [&](TFktgrOptionen& d) {
          // The formula goes through the equation field, so the equation kind is chosen first.
          d.GleichungRadio->click();
          f.schritte(d.NameEdit, d.GleichungEdit, nullptr);
          d.OKBtn->click();
        },
        f.versionswort);
    EXPECT_EQ(fg->Zustand, f.zustand);
    EXPECT_EQ(fg->Farbindex, f.farbindex);
  }
}

TEST_F(Formeldialoge, OutputBoxesDecideTheColour) {
  // New stocks and rates are output; the derived quantity is not.
  for (auto [ausgabe, abgeleitet, farbe] :
       {std::tuple{true, false, 1}, {false, true, 1}, {false, false, 2}, {true, true, 1}}) {
    SCOPED_TRACE(std::to_string(ausgabe) + std::to_string(abgeleitet));
    // Structured bindings are copied by init-capture, since a C++17 lambda cannot capture them
    // directly.
    auto setzen = [&, ausgabe = ausgabe, abgeleitet = abgeleitet](QCheckBox* a, QCheckBox* b) {
      // Clicks only where the box differs from the wanted state, so the result does not depend on
      // the new quantity's defaults.
      if (a->isChecked() != ausgabe) a->click();
      if (b->isChecked() != abgeleitet) b->click();
    };
    auto s = Neu(oaSammelgroesse, 1);
    Bearbeiten<TSammelOptionen>(*s, SG(), [&](TSammelOptionen& d) {
      d.GleichungEdit->setText("1");
      setzen(d.Ausgabe, d.AbgeleitetenAusgabe);
      d.OKBtn->click();
    });
    EXPECT_EQ(s->Farbindex, farbe);
    auto v = Neu(oaVeraenderungsgroesse, 1);
    Bearbeiten<TVeraendeOptionen>(*v, V(), [&](TVeraendeOptionen& d) {
      d.GleichungEdit->setText("1");
      setzen(d.Ausgabe, d.AbgeleitetenAusgabe);
      d.OKBtn->click();
    });
    EXPECT_EQ(v->Farbindex, farbe);
  }
  auto f = Neu(oaFunktionsgroesse, 1);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    d.GleichungEdit->setText("1");
    // The new function quantity starts with output on; one click turns it off, giving Ausgeben 0
    // and colour 2.
    d.ausgebenCheckBox->click();
    d.OKBtn->click();
  });
  EXPECT_EQ(f->Ausgeben, 0);
  EXPECT_EQ(f->Farbindex, 2);
}

TEST_F(Formeldialoge, ConditionAndSliderFormulas) {
  auto f = Neu<TFunktionsGroesse>(oaFunktionsgroesse, 1);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    d.BedingungRadio->click();
    d.OKBtn->click();
  });
  // With all three parts empty the formula keeps its layout with empty gaps, and the quantity
  // still counts as valid.
  EXPECT_EQ(f->Formel, "; if  then F1:=");
  EXPECT_EQ(f->Berechnungsart, symbols::baBedingung);
  EXPECT_EQ(f->Zustand, szGueltig);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    EXPECT_TRUE(d.BedingungRadio->isChecked());
    d.SchieberRadio->click();
    d.OKBtn->click();
  });
  // The function quantity's slider formula has a blank before the bracket, unlike a stock's start
  // value "Schieber(A)".
  EXPECT_EQ(f->Formel, "Schieber (F1)");
  EXPECT_EQ(f->Berechnungsart, symbols::baSchieber);
  EXPECT_EQ(f->Zustand, szGueltig);
}

TEST_F(Formeldialoge, InputsListInArrowOrder) {
  TListeVisuellerObjekte diagramm;
  // Keeps the raw pointer before the diagram takes ownership of the symbol.
  auto einfuegen = [&](TObjektart art, int n) {
    auto s = Neu(art, n);
    TSymbol* roh = s.get();
    diagramm.Einfuegen(std::move(s));
    return roh;
  };
  TSymbol* ziel = einfuegen(oaFunktionsgroesse, 9);
  for (auto [art, n] : {std::pair{oaKonstante, 1},
                        {oaSammelgroesse, 2},
                        {oaWertuebernahme, 3},
                        {oaVeraenderungsgroesse, 4}}) {
    TSymbol* quelle = einfuegen(art, n);
    // An arrow from each source, aimed at the function quantity, inserted in the order of the
    // list.
    auto p = std::make_unique<TPfeil>(quelle, sgKlein, nullptr, quelle->Mittelpunkt());
    p->ZielSetzen(ziel);
    diagramm.Einfuegen(std::move(p));
  }
  // The inputs start with "t" and "dt", then follow the arrows in order; the oaWertuebernahme
  // source adds no entry, and the rate appears under its "d" name.
  EXPECT_EQ(Eingaenge(*ziel), (std::vector<std::string>{"t", "dt", "K1", "S2", "dV4"}));
  Bearbeiten<TFktgrOptionen>(*ziel, F(), [&](TFktgrOptionen& d) {
    ASSERT_EQ(d.Eingabe->EingaengeListe->count(), 5);
    // Decimal comma, caret at the end, so the clicked entry is appended after "*".
    d.GleichungEdit->setText("1,5*");
    d.GleichungEdit->setFocus();
    d.GleichungEdit->end(false);
    QTest::mouseClick(
        d.Eingabe->EingaengeListe->viewport(), Qt::LeftButton, {},
        d.Eingabe->EingaengeListe->visualItemRect(d.Eingabe->EingaengeListe->item(4)).center());
    EXPECT_EQ(d.GleichungEdit->text(), "1,5*dV4");
    // Leaving the field turns the comma into a point, and that text is what OK stores.
    FokusVerlassen(d.GleichungEdit);
    EXPECT_EQ(d.GleichungEdit->text(), "1.5*dV4");
    d.OKBtn->click();
  });
  EXPECT_EQ(ziel->Formel, "1.5*dV4");
}

TEST_F(Formeldialoge, OkAndStreamKeepEveryFieldAndRenameFillsTheRecord) {
  auto s = Neu<TSammelGroesse>(oaSammelgroesse, 1);
  // Bearbeiten returns a record of the renames done by OK.
  auto a = Bearbeiten<TSammelOptionen>(*s, SG(), [&](TSammelOptionen& d) {
    d.NameEdit->setText("Neu");
    d.BeschreibungEdit->setText("Bestand");
    // Leaving the start field turns "3,5" into "3.5".
    d.StartwertEdit->setText("3,5");
    FokusVerlassen(d.StartwertEdit);
    d.GleichungEdit->setText("t*2");
    // The output box of a new stock is on and the derived-output box off, so one click each flips
    // them to 0 and 1.
    d.Ausgabe->click();
    d.AbgeleitetenAusgabe->click();
    d.Mittel->click();
    d.NameGruppe->Knopf(bpRechts)->click();
    d.AbgeleiteterNameGruppe->Knopf(bpLinks)->click();
    // For a stock, the switch of the derived-name group is what sets FormelZeigen; for the rate
    // and the function quantity below it is the switch of the name group.
    d.AbgeleiteterNameGruppe->Schalter->click();
    d.BeschreibungGruppe->Knopf(bpUnten)->click();
    d.BeschreibungGruppe->Schalter->click();
    d.OKBtn->click();
  });
  // The record holds each old and new name, for the name and for the derived name.
  EXPECT_EQ(a.NameGeaendert, 1);
  EXPECT_EQ(a.AlterName, "S1");
  EXPECT_EQ(a.NeuerName, "Neu");
  EXPECT_EQ(a.AbgeleiteterNameGeaendert, 1);
  EXPECT_EQ(a.AlterAbgeleiteterName, "dS1");
  EXPECT_EQ(a.NeuerAbgeleiteterName, "dNeu");
  auto r = Durchlauf(*s);
  auto& g = static_cast<TSammelGroesse&>(*r);
  // The symbol Durchlauf returns matches the edited one field by field as Datensatz sees it.
  EXPECT_EQ(Datensatz(g), Datensatz(*s));
  EXPECT_EQ(g.Name, "Neu");
  EXPECT_EQ(g.AbgeleiteterName, "dNeu");
  EXPECT_EQ(g.Beschreibung, "Bestand");
  EXPECT_EQ(g.Startwert, "3.5");
  EXPECT_EQ(g.Formel, "t*2");
  EXPECT_EQ(g.Ausgeben, 0);
  EXPECT_EQ(g.AbgeleitetenAusgeben, 1);
  EXPECT_EQ(g.Groesse, sgMittel);
  EXPECT_EQ(g.NamePosition, bpRechts);
  EXPECT_EQ(g.AbgeleiteterNamePosition, bpLinks);
  EXPECT_EQ(g.FormelZeigen, 1);
  EXPECT_EQ(g.BeschreibungPosition, bpUnten);
  EXPECT_EQ(g.BeschreibungZeigen, 1);
  EXPECT_EQ(g.Zustand, szGueltig);

  auto v = Neu<TVeraenderungsGroesse>(oaVeraenderungsgroesse, 1);
  auto av = Bearbeiten<TVeraendeOptionen>(*v, V(), [&](TVeraendeOptionen& d) {
    d.NameEdit->setText("W");
    d.GleichungEdit->setText("S1");
    d.NameGruppe->Knopf(bpLinks)->click();
    d.NameGruppe->Schalter->click();
    d.AbgeleiteterNameGruppe->Knopf(bpRechts)->click();
    d.OKBtn->click();
  });
  EXPECT_EQ(av.NeuerName, "W");
  EXPECT_EQ(av.NeuerAbgeleiteterName, "dW");
  auto rv = Durchlauf(*v);
  EXPECT_EQ(Datensatz(*rv), Datensatz(*v));
  EXPECT_EQ(rv->NamePosition, bpLinks);
  EXPECT_EQ(rv->AbgeleiteterNamePosition, bpRechts);
  EXPECT_EQ(rv->FormelZeigen, 1);
  EXPECT_EQ(rv->Formel, "S1");

  auto f = Neu<TFunktionsGroesse>(oaFunktionsgroesse, 1);
  Bearbeiten<TFktgrOptionen>(*f, F(), [&](TFktgrOptionen& d) {
    d.BedingungRadio->click();
    d.WennEdit->setText("t>1");
    d.DannEdit->setText("2");
    d.SonstEdit->setText("3");
    d.NameGruppe->Schalter->click();
    d.OKBtn->click();
  });
  auto rf = Durchlauf(*f);
  auto& h = static_cast<TFunktionsGroesse&>(*rf);
  EXPECT_EQ(Datensatz(h), Datensatz(*f));
  EXPECT_EQ(h.Berechnungsart, symbols::baBedingung);
  EXPECT_EQ(h.Wenn, "t>1");
  EXPECT_EQ(h.Dann, "2");
  EXPECT_EQ(h.Sonst, "3");
  EXPECT_EQ(h.FormelZeigen, 1);
}

}  // namespace
}  // namespace wirkon::dialoge
