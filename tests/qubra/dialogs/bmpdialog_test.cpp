// The splash screen at the first activation of a headless main window with the program's parts
// bound: when it shows ("Letzter_Aufruf", "/S", network mode), the main window disabled and away
// meanwhile and back afterwards, its interval, the timer and a click ending it, and the picture.
#include "qubra/dialogs/bmpdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

const bool kBmpZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

std::string Datum(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

// What the first activation showed.
struct Beobachtung {
  bool gezeigt = false;
  int intervall = 0;
  bool aktiv = false;
  bool hauptGezeigt = true;
  bool hauptFrei = true;
  QRect lage;
};

class Bmpdialog : public ::testing::Test {
 protected:
  void SetUp() override {
    umgebung_ = std::make_unique<qubtest::Hauptfensterumgebung>();
    AnimationselementGlobaleZuruecksetzen();
  }
  void TearDown() override {
    if (form_) form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    AnimationselementGlobaleZuruecksetzen();
    umgebung_.reset();
    ui::Script::clear();
    ui::Script::deactivate();
  }

  // Starts the main window on the settings file; `beenden` ends the splash once it shows.
  Beobachtung Starten(const std::string& ini, std::vector<std::string> argumente, bool netz,
                      const std::function<void(Tbmpdialog&)>& beenden) {
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n" + ini);
    Netzversion = netz;
    Aufrufparameter.argumente = std::move(argumente);
    form_ = std::make_unique<Tqubraform>();
    ProgrammteileAnbinden(*form_);
    form_->resize(600, 400);
    Beobachtung b;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      Tbmpdialog* d = qubra::Bmpdialog();
      if (!d || !d->isVisible()) return;
      warten.stop();
      b = {true,
           d->Timer1->interval(),
           d->Timer1->isActive(),
           form_->isVisible(),
           form_->isEnabled(),
           d->frameGeometry()};
      beenden(*d);
    });
    warten.start();
    form_->show();
    EXPECT_TRUE(qubtest::waitFor([&] { return form_->ErsteAktivierungErledigt; }));
    QApplication::processEvents();
    EXPECT_FALSE(form_->SplashLaeuft);
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_NE(form_->x(), -2000);
    EXPECT_FALSE(qubra::Bmpdialog()->isVisible());
    return b;
  }

  std::unique_ptr<qubtest::Hauptfensterumgebung> umgebung_;
  std::unique_ptr<Tqubraform> form_;
};

// The test fires the timer.
void Ablaufen(Tbmpdialog& d) { d.Timer1->start(0); }

TEST_F(Bmpdialog, ErsteAktivierungZeigtDenSplashNachDemLetztenAufruf) {
  const QDate heute = QDate::currentDate();
  struct Fall {
    const char* name;
    std::string ini;
    std::vector<std::string> argumente;
    bool netz;
    bool splash;
    int intervall;
  };
  const Fall faelle[] = {
      {"gestern", "Letzter_Aufruf=" + Datum(heute.addDays(-1)) + "\r\n", {}, false, true, 6000},
      {"kein Datum", "Letzter_Aufruf=32.13.2002\r\n", {}, false, true, 6000},
      {"ohne Punkt", "Letzter_Aufruf=45000\r\n", {}, false, true, 6000},
      {"nie", "", {}, false, true, 6000},
      {"heute", "Letzter_Aufruf=" + Datum(heute) + "\r\n", {}, false, false, 0},
      {"/S", "Letzter_Aufruf=" + Datum(heute.addDays(-1)) + "\r\n", {"/s"}, false, false, 0},
      {"Netz, heute", "Letzter_Aufruf=" + Datum(heute) + "\r\n", {}, true, true, 2000},
      {"Netz mit /S", "", {"/S"}, true, false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string prog = Programmverzeichnis, temp = Tempverzeichnis;
    resetProgramState();
    Programmverzeichnis = prog;
    Tempverzeichnis = temp;
    PfadeSetzen();
    const Beobachtung b = Starten(f.ini, f.argumente, f.netz, Ablaufen);
    EXPECT_EQ(b.gezeigt, f.splash);
    if (f.splash) {
      EXPECT_EQ(b.intervall, f.intervall);
      EXPECT_TRUE(b.aktiv);
      // Out of sight: a window manager keeps a corner of a moved window on the screen.
      EXPECT_FALSE(b.hauptGezeigt);
      EXPECT_FALSE(b.hauptFrei);
      const QRect s = QGuiApplication::primaryScreen()->geometry();
      EXPECT_EQ(b.lage.left(), s.left() + (s.width() - b.lage.width()) / 2);
      EXPECT_EQ(b.lage.top(), s.top() + (s.height() - b.lage.height()) / 2);
    }
    // The start is noted outside network mode.
    if (!f.netz) {
      EXPECT_EQ(Einstellung("Letzter_Aufruf", ""), Datum(heute));
    }
    form_.reset();
  }
}

TEST_F(Bmpdialog, KlickSchliesstSofortUndDasHauptfensterKommtZurueck) {
  // Where the first activation puts the window without a splash.
  Starten("", {"/S"}, false, Ablaufen);
  const QPoint ohne = form_->pos();
  form_.reset();
  Aufrufparameter.argumente.clear();
  const Beobachtung b = Starten("", {}, false, [](Tbmpdialog& d) {
    // The main window is disabled, the splash is not.
    EXPECT_TRUE(d.Bild->isEnabled());
    QTest::mouseClick(d.Bild, Qt::LeftButton);
    // At once, without the timer.
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Timer1->isActive());
  });
  EXPECT_TRUE(b.gezeigt);
  EXPECT_EQ(form_->pos(), ohne);
}

// Closed by the window manager: the main window waits no longer either.
TEST_F(Bmpdialog, AnderesEndeLaesstDasHauptfensterNichtWarten) {
  const Beobachtung b = Starten("", {}, false, [](Tbmpdialog& d) {
    d.close();
    EXPECT_FALSE(d.Timer1->isActive());
  });
  EXPECT_TRUE(b.gezeigt);
}

TEST_F(Bmpdialog, BildHatSeineGroesse) {
  const QImage bild = Splashbild();
  EXPECT_EQ(bild.size(), QSize(485, 290));
  Tbmpdialog d(nullptr);
  EXPECT_EQ(d.Bild->size(), QSize(485, 290));
  EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace qubra
