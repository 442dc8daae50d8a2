#include "qubra/elements/reihenvektor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementmarken.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/files/lzrw1.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/elements/wertzelle.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using platform::Real48;
using namespace bildpruefung;

using qubtest::Wertzelle;

// A window that tells where the mouse went down.
class Druckfenster : public TFensterattrappe {
 public:
  // Returns the field druck, which tests set before Verschieben so the drag knows which vector was
  // pressed.
  TPunkt Druckpunkt() const override { return druck; }
  TPunkt druck;
};

// Collects the foot of every item in order, including surplus items beyond Anzahl, so comparisons
// see the whole Items vector.
std::vector<TPunkt> Fuesse(const TReihenvektor& r) {
  std::vector<TPunkt> v;
  for (const TElt_Item& i : r.Items) v.push_back(i.Fuss.Position);
  return v;
}
// Collects the tip of every item in the same order as Fuesse.
std::vector<TPunkt> Spitzen(const TReihenvektor& r) {
  std::vector<TPunkt> v;
  for (const TElt_Item& i : r.Items) v.push_back(i.Spitze.Position);
  return v;
}

class Reihenvektor : public ::testing::Test {
 protected:
  // Each test gets a fresh temp directory, assigned to Tempverzeichnis before PfadeSetzen runs.
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
    Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
    PfadeSetzen();
  }
  void TearDown() override {
    AnimationselementGlobaleZuruecksetzen();
    // Ausgabewerte may point at the fixture's tabelle, which is destroyed with the fixture, so the
    // global is cleared here.
    Ausgabewerte = nullptr;
  }

  // The default P1 (50,100) and P2 (50,80) give an upward vector of length 20, and the constructor
  // lays four copies from P1 to P3 at (140,100), 30 apart.
  std::unique_ptr<TReihenvektor> Neu(TPunkt p1 = {50, 100}, TPunkt p2 = {50, 80}) {
    auto r = std::make_unique<TReihenvektor>(p1, p2, FarbeRot, FarbeBlau, false, &fenster);
    r->Name.clear();
    return r;
  }

  // P2 absolut with the components given as names (constants) and the scale s.
  static void Komponenten(TReihenvektor& r, const std::string& x, const std::string& y,
                          double s = 10) {
    // The scale turns a component value into pixels, so with the default 10 the names "3" and "-1"
    // give a vector of (30,10), with screen y pointing down.
    TPunktverbindung& v = *r.VerbindungP2;
    v.Art = vaAbsolut;
    v.XVariable = x;
    v.YVariable = y;
    v.XSkala = v.YSkala = Real48::fromDouble(s);
  }

  // One step as the window runs it.
  static void Schritt(TReihenvektor& r) {
    // Old positions are stored before anything is recomputed, then counts and components,
    // followers, constant form and post-step work follow in that order.
    r.AltePositionenMerken();
    r.AbsolutRelativBerechnen();
    r.NachlaeuferBerechnen();
    r.KonstanteFormAnwenden();
    r.SchrittNachbereiten();
  }

  // An output-value table: vx[1..10], vy[0..9], a[1..3, 0..4], g, n.
  void Tabelle() {
    // The five array sizes match the variables declared below: vx 10, vy 10, a 3 by 5 = 15, g 1, n
    // 1. They are listed in the order vx=1, vy=2, a=3, g=4, n=5 that tests use as variable
    // numbers.
    qubtest::writeFile(PfadKernarryInc,
                       "  ausgabe1: array[1..10    ] of real;\r\n"
                       "  ausgabe2: array[1..10    ] of real;\r\n"
                       "  ausgabe3: array[1..15    ] of real;\r\n"
                       "  ausgabe4: array[1..1     ] of real;\r\n"
                       "  ausgabe5: array[1..1     ] of real;\r\n");
    qubtest::writeFile(PfadKernvarsInc,
                       "{PV001}var vx: array[1..10] of real; vy: array[0..9] of real; "
                       "a: array[1..3,0..4] of real; g: real; n: real;\r\n");
    qubtest::writeFile(PfadTempDwk, "Standard\r\nvx\r\nvy\r\na\r\ng\r\nn\r\n");
    // TAusgabeWerte reads the three files written above, so they must exist before this line.
    tabelle = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = tabelle.get();
  }
  // Element a counts from 0 within variable i whatever its declared bounds, so the first element
  // of row 2 of a is element 5.
  const std::uint8_t* Adresse(int i, int a) const { return tabelle->ElementAdresse(i, a); }
  // Each real occupies 6 bytes, so element a of variable i starts at Werte[i] + 6*a. The whole
  // block is copied, patched and handed back through WerteUebernehmen.
  void Setzen(int i, int a, double v) {
    std::string block(tabelle->Wertblock().begin(), tabelle->Wertblock().end());
    Real48::fromDouble(v).write(reinterpret_cast<std::uint8_t*>(block.data()) + tabelle->Werte[i] +
                                6 * a);
    tabelle->WerteUebernehmen(block);
  }

  bool gepuffert = false;
  Druckfenster fenster;
  std::unique_ptr<TAusgabeWerte> tabelle;
  // Declared before dc because members initialise in declaration order and dc paints into bild.
  QImage bild = LeeresBild(300, 200);
  gdi::DeviceContext dc{bild};
};

// ---- Creation and layout ----

TEST_F(Reihenvektor, NeuZeigtVierParalleleVektorenBisP3) {
  // Feet are spaced evenly from P1 to P3: (140-50)/3 = 30. Each tip is its foot plus P2-P1 =
  // (0,-20).
  auto r = Neu({50, 100}, {50, 80});
  ASSERT_EQ(r->ElementAnzahl(), 4u);
  EXPECT_EQ(r->Anzahl, 4);
  // The count text is right-aligned to four characters.
  EXPECT_EQ(r->AnzahlText, "   4");
  EXPECT_EQ(r->P3, (TPunkt{140, 100}));
  EXPECT_EQ(Fuesse(*r), (std::vector<TPunkt>{{50, 100}, {80, 100}, {110, 100}, {140, 100}}));
  EXPECT_EQ(Spitzen(*r), (std::vector<TPunkt>{{50, 80}, {80, 80}, {110, 80}, {140, 80}}));
  EXPECT_EQ(r->Verbindung(3), r->VerbindungP3);
  EXPECT_EQ(r->PunktAdresse(2), &r->P3);
}

// The marks read "P1" at the first foot, "P3" at the first tip and "P2" at P3.
TEST_F(Reihenvektor, MarkenTragenVertauschteBeschriftungen) {
  // For each of the three selections, the expected picture is built mark by mark with
  // PunktmarkeZeichnen and compared pixel for pixel.
  for (int gewaehlt = 0; gewaehlt < 3; ++gewaehlt) {
    SCOPED_TRACE(gewaehlt);
    auto r = Neu();
    r->P1Gewaehlt = gewaehlt == 0;
    r->P2Gewaehlt = gewaehlt == 1;
    r->P3Gewaehlt = gewaehlt == 2;
    bild.fill(Qt::white);
    r->MarkenZeichnen(dc);
    QImage soll = LeeresBild(300, 200);
    gdi::DeviceContext sdc(soll);
    PunktmarkeZeichnen(sdc, &fenster, vaFixiert, gewaehlt == 0, "P1", r->P1, gewaehlt == 0);
    PunktmarkeZeichnen(sdc, &fenster, vaFixiert, gewaehlt == 1, "P3", r->P2, gewaehlt == 1);
    PunktmarkeZeichnen(sdc, &fenster, vaFixiert, gewaehlt == 2, "P2", r->P3, gewaehlt == 2);
    EXPECT_EQ(bild, soll);
  }
}

TEST_F(Reihenvektor, GriffeWaehlenP1P2UndP3) {
  struct Fall {
    TPunkt p;
    std::uint8_t code;
    bool kette;
    bool treffer;
  };
  // (52,79) lies two pixels from P2 at (50,80) and still picks code 1. (140,80) is the last tip,
  // not a handle. With Vektorkette set, P3 at (140,100) is no handle.
  const std::vector<Fall> faelle = {
      {{50, 100}, 0, false, true},  {{52, 79}, 1, false, true},   {{140, 100}, 2, false, true},
      {{140, 80}, 0, false, false}, {{140, 100}, 0, true, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.p.x << "," << f.p.y << " kette " << f.kette);
    auto r = Neu();
    r->Vektorkette = f.kette;
    r->Ausgewaehlt = 1;
    TPunkt* punkt = nullptr;
    std::int32_t werkzeug = 0;
    // GriffTreffer reports the hit and fills in the point pointer and the tool number, which is 2
    // on every hit.
    ASSERT_EQ(r->GriffTreffer(f.p, punkt, werkzeug), f.treffer);
    if (!f.treffer) continue;
    EXPECT_EQ(werkzeug, 2);
    EXPECT_EQ(r->GewaehlterPunktcode(), f.code);
    EXPECT_EQ(punkt, f.code == 2 ? &r->P3 : r->PunktAdresse(f.code));
    EXPECT_TRUE(r->PunktGewaehlt());
    r->Abwaehlen();
    EXPECT_FALSE(r->PunktGewaehlt());
  }
}

TEST_F(Reihenvektor, HinzufuegenUndEntfernenHaltenEinsBis250) {
  struct Fall {
    std::int32_t n;
    std::size_t soll;
  };
  // The change adds to the current count of 4 and is clamped to 1..250. So -3 gives 1, 6 gives 10
  // and 300 gives 250. The int32 extremes check that the clamp still holds at the ends of the
  // range.
  for (const Fall& f : std::vector<Fall>{{-3, 1},
                                         {-100, 1},
                                         {0, 4},
                                         {6, 10},
                                         {300, 250},
                                         {std::numeric_limits<std::int32_t>::max(), 250},
                                         {std::numeric_limits<std::int32_t>::min() + 1, 1}}) {
    SCOPED_TRACE(f.n);
    auto r = Neu();
    r->AnzahlAendern(f.n);
    EXPECT_EQ(r->ElementAnzahl(), f.soll);
    EXPECT_EQ(r->Anzahl, f.soll);
    // The row still runs from P1 to P3; a single vector stands at P1.
    EXPECT_EQ(r->Items.front().Fuss.Position, r->P1);
    // With one vector only P1 is used. Otherwise the last foot stays on P3, so the row keeps its
    // span.
    EXPECT_EQ(r->Items.back().Fuss.Position, f.soll == 1 ? r->P1 : r->P3);
  }
}

TEST_F(Reihenvektor, KetteTeiltP1BisP2Gleich) {
  // In a chain, P1 to P2 is split into equal parts. From count 1, adding 3 gives four links of 10
  // along x, each tip being the next foot.
  auto r = Neu({0, 0}, {40, 0});
  r->Vektorkette = 1;
  r->AnzahlAendern(-3);
  r->AnzahlAendern(3);
  EXPECT_EQ(Fuesse(*r), (std::vector<TPunkt>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
  EXPECT_EQ(Spitzen(*r), (std::vector<TPunkt>{{10, 0}, {20, 0}, {30, 0}, {40, 0}}));
}

// ---- Count per step ----

TEST_F(Reihenvektor, AnzahlFolgtDerVariablenBegrenzt) {
  struct Fall {
    double wert;
    int anzahl;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The variable's value is rounded and clamped to 1..250. 2.5 gives 2 while 3.5 gives 4, and NaN
  // and any value below 1 give 1. Items never fall below the four created, so ElementAnzahl is
  // max(4, count).
  for (const Fall& f : std::vector<Fall>{
           {0, 1}, {-5, 1}, {300, 250}, {2.5, 2}, {3.5, 4}, {1e30, 250}, {-1e30, 1}, {nan, 1}}) {
    SCOPED_TRACE(f.wert);
    auto r = Neu();
    Wertzelle z(f.wert);
    r->AnzahlWert = z.bytes;
    r->AnzahlAnpassen();
    EXPECT_EQ(r->Anzahl, f.anzahl);
    EXPECT_EQ(r->ElementAnzahl(), std::max<std::size_t>(4, f.anzahl));
  }
  // Unbound: the count at run start.
  auto r = Neu();
  r->AnzahlAendern(2);
  r->StartzustandMerken();
  r->AnzahlAnpassen();
  EXPECT_EQ(r->Anzahl, 6);
}

TEST_F(Reihenvektor, EinVektorStehtAnP1) {
  auto r = Neu({50, 100}, {50, 80});
  // Components 3 and 1 at scale 10 give (30,-10), so the single vector runs from P1 (50,100) to
  // (80,90). The moved P3 plays no part, and P2 follows the tip.
  Komponenten(*r, "3", "1");
  r->VariablenBinden();
  Wertzelle eins(1);
  r->AnzahlWert = eins.bytes;
  r->P3 = {200, 150};
  Schritt(*r);
  EXPECT_EQ(r->Anzahl, 1);
  EXPECT_EQ(r->Items[0].Fuss.Position, (TPunkt{50, 100}));
  EXPECT_EQ(r->Items[0].Spitze.Position, (TPunkt{80, 90}));
  EXPECT_EQ(r->P2, (TPunkt{80, 90}));
}

// ---- Components ----

TEST_F(Reihenvektor, KomponentenAusNamenUndWinkeln) {
  struct Fall {
    const char* x;
    const char* y;
    bool polar;
    TPunkt vektor;
  };
  // In polar mode x is a length and y an angle in degrees. Length 2 at scale 10 and 90 degrees
  // gives (0,-20), upward on screen. Unknown names give a zero vector.
  const std::vector<Fall> faelle = {
      {"2", "90", true, {0, -20}},   {"2", "0", true, {20, 0}},
      {"3", "-1", false, {30, 10}},  {"[ konstant ]=1", "*", false, {10, 0}},
      {"fehlt", "x", false, {0, 0}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.x << " " << f.y);
    auto r = Neu({50, 100}, {50, 80});
    Komponenten(*r, f.x, f.y);
    r->ReihenvektorPolar = f.polar;
    r->VariablenBinden();
    Schritt(*r);
    // Every item, surplus ones included, must show the same offset from foot to tip.
    for (const TElt_Item& i : r->Items)
      EXPECT_EQ(i.Spitze.Position,
                (TPunkt{i.Fuss.Position.x + f.vektor.x, i.Fuss.Position.y + f.vektor.y}));
  }
}

// The count falls to 3, and N picks element k of vx and vy for item k. The values (1,0), (0,1),
// (1,0) at scale 10 become (10,0), (0,-10), (10,0), chained from P1. P2 ends on the last tip.
TEST_F(Reihenvektor, KetteMitResultierender) {
  Tabelle();
  auto r = Neu({50, 100}, {50, 80});
  r->Vektorkette = 1;
  r->ResVektor = 1;
  r->ResFarbe = FarbeGruen;
  r->AnzahlAendern(-1);
  Komponenten(*r, "vx[N]", "vy[N]");
  const double werte[3][2] = {{1, 0}, {0, 1}, {1, 0}};
  for (int k = 0; k < 3; ++k) {
    Setzen(1, k, werte[k][0]);
    Setzen(2, k, werte[k][1]);
  }
  r->StartzustandMerken();
  r->VariablenBinden();
  Schritt(*r);
  EXPECT_EQ(Fuesse(*r), (std::vector<TPunkt>{{50, 100}, {60, 100}, {60, 90}}));
  EXPECT_EQ(Spitzen(*r), (std::vector<TPunkt>{{60, 100}, {60, 90}, {70, 90}}));
  EXPECT_EQ(r->P2, (TPunkt{70, 90}));
  r->Zeichnen(dc);
  // The resulting vector from P1 to P1 + (20, -10).
  EXPECT_EQ(Pixel(bild, 60, 95), FarbeGruen);
  EXPECT_EQ(Pixel(bild, 55, 98) == FarbeGruen || Pixel(bild, 56, 97) == FarbeGruen, true);
}

TEST_F(Reihenvektor, WinkelSummierenDrehtJedenVektorWeiter) {
  // With angles summed, each link adds 90 degrees to the last. Length 10 points up to (100,90),
  // then left to (90,90), then down to (90,100).
  auto r = Neu({100, 100}, {100, 80});
  r->Vektorkette = 1;
  r->WinkelSummieren = 1;
  r->ReihenvektorPolar = 1;
  r->AnzahlAendern(-1);
  r->StartzustandMerken();
  Komponenten(*r, "1", "90");
  r->VariablenBinden();
  Schritt(*r);
  EXPECT_EQ(Spitzen(*r), (std::vector<TPunkt>{{100, 90}, {90, 90}, {90, 100}}));
}

TEST_F(Reihenvektor, BindetDieLaufendeIndexstelle) {
  Tabelle();
  struct Fall {
    const char* name;
    int variable;
    std::vector<int> elemente;  // per item, -1 none
  };
  // N counts item positions from each array's first element, whatever its lower bound. vx[1..10]
  // and vy[0..9] both bind elements 0..9, and item 10 gets nothing. a[2,N] starts at element 5 and
  // runs out after five items. Scalar g binds element 0 for every item. An unknown name binds
  // nothing and leaves XNummer 0.
  const std::vector<Fall> faelle = {
      {"vx[N]", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
      {"vy[n]", 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
      {"a[2,N]", 3, {5, 6, 7, 8, 9, -1, -1, -1, -1, -1, -1}},
      {"g", 4, std::vector<int>(11, 0)},
      {"fehlt[N]", 0, std::vector<int>(11, -1)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto r = Neu();
    // 4 + 7 = 11 items, one more than vx has elements.
    r->AnzahlAendern(7);
    Komponenten(*r, f.name, f.name);
    r->VariablenBinden();
    EXPECT_EQ(r->VerbindungP2->XNummer, f.variable);
    for (std::size_t k = 0; k < r->ElementAnzahl(); ++k) {
      SCOPED_TRACE(k);
      const std::uint8_t* soll = f.elemente[k] < 0 ? nullptr : Adresse(f.variable, f.elemente[k]);
      EXPECT_EQ(r->Items[k].Spitze.XWert, soll);
      EXPECT_EQ(r->Items[k].Spitze.YWert, soll);
    }
  }
  // The count variable: its subscripts as written.
  auto r = Neu();
  r->AnzahlText = "a[3,N]";
  r->VariablenBinden();
  // Element 10 is the first of row 3 ((3-1)*5), so the count variable takes N at its first value.
  EXPECT_EQ(r->AnzahlWert, Adresse(3, 10));
}

TEST_F(Reihenvektor, NIndexSuchen) {
  struct Fall {
    const char* name;
    int stelle;
  };
  // The result is the 1-based subscript position of N, case-insensitive and with spaces allowed.
  // It is 0 for no subscripts, no N, a bare N, or N in an eleventh position, while a tenth
  // position is still found.
  for (const Fall& f : std::vector<Fall>{{"a[N]", 1},
                                         {"a[2,N]", 2},
                                         {"a[2, 3,n]", 3},
                                         {"g", 0},
                                         {"a[2]", 0},
                                         {"N", 0},
                                         {"a[1,2,3,4,5,6,7,8,9,10,N]", 0},
                                         {"a[1,2,3,4,5,6,7,8,9,N]", 10}}) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(TReihenvektor::NIndexSuchen(f.name), f.stelle);
  }
}

// ---- Drawing ----

// Direct painting: a count falling from 5 to 3 erases vectors 4 and 5 and leaves 1 to 3 as a
// fresh drawing shows them (with the foot and tip lines, where a line and a vector cross, the
// step may leave either colour on top).
// Direct painting: a count falling from 5 to 3 erases vectors 4 and 5 and leaves 1 to 3 as a
// fresh drawing shows them, with and without the foot and tip lines.
TEST_F(Reihenvektor, FallVonFuenfAufDreiLaesstNurDreiStehen) {
  Tabelle();
  for (const bool linien : {false, true}) {
    SCOPED_TRACE(linien);
    bild.fill(Qt::white);
    auto r = Neu({50, 100}, {50, 80});
    r->FussZuFuss = r->SpitzeZuSpitze = linien;
    // The count is bound to n (variable 5). It is set to 5 for the first step and to 3 for the
    // second, while the items stay at 5.
    r->AnzahlText = "n";
    Komponenten(*r, "0", "2");
    // 4 + 1 makes the starting count 5, so the first step's items already cover all five vectors.
    r->AnzahlAendern(1);
    r->StartzustandMerken();
    r->VariablenBinden();
    Setzen(5, 0, 5);
    Schritt(*r);
    r->Zeichnen(dc);
    Setzen(5, 0, 3);
    Schritt(*r);
    // Bewegen paints over the picture left by Zeichnen. The result must equal a fresh Zeichnen on
    // a blank image.
    r->Bewegen(dc);
    QImage soll = LeeresBild(300, 200);
    gdi::DeviceContext sdc(soll);
    r->Zeichnen(sdc);
    EXPECT_EQ(r->Anzahl, 3);
    EXPECT_EQ(r->ElementAnzahl(), 5u);
    EXPECT_EQ(bild, soll);
  }
}

// Direct painting over steps in which vectors turn across each other and the count changes:
// after every step the picture equals a fresh drawing, in both layouts.
TEST_F(Reihenvektor, BewegenGleichtJederzeitEinerFrischenZeichnung) {
  Tabelle();
  for (const bool kette : {false, true}) {
    SCOPED_TRACE(kette);
    bild.fill(Qt::white);
    auto r = Neu({100, 100}, {100, 80});
    r->Vektorkette = kette;
    r->ResVektor = r->FussZuFuss = r->SpitzeZuSpitze = 1;
    r->ResFarbe = FarbeGruen;
    r->FFFarbe = FarbeBlau;
    r->AnzahlText = "n";
    // Components follow trigonometric values of at most 3 at scale 6, so vectors up to 18 pixels
    // long swing across each other from step to step.
    Komponenten(*r, "vx[N]", "vy[N]", 6);
    r->StartzustandMerken();
    r->VariablenBinden();
    // The counts rise, hold, fall and rise again, covering growth, no change and shrinking in one
    // run.
    const int anzahlen[] = {3, 5, 5, 4, 2, 6};
    for (int schritt = 0; schritt < 6; ++schritt) {
      SCOPED_TRACE(schritt);
      Setzen(5, 0, anzahlen[schritt]);
      for (int k = 0; k < 10; ++k) {
        Setzen(1, k, 3 * std::cos(0.9 * schritt + 1.3 * k));
        Setzen(2, k, 3 * std::sin(1.1 * schritt - 0.7 * k));
      }
      Schritt(*r);
      if (schritt == 0)
        r->Zeichnen(dc);
      else
        r->Bewegen(dc);
      QImage soll = LeeresBild(300, 200);
      gdi::DeviceContext sdc(soll);
      r->Zeichnen(sdc);
      // ASSERT stops at the first differing step, so later steps don't report follow-on
      // differences.
      ASSERT_EQ(bild, soll);
    }
  }
}

TEST_F(Reihenvektor, TrefferMitLinienbreite) {
  struct Fall {
    std::uint8_t breite;
    TPunkt p;
    std::uint8_t soll;
  };
  // Vectors stand at x 50, 80, 110 and 140, and Treffer returns the 0-based index of the vector
  // hit, or 255 for none. Width 1 accepts only x 80, while width 3 widens the band by one pixel
  // more.
  const std::vector<Fall> faelle = {
      {1, {80, 90}, 1}, {1, {81, 90}, 255}, {3, {82, 90}, 1}, {3, {83, 90}, 255}, {1, {140, 85}, 3},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << int(f.breite) << " " << f.p.x);
    auto r = Neu({50, 100}, {50, 80});
    r->Linienbreite = f.breite;
    EXPECT_EQ(r->Treffer(dc, f.p), f.soll);
    EXPECT_EQ(r->Ausgewaehlt, f.soll != 255);
  }
  // Surplus items beyond the count are hit too.
  auto r = Neu({50, 100}, {50, 80});
  // The count drops to 1 but four items remain, and the fourth at x 140 still answers.
  r->Anzahl = 1;
  EXPECT_EQ(r->Treffer(dc, {140, 90}), 3);
}

// ---- Dragging ----

TEST_F(Reihenvektor, DritterVonFuenfZiehtDieZeile) {
  auto r = Neu({50, 100}, {50, 80});
  // With P3 at (90,100) and count 5, the feet are 10 apart.
  r->P3 = {90, 100};
  r->AnzahlAendern(1);
  ASSERT_EQ(Fuesse(*r),
            (std::vector<TPunkt>{{50, 100}, {60, 100}, {70, 100}, {80, 100}, {90, 100}}));
  r->Ausgewaehlt = 1;
  fenster.druck = {70, 90};
  // The press at (70,90) is on the third vector, whose foot lies 2 spacings from P1. Moving that
  // foot by 20 makes the spacing 20 while P1 stays put, so P3 ends at 130.
  r->Verschieben(dc, 20, 0);
  EXPECT_EQ(Fuesse(*r),
            (std::vector<TPunkt>{{50, 100}, {70, 100}, {90, 100}, {110, 100}, {130, 100}}));
  EXPECT_EQ(r->Items[4].Spitze.Position, (TPunkt{130, 80}));
  EXPECT_EQ(r->P3, (TPunkt{130, 100}));
}

TEST_F(Reihenvektor, KetteStrecktSichMitDemGedrueckten) {
  struct Fall {
    TPunkt druck;
    std::int32_t dx;
    std::int32_t letzteSpitze;
  };
  // Chain of four vectors of 10 along x from 50: the press on the second vector.
  const std::vector<Fall> faelle = {
      {{65, 100}, 15, 130},  // halfway along: the feet at 20 per vector
      {{60, 100}, 10, 130},  // at its foot: f = 0
      {{70, 100}, 10, 110},  // on the third vector's foot: the last hit wins
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.druck.x);
    auto r = Neu({50, 100}, {90, 100});
    r->Vektorkette = 1;
    // With no count change, NachZiehenAnpassen lays the four links from P1 to P2, each 10 long.
    r->AnzahlAendern(0);
    r->NachZiehenAnpassen();
    ASSERT_EQ(Spitzen(*r).back(), (TPunkt{90, 100}));
    r->Ausgewaehlt = 1;
    fenster.druck = f.druck;
    r->Verschieben(dc, f.dx, 0);
    EXPECT_EQ(r->Items.back().Spitze.Position.x, f.letzteSpitze);
    EXPECT_EQ(r->P2, r->Items.back().Spitze.Position);
  }
}

// A press just before the foot of a short diagonal vector: without a limit the position along
// it would be -1 and the divisor h + f zero.
TEST_F(Reihenvektor, KetteMitDruckVorDemFussTeiltNichtDurchNull) {
  auto r = Neu({50, 100}, {53, 101});
  r->Vektorkette = 1;
  r->Linienbreite = 3;
  r->AnzahlAendern(-2);
  // Links of (2,0) and (1,1) are set by hand, so the press at (51,99) with width 3 falls just
  // before the first foot.
  r->Items[0].Spitze.Position = r->Items[1].Fuss.Position = {52, 100};
  r->Items[1].Spitze.Position = {53, 101};
  r->Ausgewaehlt = 1;
  fenster.druck = {51, 99};
  r->Verschieben(dc, 9, 0);
  EXPECT_EQ(Fuesse(*r), (std::vector<TPunkt>{{50, 100}, {60, 99}}));
  EXPECT_EQ(Spitzen(*r), (std::vector<TPunkt>{{60, 99}, {70, 98}}));
  EXPECT_EQ(r->P2, (TPunkt{70, 98}));
}

TEST_F(Reihenvektor, P3ZiehenVerteiltDieFuesse) {
  auto r = Neu({50, 100}, {50, 80});
  r->P3Gewaehlt = 1;
  // P3 moves from (140,100) to (170,130), and the feet are spread evenly at (40,10) each. Tips
  // keep their (0,-20) offset.
  r->Ziehen(dc, 30, 30);
  EXPECT_EQ(Fuesse(*r), (std::vector<TPunkt>{{50, 100}, {90, 110}, {130, 120}, {170, 130}}));
  EXPECT_EQ(Spitzen(*r).back(), (TPunkt{170, 110}));
}

// ---- Connections of P3 ----

TEST_F(Reihenvektor, GewaehlterP3BearbeitetVerbindungP3) {
  auto r = Neu();
  r->P3Gewaehlt = 1;
  TPunktverbindung* v = nullptr;
  // With P3 selected, the connection methods work on VerbindungP3 and leave VerbindungP2 as it
  // was.
  r->GewaehlteVerbindung(v);
  EXPECT_EQ(v, r->VerbindungP3);
  r->AbsNullpunktSetzen({1, 2}, {30, 40});
  EXPECT_EQ(r->VerbindungP3->NullpunktX, 30);
  EXPECT_EQ(r->VerbindungP3->AutoNullpunkt, 0);
  EXPECT_EQ(r->VerbindungP2->AutoNullpunkt, 1);
  r->KonstanteFormSetzen();
  EXPECT_EQ(r->VerbindungP3->Art, vaKonstForm);
  EXPECT_EQ(r->VerbindungP2->Art, vaFixiert);
  // The swap leaves every point where it was.
  EXPECT_EQ(r->P3, (TPunkt{140, 100}));
  EXPECT_EQ(r->P3Gewaehlt, 1);
  EXPECT_EQ(r->P2Gewaehlt, 0);
}

// A zero point of P3 on the row vector's own P2 (the point labelled "P3") takes P2 as it is.
TEST_F(Reihenvektor, P3NullpunktAufDemEigenenP2) {
  // Released so the element lives in the window's list, where RelNullpunktSetzen can find it as
  // element 0.
  auto* r = Neu({50, 100}, {60, 70}).release();
  fenster.liste.Hinzufuegen(r);
  TPunktverbindung& v = *r->VerbindungP3;
  v.Art = vaAbsolut;
  r->P3Gewaehlt = 1;
  // Element 0 point 1 is this element's P2 at (60,70). The offset stores P3 minus that point,
  // (80,30).
  r->RelNullpunktSetzen(0, 1);
  EXPECT_EQ(v.AutoNullpunkt, 0);
  EXPECT_EQ(v.BezugIndex, 0);
  EXPECT_EQ(v.BezugPunkt, 1);
  EXPECT_EQ((TPunkt{v.NullpunktX, v.NullpunktY}), (TPunkt{60, 70}));
  EXPECT_EQ(v.Bezugspunkt(), &r->P2);
  EXPECT_EQ(v.VersatzX, 140 - 60);
  EXPECT_EQ(v.VersatzY, 100 - 70);
  EXPECT_EQ(r->VerbindungP2->AutoNullpunkt, 1);
}

TEST_F(Reihenvektor, EntfernteElementeLoesenAuchP3) {
  auto r = Neu();
  TPunktverbindung& v = *r->VerbindungP3;
  v.Art = vaNachlaeufer;
  v.BezugIndex = 3;
  // References to element 3 are redirected to 5.
  r->ReferenzErsetzen(3, 5);
  EXPECT_EQ(v.BezugIndex, 5);
  // Removing an element below the reference shifts it down by one. Removing the referenced element
  // itself detaches P3 and returns it to fixed.
  r->ElementEntfernt(2);
  EXPECT_EQ(v.BezugIndex, 4);
  r->ElementEntfernt(4);
  EXPECT_EQ(v.BezugIndex, -1);
  EXPECT_EQ(v.Art, vaFixiert);
}

// ---- Run start and end ----

TEST_F(Reihenvektor, StartzustandKehrtZuruck) {
  auto r = Neu({50, 100}, {50, 80});
  const auto fuesse = Fuesse(*r), spitzen = Spitzen(*r);
  r->StartzustandMerken();
  // A count value of 9 makes the step grow the items to nine.
  Wertzelle z(9);
  r->AnzahlWert = z.bytes;
  Komponenten(*r, "1", "1");
  Schritt(*r);
  ASSERT_EQ(r->ElementAnzahl(), 9u);
  // Restoring brings back the four items and the positions stored before the step.
  r->StartzustandWiederherstellen();
  EXPECT_EQ(r->ElementAnzahl(), 4u);
  EXPECT_EQ(Fuesse(*r), fuesse);
  EXPECT_EQ(Spitzen(*r), spitzen);
}

// ---- Tip picture and cloning ----

TEST_F(Reihenvektor, KlonHatEigenesGespiegeltesSpitzenbild) {
  // A 4 by 2 bitmap with one red pixel at (0,0) shows whether mirroring moved it to (3,0).
  QImage quelle(4, 2, QImage::Format_RGB32);
  quelle.fill(Qt::white);
  quelle.setPixel(0, 0, qRgb(255, 0, 0));
  const std::string bmp = Tempverzeichnis + "/quelle.bmp";
  ASSERT_TRUE(quelle.save(QString::fromStdString(bmp), "BMP"));
  auto r = Neu();
  // The bitmap is packed into the element's own picture file. Spitzenbilddatei holds only the
  // source's name.
  DateiPacken(bmp, r->Spitzenbilddateiname());
  r->Spitzenbilddatei = "quelle.bmp";
  r->SpitzenbildLaden();
  ASSERT_TRUE(r->SpitzenbildGeladen());
  EXPECT_EQ(r->SpitzenbildBreite, 4);
  r->SpiegelnH = 1;
  r->SpitzenbildSpiegeln(false, false);
  EXPECT_EQ(r->Spitzenbild.image().pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(r->GespiegeltH, 1);

  // The clone gets a new picture number and its own file holding the same, already mirrored
  // picture.
  auto k = r->Klonen();
  auto& klon = dynamic_cast<TReihenvektor&>(*k);
  EXPECT_NE(klon.Spitzenbildnummer, r->Spitzenbildnummer);
  EXPECT_TRUE(std::filesystem::exists(klon.Spitzenbilddateiname()));
  ASSERT_TRUE(klon.SpitzenbildGeladen());
  EXPECT_EQ(klon.Spitzenbild.image(), r->Spitzenbild.image());
  EXPECT_EQ(klon.VerbindungP2->Art, vaAbsolut);
  EXPECT_EQ(Fuesse(klon), Fuesse(*r));

  // Each element removes its own picture file.
  const std::string datei = klon.Spitzenbilddateiname();
  // Destroying the clone deletes its file and leaves the source's file in place.
  k.reset();
  EXPECT_FALSE(std::filesystem::exists(datei));
  EXPECT_TRUE(std::filesystem::exists(r->Spitzenbilddateiname()));
}

// The clone's tip picture file is its own, writable whatever the mode of the source's file, and
// it replaces a read-only file of its name that an older run left.
TEST_F(Reihenvektor, DieSpitzenbilddateiEinesKlonsIstSeineEigene) {
  QImage quelle(4, 2, QImage::Format_RGB32);
  quelle.fill(Qt::white);
  quelle.setPixel(0, 0, qRgb(255, 0, 0));
  const std::string bmp = Tempverzeichnis + "/quelle.bmp";
  // The first case makes the source file read-only. The second leaves an old read-only file with
  // another picture under the clone's future name.
  const struct {
    const char* was;
    mode_t quelle;
    bool altesDa;  // a read-only file of the clone's name with another picture
  } faelle[] = {
      {"the source's file read-only", 0444, false},
      {"a read-only file of the clone's name", 0644, true},
  };
  const qubtest::AlsKonto konto({Tempverzeichnis});
  ASSERT_TRUE(quelle.save(QString::fromStdString(bmp), "BMP"));
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    auto r = Neu();
    DateiPacken(bmp, r->Spitzenbilddateiname());
    ASSERT_EQ(::chmod(r->Spitzenbilddateiname().c_str(), f.quelle), 0);
    r->Spitzenbilddatei = "quelle.bmp";
    r->SpitzenbildLaden();
    ASSERT_TRUE(r->SpitzenbildGeladen());
    // The clone takes the next number after LetzteReihenvektorNr.
    const std::string klondatei =
        Tempverzeichnis + "/rv" + std::to_string(LetzteReihenvektorNr + 1) + ".tmp";
    if (f.altesDa) {
      QImage anderes(2, 2, QImage::Format_RGB32);
      anderes.fill(Qt::blue);
      const std::string alt = Tempverzeichnis + "/alt.bmp";
      ASSERT_TRUE(anderes.save(QString::fromStdString(alt), "BMP"));
      DateiPacken(alt, klondatei);
      ASSERT_EQ(::chmod(klondatei.c_str(), 0444), 0);
    }
    auto k = r->Klonen();
    auto& klon = dynamic_cast<TReihenvektor&>(*k);
    ASSERT_EQ(klon.Spitzenbilddateiname(), klondatei);
    ASSERT_TRUE(klon.SpitzenbildGeladen());
    EXPECT_EQ(klon.Spitzenbild.image(), r->Spitzenbild.image());
    // Whatever the source's mode or the old file's, the clone's file ends with mode 0644.
    EXPECT_EQ(qubtest::rechteVon(klondatei).modus, 0644u);
  }
}

TEST_F(Reihenvektor, KaputtesSpitzenbildGiltAlsKeines) {
  // An empty file, plain text and 100 bytes of 0xFF must each leave no picture loaded. Drawing
  // afterwards must still work.
  for (const std::string& inhalt :
       std::vector<std::string>{"", "kein Bild", std::string(100, '\xff')}) {
    auto r = Neu();
    qubtest::writeFile(r->Spitzenbilddateiname(), inhalt);
    r->Spitzenbilddatei = "x.bmp";
    r->SpitzenbildLaden();
    EXPECT_FALSE(r->SpitzenbildGeladen());
    r->Zeichnen(dc);
  }
}

}  // namespace
}  // namespace qubra
