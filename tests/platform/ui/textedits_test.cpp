#include "platform/ui/textedits.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <utility>

#include "platform/ui/messagebox.h"

namespace platform::ui {
namespace {

// Types the text character by character, as the keyboard delivers it.
void tippen(QLineEdit& e, const QString& text) {
  for (QChar c : text) {
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&e, &druck);
  }
}

TEST(TextEdits, RefusesCharactersOutsideCp1252AndCapsTheLength) {
  QLineEdit e;
  restrictToCp1252(&e, 5);
  tippen(e, QString::fromUtf8("Ä€"));  // both have CP1252 bytes
  tippen(e, QString::fromUtf8("α"));   // Greek alpha has none
  EXPECT_EQ(e.text(), QString::fromUtf8("Ä€"));
  tippen(e, "abcdef");
  EXPECT_EQ(e.text(), QString::fromUtf8("Ä€abc"));

  // A paste with one bad character is refused whole.
  e.clear();
  QApplication::clipboard()->setText(QString::fromUtf8("ab→c"));
  e.paste();
  EXPECT_EQ(e.text(), QString());

  // Text set in code stays as it is.
  e.setText(QString::fromUtf8("→"));
  EXPECT_EQ(e.text(), QString::fromUtf8("→"));
}

// The multi-line edit: what it does with typed and pasted text, and how often it beeps.
TEST(TextEdits, MultiLineEditRefusesCharactersOutsideCp1252) {
  struct Fall {
    const char* name;
    bool einfuegen;  // pasted, else typed character by character
    bool nurLesen;
    QString eingabe;
    QString danach;
    std::size_t toene;
  };
  const Fall faelle[] = {
      {"typed umlauts", false, false, QString::fromUtf8("Grüße €"), QString::fromUtf8("Grüße €"),
       0},
      {"typed alpha", false, false, QString::fromUtf8("aαb"), "ab", 1},
      {"pasted umlauts", true, false, QString::fromUtf8("Ä\nö"), QString::fromUtf8("Ä\nö"), 0},
      {"pasted arrow", true, false, QString::fromUtf8("ab→c"), "", 1},
      {"read-only", false, true, QString::fromUtf8("xα"), "", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Script::activate();
    Script::clear();
    Cp1252PlainTextEdit e;
    e.setReadOnly(f.nurLesen);
    if (f.einfuegen) {
      QApplication::clipboard()->setText(f.eingabe);
      e.paste();
    } else {
      for (QChar c : f.eingabe) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&e, &druck);
      }
    }
    EXPECT_EQ(e.toPlainText(), f.danach);
    EXPECT_EQ(Script::beeps().size(), f.toene);
    // Text set in code stays as it is.
    e.setPlainText(QString::fromUtf8("→"));
    EXPECT_EQ(e.toPlainText(), QString::fromUtf8("→"));
    Script::clear();
    Script::deactivate();
  }
}

TEST(TextEdits, Cp1252Check) {
  EXPECT_TRUE(isCp1252Text(QString::fromUtf8("Grüße 5€ ‰")));
  EXPECT_FALSE(isCp1252Text(QString::fromUtf8("x😀")));
  EXPECT_FALSE(isCp1252Text(QString::fromUtf8("Ω")));
  EXPECT_TRUE(isCp1252Text(QString()));
}

// One key press as the keyboard delivers it.
void taste(QLineEdit& e, int key, Qt::KeyboardModifiers mod, const QString& text) {
  QKeyEvent druck(QEvent::KeyPress, key, mod, text);
  QApplication::sendEvent(&e, &druck);
}

TEST(TextEdits, NumberKeysPassOnlyTheKeysOfANumber) {
  struct Fall {
    const char* name;
    int key;
    Qt::KeyboardModifiers mod;
    QString text;
    QString danach;  // the text after the key, typed into "12" with the cursor at the end
  };
  const Fall faelle[] = {
      {"digit", Qt::Key_7, Qt::NoModifier, "7", "127"},
      {"keypad digit", Qt::Key_0, Qt::KeypadModifier, "0", "120"},
      {"plus", Qt::Key_Plus, Qt::NoModifier, "+", "12+"},
      {"minus", Qt::Key_Minus, Qt::NoModifier, "-", "12-"},
      {"point", Qt::Key_Period, Qt::NoModifier, ".", "12."},
      {"comma becomes a point", Qt::Key_Comma, Qt::NoModifier, ",", "12."},
      {"keypad comma", Qt::Key_Comma, Qt::KeypadModifier, ",", "12."},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "1"},
      {"letter", Qt::Key_A, Qt::NoModifier, "a", "12"},
      {"capital E", Qt::Key_E, Qt::ShiftModifier, "E", "12"},
      {"blank", Qt::Key_Space, Qt::NoModifier, " ", "12"},
      {"superscript two", Qt::Key_twosuperior, Qt::NoModifier, QString::fromUtf8("²"), "12"},
      {"Ctrl+V with its control character", Qt::Key_V, Qt::ControlModifier, "\x16", "12"},
      {"Ctrl+V without text", Qt::Key_V, Qt::ControlModifier, "", "12"},
      {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "", "12"},
      {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "", "12"},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a", "12"},
      {"Left keeps moving the cursor", Qt::Key_Left, Qt::NoModifier, "", "12"},
  };
  QApplication::clipboard()->setText(QStringLiteral("99"));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    QLineEdit e;
    restrictToNumberKeys(&e);
    e.setText(QStringLiteral("12"));
    taste(e, f.key, f.mod, f.text);
    EXPECT_EQ(e.text(), f.danach);
  }
  // The cursor keys and Delete keep working; a comma replaces the selection like any key.
  QLineEdit e;
  restrictToNumberKeys(&e);
  e.setText(QStringLiteral("123"));
  taste(e, Qt::Key_Left, Qt::NoModifier, {});
  taste(e, Qt::Key_Delete, Qt::NoModifier, {});
  EXPECT_EQ(e.text(), QStringLiteral("12"));
  e.selectAll();
  taste(e, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
  EXPECT_EQ(e.text(), QStringLiteral("."));
  // Text set in code stays as it is.
  e.setText(QStringLiteral("a,b"));
  EXPECT_EQ(e.text(), QStringLiteral("a,b"));
}

TEST(TextEdits, IntegerKeysPassDigitsSignsAndBackspaceOnly) {
  struct Fall {
    const char* name;
    int key;
    Qt::KeyboardModifiers mod;
    QString text;
    QString danach;  // typed into "12" with the cursor at the end
  };
  const Fall faelle[] = {
      {"digit", Qt::Key_7, Qt::NoModifier, "7", "127"},
      {"plus", Qt::Key_Plus, Qt::NoModifier, "+", "12+"},
      {"minus", Qt::Key_Minus, Qt::NoModifier, "-", "12-"},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "1"},
      {"point", Qt::Key_Period, Qt::NoModifier, ".", "12"},
      {"comma", Qt::Key_Comma, Qt::NoModifier, ",", "12"},
      {"letter", Qt::Key_A, Qt::NoModifier, "a", "12"},
      {"bracket of (auto)", Qt::Key_ParenLeft, Qt::ShiftModifier, "(", "12"},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16", "12"},
      {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "", "12"},
  };
  QApplication::clipboard()->setText(QStringLiteral("99"));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    QLineEdit e;
    restrictToIntegerKeys(&e);
    e.setText(QStringLiteral("12"));
    taste(e, f.key, f.mod, f.text);
    EXPECT_EQ(e.text(), f.danach);
  }
  QLineEdit e;
  restrictToIntegerKeys(&e);
  tippen(e, QStringLiteral("-1,5e3x"));
  EXPECT_EQ(e.text(), QStringLiteral("-153"));
}

// Pasting by menu, middle click or drop is refused with the filter `beschraenken`.
void PastingRefused(void (*beschraenken)(QLineEdit*)) {
  QApplication::clipboard()->setText(QStringLiteral("99"));
  QLineEdit e;
  beschraenken(&e);
  e.setText(QStringLiteral("12"));
  e.show();

  // The context menu offers "Paste" disabled, and triggering it pastes nothing.
  QContextMenuEvent menuwunsch(QContextMenuEvent::Mouse, QPoint(2, 2), e.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&e, &menuwunsch);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  // Whatever its entries are named, none pastes; the others stay.
  int aktiv = 0;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->isEnabled()) ++aktiv;
    a->trigger();
    EXPECT_EQ(e.text(), QStringLiteral("12")) << a->text().toStdString();
    e.setText(QStringLiteral("12"));
  }
  EXPECT_GT(aktiv, 0);
  menu->close();

  // Text dropped on the edit is not taken.
  EXPECT_FALSE(e.acceptDrops());
}

TEST(TextEdits, NumberAndIntegerKeysRefuseTheOtherWaysOfPasting) {
  for (auto* beschraenken : {&restrictToNumberKeys, &restrictToIntegerKeys}) {
    SCOPED_TRACE(beschraenken == &restrictToNumberKeys ? "number" : "integer");
    PastingRefused(beschraenken);
    if (HasFatalFailure()) return;
  }
}

// ---- Selecting the text on focus ----

enum class Art { Zeile, Zahl, Liste };

// An edit of kind `art` in `eltern`'s layout; `feld` is the line edit that shows its text
// ("*.WKN", "1" for the spin box).
QWidget* ZielAnlegen(Art art, QWidget& eltern, QLineEdit*& feld) {
  QWidget* ziel = nullptr;
  switch (art) {
    case Art::Zeile:
      feld = new QLineEdit(QStringLiteral("*.WKN"), &eltern);
      ziel = feld;
      break;
    case Art::Zahl: {
      auto* zahl = new QSpinBox(&eltern);
      zahl->setValue(1);
      ziel = zahl;
      feld = zahl->findChild<QLineEdit*>();
      break;
    }
    case Art::Liste: {
      auto* liste = new QComboBox(&eltern);
      liste->setEditable(true);
      liste->addItem(QStringLiteral("Ausgaben 1"));
      ziel = liste;
      feld = liste->lineEdit();
      break;
    }
  }
  eltern.layout()->addWidget(ziel);
  return ziel;
}

// A dialog with an edit before and after the edit of kind `art`, whose text is `text` ("1" for
// the spin box); which of them has the focus first is left to the dialog.
struct Eingabedialog {
  explicit Eingabedialog(Art art, bool zielZuerst = false) {
    new QVBoxLayout(&dialog);
    // The focus order is the order of making.
    if (!zielZuerst) vorher = Zeile("vorher");
    Ziel(art);
    if (zielZuerst) vorher = Zeile("vorher");
    nachher = Zeile("nachher");
  }
  QLineEdit* Zeile(const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), &dialog);
    dialog.layout()->addWidget(e);
    return e;
  }
  void Ziel(Art art) { ziel = ZielAnlegen(art, dialog, feld); }
  bool Zeigen() {
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog);
  }
  bool Ausgewaehlt() const {
    return !feld->text().isEmpty() && feld->selectedText() == feld->text();
  }

  QDialog dialog;
  QLineEdit* vorher;
  QLineEdit* nachher;
  QWidget* ziel;
  QLineEdit* feld;  // the edit that shows the text
};

// An edit selects its whole text as it gets the focus, except by a mouse click; a line edit,
// a spin box and an editable combo box alike.
TEST(TextEdits, AFocusedEditSelectsItsTextUnlessClicked) {
  ASSERT_EQ(selectEditsOnFocus(*qApp), selectEditsOnFocus(*qApp));  // installed once
  struct Weg {
    const char* name;
    bool zielZuerst;
    std::function<void(Eingabedialog&)> fokus;
    bool ausgewaehlt;
  };
  const Weg wege[] = {
      {"Tab", false, [](Eingabedialog& e) { QTest::keyClick(e.vorher, Qt::Key_Tab); }, true},
      {"Backtab", false,
       [](Eingabedialog& e) {
         e.nachher->setFocus();
         QTest::keyClick(e.nachher, Qt::Key_Backtab);
       },
       true},
      {"the dialog's first focus", true, [](Eingabedialog&) {}, true},
      {"set in code", false, [](Eingabedialog& e) { e.ziel->setFocus(); }, true},
      {"mouse click", false,
       [](Eingabedialog& e) {
         QTest::mouseClick(e.feld, Qt::LeftButton, {}, QPoint(2, e.feld->height() / 2));
       },
       false},
  };
  const std::pair<Art, const char*> arten[] = {
      {Art::Zeile, "line edit"}, {Art::Zahl, "spin box"}, {Art::Liste, "editable combo box"}};
  for (const auto& [art, artname] : arten) {
    for (const Weg& weg : wege) {
      SCOPED_TRACE(std::string(weg.name) + " to a " + artname);
      Eingabedialog e(art, weg.zielZuerst);
      ASSERT_TRUE(e.Zeigen());
      weg.fokus(e);
      ASSERT_TRUE(e.ziel->hasFocus());
      EXPECT_EQ(e.Ausgewaehlt(), weg.ausgewaehlt) << e.feld->selectedText().toStdString();
    }
  }
}

// What is typed into an edit focused by its dialog replaces the text; a dialog shown again
// selects it again.
TEST(TextEdits, TypingIntoADialogsFirstEditReplacesItsText) {
  Eingabedialog e(Art::Zeile, true);
  for (const char* eingabe : {"/tmp/max.wkn", "/tmp/min.wkn"}) {
    SCOPED_TRACE(eingabe);
    ASSERT_TRUE(e.Zeigen());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(eingabe));
    EXPECT_EQ(e.feld->text(), QString::fromLatin1(eingabe));
    e.dialog.hide();
  }
}

// The focus coming back to an edit because its window is active again or a popup closed is no
// new entry: the edit keeps the cursor where the user left it.
TEST(TextEdits, AnEditKeepsItsCursorWhenTheFocusComesBack) {
  Eingabedialog e(Art::Zeile, true);
  ASSERT_TRUE(e.Zeigen());
  e.feld->setCursorPosition(2);
  ASSERT_FALSE(e.feld->hasSelectedText());

  QDialog anderes;
  anderes.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
  anderes.hide();
  e.dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e.dialog));
  ASSERT_TRUE(e.feld->hasFocus());
  EXPECT_FALSE(e.feld->hasSelectedText());
  EXPECT_EQ(e.feld->cursorPosition(), 2);

  QMenu menu;
  menu.addAction(QStringLiteral("Eintrag"));
  menu.popup(e.dialog.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  menu.close();
  ASSERT_TRUE(e.feld->hasFocus());
  EXPECT_FALSE(e.feld->hasSelectedText());
  EXPECT_EQ(e.feld->cursorPosition(), 2);
}

// The program that sets a caret or selection and then gives the focus keeps them, whether the
// window is active or gets active only later; the next focus by Tab selects again.
TEST(TextEdits, FocusKeepingCaretKeepsWhatTheProgramSet) {
  selectEditsOnFocus(*qApp);
  struct Fall {
    const char* name;
    bool spaeterAktiv;  // the window is behind another one while the program gives the focus
    int start, laenge;  // the selection set, or the caret at `start` when `laenge` is 0
  };
  const Fall faelle[] = {
      {"caret", false, 2, 0},
      {"selection", false, 1, 2},
      {"backward selection", false, 3, -2},
      {"caret, window active later", true, 2, 0},
      {"selection, window active later", true, 1, 2},
  };
  const std::pair<Art, const char*> arten[] = {
      {Art::Zeile, "line edit"}, {Art::Zahl, "spin box"}, {Art::Liste, "editable combo box"}};
  for (const auto& [art, artname] : arten) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::string(f.name) + " in a " + artname);
      Eingabedialog e(art);
      if (auto* zahl = qobject_cast<QSpinBox*>(e.ziel)) {
        zahl->setRange(0, 9999);
        zahl->setValue(1234);
      }
      ASSERT_TRUE(e.Zeigen());
      e.vorher->setFocus(Qt::TabFocusReason);
      QDialog anderes;
      if (f.spaeterAktiv) {
        anderes.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
      }
      if (f.laenge == 0) {
        e.feld->setCursorPosition(f.start);
      } else {
        e.feld->setSelection(f.start, f.laenge);
      }
      const int caret = e.feld->cursorPosition();
      const QString auswahl = e.feld->selectedText();
      focusKeepingCaret(e.ziel);
      if (f.spaeterAktiv) {
        anderes.hide();
        e.dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.dialog));
      }
      ASSERT_TRUE(e.ziel->hasFocus());
      EXPECT_EQ(e.feld->cursorPosition(), caret);
      EXPECT_EQ(e.feld->selectedText(), auswahl);
      // Only that one focus keeps the caret; the next one in code selects again.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_TRUE(e.nachher->hasFocus());
      e.ziel->setFocus();
      ASSERT_TRUE(e.ziel->hasFocus());
      EXPECT_TRUE(e.Ausgewaehlt()) << e.feld->selectedText().toStdString();
    }
  }
}

// Two pages: the first with a line edit, the second with the edit of kind `art` and a line edit
// after it. The pages are those of a tab widget, of a stacked widget, or of a tab widget whose
// second page holds them in a stacked widget of its own.
enum class Stapel { Reiter, Gestapelt, Verschachtelt };

struct Seitendialog {
  Seitendialog(Stapel stapel, Art art) {
    new QVBoxLayout(&dialog);
    if (stapel == Stapel::Gestapelt) {
      auto* s = new QStackedWidget;
      seiten = s;
      wechseln = [s](QWidget* seite) { s->setCurrentWidget(seite); };
    } else {
      reiter = new QTabWidget;
      seiten = reiter;
      wechseln = [this](QWidget* seite) { reiter->setCurrentWidget(seite); };
    }
    dialog.layout()->addWidget(seiten);
    erste = Seite();
    erstesFeld = new QLineEdit(QStringLiteral("erste"), erste);
    erste->layout()->addWidget(erstesFeld);
    zweite = Seite();
    QWidget* inhalt = zweite;
    if (stapel == Stapel::Verschachtelt) {
      auto* innen = new QStackedWidget;
      zweite->layout()->addWidget(innen);
      innen->addWidget(new QLabel(QStringLiteral("leer")));
      inhalt = new QWidget;
      new QVBoxLayout(inhalt);
      innen->addWidget(inhalt);
      innen->setCurrentWidget(inhalt);
    }
    ziel = ZielAnlegen(art, *inhalt, feld);
    nachher = new QLineEdit(QStringLiteral("nachher"), inhalt);
    inhalt->layout()->addWidget(nachher);
  }
  QWidget* Seite() {
    auto* seite = new QWidget;
    new QVBoxLayout(seite);
    if (reiter != nullptr) {
      reiter->addTab(seite, QStringLiteral("Seite %1").arg(reiter->count() + 1));
    } else {
      static_cast<QStackedWidget*>(seiten)->addWidget(seite);
    }
    return seite;
  }
  bool Ausgewaehlt() const {
    return !feld->text().isEmpty() && feld->selectedText() == feld->text();
  }

  QDialog dialog;
  QTabWidget* reiter = nullptr;
  QWidget* seiten;
  std::function<void(QWidget*)> wechseln;  // in code
  QWidget* erste;
  QWidget* zweite;
  QLineEdit* erstesFeld;
  QWidget* ziel;
  QLineEdit* feld;
  QLineEdit* nachher;
};

// How the user or the program changes the page.
enum class Wechsel { Klick, StrgTab, Code };

void SeiteWechseln(Seitendialog& d, QWidget* seite, Wechsel wechsel) {
  switch (wechsel) {
    case Wechsel::Klick: {
      QTabBar* reiter = d.reiter->tabBar();
      QTest::mouseClick(reiter, Qt::LeftButton, {},
                        reiter->tabRect(d.reiter->indexOf(seite)).center());
      break;
    }
    case Wechsel::StrgTab:
      QTest::keyClick(
          QApplication::focusWidget(), Qt::Key_Tab,
          seite == d.erste ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
      break;
    case Wechsel::Code:
      d.wechseln(seite);
      break;
  }
}

// The focus that a page switch moves back into an edit the user left on that page is no new
// entry: the edit keeps its caret and selection, whichever way the page changed. The focus given
// next selects again.
TEST(TextEdits, AFocusAPageSwitchMovesKeepsTheCaret) {
  struct Fall {
    const char* name;
    Stapel stapel;
    Wechsel wechsel;
  };
  const Fall faelle[] = {
      {"tab clicked", Stapel::Reiter, Wechsel::Klick},
      {"Ctrl+Tab", Stapel::Reiter, Wechsel::StrgTab},
      {"tab widget's page set in code", Stapel::Reiter, Wechsel::Code},
      {"stacked widget's page set in code", Stapel::Gestapelt, Wechsel::Code},
      {"nested stacked widget, tab clicked", Stapel::Verschachtelt, Wechsel::Klick},
  };
  const std::pair<Art, const char*> arten[] = {
      {Art::Zeile, "line edit"}, {Art::Zahl, "spin box"}, {Art::Liste, "editable combo box"}};
  for (const auto& [art, artname] : arten) {
    for (const Fall& f : faelle) {
      for (const int laenge : {0, 2}) {  // a caret, a selection
        SCOPED_TRACE(std::string(f.name) + ", " + artname + (laenge ? ", selection" : ", caret"));
        Seitendialog d(f.stapel, art);
        if (auto* zahl = qobject_cast<QSpinBox*>(d.ziel)) {
          zahl->setRange(0, 9999);
          zahl->setValue(1234);
        }
        d.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
        d.wechseln(d.zweite);
        d.ziel->setFocus(Qt::MouseFocusReason);
        // The first page's edit, never focused before, gets the focus there.
        d.erstesFeld->setCursorPosition(2);
        SeiteWechseln(d, d.erste, f.wechsel);
        ASSERT_TRUE(d.erstesFeld->hasFocus());
        EXPECT_EQ(d.erstesFeld->cursorPosition(), 2);
        EXPECT_FALSE(d.erstesFeld->hasSelectedText());
        // What the user or the program left in the edit while its page was away.
        d.feld->setSelection(1, laenge);
        if (laenge == 0) d.feld->setCursorPosition(3);
        const int caret = d.feld->cursorPosition();
        const QString auswahl = d.feld->selectedText();
        SeiteWechseln(d, d.zweite, f.wechsel);
        ASSERT_TRUE(d.ziel->hasFocus());
        EXPECT_EQ(d.feld->cursorPosition(), caret);
        EXPECT_EQ(d.feld->selectedText(), auswahl);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(d.nachher->hasFocus());
        d.ziel->setFocus();
        EXPECT_TRUE(d.Ausgewaehlt()) << d.feld->selectedText().toStdString();
      }
    }
  }
}

// A page switch that leaves the focus where it was moves none: a focus given after it selects as
// any other does; so does one the program gives after the switch moved the focus to a button.
TEST(TextEdits, AFocusGivenAfterAPageSwitchSelects) {
  struct Fall {
    const char* name;
    std::function<void(Seitendialog&)> wechselUndFokus;
  };
  const Fall faelle[] = {
      {"the tabs had the focus, then Tab",
       [](Seitendialog& d) {
         d.reiter->tabBar()->setFocus(Qt::TabFocusReason);
         QTest::keyClick(d.reiter->tabBar(), Qt::Key_Right);
         ASSERT_EQ(d.reiter->currentWidget(), d.zweite);
         ASSERT_TRUE(d.reiter->tabBar()->hasFocus());
         QTest::keyClick(d.reiter->tabBar(), Qt::Key_Tab);
       }},
      {"the tabs had the focus, then the program",
       [](Seitendialog& d) {
         d.reiter->tabBar()->setFocus(Qt::TabFocusReason);
         SeiteWechseln(d, d.zweite, Wechsel::Klick);
         d.ziel->setFocus();
       }},
      {"the switch moved the focus to a button, then the program",
       [](Seitendialog& d) {
         auto* knopf = new QPushButton(QStringLiteral("Knopf"), d.zweite);
         d.zweite->layout()->addWidget(knopf);
         d.wechseln(d.zweite);
         knopf->setFocus(Qt::MouseFocusReason);
         d.wechseln(d.erste);
         SeiteWechseln(d, d.zweite, Wechsel::Klick);
         ASSERT_TRUE(knopf->hasFocus());
         d.ziel->setFocus();
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Seitendialog d(Stapel::Reiter, Art::Zeile);
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
    d.feld->setCursorPosition(2);
    f.wechselUndFokus(d);
    ASSERT_TRUE(d.ziel->hasFocus());
    EXPECT_TRUE(d.Ausgewaehlt()) << d.feld->selectedText().toStdString();
  }
}

}  // namespace
}  // namespace platform::ui
