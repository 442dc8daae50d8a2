/*
 * Tests the properties dialog TBoxDiag against a TPictureBox: RahmenZeigen fills the controls from
 * a frame, and OK writes them back, while the frame is left unchanged as long as the dialog is not
 * accepted. The fixture routes message boxes, colour pickers and file dialogs through the platform
 * scripts, so each one answers from a queue instead of waiting for a user. It also writes a valid
 * bitmap v.bmp and a text file text.bmp into a temporary folder. Every test relies on this order:
 * scripts cleared, then activated, in SetUp; deactivated, then cleared, in TearDown, with the
 * picture-message seam silenced before and reset to null after.
 */
#include "wirkon/boxes/boxdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/ui/commondialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "tests/wirkon/boxes/rahmenhilfen.h"
#include "wirkon/boxes/boxes.h"

using namespace wirkon::boxes;
using namespace wirkon::boxes::test;
namespace ui = platform::ui;

namespace {

// Compared verbatim with the text of the scripted warning box, so every character, spacing
// included, must match what the dialog shows.
constexpr const char* kUngueltig =
    "Der angegebene Dateiname verweist auf keine gültige Bilddatei.Trotzdem fortfahren?";
constexpr const char* kNichtGeoeffnet =
    "Die angegebene Datei konnte nicht geöffnet werden. Trotzdem fortfahren?";

class BoxDiag : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::clear();
    ui::CommonDialogScript::clear();
    ui::FileDialogScript::clear();
    ui::Script::activate();
    // Picture load errors are swallowed, so only the dialog's own warning boxes reach
    // ui::Script::boxes().
    BildmeldungSetzen([](const std::string&) {});
    ordner = qubtest::makeTempDir("bilder");
    BildDatei(ordner + "/v.bmp", Vierfarbig(), "BMP");
    // A picture extension with text content, which gives the "no valid picture" case rather than
    // "cannot be opened".
    qubtest::writeFile(ordner + "/text.bmp", "kein Bild");
  }
  void TearDown() override {
    ui::Script::deactivate();
    ui::Script::clear();
    ui::CommonDialogScript::clear();
    ui::FileDialogScript::clear();
    // Reset to null because boxes_test shows that a null seam sends load errors to a scripted box
    // instead.
    BildmeldungSetzen(nullptr);
  }
  std::string ordner;
  // Frame at 100,100 with size 41 x 31; a loaded picture is scaled to one less in each direction,
  // 40 x 30.
  TPictureBox rahmen{nullptr, {100, 100}, {41, 31}};
};

}  // namespace

TEST_F(BoxDiag, ShowsTheFrame) {
  rahmen.BildAnlegen(1);
  rahmen.Ordner = "/a/";
  rahmen.Dateiname = "b.jpg";
  rahmen.RahmenbreiteSetzen(10);  // beyond the up-down control: it shows 9
  TBoxDiag d;
  d.RahmenZeigen(rahmen);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Rahmens"));
  EXPECT_TRUE(d.BildKnopf->isChecked());
  // Page 1 of Inhalt is the picture page and page 0 the coloured-area page; the radio buttons
  // switch between them.
  EXPECT_EQ(d.Inhalt->currentIndex(), 1);
  EXPECT_EQ(d.FilenameEdit->text(), QStringLiteral("/a/b.jpg"));
  // Border width 10 is set on the frame, but the edit shows 9, the largest value the control
  // holds.
  EXPECT_EQ(d.FrameWidth->text(), QStringLiteral("9"));
  EXPECT_EQ(d.Rahmenfarbe(), rahmen.Rahmenfarbe);
  EXPECT_EQ(d.Flaechenfarbe(), rahmen.Hintergrundfarbe);
  d.FarbigeFlaeche->click();
  EXPECT_EQ(d.Inhalt->currentIndex(), 0);
}

TEST_F(BoxDiag, AValidPictureIsTakenWithItsFolderAndName) {
  TBoxDiag d;
  d.RahmenZeigen(rahmen);
  d.BildKnopf->click();
  // Only v.bmp exists, so "V.BMP" is found regardless of case; the name is still stored as typed.
  d.FilenameEdit->setText(QString::fromStdString(ordner + "/V.BMP"));
  d.OK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // A valid file raises no warning box.
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(rahmen.HatBild, 1);
  EXPECT_EQ(rahmen.BildGueltig, 1);
  EXPECT_EQ(rahmen.Ordner, ordner + "/");
  EXPECT_EQ(rahmen.Dateiname, "V.BMP");
  EXPECT_EQ(rahmen.Bitmap().width(), 40);
  EXPECT_EQ(rahmen.Bitmap().height(), 30);

  // The same name again leaves the picture as it is.
  const auto* bild = rahmen.Bildobjekt();
  // A second dialog with the unchanged name must keep the same picture object, so the file is not
  // loaded again.
  TBoxDiag noch;
  noch.RahmenZeigen(rahmen);
  noch.OK->click();
  EXPECT_EQ(rahmen.Bildobjekt(), bild);
}

// A frame that shows a coloured area loads the picture it still remembers when "Bild" is chosen
// again with the same name.
TEST_F(BoxDiag, TheRememberedNameIsLoadedForAFrameWithoutPicture) {
  // The frame still has HatBild 0 from the constructor and only remembers a folder and name;
  // choosing Bild with that name loads it.
  rahmen.Ordner = ordner + "/";
  rahmen.Dateiname = "v.bmp";
  TBoxDiag d;
  d.RahmenZeigen(rahmen);
  d.BildKnopf->click();
  d.OK->click();
  EXPECT_EQ(rahmen.HatBild, 1);
  EXPECT_EQ(rahmen.BildGueltig, 1);
  EXPECT_FALSE(rahmen.Bitmap().isNull());
}

TEST_F(BoxDiag, FilesThatAreNoPictureAskWhetherToGoOn) {
  struct Fall {
    const char* was;
    std::string datei;
    const char* text;
    int antwort;
  };
  // v.wmf is never written, yet it gives the "no valid picture" text rather than "cannot be
  // opened", so a metafile is refused before any attempt to open it.
  const Fall faelle[] = {
      {"not a picture, Nein", "/text.bmp", kUngueltig, ui::IDNO},
      {"not a picture, Ja", "/text.bmp", kUngueltig, ui::IDYES},
      {"a metafile, Nein", "/v.wmf", kUngueltig, ui::IDNO},
      {"cannot be opened, Nein", "/fehlt.jpg", kNichtGeoeffnet, ui::IDNO},
      {"cannot be opened, Ja", "/fehlt.jpg", kNichtGeoeffnet, ui::IDYES},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ui::Script::clear();
    TPictureBox r(nullptr, {100, 100}, {41, 31});
    r.Rahmenfarbe = gdi::color::red;
    TBoxDiag d;
    d.RahmenZeigen(r);
    d.BildKnopf->click();
    d.FilenameEdit->setText(QString::fromStdString(ordner + f.datei));
    d.FrameWidth->setText(QStringLiteral("5"));
    // Queued before OK, so the warning box raised inside OK's handler takes this answer.
    ui::Script::queueAnswer(f.antwort);
    d.OK->click();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text, QString::fromUtf8(f.text));
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(ui::Script::boxes()[0].buttons, ui::Buttons::YesNo);
    if (f.antwort == ui::IDNO) {
      // The dialog stays open; the frame is unchanged.
      EXPECT_NE(d.result(), QDialog::Accepted);
      EXPECT_EQ(r.HatBild, 0);
      // The default width 2 stays: with Nein, the 5 typed into the edit is not applied.
      EXPECT_EQ(r.Rahmenbreite, 2);
    } else {
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(r.HatBild, 1);
      // With Ja the frame is marked as having a picture, but not a valid one.
      EXPECT_EQ(r.BildGueltig, 0);
      EXPECT_EQ(r.Rahmenbreite, 5);
      // substr(1) drops the leading '/' of the case's path, leaving the bare name the frame
      // stores.
      EXPECT_EQ(r.Dateiname, f.datei.substr(1));
      // Drawn with its cross.
      Flaeche flaeche;
      r.CanvasSetzen(&flaeche.dc);
      r.Zeichnen();
      // Point 120,115 lies at the centre of the 41 x 31 frame at 100,100, which the cross over an
      // invalid picture passes through.
      EXPECT_EQ(flaeche.Pixel(120, 115), gdi::color::black);
    }
  }
}

TEST_F(BoxDiag, AColouredAreaTakesTheChosenColours) {
  rahmen.BildAnlegen(1);
  TBoxDiag d;
  d.RahmenZeigen(rahmen);
  d.FarbigeFlaeche->click();
  // Each queued colour answers the next click on a colour button; std::nullopt acts as Cancel.
  ui::CommonDialogScript::queueColor(gdi::color::red);
  d.FlaechenfarbeKnopf->click();
  ui::CommonDialogScript::queueColor(std::nullopt);  // cancelled: the colour stays
  d.RahmenfarbeKnopf->click();
  ui::CommonDialogScript::queueColor(gdi::color::blue);
  d.RahmenfarbeKnopf->click();
  // colorCalls records the colour each picker opened with: silver, the default area colour, then
  // black twice, because the cancelled pick left the border colour black.
  EXPECT_EQ(ui::CommonDialogScript::colorCalls(),
            (std::vector<gdi::ColorRef>{clSilver, gdi::color::black, gdi::color::black}));
  d.OK->click();
  EXPECT_EQ(rahmen.HatBild, 0);
  EXPECT_EQ(rahmen.Hintergrundfarbe, gdi::color::red);
  EXPECT_EQ(rahmen.Rahmenfarbe, gdi::color::blue);
}

TEST_F(BoxDiag, FrameWidthTakesOneDigitOnly) {
  TBoxDiag d;
  d.RahmenZeigen(rahmen);
  // Shown before the typed input below, which goes through QTest::keyClicks.
  d.show();
  struct Fall {
    const char* eingabe;
    const char* danach;
  };
  for (const Fall& f :
       {Fall{"7", "7"}, Fall{"a", "7"}, Fall{"12", "7"}, Fall{"", "7"}, Fall{"0", "0"}}) {
    d.FrameWidth->setText(QString::fromLatin1(f.eingabe));
    EXPECT_EQ(d.FrameWidth->text(), QString::fromLatin1(f.danach)) << f.eingabe;
  }
  // Typed: a second digit or a letter is refused as it comes.
  d.FrameWidth->selectAll();
  // selectAll lets "3" replace the 0. Then "a" is refused as a letter and "2" as a second digit.
  QTest::keyClicks(d.FrameWidth, QStringLiteral("3a2"));
  EXPECT_EQ(d.FrameWidth->text(), QStringLiteral("3"));
  // The up-down control stays within 0 to 9.
  for (int i = 0; i < 8; ++i) d.BreiteHoch->click();
  EXPECT_EQ(d.FrameWidth->text(), QStringLiteral("9"));
  d.OK->click();
  EXPECT_EQ(rahmen.Rahmenbreite, 9);
}

TEST_F(BoxDiag, BrowsingPutsTheChosenFileIntoTheEdit) {
  TBoxDiag d;
  d.RahmenZeigen(rahmen);
  d.BildKnopf->click();
  // This text is handed to the file dialog as its initial file, as openCalls()[0] checks.
  d.FilenameEdit->setText(QStringLiteral("/alt/x.bmp"));
  ui::FileDialogScript::queueOpen(QString::fromStdString(ordner + "/v.bmp"));
  d.Durchsuchen->click();
  EXPECT_EQ(d.FilenameEdit->text(), QString::fromStdString(ordner + "/v.bmp"));
  // Nothing is queued for the second open, so it counts as cancelled and leaves the edit alone.
  d.Durchsuchen->click();  // cancelled: unchanged
  EXPECT_EQ(d.FilenameEdit->text(), QString::fromStdString(ordner + "/v.bmp"));
  ASSERT_EQ(ui::FileDialogScript::openCalls().size(), 2u);
  EXPECT_EQ(ui::FileDialogScript::openCalls()[0].initialFile, QStringLiteral("/alt/x.bmp"));
}

// Through the frame's own operation: Abbrechen changes nothing, OK reports the change.
TEST_F(BoxDiag, CancelLeavesTheFrameUnchanged) {
  rahmen.Hintergrundfarbe = gdi::color::teal;
  // EigenschaftenBearbeiten blocks in the dialog's modal loop. The zero-time single shot must be
  // queued before that call, so it runs inside the loop and finds the dialog as the active modal
  // widget.
  auto bedienen = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* d = dynamic_cast<TBoxDiag*>(QApplication::activeModalWidget());
      if (!d) return;
      d->BildKnopf->click();
      // This file does not exist, so OK raises the warning box; nothing is queued for it.
      d->FilenameEdit->setText(QStringLiteral("/nirgends.bmp"));
      d->FrameWidth->setText(QStringLiteral("6"));
      ui::CommonDialogScript::queueColor(gdi::color::red);
      d->RahmenfarbeKnopf->click();
      (ok ? d->OK : d->Abbrechen)->click();
    });
  };
  bedienen(false);
  // Cancelling returns false, and every value checked below is the constructor default or the teal
  // set above.
  EXPECT_FALSE(rahmen.EigenschaftenBearbeiten());
  EXPECT_EQ(rahmen.HatBild, 0);
  EXPECT_EQ(rahmen.Rahmenbreite, 2);
  EXPECT_EQ(rahmen.Rahmenfarbe, wirkon::core::clBlack);
  EXPECT_EQ(rahmen.Hintergrundfarbe, gdi::color::teal);

  bedienen(true);
  EXPECT_TRUE(rahmen.EigenschaftenBearbeiten());  // the warning answers Ja by default
  EXPECT_EQ(rahmen.HatBild, 1);
  EXPECT_EQ(rahmen.Rahmenbreite, 6);
  EXPECT_EQ(rahmen.Rahmenfarbe, gdi::color::red);
}
