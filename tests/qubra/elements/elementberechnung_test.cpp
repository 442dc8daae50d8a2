/*
 * Checks how a window's element list recomputes point positions from bound variables, followers
 * and zero points, and how a single element is moved on a QImage. The fixture creates line
 * elements in a fake window's list and binds point connections to Real48 values in a small table.
 * Laufbeginn takes the run-start offsets and must come after the points are placed and before any
 * Schritt. The replaced global operator new counts every allocation so that one test can prove a
 * recompute step makes none. Bewegen draws a square at its old place, remembers it and moves the
 * points without drawing.
 */
#include "qubra/elements/elementberechnung.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/support/testenv.h"

// Counts the allocations of this test program, so that a step can show it makes none.
namespace {
// Raised by every call of the replaced global operator new. Tests compare two readings instead of
// an absolute value, because gtest and setup also allocate.
std::atomic<long> gAllokationen{0};
}
void* operator new(std::size_t n) {
  ++gAllokationen;
  // A zero-byte request still has to yield a distinct non-null pointer, so at least one byte is
  // requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both deletes hand memory back to std::free, to pair with the malloc in operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace qubra {
namespace {

using platform::Real48;
namespace gdi = platform::gdi;

// The constant only exists so that resetProgramState is registered with qubtest::beforeEachCase
// during static initialisation.
const bool kZustand = qubtest::beforeEachCase(&resetProgramState);

using Testfenster = TFensterattrappe;

// A kind of the tests: a filled 10 x 10 square at P1, black, erased in white.
class Quadrat : public TAnimationselement {
 public:
  Quadrat(TPunkt p, TElementfenster* f)
      : TAnimationselement(p, p, FarbeSchwarz, FarbeSchwarz, false, f) {}
  // Drawing depends on Sichtbar, erasing does not, so a hidden square can still be wiped.
  void Zeichnen(DC& dc) override {
    if (Sichtbar) malen(dc, gdi::color::black);
  }
  void Ausradieren(DC& dc) override { malen(dc, gdi::color::white); }

 private:
  void malen(DC& dc, gdi::ColorRef farbe) {
    // The right and bottom edges at P1 + 10 are not filled, so the square covers P1 to P1 + 9 on
    // each axis.
    dc.fillRect({P1.x, P1.y, P1.x + 10, P1.y + 10}, gdi::Brush(farbe));
  }
};

class Elementberechnung : public ::testing::Test {
 public:
  // Resetting before and after keeps global settings such as Stempelmaske and the main window
  // hooks from leaking between tests.
  void SetUp() override { AnimationselementGlobaleZuruecksetzen(); }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  TAnimationselement* Neu(TPunkt p1, TPunkt p2) {
    // Red and blue line elements. The list is given the element, and the cases release it again
    // through AlleFreigeben.
    auto* e = new TAnimationselement(p1, p2, FarbeRot, FarbeBlau, false, &fenster);
    e->Typ = etLinie;
    fenster.liste.Hinzufuegen(e);
    return e;
  }

  // Variable k of the test's value table.
  void Setzen(int k, double wert) { Real48::fromDouble(wert).write(werte[k].data()); }
  // Names the variables "x<x>" and "y<y>" and points straight into werte, so a later Setzen is
  // picked up without binding again. For example, (v, vaAbsolut, 1, 2) reads x from werte[1] and y
  // from werte[2].
  void Binden(TPunktverbindung& v, std::uint8_t art, int x, int y) {
    v.Art = art;
    v.XVariable = "x" + std::to_string(x);
    v.YVariable = "y" + std::to_string(y);
    v.XWertZeiger = werte[x].data();
    v.YWertZeiger = werte[y].data();
  }
  // Point numbers count from zero: 0 is P1, 1 is P2, 2 would be P3.
  static void Folgen(TPunktverbindung& v, std::int16_t index, std::uint8_t punkt) {
    v.Art = vaNachlaeufer;
    v.BezugIndex = index;
    v.BezugPunkt = punkt;
  }

  // What the window does at run start and for one data row.
  void Laufbeginn() {
    for (int i = 0; i < fenster.liste.Anzahl(); ++i) {
      auto* e = fenster.liste.ElementAls<TAnimationselement>(i);
      e->KonstanteFormMerken();
      // Offsets are measured from the points as they stand at this moment, which is why cases move
      // points before calling Laufbeginn.
      e->BezugsversatzMerken(fenster.liste);
    }
  }
  void Schritt() { ElementeNeuBerechnen(fenster.liste); }

  Testfenster fenster;
  // Eight slots of six bytes, each holding one Real48; every case zeroes them.
  std::array<std::array<std::uint8_t, 6>, 8> werte{};
};

TEST_F(Elementberechnung, Abhaengigkeiten) {
  struct Fall {
    const char* name;
    std::function<void(Elementberechnung&)> pruefen;
  };
  const std::vector<Fall> faelle = {
      {"a follower computes a later target first and follows its new place",
       [](Elementberechnung& t) {
         auto* a = t.Neu({0, 0}, {0, 0});
         auto* b = t.Neu({0, 0}, {10, 20});
         Folgen(*a->VerbindungP1, 1, 1);
         t.Binden(*b->VerbindungP2, vaAbsolut, 1, 2);
         // A P1 of (15, 25) against B's P2 of (10, 20) gives the offset (5, 5) checked below.
         a->P1 = {15, 25};
         t.Laufbeginn();
         EXPECT_EQ(a->VerbindungP1->VersatzX, 5);
         t.Setzen(1, 100);
         t.Setzen(2, -50);
         t.Schritt();
         // B comes later in the list yet is computed first. The y value is negated: -50 becomes
         // 50. A then lands at B's P2 plus (5, 5).
         EXPECT_EQ(b->P2, (TPunkt{100, 50}));
         EXPECT_EQ(a->P1, (TPunkt{105, 55}));
       }},
      {"a constant shape keeps the offset taken at run start",
       [](Elementberechnung& t) {
         auto* a = t.Neu({10, 10}, {40, 30});
         t.Binden(*a->VerbindungP1, vaAbsolut, 1, 2);
         a->VerbindungP2->Art = vaKonstForm;
         t.Laufbeginn();
         t.Setzen(1, 200);
         t.Setzen(2, -100);
         t.Schritt();
         EXPECT_EQ(a->P1, (TPunkt{200, 100}));
         // P2 keeps the (30, 20) from P1 that it had at run start: (200, 100) + (30, 20).
         EXPECT_EQ(a->P2, (TPunkt{230, 120}));
       }},
      {"P1 konst. Form wins over P2's",
       [](Elementberechnung& t) {
         auto* a = t.Neu({10, 10}, {40, 30});
         a->VerbindungP1->Art = vaKonstForm;
         a->VerbindungP2->Art = vaKonstForm;
         t.Laufbeginn();
         a->P2 = {0, 0};
         t.Schritt();
         // P1 is recomputed from the moved P2 minus the stored (30, 20), and P2 is not pulled back
         // in turn.
         EXPECT_EQ(a->P1, (TPunkt{-30, -20}));
         EXPECT_EQ(a->P2, (TPunkt{0, 0}));
       }},
      {"a point that follows its own other point comes after it",
       [](Elementberechnung& t) {
         auto* a = t.Neu({3, 4}, {0, 0});
         Folgen(*a->VerbindungP1, 0, 1);
         t.Binden(*a->VerbindungP2, vaAbsolut, 1, 2);
         t.Laufbeginn();
         t.Setzen(1, 50);
         t.Setzen(2, -60);
         t.Schritt();
         EXPECT_EQ(a->P2, (TPunkt{50, 60}));
         // The offset (3, 4) was taken against P2 at (0, 0), so P1 ends at (50, 60) + (3, 4).
         EXPECT_EQ(a->P1, (TPunkt{53, 64}));
       }},
      {"an absolut point on a later element's point as zero point",
       [](Elementberechnung& t) {
         auto* a = t.Neu({0, 0}, {0, 0});
         auto* b = t.Neu({100, 100}, {0, 0});
         t.Binden(*a->VerbindungP1, vaAbsolut, 1, 2);
         a->VerbindungP1->AutoNullpunkt = 0;
         a->VerbindungP1->BezugIndex = 1;
         t.Binden(*b->VerbindungP1, vaAbsolut, 3, 4);
         t.Laufbeginn();
         t.Setzen(1, 5);
         t.Setzen(2, 5);
         t.Setzen(3, 300);
         t.Setzen(4, -200);
         t.Schritt();
         // The zero point is B's P1 after this step, (300, 200), and the values (5, 5) give (305,
         // 200 - 5).
         EXPECT_EQ(a->P1, (TPunkt{305, 195}));
       }},
      {"two elements following each other end the step where they were",
       [](Elementberechnung& t) {
         auto* a = t.Neu({10, 10}, {0, 0});
         auto* b = t.Neu({20, 20}, {0, 0});
         Folgen(*a->VerbindungP1, 1, 0);
         Folgen(*b->VerbindungP1, 0, 0);
         t.Laufbeginn();
         t.Schritt();
         t.Schritt();
         EXPECT_EQ(a->P1, (TPunkt{10, 10}));
         EXPECT_EQ(b->P1, (TPunkt{20, 20}));
         // The cycle is detected and both points stay put. InBerechnung is cleared again
         // afterwards, so the next step also starts fresh.
         EXPECT_EQ(a->InBerechnung + b->InBerechnung, 0);
       }},
      {"a relativ point that others follow still moves once per step",
       [](Elementberechnung& t) {
         auto* a = t.Neu({0, 0}, {0, 0});
         auto* b = t.Neu({10, 10}, {0, 0});
         Folgen(*a->VerbindungP1, 1, 0);
         a->VerbindungP2->Art = vaAbsolut;
         a->VerbindungP2->AutoNullpunkt = 0;
         a->VerbindungP2->BezugIndex = 1;
         t.Binden(*b->VerbindungP1, vaRelativ, 1, 2);
         t.Setzen(1, 3);
         t.Laufbeginn();
         t.Schritt();
         // B's P1 moves by x1 = 3 once per step even though A refers to it twice. A keeps its
         // offset of (-10, -10) from it.
         EXPECT_EQ(b->P1, (TPunkt{13, 10}));
         EXPECT_EQ(a->P1, (TPunkt{3, 0}));
         t.Schritt();
         EXPECT_EQ(b->P1, (TPunkt{16, 10}));
       }},
      {"a reference outside the list or to a missing point leaves the point",
       [](Elementberechnung& t) {
         auto* a = t.Neu({7, 8}, {9, 9});
         Folgen(*a->VerbindungP1, 5, 0);  // the list would clamp to the last element
         Folgen(*a->VerbindungP2, 0, 2);  // a line has no P3
         t.Laufbeginn();
         EXPECT_EQ(a->VerbindungP1->Bezugspunkt(), nullptr);
         t.Schritt();
         EXPECT_EQ(a->P1, (TPunkt{7, 8}));
         EXPECT_EQ(a->P2, (TPunkt{9, 9}));
       }},
      {"a target deleted after the preparation leaves the follower",
       [](Elementberechnung& t) {
         auto* a = t.Neu({7, 8}, {0, 0});
         auto* b = t.Neu({1, 1}, {0, 0});
         Folgen(*a->VerbindungP1, 1, 0);
         t.Laufbeginn();
         t.fenster.liste.Loeschen(b);
         t.Schritt();
         EXPECT_EQ(a->P1, (TPunkt{7, 8}));
       }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // SetUp is not rerun here, so each case starts from an empty list (indices begin at 0 again)
    // and zeroed values.
    fenster.liste.AlleFreigeben();
    werte = {};
    f.pruefen(*this);
  }
}

TEST_F(Elementberechnung, RelativeNullpunkteFolgenDemVerschobenenElement) {
  auto* a = Neu({0, 0}, {0, 0});
  auto* b = Neu({50, 60}, {70, 80});
  TPunktverbindung& v = *a->VerbindungP1;
  v.Art = vaAbsolut;
  v.AutoNullpunkt = 0;
  v.BezugIndex = 1;
  v.BezugPunkt = 1;
  v.XVariable = "[ konstant ]";
  a->P1 = {75, 90};
  TPunktverbindung& w = *a->VerbindungP2;  // on a point B lacks
  w.Art = vaAbsolut;
  w.AutoNullpunkt = 0;
  w.BezugIndex = 1;
  w.BezugPunkt = 2;
  w.NullpunktX = 1;
  b->P2 = {40000, -100};
  // Only connections that refer to B are updated. V's zero point takes B's moved P2, and its x of
  // 40000 is clamped to 32767.
  b->RelNullpunkteNachfuehren();
  EXPECT_EQ((TPunkt{v.NullpunktX, v.NullpunktY}), (TPunkt{32767, -100}));
  // The constant x axis keeps A where it is.
  EXPECT_EQ(v.XFaktor.toDouble(), 75 - 32767);
  // W refers to B's point 2, which a line lacks, so its zero point is unchanged.
  EXPECT_EQ(w.NullpunktX, 1);
  // An element nobody refers to changes nothing.
  v.NullpunktX = 5;
  a->RelNullpunkteNachfuehren();
  EXPECT_EQ(v.NullpunktX, 5);
}

TEST_F(Elementberechnung, SchrittOhneAllokation) {
  for (int i = 0; i < 20; ++i) {
    // Twenty elements alternate absolute and relative P1 bindings. Each P2 except the last follows
    // the next element's P1, so a step has to resolve a chain.
    auto* e = Neu({i, i}, {i + 5, i + 5});
    Binden(*e->VerbindungP1, i % 2 ? vaRelativ : vaAbsolut, 1, 2);
    if (i + 1 < 20) Folgen(*e->VerbindungP2, static_cast<std::int16_t>(i + 1), 0);
  }
  Laufbeginn();
  Setzen(1, 1.5);
  // Read after Laufbeginn and Setzen, so only the ten steps are counted.
  const long vorher = gAllokationen.load();
  for (int k = 0; k < 10; ++k) Schritt();
  EXPECT_EQ(gAllokationen.load(), vorher);
}

class Bewegen : public Elementberechnung {
 public:
  // The square is drawn at (10, 10) and PositionMerken records that place. The points are then
  // moved to (50, 50) without drawing, so Bewegen has to erase the old place and draw the new one.
  void SetUp() override {
    Elementberechnung::SetUp();
    gepuffert = false;
    // The main window reads whether painting is buffered through this pointer, so cases switch it
    // by assigning gepuffert.
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
    bild.fill(Qt::white);
    quadrat.ImBildhintergrund = 0;
    quadrat.Sichtbar = 1;
    quadrat.Stempel = 0;
    quadrat.P1 = quadrat.P2 = {10, 10};
    quadrat.Zeichnen(dc);
    quadrat.PositionMerken();
    quadrat.P1 = quadrat.P2 = {50, 50};
  }
  bool schwarz(int x, int y) const { return bild.pixel(x, y) == qRgb(0, 0, 0); }
  bool weiss(int x, int y) const { return bild.pixel(x, y) == qRgb(255, 255, 255); }

  bool gepuffert = false;
  QImage bild{100, 100, QImage::Format_RGB32};
  gdi::DeviceContext dc{bild};
  Quadrat quadrat{{10, 10}, &fenster};
};

TEST_F(Bewegen, AlterOrtWeissNeuerGezeichnet) {
  quadrat.Bewegen(dc);
  EXPECT_TRUE(weiss(15, 15));
  EXPECT_TRUE(schwarz(55, 55));
  EXPECT_TRUE(schwarz(50, 50));
  // (60, 60) is just outside the square drawn from (50, 50).
  EXPECT_TRUE(weiss(60, 60));  // the right and bottom edges are excluded
  EXPECT_EQ(quadrat.P1, (TPunkt{50, 50}));
}

TEST_F(Bewegen, Stempel) {
  struct Fall {
    std::uint8_t stempel, maske;
    bool bleibt;
  };
  // The old image stays exactly when Stempel AND Stempelmaske is nonzero: 1&1 and 3&2 stay, 1&2
  // and 0&0 are erased.
  for (const Fall f : {Fall{1, 1, true}, Fall{1, 2, false}, Fall{3, 2, true}, Fall{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(f.stempel) + "/" + std::to_string(f.maske));
    // Calling SetUp again repaints the canvas white and redraws the square at (10, 10) for each
    // case.
    SetUp();
    quadrat.Stempel = f.stempel;
    Stempelmaske = f.maske;
    quadrat.Bewegen(dc);
    EXPECT_EQ(schwarz(15, 15), f.bleibt);
    EXPECT_TRUE(schwarz(55, 55));
  }
}

TEST_F(Bewegen, OhneZeichnen) {
  struct Fall {
    const char* name;
    std::function<void(Bewegen&)> setzen;
    TPunkt danach;
  };
  const std::vector<Fall> faelle = {
      {"kept in the picture background: stays at the step's start",
       [](Bewegen& t) { t.quadrat.ImBildhintergrund = 1; },
       {10, 10}},
      {"hidden", [](Bewegen& t) { t.quadrat.Sichtbar = 0; }, {50, 50}},
      {"buffered painting", [](Bewegen& t) { t.gepuffert = true; }, {50, 50}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SetUp();
    f.setzen(*this);
    quadrat.Bewegen(dc);
    EXPECT_TRUE(schwarz(15, 15));
    EXPECT_TRUE(weiss(55, 55));
    EXPECT_EQ(quadrat.P1, f.danach);
    EXPECT_EQ(quadrat.P2, f.danach);
  }
}

}  // namespace
}  // namespace qubra
