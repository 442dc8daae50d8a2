/*
 * Tests the open dialog against a temporary folder that the fixture fills with a saved sample
 * document, files the dialog is expected to reject for different reasons, a text file and a
 * subfolder with a document-like name. Typing into the chooser's name field drives the preview:
 * remark, author, keywords and the information frame's title. Ausfuehren runs the dialog modally
 * and returns the opened document or nullptr. Steps inside a running dialog are scheduled with
 * zero-delay timers, and message boxes are read back from the script that the base fixture
 * activates.
 */
#include "wirkon/dokumentdialoge/opendia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "tests/wirkon/dokumentdialoge/dialoghilfen.h"

using namespace wirkon::dokumentdialoge;
using namespace wirkon::dokumentdialoge::test;

namespace {

class OpenDialogPlus : public Dialogtest {
 protected:
  void SetUp() override {
    Dialogtest::SetUp();
    // The files and the folder are written before OrdnerSetzen, so the chooser lists them from the
    // start; files added later need Aktualisieren.
    Datei("muster.wkn", Musterdokument());
    Datei("text.wkn", "Das ist kein Dokument");
    Datei("kaputt.wkn", std::string("\x03WKN\x05\x01", 6) + "zu kurz");
    Datei("neu.wkn", std::string("\x03WKN\x06\x00", 6) + std::string(300, '\0'));
    Datei("notiz.txt", "x");
    std::filesystem::create_directory(platform::files::join(ordner, "unterordner.wkn"));
    d.Dateiauswahl->OrdnerSetzen(ordner);
  }
  // Setting the text directly, without key presses, is enough to update the preview in these
  // tests.
  void Name(const char* name) { d.Dateiauswahl->DateinameFeld->setText(QString::fromUtf8(name)); }
  std::string Bemerkung() const { return d.Bemerkung->toPlainText().toStdString(); }

  TOpenDialogPlus d;
};

// Counts this process's open descriptors by listing /proc/self/fd; the result is only compared
// with another count taken the same way.
std::size_t OffeneDateien() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(OpenDialogPlus, ThePreviewShowsTheDocumentOrWhyNot) {
  struct Fall {
    const char* name;
    const char* bemerkung;
    const char* autor;
    int schlagwoerter;
  };
  const Fall faelle[] = {
      {"muster.wkn", "Räuber und Beute", "Jürgen", 2},
      {"MUSTER.WKN", "Räuber und Beute", "Jürgen", 2},
      {"text.wkn", "Datei ist kein .WKN-Datei!", "", 0},
      {"kaputt.wkn", "Datei scheint beschädigt zu sein!", "", 0},
      {"neu.wkn", "Datei wurde von einer unbekannten Wirkon-Version erstellt!", "", 0},
      {"fehlt.wkn", "Fehler beim Öffnen der Datei!", "", 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case starts from the sample's preview, so a case that failed to replace it would still
    // show Jürgen and fail.
    Name("muster.wkn");
    Name(f.name);
    EXPECT_EQ(Bemerkung(), f.bemerkung);
    EXPECT_EQ(d.AutorWert->text().toStdString(), f.autor);
    EXPECT_EQ(d.Schlagwoerter->count(), f.schlagwoerter);
    EXPECT_EQ(d.Informationen->title(),
              QStringLiteral("Information zu ") + QString::fromUtf8(f.name));
  }
  Name("muster.wkn");
  EXPECT_EQ(d.ErstelltWert->text(), QStringLiteral("15.03.2023"));
  EXPECT_EQ(d.GeaendertWert->text(), QStringLiteral("23.06.2023"));
  EXPECT_EQ(d.Schlagwoerter->item(0)->text(), QStringLiteral("Ökologie"));

  // A name with "*" previews nothing: the last preview stays.
  Name("*.WKN");
  EXPECT_EQ(Bemerkung(), "Räuber und Beute");
  EXPECT_EQ(d.Informationen->title(), QStringLiteral("Information zu muster.wkn"));
  // A folder's name is no document; nothing is claimed about it.
  Name("unterordner.wkn");
  EXPECT_NE(Bemerkung(), "Räuber und Beute");
  EXPECT_TRUE(d.AutorWert->text().isEmpty());
  // None of the cases, not even the missing file, may raise a message box: the preview reports
  // only in its own fields.
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
}

TEST_F(OpenDialogPlus, ThePreviewLeavesNoFileOpen) {
  // One preview runs before the baseline is taken, so the comparison covers repeated previews of
  // every kind, ending on the sample again.
  Name("muster.wkn");
  const std::size_t vorher = OffeneDateien();
  for (const char* name : {"muster.wkn", "text.wkn", "kaputt.wkn", "neu.wkn", "muster.wkn"})
    Name(name);
  EXPECT_EQ(OffeneDateien(), vorher);
}

TEST_F(OpenDialogPlus, OkOpensTheDocumentOrSaysWhyAndStaysOpen) {
  struct Fall {
    const char* name;
    const char* meldung;  // nullptr: the dialog closes with the document
  };
  const Fall faelle[] = {
      {"muster", nullptr},  // ".WKN" is added; the name is found without case
      {"MUSTER.wkn", nullptr},
      {"fehlt", "Ungültiger Dateiname oder Datei nicht gefunden!"},
      {"*.WKN", "Ungültiger Dateiname oder Datei nicht gefunden!"},
      {"text.wkn", "Keine Wirkon-Datei!"},
      {"kaputt.wkn", "Datei ist beschädigt!"},
      {"neu.wkn", "Fehler beim Öffnen der Datei!"},
  };
  // The script is cleared per case so Boxen holds only this case's message. On failure the dialog
  // must still be open after the click, and reject then ends Ausfuehren.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    platform::ui::Script::clear();
    bool sichtbarNachFehler = false;
    QTimer::singleShot(0, &d, [&] {
      Name(f.name);
      QTest::mouseClick(d.OKButton, Qt::LeftButton);
      sichtbarNachFehler = d.isVisible();
      if (d.isVisible()) d.reject();
    });
    const auto dokument = d.Ausfuehren();
    if (f.meldung) {
      EXPECT_EQ(dokument, nullptr);
      EXPECT_TRUE(sichtbarNachFehler);
      EXPECT_EQ(Boxen(), f.meldung);
    } else {
      ASSERT_NE(dokument, nullptr);
      EXPECT_EQ(dokument->Autor, "Jürgen");
      EXPECT_EQ(dokument->Variante, 5);
      EXPECT_EQ(Boxen(), "");
    }
  }
}

// The dialog opens with "*.WKN" selected in the focused name field: a typed path replaces it
// and opens its document.
TEST_F(OpenDialogPlus, ATypedPathReplacesTheStarNameAndOpens) {
  const std::string woanders = qubtest::makeTempDir("woanders");
  const std::string pfad = platform::files::join(woanders, "max.wkn");
  qubtest::writeFile(pfad, Musterdokument());
  // keyClicks on the selected star name replaces it rather than appending, which getippt checks
  // against the full path.
  ASSERT_EQ(d.Dateiauswahl->DateinameFeld->text(), QStringLiteral("*.WKN"));
  QString getippt;
  QTimer::singleShot(0, &d, [&] {
    // The inner lambda confines ASSERT failures, which return from the enclosing function, so the
    // outer lambda still rejects the dialog and Ausfuehren cannot hang.
    [&] {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
      ASSERT_EQ(QApplication::focusWidget(), d.Dateiauswahl->DateinameFeld);
      QTest::keyClicks(d.Dateiauswahl->DateinameFeld, QString::fromStdString(pfad));
      getippt = d.Dateiauswahl->DateinameFeld->text();
      QTest::mouseClick(d.OKButton, Qt::LeftButton);
    }();
    if (d.isVisible()) d.reject();
  });
  const auto dokument = d.Ausfuehren();
  EXPECT_EQ(getippt.toStdString(), pfad);
  EXPECT_EQ(Boxen(), "");
  ASSERT_NE(dokument, nullptr);
  EXPECT_EQ(dokument->Autor, "Jürgen");
}

TEST_F(OpenDialogPlus, ListsShowTheFolderAndADoubleClickOpens) {
  Datei("ZWEI.WKN", Musterdokument());
  // ZWEI.WKN was written after SetUp set the folder, so the lists must be refreshed before they
  // are read.
  d.Dateiauswahl->Aktualisieren();
  QStringList namen;
  for (int i = 0; i < d.Dateiauswahl->Dateiliste->count(); ++i)
    namen << d.Dateiauswahl->Dateiliste->item(i)->text();
  // Only .wkn names appear, in any case, and in case-blind order: ZWEI.WKN follows text.wkn,
  // although by code an upper-case Z sorts before lower-case letters.
  EXPECT_EQ(namen, (QStringList{"kaputt.wkn", "muster.wkn", "neu.wkn", "text.wkn", "ZWEI.WKN"}));
  EXPECT_EQ(d.Dateiauswahl->Laufwerksliste->findText(QStringLiteral("/")), 0);
  EXPECT_EQ(d.Dateiauswahl->Ordnerliste->item(0)->text(), QStringLiteral("[..]"));
  EXPECT_EQ(d.Dateiauswahl->Ordnerliste->item(1)->text(), QStringLiteral("unterordner.wkn"));

  // A double click on a folder enters it, and "[..]" goes back.
  auto* ordnerliste = d.Dateiauswahl->Ordnerliste;
  // The signal is emitted directly, so the test does not depend on item geometry.
  emit ordnerliste->itemDoubleClicked(ordnerliste->item(1));
  EXPECT_EQ(d.Dateiauswahl->Ordner(), platform::files::join(ordner, "unterordner.wkn"));
  EXPECT_EQ(d.Dateiauswahl->Dateiliste->count(), 0);
  emit ordnerliste->itemDoubleClicked(ordnerliste->item(0));
  // Ordner returns a cleaned path, so the expected folder is cleaned too.
  EXPECT_EQ(d.Dateiauswahl->Ordner(),
            QDir::cleanPath(QString::fromStdString(ordner)).toStdString());

  bool angenommen = false;
  QObject::connect(&d, &QDialog::accepted, [&] { angenommen = true; });
  auto* dateiliste = d.Dateiauswahl->Dateiliste;
  const auto treffer = dateiliste->findItems(QStringLiteral("ZWEI.WKN"), Qt::MatchExactly);
  ASSERT_EQ(treffer.size(), 1);
  // A double click on a file puts its name in the name field and accepts the dialog.
  emit dateiliste->itemDoubleClicked(treffer.first());
  EXPECT_EQ(d.Dateiauswahl->DateinameFeld->text(), QStringLiteral("ZWEI.WKN"));
  EXPECT_TRUE(angenommen);
}

TEST_F(OpenDialogPlus, ZeigeInfoShowsOrHidesTheInformationAndIsKept) {
  // InfoZeigen starts at 0 here, so the check box begins unchecked and the frame hidden. Each
  // click toggles both and the stored value, and showing the frame makes the dialog taller.
  d.InfoZeigen = 0;
  d.show();
  EXPECT_FALSE(d.ZeigeInfo->isChecked());
  EXPECT_FALSE(d.Informationen->isVisible());
  const int kurz = d.height();
  QTest::mouseClick(d.ZeigeInfo, Qt::LeftButton);
  EXPECT_TRUE(d.Informationen->isVisible());
  EXPECT_EQ(d.InfoZeigen, 1);
  EXPECT_GT(d.height(), kurz);
  QTest::mouseClick(d.ZeigeInfo, Qt::LeftButton);
  EXPECT_FALSE(d.Informationen->isVisible());
  EXPECT_EQ(d.InfoZeigen, 0);
}

}  // namespace
