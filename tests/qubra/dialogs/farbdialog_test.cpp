// The colour dialog on its real widgets (offscreen): picking in the two fields with the mouse,
// the cross-hair, typing, the presets, the OK button's state across uses, the two pictures, the
// centring on the main window and the scripted answer the callers' tests use.
#include "qubra/dialogs/farbdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/spinedit.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// The main window as the dialog sees it: only its place matters.
class Hauptfenster : public THauptfenster {
 public:
  // Only the pure virtual members are given bodies; none of them matter to the dialog, and Lauf
  // aborts the process so that any call to it ends the test at once.
  QMdiArea* mdiArea() const override { return nullptr; }
  void MenueleisteAufbauen(std::uint8_t) override {}
  void UpdateMenuItems(QObject*) override {}
  TLaufsteuerung& Lauf() override { std::abort(); }
  std::vector<TAusgabefensterAblauf*> AblaufFenster() const override { return {}; }
  void mErneutstartenClick() override {}
  void FormKeyDown(QKeyEvent*) override {}
  void FormKeyPress(const QString&) override {}
  void FormKeyUp(QKeyEvent*) override {}
};

// The cross-hair around a pick at the centre 'o' ('#' black), as a 3 pixels wide pen draws its
// four strokes.
const std::vector<std::string> kFadenkreuz = {
    // clang-format off
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".....................",
    ".....................",
    "#######.......#######",
    "#######..o....#######",
    "#######.......#######",
    ".....................",
    ".....................",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    ".........###.........",
    // clang-format on
};
// Column and row of the 'o' in kFadenkreuz: row 10 is "#######..o....#######", whose 'o' sits at
// index 9.
constexpr int kKreuzMitteX = 9;
constexpr int kKreuzMitteY = 10;

class Farbdialog : public ::testing::Test {
 public:  // the case tables drive the fixture
  // The script is switched off so that ShowModal runs the real dialog; the main window is placed
  // and shown before the dialog is made on it, and d does not own the dialog.
  void SetUp() override {
    platform::ui::Script::deactivate();
    form = std::make_unique<Hauptfenster>();
    form->setGeometry(100, 50, 630, 400);
    form->show();
    d = &FarbdialogAnlegen(*form);
  }
  // The main window goes first, so the check that the dialog's global is null proves the dialog
  // went with it; the scripts are then cleared for the next test.
  void TearDown() override {
    form.reset();
    EXPECT_EQ(qubra::Farbdialog(), nullptr);  // the dialog went with the main window
    platform::ui::Script::deactivate();
    platform::ui::CommonDialogScript::clear();
  }

  // The colour is set before show so that showing reads it into the fields; processEvents lets the
  // show and its painting finish before the test looks.
  void Zeigen(TFarbe farbe) {
    d->GewaehlteFarbe = farbe;
    d->show();
    QApplication::processEvents();
  }
  // The event carries the local point and its global mapping; `knopf` is the button that changed
  // and `gehalten` the buttons held after it. sendEvent delivers it at once, so the dialog's state
  // has changed when this returns.
  static void Maus(QWidget* w, QEvent::Type art, QPoint p, Qt::MouseButton knopf,
                   Qt::MouseButtons gehalten) {
    QMouseEvent e(art, QPointF(p), QPointF(w->mapToGlobal(p)), knopf, gehalten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A press holds the button; the release leaves no button held.
  static void Klick(QWidget* w, QPoint p, Qt::MouseButton knopf = Qt::LeftButton) {
    Maus(w, QEvent::MouseButtonPress, p, knopf, knopf);
    Maus(w, QEvent::MouseButtonRelease, p, knopf, Qt::NoButton);
  }
  // Select all and Delete empty the field first, so the typed text replaces the old value instead
  // of being added to it.
  static void Tippen(SpinEdit* feld, const char* text) {
    feld->setFocus();
    feld->edit()->selectAll();
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClicks(feld, QString::fromLatin1(text));
  }
  // The picture with the cross-hair of a pick at (x, y), cut at the picture's edges.
  static QImage MitFadenkreuz(QImage bild, int x, int y) {
    for (int r = 0; r < static_cast<int>(kFadenkreuz.size()); ++r)
      for (int s = 0; s < static_cast<int>(kFadenkreuz[r].size()); ++s) {
        // Template cell (s, r) lands at the pick minus the centre; for a pick at (174, 50), column
        // s = 20 gives px = 174 + 20 - 9 = 185, outside a 175 wide picture, so it is skipped.
        const int px = x + s - kKreuzMitteX;
        const int py = y + r - kKreuzMitteY;
        if (kFadenkreuz[r][s] == '#' && bild.rect().contains(px, py))
          bild.setPixel(px, py, qRgb(0, 0, 0));
      }
    return bild;
  }
  // The pixel at (36, 16) of farbauswahl is read as the colour the sample shows.
  TFarbe Feldchen() const { return d->farbauswahl->pixel(36, 16); }
  // Red, green, blue, in that order, as the cases compare them.
  std::vector<int> Drehfelder() const {
    return {d->zrot->value(), d->zgruen->value(), d->zblau->value()};
  }

  // form owns the main window; d is re-pointed at the dialog each case makes.
  std::unique_ptr<Hauptfenster> form;
  TFarbdialog* d = nullptr;
};

// (1, 1, 1) in the grey strip; the colour field never holds it.
const QPoint kFastschwarzImStreifen(1, 5);

// Each case gets a fresh dialog from FarbdialogAnlegen, and the dialog is hidden again after it,
// so no case sees another's state.
TEST_F(Farbdialog, Randfaelle) {
  struct Fall {
    const char* name;
    std::function<void(Farbdialog&)> ablauf;
  };
  const Fall faelle[] = {
      {"Fastschwarz gepickt sperrt OK, die naechste Farbe gibt es frei",
       [](Farbdialog& t) {
         t.Zeigen(FarbeRot);
         EXPECT_TRUE(t.d->bok->isEnabled());
         // Picking the near-black point disables OK; the next pick in the colour field must enable
         // it again.
         Klick(t.d->swfeld, kFastschwarzImStreifen);
         EXPECT_EQ(t.d->GewaehlteFarbe, Fastschwarz);
         EXPECT_FALSE(t.d->bok->isEnabled());
         Klick(t.d->Farbfeld, QPoint(87, 87));
         EXPECT_EQ(t.d->GewaehlteFarbe, gdi::fromQRgb(FarbfeldBild().pixel(87, 87)));
         EXPECT_TRUE(t.d->bok->isEnabled());
       }},
      {"gesperrtes OK bleibt beim naechsten Zeigen, bis gepickt, getippt oder vorgegeben",
       [](Farbdialog& t) {
         // The three ways to release a disabled OK: a pick in the field, typing into green, and
         // preset 3.
         const std::function<void(TFarbdialog&)> freigeben[] = {
             [](TFarbdialog& d) { Klick(d.Farbfeld, QPoint(10, 10)); },
             [](TFarbdialog& d) { Tippen(d.zgruen, "9"); },
             [](TFarbdialog& d) { d.Vorgaben[3]->click(); },
         };
         for (const auto& freigabe : freigeben) {
           t.Zeigen(FarbeRot);
           Klick(t.d->swfeld, kFastschwarzImStreifen);
           t.d->babbruch->click();
           // After the cancel, showing blue fills the spin edits with (0, 0, 255) yet keeps OK
           // disabled, until one of the releases acts.
           t.Zeigen(FarbeBlau);
           EXPECT_FALSE(t.d->bok->isEnabled());
           EXPECT_EQ(t.Drehfelder(), (std::vector<int>{0, 0, 255}));
           freigabe(*t.d);
           EXPECT_TRUE(t.d->bok->isEnabled());
           t.d->babbruch->click();
         }
       }},
      {"300 in Rot liest 255",
       [](Farbdialog& t) {
         t.Zeigen(RGBFarbe(10, 20, 30));
         Tippen(t.d->zrot, "300");
         EXPECT_EQ(t.d->zrot->value(), 255);
         // Red lies in the low byte: 255 + 256 * 20 + 65536 * 30 = 1971455, with the typed 300
         // read as 255.
         EXPECT_EQ(t.d->GewaehlteFarbe, 255u + 256u * 20 + 65536u * 30);
         EXPECT_EQ(t.Feldchen(), RGBFarbe(255, 20, 30));
       }},
      {"Klick am rechten Rand waehlt Spalte 174, das Fadenkreuz endet am Rand",
       [](Farbdialog& t) {
         t.Zeigen(FarbeRot);
         // Column 174 is the last of the 175 wide field, so the right arm of the cross is cut at
         // the edge.
         Klick(t.d->Farbfeld, QPoint(174, 50));
         EXPECT_EQ(t.d->GewaehlteFarbe, gdi::fromQRgb(FarbfeldBild().pixel(174, 50)));
         EXPECT_EQ(t.d->Farbfeld->image(), MitFadenkreuz(FarbfeldBild(), 174, 50));
       }},
      {"Abbruch laesst die Farbe des Aufrufers",
       [](Farbdialog& t) {
         struct Ende {
           QPushButton* TFarbdialog::*knopf;
           int ergebnis;
         };
         // A pointer to member picks the button; "Abbruch" ends with 2, OK with 1.
         for (const Ende ende : {Ende{&TFarbdialog::babbruch, 2}, Ende{&TFarbdialog::bok, 1}}) {
           TFarbe aufrufer = RGBFarbe(1, 2, 3);
           t.d->GewaehlteFarbe = aufrufer;
           // ShowModal blocks until a button ends it, so the zero-delay timer is what clicks
           // inside its event loop.
           QTimer::singleShot(0, t.d, [&] {
             Klick(t.d->Farbfeld, QPoint(87, 20));
             (t.d->*ende.knopf)->click();
           });
           const int ergebnis = t.d->ShowModal();
           EXPECT_EQ(ergebnis, ende.ergebnis);
           // The caller takes the dialog's colour only on result 1, so after a cancel it still
           // holds (1, 2, 3), whatever was picked.
           if (ergebnis == 1) aufrufer = t.d->GewaehlteFarbe;
           EXPECT_EQ(aufrufer, ende.ergebnis == 1 ? gdi::fromQRgb(FarbfeldBild().pixel(87, 20))
                                                  : RGBFarbe(1, 2, 3));
         }
       }},
      {"nach einem Klick in den Graustreifen pickt ein Neuzeichnen des Farbfelds dort",
       [](Farbdialog& t) {
         t.Zeigen(FarbeRot);
         // A click in the grey strip picks the strip's pixel; repainting the colour field then
         // picks the field's pixel at the same point and draws the cross there.
         Klick(t.d->swfeld, QPoint(30, 10));
         EXPECT_EQ(t.d->GewaehlteFarbe, gdi::fromQRgb(GraustreifenBild().pixel(30, 10)));
         t.d->Farbfeld->invalidate();
         t.d->Farbfeld->updateWindow();
         EXPECT_EQ(t.d->GewaehlteFarbe, gdi::fromQRgb(FarbfeldBild().pixel(30, 10)));
         EXPECT_EQ(t.d->Farbfeld->image(), MitFadenkreuz(FarbfeldBild(), 30, 10));
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case on a fresh dialog.
    d = &FarbdialogAnlegen(*form);
    f.ablauf(*this);
    d->hide();
  }
}

// The whole picture is compared, pixel by pixel, with the cross drawn around (40, 60).
TEST_F(Farbdialog, FadenkreuzPixelFuerPixel) {
  Zeigen(FarbeRot);
  Klick(d->Farbfeld, QPoint(40, 60));
  const QImage bild = d->Farbfeld->image();
  const QImage ohne = FarbfeldBild();
  EXPECT_EQ(bild.pixel(40, 60), ohne.pixel(40, 60));  // the picked pixel stays free
  EXPECT_EQ(d->GewaehlteFarbe, gdi::fromQRgb(ohne.pixel(40, 60)));
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      // The inverse of MitFadenkreuz's mapping: picture point to template row and column, out of
      // range meaning no cross.
      const int r = y - 60 + kKreuzMitteY;
      const int s = x - 40 + kKreuzMitteX;
      const bool kreuz = r >= 0 && r < static_cast<int>(kFadenkreuz.size()) && s >= 0 &&
                         s < static_cast<int>(kFadenkreuz[r].size()) && kFadenkreuz[r][s] == '#';
      // ASSERT stops at the first wrong pixel and names it, instead of failing for every pixel
      // after it.
      ASSERT_EQ(bild.pixel(x, y), kreuz ? qRgb(0, 0, 0) : ohne.pixel(x, y)) << x << ", " << y;
    }
}

TEST_F(Farbdialog, Vorgaben) {
  struct Fall {
    const char* name;
    TFarbe farbe;
  };
  const Fall faelle[] = {
      {"bhtuerkis", RGBFarbe(0, 255, 255)}, {"bhblau", RGBFarbe(0, 0, 255)},
      {"bhrosa", RGBFarbe(255, 0, 255)},    {"bhrot", RGBFarbe(255, 0, 0)},
      {"bhgelb", RGBFarbe(255, 255, 0)},    {"bhgruen", RGBFarbe(0, 255, 0)},
      {"bdtuerkis", RGBFarbe(0, 128, 128)}, {"bdblau", RGBFarbe(0, 0, 255)},
      {"bdrosa", RGBFarbe(128, 0, 128)},    {"bdrot", RGBFarbe(128, 0, 0)},
      {"bdgelb", RGBFarbe(128, 128, 0)},    {"bdgruen", RGBFarbe(0, 127, 0)},
  };
  Zeigen(FarbeWeiss);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Start from a disabled OK, so that the preset must enable it.
    Klick(d->swfeld, kFastschwarzImStreifen);
    // Each preset is found by its object name; a missing name stops the test there.
    auto* knopf = d->findChild<QToolButton*>(QString::fromLatin1(f.name));
    ASSERT_NE(knopf, nullptr);
    knopf->click();
    EXPECT_EQ(Feldchen(), f.farbe);
    EXPECT_EQ(Drehfelder(),
              (std::vector<int>{RotAnteil(f.farbe), GruenAnteil(f.farbe), BlauAnteil(f.farbe)}));
    EXPECT_EQ(d->GewaehlteFarbe, f.farbe);
    EXPECT_TRUE(d->bok->isEnabled());
  }
}

// The colour field: pale red at the top left, full colours with a rising hue along row 87, and a
// black bottom row.
TEST_F(Farbdialog, Bilder) {
  const QImage feld = FarbfeldBild();
  ASSERT_EQ(feld.size(), QSize(175, 175));
  const QColor blass = feld.pixelColor(0, 0);
  EXPECT_EQ(blass.red(), 255);
  EXPECT_GT(blass.green(), 127);  // pale red: much white in it
  EXPECT_LT(blass.green(), 255);
  EXPECT_EQ(blass.green(), blass.blue());
  int vorher = -1;
  for (int x = 0; x < 175; ++x) {
    const QColor c = feld.pixelColor(x, 87);
    EXPECT_EQ(c.hsvSaturation(), 255) << x;  // full colour
    EXPECT_EQ(c.value(), 255) << x;
    EXPECT_GE(c.hsvHue(), vorher) << x;
    vorher = c.hsvHue();
    EXPECT_EQ(feld.pixel(x, 174), qRgb(0, 0, 0)) << x;
  }
  // The hue of the last column passes 300 degrees, so row 87 runs once round the hue circle.
  EXPECT_GT(vorher, 300);  // once round
  const QImage streifen = GraustreifenBild();
  ASSERT_EQ(streifen.size(), QSize(175, 20));
  // The grey strip runs from black at its left end to white at its right end.
  EXPECT_EQ(streifen.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(streifen.pixel(174, 19), qRgb(255, 255, 255));
  // x starts at 1, so each pixel can be compared with its left neighbour.
  for (int x = 1; x < 175; ++x)
    for (int y = 0; y < 20; ++y) {
      EXPECT_EQ(qRed(streifen.pixel(x, y)), qGreen(streifen.pixel(x, y)));
      EXPECT_EQ(qRed(streifen.pixel(x, y)), qBlue(streifen.pixel(x, y)));
      EXPECT_GE(qRed(streifen.pixel(x, y)), qRed(streifen.pixel(x - 1, y)));
    }
  // Shown as they are, without a cross-hair.
  Zeigen(FarbeRot);
  // After showing, both fields hold exactly their pictures, with no cross-hair drawn.
  EXPECT_EQ(d->Farbfeld->image(), feld);
  EXPECT_EQ(d->swfeld->image(), streifen);
}

// For each main window position, the dialog's frame must sit centred on the main window's frame.
TEST_F(Farbdialog, MittigUeberDemHauptfenster) {
  // At a negative position; smaller than the dialog, where the negative halves are rounded
  // toward zero. (The offscreen platform misplaces windows at negative positions, so the dialog
  // itself stays at positive ones.)
  for (const QRect lage :
       {QRect(100, 50, 630, 400), QRect(-101, -31, 631, 481), QRect(500, 400, 200, 150)}) {
    SCOPED_TRACE(lage.x());
    // A main window of its own, placed before it shows, with its own dialog.
    form = std::make_unique<Hauptfenster>();
    form->setGeometry(lage);
    form->show();
    QApplication::processEvents();
    d = &FarbdialogAnlegen(*form);
    Zeigen(FarbeRot);
    const QRect h = form->frameGeometry();
    const QRect e = d->frameGeometry();
    // C++ division truncates toward zero: if the main window is 75 pixels narrower than the
    // dialog, (-75) / 2 gives -37, not -38.
    EXPECT_EQ(e.topLeft(), QPoint(h.left() + (h.width() - e.width()) / 2,
                                  h.top() + (h.height() - e.height()) / 2));
    d->hide();
  }
}

// Every case starts from a fresh dialog shown with `start`, and ends with the colour it expects.
TEST_F(Farbdialog, Maus) {
  struct Fall {
    const char* name;
    std::function<void(Farbdialog&)> ablauf;
    TFarbe erwartet;
  };
  const TFarbe start = RGBFarbe(10, 20, 30);
  const Fall faelle[] = {
      {"rechte Taste waehlt nicht",
       [](Farbdialog& t) { Klick(t.d->Farbfeld, QPoint(40, 40), Qt::RightButton); }, start},
      {"Ziehen waehlt bei jeder Bewegung, auch ausserhalb begrenzt",
       [](Farbdialog& t) {
         Maus(t.d->Farbfeld, QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton,
              Qt::LeftButton);
         // A move outside the field is clamped to the field: (400, -30) picks (174, 0), and (-5,
         // 100) picks (0, 100).
         Maus(t.d->Farbfeld, QEvent::MouseMove, QPoint(400, -30), Qt::NoButton, Qt::LeftButton);
         EXPECT_EQ(t.d->GewaehlteFarbe, gdi::fromQRgb(FarbfeldBild().pixel(174, 0)));
         Maus(t.d->Farbfeld, QEvent::MouseMove, QPoint(-5, 100), Qt::NoButton, Qt::LeftButton);
       },
       gdi::fromQRgb(FarbfeldBild().pixel(0, 100))},
      {"das Loslassen waehlt und beendet das Ziehen",
       [](Farbdialog& t) {
         Maus(t.d->Farbfeld, QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton,
              Qt::LeftButton);
         Maus(t.d->Farbfeld, QEvent::MouseButtonRelease, QPoint(50, 60), Qt::LeftButton,
              Qt::NoButton);
         // Once the button is released, a move no longer picks, even with a held button reported,
         // so (50, 60) stays chosen.
         Maus(t.d->Farbfeld, QEvent::MouseMove, QPoint(70, 70), Qt::NoButton, Qt::LeftButton);
       },
       gdi::fromQRgb(FarbfeldBild().pixel(50, 60))},
      {"ein neues Zeigen beendet ein Ziehen ohne Loslassen",
       [](Farbdialog& t) {
         // A press without a release, then hide and show: the moves and the release after it pick
         // nothing, so `start` stays.
         Maus(t.d->swfeld, QEvent::MouseButtonPress, QPoint(40, 4), Qt::LeftButton, Qt::LeftButton);
         t.d->hide();
         t.Zeigen(start);
         Maus(t.d->swfeld, QEvent::MouseMove, QPoint(70, 4), Qt::NoButton, Qt::LeftButton);
         Maus(t.d->swfeld, QEvent::MouseButtonRelease, QPoint(70, 4), Qt::LeftButton, Qt::NoButton);
       },
       start},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    d = &FarbdialogAnlegen(*form);
    Zeigen(start);
    f.ablauf(*this);
    EXPECT_EQ(d->GewaehlteFarbe, f.erwartet);
    d->hide();
  }
}

// The spin edits take red from the low byte, so 0x80112233 shows 0x33, 0x22, 0x11, while
// GewaehlteFarbe keeps the high byte 0x80.
TEST_F(Farbdialog, SystemfarbeAusAlterDatei) {
  // A system-colour value: the spin edits show its low three bytes, nothing else changes.
  const TFarbe system = 0x80112233u;
  Zeigen(system);
  EXPECT_EQ(Drehfelder(), (std::vector<int>{0x33, 0x22, 0x11}));
  EXPECT_EQ(d->GewaehlteFarbe, system);
  EXPECT_EQ(Feldchen(), RGBFarbe(0x33, 0x22, 0x11));
  EXPECT_TRUE(d->bok->isEnabled());
}

// With the script active, ShowModal leaves the dialog hidden and takes its answer from
// CommonDialogScript.
TEST_F(Farbdialog, UnterDemSkript) {
  platform::ui::Script::activate();
  struct Fall {
    std::optional<gdi::ColorRef> antwort;
    int ergebnis;
    TFarbe danach;
  };
  const TFarbe start = RGBFarbe(4, 5, 6);
  const Fall faelle[] = {{FarbeGelb, 1, FarbeGelb}, {std::nullopt, 2, start}};
  for (const Fall& f : faelle) {
    platform::ui::CommonDialogScript::clear();
    // A case with no answer queues nothing; its expected result is then 2, with the start colour
    // left unchanged.
    if (f.antwort) platform::ui::CommonDialogScript::queueColor(f.antwort);
    d->GewaehlteFarbe = start;
    EXPECT_EQ(d->ShowModal(), f.ergebnis);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->GewaehlteFarbe, f.danach);
    // Each run records the colour it was called with, `start`, as its only call.
    EXPECT_EQ(platform::ui::CommonDialogScript::colorCalls(), std::vector<gdi::ColorRef>{start});
  }
}

}  // namespace
}  // namespace qubra
