// The program editor and the extension editor in a headless main window: opening from the menu,
// keys typed through QTest, focus changes to another child window, OK and Cancel, messages at a
// line, the command lists, find and replace, run control opening them at a compile error, and the
// main window's copy button on an editor's selection.
#include "qubra/editors/editorfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <sys/resource.h>

#include <csignal>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/fehlendeschieber.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/editors/editordialoge.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/editors/editorfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"

namespace qubra {
namespace {

namespace cp = coreprogram;
namespace files = platform::files;
namespace msg = platform::messages;
namespace ui = platform::ui;
using cp::Zeilen;

const bool kZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

std::string lesen(const std::string& pfad) { return files::readFile(pfad).value_or("<fehlt>"); }

class Editorfenster : public qubtest::EditorfixtureAuf<Tqubraform> {
 protected:
  TEditorfenster* editor() { return dynamic_cast<TEditorfenster*>(form_->Editorfenster.data()); }
  TEditorfenster* erweiterung() {
    return dynamic_cast<TEditorfenster*>(form_->Erweiterungsfenster.data());
  }
  TEditorfenster* oeffnen(const char* punkt) {
    form_->Menueleiste->Aktion(punkt)->trigger();
    return std::string(punkt).find("Erweiterung") != std::string::npos ? erweiterung() : editor();
  }
  void fokusWeg() { form_->mdiArea()->setActiveSubWindow(anderes_); }
  void fokusZurueck(TEditorfenster* e) { form_->mdiArea()->setActiveSubWindow(e->Unterfenster()); }
  static QString text(TEditorfenster* e, int seite = 0) { return e->Text(seite)->toPlainText(); }
  static int zeile(TEditorfenster* e, int seite = 0) {
    return e->Text(seite)->textCursor().blockNumber();
  }
  static QString auswahl(TEditorfenster* e, int seite = 0) {
    return e->Text(seite)->textCursor().selectedText();
  }
  static void tippen(TEditorfenster* e, const QString& s, int seite = 0) {
    QTest::keyClicks(e->Text(seite), s);
  }
  // Characters QTest cannot map to keys, as key events with their text.
  static void zeichen(TEditorfenster* e, const QString& s) {
    for (QChar c : s) {
      QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(e->Text(0), &druck);
      QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(e->Text(0), &los);
    }
  }
  static void enter(TEditorfenster* e, int seite = 0) {
    QTest::keyClick(e->Text(seite), Qt::Key_Return);
  }
  static void ansEnde(TEditorfenster* e, int seite = 0) {
    QTextCursor c = e->Text(seite)->textCursor();
    c.movePosition(QTextCursor::End);
    e->Text(seite)->setTextCursor(c);
  }
  bool geschlossen(bool erw = false) {
    return qubtest::waitFor([&] {
      return (erw ? form_->Erweiterungsfenster : form_->Editorfenster).isNull() &&
             form_->mdiArea()->subWindowList().size() == 1;
    });
  }
};

TEST_F(Editorfenster, F5OeffnetDenProgrammeditorMitSeinemText) {
  cp::zeilenSchreiben(PfadTempPkp, {"x = 1", "Ausgabe(x)"});
  form_->CursorProgramm = 6;
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  EXPECT_NE(dynamic_cast<Tewindow*>(e), nullptr);
  EXPECT_EQ(e->windowTitle(), "Kernprogramm (editierbar)");
  EXPECT_EQ(form_->Menueleiste->Aktion("mProgrammeditor")->shortcut(), QKeySequence("F5"));
  EXPECT_EQ(form_->mdiArea()->activeSubWindow(), e->Unterfenster());
  EXPECT_EQ(form_->Fensterart, FensterartEditor);
  // The edit menu follows the selection of the text.
  TMenuemodell& menue = form_->Menueleiste->Modell();
  EXPECT_FALSE(menue.Punkt("mKopieren1").enabled);
  EXPECT_TRUE(menue.Punkt("mallesauswaehlen").enabled);
  e->Text(0)->selectAll();
  EXPECT_TRUE(menue.Punkt("mKopieren1").enabled);
  EXPECT_TRUE(form_->Menueleiste->Aktion("mKopieren1")->isEnabled());
  e->Text(0)->moveCursor(QTextCursor::End);
  EXPECT_FALSE(menue.Punkt("mAusschneiden1").enabled);
  EXPECT_EQ(text(e), "x = 1\nAusgabe(x)");
  EXPECT_EQ(zeile(e), 1);  // the remembered caret
  EXPECT_EQ(lesen(Tempverzeichnis + "/editor.alt"), "x = 1\r\nAusgabe(x)\r\n");
  EXPECT_EQ(Ablaufmodus, 255);
  // F5 again: the same window.
  fokusWeg();
  EXPECT_EQ(oeffnen("mProgrammeditor"), e);
  EXPECT_EQ(form_->mdiArea()->activeSubWindow(), e->Unterfenster());
  // OK commits the text and preprocesses it; closing deletes the backup.
  ansEnde(e);
  enter(e);
  tippen(e, "y = 2");
  ProjektGeaendert = false;
  e->findChild<QPushButton*>("bOK")->click();
  ASSERT_TRUE(geschlossen());
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_EQ(lesen(PfadTempPkp), "x = 1\r\nAusgabe (x);\r\ny = 2\r\n");
  EXPECT_NE(lesen(PfadTempPwk).find("{P   3}y:=2;"), std::string::npos) << lesen(PfadTempPwk);
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/editor.alt"));
  EXPECT_GT(LageEditor.width, 0);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// At their first size in a fresh main window both editors show every text whole, and their
// controls lie inside the main window's client area, with the command panel closed and open.
// The main window's tool button runs the edit command on the editor's selection.
// Opened again, a minimised editor comes back as it was before: maximised when it was.
TEST_F(Editorfenster, MinimiertKommtEsWieVorherZurueck) {
  for (const bool maximiert : {true, false}) {
    SCOPED_TRACE(maximiert ? "maximised" : "normal");
    TEditorfenster* e = oeffnen("mProgrammeditor");
    ASSERT_NE(e, nullptr);
    if (maximiert)
      e->Unterfenster()->showMaximized();
    else
      e->Unterfenster()->showNormal();
    e->Unterfenster()->showMinimized();
    fokusWeg();
    ASSERT_EQ(oeffnen("mProgrammeditor"), e);
    EXPECT_FALSE(e->Unterfenster()->isMinimized());
    EXPECT_EQ(e->Unterfenster()->isMaximized(), maximiert);
    EXPECT_EQ(form_->mdiArea()->activeSubWindow(), e->Unterfenster());
  }
}

TEST_F(Editorfenster, WerkzeugknopfKopiertEditortext) {
  QGuiApplication::clipboard()->clear();
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_TRUE(e);
  TEditortext* t = e->Text(0);
  t->setPlainText(QStringLiteral("alpha beta"));
  QTextCursor c = t->textCursor();
  c.setPosition(0);
  c.setPosition(5, QTextCursor::KeepAnchor);
  t->setTextCursor(c);
  e->BearbeitenMenueAktualisieren();
  auto* knopf = form_->findChild<QToolButton*>(QStringLiteral("bkopieren"));
  ASSERT_TRUE(knopf);
  ASSERT_TRUE(knopf->isEnabled());
  knopf->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha");
}

TEST_F(Editorfenster, AtTheFirstSizeEveryControlIsWholeAndInside) {
  for (const char* punkt : {"mProgrammeditor", "mKernprogrammErweiterung"}) {
    SCOPED_TRACE(punkt);
    TEditorfenster* e = oeffnen(punkt);
    ASSERT_NE(e, nullptr);
    for (const bool panel : {false, true}) {
      SCOPED_TRACE(panel);
      if (panel) e->BefehlslisteUmschalten(true);
      QApplication::processEvents();
      EXPECT_EQ(qubtest::clippedTexts(*e), std::vector<std::string>{});
      const QRect flaeche = form_->mdiArea()->viewport()->rect();
      for (QPushButton* b : e->findChildren<QPushButton*>()) {
        const QRect r(b->mapTo(form_->mdiArea()->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(flaeche.contains(r)) << b->text().toStdString();
      }
    }
    e->BefehlslisteUmschalten(false);
    e->findChild<QPushButton*>("bOK")->click();
    ASSERT_TRUE(geschlossen(std::string(punkt) != "mProgrammeditor"));
  }
}

// A faulty line after Enter keeps the caret on it and shows the message there; a sound one is
// repaired and the caret goes to the start of the new line.
TEST_F(Editorfenster, EnterPrueftDieFertigeZeile) {
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  tippen(e, "begin");
  enter(e);
  tippen(e, "x = 1");
  enter(e);
  EXPECT_EQ(text(e), "begin\n  x:=1;\n");
  EXPECT_EQ(zeile(e), 2);
  EXPECT_EQ(e->Text(0)->textCursor().positionInBlock(), 0);
  EXPECT_TRUE(ui::Script::boxes().empty());

  tippen(e, "y := (a");
  enter(e);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text, "Klammer nicht korrekt! ");
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(ui::Script::beeps().size(), 1u);
  EXPECT_EQ(zeile(e), 2);
  EXPECT_EQ(auswahl(e), "  y:=(a,");
  EXPECT_EQ(e->Text(0)->document()->blockCount(), 4);  // the break is in all the same

  // Enter in the middle of a line finishes only what stands before the caret.
  ui::Script::clear();
  e->Text(0)->clear();
  tippen(e, "a = 1b = 2");
  for (int i = 0; i < 5; ++i) QTest::keyClick(e->Text(0), Qt::Key_Left);
  enter(e);
  EXPECT_EQ(e->Text(0)->document()->firstBlock().text(), "a:=1;");
  EXPECT_EQ(e->Text(0)->document()->lastBlock().text(), "b = 2");
  EXPECT_EQ(zeile(e), 1);
  // Tab gives two blanks; cursor down repairs the line and moves on.
  QTest::keyClick(e->Text(0), Qt::Key_Home);
  QTest::keyClick(e->Text(0), Qt::Key_Tab);
  EXPECT_EQ(e->Text(0)->document()->lastBlock().text(), "  b = 2");
  enter(e);
  QTest::keyClick(e->Text(0), Qt::Key_Up);
  QTest::keyClick(e->Text(0), Qt::Key_Down);
  EXPECT_EQ(zeile(e), 2);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Cursor down repairs the line it leaves; a line over 255 characters stays as typed and is
// reported by the syntax check.
TEST_F(Editorfenster, CursorRunterUndUeberlangeZeile) {
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  e->Text(0)->setPlainText("x = 1\ny = 2");
  e->Text(0)->moveCursor(QTextCursor::Start);
  QTest::keyClick(e->Text(0), Qt::Key_Down);
  EXPECT_EQ(text(e), "x:=1;\ny = 2");
  EXPECT_EQ(zeile(e), 1);
  EXPECT_TRUE(ui::Script::boxes().empty());

  const QString lang = "x = " + QString(300, QLatin1Char('a'));
  e->Text(0)->setPlainText(lang);
  ansEnde(e);
  enter(e);
  EXPECT_EQ(e->Text(0)->document()->firstBlock().text(), lang);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), cp::ZeileZuLangText);
  EXPECT_EQ(zeile(e), 0);
}

TEST_F(Editorfenster, SchalterAusTemppwkSteuernDieReparatur) {
  cp::zeilenSchreiben(PfadTempPwk, {"{P   1}{Editor-Einstellungen=I0K0S0A0F0}"});
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Schalter, (cp::Editorschalter{0, 0, 0, 0, 0}));
  tippen(e, "x = (1");
  enter(e);
  EXPECT_EQ(text(e), "x = (1\n");
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Cancel after several focus changes brings back the text of the window's creation, in the
// file, the control and temp.pwk.
TEST_F(Editorfenster, AbbruchStelltDenTextDerErstellungWiederHer) {
  cp::zeilenSchreiben(PfadTempPkp, {"x = 1"});
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  ansEnde(e);
  enter(e);
  tippen(e, "y = 2");
  fokusWeg();
  EXPECT_EQ(lesen(PfadTempPkp), "x:=1;\r\ny = 2\r\n");
  EXPECT_NE(lesen(PfadTempPwk).find("y:=2;"), std::string::npos);
  fokusZurueck(e);
  ansEnde(e);
  enter(e);
  tippen(e, "z = 3");
  fokusWeg();
  fokusZurueck(e);
  EXPECT_EQ(text(e), "x:=1;\ny:=2;\nz = 3");
  e->findChild<QPushButton*>("bAbbruch")->click();
  ASSERT_TRUE(geschlossen());
  EXPECT_EQ(lesen(PfadTempPkp), "x = 1\r\n");
  EXPECT_EQ(lesen(PfadTempPwk).find("y:=2;"), std::string::npos) << lesen(PfadTempPwk);
  EXPECT_NE(lesen(PfadTempPwk).find("{P   1}x:=1;"), std::string::npos);
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/editor.alt"));
}

// In a new project there is no text at creation: Cancel (here the close box) keeps what the last
// focus loss wrote.
TEST_F(Editorfenster, AbbruchImNeuenProjektBehaeltDenLetztenStand) {
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  tippen(e, "a = 1");
  fokusWeg();
  fokusZurueck(e);
  ansEnde(e);
  tippen(e, "0");
  e->Unterfenster()->close();
  ASSERT_TRUE(geschlossen());
  EXPECT_EQ(lesen(PfadTempPkp), "a = 1\r\n");
}

// Closing the main window commits an open editor's text (OK), it does not cancel it; edits
// not yet committed are changes of the project, so the question comes.
TEST_F(Editorfenster, SchliessenDesHauptfenstersUebernimmtDenText) {
  cp::zeilenSchreiben(PfadTempPkp, {"x = 1"});
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->Ungespeichert());
  ansEnde(e);
  tippen(e, "0");
  ui::Script::queueAnswer(ui::IDNO);  // do not save the project
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(form_->Editorfenster.isNull());
  EXPECT_EQ(lesen(PfadTempPkp), "x = 10\r\n");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Wollen Sie die Änderungen des aktuellen Projektes speichern ?");
}

TEST_F(Editorfenster, SchliessenOhneAenderungFragtNicht) {
  cp::zeilenSchreiben(PfadTempPkp, {"x = 1"});
  ASSERT_NE(oeffnen("mProgrammeditor"), nullptr);
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(lesen(PfadTempPkp), "x = 1\r\n");
}

TEST_F(Editorfenster, ImSofortstartNichtEditierbar) {
  form_->Entwicklungsmodus = false;
  cp::zeilenSchreiben(PfadTempPkp, {"x = 1"});
  Ablaufmodus = 1;
  TEditorfenster* e = oeffnen("mProgrammeditor_runtime");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->windowTitle(), "Kernprogramm (nicht editierbar)");
  EXPECT_EQ(Ablaufmodus, 1);
  tippen(e, "abc");
  QTest::keyClick(e->Text(0), Qt::Key_Tab);
  enter(e);
  EXPECT_EQ(text(e), "x = 1");
  e->EintragEinfuegen(2, 0);
  EXPECT_EQ(text(e), "x = 1");
  ProjektGeaendert = false;
  const auto pwkVorher = lesen(PfadTempPwk);
  fokusWeg();
  EXPECT_FALSE(ProjektGeaendert);
  EXPECT_EQ(lesen(PfadTempPkp), "x = 1\r\n");
  EXPECT_EQ(lesen(PfadTempPwk), pwkVorher);
}

TEST_F(Editorfenster, ZeichenOhneCp1252WerdenAbgewiesen) {
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  tippen(e, QStringLiteral("s := '"));
  zeichen(e, QStringLiteral("\u20AC\u00E4"));
  zeichen(e, QStringLiteral("\u03A9"));
  EXPECT_EQ(text(e), QStringLiteral("s := '\u20AC\u00E4"));
  EXPECT_EQ(ui::Script::beeps().size(), 1u);
  QGuiApplication::clipboard()->setText(QStringLiteral("a\u2192b"));
  e->Text(0)->paste();
  EXPECT_EQ(ui::Script::beeps().size(), 2u);
  QGuiApplication::clipboard()->setText(QStringLiteral("\u00DF'"));
  e->Text(0)->paste();
  EXPECT_EQ(text(e), QStringLiteral("s := '\u20AC\u00E4\u00DF'"));
  fokusWeg();
  EXPECT_EQ(lesen(PfadTempPkp), "s := '\x80\xE4\xDF'\r\n");
}

TEST_F(Editorfenster, BefehlslistenFuegenEin) {
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  const int breite = e->Unterfenster()->width();
  e->findChild<QPushButton*>("bbefehle")->click();
  EXPECT_TRUE(e->BefehlslisteOffen());
  EXPECT_TRUE(form_->BefehlslisteOffen);
  // The panel's 220 pixels, more where its labels need them at this font.
  const int panel = e->findChild<QWidget*>("befehlspanel")->width();
  EXPECT_GE(panel, 220);
  EXPECT_EQ(e->Unterfenster()->width(), breite + panel);
  QListWidget* befehle = e->Liste(0);
  EXPECT_EQ(befehle->count(), 37);
  EXPECT_TRUE(befehle->isVisible());
  EXPECT_FALSE(e->Liste(1)->isVisible());  // the measurement list starts folded
  emit befehle->itemActivated(befehle->findItems("Schieber (Variable)", Qt::MatchExactly)[0]);
  EXPECT_EQ(text(e), "Schieber (");
  QListWidget* variablen = e->Liste(2);
  emit variablen->itemActivated(variablen->findItems("FRot", Qt::MatchExactly)[0]);
  EXPECT_EQ(text(e), "Schieber (FRot");
  // One list always stays open.
  e->ListeFalten(0, false);
  EXPECT_FALSE(e->Faltknopf(2)->isEnabled());
  EXPECT_EQ(e->Faltknopf(0)->property("bild").toString(), "AUFKLAPPEN");
  EXPECT_EQ(e->Faltknopf(2)->property("bild").toString(), "SCHLIESSEN");
  // Closing folds the panel and remembers it as open.
  e->bOKClick();
  ASSERT_TRUE(geschlossen());
  EXPECT_TRUE(form_->BefehlslisteOffen);
  EXPECT_EQ(LageEditor.width, breite);
  TEditorfenster* neu = oeffnen("mProgrammeditor");
  EXPECT_TRUE(neu->BefehlslisteOffen());
}

TEST_F(Editorfenster, SuchenUndErsetzen) {
  cp::zeilenSchreiben(PfadTempPkp, {"a := b + a", "ab := a"});
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  e->SuchenDialogZeigen();
  TSuchdialog* d = e->Suchdialog();
  ASSERT_TRUE(d->isVisible());
  const QRect h = form_->frameGeometry();
  EXPECT_EQ(d->pos(), QPoint(h.left() + (h.width() - 368) / 2, h.top() + (h.height() - 127) / 2));
  // Whole texts, and the labels' "&" marks the key to their field instead of showing.
  EXPECT_EQ(qubtest::clippedTexts(*d), std::vector<std::string>{});
  EXPECT_EQ(d->findChild<QLabel*>()->buddy(), d->Suchtext());
  d->Suchtext()->setText("A");
  d->GanzesWort()->setChecked(true);
  d->WeitersuchenClick();
  EXPECT_EQ(e->Text(0)->textCursor().selectionStart(), 0);
  e->Weitersuchen();  // the dialog is open: the next hit
  EXPECT_EQ(e->Text(0)->textCursor().selectionStart(), 9);
  e->Weitersuchen();
  EXPECT_EQ(e->Text(0)->textCursor().selectionStart(), 17);
  EXPECT_TRUE(ui::Script::beeps().empty());
  e->Weitersuchen();
  EXPECT_EQ(ui::Script::beeps().size(), 1u);
  d->GrossKlein()->setChecked(true);
  EXPECT_FALSE(e->Suchen("A", d->Optionen()));

  e->ErsetzenDialogZeigen();
  TSuchdialog* r = e->Ersetzendialog();
  EXPECT_EQ(qubtest::clippedTexts(*r), std::vector<std::string>{});
  r->Suchtext()->setText("a");
  r->Ersatztext()->setText("aa");
  r->AllesErsetzenClick();  // ends: each search goes on behind the insertion
  EXPECT_EQ(text(e), "aa := b + aa\naab := aa");
  e->Text(0)->moveCursor(QTextCursor::Start);
  r->Suchtext()->setText("b");
  r->Ersatztext()->setText("c");
  r->ErsetzenClick();
  EXPECT_EQ(text(e), "aa := c + aa\naab := aa");
  const auto beeps = ui::Script::beeps().size();
  r->Suchtext()->clear();
  r->AllesErsetzenClick();
  EXPECT_EQ(ui::Script::beeps().size(), beeps + 1);
  e->Text(0)->undo();  // replacing is one step of the text's undo
  EXPECT_EQ(text(e), "aa := b + aa\naab := aa");
}

TEST_F(Editorfenster, ErweiterungMitZweiSeiten) {
  cp::zeilenSchreiben(PfadTempXIPkp, {"i1", "i2", "i3"});
  cp::zeilenSchreiben(PfadTempXAPkp, {"Ausgabe(v)"});
  ErweiterungSeite = 1;
  TEditorfenster* e = oeffnen("mKernprogrammErweiterung");
  ASSERT_NE(e, nullptr);
  EXPECT_NE(dynamic_cast<TeXwindow*>(e), nullptr);
  EXPECT_EQ(e->windowTitle(), "Erweiterung (editierbar)");
  EXPECT_EQ(e->findChild<QTabWidget*>("pcEditorText")->tabText(0), "Initialisierung");
  EXPECT_EQ(e->AktiveSeite(), 1);
  EXPECT_EQ(text(e, 0), "i1\ni2\ni3");
  EXPECT_EQ(text(e, 1), "Ausgabe(v)");
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/editorXI.alt"));
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/editorXA.alt"));

  e->MeldungAnZeileZeigen("", 1002);
  EXPECT_EQ(e->AktiveSeite(), 0);
  EXPECT_EQ(auswahl(e, 0), "i3");
  EXPECT_TRUE(ui::Script::boxes().empty());
  e->MeldungAnZeileZeigen("Fehler", 7);  // past the last line: the last one
  EXPECT_EQ(e->AktiveSeite(), 1);
  EXPECT_EQ(auswahl(e, 1), "Ausgabe(v)");
  ASSERT_EQ(ui::Script::boxes().size(), 1u);

  // Both pages are saved and the page is remembered; Cancel restores both.
  e->SeiteWaehlen(0);
  ansEnde(e, 0);
  tippen(e, "x", 0);
  ansEnde(e, 1);
  tippen(e, "y", 1);
  fokusWeg();
  EXPECT_EQ(ErweiterungSeite, 0);
  EXPECT_EQ(lesen(PfadTempXIPkp), "i1\r\ni2\r\ni3x\r\n");
  EXPECT_EQ(lesen(PfadTempXAPkp), "Ausgabe(v)y\r\n");
  e->bAbbruchClick();
  ASSERT_TRUE(geschlossen(true));
  EXPECT_EQ(lesen(PfadTempXIPkp), "i1\r\ni2\r\ni3\r\n");
  EXPECT_EQ(lesen(PfadTempXAPkp), "Ausgabe(v)\r\n");
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/editorXI.alt"));
}

TEST_F(Editorfenster, EditormsgBeiDerAktivierung) {
  cp::zeilenSchreiben(PfadTempPkp, {"a", "b", "c"});
  qubtest::writeFile(PfadEditorMsg, "{  99}Error: weit hinten\r\n");
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(auswahl(e), "c");  // clamped to the last line
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text, "Error: weit hinten");
  EXPECT_FALSE(files::existsIgnoreCase(PfadEditorMsg));
  // A number that does not convert: the file goes, nothing is shown.
  qubtest::writeFile(PfadEditorMsg, "{ x?y}Error\r\n");
  fokusWeg();
  fokusZurueck(e);
  EXPECT_FALSE(files::existsIgnoreCase(PfadEditorMsg));
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
}

TEST_F(Editorfenster, GrosseUndBinaereDateienLaden) {
  std::string gross;
  for (int i = 0; i < 10000; ++i) gross += "x = " + std::to_string(i) + "\n";
  qubtest::writeFile(PfadTempPkp, gross);
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Text(0)->document()->blockCount(), 10000);
  e->bAbbruchClick();
  ASSERT_TRUE(geschlossen());
  std::string binaer;
  for (int i = 0; i < 256; ++i) binaer += static_cast<char>(i);
  qubtest::writeFile(PfadTempPkp, binaer);
  e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  EXPECT_GT(e->Text(0)->document()->characterCount(), 200);
}

// A save that fails names the file in a German error box and leaves the previous file whole.
TEST_F(Editorfenster, FehlgeschlagenesSpeichernBehaeltDieDatei) {
  cp::zeilenSchreiben(PfadTempPkp, {"x = 1"});
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  e->Text(0)->setPlainText(QString(70000, QLatin1Char('a')));
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit vorher{};
  getrlimit(RLIMIT_FSIZE, &vorher);
  rlimit grenze = vorher;
  grenze.rlim_cur = 65536;
  setrlimit(RLIMIT_FSIZE, &grenze);
  fokusWeg();
  e->bOKClick();  // OK keeps the window open: its text is not lost
  setrlimit(RLIMIT_FSIZE, &vorher);
  EXPECT_EQ(form_->Editorfenster.data(), e);
  EXPECT_EQ(ui::Script::boxes().size(), 2u);
  ASSERT_FALSE(ui::Script::boxes().empty());
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains("konnte nicht"))
      << ui::Script::boxes()[0].text.toStdString();
  EXPECT_EQ(lesen(PfadTempPkp), "x = 1\r\n");
  EXPECT_EQ(text(e).size(), 70000);
  e->bOKClick();
  EXPECT_TRUE(form_->Editorfenster.isNull());
  EXPECT_EQ(lesen(PfadTempPkp).size(), 70002u);
}

// An output window that offers the creation of sliders.
struct Schieberfenster : TListenobjekt, TAusgabefensterAblauf, cp::TSchieberfenster {
  std::vector<std::pair<std::string, TListenobjekt*>> schieber;
  std::vector<std::string> namen;
  std::vector<std::pair<std::string, TListenobjekt*>> Schieberelemente() const override {
    return schieber;
  }
  std::vector<cp::TSchieberanlage> angelegt;
  int neugezeichnet = 0;
  std::vector<std::string> Elementnamen() const override { return namen; }
  void SchieberAnlegen(const cp::TSchieberanlage& a) override { angelegt.push_back(a); }
  void Neuzeichnen() override { ++neugezeichnet; }
};

TEST_F(Editorfenster, FokusverlustBietetFehlendeSchieberAn) {
  Schieberfenster eins, zwei;
  eins.namen = {"Schieber_h"};
  zwei.schieber = {{"v", nullptr}};
  form_->AusgabefensterListe.Hinzufuegen(&eins);
  form_->AusgabefensterListe.Hinzufuegen(&zwei);
  cp::zeilenSchreiben(PfadTempPkp, {});
  TEditorfenster* e = oeffnen("mProgrammeditor");
  ASSERT_NE(e, nullptr);
  tippen(e, "y = schieber(h) + schieber(v)");
  ui::Script::queueAnswer(ui::IDCANCEL);
  fokusWeg();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::OkCancel);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Für folgende Variablen waren keine Schieber definiert: h. Bitte die Eigenschaften "
            "der neu erstellten Schieber überprüfen!");
  EXPECT_TRUE(eins.angelegt.empty());
  fokusZurueck(e);
  fokusWeg();
  ASSERT_EQ(eins.angelegt.size(), 1u);
  EXPECT_EQ(eins.angelegt[0].name, "Schieber_h 2");
  ASSERT_EQ(zwei.angelegt.size(), 1u);
  EXPECT_EQ(zwei.angelegt[0].name, "Schieber_h 2");  // the same name in every window
  EXPECT_EQ(eins.neugezeichnet + zwei.neugezeichnet, 2);
  // In the immediate-start mode nothing is looked for.
  form_->Entwicklungsmodus = false;
  ui::Script::clear();
  fokusZurueck(e);
  fokusWeg();
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// Run control reads a compile error in t.err and opens the editor of its line: line 12 of the
// program, line 3 of the page "Initialisierung"; the message is shown there.
TEST_F(Editorfenster, UebersetzungsfehlerOeffnetEditorSeiteUndZeile) {
  Zeilen programm;
  for (int i = 1; i <= 14; ++i)
    programm.push_back("x" + std::to_string(i) + " = " + std::to_string(i));
  cp::zeilenSchreiben(PfadTempPkp, programm);
  cp::zeilenSchreiben(PfadTempXIPkp, {"a = 1", "b = 2", "c = (3", "d = 4"});
  cp::zeilenSchreiben(PfadTempXAPkp, {"Ausgabe(a)"});
  struct Fall {
    std::string terr;
    bool erweiterung;
    int seite, zeile;
    QString auswahl;
  } const faelle[] = {
      {"tpcw\r\nkern.pas(40,9) Error: Illegal expression\r\n{P  12}x12:=12+;\r\n          ^\r\n",
       false, 0, 11, "x12 = 12"},
      {"tpcw\r\nkern.pas(20,7) Error: \")\" expected\r\n{PI  3}c:=(3;\r\n        ^\r\n", true, 0, 2,
       "c = (3"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.terr);
    ui::Script::clear();
    Ablaufmodus = 1;
    qubtest::writeFile(PfadTErr, f.terr);
    EXPECT_FALSE(form_->Lauf().CompilerergebnisAuswerten());
    TEditorfenster* e = f.erweiterung ? erweiterung() : editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(form_->mdiArea()->activeSubWindow(), e->Unterfenster());
    EXPECT_EQ(e->AktiveSeite(), f.seite);
    EXPECT_EQ(zeile(e, f.seite), f.zeile);
    EXPECT_EQ(auswahl(e, f.seite), f.auswahl);
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith("Error: "))
        << ui::Script::boxes()[0].text.toStdString();
    EXPECT_TRUE(ui::Script::boxes()[0].text.contains("<<-?->>"));
    EXPECT_FALSE(files::existsIgnoreCase(PfadEditorMsg));
    e->bOKClick();
    ASSERT_TRUE(geschlossen(f.erweiterung));
  }
}

}  // namespace
}  // namespace qubra
