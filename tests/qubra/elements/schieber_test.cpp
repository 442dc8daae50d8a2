/*
 * Tests the slider element TSchieber together with its TScrollvar bar, which is parented to a test
 * window. Each fixture test creates sliders through Neu, which adds them to the window's element
 * list. The tests then draw into an 800x600 image, or call dialog, clone and free methods, and
 * check fields, bar geometry, value texts and change callbacks. SetUp clears the global state and
 * the change handler before every test, so nothing carries over from an earlier test.
 */
#include "qubra/elements/schieber.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// A window that can parent the controls.
class Widgetfenster : public QWidget, public TFensterattrappe {};

class Schieber : public ::testing::Test {
 protected:
  // Schieberaenderung is global, so a handler left by an earlier test would otherwise fire here;
  // the image is filled white so each test starts from a blank canvas.
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    Schieberaenderung = nullptr;
    fenster.resize(800, 600);
    bild.fill(gdi::toQRgb(FarbeWeiss));
  }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  // The element is added to the window's list, and AlleFreigeben on that list frees it together
  // with its bar (see ElementGibtSeineLeisteFrei). Variable is set to "x" so that labels and
  // copies have a known name.
  TSchieber* Neu(std::int16_t untertyp, TPunkt p1, TPunkt p2, bool mitLeiste = true) {
    auto* e = new TSchieber(p1, p2, FarbeSchwarz, FarbeWeiss, false, &fenster, untertyp, mitLeiste);
    e->Variable = "x";
    fenster.liste.Hinzufuegen(e);
    return e;
  }

  Widgetfenster fenster;
  QImage bild{800, 600, QImage::Format_RGB32};
  // The device context is declared after bild because members are built in declaration order, so
  // the image it draws into already exists.
  gdi::DeviceContext dc{bild};
};

TEST_F(Schieber, NeuerSchieber) {
  TSchieber* s = Neu(utSchieber, {10, 10}, {160, 67});
  EXPECT_EQ(s->Minimum, 0);
  EXPECT_EQ(s->Maximum, 10);
  EXPECT_EQ(s->Stufen, 100);
  EXPECT_EQ(s->Linear, 1);
  ASSERT_TRUE(s->Leiste);
  EXPECT_EQ(s->Leiste->minimum(), 0);
  EXPECT_EQ(s->Leiste->maximum(), 100);
  EXPECT_FALSE(s->Leiste->isVisibleTo(&fenster));
  EXPECT_EQ(s->Leiste->parentWidget(), &fenster);
  EXPECT_EQ(s->Leiste->Schieberelement, s);
  EXPECT_EQ(s->StellungAusLeiste(), 0);
  // With no display name, the label is Variable + WertText(0) + Einheit: "x" + ": 0 " with an
  // empty unit gives "x: 0 ".
  EXPECT_EQ(s->Anzeigename.empty() ? s->Variable + s->WertText(0) + s->Einheit : "", "x: 0 ");
}

TEST_F(Schieber, MasseDesWaagerechtenSchiebers) {
  TSchieber* s = Neu(utSchieber, {10, 40}, {160, 97});
  s->Zeichnen(dc);
  EXPECT_EQ(s->Schriftgroesse, 15);
  EXPECT_EQ(s->Beschriftungshoehe, 15);
  // The bar starts 21 pixels below P1.y, so 40 + 21 = 61, which is the top edge checked in the
  // geometry on the next lines.
  EXPECT_EQ(s->LeisteOben, 40 + 21);
  EXPECT_EQ(s->LeisteHoehe, 15);
  EXPECT_EQ(s->Leiste->geometry(), QRect(s->LeisteLinks, 61, s->LeisteBreite, 15));
  EXPECT_TRUE(s->Leiste->isVisibleTo(&fenster));
}

TEST_F(Schieber, ZeichnenKuerztDieNamenAufZwanzigZeichen) {
  struct Fall {
    const char* name;
    const char* gekuerzt;
  };
  const Fall faelle[] = {
      {"", ""},
      {"kurz", "kurz"},
      {"genau_zwanzig_Zeiche", "genau_zwanzig_Zeiche"},
      {"einundzwanzig_Zeichen", "einundzwanzig_Zeiche"},
      // Umlauts count as one character each, though two bytes.
      {"Größe_über_Maß", "Größe_über_Maß"},
      {"ÄÜÖäüöÄÜÖäüöÄÜÖäüöÄÜÖä", "ÄÜÖäüöÄÜÖäüöÄÜÖäüöÄÜ"},
  };
  // A fresh slider is used per case so that truncation from one case cannot affect the next; the
  // limit counts characters, not UTF-8 bytes.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TSchieber* s = Neu(utSchieber, {10, 40}, {160, 97});
    s->Variable = s->Anzeigename = s->Anzeigename2 = f.name;
    s->Zeichnen(dc);
    EXPECT_EQ(s->Variable, f.gekuerzt);
    EXPECT_EQ(s->Anzeigename, f.gekuerzt);
    EXPECT_EQ(s->Anzeigename2, f.gekuerzt);
  }
}

TEST_F(Schieber, Mindesthoehen) {
  TSchieber* w = Neu(utSchieber, {10, 10}, {160, 20});
  w->Anzeigename2 = "zwei";
  w->Zeichnen(dc);
  // Drawing grows a slider that is too flat: a horizontal one with a second name becomes 66 pixels
  // high, and a vertical one becomes 90 plus the label height.
  EXPECT_EQ(w->P2.y - w->P1.y, 66);
  TSchieber* v = Neu(utSchieber, {300, 10}, {340, 20});
  v->Horizontal = 0;
  v->Anzeigename2 = "zwei";
  v->Zeichnen(dc);
  EXPECT_EQ(v->P2.y - v->P1.y, 90 + v->Beschriftungshoehe);
}

TEST_F(Schieber, Werte) {
  struct Fall {
    std::int16_t untertyp;
    double minimum, maximum;
    std::int16_t stufen;
    std::uint8_t linear;
    std::int32_t stellung;
    const char* text;
  };
  // In the non-linear case with limits 1 and 100, position 50 of 100 steps gives 10, which is the
  // geometric middle: 1 * (100/1)^0.5.
  const Fall faelle[] = {
      {utSchieber, 0, 10, 100, 1, 0, ": 0 "},
      {utSchieber, 0, 10, 100, 1, 50, ": 5 "},
      {utSchieber, 1, 100, 100, 0, 50, ": 10 "},
      // Without two non-zero limits of one sign the scale is linear.
      {utSchieber, 0, 100, 100, 0, 50, ": 50 "},
      {utSchieber, -1, 100, 100, 0, 100, ": 100 "},
      // Fewer than one step count as one.
      {utSchieber, 0, 10, 0, 1, 1, ": 10 "},
      {utSchieber, 0, 10, -5, 1, 1, ": 10 "},
      {utSchalter, 0, 1, 1, 1, 0, ": 0"},
      {utSchalter, 0, 1, 1, 1, 1, ": 1"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    // The slider has no parent and no bar, so WertText depends only on the four fields set below.
    TSchieber s({0, 0}, {150, 57}, FarbeSchwarz, FarbeWeiss, false, nullptr, f.untertyp, false);
    s.Minimum = f.minimum;
    s.Maximum = f.maximum;
    s.Stufen = f.stufen;
    s.Linear = f.linear;
    EXPECT_EQ(s.WertText(f.stellung), f.text);
  }
}

TEST_F(Schieber, SenkrechtObenIstMaximum) {
  TSchieber* s = Neu(utSchieber, {10, 10}, {40, 200});
  s->Horizontal = 0;
  // Rebuilds the bar with a vertical orientation. Bar value 0 is its top, which maps to Stellung =
  // Stufen and therefore to the maximum value 10.
  SchieberleisteEinrichten(s->Leiste, &fenster, s, utSchieber, 0, 15, 16, 20, 150);
  s->Leiste->setValue(0);
  s->Zeichnen(dc);
  EXPECT_EQ(s->Stellung, s->Stufen);
  EXPECT_EQ(s->WertAusLeiste(), 10);
  EXPECT_EQ(s->Leiste->orientation(), Qt::Vertical);
}

TEST_F(Schieber, Endbeschriftungen) {
  TSchieber* taster = Neu(utTaster, {10, 10}, {160, 67});
  EXPECT_EQ(taster->Endbeschriftungen(), std::make_pair(std::string("*0*"), std::string("1")));
  taster->GrundstellungLinks = 0;
  EXPECT_EQ(taster->Endbeschriftungen(), std::make_pair(std::string("0"), std::string("*1*")));
  TSchieber* schieber = Neu(utSchieber, {10, 10}, {160, 67});
  schieber->Minimum = -2.5;
  EXPECT_EQ(schieber->Endbeschriftungen(), std::make_pair(std::string("-2.5"), std::string("10")));
  // Switch and push button: one step from end to end.
  EXPECT_EQ(taster->Leiste->maximum(), 1);
  // On the 0..1 bar of a push button, single step and large change are both 100, so any step goes
  // straight from one end to the other.
  EXPECT_EQ(taster->Leiste->singleStep(), 100);
  EXPECT_EQ(taster->Leiste->LargeChange(), 100);
}

TEST_F(Schieber, DrehungTauschtBreiteUndHoehe) {
  TSchieber* s = Neu(utSchieber, {100, 10}, {250, 67});
  s->Zeichnen(dc);
  const std::int32_t breite = s->LeisteBreite, hoehe = s->LeisteHoehe;
  s->Leiste->setValue(30);
  s->Horizontal = 0;
  // Turning the slider upright swaps the bar's width and height. Bar value 30 becomes Stellung 70,
  // because the vertical bar counts from the top (100 - 30).
  s->DialogUebernehmen(1);
  EXPECT_EQ(s->LeisteBreite, hoehe);
  EXPECT_EQ(s->LeisteHoehe, breite);
  EXPECT_EQ(s->Stellung, 70);
  EXPECT_EQ(s->Leiste->orientation(), Qt::Vertical);
  EXPECT_TRUE(s->Leiste->isVisibleTo(&fenster));
}

TEST_F(Schieber, TasterZeigtNachOkSeineGrundstellung) {
  TSchieber* s = Neu(utTaster, {10, 10}, {160, 67});
  s->GrundstellungLinks = 0;
  s->DialogUebernehmen(1);
  // A basic position of 0 puts the bar at 1 and a basic position of 1 puts it at 0, so the bar is
  // inverted relative to the field.
  EXPECT_EQ(s->Leiste->value(), 1);
  s->GrundstellungLinks = 1;
  s->DialogUebernehmen(1);
  EXPECT_EQ(s->Leiste->value(), 0);
}

TEST_F(Schieber, KopieBehaeltBereichUndStellung) {
  TSchieber* s = Neu(utSchieber, {10, 10}, {160, 67});
  s->Leiste->setRange(0, 40);
  s->Leiste->setValue(25);
  s->Anzeigename2 = "b";
  auto kopie = s->Klonen();
  auto* k = dynamic_cast<TSchieber*>(kopie.get());
  ASSERT_NE(k, nullptr);
  // The copy has no bar of its own; the bar's range and position are kept in LeisteMin, LeisteMax
  // and LeistePosition instead.
  EXPECT_FALSE(k->Leiste);
  EXPECT_EQ(k->LeisteMin, 0);
  EXPECT_EQ(k->LeisteMax, 40);
  EXPECT_EQ(k->LeistePosition, 25);
  EXPECT_EQ(k->Variable, "x");
  EXPECT_EQ(k->Anzeigename2, "b");
  // A copy of the copy takes the kept fields.
  auto zweite = k->Klonen();
  EXPECT_EQ(dynamic_cast<TSchieber*>(zweite.get())->LeistePosition, 25);
}

TEST_F(Schieber, ElementGibtSeineLeisteFrei) {
  TSchieber* s = Neu(utSchalter, {10, 10}, {160, 67});
  // QPointer turns null when its QObject is deleted, so this checks that freeing the list destroys
  // the bar as well.
  QPointer<TScrollvar> leiste = s->Leiste;
  fenster.liste.AlleFreigeben();
  EXPECT_TRUE(leiste.isNull());
}

TEST_F(Schieber, AenderungenRufenDenHandler) {
  TSchieber* s = Neu(utSchieber, {10, 10}, {160, 67});
  int laeufe = 0;
  Schieberaenderung = [&](TScrollvar& l) {
    EXPECT_EQ(l.Schieberelement, s);
    ++laeufe;
  };
  s->Leiste->setValue(40);
  EXPECT_EQ(laeufe, 1);
  // Setting the same value a second time causes no change, so the handler does not run.
  s->Leiste->setValue(40);
  EXPECT_EQ(laeufe, 1);
  // A maximum below the position clamps it.
  s->Leiste->setMaximum(20);
  EXPECT_EQ(s->Leiste->value(), 20);
  EXPECT_EQ(laeufe, 2);
  // The handler captures locals by reference, so it is cleared before they go out of scope.
  Schieberaenderung = nullptr;
}

}  // namespace
}  // namespace qubra
