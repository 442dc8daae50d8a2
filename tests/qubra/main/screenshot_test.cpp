// The screenshot's names and file: the proposal from project and title, the ".bmp" a bare name
// gets, and the Windows bitmap written whatever the name, children and all.
#include "qubra/main/screenshot.h"

#include <gtest/gtest.h>

#include <QSlider>
#include <QWidget>

#include <filesystem>

#include "platform/files/paths.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

TEST(Screenshot, VorschlagAusProjektUndTitel) {
  const struct {
    std::string projekt, titel, vorschlag;
  } faelle[] = {
      {"/k/Versuch.prj", "Fenster 1", "/k/Versuch_Fenster 1.bmp"},
      // The path's first "." counts, even in a folder's name.
      {"/k/kurs.neu/Versuch.prj", "Fenster 1", "/k/kurs_Fenster 1.bmp"},
      {"/k/Versuch", "F", "/k/Versuch_F.bmp"},
      {"", "Fenster 1", "Fenster 1.bmp"},
  };
  for (const auto& f : faelle) EXPECT_EQ(ScreenshotVorschlag(f.projekt, f.titel), f.vorschlag);
}

TEST(Screenshot, NameOhnePunktBekommtBmp) {
  const std::pair<std::string, std::string> faelle[] = {
      {"/b/bild", "/b/bild.bmp"},
      {"/b/bild.png", "/b/bild.png"},
      {"/b/bilder.neu/bild", "/b/bilder.neu/bild.bmp"},
      {"/b/bild.", "/b/bild."},
  };
  for (const auto& [gewaehlt, name] : faelle) EXPECT_EQ(ScreenshotName(gewaehlt), name);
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

}  // namespace
}  // namespace qubra
