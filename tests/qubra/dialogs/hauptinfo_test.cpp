// "&Info über..." on a headless main window: caption, version line, the program file's date and
// the system line, and the dialog centred on the main window at every showing.
#include "qubra/dialogs/hauptinfo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>

#include <functional>

#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "tests/qubra/output/geditfixture.h"

namespace qubra {
namespace {

class HauptInfo : public qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    Programmtitel = "QUBRA 2002";
    HauptInfoAnbinden(*form);
  }
  void TearDown() override {
    Geditfixture::TearDown();
    Programmtitel.clear();
  }
  // Opens the box by its item, looks at it and closes it.
  void Oeffnen(const std::function<void(Thaupt_info&)>& ansehen) {
    bool gezeigt = false;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      Thaupt_info* d = qubra::HauptInfo();
      if (!d || !d->isVisible()) return;
      warten.stop();
      gezeigt = true;
      ansehen(*d);
      d->bschliessen->click();
    });
    warten.start();
    form->Menueleiste->Aktion("mInfoueber")->trigger();
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(qubra::HauptInfo()->isVisible());
  }
};

TEST_F(HauptInfo, ZeigtTitelVersionDateiUndSystem) {
  const QDateTime datei = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  Oeffnen([&](Thaupt_info& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Info über QUBRA 2002"));
    EXPECT_EQ(d.lversion->text(), QStringLiteral("QUBRA 2002 - Version 4.93 Build 8"));
    EXPECT_EQ(d.ldatum->text(),
              QStringLiteral(" am ") + datei.toString(QStringLiteral("dd.MM.yyyy")) +
                  QStringLiteral(" um ") + datei.toString(QStringLiteral("hh:mm:ss")) +
                  QStringLiteral(" Uhr"));
    EXPECT_EQ(
        d.lbetriebssystem->text(),
        QSysInfo::prettyProductName() + QStringLiteral(" - Version ") + QSysInfo::kernelVersion());
    EXPECT_TRUE(d.bschliessen->isDefault());
    EXPECT_EQ(d.bschliessen->text(), QStringLiteral("Schließen"));
  });
}

TEST_F(HauptInfo, AenderungszeileUndZentrierung) {
  EXPECT_EQ(Aenderungszeile(QDateTime(QDate(2002, 3, 4), QTime(5, 6, 7))),
            QStringLiteral(" am 04.03.2002 um 05:06:07 Uhr"));
  // Centred over the main window where that lies on the screen; kept on it where the main window
  // reaches past the screen's edge.
  const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QPoint lage :
       {frei.topLeft(), frei.topLeft() + QPoint(-40, 30), frei.bottomRight() - QPoint(100, 80)}) {
    SCOPED_TRACE(lage.x());
    form->move(lage);
    Oeffnen([&](Thaupt_info& d) {
      const QRect h = form->frameGeometry(), g = d.frameGeometry();
      const QRect mitte(h.left() + (h.width() - g.width()) / 2,
                        h.top() + (h.height() - g.height()) / 2, g.width(), g.height());
      if (frei.contains(mitte)) {
        EXPECT_EQ(g, mitte);
      } else {
        EXPECT_TRUE(frei.contains(g)) << g.left() << "," << g.top();
      }
    });
  }
}

}  // namespace
}  // namespace qubra
