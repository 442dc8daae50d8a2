// The edit menu and text check on the program editor and both pages of the extension editor in a
// stand-in main window: each item and its shortcut, the items with another child window active,
// and the text check with its undo step.
#include "qubra/editors/editorbefehle.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextBlock>

#include <string>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/editors/editordialoge.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/editors/varwindow.h"
#include "qubra/frame/menueleiste.h"
#include "tests/qubra/editors/editorfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace cp = coreprogram;
namespace msg = platform::messages;
namespace ui = platform::ui;

// Initialising this constant runs qubtest::beforeEachCase with resetProgramState during static
// initialisation, before any test; the bool is never read.
const bool kBefehleZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

// Where an item acts: the program editor, or a page of the extension editor.
struct Ziel {
  // Shown by SCOPED_TRACE, so a failure names the target.
  const char* name;
  // Chooses the extension editor's menu item and window instead of the program editor's.
  bool erweiterung;
  // Page index, passed to SeiteWaehlen and Text; the program editor uses page 0.
  int seite;
};
// Each loop over these runs the same steps once per target, so all three must behave alike.
constexpr Ziel kZiele[] = {
    {"Programmeditor", false, 0}, {"Initialisierung", true, 0}, {"Ausgabe", true, 1}};

class Editorbefehle : public qubtest::Editorfixture {
 protected:
  // An empty clipboard at the start means ablage() and mEinfuegen1 see only what the case itself
  // copied, not text left by an earlier case.
  void SetUp() override {
    qubtest::Editorfixture::SetUp();
    QGuiApplication::clipboard()->clear();
  }

  // Opens the editor of the target on its page with the text, the caret at its start.
  TEditortext* oeffnen(const Ziel& z, const QString& inhalt) {
    // Gives nullptr when the menu did not leave a TEditorfenster behind, so callers assert on the
    // result; every page is cleared, so the check on the other page at the end of the first test
    // is not fooled by an earlier target's text.
    form_->Menueleiste->Aktion(z.erweiterung ? "mKernprogrammErweiterung" : "mProgrammeditor")
        ->trigger();
    e_ = dynamic_cast<TEditorfenster*>(
        (z.erweiterung ? form_->Erweiterungsfenster : form_->Editorfenster).data());
    if (!e_) return nullptr;
    e_->SeiteWaehlen(z.seite);
    for (int s = 0; s < e_->SeitenAnzahl(); ++s) e_->Text(s)->clear();
    TEditortext* t = e_->Text(z.seite);
    t->setPlainText(inhalt);
    t->moveCursor(QTextCursor::Start);
    return t;
  }
  // Aktion must know the name; the action is triggered as from the menu, without a key or click.
  void befehl(const char* punkt) { form_->Menueleiste->Aktion(punkt)->trigger(); }
  // Anchor at von, caret at bis: waehlen(t, 6, 10) on "alpha beta" selects "beta".
  static void waehlen(TEditortext* t, int von, int bis) {
    QTextCursor c = t->textCursor();
    c.setPosition(von);
    c.setPosition(bis, QTextCursor::KeepAnchor);
    t->setTextCursor(c);
  }
  static QString ablage() { return QGuiApplication::clipboard()->text(); }

  // Set by each oeffnen call; it points to the window of the last opened target.
  TEditorfenster* e_ = nullptr;
};

TEST_F(Editorbefehle, MenuepunkteWirkenAufDieSichtbareSeite) {
  for (const Ziel& z : kZiele) {
    SCOPED_TRACE(z.name);
    TEditortext* t = oeffnen(z, "alpha beta\ngamma");
    ASSERT_TRUE(t);
    ASSERT_EQ(e_->AktiverText(), t);
    befehl("mallesauswaehlen");
    // Qt reports the line break in a selection as U+2029, not as '\n'.
    EXPECT_EQ(t->textCursor().selectedText(), QString("alpha beta") + QChar(0x2029) + "gamma");
    waehlen(t, 6, 10);
    befehl("mKopieren1");
    EXPECT_EQ(ablage(), "beta");
    befehl("mAusschneiden1");
    // The blank before "beta" stays, because only positions 6 to 10 were cut.
    EXPECT_EQ(t->toPlainText(), "alpha \ngamma");
    befehl("mRueckgaengig");
    EXPECT_EQ(t->toPlainText(), "alpha beta\ngamma");
    t->moveCursor(QTextCursor::End);
    befehl("mEinfuegen1");
    // The caret is at the end, so the clipboard's "beta" joins "gamma" on the last line.
    EXPECT_EQ(t->toPlainText(), "alpha beta\ngammabeta");
    // Positions 0 to 6 are "alpha " with its blank, which leaves "beta" at the start.
    waehlen(t, 0, 6);
    befehl("mLoeschen");
    EXPECT_EQ(t->toPlainText(), "beta\ngammabeta");
    befehl("mAllesloeschen");
    EXPECT_EQ(t->toPlainText(), "");
    // Clearing all is one undo step, so a single undo brings back the whole text.
    befehl("mRueckgaengig");
    EXPECT_EQ(t->toPlainText(), "beta\ngammabeta");
    // Find, find next and replace open the window's own dialogs for the page.
    befehl("mSuchennach");
    ASSERT_TRUE(e_->Suchdialog() && e_->Suchdialog()->isVisible());
    e_->Suchdialog()->Suchtext()->setText("beta");
    t->moveCursor(QTextCursor::Start);
    befehl("mWeitersuchen");
    EXPECT_EQ(t->textCursor().selectionStart(), 0);
    befehl("mWeitersuchen");
    // In "beta\ngammabeta" the second hit starts after "beta\n" (5) and "gamma" (5), at 10.
    EXPECT_EQ(t->textCursor().selectionStart(), 10);
    befehl("mErsetzen");
    ASSERT_TRUE(e_->Ersetzendialog() && e_->Ersetzendialog()->isVisible());
    e_->Suchdialog()->close();
    e_->Ersetzendialog()->close();
    // The other page, when there is one, is left alone.
    if (z.erweiterung) {
      EXPECT_FALSE(e_->Text(1 - z.seite)->toPlainText().contains("gammabeta"));
    }
  }
}

TEST_F(Editorbefehle, KuerzelAufDemText) {
  for (const Ziel& z : kZiele) {
    SCOPED_TRACE(z.name);
    TEditortext* t = oeffnen(z, "alpha beta");
    ASSERT_TRUE(t);
    // The main window must be active and the text focused, or the shortcuts below do not reach the
    // editor.
    QApplication::setActiveWindow(form_.get());
    t->setFocus();
    waehlen(t, 6, 10);
    QTest::keyClick(t, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ablage(), "beta");
    QTest::keyClick(t, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(t->toPlainText(), "alpha ");
    QTest::keyClick(t, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(t->toPlainText(), "alpha beta");
    t->moveCursor(QTextCursor::End);
    QTest::keyClick(t, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(t->toPlainText(), "alpha betabeta");
    befehl("mSuchennach");
    e_->Suchdialog()->Suchtext()->setText("alpha");
    t->setFocus();
    t->moveCursor(QTextCursor::End);
    // With the caret at the end and the only "alpha" at position 0, the selection shows that the
    // search went on from the start of the text.
    QTest::keyClick(t, Qt::Key_F3);
    EXPECT_EQ(t->textCursor().selectedText(), "alpha");
    e_->Suchdialog()->close();
    t->setFocus();
    t->moveCursor(QTextCursor::End);
    // Ctrl+Delete empties the whole text, not just the word at the caret.
    QTest::keyClick(t, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t->toPlainText(), "");
  }
}

TEST_F(Editorbefehle, OhneEditorOderBearbeitenmenueNichts) {
  // The start-values window is bound before mstartwerte is triggered, so the menu item can open
  // it.
  StartwerteAnbinden(*form_);
  TEditortext* t = oeffnen(kZiele[0], "alpha beta");
  ASSERT_TRUE(t);
  // The start-values window active: no item touches the editor.
  form_->Menueleiste->Aktion("mstartwerte")->trigger();
  ASSERT_TRUE(StartwertefensterVon(*form_));
  ASSERT_EQ(form_->mdiArea()->activeSubWindow()->widget(), StartwertefensterVon(*form_));
  t->selectAll();
  for (const char* p : {"mLoeschen", "mAllesloeschen", "mAusschneiden1", "mTextueberpruefung"})
    befehl(p);
  EXPECT_EQ(t->toPlainText(), "alpha beta");
  // The editor active, but the edit menu in another form: the edit items do nothing.
  form_->mdiArea()->setActiveSubWindow(e_->Unterfenster());
  t->selectAll();
  // Rebuilding the bar for the FensterartBereichsgrenzen form drops the editor's edit menu even
  // though the editor stays the active child window.
  form_->Menueleiste->Modell().MenueleisteAufbauen(FensterartBereichsgrenzen, true);
  ASSERT_FALSE(form_->Menueleiste->Modell().InLeiste("mBearbeiten_Editor"));
  befehl("mLoeschen");
  EXPECT_EQ(t->toPlainText(), "alpha beta");
}

// Texts of the message boxes ui::Script has recorded, in order; each case clears the record first.
QStringList meldungen() {
  QStringList m;
  for (const auto& b : ui::Script::boxes()) m << b.text;
  return m;
}

TEST_F(Editorbefehle, TextueberpruefungRepariertUndMeldetAmEnde) {
  for (const Ziel& z : kZiele) {
    SCOPED_TRACE(z.name);
    ui::Script::clear();
    const QString alt = "x  =  1\n      y := x  +  2;\nif y > 0 then";
    TEditortext* t = oeffnen(z, alt);
    ASSERT_TRUE(t);
    befehl("mTextueberpruefung");
    EXPECT_EQ(t->toPlainText().toStdString(), "x:=1;\ny:=x+2\nif y>0 then");
    EXPECT_EQ(meldungen(), QStringList{"Programm unvollständig"});
    EXPECT_EQ(t->textCursor().blockNumber(), 2);
    // The whole check is one undo step.
    t->undo();  // one step restores the text
    EXPECT_EQ(t->toPlainText(), alt);
  }
}

TEST_F(Editorbefehle, TextueberpruefungRandfaelle) {
  const QString lang(300, 'a');
  struct Fall {
    const char* name;
    cp::Editorschalter schalter;
    QString text;
    QString erwartet;
    QStringList meldungen;
    int zeile;  // of the caret afterwards
  } const faelle[] = {
      {"alles aus", {0, 0, 0, 0, 0}, "x  =  1\nend", "x  =  1\nend", {}, 1},
      {"Fehler in Zeile 3",
       {1, 1, 1, 1, 1},
       "x = 1;\ny = 2;\nend;\n  z  =  3",
       "x:=1;\ny:=2;\nend;\n  z  =  3",
       {"end ohne begin/case"},
       2},
      {"leerer Text", {0, 0, 1, 0, 0}, "", "", {}, 0},
      {"zu lange Zeile",
       {1, 1, 1, 1, 1},
       "x := 1;\n" + lang,
       "x:=1;\n" + lang,
       {QString::fromUtf8(cp::ZeileZuLangText)},
       1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ui::Script::clear();
    TEditortext* t = oeffnen(kZiele[0], f.text);
    ASSERT_TRUE(t);
    // The switches are set after oeffnen, so they are the ones this check uses.
    e_->Schalter = f.schalter;
    t->moveCursor(QTextCursor::End);
    befehl("mTextueberpruefung");
    EXPECT_EQ(t->toPlainText().toStdString(), f.erwartet.toStdString());
    EXPECT_EQ(meldungen(), f.meldungen);
    EXPECT_EQ(t->textCursor().blockNumber(), f.zeile);
  }
}

TEST_F(Editorbefehle, TextueberpruefungDerErweiterungPrueftBeideSeiten) {
  TEditortext* init = oeffnen(kZiele[1], "end;\nx  =  1");
  ASSERT_TRUE(init);
  e_->Text(1)->setPlainText("y  =  2;");
  befehl("mTextueberpruefung");
  // The error in the first line of the Initialisierung page leaves that page unchanged, while the
  // Ausgabe page is still repaired.
  EXPECT_EQ(init->toPlainText(), "end;\nx  =  1");
  EXPECT_EQ(e_->Text(1)->toPlainText(), "y:=2;");
  EXPECT_EQ(meldungen(), QStringList{"end ohne begin/case"});
}

TEST_F(Editorbefehle, GrosserTextOhneAbsturz) {
  QStringList zeilen;
  for (int i = 0; i < 10000; ++i) zeilen << (i % 7 == 0 ? QString(300, 'b') : "x  :=  x + 1;");
  TEditortext* t = oeffnen(kZiele[0], zeilen.join('\n'));
  ASSERT_TRUE(t);
  // These switches differ from the all-on "zu lange Zeile" case only in the third value; with them
  // the 300-character lines bring no message.
  e_->Schalter = {1, 1, 0, 1, 1};
  befehl("mTextueberpruefung");
  const QStringList neu = t->toPlainText().split('\n');
  // The repair neither joins nor splits lines, so all 10000 remain.
  ASSERT_EQ(neu.size(), 10000);
  EXPECT_EQ(neu[0], QString(300, 'b'));
  EXPECT_EQ(neu[1], "x:=x+1;");
  EXPECT_TRUE(meldungen().isEmpty());
}

}  // namespace
}  // namespace qubra
