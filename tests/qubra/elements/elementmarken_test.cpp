/*
 * Checks how an element's point marks are drawn and erased (figures per connection kind, labels,
 * name, master mark, zero-point and follower lines), along with hit testing, rubber-band
 * selection, dragging and moving. Testfenster supplies the master element and point and an
 * optional working canvas, and it records invalidated rectangles instead of repainting. Its
 * Neuzeichnen then fills those rectangles white, so erase tests can demand a fully white image
 * afterwards. The fixture points the main window's buffering and selection-mode hooks at its own
 * fields, and results are read back as pixel counts.
 */
#include "qubra/elements/elementmarken.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/grundformen.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// The colour the tests look for where an element's name is drawn.
constexpr TFarbe kLime = RGBFarbe(0, 255, 0);
constexpr TFarbe kAqua = RGBFarbe(0, 255, 255);  // the label colour's default

using namespace bildpruefung;

// A white 200 x 160 canvas, large enough for every mark the tests place.
QImage Leer(int w = 200, int h = 160) { return LeeresBild(w, h); }

// An output window as far as the marks see it; the paint handler that invalidation triggers
// fills the rectangles white (the tests hold no other element).
class Testfenster : public TFensterattrappe {
 public:
  // -1 by default, which matches no list index. Cases set master and masterpunkt directly.
  std::int32_t Masterelement() const override { return master; }
  std::uint8_t Masterpunkt() const override { return masterpunkt; }
  // Null unless a test creates arbeit. Only the buffered test does so.
  gdi::DeviceContext* Arbeitscanvas() override { return arbeit.get(); }
  void RechteckInvalidieren(const gdi::Rect& r) override { invalid.push_back(r); }

  // The list is emptied after painting, so a later erase that invalidates nothing leaves it empty.
  void Neuzeichnen(QImage& img) {
    gdi::DeviceContext dc(img);
    for (const gdi::Rect& r : invalid) dc.fillRect(r, gdi::Brush(FarbeWeiss));
    invalid.clear();
  }

  TLinie* Linie(TPunkt p1, TPunkt p2) {
    auto* e = new TLinie(p1, p2, FarbeSchwarz, Transparentfarbe, false, this);
    // Cleared so that no lime name is drawn unless a case sets one.
    e->Name.clear();
    liste.Hinzufuegen(e);
    return e;
  }

  std::int32_t master = -1;
  std::uint8_t masterpunkt = 0;
  QImage arbeitsbild = Leer();
  std::unique_ptr<gdi::DeviceContext> arbeit;
  std::vector<gdi::Rect> invalid;
};

class Elementmarken : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    AnimationselementGlobaleZuruecksetzen();
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
    Elementhauptfenster.Auswahlmodus = &auswahlmodus;
  }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  void AbsoluterNullpunkt(TPunktverbindung& v, TPunkt n) {
    v.Art = vaAbsolut;
    v.AutoNullpunkt = 0;
    // BezugIndex -1 ties the zero point to no element. The coordinates are truncated to the 16-bit
    // fields.
    v.BezugIndex = -1;
    v.NullpunktX = static_cast<std::int16_t>(n.x);
    v.NullpunktY = static_cast<std::int16_t>(n.y);
  }

  bool gepuffert = false;
  std::uint8_t auswahlmodus = 0;
  Testfenster fenster;
  QImage bild = Leer();
  gdi::DeviceContext dc{bild};
};

TEST_F(Elementmarken, FigurJeVerbindungsartUndIhrRoterGrund) {
  struct Fall {
    std::uint8_t art;
    std::vector<TPunkt> figur;  // offsets from the point
    std::vector<TPunkt> grund;
  };
  const std::vector<Fall> faelle = {
      {vaFixiert, {{-3, -3}, {0, 0}, {2, 2}, {3, -3}, {-2, 2}}, {{0, -3}, {-3, 0}, {0, 2}}},
      {vaAbsolut, {{-3, -3}, {2, -3}, {-3, 2}, {2, 2}, {0, -3}}, {{0, 0}, {1, 1}, {-2, -2}}},
      {vaRelativ, {{-3, -3}, {2, -3}, {-3, 2}, {2, 2}}, {{0, 0}, {1, 1}}},
      {vaNachlaeufer, {{0, -3}, {-3, 0}}, {{-3, -3}, {0, 0}, {2, -3}}},
      {vaKonstForm, {{0, -3}, {0, 2}, {-3, 0}, {2, 0}, {0, 0}}, {{-3, -3}, {2, 2}, {-2, 2}}},
      {9, {}, {{0, 0}, {-3, -3}, {2, 2}}},  // from a damaged file: no figure
  };
  const TPunkt p{50, 60};
  for (const Fall& f : faelle) {
    for (const bool gewaehlt : {false, true}) {
      SCOPED_TRACE(testing::Message() << "art " << int(f.art) << " gewaehlt " << gewaehlt);
      // Each case starts on a fresh white canvas. The offsets in figur and grund are relative to
      // p.
      bild = Leer();
      PunktmarkeZeichnen(dc, &fenster, f.art, false, "P1", p, gewaehlt);
      const TFarbe figur = gewaehlt ? FarbeWeiss : FarbeSchwarz;
      const TFarbe grund = gewaehlt ? FarbeRot : FarbeWeiss;
      for (TPunkt o : f.figur) EXPECT_EQ(Pixel(bild, p.x + o.x, p.y + o.y), figur);
      for (TPunkt o : f.grund) EXPECT_EQ(Pixel(bild, p.x + o.x, p.y + o.y), grund);
      // Everything lies in the 8 x 8 field (x - 4, y - 4)-(x + 3, y + 3).
      EXPECT_EQ(NichtWeiss(bild),
                64 - Anzahl(bild, FarbeWeiss, p.x - 4, p.y - 4, p.x + 3, p.y + 3));
      if (gewaehlt) {
        // All 64 field pixels are either red or white figure pixels, so a selected mark fills its
        // whole field. The red corners confirm it reaches both edges.
        EXPECT_EQ(
            Anzahl(bild, FarbeRot) + Anzahl(bild, FarbeWeiss, p.x - 4, p.y - 4, p.x + 3, p.y + 3),
            64);
        EXPECT_EQ(Pixel(bild, p.x - 4, p.y - 4), FarbeRot);
        EXPECT_EQ(Pixel(bild, p.x + 3, p.y + 3), FarbeRot);
      }
      PunktmarkeAusradieren(dc, p);
      // Erasing the point restores the whole canvas, including the red ground.
      EXPECT_EQ(NichtWeiss(bild), 0);
    }
  }
}

TEST_F(Elementmarken, BeschriftungFuenfzehnPixelUeberDemPunkt) {
  const TPunkt p{50, 60};
  struct Fall {
    std::int32_t werkzeug;
    bool beschriften;
    std::string text;
    bool erwartet;
  };
  const std::vector<Fall> faelle = {
      {0, true, "P2", true},   {1, true, "P2", true},  {8, true, "P2", true},
      {2, true, "P2", false},  {6, true, "P2", false}, {11, true, "P2", false},
      {0, false, "P2", false}, {0, true, "", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "werkzeug " << f.werkzeug << " text " << f.text);
    bild = Leer();
    fenster.werkzeug = f.werkzeug;
    PunktmarkeZeichnen(dc, &fenster, vaAbsolut, f.beschriften, f.text, p, true);
    const int label = Anzahl(bild, kAqua);
    EXPECT_EQ(label > 0, f.erwartet);
    if (!f.erwartet) continue;
    // Left-aligned at x, its cell from y - 15 down; outlined in black.
    EXPECT_EQ(label, Anzahl(bild, kAqua, p.x, p.y - 15, p.x + 40, p.y - 1));
    EXPECT_GT(Anzahl(bild, FarbeSchwarz, p.x - 1, p.y - 16, p.x + 40, p.y - 4), 0);
    // With p.y = 60 this covers rows 0 to 43; nothing black may appear above the outlined label
    // cell.
    EXPECT_EQ(Anzahl(bild, FarbeSchwarz, 0, 0, 200, p.y - 17), 0);
  }
}

TEST_F(Elementmarken, MarkenEinerLinieUndDerGewaehltePunkt) {
  TLinie* e = fenster.Linie({40, 60}, {120, 90});
  e->Name = "Linie 1";
  e->VerbindungP2->Art = vaAbsolut;
  e->MarkenZeichnen(dc);
  // A diagonal cross at P1, a square at P2, no red and no labels yet; the name in its colour.
  EXPECT_EQ(Pixel(bild, 43, 57), FarbeSchwarz);
  EXPECT_EQ(Pixel(bild, 40, 57), FarbeWeiss);
  EXPECT_EQ(Pixel(bild, 120, 87), FarbeSchwarz);
  EXPECT_EQ(Pixel(bild, 120, 90), FarbeWeiss);
  EXPECT_EQ(Anzahl(bild, FarbeRot), 0);
  EXPECT_EQ(Anzahl(bild, kAqua), 0);
  // The name is drawn above the line, between its x range and just above P1.
  EXPECT_GT(Anzahl(bild, kLime, 40, 45, 120, 59), 0);

  bild = Leer();
  TPunkt* punkt = nullptr;
  std::int32_t werkzeug = 0;
  e->Ausgewaehlt = 1;
  // (121, 91) is within three pixels of P2, so P2 becomes the picked point.
  ASSERT_TRUE(e->GriffTreffer({121, 91}, punkt, werkzeug));
  e->MarkenZeichnen(dc);
  // (-4, -4) from P2 is red and the figure turns white. Only P2 is labelled, to its right and
  // above it.
  EXPECT_EQ(Pixel(bild, 116, 86), FarbeRot);
  EXPECT_EQ(Pixel(bild, 120, 87), FarbeWeiss);
  EXPECT_GT(Anzahl(bild, kAqua, 120, 75, 160, 85), 0);
  EXPECT_EQ(Anzahl(bild, kAqua, 0, 0, 110, 160), 0);
  // P1 is not picked and so gets no red corner.
  EXPECT_EQ(Pixel(bild, 36, 56), FarbeWeiss);
}

TEST_F(Elementmarken, EinpunktartenZeigenNurP1) {
  const TPunkt p2{100, 100};
  for (const std::uint8_t typ : {etVideo, etBitmap, etText, etBenutzerBitmap, etLinie}) {
    SCOPED_TRACE(int(typ));
    bild = Leer();
    TAnimationselement e({40, 40}, p2, FarbeSchwarz, FarbeWeiss, true, &fenster);
    e.Typ = typ;
    e.Name.clear();
    e.MarkenZeichnen(dc);
    EXPECT_EQ(Pixel(bild, 37, 37), FarbeSchwarz);
    // Of these types only a line gets a mark at P2.
    EXPECT_EQ(Anzahl(bild, FarbeSchwarz, 90, 90, 110, 110) > 0, typ == etLinie);
  }
}

TEST_F(Elementmarken, WerkzeugEntscheidetUeberNameBeschriftungMastermarkeUndNullpunktlinie) {
  struct Fall {
    std::int32_t werkzeug;
    std::uint8_t auswahlmodus;
    bool name, beschriftung, master, nulllinie;
  };
  const std::vector<Fall> faelle = {
      {0, 0, true, true, true, true},
      {1, 0, false, true, true, true},
      {1, amRelativerNullpunkt, true, true, true, true},
      {4, amNachlaeuferziel, true, false, false, false},
      {11, 0, false, false, false, false},
      {2, 0, false, false, false, false},
      {8, 0, true, true, true, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "werkzeug " << f.werkzeug);
    bild = Leer();
    fenster.liste.AlleFreigeben();
    TLinie* e = fenster.Linie({60, 80}, {140, 100});
    e->Name = "Linie 7";
    e->Ausgewaehlt = 1;
    e->P1Gewaehlt = 1;
    AbsoluterNullpunkt(*e->VerbindungP1, {20, 140});
    // Element 0 point 1 makes P2 at (140, 100) the master point.
    fenster.master = 0;
    fenster.masterpunkt = 1;
    fenster.werkzeug = f.werkzeug;
    auswahlmodus = f.auswahlmodus;
    e->MarkenZeichnen(dc);
    EXPECT_EQ(Anzahl(bild, kLime) > 0, f.name);
    EXPECT_EQ(Anzahl(bild, kAqua) > 0, f.beschriftung);
    // The master mark's shaft ends at (x - 10, y + 8) of P2.
    EXPECT_EQ(Pixel(bild, 130, 108) == FarbeRot, f.master);
    // The zero-point line is blue and runs from P1 to its zero point at (20, 140).
    EXPECT_EQ(Anzahl(bild, FarbeBlau) > 0, f.nulllinie);
  }
}

TEST_F(Elementmarken, PunktcodeOhnePunktZeichnetNichts) {
  TLinie* ziel = fenster.Linie({150, 20}, {180, 40});
  TLinie* e = fenster.Linie({60, 80}, {100, 100});
  e->Ausgewaehlt = 1;
  e->P1Gewaehlt = 1;
  e->VerbindungP1->Art = vaNachlaeufer;
  e->VerbindungP1->BezugIndex = 0;
  // The master point 2 below is just as absent.
  e->VerbindungP1->BezugPunkt = 2;  // a line has no P3
  fenster.master = 1;
  fenster.masterpunkt = 2;
  e->MarkenZeichnen(dc);
  e->NachlaeuferLinienZeichnen(dc);
  // Only the two markers and P1's label: no master mark, no line towards an unset point.
  EXPECT_EQ(Anzahl(bild, FarbeRot), Anzahl(bild, FarbeRot, 56, 76, 63, 83));
  EXPECT_EQ(Anzahl(bild, FarbeSchwarz), Anzahl(bild, FarbeSchwarz, 40, 60, 110, 105));
  // With a point that exists the follower's reference line is drawn in red.
  e->VerbindungP1->BezugPunkt = 1;
  fenster.masterpunkt = 1;
  bild = Leer();
  e->MarkenZeichnen(dc);
  // Target point 1 is its P2 at (180, 40), and red now shows up between E and that point.
  EXPECT_GT(Anzahl(bild, FarbeRot, 100, 30, 175, 75), 0);
  e->NachlaeuferLinienZeichnen(dc);
  EXPECT_GT(Anzahl(bild, FarbeSchwarz, 120, 30, 175, 58), 0);
  (void)ziel;
}

TEST_F(Elementmarken, AusradierenHinterlaesstWeissUndInvalidiertDieBilder) {
  TLinie* ziel = fenster.Linie({150, 20}, {180, 40});
  TLinie* e = fenster.Linie({60, 80}, {100, 120});
  // A zero point on P1's row (a flat line) and a relative one below P2; P2 is the master point.
  AbsoluterNullpunkt(*e->VerbindungP1, {10, 80});
  AbsoluterNullpunkt(*e->VerbindungP2, {130, 140});
  e->VerbindungP2->BezugIndex = 0;
  fenster.master = 1;
  fenster.masterpunkt = 1;
  e->Ausgewaehlt = 1;
  e->MarkenZeichnen(dc);
  e->NullpunktLinienZeichnen(dc, 1);
  EXPECT_GT(Anzahl(bild, FarbeBlau), 0);
  EXPECT_GT(Anzahl(bild, kLime), 0);
  e->MarkenAusradieren(dc);
  EXPECT_FALSE(fenster.invalid.empty());
  // The master mark at P2 (100, 120) invalidates P2 + (-10, -2) to P2 + (2, 9), a 12 x 11
  // rectangle, which matches the bound checked for BildMasterpunkt.
  EXPECT_EQ(fenster.invalid.front(), (gdi::Rect{90, 118, 102, 129}));
  fenster.Neuzeichnen(bild);
  EXPECT_EQ(NichtWeiss(bild), 0);

  // A follower's line (drawn with the context's pen) is covered as well; buffered painting
  // invalidates nothing.
  e->VerbindungP1->Art = vaNachlaeufer;
  e->VerbindungP1->BezugIndex = 0;
  e->VerbindungP1->BezugPunkt = 0;
  e->MarkenZeichnen(dc);
  e->NachlaeuferLinienZeichnen(dc);
  // The follower line runs from (60, 80) to the target's P1 at (150, 20). At x = 105 that gives y
  // = 80 - 45 * 60 / 90 = 50.
  EXPECT_EQ(Pixel(bild, 105, 50), FarbeSchwarz);
  e->MarkenAusradieren(dc);
  fenster.Neuzeichnen(bild);
  EXPECT_EQ(NichtWeiss(bild), 0);
  gepuffert = true;
  e->MarkenAusradieren(dc);
  // The list was emptied by Neuzeichnen, so this checks that the buffered erase added nothing.
  EXPECT_TRUE(fenster.invalid.empty());
  (void)ziel;
}

TEST_F(Elementmarken, GepuffertGehenNullpunktlinieUndMarkeAufDieArbeitsflaeche) {
  gepuffert = true;
  fenster.arbeit = std::make_unique<gdi::DeviceContext>(fenster.arbeitsbild);
  TLinie* e = fenster.Linie({60, 80}, {100, 120});
  AbsoluterNullpunkt(*e->VerbindungP1, {20, 30});
  const gdi::Pen vorher = fenster.arbeit->pen();
  // In buffered mode the line goes to the working canvas and the canvas passed in stays white. The
  // working canvas's pen is restored afterwards.
  e->NullpunktLinienZeichnen(dc, 2);
  EXPECT_EQ(NichtWeiss(bild), 0);
  EXPECT_GT(Anzahl(fenster.arbeitsbild, FarbeBlau), 0);
  EXPECT_EQ(fenster.arbeit->pen(), vorher);
  // Mode 3 is P2's, which has no zero point; mode 0 needs a picked point.
  fenster.arbeitsbild = Leer();
  fenster.arbeit = std::make_unique<gdi::DeviceContext>(fenster.arbeitsbild);
  e->NullpunktLinienZeichnen(dc, 3);
  e->NullpunktLinienZeichnen(dc, 0);
  EXPECT_EQ(NichtWeiss(fenster.arbeitsbild), 0);
}

TEST_F(Elementmarken, MarkenbilderPassenInDieRadierrechtecke) {
  // The erase rectangles are 19 x 14 for the zero-point images and 12 x 11 for the master image.
  // Each image must also contain at least one non-white pixel.
  EXPECT_LE(BildAbsNull().width(), 19);
  EXPECT_LE(BildAbsNull().height(), 14);
  EXPECT_LE(BildRelNull().width(), 19);
  EXPECT_LE(BildRelNull().height(), 14);
  EXPECT_LE(BildMasterpunkt().width(), 12);
  EXPECT_LE(BildMasterpunkt().height(), 11);
  for (const gdi::Bitmap* b : {&BildAbsNull(), &BildRelNull(), &BildMasterpunkt()})
    EXPECT_GT(b->width() * b->height() - Anzahl(b->image(), FarbeWeiss), 0);
}

TEST_F(Elementmarken, TrefferImRechteckDerPunkte) {
  TLinie* e = fenster.Linie({60, 80}, {20, 40});
  TAnimationselement& basis = *e;
  e->P1 = {60, 80};
  // The qualified call skips TLinie's override. P1 (60, 80) and P2 (20, 40) span a rectangle whose
  // corners count as hits, and a hit returns 0.
  EXPECT_EQ(basis.TAnimationselement::Treffer(dc, {20, 80}), 0);
  EXPECT_EQ(e->Ausgewaehlt, 1);
  EXPECT_EQ(e->P1Start, (TPunkt{60, 80}));
  EXPECT_GT(NichtWeiss(bild), 0);  // the marks of a newly selected element
  // One pixel past the right edge, then one above the top; each returns 255.
  EXPECT_EQ(basis.TAnimationselement::Treffer(dc, {61, 50}), 255);
  EXPECT_EQ(basis.TAnimationselement::Treffer(dc, {40, 39}), 255);
}

TEST_F(Elementmarken, GummibandWaehltElementUndAbsolutenNullpunkt) {
  struct Fall {
    TRechteck band;
    bool element, nullpunkt;
  };
  const std::vector<Fall> faelle = {
      {{10, 10, 70, 60}, true, true},
      {{70, 60, 10, 10}, true, true},   // dragged towards the upper left
      {{20, 20, 60, 40}, true, false},  // edges belong to it; the zero point lies outside
      {{21, 20, 60, 40}, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.band.left << "," << f.band.top);
    fenster.liste.AlleFreigeben();
    TLinie* e = fenster.Linie({20, 20}, {60, 40});
    AbsoluterNullpunkt(*e->VerbindungP1, {30, 50});
    // ImRechteck clears this flag again when the zero point lies outside the band.
    e->NullpunktP1Gewaehlt = 1;
    EXPECT_EQ(e->ImRechteck(dc, f.band), f.element);
    EXPECT_EQ(e->Ausgewaehlt, f.element ? 1 : 0);
    EXPECT_EQ(e->NullpunktP1Gewaehlt, f.nullpunkt ? 1 : 0);
    // Verschieben moves only what is selected: P1 (20, 20) becomes (25, 17), and the zero point
    // (30, 50) becomes (35, 47).
    e->Verschieben(dc, 5, -3);
    const TPunkt p1 = f.element ? TPunkt{25, 17} : TPunkt{20, 20};
    EXPECT_EQ(e->P1, p1);
    EXPECT_EQ(e->VerbindungP1->NullpunktX, f.nullpunkt ? 35 : 30);
    EXPECT_EQ(e->VerbindungP1->NullpunktY, f.nullpunkt ? 47 : 50);
  }
}

TEST_F(Elementmarken, GriffTrefferDreiPixelDaneben) {
  struct Fall {
    TPunkt klick;
    bool treffer;
    int punkt;  // 1 or 2
  };
  const std::vector<Fall> faelle = {
      {{17, 20}, true, 1}, {{16, 20}, false, 0}, {{23, 23}, true, 1}, {{20, 24}, false, 0},
      {{63, 37}, true, 2}, {{64, 40}, false, 0}, {{57, 43}, true, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.klick.x << "," << f.klick.y);
    fenster.liste.AlleFreigeben();
    TLinie* e = fenster.Linie({20, 20}, {60, 40});
    AbsoluterNullpunkt(*e->VerbindungP1, {0, 0});
    AbsoluterNullpunkt(*e->VerbindungP2, {5, 5});
    e->NullpunktP1Gewaehlt = 1;
    e->NullpunktP2Gewaehlt = 1;
    TPunkt* punkt = nullptr;
    std::int32_t werkzeug = 0;
    // Without a selection there is never a hit, and both zero-point flags are cleared as well.
    EXPECT_FALSE(e->GriffTreffer(f.klick, punkt, werkzeug));  // not selected
    EXPECT_EQ(e->NullpunktP1Gewaehlt + e->NullpunktP2Gewaehlt, 0);
    e->Ausgewaehlt = 1;
    EXPECT_EQ(e->GriffTreffer(f.klick, punkt, werkzeug), f.treffer);
    if (!f.treffer) {
      EXPECT_EQ(punkt, nullptr);
      continue;
    }
    // A hit reports tool 2 and a pointer to the point. It picks that point and its zero point and
    // clears the other pair.
    EXPECT_EQ(werkzeug, 2);
    EXPECT_EQ(punkt, f.punkt == 1 ? &e->P1 : &e->P2);
    EXPECT_EQ(e->P1Gewaehlt, f.punkt == 1 ? 1 : 0);
    EXPECT_EQ(e->P2Gewaehlt, f.punkt == 2 ? 1 : 0);
    EXPECT_EQ(e->NullpunktP1Gewaehlt, f.punkt == 1 ? 1 : 0);
    EXPECT_EQ(e->NullpunktP2Gewaehlt, f.punkt == 2 ? 1 : 0);
  }
}

TEST_F(Elementmarken, BeideGewaehltWerdenBeideGeloescht) {
  TLinie* e = fenster.Linie({20, 20}, {60, 40});
  e->P1Gewaehlt = 1;
  e->P2Gewaehlt = 1;
  e->MarkenZeichnen(dc);
  // With both points picked, drawing clears both flags, so no red ground appears.
  EXPECT_EQ(e->P1Gewaehlt + e->P2Gewaehlt, 0);
  EXPECT_EQ(Anzahl(bild, FarbeRot), 0);
}

TEST_F(Elementmarken, ZiehenUndVerschieben) {
  TLinie* e = fenster.Linie({20, 20}, {60, 40});
  e->Ziehen(dc, 5, 5);  // not selected: nothing moves
  EXPECT_EQ(e->P1, (TPunkt{20, 20}));
  e->P2Gewaehlt = 1;
  // Only the picked point moves: P2 (60, 40) + (5, 6) = (65, 46). With Ausgewaehlt, both points
  // move.
  e->Ziehen(dc, 5, 6);
  EXPECT_EQ(e->P1, (TPunkt{20, 20}));
  EXPECT_EQ(e->P2, (TPunkt{65, 46}));
  e->P2Gewaehlt = 0;
  e->P1Gewaehlt = 1;
  e->Ziehen(dc, -1, -2);
  EXPECT_EQ(e->P1, (TPunkt{19, 18}));
  e->P1Gewaehlt = 0;
  e->Ausgewaehlt = 1;
  e->Ziehen(dc, 1, 2);
  EXPECT_EQ(e->P1, (TPunkt{20, 20}));
  EXPECT_EQ(e->P2, (TPunkt{66, 48}));
  // The move drew the line at its new place.
  EXPECT_GT(Anzahl(bild, FarbeSchwarz), 40);
}

TEST_F(Elementmarken, NullpunktStehtAmRandDesSechzehnBitBereichs) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  TLinie* e = fenster.Linie({kMax - 5, 20}, {-30, 40});
  AbsoluterNullpunkt(*e->VerbindungP1, {32760, -32760});
  e->NullpunktP1Gewaehlt = 1;
  e->Ausgewaehlt = 1;
  e->Verschieben(dc, 20, -20);
  // The zero point (32760, -32760) moved by (20, -20) saturates at the int16 limits instead of
  // wrapping.
  EXPECT_EQ(e->VerbindungP1->NullpunktX, 32767);
  EXPECT_EQ(e->VerbindungP1->NullpunktY, -32768);
  // P1.x starts at kMax - 5, and adding 20 stays at kMax.
  EXPECT_EQ(e->P1.x, kMax);
  EXPECT_EQ(e->P2, (TPunkt{-10, 20}));
}

TEST_F(Elementmarken, PunkteAmRandDesInt32Bereichs) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  TLinie* e = fenster.Linie({kMin, kMin}, {kMax, kMax});
  e->Name = "weit";
  e->Ausgewaehlt = 1;
  e->P1Gewaehlt = 1;
  AbsoluterNullpunkt(*e->VerbindungP2, {10, 10});
  e->VerbindungP1->Art = vaNachlaeufer;
  e->VerbindungP1->BezugIndex = 0;
  fenster.master = 0;
  e->MarkenZeichnen(dc);
  e->NullpunktLinienZeichnen(dc, 1);
  // Draws, draws a zero-point line and erases with points at both int32 ends.
  e->MarkenAusradieren(dc);
  TRechteck r;
  PunktmarkenRechteck({kMax, kMin}, r);
  // The mark rectangle saturates at the int32 limits on its right and top edges.
  EXPECT_EQ(r.right, kMax);
  EXPECT_EQ(r.top, kMin);
}

}  // namespace
}  // namespace qubra
