/*
 * Checks the four basic shapes (line, rectangle, triangle and circle) for their construction
 * defaults, cloning, hit tests, drawing and erasing, and moving. Each case builds its element
 * through an Erzeuger made by Art<T>, so one loop can run over every kind. The fixture points
 * Elementhauptfenster.Bildzwischenspeicher at its own flag gepuffert, so a case can switch between
 * buffered and direct painting before it draws. Tests reset the picture by assigning a fresh blank
 * image to bild and keep drawing through dc; pixel checks then read bild through the bildpruefung
 * helpers.
 */
#include "qubra/elements/grundformen.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementfenster.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

using namespace bildpruefung;

QImage Leer(int w = 120, int h = 100) { return LeeresBild(w, h); }

class Testfenster : public TFensterattrappe {
 public:
  // Group 3 makes it visible that constructors copy the window's group into Gruppe.
  Testfenster() { gruppe = 3; }
};

using Erzeuger = std::function<std::unique_ptr<TAnimationselement>(TPunkt, TPunkt, TFarbe, TFarbe,
                                                                   TElementfenster*)>;
// Wraps the constructor of T in a common signature, always passing false for the constructor's
// boolean argument.
template <class T>
Erzeuger Art() {
  return [](TPunkt a, TPunkt b, TFarbe l, TFarbe f, TElementfenster* w) {
    return std::make_unique<T>(a, b, l, f, false, w);
  };
}

class Grundformen : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    // The element code reads buffering through this pointer, so the flag must live as long as the
    // fixture.
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
  }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  bool gepuffert = false;
  Testfenster fenster;
  QImage bild = Leer();
  gdi::DeviceContext dc{bild};
};

TEST_F(Grundformen, KonstruktorenSetzenArtUndVorgaben) {
  struct Fall {
    Erzeuger neu;
    std::uint8_t typ;
  };
  // For each kind the clone must have the same dynamic type and carry over the line width, the
  // connection kind and P2. The clone also comes out with Ausgewaehlt 1.
  for (const Fall& f : {Fall{Art<TLinie>(), etLinie}, Fall{Art<TRechteckelement>(), etRechteck},
                        Fall{Art<TDreieck>(), etDreieck}, Fall{Art<TKreis>(), etKreis}}) {
    auto e = f.neu({1, 2}, {3, 4}, FarbeRot, FarbeBlau, &fenster);
    EXPECT_EQ(e->Typ, f.typ);
    EXPECT_EQ(e->ImBildhintergrund, 1);
    EXPECT_EQ(e->Gruppe, 3);
    e->Linienbreite = 3;
    e->VerbindungP2->Art = vaKonstForm;
    auto k = e->Klonen();
    const auto &klon = *k, &urbild = *e;
    EXPECT_EQ(typeid(klon), typeid(urbild));
    EXPECT_EQ(k->Typ, f.typ);
    EXPECT_EQ(k->Ausgewaehlt, 1);
    EXPECT_EQ(k->Linienbreite, 3);
    EXPECT_EQ(k->VerbindungP2->Art, vaKonstForm);
    EXPECT_EQ(k->P2, (TPunkt{3, 4}));
  }
  // A triangle starts with its right angle on the left (1), and Klonen copies a changed value.
  TDreieck d({0, 0}, {5, 5}, FarbeRot, FarbeBlau, false, &fenster);
  EXPECT_EQ(d.RechterWinkelLinks, 1);
  d.RechterWinkelLinks = 0;
  EXPECT_EQ(static_cast<TDreieck&>(*d.Klonen()).RechterWinkelLinks, 0);
}

TEST_F(Grundformen, LinieTrifftUnterZweiPixelAbstand) {
  struct Fall {
    TPunkt klick;
    bool treffer;
  };
  // The line runs from (10, 20) to (50, 20). A click hits when its distance from the segment is
  // below 2: distance 1 hits, distance 2 misses, and sqrt 2 past the end still hits.
  const std::vector<Fall> faelle = {
      {{30, 20}, true},  {{30, 21}, true},  {{30, 22}, false},  // distance 0, 1, 2
      {{51, 21}, true},                                         // beyond the end: sqrt 2
      {{52, 20}, false}, {{51, 22}, false}, {{8, 20}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.klick.x << "," << f.klick.y);
    bild = Leer();
    TLinie l({10, 20}, {50, 20}, FarbeSchwarz, Transparentfarbe, false, &fenster);
    l.Name.clear();
    // Treffer returns 0 for a hit and 255 for a miss, and it selects the element only on a hit.
    EXPECT_EQ(l.Treffer(dc, f.klick), f.treffer ? 0 : 255);
    EXPECT_EQ(l.Ausgewaehlt, f.treffer ? 1 : 0);
    // A hit draws the line with its marks at once and keeps no drag start.
    EXPECT_EQ(Pixel(bild, 30, 20) == FarbeSchwarz, f.treffer);
    EXPECT_EQ(Pixel(bild, 47, 17) == FarbeSchwarz, f.treffer);  // P2's marker
  }
}

TEST_F(Grundformen, KreisTrifftInnerhalbDesRadius) {
  struct Fall {
    TPunkt p2, klick;
    bool treffer;
  };
  // The circle is centred on P1 (50, 50) and its radius is the distance to P2. The click at (57,
  // 57) lies 9.9 from the centre, inside a radius of 10. For P2 (57, 57) the radius rounds to 10,
  // so (60, 50) at distance 10 hits and (60, 51) at 10.05 misses.
  const std::vector<Fall> faelle = {
      {{50, 50}, {50, 50}, true},  {{50, 50}, {51, 50}, false},  // radius 0
      {{60, 50}, {40, 50}, true},  {{60, 50}, {57, 57}, true},   // 9.9
      {{60, 50}, {58, 57}, false},                               // 10.6
      {{57, 57}, {60, 50}, true},  {{57, 57}, {60, 51}, false},  // radius round(9.9) = 10
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.klick.x << "," << f.klick.y);
    TKreis k({50, 50}, f.p2, FarbeSchwarz, FarbeBlau, false, &fenster);
    EXPECT_EQ(k.Treffer(dc, f.klick), f.treffer ? 0 : 255);
    EXPECT_EQ(k.Ausgewaehlt, f.treffer ? 1 : 0);
  }
  TKreis k({50, 50}, {57, 57}, FarbeSchwarz, FarbeBlau, false, &fenster);
  TRechteck r;
  // The bounds are the centre plus or minus the rounded radius of 10.
  k.Begrenzung(r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(r.bottom, 60);
}

TEST_F(Grundformen, DreieckTrefferJeLageUndWinkelseite) {
  // The rectangle (10, 10)-(50, 40) in every placement of P1 and P2; (30, 25) lies on both
  // diagonals, so on the hypotenuse of every triangle.
  struct Fall {
    TPunkt p1, p2;
    std::uint8_t links;
    std::vector<TPunkt> treffer, fehler;
  };
  // Each case gives P1, P2, the right-angle side and the clicks that must hit or miss. Swapping or
  // mirroring the corners moves the right angle, so the same point can hit in one case and miss in
  // another.
  const std::vector<Fall> faelle = {
      {{10, 10},
       {50, 40},
       1,
       // near the right angle, hypotenuse, just on its side, left leg, bottom leg, and the
       // right border line (the division-free rule counts it)
       {{12, 38}, {30, 25}, {30, 26}, {10, 25}, {30, 40}, {50, 20}},
       {{48, 12}, {30, 24}, {30, 10}, {5, 5}, {51, 40}}},
      {{10, 10},
       {50, 40},
       0,
       {{48, 12}, {30, 25}, {30, 24}, {30, 10}, {50, 30}},
       {{12, 38}, {30, 26}, {30, 40}}},
      {{50, 40}, {10, 10}, 1, {{48, 12}, {30, 25}, {30, 10}}, {{12, 38}, {30, 40}}},
      // The bottom leg misses and the top border line hits: the rule as it always was.
      {{50, 40}, {10, 10}, 0, {{12, 38}, {30, 25}, {30, 10}}, {{48, 12}, {30, 40}}},
      {{50, 10}, {10, 40}, 1, {{48, 38}, {30, 25}, {30, 10}}, {{12, 12}, {30, 40}}},
      {{50, 10}, {10, 40}, 0, {{12, 12}, {30, 25}, {30, 10}}, {{48, 38}, {30, 40}}},
      {{10, 40}, {50, 10}, 1, {{12, 12}, {30, 25}, {30, 40}}, {{48, 38}, {30, 10}}},
      {{10, 40}, {50, 10}, 0, {{48, 38}, {30, 25}, {30, 10}}, {{12, 12}, {30, 40}}},
  };
  for (const Fall& f : faelle) {
    for (const bool soll : {true, false}) {
      for (TPunkt klick : soll ? f.treffer : f.fehler) {
        SCOPED_TRACE(testing::Message() << "P1 " << f.p1.x << "," << f.p1.y << " links "
                                        << int(f.links) << " klick " << klick.x << "," << klick.y);
        TDreieck d(f.p1, f.p2, FarbeSchwarz, FarbeBlau, false, &fenster);
        d.Name.clear();
        d.RechterWinkelLinks = f.links;
        // Clearing the drag starts shows that a hit stores P1 in P1Start, while a miss leaves it
        // at (0, 0).
        d.P1Start = d.P2Start = {0, 0};
        EXPECT_EQ(d.Treffer(dc, klick), soll ? 0 : 255);
        EXPECT_EQ(d.Ausgewaehlt, soll ? 1 : 0);
        EXPECT_EQ(d.P1Start, (soll ? f.p1 : TPunkt{0, 0}));
      }
    }
  }
}

TEST_F(Grundformen, DreieckspolygonJeWinkelseite) {
  TDreieck d({10, 10}, {50, 40}, FarbeSchwarz, FarbeBlau, false, &fenster);
  d.Zeichnen(dc);
  // With the right angle on the left, the lower-left corner (13, 37) is filled and the upper-right
  // (47, 13) stays white. With 0 the corners swap.
  EXPECT_EQ(Pixel(bild, 13, 37), FarbeBlau);
  EXPECT_EQ(Pixel(bild, 47, 13), FarbeWeiss);
  bild = Leer();
  d.RechterWinkelLinks = 0;
  d.Zeichnen(dc);
  EXPECT_EQ(Pixel(bild, 13, 37), FarbeWeiss);
  EXPECT_EQ(Pixel(bild, 47, 13), FarbeBlau);
}

TEST_F(Grundformen, HohlerKreisWirdGanzGeloeschtHohlesRechteckNurAmRand) {
  struct Fall {
    Erzeuger neu;
    bool innenWeiss;
  };
  for (const Fall& f : {Fall{Art<TKreis>(), true}, Fall{Art<TRechteckelement>(), false}}) {
    bild = Leer();
    // The red block lies under the hollow shapes, so erasing shows how much area is cleared to
    // white.
    dc.fillRect({20, 20, 80, 80}, gdi::Brush(FarbeRot));
    auto e = f.neu({50, 50}, {60, 60}, FarbeSchwarz, Transparentfarbe, &fenster);
    e->Zeichnen(dc);
    EXPECT_EQ(Pixel(bild, 55, 52), FarbeRot);
    e->Ausradieren(dc);
    // Erasing clears the whole disk of a hollow circle, but only the outline of a hollow
    // rectangle. No black is left either way.
    EXPECT_EQ(Pixel(bild, 55, 52), f.innenWeiss ? FarbeWeiss : FarbeRot);
    EXPECT_EQ(Anzahl(bild, FarbeSchwarz), 0);
  }
}

TEST_F(Grundformen, OhneLinienbreiteNurDieFuellung) {
  for (const Erzeuger& neu : {Art<TRechteckelement>(), Art<TDreieck>(), Art<TKreis>()}) {
    bild = Leer();
    auto e = neu({20, 20}, {60, 50}, FarbeSchwarz, FarbeBlau, &fenster);
    // Width 0 draws no outline at all, only the blue fill.
    e->Linienbreite = 0;
    e->Zeichnen(dc);
    EXPECT_EQ(Anzahl(bild, FarbeSchwarz), 0);
    EXPECT_GT(Anzahl(bild, FarbeBlau), 0);
  }
}

// Every kind in every width (7 from a damaged file), style (5 none, 9 unknown) and fill, drawn
// and erased in direct painting: nothing is left.
TEST_F(Grundformen, ZeichnenUndAusradierenLassenWeiss) {
  for (const Erzeuger& neu :
       {Art<TLinie>(), Art<TRechteckelement>(), Art<TDreieck>(), Art<TKreis>()}) {
    // Width 7 and style 9 lie outside the usual ranges; the triangle setting changes only
    // triangles.
    for (std::uint8_t breite : {0, 1, 2, 3, 4, 7}) {
      for (std::uint8_t art : {0, 1, 2, 3, 4, 5, 9}) {
        for (const TFarbe fuellung : {FarbeBlau, Transparentfarbe}) {
          for (const std::uint8_t links : {0, 1}) {
            auto e = neu({25, 70}, {80, 30}, FarbeRot, fuellung, &fenster);
            SCOPED_TRACE(testing::Message() << "typ " << int(e->Typ) << " breite " << int(breite)
                                            << " art " << int(art) << " fuellung " << fuellung);
            if (auto* d = dynamic_cast<TDreieck*>(e.get())) d->RechterWinkelLinks = links;
            e->Linienbreite = breite;
            e->Linienart = art;
            bild = Leer();
            e->Zeichnen(dc);
            // Style 5 draws nothing, so red is expected only for a positive width with another
            // style.
            if (breite > 0 && art != 5) {
              EXPECT_GT(Anzahl(bild, FarbeRot), 0);
            }
            e->Ausradieren(dc);
            EXPECT_EQ(NichtWeiss(bild), 0);
          }
        }
      }
    }
  }
}

TEST_F(Grundformen, UnbekannteLinienartZeichnetDurchgezogen) {
  TLinie l({10, 20}, {60, 20}, FarbeSchwarz, Transparentfarbe, false, &fenster);
  l.Linienart = 9;
  l.Zeichnen(dc);
  // The unknown style 9 draws a solid line of 50 pixels, x 10 through 59.
  EXPECT_EQ(Anzahl(bild, FarbeSchwarz), 50);
}

TEST_F(Grundformen, BewegenEinerLinie) {
  struct Fall {
    const char* name;
    std::uint8_t art1, art2;
    bool gepuffert;
    std::uint8_t stempel, maske;
    bool altWeiss, neuGezeichnet;
  };
  // altWeiss says whether the old place is erased, and neuGezeichnet whether the line is drawn at
  // the new place and keeps its new P1. A stamp bit shared with Stempelmaske (1 & 3) keeps the old
  // picture; an unshared one (2 & 1) does not. Buffered painting draws the line anew without
  // erasing the old place. With both ends vaFixiert nothing moves.
  const std::vector<Fall> faelle = {
      {"bound, direct", vaAbsolut, vaFixiert, false, 0, 0, true, true},
      {"stamp bit shared", vaFixiert, vaRelativ, false, 1, 3, false, true},
      {"stamp bit not shared", vaAbsolut, vaAbsolut, false, 2, 1, true, true},
      {"buffered: drawn, not erased", vaAbsolut, vaFixiert, true, 0, 0, false, true},
      {"both fixiert", vaFixiert, vaFixiert, false, 0, 0, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    bild = Leer();
    gepuffert = f.gepuffert;
    Stempelmaske = f.maske;
    TLinie l({10, 10}, {60, 10}, FarbeSchwarz, Transparentfarbe, false, &fenster);
    l.VerbindungP1->Art = f.art1;
    l.VerbindungP2->Art = f.art2;
    l.Stempel = f.stempel;
    l.ImBildhintergrund = 1;  // a line moves whatever this holds
    l.Zeichnen(dc);
    l.PositionMerken();
    l.P1 = {10, 50};
    l.P2 = {60, 50};
    l.Bewegen(dc);
    EXPECT_EQ(Pixel(bild, 30, 10), f.altWeiss ? FarbeWeiss : FarbeSchwarz);
    EXPECT_EQ(Pixel(bild, 30, 50), f.neuGezeichnet ? FarbeSchwarz : FarbeWeiss);
    // When nothing is drawn, Bewegen puts P1 back to its remembered (10, 10).
    EXPECT_EQ(l.P1, (f.neuGezeichnet ? TPunkt{10, 50} : TPunkt{10, 10}));
  }
  // Hidden: nothing at all.
  bild = Leer();
  gepuffert = false;
  TLinie l({10, 10}, {60, 10}, FarbeSchwarz, Transparentfarbe, false, &fenster);
  l.VerbindungP1->Art = vaAbsolut;
  // A hidden line draws and erases nothing, yet it keeps the new position.
  l.Sichtbar = 0;
  l.PositionMerken();
  l.P1 = {10, 50};
  l.Bewegen(dc);
  EXPECT_EQ(NichtWeiss(bild), 0);
  EXPECT_EQ(l.P1, (TPunkt{10, 50}));
}

TEST_F(Grundformen, AusgewaehltFolgenMarkenUndNullpunktlinien) {
  TRechteckelement r({20, 20}, {60, 50}, FarbeSchwarz, Transparentfarbe, false, &fenster);
  r.Name.clear();
  r.VerbindungP2->Art = vaAbsolut;
  r.VerbindungP2->AutoNullpunkt = 0;
  r.VerbindungP2->NullpunktX = 100;
  r.VerbindungP2->NullpunktY = 80;
  // P2's connection has a fixed zero point at (100, 80) and is marked as chosen, so its zero-point
  // line is drawn in blue even while the rectangle is unselected.
  r.NullpunktP2Gewaehlt = 1;
  r.Zeichnen(dc);
  EXPECT_GT(Anzahl(bild, FarbeBlau), 0);  // the zero-point line of P2
  EXPECT_EQ(Pixel(bild, 17, 17), FarbeWeiss);
  r.Ausgewaehlt = 1;
  r.Zeichnen(dc);
  // (17, 17) lies three pixels outside P1 and carries P1's marker only while the rectangle is
  // selected; erasing removes it again.
  EXPECT_EQ(Pixel(bild, 17, 17), FarbeSchwarz);  // P1's marker
  r.Ausradieren(dc);
  EXPECT_EQ(Pixel(bild, 17, 17), FarbeWeiss);
}

}  // namespace
}  // namespace qubra
