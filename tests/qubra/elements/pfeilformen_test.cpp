/*
 * Checks the arrow-like elements: vector, the old and new wide arrow, spring and rectangle chain.
 * The checks cover drawing and erasing, how a width or count comes from a bound variable, text or
 * constant, run steps through Bewegen, hit tests, bounds, cloning and drag extent. Neu<T> builds
 * each element with a red line and the given fill, and clears its Name, without adding it to the
 * window's list. Run behaviour depends on calling StartzustandMerken first; each step then calls
 * PositionMerken and AbsolutRelativBerechnen before Bewegen or the follower steps. TearDown clears
 * Ausgabewerte because one test points it at a table on its own stack.
 */
#include "qubra/elements/pfeilformen.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/elements/wertzelle.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using platform::Real48;

using namespace bildpruefung;

// A blank picture of 200 x 160.
QImage Weiss(int w = 200, int h = 160) { return LeeresBild(w, h); }

// Six bytes of a Real48 that a count or width variable points at.
using qubtest::Wertzelle;

class Pfeilformen : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
  }
  void TearDown() override {
    AnimationselementGlobaleZuruecksetzen();
    Ausgabewerte = nullptr;
  }

 public:
  template <class T>
  std::unique_ptr<T> Neu(TPunkt p1, TPunkt p2, TFarbe fuellung = FarbeBlau) {
    auto e = std::make_unique<T>(p1, p2, FarbeRot, fuellung, false, &fenster);
    e->Name.clear();
    return e;
  }

 protected:
  bool gepuffert = false;
  TFensterattrappe fenster;
  QImage bild = Weiss();
  gdi::DeviceContext dc{bild};
};

// ---- Drawing and erasing ----

// Every kind in widths, styles (5 none), fills and its own variants, drawn and erased in direct
// painting: something is drawn, and nothing is left.
TEST_F(Pfeilformen, ZeichnenUndAusradierenLassenWeiss) {
  using Variante = std::function<void(TAnimationselement&)>;
  struct Fall {
    const char* name;
    std::function<std::unique_ptr<TAnimationselement>(Pfeilformen&, TFarbe)> neu;
    std::vector<Variante> varianten;
  };
  // The null pointer serves only to deduce T; the returned factory builds a T along the fixed axis
  // (30, 120)-(150, 40).
  auto art = []<class T>(T*) {
    return [](Pfeilformen& t, TFarbe f) -> std::unique_ptr<TAnimationselement> {
      return t.Neu<T>({30, 120}, {150, 40}, f);
    };
  };
  // Each kind lists setters for its own variants, and every variant is then combined with every
  // width, style and fill.
  const std::vector<Fall> faelle = {
      {"Vektor",
       art(static_cast<TVektor*>(nullptr)),
       {[](auto& e) { static_cast<TVektor&>(e).Pfeilart = 0; },
        [](auto& e) { static_cast<TVektor&>(e).Pfeilart = 1; },
        [](auto& e) { static_cast<TVektor&>(e).Pfeilart = 2; }}},
      {"Breitpfeil neu",
       art(static_cast<TBreitpfeilNeu*>(nullptr)),
       {[](auto&) {}, [](auto& e) { static_cast<TBreitpfeilNeu&>(e).Drehpunkt = 1; },
        [](auto& e) { static_cast<TBreitpfeilNeu&>(e).LaengeFest = 0; }}},
      {"Breitpfeil alt",
       art(static_cast<TBreitpfeil*>(nullptr)),
       {[](auto&) {}, [](auto& e) { static_cast<TBreitpfeil&>(e).Drehpunkt = 1; }}},
      {"Feder",
       art(static_cast<TFeder*>(nullptr)),
       {[](auto&) {}, [](auto& e) { static_cast<TFeder&>(e).Striche = 0; }}},
      {"Rechteckkette",
       art(static_cast<TRechteckkette*>(nullptr)),
       {[](auto&) {}, [](auto& e) { static_cast<TRechteckkette&>(e).Anzahl = 0; },
        [](auto& e) {
          auto& k = static_cast<TRechteckkette&>(e);
          k.LiniendickeAuto = 0;
          e.KettenLiniendicke = 4;
        }}},
  };
  for (const Fall& f : faelle) {
    for (std::size_t v = 0; v < f.varianten.size(); ++v) {
      for (std::uint8_t breite : {0, 1, 3}) {
        for (std::uint8_t stil : {0, 2, 5}) {
          for (const TFarbe fuellung : {FarbeBlau, Transparentfarbe}) {
            SCOPED_TRACE(testing::Message() << f.name << " variante " << v << " breite "
                                            << int(breite) << " stil " << int(stil));
            auto e = f.neu(*this, fuellung);
            f.varianten[v](*e);
            e->Linienbreite = breite;
            e->Linienart = stil;
            bild = Weiss();
            e->Zeichnen(dc);
            // The chain's line is always drawn; the others need an outline.
            if (e->Typ == etRechteckkette || (breite > 0 && stil != 5)) {
              EXPECT_GT(NichtWeiss(bild), 0);
            }
            e->Ausradieren(dc);
            EXPECT_EQ(NichtWeiss(bild), 0);
          }
        }
      }
    }
  }
}

// ---- Wide arrows ----

TEST_F(Pfeilformen, BreiteAusVariableTextOderKonstante) {
  Wertzelle zelle(7.5);
  struct Fall {
    const char* text;
    double faktor;
    bool gebunden;
    std::int32_t breite;
  };
  const std::int32_t groesste = std::numeric_limits<std::int32_t>::max();
  // The width is the number in the text times BreiteFaktor, rounded half to even: 2.5 · 2 = 5 and
  // 1 · 2.5 = 2. Leading spaces are accepted, trailing ones are not. An unknown name or inf gives
  // 0. Results beyond the int32 range saturate.
  const std::vector<Fall> faelle = {
      {"*", 2, false, 0},
      {"2.5", 2, false, 5},
      {"  2.5", 2, false, 5},
      {"2.5 ", 2, false, 0},  // not a number as a whole
      {"[ konstant ]=1", 3.4, false, 3},
      {"[ konstant ]=1", 2.5, false, 2},  // halves to even
      {"w", 2, false, 0},                 // names no variable
      {"inf", 1, false, 0},
      {"-2.5", 1, false, -2},
      {"1E30", 1, false, groesste},
      {"1E30", 1E30, false, groesste},  // beyond the Real48 range: saturates
      {"-1E30", 1, false, std::numeric_limits<std::int32_t>::min()},
      {"w", 2, true, 15},  // the bound variable wins over the text
  };
  for (const Fall& f : faelle) {
    for (const bool neu : {true, false}) {
      SCOPED_TRACE(testing::Message() << f.text << " faktor " << f.faktor << " neu " << neu);
      std::unique_ptr<TBreitpfeilBasis> p;
      if (neu)
        p = Neu<TBreitpfeilNeu>({20, 80}, {150, 80});
      else
        p = Neu<TBreitpfeil>({20, 80}, {150, 80});
      p->BreiteVariable = f.text;
      p->BreiteFaktor = Real48::fromDouble(f.faktor);
      // Before StartzustandMerken the scale is 0, so every text yields 0.
      EXPECT_EQ(p->BreiteBerechnen(), 0);  // before a run the scale is 0
      p->StartzustandMerken();
      // Binding the cell makes its value 7.5 win over the text: 7.5 · 2 = 15.
      if (f.gebunden) p->BreiteWert = zelle.bytes;
      EXPECT_EQ(p->BreiteBerechnen(), f.breite);
    }
  }
}

// A run step in direct painting: the arrow at its old place is erased with the width it had, the
// new one drawn with the width of the step; "*" draws nothing, "2.5" with factor 2 five pixels to
// each side of the axis.
TEST_F(Pfeilformen, BreitpfeilSchrittMitBreiteDesSchritts) {
  struct Fall {
    const char* text;
    std::int32_t breite;
  };
  for (const Fall& f : {Fall{"*", 0}, Fall{"2.5", 5}}) {
    SCOPED_TRACE(f.text);
    bild = Weiss();
    auto p = Neu<TBreitpfeilNeu>({20, 40}, {150, 40});
    p->BreiteVariable = f.text;
    p->BreiteFaktor = Real48::fromDouble(2);
    p->VerbindungP1->Art = vaAbsolut;
    p->StartzustandMerken();
    // The edit width 20 fills (40, 55), 15 pixels below the axis.
    p->Zeichnen(dc);  // the edit width 20
    EXPECT_EQ(Pixel(bild, 40, 55), FarbeBlau);
    p->PositionMerken();
    p->P1 = {20, 100};
    p->P2 = {150, 100};
    p->Bewegen(dc);
    // After the step Breite holds the width computed for it, 0 or 5.
    EXPECT_EQ(p->Breite.toDouble(), f.breite);
    EXPECT_EQ(Pixel(bild, 40, 55), FarbeWeiss);  // erased
    if (f.breite == 0) {
      EXPECT_EQ(NichtWeiss(bild), 0);
    } else {
      EXPECT_EQ(Pixel(bild, 40, 97), FarbeBlau);
      EXPECT_EQ(Pixel(bild, 40, 95), FarbeRot);  // the outline five pixels above the axis
      EXPECT_EQ(Pixel(bild, 40, 94), FarbeWeiss);
    }
  }
}

TEST_F(Pfeilformen, BeideFixiertNeuMerktBreiteAltBehaeltSie) {
  for (const bool neu : {true, false}) {
    SCOPED_TRACE(neu);
    bild = Weiss();
    std::unique_ptr<TBreitpfeilBasis> p;
    if (neu)
      p = Neu<TBreitpfeilNeu>({20, 80}, {150, 80});
    else
      p = Neu<TBreitpfeil>({20, 80}, {150, 80});
    p->BreiteVariable = "4";
    p->StartzustandMerken();
    p->PositionMerken();
    // The default connections do not move the arrow, yet Bewegen still draws it at width 4: (40,
    // 83) is blue and (40, 86) white.
    p->Bewegen(dc);
    // Drawn with the step's width and not erased; the width kept only by kind 16.
    EXPECT_EQ(Pixel(bild, 40, 83), FarbeBlau);
    EXPECT_EQ(Pixel(bild, 40, 86), FarbeWeiss);
    EXPECT_EQ(p->Breite.toDouble(), neu ? 4 : 20);
    bild = Weiss();
    p->Zeichnen(dc);  // a later repaint
    // A repaint uses the kept width. At width 4, (40, 95) stays white; the old kind is back at 20
    // and fills it.
    EXPECT_EQ(Pixel(bild, 40, 95), neu ? FarbeWeiss : FarbeBlau);
  }
}

TEST_F(Pfeilformen, TrefferMitEditierbreiteAuchImLauf) {
  struct Fall {
    std::int32_t editierbreite;
    TPunkt klick;
    bool treffer;
  };
  // The hit test uses Editierbreite, never the run width, with a tolerance of at least 1 pixel. At
  // width 10 the click 9 below the axis hits and 11 below misses, and P1 at x 20 hits while x 19
  // misses.
  const std::vector<Fall> faelle = {
      {0, {60, 80}, true},  {0, {60, 81}, false},  // at least 1 pixel
      {10, {60, 89}, true}, {10, {60, 91}, false}, {10, {20, 80}, true}, {10, {19, 80}, false},
  };
  for (const Fall& f : faelle) {
    for (const bool neu : {true, false}) {
      SCOPED_TRACE(testing::Message() << f.editierbreite << " " << f.klick.y << " " << neu);
      bild = Weiss();
      std::unique_ptr<TBreitpfeilBasis> p;
      if (neu)
        p = Neu<TBreitpfeilNeu>({20, 80}, {150, 80});
      else
        p = Neu<TBreitpfeil>({20, 80}, {150, 80});
      p->Editierbreite = f.editierbreite;
      p->Breite = Real48::fromDouble(40);  // the width a run step drew
      EXPECT_EQ(p->Treffer(dc, f.klick), f.treffer ? 0 : 255);
      EXPECT_EQ(p->Ausgewaehlt, f.treffer ? 1 : 0);
    }
  }
  // A head length beyond the coordinates (a damaged file) is neither hit nor a fault; its bounds
  // are those of its points.
  for (const bool neu : {true, false}) {
    std::unique_ptr<TBreitpfeilBasis> p;
    if (neu)
      p = Neu<TBreitpfeilNeu>({20, 80}, {150, 80});
    else
      p = Neu<TBreitpfeil>({20, 80}, {150, 80});
    // A head length of 1E30 must neither hit nor disturb the bounds.
    p->Laenge = Real48::fromDouble(1E30);
    EXPECT_EQ(p->Treffer(dc, {60, 80}), 255);
    TRechteck r;
    p->Begrenzung(r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 150);
    EXPECT_EQ(r.top, 80);
  }
  // The bounds come from the edit width without a minimum.
  auto p = Neu<TBreitpfeil>({20, 80}, {150, 80});
  p->Editierbreite = 10;
  TRechteck r;
  p->Begrenzung(r);
  EXPECT_EQ(r.left, 20);
  // Half the edit width, 5 to each side, would reach y 75 and 85. The test only asks for at least
  // 10 and less than 20 beyond the axis.
  EXPECT_LE(r.top, 70);
  EXPECT_GE(r.bottom, 90);
  EXPECT_LT(r.bottom, 100);
}

TEST_F(Pfeilformen, LaufbeginnUndEnde) {
  auto p = Neu<TBreitpfeil>({20, 80}, {150, 80});
  p->Editierbreite = 12;
  p->VerbindungP2->XSkalierung = saBereichsgrenzen;
  p->VerbindungP2->YSkalierung = saInGraph;
  // StartzustandMerken sets BreiteSkala to 1 and forces both scale modes of P2's connection to
  // saFest.
  p->StartzustandMerken();
  EXPECT_EQ(p->BreiteSkala.toDouble(), 1.0);
  EXPECT_EQ(p->VerbindungP2->XSkalierung, saFest);
  EXPECT_EQ(p->VerbindungP2->YSkalierung, saFest);
  p->Breite = Real48::fromDouble(33);
  // Restoring the start state, entering edit mode and erasing each put Breite back to the edit
  // width 12.
  p->StartzustandWiederherstellen();
  EXPECT_EQ(p->Breite.toDouble(), 12);
  p->Breite = Real48::fromDouble(33);
  p->EditiermodusBeginnen();
  EXPECT_EQ(p->Breite.toDouble(), 12);
  p->Breite = Real48::fromDouble(33);
  p->Ausradieren(dc);
  EXPECT_EQ(p->Breite.toDouble(), 12);
}

// Kind 22's tip over several rows: P1 follows its relativ connection, the tip is P1 plus the
// components at a hundred times the scale, an axis without a factor stays where it was.
TEST_F(Pfeilformen, AlteSpitzeFolgtP1UndKomponenten) {
  struct Fall {
    double xFaktor, yFaktor;
    std::vector<TPunkt> spitzen;
  };
  // P1 moves 5 to the right per step, 15, 20 and 25. The tip is P1 plus 0.4 · 100 in x and 0.2 ·
  // 100 upward, so x is 55, 60, 65 and y is 40 − 20 = 20. A factor of 0 keeps that axis at P2's
  // old 100 or 90.
  const std::vector<Fall> faelle = {
      {1, 1, {{55, 20}, {60, 20}, {65, 20}}},
      {0, 1, {{100, 20}, {100, 20}, {100, 20}}},
      {0, 0, {{100, 90}, {100, 90}, {100, 90}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.xFaktor << " " << f.yFaktor);
    auto p = Neu<TBreitpfeil>({10, 40}, {100, 90});
    TPunktverbindung& v1 = *p->VerbindungP1;
    v1.Art = vaRelativ;
    v1.XVariable = "5";
    v1.YVariable = "0";
    TPunktverbindung& v2 = *p->VerbindungP2;
    v2.Art = vaAbsolut;
    v2.XVariable = "0.4";
    v2.YVariable = "0.2";
    v2.NullpunktX = v2.NullpunktY = 0;
    v2.AutoNullpunkt = 1;
    v2.XFaktor = Real48::fromDouble(f.xFaktor);
    v2.YFaktor = Real48::fromDouble(f.yFaktor);
    p->StartzustandMerken();
    for (const TPunkt& spitze : f.spitzen) {
      p->PositionMerken();
      p->AbsolutRelativBerechnen();
      p->NachlaeuferBerechnen();
      p->KonstanteFormAnwenden();
      EXPECT_EQ(p->P2, spitze);
      EXPECT_EQ(v2.XSkala.toDouble(), 1.0);
    }
    EXPECT_EQ(p->P1, (TPunkt{25, 40}));
  }
}

// ---- Vector ----

TEST_F(Pfeilformen, NeuerVektorHaeltP2AmEigenenFuss) {
  // Two springs are put in the list before the vector is made, and the vector's connection then
  // reports BezugIndex 2.
  fenster.liste.Hinzufuegen(new TFeder({0, 0}, {1, 1}, 0, 0, false, &fenster));
  fenster.liste.Hinzufuegen(new TFeder({0, 0}, {1, 1}, 0, 0, false, &fenster));
  struct Fall {
    TPunkt p1;
    std::int16_t x, y;
  };
  // A P1 outside the 16-bit range saturates the zero point to 32767 and −32768.
  for (const Fall& f : {Fall{{40, 50}, 40, 50}, Fall{{40000, -40000}, 32767, -32768}}) {
    auto v = Neu<TVektor>(f.p1, f.p1);
    const TPunktverbindung& c = *v->VerbindungP2;
    EXPECT_EQ(c.Art, vaAbsolut);
    EXPECT_EQ(c.AutoNullpunkt, 0);
    EXPECT_EQ(c.BezugIndex, 2);
    EXPECT_EQ(c.BezugPunkt, 0);
    EXPECT_EQ(c.Bezugspunkt(), &v->P1);
    EXPECT_EQ(c.NullpunktX, f.x);
    EXPECT_EQ(c.NullpunktY, f.y);
    EXPECT_EQ(c.XFaktor.toDouble(), 0);
    EXPECT_EQ(c.YFaktor.toDouble(), 0);
    EXPECT_EQ(v->ImBildhintergrund, 0);
  }
}

TEST_F(Pfeilformen, VektorTrefferJeArt) {
  struct Fall {
    std::uint8_t art;
    TPunkt klick;
    bool treffer;
  };
  // Kinds 0 and 1 hit one pixel off the axis and miss at two. Kind 2 also hits at one pixel and
  // misses both 15 pixels off and at (30, 90).
  const std::vector<Fall> faelle = {
      {0, {80, 81}, true}, {0, {80, 82}, false}, {1, {80, 81}, true},
      {2, {80, 81}, true}, {2, {80, 95}, false}, {2, {30, 90}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << int(f.art) << " " << f.klick.y);
    auto v = Neu<TVektor>({20, 80}, {150, 80});
    v->Pfeilart = f.art;
    EXPECT_EQ(v->Treffer(dc, f.klick), f.treffer ? 0 : 255);
  }
}

// ---- Spring ----

TEST_F(Pfeilformen, FederTrefferUnterIhrerBreite) {
  struct Fall {
    TPunkt klick;
    bool treffer;
  };
  // (117, 57) lies 9.9 pixels beyond P2, (60, 60) 10 pixels off the axis.
  for (const Fall& f : {Fall{{117, 57}, true}, Fall{{60, 60}, false}, Fall{{60, 59}, true}}) {
    SCOPED_TRACE(testing::Message() << f.klick.x << "," << f.klick.y);
    auto s = Neu<TFeder>({10, 50}, {110, 50});
    EXPECT_EQ(s->Treffer(dc, f.klick), f.treffer ? 0 : 255);
  }
}

// ---- Rectangle chain ----

TEST_F(Pfeilformen, KettengliederBerechnen) {
  struct Fall {
    const char* name;
    TPunkt p2;
    std::int32_t anzahl;
    double faktor;
    std::int32_t breiteVorher;
    bool breiteAuto;
    std::int32_t laenge, breite;
    std::int16_t dicke;
    double halbX;
  };
  const std::int32_t groesste = std::numeric_limits<std::int32_t>::max();
  // On a 300-pixel axis with 3 links, the half step is 300 / 3 / 2 = 50. The length is 67 for
  // factor 1 and 100 for factor 1.5. Zero links count as one: half step 150, length 200. A width
  // set with auto off stays, even when negative. A factor of 1E38 saturates the length. A count of
  // 30000 on 250 pixels is capped at 250 links, giving half step 0.5 and length 1.
  const std::vector<Fall> faelle = {
      {"P1 = P2", {10, 10}, 3, 1, 1, true, 0, 2, 1, 0},
      {"factor 1.5", {310, 10}, 3, 1.5, 1, true, 100, 23, 2, 50},
      {"no links: as one", {310, 10}, 0, 1, 1, true, 200, 70, 4, 150},
      {"negative width", {310, 10}, 3, 1, -50, false, 67, -50, 1, 50},
      {"far beyond the page", {310, 10}, 3, 1E38, 1, true, groesste, 23, 2, 50},
      {"damaged count", {260, 10}, 30000, 1, 1, true, 1, 2, 1, 0.5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto k = Neu<TRechteckkette>({10, 10}, f.p2);
    k->Anzahl = f.anzahl;
    k->Laengenfaktor = Real48::fromDouble(f.faktor);
    k->Rechteckbreite = f.breiteVorher;
    k->RechteckbreiteAuto = f.breiteAuto;
    k->GliederBerechnen();
    EXPECT_EQ(k->Rechtecklaenge, f.laenge);
    EXPECT_EQ(k->Rechteckbreite, f.breite);
    EXPECT_EQ(k->KettenLiniendicke, f.dicke);
    EXPECT_EQ(k->HalbschrittX.toDouble(), f.halbX);
    EXPECT_EQ(k->HalbschrittY.toDouble(), 0);
    // GliederBerechnen leaves Anzahl itself alone; only Gliederzahl clamps it to 0 to 250.
    EXPECT_EQ(k->Anzahl, f.anzahl);
    EXPECT_EQ(k->Gliederzahl(), std::min(std::max(f.anzahl, 0), 250));
  }
}

TEST_F(Pfeilformen, GliederzahlAusVariable) {
  struct Fall {
    double wert;
    std::int32_t anzahl;
  };
  // The value from the variable is rounded half to even and clamped to 0 to 250: 2.5 gives 2, 3.5
  // gives 4, and 300 or 1E30 give 250.
  const std::vector<Fall> faelle = {{300, 250}, {-3, 0},  {1E30, 250}, {-1E30, 0},
                                    {2.5, 2},   {3.5, 4}, {0.4, 0}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wert);
    Wertzelle zelle(f.wert);
    auto k = Neu<TRechteckkette>({10, 10}, {190, 10});
    k->AnzahlWert = zelle.bytes;
    k->StartzustandMerken();
    k->AbsolutRelativBerechnen();
    EXPECT_EQ(k->Anzahl, f.anzahl);
    bild = Weiss();
    k->Zeichnen(dc);  // at most 250 links, drawn without fault
    k->StartzustandWiederherstellen();
    // Restoring the start state brings back the default count of 3.
    EXPECT_EQ(k->Anzahl, 3);
  }
}

TEST_F(Pfeilformen, AnzahlVariableBinden) {
  const std::string temp = qubtest::makeTempDir("QUBTemp");
  Tempverzeichnis = temp;
  PfadeSetzen();
  // The files declare an output table of one and four values, the variables n and a[3..6], and a
  // selection listing n and a. Binding looks names up through this table.
  qubtest::writeFile(PfadKernarryInc,
                     "  ausgabe1: array[1..1     ] of real;\r\n"
                     "  ausgabe2: array[1..4     ] of real;\r\n");
  qubtest::writeFile(PfadKernvarsInc, "{PV001}var n: real; a: array[3..6] of real;\r\n");
  qubtest::writeFile(PfadTempDwk, "Standard\r\nn\r\na\r\n");
  TAusgabeWerte tabelle(true);
  Ausgabewerte = &tabelle;
  const std::uint8_t* block = tabelle.Wertblock().data();
  struct Fall {
    const char* text;
    const std::uint8_t* wert;
  };
  // Names match without regard to case or surrounding spaces. a[5] is the third array cell, two
  // Real48 of 6 bytes past the array, which starts after n's six bytes. Texts that resolve to no
  // cell (a[9], an unknown name, an empty text or a number) clear the pointer.
  const std::vector<Fall> faelle = {
      {"n", block},        {" N ", block},        {"a[5]", block + 6 + 12},
      {"a[N]", block + 6}, {"a[n+1]", block + 6}, {"a[9]", nullptr},  // outside: the count kept
      {"fehlt", nullptr},  {"", nullptr},         {"7", nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    auto k = Neu<TRechteckkette>({10, 10}, {190, 10});
    k->AnzahlText = f.text;
    // A pointer left from an earlier run must be replaced or cleared by binding.
    k->AnzahlWert = block;  // from an earlier run
    k->VariablenBinden();
    EXPECT_EQ(k->AnzahlWert, f.wert);
    k->AbsolutRelativBerechnen();
    // A bound cell of the fresh table gives count 0; without a binding the default 3 is kept.
    EXPECT_EQ(k->Anzahl, f.wert ? 0 : 3);
  }
  Ausgabewerte = nullptr;
}

TEST_F(Pfeilformen, KetteRadiertBreiterUndMitDerLetztenZeichnung) {
  // A green line two pixels wide where the chain's one-pixel line lies: erasing covers it.
  auto k = Neu<TRechteckkette>({10, 50}, {190, 50});
  // Auto thickness off with no links leaves just the chain's one-pixel line.
  k->LiniendickeAuto = 0;
  k->Anzahl = 0;
  {
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 2, FarbeGruen));
    dc.moveTo(10, 50);
    dc.lineTo(190, 50);
  }
  k->Zeichnen(dc);
  EXPECT_GT(Anzahl(bild, FarbeGruen), 0);
  k->Ausradieren(dc);
  EXPECT_EQ(Anzahl(bild, FarbeGruen), 0);

  // Direct painting: a step that shrinks the count erases every link of the last drawing, and
  // each drawing takes the line thickness of its own geometry.
  bild = Weiss();
  Wertzelle zelle(5);
  k = Neu<TRechteckkette>({10, 50}, {190, 50});
  k->VerbindungP1->Art = vaAbsolut;
  k->VerbindungP1->XVariable = "10";
  k->VerbindungP1->YVariable = "-60";
  k->VerbindungP1->AutoNullpunkt = 0;
  k->ImBildhintergrund = 0;
  k->AnzahlWert = zelle.bytes;
  k->StartzustandMerken();
  k->AbsolutRelativBerechnen();
  k->Zeichnen(dc);
  // Counts of 2, 6 and 1 in turn, with P1 moved each step. After each Bewegen the picture must
  // equal a fresh drawing of the current state, so no link of the previous drawing may remain.
  for (double n : {2.0, 6.0, 1.0}) {
    zelle.Setzen(n);
    k->PositionMerken();
    k->AbsolutRelativBerechnen();
    k->Bewegen(dc);
    QImage soll = Weiss();
    gdi::DeviceContext sollDc(soll);
    k->Zeichnen(sollDc);
    EXPECT_EQ(bild, soll) << n;
  }
}

TEST_F(Pfeilformen, KetteTrifftGliederUndLinie) {
  struct Fall {
    TPunkt klick;
    bool treffer;
  };
  // Three links of 40 x 14 around x = 40, 100, 160 on the axis y = 50; the line 2 pixels thick.
  const std::vector<Fall> faelle = {
      {{40, 56}, true},  {{60, 56}, true},   {{70, 56}, false}, {{70, 52}, true},
      {{70, 53}, false}, {{195, 50}, false}, {{190, 51}, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.klick.x << "," << f.klick.y);
    auto k = Neu<TRechteckkette>({10, 50}, {190, 50});
    k->GliederBerechnen();
    ASSERT_EQ(k->Rechtecklaenge, 40);
    ASSERT_EQ(k->Rechteckbreite, 14);
    ASSERT_EQ(k->KettenLiniendicke, 2);
    EXPECT_EQ(k->Treffer(dc, f.klick), f.treffer ? 0 : 255);
  }
}

// ---- Cloning and editing ----

TEST_F(Pfeilformen, KlonenUebernimmtNurDieGenanntenFelder) {
  Wertzelle zelle(9);
  auto p = Neu<TBreitpfeilNeu>({20, 80}, {150, 80});
  p->Laenge = Real48::fromDouble(33);
  p->BreiteFaktor = Real48::fromDouble(2.5);
  p->Editierbreite = 17;
  p->BreiteVariable = std::string(30, 'b');
  p->Drehpunkt = 1;
  p->LaengeFest = 0;
  p->Breite = Real48::fromDouble(44);
  p->BreiteSkala = Real48::fromDouble(1);
  p->BreiteWert = zelle.bytes;
  p->BreiteVariablenNummer = 4;
  auto pk = p->Klonen();
  auto& pkl = dynamic_cast<TBreitpfeilNeu&>(*pk);
  EXPECT_EQ(pkl.Laenge.toDouble(), 33);
  EXPECT_EQ(pkl.BreiteFaktor.toDouble(), 2.5);
  EXPECT_EQ(pkl.Editierbreite, 17);
  // The variable text is cut to 20 characters. Breite comes out as 20, neither the 44 of the
  // source nor its edit width 17. The run-time scale, value pointer and variable number start
  // empty.
  EXPECT_EQ(pkl.BreiteVariable, std::string(20, 'b'));
  EXPECT_EQ(pkl.Drehpunkt, 1);
  EXPECT_EQ(pkl.LaengeFest, 0);
  EXPECT_EQ(pkl.Breite.toDouble(), 20);
  EXPECT_EQ(pkl.BreiteSkala.toDouble(), 0);
  EXPECT_EQ(pkl.BreiteWert, nullptr);
  EXPECT_EQ(pkl.BreiteVariablenNummer, 0);

  auto alt = Neu<TBreitpfeil>({20, 80}, {150, 80});
  alt->Editierbreite = 9;
  alt->Breite = Real48::fromDouble(44);
  auto ak = alt->Klonen();
  const auto& geklont = *ak;
  EXPECT_EQ(typeid(geklont), typeid(TBreitpfeil));
  EXPECT_EQ(dynamic_cast<TBreitpfeil&>(*ak).Editierbreite, 9);
  // The old kind behaves alike: the edit width is copied, and Breite is 20.
  EXPECT_EQ(dynamic_cast<TBreitpfeil&>(*ak).Breite.toDouble(), 20);

  auto k = Neu<TRechteckkette>({10, 10}, {190, 10});
  k->Rechteckbreite = 5;
  k->Rechtecklaenge = 44;
  k->Anzahl = 7;
  k->RechteckbreiteAuto = 0;
  k->LiniendickeAuto = 0;
  k->Kettenbyte = 0;
  k->KettenLiniendicke = 3;
  k->HalbschrittX = Real48::fromDouble(4);
  k->Laengenfaktor = Real48::fromDouble(0.5);
  k->AnzahlText = "n";
  k->AnzahlWert = zelle.bytes;
  k->StartAnzahl = 6;
  auto kk = k->Klonen();
  auto& kkl = dynamic_cast<TRechteckkette&>(*kk);
  EXPECT_EQ(kkl.Rechteckbreite, 5);
  EXPECT_EQ(kkl.Rechtecklaenge, 44);
  EXPECT_EQ(kkl.Anzahl, 7);
  EXPECT_EQ(kkl.RechteckbreiteAuto, 0);
  EXPECT_EQ(kkl.LiniendickeAuto, 0);
  EXPECT_EQ(kkl.Kettenbyte, 0);
  EXPECT_EQ(kkl.KettenLiniendicke, 3);
  EXPECT_EQ(kkl.Laengenfaktor.toDouble(), 0.5);
  EXPECT_EQ(kkl.AnzahlText, "n");
  // Of the chain, the half step, the bound value pointer and the start count are reset; the other
  // fields are copied.
  EXPECT_EQ(kkl.HalbschrittX.toDouble(), 0);
  EXPECT_EQ(kkl.AnzahlWert, nullptr);
  EXPECT_EQ(kkl.StartAnzahl, 0);

  auto v = Neu<TVektor>({20, 80}, {150, 80});
  v->Pfeilart = 2;
  EXPECT_EQ(dynamic_cast<TVektor&>(*v->Klonen()).Pfeilart, 2);
  auto s = Neu<TFeder>({20, 80}, {150, 80});
  s->Breite = 7;
  s->Striche = 12;
  auto sk = s->Klonen();
  EXPECT_EQ(dynamic_cast<TFeder&>(*sk).Breite, 7);
  EXPECT_EQ(dynamic_cast<TFeder&>(*sk).Striche, 12);
}

TEST_F(Pfeilformen, Ziehausdehnung) {
  auto s = Neu<TFeder>({0, 0}, {30, 40});
  s->Breite = 12;
  auto k = Neu<TRechteckkette>({0, 0}, {30, 40});
  k->Rechteckbreite = 9;
  auto p = Neu<TBreitpfeilNeu>({0, 0}, {30, 40});
  p->Laenge = Real48::fromDouble(70.5);
  auto v = Neu<TVektor>({0, 0}, {30, 40});
  // The drag extent is the spring's Breite and the chain's Rechteckbreite. For a wide arrow with
  // fixed length it is Laenge, where 70.5 gives 70.
  EXPECT_EQ(Ziehausdehnung(*s), 12);
  EXPECT_EQ(Ziehausdehnung(*k), 9);
  EXPECT_EQ(Ziehausdehnung(*p), 70);
  p->LaengeFest = 0;
  // Without a fixed length it is the distance from P1 to P2: sqrt(30² + 40²) = 50. A vector has
  // none.
  EXPECT_EQ(Ziehausdehnung(*p), 50);
  EXPECT_EQ(Ziehausdehnung(*v), 0);
}

}  // namespace
}  // namespace qubra
