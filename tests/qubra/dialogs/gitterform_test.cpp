// "Gitter-Eigenschaften" on a headless main window with two output windows, opened by its menu
// item: every control acts at once, the windows redraw only while the grid is shown, "OK" keeps
// and "Abbruch" restores the five values, damaged values are shown and mended on the first
// change, and the dialog centres itself only the first time.
#include "qubra/dialogs/gitterform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <limits>

#include "platform/ui/commondialogs.h"
#include "qubra/base/gitter.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/frame/spinedit.h"
#include "tests/qubra/output/geditfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

// The 32-bit extremes: case "y" types kMax, and the damaged grids store both extremes, so the
// origin fields must hold the whole int32 range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The colour dialog returns this colour, and the grid then has no selected cell, so its index is
// -1.
constexpr TFarbe kAndere = RGBFarbe(12, 34, 56);  // none of the 16

// An output window that counts its redraws.
class Neuzeichenfenster : public Tgedit {
 public:
  using Tgedit::Tgedit;
  // Counts calls to Neuzeichnen since the last reset; Oeffnen sets it to 0 at each opening.
  int neu = 0;
  void Neuzeichnen() override {
    ++neu;
    Tgedit::Neuzeichnen();
  }
};

// True only when all six fields shown here match; used after each action and after OK or Abbruch.
bool GleichesGitter(const TGitter& a, const TGitter& b) {
  return a.Anzeigen == b.Anzeigen && a.VorElementen == b.VorElementen && a.Weite == b.Weite &&
         a.UrsprungX == b.UrsprungX && a.UrsprungY == b.UrsprungY && a.Farbe == b.Farbe;
}

// The user replaces a spin edit's text at once (a paste over the selection): one change.
void Tippen(SpinEdit* s, const QString& text) { s->edit()->setText(text); }

class Gitterform : public qubtest::Geditfixture {
 protected:
  // The grid goes back to its defaults and queued colour answers are dropped before the dialogs
  // are bound to the form; both counting windows are shown and their events handled before any
  // test opens the dialog.
  void SetUp() override {
    Geditfixture::SetUp();
    GitterZuruecksetzen();
    ui::CommonDialogScript::clear();
    FarbdialogAnlegen(*form);
    GitterformAnbinden(*form);
    for (auto*& f : fenster_) {
      f = new Neuzeichenfenster(*form);
      f->parentWidget()->show();
    }
    QApplication::processEvents();
  }
  void TearDown() override {
    ui::CommonDialogScript::clear();
    Geditfixture::TearDown();
    // Resetting the grid after the fixture's teardown means the next test starts from the
    // defaults, whatever this test left behind.
    GitterZuruecksetzen();
  }

  // Opens the dialog by its item, does `tun` in it and ends it with OK or "Abbruch"; the counts
  // of redraws start at the opening.
  void Oeffnen(const std::function<void(Tgitterform&)>& tun, bool ok) {
    for (Neuzeichenfenster* f : fenster_) f->neu = 0;
    bool getan = false;
    // A zero-interval timer fires whenever an event loop runs, including the loop of the dialog
    // opened by trigger below; it polls until the dialog is visible, then acts once.
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      Tgitterform* d = qubra::Gitterform();
      if (!d || !d->isVisible()) return;
      // Stopping first keeps a later tick from running tun a second time.
      warten.stop();
      tun(*d);
      (ok ? d->bok : d->babbruch)->click();
      getan = true;
    });
    warten.start();
    QAction* a = form->Menueleiste->Aktion("mGitterEigenschaften");
    // A missing or disabled menu item ends Oeffnen here, before anything is triggered.
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    // The checks rely on trigger returning only after the dialog has ended; a false getan means
    // the timer never found the dialog visible.
    EXPECT_TRUE(getan);
    EXPECT_FALSE(qubra::Gitterform()->isVisible());
  }
  void NeuPruefen(int erwartet) {
    for (Neuzeichenfenster* f : fenster_) EXPECT_EQ(f->neu, erwartet);
  }

  Neuzeichenfenster* fenster_[2] = {};
};

TEST_F(Gitterform, JedesElementWirktSofort) {
  struct Fall {
    const char* name;
    std::function<void(Tgitterform&)> tun;
    // Applies the case's change to a copy of the grid; an empty function means the grid must stay
    // as it was.
    std::function<void(TGitter&)> erwartet;  // the change in the grid
  };
  const Fall faelle[] = {
      {"x", [](Tgitterform& d) { Tippen(d.egitterursprungx, "-17"); },
       [](TGitter& g) { g.UrsprungX = -17; }},
      {"y", [](Tgitterform& d) { Tippen(d.egitterursprungy, "2147483647"); },
       [](TGitter& g) { g.UrsprungY = kMax; }},
      {"Weite", [](Tgitterform& d) { Tippen(d.egitterweite, "25"); },
       [](TGitter& g) { g.Weite = 25; }},
      {"Weite 1 wird 2",
       [](Tgitterform& d) {
         // The old text is selected and "1" is typed over it; the field keeps showing 1 while the
         // grid receives width 2.
         d.egitterweite->edit()->selectAll();
         QTest::keyClicks(d.egitterweite->edit(), "1");
         EXPECT_EQ(d.egitterweite->edit()->text(), "1");
       },
       [](TGitter& g) { g.Weite = 2; }},
      {"hinter den Elementen", [](Tgitterform& d) { d.rhinterallenelementen->click(); },
       [](TGitter& g) { g.VorElementen = false; }},
      {"Farbfeld",
       [](Tgitterform& d) {
         // A left click at the centre of cell 9 chooses that cell, so the grid takes
         // Standardfarben[9].
         QTest::mouseClick(d.cgfarbe, Qt::LeftButton, {}, d.cgfarbe->cellRect(9).center());
       },
       [](TGitter& g) { g.Farbe = Standardfarben[9]; }},
      {"Andere Farbe",
       [](Tgitterform& d) {
         // The scripted colour dialog returns the queued answer when "Andere Farbe" opens it.
         ui::CommonDialogScript::queueColor(kAndere);
         d.banderefarbe->click();
         EXPECT_EQ(Farbdialog()->windowTitle(), QStringLiteral("Gitterfarbe auswählen"));
         EXPECT_EQ(d.cgfarbe->selectedIndex(), -1);
       },
       [](TGitter& g) { g.Farbe = kAndere; }},
      {"Andere Farbe abgebrochen",
       [](Tgitterform& d) {
         // An empty answer stands for a cancelled colour dialog, so the grid keeps its colour.
         ui::CommonDialogScript::queueColor(std::nullopt);
         d.banderefarbe->click();
       },
       [](TGitter&) {}},
  };
  // Each case runs with the grid shown and with it hidden, because only a shown grid may redraw.
  for (const bool angezeigt : {true, false}) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::string(f.name) + (angezeigt ? " gezeigt" : " verborgen"));
      GitterZuruecksetzen();
      Gitter.Anzeigen = angezeigt;
      TGitter erwartet = Gitter;
      f.erwartet(erwartet);
      // False only for the cancelled colour, which expects no redraw even while the grid is shown.
      const bool aenderung = !GleichesGitter(erwartet, Gitter);
      Oeffnen(
          [&](Tgitterform& d) {
            f.tun(d);
            EXPECT_TRUE(GleichesGitter(Gitter, erwartet));
            // A real change to a shown grid gives exactly one redraw per window; otherwise there
            // are none.
            NeuPruefen(angezeigt && aenderung ? 1 : 0);
            // The text colour of the "Andere Farbe" button follows the grid colour, compared by
            // its red, green and blue parts.
            const QColor knopf = d.banderefarbe->palette().color(QPalette::ButtonText);
            EXPECT_EQ(RGBFarbe(knopf.red(), knopf.green(), knopf.blue()), erwartet.Farbe);
          },
          true);
      // "OK" keeps what the controls set and redraws nothing more.
      EXPECT_TRUE(GleichesGitter(Gitter, erwartet));
      NeuPruefen(angezeigt && aenderung ? 1 : 0);
    }
  }
}

TEST_F(Gitterform, AbbruchStelltDieFuenfWerteWiederHer) {
  for (const bool angezeigt : {true, false}) {
    SCOPED_TRACE(angezeigt);
    Gitter = {angezeigt, true, 30, 5, -6, RGBFarbe(1, 2, 3)};
    const TGitter vorher = Gitter;
    Oeffnen(
        [](Tgitterform& d) {
          Tippen(d.egitterursprungx, "100");
          Tippen(d.egitterursprungy, "200");
          Tippen(d.egitterweite, "40");
          d.rhinterallenelementen->click();
          QTest::mouseClick(d.cgfarbe, Qt::LeftButton, {}, d.cgfarbe->cellRect(3).center());
          // The width is written before Abbruch, so the cancel has live changes to undo.
          EXPECT_EQ(Gitter.Weite, 40);
        },
        false);
    EXPECT_TRUE(GleichesGitter(Gitter, vorher));
    // Every change and the cancel redraw, each once, only while the grid is shown.
    NeuPruefen(angezeigt ? 6 : 0);
  }
}

TEST_F(Gitterform, BeschaedigteWerteWerdenGezeigtUndBeimErstenAendernRepariert) {
  struct Fall {
    const char* name;
    TGitter gitter;
  };
  const Fall faelle[] = {
      {"Weite 0", {true, true, 0, kMin, kMax, static_cast<TFarbe>(0x05FF0000)}},
      {"Weite -5", {false, false, -5, kMax, kMin, FarbeSchwarz}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Gitter = f.gitter;
    Oeffnen(
        [&](Tgitterform& d) {
          // A stored width of 0 or -5 shows as 2, while the origins show even the int32 extremes
          // unchanged.
          EXPECT_EQ(d.egitterweite->value(), 2);
          EXPECT_EQ(d.egitterursprungx->value(), f.gitter.UrsprungX);
          EXPECT_EQ(d.egitterursprungy->value(), f.gitter.UrsprungY);
          EXPECT_EQ(d.rvorallenelementen->isChecked(), f.gitter.VorElementen);
          EXPECT_EQ(d.cgfarbe->selectedIndex(), ColorGrid::indexOf(f.gitter.Farbe));
          // Showing changes nothing.
          EXPECT_TRUE(GleichesGitter(Gitter, f.gitter));
          NeuPruefen(0);
          (f.gitter.VorElementen ? d.rhinterallenelementen : d.rvorallenelementen)->click();
          // The first change, here a radio button, mends the width to 2 while the origins stay as
          // stored.
          EXPECT_EQ(Gitter.Weite, 2);
          EXPECT_EQ(Gitter.UrsprungX, f.gitter.UrsprungX);
        },
        false);
    EXPECT_TRUE(GleichesGitter(Gitter, f.gitter));
  }
}

TEST_F(Gitterform, ZentriertSichNurBeimErstenMal) {
  form->move(100, 80);
  QPoint erst;
  Oeffnen(
      [&](Tgitterform& d) {
        const QRect h = form->frameGeometry(), g = d.frameGeometry();
        // Centring uses integer halves: for example, a main window 600 wide at x 100 and a dialog
        // 301 wide give a left edge of 100 + 299 / 2 = 249.
        EXPECT_EQ(g.left(), h.left() + (h.width() - g.width()) / 2);
        EXPECT_EQ(g.top(), h.top() + (h.height() - g.height()) / 2);
        erst = g.topLeft();
      },
      true);
  // The main window moves before the second opening, so the check shows the dialog keeps its first
  // position.
  form->move(300, 200);
  Oeffnen([&](Tgitterform& d) { EXPECT_EQ(d.frameGeometry().topLeft(), erst); }, true);
}

}  // namespace
}  // namespace qubra
