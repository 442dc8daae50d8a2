/*
 * Tests the keyword dialog, which is built with an overview list. Bearbeiten runs it modally for a
 * document name and writes the edited keywords back into the vector it is given; Uebersicht
 * returns the overview afterwards. New words typed into Eingabe1 are taken into the overview,
 * selected overview entries are added to the document's list, and the selected document keyword is
 * deleted.
 */
#include "wirkon/dokumentdialoge/scwodiag.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

using wirkon::dokumentdialoge::TSchlagwoerterDlg;

namespace {

using Woerter = std::vector<std::string>;

TEST(SchlagwoerterDlg, KeywordsComeFromTheOverviewWhichTheUserExtends) {
  TSchlagwoerterDlg d({"Energie", "Kreislauf"});
  Woerter dokument{"Alt"};
  QTimer::singleShot(0, &d, [&] {
    EXPECT_EQ(d.Gruppe->title(), QStringLiteral("Schlagwörter zu modell.wkn"));
    EXPECT_EQ(d.Schlagwoerter->count(), 1);
    EXPECT_EQ(d.Eingabe1->maxLength(), 26);
    // A new overview entry, one that is there already, and one that differs only in case.
    for (const char* wort : {"Räuber", "Energie", "energie"}) {
      d.Eingabe1->setText(QString::fromUtf8(wort));
      QTest::mouseClick(d.UebernehmenButton, Qt::LeftButton);
      EXPECT_TRUE(d.Eingabe1->text().isEmpty());
    }
    // "<-" twice and a double click: a keyword may appear twice.
    d.SWUebersicht->setCurrentRow(2);
    QTest::mouseClick(d.HinzufuegenButton, Qt::LeftButton);
    QTest::mouseClick(d.HinzufuegenButton, Qt::LeftButton);
    d.SWUebersicht->setCurrentRow(0);
    emit d.SWUebersicht->itemDoubleClicked(d.SWUebersicht->item(0));
    // "X" deletes the selected keyword.
    d.Schlagwoerter->setCurrentRow(0);
    QTest::mouseClick(d.LoeschenButton, Qt::LeftButton);
    EXPECT_EQ(d.Schlagwoerter->count(), 3);
    QTest::mouseClick(d.SchliessenButton, Qt::LeftButton);
  });
  d.Bearbeiten("modell.wkn", dokument);
  EXPECT_EQ(dokument, (Woerter{"Räuber", "Räuber", "Energie"}));
  EXPECT_EQ(d.Uebersicht(), (Woerter{"Energie", "Kreislauf", "Räuber", "energie"}));
}

TEST(SchlagwoerterDlg, NothingSelectedChangesNothing) {
  TSchlagwoerterDlg d({});
  Woerter dokument{"A"};
  QTimer::singleShot(0, &d, [&] {
    // With no document keyword selected and an empty overview, both buttons change nothing.
    d.Schlagwoerter->setCurrentRow(-1);
    QTest::mouseClick(d.HinzufuegenButton, Qt::LeftButton);
    QTest::mouseClick(d.LoeschenButton, Qt::LeftButton);
    d.accept();
  });
  d.Bearbeiten("x", dokument);
  EXPECT_EQ(dokument, Woerter{"A"});
}

}  // namespace
