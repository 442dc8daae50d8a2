/*
 * Checks TGrossanzeige, a display element whose width follows the formatted value it shows and
 * whose height follows the width while it is dragged. SetUp resets the global program and element
 * state, fills the picture white and hands one display at (20, 30)-(120, 60) to the window's list.
 * The list then owns the display, and the fixture keeps only a raw pointer to it. TearDown sets
 * VorErstemStart back to true because the width and value tests change it.
 */
#include "qubra/elements/grossanzeige.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

class Grossanzeige : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    bild.fill(gdi::toQRgb(FarbeWeiss));
    // The unique_ptr guards the new element only until release() passes it to the list. The raw
    // pointer stays valid as long as fenster lives.
    auto e = std::make_unique<TGrossanzeige>(TPunkt{20, 30}, TPunkt{120, 60}, FarbeWeiss,
                                             FarbeWeiss, true, &fenster);
    anzeige = e.get();
    fenster.liste.Hinzufuegen(e.release());
  }
  void TearDown() override {
    VorErstemStart = true;
    AnimationselementGlobaleZuruecksetzen();
  }

  TFensterattrappe fenster;
  TGrossanzeige* anzeige = nullptr;
  QImage bild{640, 480, QImage::Format_RGB32};
  // The device context is built on bild, so bild must be declared before it.
  gdi::DeviceContext dc{bild};
};

TEST_F(Grossanzeige, Grundwerte) {
  EXPECT_EQ(anzeige->Typ, etGrossanzeige);
  EXPECT_EQ(anzeige->Linienfarbe, FarbeSchwarz);
  EXPECT_EQ(anzeige->ImBildhintergrund, 0);
  EXPECT_EQ(anzeige->Einstellungen.VariablenText, "*");
  EXPECT_EQ(anzeige->Einstellungen.Feldgroesse, 5);
  EXPECT_EQ(anzeige->Einstellungen.Nachkommastellen, 2);
  EXPECT_EQ(anzeige->Einstellungen.Zuweisung, 1);
}

TEST_F(Grossanzeige, Feldbreiten) {
  struct Fall {
    bool vorErstemStart;
    std::int16_t feld, stellen;
    double wert;
    std::int16_t breite;
  };
  // Before the first start the width is simply Feldgroesse (2 for 12345). After it, the width
  // grows to fit the value: 123456 with one decimal needs 8 characters, while a field of 7 or 8
  // keeps its size for a shorter value.
  const Fall faelle[] = {
      {true, 2, 0, 12345, 2},  {false, 2, 0, 12345, 5}, {false, 1, 2, 0.5, 4},
      {false, 1, 2, -0.5, 4},  {false, 7, 2, 0, 7},     {false, 3, 1, 123456, 8},
      {false, 8, 0, 12345, 8},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wert);
    VorErstemStart = f.vorErstemStart;
    anzeige->Einstellungen.Feldgroesse = f.feld;
    anzeige->Einstellungen.Nachkommastellen = f.stellen;
    EXPECT_EQ(anzeige->Feldbreite(f.wert), f.breite);
    // Feldbreite only reports a width; the stored field size is left as it was.
    EXPECT_EQ(anzeige->Einstellungen.Feldgroesse, f.feld);
  }
}

TEST_F(Grossanzeige, VorDemErstenLaufNull) {
  VorErstemStart = true;
  anzeige->Variable = "x";
  // Before the first run the value is 0 even with a variable named.
  EXPECT_EQ(anzeige->Wert(), 0);
}

TEST_F(Grossanzeige, ZeichnenPasstDieBreiteAnUndZiehenDieHoehe) {
  anzeige->Zeichnen(dc);
  const std::int32_t breite = anzeige->P2.x - anzeige->P1.x;
  ASSERT_GT(breite, 0);
  // Drawing fixes the width from the text and stores height over width, 30 / width, rounded
  // through Real48.
  EXPECT_DOUBLE_EQ(anzeige->Seitenverhaeltnis, R48(30.0 / breite).wert());
  EXPECT_EQ(anzeige->Schriftbeschreibung.height(), 30);
  // Dragging the right bar: the width doubles, the height follows.
  TPunkt* punkt = nullptr;
  std::int32_t code = -1;
  // A click on the right edge at mid-height (y 45) takes the horizontal handle of P2.
  ASSERT_TRUE(anzeige->GriffTreffer({anzeige->P2.x, 45}, punkt, code));
  EXPECT_EQ(punkt, &anzeige->P2);
  EXPECT_EQ(code, gcWaagerecht);
  anzeige->P2.x = anzeige->P1.x + 2 * breite;
  anzeige->ZiehbildZeichnen(dc);
  // After the width is doubled, ZiehbildZeichnen sets P2.y to P1.y plus the ratio times the new
  // width, about 30 + 60 = 90.
  EXPECT_EQ(anzeige->P2.y, 30 + static_cast<std::int32_t>(anzeige->Seitenverhaeltnis * 2 * breite));
  EXPECT_NEAR(anzeige->P2.y, 90, 1);
}

TEST_F(Grossanzeige, ObereRechteEckeOhnePunkt) {
  TPunkt schon{};
  TPunkt* punkt = &schon;
  std::int32_t code = -1;
  // (122, 28) lies two pixels beyond the top-right corner. It is a hit with the horizontal code,
  // and the out pointer is set to nullptr rather than left as it was.
  ASSERT_TRUE(anzeige->GriffTreffer({122, 28}, punkt, code));
  EXPECT_EQ(code, gcWaagerecht);
  EXPECT_EQ(punkt, nullptr);
  anzeige->Ausgewaehlt = 0;
  anzeige->P1Start = {0, 0};
  // Once deselected, the same click finds no handle and leaves P1Start untouched.
  EXPECT_FALSE(anzeige->GriffTreffer({122, 28}, punkt, code));
  EXPECT_EQ(anzeige->P1Start, (TPunkt{0, 0}));
}

TEST_F(Grossanzeige, KopieUndStartzustand) {
  anzeige->Variable = "x";
  anzeige->Einstellungen.Einheit = "m";
  anzeige->Zeichnen(dc);
  auto kopie = anzeige->Klonen();
  auto* k = dynamic_cast<TGrossanzeige*>(kopie.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Variable, "x");
  EXPECT_EQ(k->Einstellungen.Einheit, "m");
  EXPECT_EQ(k->Seitenverhaeltnis, anzeige->Seitenverhaeltnis);
  // The clone takes the drawn font description as its font, and StartzustandMerken does the same
  // on the original.
  EXPECT_EQ(k->Schrift, anzeige->Schriftbeschreibung);
  anzeige->StartzustandMerken();
  EXPECT_EQ(anzeige->Schrift, anzeige->Schriftbeschreibung);
}

}  // namespace
}  // namespace qubra
