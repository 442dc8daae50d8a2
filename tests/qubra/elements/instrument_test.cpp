/*
 * Checks TInstrument's frame: its handles, its frame colour, its drag image and dragging with and
 * without Shift. Graphbezugsfenster overrides GraphbezugX and GraphbezugY with plain fields, so a
 * test sets them to choose the graph reference. SetUp adds a small second instrument to the list
 * first and then the one under test at (100, 50)-(200, 150). Because the instrument is selected,
 * GriffTreffer answers.
 */
#include "qubra/elements/instrument.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

class Graphbezugsfenster : public TFensterattrappe {
 public:
  std::int32_t GraphbezugX() const override { return x; }
  std::int32_t GraphbezugY() const override { return y; }
  // The value -1 for both fields gives the grey frame of the first colour case.
  std::int32_t x = -1, y = -1;
};

class Instrument : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    bild.fill(gdi::toQRgb(FarbeWeiss));
    auto e = std::make_unique<TInstrument>(TPunkt{100, 50}, TPunkt{200, 150}, FarbeSchwarz,
                                           FarbeWeiss, true, &fenster);
    instrument = e.get();
    fenster.liste.Hinzufuegen(new TInstrument({0, 0}, {10, 10}, 0, 0, false, &fenster));
    fenster.liste.Hinzufuegen(e.release());
  }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  Graphbezugsfenster fenster;
  TInstrument* instrument = nullptr;
  QImage bild{320, 240, QImage::Format_RGB32};
  gdi::DeviceContext dc{bild};
};

TEST_F(Instrument, GriffeDesRahmens) {
  struct Fall {
    TPunkt p;
    bool treffer;
    int punkt;  // 1 P1, 2 P2, 0 none
    std::int32_t code;
  };
  // Edge midpoints just outside or on the frame take P1 or P2 with a vertical or horizontal code.
  // The corners two pixels out take both directions (gcBeide) for P1 or P2; the other two corners
  // give gcObenRechts or gcUntenLinks and no point. The centre and far points miss, and there code
  // and punkt keep their values.
  const Fall faelle[] = {
      {{150, 49}, true, 1, gcSenkrecht},  {{150, 150}, true, 2, gcSenkrecht},
      {{99, 100}, true, 1, gcWaagerecht}, {{200, 100}, true, 2, gcWaagerecht},
      {{98, 55}, true, 1, gcBeide},       {{202, 145}, true, 2, gcBeide},
      {{202, 55}, true, 0, gcObenRechts}, {{98, 145}, true, 0, gcUntenLinks},
      {{150, 100}, false, 0, 77},         {{300, 200}, false, 0, 77},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.p.x << "," << f.p.y);
    instrument->P1Start = instrument->P2Start = {0, 0};
    TPunkt schon{};
    TPunkt* punkt = &schon;
    std::int32_t code = 77;
    EXPECT_EQ(instrument->GriffTreffer(f.p, punkt, code), f.treffer);
    EXPECT_EQ(code, f.code);
    TPunkt* erwartet = f.punkt == 1 ? &instrument->P1 : f.punkt == 2 ? &instrument->P2 : nullptr;
    EXPECT_EQ(punkt, f.treffer ? erwartet : &schon);
    // Every call, hit or miss, copies the current P1 and P2 into the drag starts.
    EXPECT_EQ(instrument->P1Start, instrument->P1);
    EXPECT_EQ(instrument->P2Start, instrument->P2);
  }
}

TEST_F(Instrument, NichtAusgewaehltKeinGriff) {
  instrument->Ausgewaehlt = 0;
  TPunkt* punkt = nullptr;
  std::int32_t code = 77;
  EXPECT_FALSE(instrument->GriffTreffer({150, 49}, punkt, code));
  // Without selection there is no handle, and code keeps 77.
  EXPECT_EQ(code, 77);
}

TEST_F(Instrument, RahmenfarbeNachGraphbezug) {
  struct Fall {
    int x, y;
    TFarbe farbe;
  };
  // No reference gives grey. X alone gives blue, Y alone gives green, and both give cyan.
  const Fall faelle[] = {{-1, -1, RGBFarbe(192, 192, 192)},
                         {1, 1, RGBFarbe(0, 255, 255)},
                         {1, 0, RGBFarbe(0, 0, 255)},
                         {0, 1, RGBFarbe(0, 255, 0)}};
  for (const Fall& f : faelle) {
    fenster.x = f.x;
    fenster.y = f.y;
    EXPECT_EQ(instrument->Rahmenfarbe(), f.farbe);
  }
  fenster.x = fenster.y = 1;
  instrument->MarkenZeichnen(dc);
  // The markers are drawn in the frame colour, here cyan on the left edge.
  EXPECT_EQ(gdi::fromQRgb(bild.pixel(99, 100)), RGBFarbe(0, 255, 255));
  instrument->MarkenAusradieren(dc);
  EXPECT_EQ(gdi::fromQRgb(bild.pixel(99, 100)), FarbeWeiss);
}

TEST_F(Instrument, ZiehbildHebtSichAuf) {
  instrument->ZiehbildZeichnen(dc);
  EXPECT_EQ(gdi::fromQRgb(bild.pixel(100, 100)), FarbeSchwarz);
  EXPECT_EQ(gdi::fromQRgb(bild.pixel(150, 150)), FarbeSchwarz);
  instrument->ZiehbildAusradieren(dc);
  // Erasing the drag image must restore every pixel of the picture to white.
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x)
      ASSERT_EQ(gdi::fromQRgb(bild.pixel(x, y)), FarbeWeiss) << x << "," << y;
}

TEST_F(Instrument, ShiftAendertNurDieGroesse) {
  // With Shift (true) only P2 moves, from (200, 150) to (207, 146); without Shift both points move
  // by (3, 2).
  instrument->Ziehen(dc, 7, -4, true);
  EXPECT_EQ(instrument->P1, (TPunkt{100, 50}));
  EXPECT_EQ(instrument->P2, (TPunkt{207, 146}));
  instrument->Ziehen(dc, 3, 2, false);
  EXPECT_EQ(instrument->P1, (TPunkt{103, 52}));
  EXPECT_EQ(instrument->P2, (TPunkt{210, 148}));
}

}  // namespace
}  // namespace qubra
