// Every dialog of the main program and its splash screen in a real display: a window manager
// draws the captions in its title bars (tests/support/owndisplay.h), and the fonts are the
// display's. Caption and control texts show whole; the main window shows first at its centred
// place, waits for the splash screen and the load-order question out of sight and comes back
// where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/windowstate.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/bmpdialog.h"
#include "qubra/dialogs/feigengraph.h"
#include "qubra/dialogs/waszuerstladen.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/schieber.h"
#include "qubra/main/programmblock.h"
#include "qubra/output/elementuebersicht.h"
#include "qubra/output/gedit.h"
#include "qubra/output/instrumentdialoge.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"
#include "tests/support/xwindows.h"

namespace qubra {
namespace {

using DialogeImFenstersystem = qubtest::GestartetesHauptfenster;

// Shown until the window manager has framed it.
bool Gezeigt(QWidget& w) {
  w.show();
  const auto id = static_cast<std::uint32_t>(w.winId());
  const bool gerahmt = qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.id != 0 && x.client.size() == w.size();
  });
  // The layouts that its final size asked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QApplication::processEvents();
  return gerahmt;
}

TEST_F(DialogeImFenstersystem, JederDialogZeigtSeineTexteGanz) {
  // The dialogs made on first use.
  dlg_grossanzeige();
  dlg_zeigerinstrument();
  dlg_balkendarstellung();
  for (const std::int16_t untertyp : {utSchieber, utSchalter, utTaster}) dlg_schieberart(untertyp);
  std::vector<QDialog*> dialoge;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && !(d->windowFlags() & Qt::FramelessWindowHint))
      dialoge.push_back(d);
  ASSERT_GE(dialoge.size(), 6u);
  for (QDialog* d : dialoge) {
    SCOPED_TRACE(d->windowTitle().toStdString());
    ASSERT_TRUE(Gezeigt(*d));
    EXPECT_EQ(qubtest::clippedTexts(*d), std::vector<std::string>{});
    d->hide();
  }
}

// The element overview of an output window as a lesson fills it: headers and cells whole.
TEST_F(DialogeImFenstersystem, ElementuebersichtZeigtIhreSpaltenGanz) {
  auto* f = new Tgedit(*form_);
  f->parentWidget()->show();
  const auto neu = [f](TAnimationselement* e, const char* name) {
    e->Name = name;
    f->Elemente().Hinzufuegen(e);
  };
  neu(new TKreis({10, 10}, {50, 50}, FarbeSchwarz, FarbeBlau, false, f), "Kreis 1");
  neu(new TLinie({60, 10}, {60, 90}, FarbeSchwarz, FarbeBlau, false, f), "Stab 1");
  neu(new TRechteckelement({90, 10}, {150, 40}, FarbeSchwarz, FarbeBlau, false, f), "Zeiger 1");
  neu(new TKreis({200, 10}, {240, 50}, FarbeSchwarz, FarbeBlau, false, f), "Pendelkörper");
  ElementuebersichtAnbinden(*form_);
  Tanimationselementeuebersichtform* u = Elementuebersicht(*form_);
  ASSERT_NE(u, nullptr);
  u->Umschalten();
  ASSERT_TRUE(Gezeigt(*u));
  EXPECT_EQ(qubtest::clippedTexts(*u), std::vector<std::string>{});
  u->hide();
}

// The current row's use box in the graph dialog: one box, whole, in its cell.
TEST_F(DialogeImFenstersystem, GraphendialogZeigtDasKaestchenDerZeileGanz) {
  Tgrapheneigenschaftenform* g = Grapheneigenschaftenform(*form_);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(Gezeigt(*g));
  g->bneu->click();
  g->bneu->click();
  QApplication::processEvents();
  ASSERT_TRUE(g->cverwenden->isVisible());
  const QTableWidget& t = *g->sggraphen;
  const QRect zelle = t.visualRect(t.model()->index(t.currentRow(), 0));
  QStyleOptionButton box;
  box.initFrom(g->cverwenden);
  const QRect marke =
      g->cverwenden->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, g->cverwenden);
  EXPECT_TRUE(g->cverwenden->rect().contains(marke));
  EXPECT_TRUE(zelle.contains(marke.translated(g->cverwenden->pos())));
  // Around the box only the row's background: no second box behind it.
  const QImage bild = t.viewport()->grab(zelle).toImage();
  const QRect umMarke =
      marke.translated(g->cverwenden->pos() - zelle.topLeft()).adjusted(-2, -2, 2, 2);
  std::set<QRgb> farben;
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x)
      if (!umMarke.contains(x, y)) farben.insert(bild.pixel(x, y));
  EXPECT_EQ(farben.size(), 1u);
  g->hide();
}

TEST_F(DialogeImFenstersystem, StartbildZeigtSeineTexteGanz) {
  Tbmpdialog* splash = Bmpdialog();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(Gezeigt(*splash));
  // Its texts stand on the picture as labels, each inside it.
  std::vector<std::string> texte;
  for (const QLabel* l : splash->Bild->findChildren<QLabel*>()) {
    texte.push_back(l->text().toStdString());
    EXPECT_TRUE(splash->Bild->rect().contains(l->geometry())) << l->text().toStdString();
  }
  EXPECT_EQ(texte, (std::vector<std::string>{
                       Programmtitel, "Modellbildung und Animation für den Physikunterricht"}));
  EXPECT_EQ(qubtest::clippedTexts(*splash), std::vector<std::string>{});
  // The picture whole inside the bevel and its one pixel of room, from the window's origin.
  const QRect bild(splash->Bild->mapTo(splash, QPoint(0, 0)), splash->Bild->size());
  EXPECT_EQ(bild, QRect(4, 4, kSplashBreite, kSplashHoehe))
      << bild.x() << "," << bild.y() << " " << bild.width() << "x" << bild.height();
  const QWidget* panel = splash->Bild->parentWidget();
  EXPECT_TRUE(panel->contentsRect().contains(splash->Bild->geometry()));
  EXPECT_EQ(QRect(QPoint(0, 0), panel->size()), splash->rect());
  splash->hide();
}

// Waits until the window manager shows `w` framed with its frame's top left at `ort`, and Qt has
// heard of that frame, as before a user's next command: a report of the manager's that Qt reads
// only later would land among the program's next requests.
void Gerahmt(const QWidget& w, const QPoint& ort) {
  const auto id = static_cast<std::uint32_t>(w.winId());
  qubtest::XWindow x;
  EXPECT_TRUE(qubtest::waitFor([&] {
    x = qubtest::managedWindow(id);
    return x.viewable && !x.frame.isNull() && x.outer().topLeft() == ort &&
           w.geometry() == x.client;
  })) << x.outer().x()
      << "," << x.outer().y() << ", Qt has the client area at " << w.geometry().x() << ","
      << w.geometry().y();
}

// Waits until the window manager shows the dialog `d` and Qt has heard so: it has heard by then
// what the manager did before, as when a user's click on the dialog arrives.
bool Gesehen(const QWidget& d) {
  const auto id = static_cast<std::uint32_t>(d.winId());
  return qubtest::waitFor(
      [&] { return qubtest::managedWindow(id).viewable && d.windowHandle()->isExposed(); });
}

// The frames' places and sizes, for a message.
std::string Orte(const std::vector<QRect>& rahmen) {
  std::string text;
  for (const QRect& r : rahmen)
    text += std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
            "x" + std::to_string(r.height()) + " ";
  return text;
}

// The load-order question: the main window is never seen elsewhere meanwhile, and its end is not
// the program's.
TEST_F(DialogeImFenstersystem, HauptfensterWartetAufDieLadefrageUnsichtbar) {
  struct Fall {
    const char* was;
    QPoint vorher;   // where the window is
    QPoint projekt;  // where a project puts it just before the question, if anywhere
  };
  const QPoint frei = qubtest::workArea().topLeft();
  const Fall faelle[] = {
      {"where it is", frei + QPoint(150, 90), {}},
      {"where a project has just put it", frei + QPoint(60, 40), frei + QPoint(210, 130)},
  };
  // Framed where its first activation put it before it is moved.
  const auto id = static_cast<std::uint32_t>(form_->winId());
  ASSERT_TRUE(qubtest::waitFor([&] {
    const qubtest::XWindow x = qubtest::managedWindow(id);
    return x.viewable && !x.frame.isNull() && x.outer() == form_->frameGeometry();
  }));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // As the program moves a shown window (by its frame, whatever Qt has seen of it).
    platform::ui::setNormalGeometry(*form_, f.vorher, form_->size());
    Gerahmt(*form_, f.vorher);
    const QPoint ort = f.projekt.isNull() ? f.vorher : f.projekt;
    qubtest::FrameLog log;
    bool gefragt = false;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      Twas_zuerst_ladenform* d = WasZuerstLadenForm();
      if (!d || !d->isVisible()) return;
      warten.stop();
      gefragt = true;
      EXPECT_TRUE(Gesehen(*d));
      EXPECT_FALSE(qubtest::serverWindow(id).viewable);
      d->bwirkon_zuerst_laden->click();
    });
    warten.start();
    bool letztesFensterZu = false;
    const QMetaObject::Connection zu = QObject::connect(qApp, &QGuiApplication::lastWindowClosed,
                                                        [&] { letztesFensterZu = true; });
    if (!f.projekt.isNull()) platform::ui::setNormalGeometry(*form_, f.projekt, form_->size());
    EXPECT_EQ(WasZuerstLadenFragen("/p/pendel.prj"), 2);
    QObject::disconnect(zu);
    EXPECT_TRUE(gefragt);
    EXPECT_FALSE(letztesFensterZu);
    EXPECT_TRUE(form_->isVisible());
    Gerahmt(*form_, ort);
    const std::vector<QRect> gezeigt = log.shown(id);
    EXPECT_FALSE(gezeigt.empty());
    for (const QRect& r : gezeigt) EXPECT_EQ(r.topLeft(), ort) << Orte(gezeigt);
  }
}

// The main window started as the program starts it, with the splash screen or without ("/S"),
// inside the application's own event loop.
class StartMitSplash : public ::testing::Test {
 protected:
  void TearDown() override { Beenden(); }

  // `waehrend` runs once while the splash shows, then the splash ends.
  void Starten(bool splash, const std::function<void(Tbmpdialog&)>& waehrend = {}) {
    umgebung_ = std::make_unique<qubtest::Hauptfensterumgebung>();
    AnimationselementGlobaleZuruecksetzen();
    Aufrufparameter.argumente =
        splash ? std::vector<std::string>{} : std::vector<std::string>{"/S"};
    form_ = std::make_unique<Tqubraform>();
    ProgrammteileAnbinden(*form_);
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      Tbmpdialog* d = Bmpdialog();
      if (!d || !d->isVisible()) return;
      warten.stop();
      if (waehrend) waehrend(*d);
      d->Timer1->start(0);
    });
    if (splash) warten.start();
    // The splash's end is no window's end that ends the program.
    bool letztesFensterZu = false;
    const QMetaObject::Connection zu = QObject::connect(qApp, &QGuiApplication::lastWindowClosed,
                                                        [&] { letztesFensterZu = true; });
    QTimer::singleShot(0, [&] {
      form_->show();
      EXPECT_TRUE(qubtest::waitFor(
          [&] { return form_->ErsteAktivierungErledigt && !form_->SplashLaeuft; }));
      QApplication::exit(7);
    });
    EXPECT_EQ(QApplication::exec(), 7);
    QObject::disconnect(zu);
    EXPECT_FALSE(letztesFensterZu);
  }

  void Beenden() {
    if (form_) form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    AnimationselementGlobaleZuruecksetzen();
    umgebung_.reset();
    resetProgramState();
  }

  // The main window's outer frame once the window manager has framed it on the screen where Qt
  // has it.
  QRect Rahmen() {
    const auto id = static_cast<std::uint32_t>(form_->winId());
    qubtest::XWindow x;
    EXPECT_TRUE(qubtest::waitFor([&] {
      x = qubtest::managedWindow(id);
      return x.id != 0 && !x.frame.isNull() && x.outer() == form_->frameGeometry() &&
             qubtest::workArea().contains(x.outer().topLeft());
    }));
    return x.outer();
  }

  // Waits until the window manager shows the splash: it has dealt with the main window by then,
  // and the program has heard what it did.
  static void SplashGezeigt(Tbmpdialog& d) { EXPECT_TRUE(Gesehen(d)); }

  std::unique_ptr<qubtest::Hauptfensterumgebung> umgebung_;
  std::unique_ptr<Tqubraform> form_;
};

TEST_F(StartMitSplash, HauptfensterWartetUnsichtbarUndKommtAnSeinenOrt) {
  Starten(false);
  const QPoint ohneSplash = Rahmen().topLeft();
  Beenden();

  const QRect bildschirm = QGuiApplication::primaryScreen()->geometry();
  Starten(true, [&](Tbmpdialog& d) {
    SplashGezeigt(d);
    const qubtest::XWindow x = qubtest::serverWindow(static_cast<std::uint32_t>(form_->winId()));
    EXPECT_FALSE(x.viewable && x.outer().intersects(bildschirm))
        << x.outer().x() << "," << x.outer().y() << " " << x.outer().width() << "x"
        << x.outer().height();
  });
  EXPECT_EQ(Rahmen().topLeft(), ohneSplash);
}

// The first showing is at the centred place already, with the splash screen or without: never
// where a window manager would put a window waiting off the screen.
TEST_F(StartMitSplash, HauptfensterZeigtSichZuerstMittig) {
  for (const bool splash : {false, true}) {
    SCOPED_TRACE(splash);
    qubtest::FrameLog log;
    // The splash ends once it shows: the window manager has withdrawn the main window by then.
    Starten(splash, SplashGezeigt);
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint mitte(frei.left() + (frei.width() - form_->width()) / 2,
                       frei.top() + (frei.height() - form_->height()) / 2);
    EXPECT_EQ(Rahmen().topLeft(), mitte);
    const std::vector<QRect> gezeigt = log.shown(static_cast<std::uint32_t>(form_->winId()));
    EXPECT_FALSE(gezeigt.empty());
    for (const QRect& r : gezeigt) EXPECT_EQ(r.topLeft(), mitte) << Orte(gezeigt);
    Beenden();
  }
}

}  // namespace
}  // namespace qubra
