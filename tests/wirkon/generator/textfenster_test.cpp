/*
 * Tests the generated-program window and its two dialogs through their public hooks and widgets.
 * The fixture fills the window with three lines, one with non-ASCII letters. It also clears the
 * scripted message boxes, help calls and clipboard, so each test sees only its own effects. File
 * choice goes through the replaceable DateiWaehlen callback, so no real dialog opens except in the
 * test of KernprogrammDateiWaehlen itself.
 */
#include "wirkon/generator/textfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"
#include "wirkon/generator/konsistenzdialog.h"
#include "wirkon/generator/kperzeugtdialog.h"

namespace wirkon::generator {
namespace {

using platform::ui::Script;

// Reads the whole file in binary mode so CR LF and single-byte letters are compared exactly; a
// missing file yields an empty string.
std::string DateiInhalt(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

class Fenster : public ::testing::Test {
 protected:
  void SetUp() override {
    // Script records boxes and help calls instead of showing them; clearing it here makes counts
    // such as size() == 1 hold per test.
    Script::activate();
    Script::clear();
    QApplication::clipboard()->clear();
    t.ZeilenSetzen({"program Kern;", "  { Größe }", "end."});
  }
  TTextfenster t;
};

// "m.kp" beside "M.KP" is another file: the program goes there, the other file keeps its bytes.
TEST_F(Fenster, SaveWritesExactlyTheNameChosen) {
  // Both names live in one folder, so on a case-sensitive file system they are two files and only
  // the chosen one may change.
  const std::string ordner = qubtest::makeTempDir("schreibung");
  qubtest::writeFile(ordner + "/M.KP", "anderes Programm");
  ASSERT_TRUE(t.SpeichernUnter(QString::fromStdString(ordner + "/m.kp")));
  EXPECT_EQ(DateiInhalt(ordner + "/M.KP"), "anderes Programm");
  // 15 is the length of "program Kern;" (13) plus CR LF.
  EXPECT_EQ(DateiInhalt(ordner + "/m.kp").substr(0, 15), "program Kern;\r\n");
}

TEST_F(Fenster, SaveWritesCp1252LinesWithCrLf) {
  const std::string ordner = qubtest::makeTempDir("speichern");
  // Returning a fixed path stands in for the user's choice, so the save runs without a dialog.
  t.DateiWaehlen = [&](QWidget*) {
    return std::optional<QString>(QString::fromStdString(ordner + "/m.kp"));
  };
  // Goes through the menu action rather than calling Speichern, so the action's wiring is tested
  // too.
  t.AktSpeichern->trigger();
  // Each line ends in CR LF, the last one included, and the two non-ASCII letters of the middle
  // line take one byte each.
  EXPECT_EQ(DateiInhalt(ordner + "/m.kp"),
            "program Kern;\r\n  { Gr\xF6\xDF"
            "e }\r\nend.\r\n");
  EXPECT_TRUE(Script::boxes().empty());

  // Cancelled: nothing written.
  t.DateiWaehlen = [](QWidget*) { return std::optional<QString>(); };
  // An empty optional means the choice was cancelled, and Speichern reports false.
  EXPECT_FALSE(t.Speichern());
}

TEST_F(Fenster, FailedSaveShowsAnErrorAndChangesNothing) {
  const std::string ordner = qubtest::makeTempDir("fehler");
  qubtest::writeFile(ordner + "/datei", "alt");
  t.DateiWaehlen = [&](QWidget*) {
    // "datei" is a regular file, so a path through it cannot be created and the save must fail.
    return std::optional<QString>(QString::fromStdString(ordner + "/datei/m.KP"));
  };
  EXPECT_FALSE(t.Speichern());
  ASSERT_EQ(Script::boxes().size(), 1u);
  EXPECT_EQ(Script::boxes()[0].icon, platform::ui::Icon::Error);
  EXPECT_TRUE(Script::boxes()[0].text.contains("kann nicht erstellt werden"));
  EXPECT_EQ(DateiInhalt(ordner + "/datei"), "alt");
  // The window keeps its three lines after the failed save.
  EXPECT_EQ(t.Zeilen().size(), 3u);
}

TEST_F(Fenster, StrgZCopiesInsteadOfUndoing) {
  t.show();
  t.activateWindow();
  // Key events reach the editor only in the active window, so the test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
  t.ProgrammText->setFocus();
  QTest::keyClicks(t.ProgrammText, "x");
  // Ctrl+Z is the copy shortcut here, not the editor's undo.
  QTest::keyClick(t.ProgrammText, Qt::Key_Z, Qt::ControlModifier);
  const QString text = t.ProgrammText->toPlainText();
  EXPECT_TRUE(text.contains('x'));  // typing was not undone
  EXPECT_EQ(QApplication::clipboard()->text(), text);
  // Copying the whole text leaves no selection behind.
  EXPECT_FALSE(t.ProgrammText->textCursor().hasSelection());
}

TEST_F(Fenster, MenuAndClear) {
  std::vector<std::string> menue;
  for (QAction* a :
       {t.AktSpeichern, t.AktKopieren, t.AktLoeschen, t.AktEditor, t.AktInhalt, t.AktUeber})
    menue.push_back(a->text().toStdString() + "|" + a->shortcut().toString().toStdString());
  EXPECT_EQ(menue,
            (std::vector<std::string>{"&Speichern|F2", "in die &Zwischenablage kopieren|Ctrl+Z",
                                      "&Löschen|", "&Editor|F6", "&Inhalt|F1", "Über Wirkon...|"}));
  EXPECT_EQ(t.StatusPanel->text(), " Kein Kernprogramm vorhanden.");
  t.AktLoeschen->trigger();
  EXPECT_TRUE(t.Zeilen().empty());
  int editor = 0;
  // EditorZeigen is a hook, so the test counts its calls instead of opening an editor.
  t.EditorZeigen = [&] { ++editor; };
  t.AktEditor->trigger();
  EXPECT_EQ(editor, 1);
}

TEST_F(Fenster, CaptionNamesTheEditorOnActivation) {
  t.EditorTitel = [] { return QStringLiteral("Wirkon - PENDEL.WKN"); };
  QEvent aktiv(QEvent::WindowActivate);
  // The title is set when the window gets a WindowActivate event, from "Kernprogramm von " plus
  // EditorTitel().
  QApplication::sendEvent(&t, &aktiv);
  EXPECT_EQ(t.windowTitle(), "Kernprogramm von Wirkon - PENDEL.WKN");
}

TEST_F(Fenster, GeneratedDialogReportsLengthAndRunsTheWindowCommands) {
  TKPErzeugtDialog d;
  // The dialog copies and saves through this window pointer.
  d.Textfenster = &t;
  d.Zeilenanzahl = 42;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Kernprogramm erzeugt:");
  EXPECT_EQ(d.LaengeLabel->text(), "Länge: 42 Zeilen.");
  d.KopierenBtn->click();
  // The clipboard gets the lines joined by LF with no trailing newline, unlike the CR LF file.
  EXPECT_EQ(QApplication::clipboard()->text(), "program Kern;\n  { Größe }\nend.");
  const std::string ordner = qubtest::makeTempDir("erzeugt");
  t.DateiWaehlen = [&](QWidget*) {
    return std::optional<QString>(QString::fromStdString(ordner + "/a.KP"));
  };
  d.SpeichernBtn->click();
  // 34 bytes = 15 for "program Kern;\r\n" + 13 for "  { Größe }\r\n" with one byte per special
  // letter + 6 for "end.\r\n".
  EXPECT_EQ(DateiInhalt(ordner + "/a.KP").size(), 34u);
  d.HilfeBtn->click();
  ASSERT_EQ(Script::helpCalls().size(), 1u);
  EXPECT_EQ(Script::helpCalls()[0].data, 2002u);
}

TEST(Speicherdialog, OffersNeuKpAndListsKpFilesOfAnyCase) {
  QString titel, datei, filter;
  bool gross_klein = true, speichern = false;
  // A zero-delay timer fires once the modal dialog's event loop runs. It reads the visible
  // QFileDialog's settings and rejects it, so the call below returns.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        titel = d->windowTitle();
        speichern = d->acceptMode() == QFileDialog::AcceptSave;
        datei = QFileInfo(d->selectedFiles().value(0)).fileName();
        filter = d->nameFilters().join(";");
        // Without CaseSensitive, the "*.KP" filter also lists files such as "a.kp".
        gross_klein = d->filter().testFlag(QDir::CaseSensitive);
        d->reject();
      }
  });
  EXPECT_FALSE(KernprogrammDateiWaehlen(nullptr).has_value());
  EXPECT_EQ(titel, "Kernprogramm speichern unter...");
  EXPECT_TRUE(speichern);
  EXPECT_EQ(datei, "NEU.KP");
  EXPECT_EQ(filter, "Kernprogramm (*.KP)");
  EXPECT_FALSE(gross_klein);
}

TEST(KonsistenzDialog, CountsColoursAndTheGenerateButton) {
  struct Fall {
    std::uint16_t anzahl;
    std::uint8_t erzeugbar;
    QColor maroon, rot;
  };
  const QColor schwarz(0, 0, 0), maroon(128, 0, 0), rot(255, 0, 0);
  // Zero counts show black; any nonzero count shows maroon for symbols and syntax and red for the
  // other three labels, whatever the number.
  for (const Fall& f :
       {Fall{0, 1, schwarz, schwarz}, Fall{3, 0, maroon, rot}, Fall{1, 1, maroon, rot}}) {
    TKonsistenzDialog d;
    // All five counts get the same value, so one expected string pattern fits every label.
    d.UngueltigeSymbole = d.Zirkelbezuege = d.Zeitlogikfehler = d.Syntaxfehler =
        d.Wertuebernahmefehler = f.anzahl;
    d.Erzeugbar = f.erzeugbar;
    d.EKPMoeglichLabel->setText("möglich.");
    d.show();
    const QString n = QString::number(f.anzahl);
    EXPECT_EQ(d.windowTitle(), "Konsistenzprüfung");
    EXPECT_EQ(d.USLabel->text(), n + " ungültige Symbole");
    EXPECT_EQ(d.ZBLabel->text(), n + " Zirkelbezüge");
    EXPECT_EQ(d.ZLLabel->text(), n + " mal falsche Zeitlogik");
    EXPECT_EQ(d.SYLabel->text(), n + " Syntaxfehler");
    EXPECT_EQ(d.WULabel->text(), n + " Wertübernahmefehler");
    auto farbe = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    EXPECT_EQ(farbe(d.USLabel), f.maroon);
    EXPECT_EQ(farbe(d.SYLabel), f.maroon);
    EXPECT_EQ(farbe(d.ZBLabel), f.rot);
    EXPECT_EQ(farbe(d.ZLLabel), f.rot);
    EXPECT_EQ(farbe(d.WULabel), f.rot);
    EXPECT_EQ(d.KPBtn->isEnabled(), f.erzeugbar == 1);
    EXPECT_EQ(d.KPBtn->text(), "Kernprogramm erzeugen");
  }
}

TEST(KonsistenzDialog, ButtonsAnswerAndHelp) {
  Script::activate();
  Script::clear();
  TKonsistenzDialog d;
  d.Erzeugbar = 1;
  d.show();
  d.KPBtn->click();
  // The generate button ends the dialog with 1 and cancel with 2; the dialog is shown again so the
  // second click has an open dialog to end.
  EXPECT_EQ(d.result(), 1);
  d.show();
  d.AbbrechenBtn->click();
  EXPECT_EQ(d.result(), 2);
  d.HilfeBtn->click();
  ASSERT_EQ(Script::helpCalls().size(), 1u);
  EXPECT_EQ(Script::helpCalls()[0].data, 2001u);
}

}  // namespace
}  // namespace wirkon::generator
