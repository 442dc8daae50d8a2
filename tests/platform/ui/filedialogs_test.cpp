/*
 * Checks the open and save file dialogs, both through the script and as real Qt dialogs. In the
 * scripted path, each dialog call takes the next queued answer and is logged with its arguments.
 * Message-box answers queued on the shared script decide whether an existing file is replaced. The
 * real dialogs are driven by zero-delay timers that find the active modal QFileDialog, read what
 * it shows, then accept or reject it. The suffix rules are checked on a folder whose name contains
 * a dot.
 */
#include "platform/ui/filedialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "platform/ui/messagebox.h"
#include "tests/support/testenv.h"

namespace platform::ui {
namespace {

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    Script::clear();
    FileDialogScript::clear();
    Script::activate();
  }
  void TearDown() override {
    Script::deactivate();
    Script::clear();
    FileDialogScript::clear();
  }
};

// One answer is queued for two calls: the first call returns it, and the second finds the queue
// empty.
TEST_F(FileDialogs, ScriptedAnswersInOrderThenCancelAndEveryCallLogged) {
  FileDialogScript::queueOpen(QStringLiteral("/tmp/a.bmp"));
  const OpenFileCall erster{QStringLiteral("Öffnen"), QStringLiteral("Bitmaps (*.bmp)"),
                            QStringLiteral("/x/y.bmp"), QString()};
  EXPECT_EQ(openFileDialog(nullptr, erster), QStringLiteral("/tmp/a.bmp"));
  // Finding the queue empty gives no file, but the call is still logged, which makes the two
  // entries asserted next.
  EXPECT_EQ(openFileDialog(nullptr, {}), std::nullopt);
  ASSERT_EQ(FileDialogScript::openCalls().size(), 2u);
  EXPECT_EQ(FileDialogScript::openCalls()[0].caption, erster.caption);
  EXPECT_EQ(FileDialogScript::openCalls()[0].filter, erster.filter);
  EXPECT_EQ(FileDialogScript::openCalls()[0].initialFile, erster.initialFile);
}

// The real dialog starts in the initial file's folder with that file selected, matches the
// filter without regard to case, and gives back nothing when cancelled.
TEST_F(FileDialogs, RealDialogStartsAtTheInitialFile) {
  Script::deactivate();
  // The file name is upper case while the filter is lower case, so the file can be chosen only if
  // matching ignores case.
  const QString ordner = QString::fromStdString(qubtest::makeTempDir("dialog"));
  QFile f(ordner + QStringLiteral("/Bild.BMP"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  QString gesehenerOrdner;
  // If the active modal widget is not a file dialog, the lambda does nothing and leaves the folder
  // string empty, so the comparison below fails.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    gesehenerOrdner = d->directory().absolutePath();
    static_cast<QDialog*>(d)->accept();
  });
  const auto gewaehlt = openFileDialog(
      nullptr,
      {QStringLiteral("Öffnen"), QStringLiteral("Bitmaps (*.bmp)"), f.fileName(), QString()});
  // The dialog opens in the folder of the initial file, not in the current directory.
  EXPECT_EQ(gesehenerOrdner, QDir(ordner).absolutePath());
  EXPECT_EQ(gewaehlt, QFileInfo(f.fileName()).absoluteFilePath());

  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  // Caption and filter are empty here; a rejected dialog gives no file whatever it was started
  // with.
  EXPECT_EQ(openFileDialog(nullptr, {QString(), QString(), f.fileName(), QString()}), std::nullopt);
}

// The open dialog adds the default suffix to a bare file name (a dot in a folder does not count)
// before the file must exist, in the real dialog as under the script.
TEST_F(FileDialogs, OpenAddsTheDefaultSuffixToABareName) {
  // The folder name contains a dot, so the suffix check has to look at the file name alone;
  // otherwise "bilder.d/bild" would count as having a suffix.
  const QString ordner = QString::fromStdString(qubtest::makeTempDir("bilder.d"));
  QFile f(ordner + QStringLiteral("/bild.bmp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The initial file is the folder itself, and the last field is the default suffix.
  OpenFileCall aufruf{QStringLiteral("Öffnen"), QStringLiteral("Bitmaps (*.bmp)"), ordner,
                      QStringLiteral("bmp")};
  const struct {
    std::optional<QString> antwort, ergebnis;
  } faelle[] = {
      {ordner + QStringLiteral("/bild"), ordner + QStringLiteral("/bild.bmp")},
      {ordner + QStringLiteral("/bild.BMP"), ordner + QStringLiteral("/bild.BMP")},
      {ordner + QStringLiteral("/bild.png"), ordner + QStringLiteral("/bild.png")},
      {std::nullopt, std::nullopt},
  };
  // The cases trace as follows: "bild" has no suffix and becomes "bild.bmp"; "bild.BMP" and
  // "bild.png" already have a suffix and are kept as they are; a cancelled dialog stays empty.
  for (const auto& fall : faelle) {
    FileDialogScript::queueOpen(fall.antwort);
    EXPECT_EQ(openFileDialog(nullptr, aufruf), fall.ergebnis);
  }
  EXPECT_EQ(FileDialogScript::openCalls()[0].defaultSuffix, QStringLiteral("bmp"));

  // In the real dialog "bild" does not exist, but "bild.bmp" does, so the suffix must be added
  // before the existence check for the accept to go through.
  Script::deactivate();
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    d->selectFile(QStringLiteral("bild"));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(openFileDialog(nullptr, aufruf), QFileInfo(f.fileName()).absoluteFilePath());
}

// The real dialog shows the chosen filter first; a number outside the list keeps the first.
TEST_F(FileDialogs, RealDialogShowsTheChosenFilter) {
  Script::deactivate();
  // The filter list holds two entries separated by ";;", so the valid numbers are 0 and 1.
  const QString filter = QStringLiteral("Alle Dateien (*.*);;AVI-Videos (*.avi)");
  const struct {
    int gewaehlt;
    QString gezeigt;
  } faelle[] = {{1, QStringLiteral("AVI-Videos (*.avi)")},
                {0, QStringLiteral("Alle Dateien (*.*)")},
                {5, QStringLiteral("Alle Dateien (*.*)")}};
  for (const auto& fall : faelle) {
    QString gezeigt;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      // The filter is read and the dialog rejected, so each call returns no file and only the
      // shown filter is compared.
      gezeigt = d->selectedNameFilter();
      d->reject();
    });
    OpenFileCall aufruf{QStringLiteral("Video zuweisen"), filter, QString(), QString()};
    aufruf.selectedFilter = fall.gewaehlt;
    EXPECT_EQ(openFileDialog(nullptr, aufruf), std::nullopt);
    EXPECT_EQ(gezeigt, fall.gezeigt) << fall.gewaehlt;
  }
}

// The save dialog adds the default extension to a bare file name (a dot in a folder does not
// count) and asks before an existing file is replaced; "Nein" goes back to the dialog.
TEST_F(FileDialogs, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  const QString ordner = QString::fromStdString(qubtest::makeTempDir("speichern.d"));
  // The existing file has an upper-case extension, which matches the default suffix "TXT" that is
  // added to "alt".
  QFile vorhanden(ordner + QStringLiteral("/alt.TXT"));
  ASSERT_TRUE(vorhanden.open(QIODevice::WriteOnly));
  vorhanden.close();
  const SaveFileCall aufruf{QStringLiteral("Liste speichern als..."),
                            QStringLiteral("Texte (*.TXT)"), QStringLiteral("EineList.txt"),
                            QStringLiteral("TXT"), true};
  // The fields are: the save-dialog answers in queue order, the queued message-box answers, the
  // expected result, and the number of dialogs and boxes that should be logged.
  struct Fall {
    std::vector<std::optional<QString>> dialog;
    std::vector<int> fragen;
    std::optional<QString> ergebnis;
    std::size_t dialoge, boxen;
  };
  const QString neu = ordner + QStringLiteral("/neu");
  const QString alt = ordner + QStringLiteral("/alt");
  // "Nein" with "neu" queued next reopens the dialog and saves "neu.TXT". "Nein" with nothing
  // further queued finds an empty queue on the second dialog and gives nothing. Both cases count
  // two dialogs and one box.
  const std::vector<Fall> faelle{
      {{neu}, {}, neu + QStringLiteral(".TXT"), 1, 0},
      {{neu + QStringLiteral(".lst")}, {}, neu + QStringLiteral(".lst"), 1, 0},
      {{alt}, {IDYES}, alt + QStringLiteral(".TXT"), 1, 1},
      {{alt, neu}, {IDNO}, neu + QStringLiteral(".TXT"), 2, 1},
      {{alt}, {IDNO}, std::nullopt, 2, 1},
      {{std::nullopt}, {}, std::nullopt, 1, 0},
  };
  for (const auto& f : faelle) {
    // Each case starts with empty queues and logs, so the counts below cover that case alone.
    Script::clear();
    FileDialogScript::clear();
    for (const auto& a : f.dialog) FileDialogScript::queueSave(a);
    for (int a : f.fragen) Script::queueAnswer(a);
    EXPECT_EQ(saveFileDialog(nullptr, aufruf), f.ergebnis);
    EXPECT_EQ(FileDialogScript::saveCalls().size(), f.dialoge);
    ASSERT_EQ(Script::boxes().size(), f.boxen);
    if (f.boxen) {
      EXPECT_EQ(Script::boxes()[0].caption, aufruf.caption);
      EXPECT_EQ(Script::boxes()[0].buttons, Buttons::YesNo);
      // The question names the full path with the suffix already added, which shows the suffix is
      // applied before the existence check.
      EXPECT_TRUE(Script::boxes()[0].text.startsWith(alt + QStringLiteral(".TXT ist bereits")));
    }
  }
  // Only the last case's calls are in the log here; it still shows that the default suffix is
  // passed on to the dialog.
  EXPECT_EQ(FileDialogScript::saveCalls()[0].defaultSuffix, aufruf.defaultSuffix);
}

}  // namespace
}  // namespace platform::ui
