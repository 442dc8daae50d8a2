// The screenshot's names and file: the proposal from project and title, the ".bmp" a bare name
// gets, and the Windows bitmap written whatever the name, children and all.
#include "qubra/main/screenshot.h"

#include <gtest/gtest.h>

#include <QSlider>
#include <QWidget>

#include <filesystem>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

TEST(Screenshot, VorschlagAusProjektUndTitel) {
  const struct {
    std::string projekt, titel, vorschlag;
  } faelle[] = {
      {"/k/Versuch.prj", "Fenster 1", "/k/Versuch_Fenster 1.bmp"},
      // A "." in a folder's name does not cut the path: the proposal stays beside the project.
      {"/k/kurs.neu/Versuch.prj", "Fenster 1", "/k/kurs.neu/Versuch_Fenster 1.bmp"},
      {"/k/Versuch.alt.prj", "F", "/k/Versuch_F.bmp"},
      {"/k/Versuch", "F", "/k/Versuch_F.bmp"},
      {"", "Fenster 1", "Fenster 1.bmp"},
  };
  for (const auto& f : faelle) EXPECT_EQ(ScreenshotVorschlag(f.projekt, f.titel), f.vorschlag);
}

// A client with a slider bar: the grab shows the child, and the file is a bitmap under any name.
TEST(Screenshot, BitmapMitKindernUnterJedemNamen) {
  QWidget client;
  client.resize(120, 80);
  client.setAutoFillBackground(true);
  QPalette p = client.palette();
  p.setColor(QPalette::Window, Qt::white);
  client.setPalette(p);
  auto* schieber = new QSlider(Qt::Horizontal, &client);
  schieber->setGeometry(0, 50, 120, 30);
  schieber->setAutoFillBackground(true);
  QPalette ps = schieber->palette();
  ps.setColor(QPalette::Window, Qt::blue);
  schieber->setPalette(ps);
  const QImage bild = ScreenshotAufnehmen(&client);
  ASSERT_EQ(bild.size(), QSize(120, 80));
  EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::white));
  EXPECT_EQ(bild.pixelColor(2, 52), QColor(Qt::blue));

  const std::string ordner = qubtest::makeTempDir("bilder.neu");
  for (const std::string name : {"bild.bmp", "bild.png"}) {
    const std::string pfad = ordner + "/" + name;
    ASSERT_TRUE(ScreenshotSpeichern(bild, pfad)) << name;
    QImage gelesen;
    ASSERT_TRUE(gelesen.load(QString::fromStdString(pfad), "BMP")) << name;
    EXPECT_EQ(gelesen.size(), bild.size());
    EXPECT_EQ(gelesen.pixelColor(2, 52), QColor(Qt::blue));
    EXPECT_EQ(platform::files::readFile(pfad).value_or("").substr(0, 2), "BM");
  }
  // A missing folder or an empty picture: nothing written.
  EXPECT_FALSE(ScreenshotSpeichern(bild, ordner + "/fehlt/bild.bmp"));
  EXPECT_FALSE(ScreenshotSpeichern(QImage(), ordner + "/leer.bmp"));
  EXPECT_FALSE(std::filesystem::exists(ordner + "/leer.bmp"));
}

// "bild.bmp" beside "Bild.bmp" is another file: the screenshot goes there, the other file keeps
// its bytes.
TEST(Screenshot, EinNameInAndererSchreibungIstEineAndereDatei) {
  QImage bild(8, 6, QImage::Format_RGB32);
  bild.fill(Qt::red);
  const std::string ordner = qubtest::makeTempDir("bilder");
  for (const char* anderer : {"Bild.bmp", "BILD.BMP"}) {
    SCOPED_TRACE(anderer);
    qubtest::writeFile(ordner + "/" + anderer, "anderes Bild");
    std::filesystem::remove(ordner + "/bild.bmp");
    ASSERT_TRUE(ScreenshotSpeichern(bild, ordner + "/bild.bmp"));
    EXPECT_EQ(platform::files::readFile(ordner + "/" + anderer), "anderes Bild");
    QImage gelesen;
    EXPECT_TRUE(gelesen.load(QString::fromStdString(ordner + "/bild.bmp"), "BMP"));
    EXPECT_EQ(gelesen.size(), bild.size());
  }
}

// The command on the main window: the proposal from project and title, the picture taken before
// the dialog, ".bmp" for a bare file name (a dot in a folder does not count), a BMP under any
// name, and nothing without an output window.
TEST(Screenshot, BefehlSpeichertDasAktiveAusgabefenster) {
  qubtest::Hauptfensterumgebung umgebung;
  {
    Tqubraform form;
    const std::string ordner = qubtest::makeTempDir("kurs.neu");
    form.Projektpfad = ordner + "/Versuch.prj";
    form.Projektverzeichnis = ordner;
    // No output window: nothing is asked.
    form.Menueleiste->Aktion("mScreenshotspeichern_runtime")->trigger();
    EXPECT_TRUE(ui::FileDialogScript::saveCalls().empty());

    Tgedit* fenster = NeuesAusgabefenster(form);
    ASSERT_NE(fenster, nullptr);
    form.mdiArea()->setActiveSubWindow(form.mdiArea()->subWindowList().value(0));
    const std::string bilder = qubtest::makeTempDir("bilder.neu");
    const std::pair<std::string, std::string> faelle[] = {
        {bilder + "/bild", bilder + "/bild.bmp"},
        {bilder + "/bild.png", bilder + "/bild.png"},
    };
    for (const auto& [gewaehlt, datei] : faelle) {
      ui::FileDialogScript::queueSave(QString::fromStdString(gewaehlt));
      form.Menueleiste->Aktion("mScreenshotspeichern")->trigger();
      QImage gelesen;
      EXPECT_TRUE(gelesen.load(QString::fromStdString(datei), "BMP")) << datei;
      EXPECT_EQ(gelesen.size(), fenster->size());
    }
    ASSERT_EQ(ui::FileDialogScript::saveCalls().size(), 2u);
    const auto& aufruf = ui::FileDialogScript::saveCalls()[0];
    // The "." in the folder's name leaves the proposal beside the project.
    EXPECT_EQ(aufruf.initialFile.toStdString(),
              qubtest::scratchDir() + "/kurs.neu/Versuch_" + fenster->Titel() + ".bmp");
    EXPECT_EQ(aufruf.caption, "Screenshot speichern unter");
    // Cancel saves nothing.
    ui::FileDialogScript::queueSave(std::nullopt);
    form.Menueleiste->Aktion("mScreenshotspeichern")->trigger();
    EXPECT_TRUE(ui::Script::boxes().empty());
    form.AusgabefensterListe.AlleEntfernen();
  }
}

}  // namespace
}  // namespace qubra
