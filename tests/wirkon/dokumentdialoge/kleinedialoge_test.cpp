// The small document dialogs: author, information, about box and splash.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "platform/ui/messagebox.h"
#include "wirkon/dokumentdialoge/autordia.h"
#include "wirkon/dokumentdialoge/infodia.h"
#include "wirkon/dokumentdialoge/startdia.h"
#include "wirkon/dokumentdialoge/uberdiag.h"

using namespace wirkon::dokumentdialoge;

namespace {

TEST(AutorDialog, StartsEmptyAndOkGivesAuthorAndDescription) {
  TAutorDialog d;
  // Text set before the run must be gone once the dialog is shown, so Ausfuehren starts from empty
  // fields.
  d.AutorFeld->setText(QStringLiteral("vom letzten Mal"));
  // The zero-delay timer fires only once Ausfuehren's modal loop is running, so these steps act on
  // the shown dialog, and the OK click ends the loop.
  QTimer::singleShot(0, &d, [&] {
    EXPECT_TRUE(d.AutorFeld->text().isEmpty());
    EXPECT_TRUE(d.BemerkungFeld->text().isEmpty());
    // Forty characters are typed but only thirty come back, so the author field is expected to
    // stop at 30.
    QTest::keyClicks(d.AutorFeld, QString(40, QLatin1Char('a')));
    QTest::keyClicks(d.BemerkungFeld, QStringLiteral("Übung"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
  });
  const auto angaben = d.Ausfuehren();
  ASSERT_TRUE(angaben.has_value());
  EXPECT_EQ(angaben->first, std::string(30, 'a'));
  EXPECT_EQ(angaben->second, "Übung");
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Projekt Daten"));

  // A second run on the same dialog ends with reject and then yields no value.
  QTimer::singleShot(0, &d, [&] { d.reject(); });
  EXPECT_FALSE(d.Ausfuehren().has_value());
}

TEST(InfoDialog, ShowsNameAuthorDescriptionDatesAndVersion) {
  TInfoDialog d;
  // Dates are day numbers with the time of day as the fraction: 45000.75 is three quarters of a
  // day past midnight, 18:00:00, and 45100.5 is noon.
  d.Fuellen({"modell.wkn", "Jürgen", "Räuber", 45000.75, 45100.5});
  EXPECT_EQ(d.Informationen->title(), QStringLiteral("Informationen zu modell.wkn"));
  EXPECT_EQ(d.AutorText->text(), QStringLiteral("Autor : Jürgen"));
  EXPECT_EQ(d.Beschreibung->toPlainText(), QStringLiteral("Räuber"));
  EXPECT_TRUE(d.Beschreibung->isReadOnly());
  EXPECT_EQ(d.ErstelltText->text(), QStringLiteral("Erstellt : 15.03.2023 18:00:00"));
  EXPECT_EQ(d.GeaendertText->text(), QStringLiteral("Geändert : 23.06.2023 12:00:00"));
  EXPECT_EQ(d.Versionstext->text(), QStringLiteral("Wirkon Version 1.5d"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Projekt Information"));
}

TEST(UberDialog, TheTabsChooseThePagesAndHelpOpensTheContents) {
  // This test has no fixture, so it activates the box script itself so that the help request lands
  // in helpCalls, and it clears the script again at the end.
  platform::ui::Script::clear();
  platform::ui::Script::activate();
  TUberDialog d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Über Wirkon"));
  EXPECT_EQ(d.Versionstext->text(), QStringLiteral("Wirkon Version 1.5d"));
  // Tab index 1 shows the Allgemeines page and index 0 shows some other page.
  d.Reiter->setCurrentIndex(1);
  EXPECT_EQ(d.Seiten->currentWidget(), d.Allgemeines);
  d.Reiter->setCurrentIndex(0);
  EXPECT_NE(d.Seiten->currentWidget(), d.Allgemeines);
  QTest::mouseClick(d.HilfeButton, Qt::LeftButton);
  ASSERT_EQ(platform::ui::Script::helpCalls().size(), 1u);
  EXPECT_TRUE(platform::ui::Script::helpCalls()[0].file.endsWith(QStringLiteral("wirkon.hlp")));
  platform::ui::Script::deactivate();
  platform::ui::Script::clear();
}

TEST(StartDialog, AClickClosesItAndTheLabelUnlocksTheExpert) {
  struct Fall {
    bool aufLabel;
  };
  // Each case uses a new dialog: a click anywhere closes it, and only a click on ExperteLabel also
  // calls ExperteFreigeben, once.
  for (const Fall f : {Fall{false}, Fall{true}}) {
    SCOPED_TRACE(f.aufLabel);
    TStartDialog d;
    int freigaben = 0;
    d.ExperteFreigeben = [&] { ++freigaben; };
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.Zeitgeber->isActive());
    EXPECT_EQ(d.Zeitgeber->interval(), 5000);
    if (f.aufLabel)
      QTest::mouseClick(d.ExperteLabel, Qt::LeftButton);
    else
      QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(freigaben, f.aufLabel ? 1 : 0);
  }
}

TEST(StartDialog, ShowsNameAndVersionInItsColours) {
  TStartDialog d;
  EXPECT_EQ(d.Versionstext->text(), QStringLiteral("Version 1.5d"));
  // 196,0,0 in the style sheet and #c40000 in the rich-text name are the same colour, since hex c4
  // is 196.
  EXPECT_TRUE(d.Versionstext->styleSheet().contains(QStringLiteral("196,0,0")));
  EXPECT_TRUE(d.Produktname->text().contains(QStringLiteral("#c40000\">kon")));
  EXPECT_EQ(d.ExperteLabel->text(), QStringLiteral("F"));
}

}  // namespace
