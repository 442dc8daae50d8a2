// The project remarks dialog on a stand-in main window, opened by its three items: editable in
// development mode, read-only in immediate-start mode, what "OK" and "Abbruch" do to
// Bemerkungen.txt, odd files, a write that fails, and typed umlauts in the file's code page.
#include "qubra/dialogs/bemerkungenform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/textedits.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "tests/qubra/frame/hauptfensterattrappe.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using namespace std::string_literals;

// Types the text character by character, as the keyboard delivers it.
void Tippen(QWidget* w, const QString& text) {
  // Only a key press is sent for each character, carrying it as the event's text with no key code,
  // so characters beyond plain ASCII arrive just as the text given.
  for (QChar c : text) {
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &druck);
  }
}

// Raw bytes in the remarks file's code page with CR LF line ends; the tests write it as a file or
// compare the file against it byte for byte.
const std::string kUmlaute =
    "Gr\xFC\xDF"
    "e: \xC4, \xD6, \xDC, \x80\r\nzweite Zeile\r\n";

class ProjektBemerkungenForm : public ::testing::Test {
 protected:
  // The message box script is active and empty before anything can show a box, and the paths point
  // into fresh temp folders before the window is built and the remarks are bound to it.
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    Programmverzeichnis = qubtest::makeTempDir("prog");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    platform::messages::attachToQtEventLoop();
    form = std::make_unique<qubtest::Hauptfensterattrappe>();
    form->resize(1000, 800);
    form->show();
    QApplication::processEvents();
    ProjektGeaendert = false;
    BemerkungenAnbinden(*form);
  }
  // Undoes SetUp in reverse: the window goes before the message pump is detached and the script
  // switched off.
  void TearDown() override {
    form.reset();
    platform::messages::detachFromQtEventLoop();
    ui::Script::clear();
    ui::Script::deactivate();
    ProjektGeaendert = false;
  }

  // A file that can't be read gives "<fehlt>", so a missing file differs from an empty one.
  static std::string Datei() {
    return platform::files::readFile(PfadBemerkungen).value_or("<fehlt>");
  }

  // Opens the dialog by the item, does `tun` in it and, unless `tun` closed it, ends it with OK or
  // "Abbruch"; gives whether it showed.
  bool Oeffnen(const char* punkt, const std::function<void(TProjektBemerkungenForm&)>& tun,
               bool ok) {
    // trigger() blocks while the dialog runs modally; a zero-interval timer fires inside that loop
    // and finds the dialog once it is visible.
    bool gezeigt = false;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      TProjektBemerkungenForm* d = qubra::ProjektBemerkungenForm();
      if (!d || !d->isVisible()) return;
      // Stopped at the first hit, so `tun` runs once per opening.
      warten.stop();
      gezeigt = true;
      tun(*d);
      if (d->isVisible()) (ok ? d->bok : d->babbruch)->click();
    });
    warten.start();
    QAction* a = form->Menueleiste->Aktion(punkt);
    // The item must exist and be enabled in the current mode, or the dialog never shows and
    // `gezeigt` stays false.
    EXPECT_TRUE(a && a->isEnabled()) << punkt;
    if (a) a->trigger();
    EXPECT_FALSE(qubra::ProjektBemerkungenForm()->isVisible());
    return gezeigt;
  }

  std::unique_ptr<qubtest::Hauptfensterattrappe> form;
};

TEST_F(ProjektBemerkungenForm, EditierenUndAnsehenJeNachModus) {
  struct Fall {
    const char* punkt;
    bool entwicklung;
    const char* titel;
  };
  const Fall faelle[] = {
      {"mProjektBemerkungeneditieren", true, "Projekt-Bemerkungen editieren"},
      {"mProjektBemerkungenansehen_runtime", false, "Projekt-Bemerkungen ansehen"},
      {"mProjektBemerkungenansehen2_runtime", false, "Projekt-Bemerkungen ansehen"},
  };
  // Each item rewrites the file and resets the flag, so no case sees the previous one's write.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.punkt);
    // A file without a final line end would change on any write.
    const std::string vorher = kUmlaute + "ohne Ende";
    qubtest::writeFile(PfadBemerkungen, vorher);
    ProjektGeaendert = false;
    form->Entwicklungsmodus = f.entwicklung;
    EXPECT_TRUE(Oeffnen(
        f.punkt,
        [&](TProjektBemerkungenForm& d) {
          EXPECT_EQ(d.windowTitle(), QString::fromUtf8(f.titel));
          EXPECT_EQ(d.mBemerkungen->toPlainText(),
                    QString::fromUtf8("Grüße: Ä, Ö, Ü, €\nzweite Zeile\nohne Ende"));
          EXPECT_EQ(d.mBemerkungen->isReadOnly(), !f.entwicklung);
          d.mBemerkungen->moveCursor(QTextCursor::End);
          // Typed after the last line, which has no line end.
          Tippen(d.mBemerkungen, QString::fromUtf8("ß"));
        },
        true));
    // In development mode OK writes the memo back: the typed character in the file's code page
    // follows "ohne Ende" and a final CR LF is added, and the project counts as changed;
    // read-only, the file stays byte for byte and the flag unset.
    if (f.entwicklung) {
      EXPECT_EQ(qubtest::hex(Datei()), qubtest::hex(kUmlaute + "ohne Ende\xDF\r\n"));
      EXPECT_TRUE(ProjektGeaendert);
    } else {
      EXPECT_EQ(qubtest::hex(Datei()), qubtest::hex(vorher));
      EXPECT_FALSE(ProjektGeaendert);
    }
  }
}

TEST_F(ProjektBemerkungenForm, AbbruchSchreibtNichts) {
  for (const bool vorhanden : {true, false}) {
    SCOPED_TRACE(vorhanden);
    // Removed first, so the case without a file really starts without one.
    std::filesystem::remove(PfadBemerkungen);
    if (vorhanden) qubtest::writeFile(PfadBemerkungen, kUmlaute);
    Oeffnen(
        "mProjektBemerkungeneditieren",
        [&](TProjektBemerkungenForm& d) {
          EXPECT_EQ(d.mBemerkungen->toPlainText().isEmpty(), !vorhanden);
          QTest::keyClicks(d.mBemerkungen, "neu");
        },
        false);
    // Without a file, "Abbruch" creates none even though text was typed.
    EXPECT_EQ(Datei(), vorhanden ? kUmlaute : "<fehlt>");
    EXPECT_FALSE(ProjektGeaendert);
  }
}

TEST_F(ProjektBemerkungenForm, SeltsameDateienWerdenGeladen) {
  struct Fall {
    const char* name;
    std::string datei;
    int zeichen;  // characters the memo shows
  };
  // 2^20 bytes with one CR LF at offset 100 show 2^20 - 1 characters, the pair becoming one line
  // break; "a\0b\0\r\n" is six bytes and shows five characters, both NULs kept.
  const Fall faelle[] = {
      {"1 MB in Zeilen", std::string(1 << 20, 'x').replace(100, 2, "\r\n"), (1 << 20) - 1},
      {"ohne Zeilenende", std::string(5000, 'y'), 5000},
      {"NUL", "a\0b\0\r\n"s, 5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(PfadBemerkungen, f.datei);
    Oeffnen(
        "mProjektBemerkungeneditieren",
        [&](TProjektBemerkungenForm& d) {
          EXPECT_EQ(d.mBemerkungen->toPlainText().size(), f.zeichen);
        },
        false);
  }
}

TEST_F(ProjektBemerkungenForm, MisslungenesSchreibenBehaeltDialogTextUndDatei) {
  qubtest::writeFile(PfadBemerkungen, "alt\r\n");
  // Cleared so the only box counted is the one from the failed write.
  ui::Script::clear();
  Oeffnen(
      "mProjektBemerkungeneditieren",
      [&](TProjektBemerkungenForm& d) {
        d.mBemerkungen->setPlainText(QString::fromUtf8("länger als die Grenze erlaubt"));
        // The limit of 8 bytes is shorter than the text, so the write fails while OK is handled.
        qubtest::MitDateigrenze(8, [&] {
          d.bok->click();
          return 0;
        });
        // A failed write leaves the dialog open with the typed text, so nothing entered is lost.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.mBemerkungen->toPlainText(),
                  QString::fromUtf8("länger als die Grenze erlaubt"));
        ASSERT_EQ(ui::Script::boxes().size(), 1u);
        EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith(
            QStringLiteral("Die Projekt-Bemerkungen konnten nicht")));
      },
      false);
  // The old file stays whole and the project unchanged.
  EXPECT_EQ(Datei(), "alt\r\n");
  EXPECT_FALSE(ProjektGeaendert);
}

// Typed umlauts and the euro sign reach the file in its code page, line ends as CR LF (the
// project file's part is tests/qubra/project/projektdatei_test.cpp).
TEST_F(ProjektBemerkungenForm, GetippteUmlauteStehenInDerDatei) {
  // Started without a file, so the written bytes come from the typed text alone.
  std::filesystem::remove(PfadBemerkungen);
  Oeffnen(
      "mProjektBemerkungeneditieren",
      [](TProjektBemerkungenForm& d) {
        Tippen(d.mBemerkungen, QString::fromUtf8("Grüße: Ä, Ö, Ü, €"));
        QTest::keyClick(d.mBemerkungen, Qt::Key_Return);
        QTest::keyClicks(d.mBemerkungen, QStringLiteral("zweite Zeile"));
      },
      true);
  // The Return press became CR LF, so the file equals kUmlaute exactly.
  EXPECT_EQ(qubtest::hex(Datei()), qubtest::hex(kUmlaute));
}

}  // namespace
}  // namespace qubra
