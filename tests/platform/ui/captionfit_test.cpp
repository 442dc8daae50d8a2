#include "platform/ui/captionfit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::ui {
namespace {

const QString kLangerTitel = QStringLiteral("Eigenschaften der Funktionsgröße \"Geschwindigkeit\"");

// The widening as the programs install it (the test entry does so too).
class Captionfit : public ::testing::Test {
 protected:
  void SetUp() override {
    filter_ = keepCaptionsWhole(*qApp);
    ASSERT_EQ(keepCaptionsWhole(*qApp), filter_);  // installed once
  }
  void TearDown() override {
    if (!filter_) keepCaptionsWhole(*qApp);
  }
  QObject* filter_ = nullptr;
};

int Bildschirmbreite() { return QGuiApplication::primaryScreen()->availableGeometry().width(); }

TEST_F(Captionfit, TheCaptionAndTheTitleBarsRoom) {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Gitter-Eigenschaften"));
  QFont fett = d.font();
  fett.setBold(true);
  EXPECT_EQ(captionWidth(d),
            QFontMetrics(fett).horizontalAdvance(QStringLiteral("Gitter-Eigenschaften")) + 120);
  // Never wider than the screen's free area.
  d.setWindowTitle(QString(400, QLatin1Char('W')));
  EXPECT_EQ(captionWidth(d), Bildschirmbreite());
}

TEST_F(Captionfit, ADialogShowsAsWideAsItsCaption) {
  struct Fall {
    const char* was;
    QSize groesse;
    bool fest;
    QString titel;
  } faelle[] = {
      {"fixed and too narrow", {150, 120}, true, kLangerTitel},
      {"resizable and too narrow", {150, 120}, false, kLangerTitel},
      {"wide enough: kept", {600, 120}, true, QStringLiteral("Stempeln")},
      {"resizable and wide enough: kept", {600, 120}, false, QStringLiteral("Stempeln")},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    QDialog d;
    d.setWindowTitle(f.titel);
    if (f.fest)
      d.setFixedSize(f.groesse);
    else
      d.resize(f.groesse);
    d.show();
    const int breite = std::max(f.groesse.width(), captionWidth(d));
    EXPECT_EQ(d.size(), QSize(breite, f.groesse.height()));
    EXPECT_EQ(d.minimumWidth() == d.maximumWidth(), f.fest);
    if (!f.fest && breite > f.groesse.width()) {
      // The user cannot narrow it below its caption either.
      d.resize(100, 120);
      EXPECT_EQ(d.width(), breite);
    }
  }
}

TEST_F(Captionfit, ANewCaptionWidensAShowingDialogOnly) {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Ebenen"));
  d.setFixedSize(200, 100);
  d.show();
  EXPECT_EQ(d.width(), 200);
  d.setWindowTitle(kLangerTitel);
  EXPECT_EQ(d.width(), captionWidth(d));
  EXPECT_GT(d.width(), 200);

  // Narrowed again by its own code while it shows: widened at once.
  d.setFixedSize(150, 100);
  EXPECT_EQ(d.width(), captionWidth(d));

  // A hidden dialog takes its width when it is shown.
  QDialog verborgen;
  verborgen.setFixedSize(200, 100);
  verborgen.setWindowTitle(kLangerTitel);
  EXPECT_EQ(verborgen.width(), 200);
  verborgen.show();
  EXPECT_EQ(verborgen.width(), captionWidth(verborgen));

  // Other windows, a dialog without a title bar and one inside a window are left alone.
  QWidget fenster;
  fenster.setWindowTitle(kLangerTitel);
  fenster.setFixedSize(200, 100);
  fenster.show();
  EXPECT_EQ(fenster.width(), 200);
  QDialog ohneRahmen(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
  ohneRahmen.setWindowTitle(kLangerTitel);
  ohneRahmen.setFixedSize(200, 100);
  ohneRahmen.show();
  EXPECT_EQ(ohneRahmen.width(), 200);
  QWidget rahmen;
  auto* innen = new QDialog(&rahmen, Qt::Widget);
  innen->setWindowTitle(kLangerTitel);
  innen->setFixedSize(200, 100);
  rahmen.show();
  EXPECT_EQ(innen->width(), 200);
}

// A window manager reports each size it gave a window, also one the program has left behind
// before it heard the report (Qt takes the report over as the window's size): a dialog held at
// least as wide as its caption keeps the width it holds.
TEST_F(Captionfit, ALateReportOfAnEarlierSizeLeavesAWideEnoughDialogAsItIs) {
  QDialog d;
  d.setWindowTitle(kLangerTitel);
  const int titel = captionWidth(d);
  d.setFixedSize(titel + 40, 120);
  d.show();
  d.windowHandle()->resize(titel - 40, 120);
  QCoreApplication::processEvents();
  ASSERT_EQ(d.width(), titel - 40);
  EXPECT_EQ(d.minimumWidth(), titel + 40);
  EXPECT_EQ(d.maximumWidth(), titel + 40);
}

TEST_F(Captionfit, EndsWithItsFilter) {
  delete filter_;
  filter_ = nullptr;
  QDialog d;
  d.setWindowTitle(kLangerTitel);
  d.setFixedSize(200, 100);
  d.show();
  EXPECT_EQ(d.width(), 200);
  // By hand it still widens.
  widenForCaption(d);
  EXPECT_EQ(d.width(), captionWidth(d));
}

}  // namespace
}  // namespace platform::ui
