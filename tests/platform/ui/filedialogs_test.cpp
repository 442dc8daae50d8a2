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

TEST_F(FileDialogs, ScriptedAnswersInOrderThenCancelAndEveryCallLogged) {
  FileDialogScript::queueOpen(QStringLiteral("/tmp/a.bmp"));
  const OpenFileCall erster{QStringLiteral("Öffnen"), QStringLiteral("Bitmaps (*.bmp)"),
                            QStringLiteral("/x/y.bmp")};
  EXPECT_EQ(openFileDialog(nullptr, erster), QStringLiteral("/tmp/a.bmp"));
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
  const QString ordner = QString::fromStdString(qubtest::makeTempDir("dialog"));
  QFile f(ordner + QStringLiteral("/Bild.BMP"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  QString gesehenerOrdner;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    gesehenerOrdner = d->directory().absolutePath();
    static_cast<QDialog*>(d)->accept();
  });
  const auto gewaehlt = openFileDialog(
      nullptr, {QStringLiteral("Öffnen"), QStringLiteral("Bitmaps (*.bmp)"), f.fileName()});
  EXPECT_EQ(gesehenerOrdner, QDir(ordner).absolutePath());
  EXPECT_EQ(gewaehlt, QFileInfo(f.fileName()).absoluteFilePath());

  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  EXPECT_EQ(openFileDialog(nullptr, {QString(), QString(), f.fileName()}), std::nullopt);
}

}  // namespace
}  // namespace platform::ui
