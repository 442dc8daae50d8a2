/*
 * Checks how TPunktverbindung places an animation element's point, in isolation and inside
 * elements held by a TFensterattrappe list. The connection kinds are checked as a table, along
 * with the Real48 rounding helpers and the clock hand. Binding to the output value block, scaling
 * from range limits, graphs and bar displays, polar and constant values, the stored block layout
 * and the picking rows are checked as well. Skalierer and Skala stand in for elements that points
 * refer to. Message boxes are recorded through ui::Script so tests can compare their texts instead
 * of showing them.
 */
#include "qubra/elements/punktverbindung.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/reihenvektor.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using platform::Real48;
namespace ui = platform::ui;

// Registers resetProgramState with qubtest::beforeEachCase while the namespace is initialized; the
// bool exists only so the call can run at namespace scope.
const bool kZustand = qubtest::beforeEachCase(&resetProgramState);

using Testfenster = TFensterattrappe;

// A graph or bar display as far as a point placed in it sees it: a fixed scale and origin, and
// the names it was asked with.
class Skalierer : public TAnimationselement, public TAchsenskalierer {
 public:
  // The element stays at {0, 0}..{10, 10}; only the type set below decides whether it answers as a
  // graph.
  Skalierer(std::uint8_t typ, double skala, TPunkt ursprung, TElementfenster* f)
      : TAnimationselement({0, 0}, {10, 10}, FarbeSchwarz, FarbeWeiss, false, f),
        skala_(skala),
        ursprung_(ursprung) {
    Typ = typ;
  }
  // Ignores its inputs for the result: the origin is written through the reference and the scale
  // is returned unchanged, so the element under test alone adds any factor.
  double AchsenskalaErmitteln(const std::string& graphX, const std::string& graphY,
                              const std::string& variable, TPunkt& ursprung) override {
    // Records the three names joined by "|" so a test can check which graph axes and which scaling
    // variable the element asked for.
    gefragt = graphX + "|" + graphY + "|" + variable;
    ursprung = ursprung_;
    return skala_;
  }
  // The graph answers every curve number with the crossing of that curve.
  TPunkt* PunktAdresse(std::uint8_t code) override {
    // Any type other than a graph window falls back to the base element's point lookup.
    if (Typ != etGraphenfenster) return TAnimationselement::PunktAdresse(code);
    // Codes 0 and 1 both map to kreuzungen[1], codes 2..20 to their own entry, and anything above
    // 20 gives nullptr; entry 0 is never handed out.
    return code <= 20 ? &kreuzungen[code <= 1 ? 1 : code] : nullptr;
  }

  std::string gefragt;
  // Index 0 is unused so that curve numbers 1..20 index the array directly; entries start as {0,
  // 0}.
  std::array<TPunkt, 21> kreuzungen{};

 private:
  double skala_;
  TPunkt ursprung_;
};

// A Skala element as far as the elements it refers to see it.
class Skala : public TAnimationselement, public TSkalenbezug {
 public:
  // bezug is the element name this scale refers to; it is compared with the element's Name.
  Skala(std::string bezug, TElementfenster* f)
      : TAnimationselement({0, 0}, {10, 10}, FarbeSchwarz, FarbeWeiss, false, f),
        bezug_(std::move(bezug)) {
    Typ = etSkala;
  }
  const std::string& Bezugselementname() const override { return bezug_; }
  // Counts calls so a test can see which scales an element refreshed and how often.
  void BezugAktualisieren() override { ++aktualisiert; }
  int aktualisiert = 0;

 private:
  std::string bezug_;
};

// Fixture giving each test a fresh temporary directory, paths, element globals and a recording
// message box script, plus a window whose list holds the test's elements.
class Punktverbindung : public ::testing::Test {
 protected:
  void SetUp() override {
    Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
    PfadeSetzen();
    AnimationselementGlobaleZuruecksetzen();
    // With the script active, message boxes are recorded in ui::Script::boxes() instead of being
    // shown; clear() empties that record before each test.
    ui::Script::activate();
    ui::Script::clear();
  }
  void TearDown() override {
    ui::Script::clear();
    ui::Script::deactivate();
    // Resets the globals that VariablenBinden and the file helpers may have set, so no test sees a
    // table left by another.
    Ausgabewerte = nullptr;
    Ausgabeverzeichnis = nullptr;
  }

  // Creates an element named "E" with fixed colours and appends it to the window list; its
  // position in the list is the index that BezugIndex and the window index fields refer to.
  TAnimationselement* Neu(std::uint8_t typ = etLinie, TPunkt p1 = {10, 20}, TPunkt p2 = {30, 40}) {
    auto* e = new TAnimationselement(p1, p2, FarbeRot, FarbeBlau, false, &fenster);
    e->Typ = typ;
    e->Name = "E";
    fenster.liste.Hinzufuegen(e);
    return e;
  }

  // temp.dwk with v (-10 .. 10), w (-1 .. 3) and e (5 .. 5).
  static void Bereichsgrenzen() {
    // Pads or cuts a field to exactly 20 characters, the column width of the range file.
    auto f20 = [](std::string s) {
      s.resize(20, ' ');
      return s;
    };
    std::string t = "Standard\r\n";
    // Each row is name, an empty column, lower limit, upper limit, all 20 wide and ended by CRLF,
    // after a "Standard" header line.
    for (auto [n, u, o] :
         {std::array<const char*, 3>{"v", "-10", "10"}, {"w", "-1", "3"}, {"e", "5", "5"}})
      t += f20(n) + f20("") + f20(u) + f20(o) + "\r\n";
    qubtest::writeFile(PfadTempDwk, t);
  }

  // Texts of all recorded message boxes in the order they appeared.
  static std::vector<std::string> Boxtexte() {
    std::vector<std::string> t;
    for (const auto& b : ui::Script::boxes()) t.push_back(b.text.toStdString());
    return t;
  }

  Testfenster fenster;
};

// Rounds a double to the nearest Real48 value, so an expected scale compares exactly with what the
// element stored.
double R48(double v) { return Real48::rounded(v); }

// Each case starts from a default TPunktverbindung, sets some fields, then runs PunktBerechnen on
// a start point; an unchanged point means that kind or case leaves the point where it is.
TEST_F(Punktverbindung, PunktBerechnenGrenzfaelle) {
  struct Fall {
    const char* name;
    std::function<void(TPunktverbindung&)> setzen;
    TPunkt start, erwartet;
  };
  // Sets an absolut connection with the two names and the zero point; a name that parses as a
  // number is used as its value while unbound.
  auto absolut = [](TPunktverbindung& v, const char* x, const char* y, TPunkt z) {
    v.Art = vaAbsolut;
    v.XVariable = x;
    v.YVariable = y;
    v.NullpunktX = static_cast<std::int16_t>(z.x);
    v.NullpunktY = static_cast<std::int16_t>(z.y);
  };
  // Screen y grows downwards, so absolut y values are subtracted from the zero point: 200 - 1.0 ×
  // 10 = 190, while x gives 100 + 2.5 × 10 = 125.
  const std::vector<Fall> faelle = {
      {"absolut: 2.5 x 10 from (100, 200), y 1.0 x 10",
       [&](TPunktverbindung& v) {
         absolut(v, "2.5", "1.0", {100, 200});
         v.XSkala = v.YSkala = Real48::fromDouble(10);
       },
       {0, 0},
       {125, 190}},
      {"polar: constant r 50, phi 90 from (100, 100)",
       [&](TPunktverbindung& v) {
         // "[ konstant ]" as r with XSkala 50 gives radius 50; at 90 degrees this is (100 + 0, 100
         // - 50) = (100, 50).
         absolut(v, "[ konstant ]", "90", {100, 100});
         v.Polar = 1;
         v.XSkala = Real48::fromDouble(50);
       },
       {0, 0},
       {100, 50}},
      {"polar: r -10 turns phi by 180",
       [&](TPunktverbindung& v) {
         // Radius -10 at angle 0 lands at x = 100 - 10 = 90, the same as radius 10 at 180 degrees.
         absolut(v, "-10", "0", {100, 100});
         v.Polar = 1;
       },
       {0, 0},
       {90, 100}},
      {"polar: the zero angle is added to phi",
       [&](TPunktverbindung& v) {
         absolut(v, "10", "0", {100, 100});
         v.Polar = 1;
         v.PolarNullwinkel = 90;
       },
       {0, 0},
       {100, 90}},
      {"relativ: dx 1 with scale 2, no dy",
       [](TPunktverbindung& v) {
         // A relative connection adds dx × scale to the start point: 5 + 1 × 2 = 7; an empty y
         // name adds nothing.
         v.Art = vaRelativ;
         v.XVariable = "1";
         v.XSkala = Real48::fromDouble(2);
       },
       {5, 5},
       {7, 5}},
      {"relativ: a constant axis does not move, y grows upwards",
       [](TPunktverbindung& v) {
         // With the default y scale, y 3 moves the point from 5 up to 2.
         v.Art = vaRelativ;
         v.XVariable = "[ konstant ]";
         v.YVariable = "3";
       },
       {5, 5},
       {5, 2}},
      {"fixiert stays", [](TPunktverbindung& v) { v.XVariable = "7"; }, {5, 6}, {5, 6}},
      {"konst. Form stays here",
       [](TPunktverbindung& v) {
         v.Art = vaKonstForm;
         v.XVariable = "7";
       },
       {5, 6},
       {5, 6}},
      {"an unknown kind changes nothing",
       [](TPunktverbindung& v) {
         v.Art = 77;
         v.XVariable = "7";
       },
       {5, 6},
       {5, 6}},
      {"constant axes with an automatic zero point stay",
       [&](TPunktverbindung& v) {
         absolut(v, "[ konstant ]", "[ konstant ]", {100, 100});
       },
       {5, 6},
       {5, 6}},
      {"constant axes with a set zero point: factor + zero point on both axes",
       [&](TPunktverbindung& v) {
         absolut(v, "[ konstant ]", "[ konstant ]", {100, 100});
         // Turning the automatic zero point off makes the constant factors count: 100 + 30 = 130
         // and 100 + (-20) = 80, both added without flipping y.
         v.AutoNullpunkt = 0;
         v.XFaktor = Real48::fromDouble(30);
         v.YFaktor = Real48::fromDouble(-20);
       },
       {5, 6},
       {130, 80}},
      {"\"[ konstant ]=1\" is the value 1, an ordinary name 0",
       [&](TPunktverbindung& v) {
         // "x[5]" is not a number and is unbound, so it reads as 0 and y stays at the zero point
         // 100.
         absolut(v, "[ konstant ]=1", "x[5]", {100, 100});
       },
       {0, 0},
       {101, 100}},
      {"halves to even: 2.5 gives 2, -3.5 gives -4",
       [&](TPunktverbindung& v) {
         // Ties round to even: x 2.5 gives 2, and y 0 - 3.5 = -3.5 gives -4.
         absolut(v, "2.5", "3.5", {0, 0});
       },
       {0, 0},
       {2, -4}},
      {"beyond the coordinate range: limited to +-2147483647",
       [&](TPunktverbindung& v) {
         // Both axes saturate symmetrically at plus or minus 2147483647, not at the int32 minimum.
         absolut(v, "1e12", "1e30", {0, 0});
       },
       {0, 0},
       {2147483647, -2147483647}},
      {"numbers beyond a double in the name saturate or vanish",
       [&](TPunktverbindung& v) {
         // "-1e999" parses as minus infinity and saturates, while "1e-999" underflows to 0.
         absolut(v, "-1e999", "1e-999", {0, 0});
       },
       {0, 0},
       {-2147483647, 0}},
      {"an automatic zero point with a left-over index uses the zero point",
       [&](TPunktverbindung& v) {
         // With AutoNullpunkt still set, BezugIndex is not looked at, so the stored zero point
         // (100, 100) is used.
         absolut(v, "1", "1", {100, 100});
         v.BezugIndex = 3;
       },
       {0, 0},
       {101, 99}},
      {"a relative zero point that is not resolved leaves the point",
       [&](TPunktverbindung& v) {
         // With the automatic zero point off and no reference set by BezugSetzen, index 3 cannot
         // be resolved and PunktBerechnen leaves the point.
         absolut(v, "1", "1", {100, 100});
         v.AutoNullpunkt = 0;
         v.BezugIndex = 3;
       },
       {5, 6},
       {5, 6}},
      {"a follower without its target stays",
       [](TPunktverbindung& v) {
         v.Art = vaNachlaeufer;
         v.BezugIndex = 0;
         v.VersatzX = 5;
       },
       {5, 6},
       {5, 6}},
  };
  // SCOPED_TRACE adds the case name to any failure inside this iteration.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TPunktverbindung v;
    f.setzen(v);
    TPunkt p = f.start;
    v.PunktBerechnen(p);
    EXPECT_EQ(p, f.erwartet);
  }
}

TEST_F(Punktverbindung, ReferenzpunktUndVersatz) {
  // P1 lies 7 below the int32 maximum so that the x offset of 100 runs past the top.
  auto* ziel = Neu(etLinie, {2147483640, 50}, {300, 400});
  TPunktverbindung v;
  v.Art = vaNachlaeufer;
  v.BezugIndex = 0;
  v.VersatzX = 100;
  v.VersatzY = -7;
  // BezugSetzen ties the connection to the target element's anchor and one of its points; the
  // point is read when PunktBerechnen runs.
  v.BezugSetzen(ziel->Anker, &ziel->P1);
  TPunkt p{0, 0};
  v.PunktBerechnen(p);
  EXPECT_EQ(p, (TPunkt{2147483647, 43}));  // the sum is limited, never wraps

  // A relative zero point: x scale 10 from the referenced point, y down from it.
  v.Art = vaAbsolut;
  v.AutoNullpunkt = 0;
  v.XVariable = "2";
  v.YVariable = "1";
  v.XSkala = v.YSkala = Real48::fromDouble(10);
  // The reference now points at P2 (300, 400): x 300 + 2 × 10 = 320, y 400 - 1 × 10 = 390.
  v.BezugSetzen(ziel->Anker, &ziel->P2);
  v.PunktBerechnen(p);
  EXPECT_EQ(p, (TPunkt{320, 390}));

  // Once the referenced element is gone the reference reads as unresolved.
  fenster.liste.Loeschen(ziel);
  // Deleting the element from the list clears the reference through its anchor, so Bezugspunkt()
  // returns nullptr and PunktBerechnen leaves p as it was.
  EXPECT_EQ(v.Bezugspunkt(), nullptr);
  v.PunktBerechnen(p);
  EXPECT_EQ(p, (TPunkt{320, 390}));
}

TEST_F(Punktverbindung, RundungUndGrenzen) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // KoordinateRunden rounds ties to even, saturates at plus or minus 2147483647 and maps NaN to 0;
  // 2147483647.4 still rounds down into range.
  const std::vector<std::pair<long double, std::int32_t>> koordinaten = {
      {0.5L, 0},
      {1.5L, 2},
      {-0.5L, 0},
      {-1.5L, -2},
      {2.4999L, 2},
      {2147483646.5L, 2147483646},
      {2147483647.4L, 2147483647},
      {3e9L, 2147483647},
      {-3e9L, -2147483647},
      {1e300L, 2147483647},
      {nan, 0}};
  for (auto [wert, erwartet] : koordinaten) {
    SCOPED_TRACE(static_cast<double>(wert));
    EXPECT_EQ(KoordinateRunden(wert), erwartet);
  }
  // Auf16Bit clamps to the full int16 range, -32768 included, also ties to even and maps NaN to 0.
  const std::vector<std::pair<long double, std::int16_t>> kurz = {
      {40000, 32767}, {-40000, -32768}, {-32768, -32768}, {12.5L, 12}, {nan, 0}};
  for (auto [wert, erwartet] : kurz) EXPECT_EQ(Auf16Bit(wert), erwartet);
}

TEST_F(Punktverbindung, SchnelleReal48RundungGleichDerVollen) {
  // A fixed seed keeps the random values the same on every run.
  std::mt19937_64 zufall(26);
  std::vector<double> werte = {0.0,           -0.0,
                               18.6,          1.0 / 3,
                               0x1p-100,      0x1p100,
                               -0x1p100,      1e-200,
                               1e300,         0x1.fffffffffffffp0,
                               1.0 + 0x1p-40, 1.0 + 0x1p-40 + 0x1p-52};
  for (int i = 0; i < 20000; ++i) {
    // Arbitrary bit patterns reach subnormals, huge exponents and both signs; infinities and NaNs
    // are skipped.
    const double v = std::bit_cast<double>(zufall());
    if (std::isfinite(v)) werte.push_back(v);
    // A 53-bit integer scaled by 2^-40 .. 2^39 gives values whose low bits decide the Real48
    // rounding, with exponents cycling over 80 steps.
    werte.push_back(std::ldexp(static_cast<double>(zufall() >> 11), -40 + i % 80));
  }
  // ASSERT stops at the first value where the fast conversion differs from the full one and prints
  // that value.
  for (double v : werte) ASSERT_EQ(AlsReal48(v), Real48::rounded(v)) << v;
}

TEST_F(Punktverbindung, Zeigerende) {
  // Six bytes hold one Real48; XWertZeiger will point here, so writing into wert changes what the
  // hand reads.
  std::array<std::uint8_t, 6> wert{};
  TPunktverbindung v;
  TPunkt ende{9, 9};
  // With no bound value the end point is set to (0, 0) whatever it held before.
  v.ZeigerendeBerechnen(100, ende);
  EXPECT_EQ(ende, (TPunkt{0, 0}));  // unbound
  v.XWertZeiger = wert.data();
  // XFaktor is the value of one full turn: 15 of 60 is a quarter turn, clockwise from straight up.
  v.XFaktor = Real48::fromDouble(60);
  const std::vector<std::pair<double, TPunkt>> faelle = {
      {0, {0, -100}}, {15, {100, 0}}, {30, {0, 100}}, {45, {-100, 0}}, {7.5, {71, -71}}};
  for (auto [x, erwartet] : faelle) {
    Real48::fromDouble(x).write(wert.data());
    v.ZeigerendeBerechnen(100, ende);
    EXPECT_EQ(ende, erwartet) << x;
  }
  v.XFaktor = Real48::fromDouble(0);  // no full turn: the hand stays at t = 0
  v.ZeigerendeBerechnen(100, ende);
  EXPECT_EQ(ende, (TPunkt{0, -100}));
}

TEST_F(Punktverbindung, VariablenBinden) {
  // Two output arrays and the variables x and a[1..3]; the table built from these files lays out
  // the values that VariablenBinden points into.
  qubtest::writeFile(PfadKernarryInc,
                     "  ausgabe1: array[1..1     ] of real;\r\n"
                     "  ausgabe2: array[1..3     ] of real;\r\n");
  qubtest::writeFile(PfadKernvarsInc, "{PV001}var x: real; a: array[1..3] of real;\r\n");
  qubtest::writeFile(PfadTempDwk, "Standard\r\nx\r\na\r\n");
  TAusgabeWerte tabelle(true);
  ASSERT_EQ(tabelle.Namen[3], "");  // an empty slot must not bind "[ konstant ]"
  // Each value takes 6 bytes: x starts the block and a[1] follows, so a[2] sits at offset 12.
  const std::uint8_t* block = tabelle.Wertblock().data();
  struct Fall {
    const char* name;
    std::int16_t nummer;
    const std::uint8_t* zeiger;
  };
  // Lookup ignores case and surrounding blanks; XNummer is the variable's number in the table and
  // stays 0 when the name is not found.
  const std::vector<Fall> faelle = {
      {"x", 1, block},
      {" X ", 1, block},
      {"a[2]", 2, block + 6 + 6},
      {"a[5]", 2, nullptr},  // outside its bounds: found, but not bound
      {"[ konstant ]", 0, nullptr},
      {"[ konstant ]=1", 0, nullptr},
      {"*", 0, nullptr},
      {"fehlt", 0, nullptr},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    TPunktverbindung v;
    v.Art = vaRelativ;
    v.XVariable = f.name;
    v.YVariable = f.name;
    // Relative connections bind both axes; the X and Y pointers are checked for the same result
    // since both names are equal.
    v.VariablenBinden(&tabelle);
    EXPECT_EQ(v.XNummer, f.nummer);
    EXPECT_EQ(v.XWertZeiger, f.zeiger);
    EXPECT_EQ(v.YWertZeiger, f.zeiger);
  }
  // Other kinds only lose their addresses from an earlier run.
  TPunktverbindung v;
  // A follower connection binds nothing, and any pointer from an earlier run is cleared.
  v.Art = vaNachlaeufer;
  v.XVariable = "x";
  v.XWertZeiger = block;
  v.VariablenBinden(&tabelle);
  EXPECT_EQ(v.XWertZeiger, nullptr);

  // Bound, the point follows the value; unbound, the number in the name.
  TPunktverbindung a;
  a.Art = vaAbsolut;
  a.XVariable = "a[3]";
  // An index past a's bounds leaves the y axis unbound, so it reads as a name that is not a
  // number, which is 0.
  a.YVariable = "a[9]";
  a.VariablenBinden(&tabelle);
  std::string werte;
  // Values in block order x, a[1], a[2], a[3]; only a[3] is 4.
  for (double w : {0.0, 0.0, 0.0, 4.0}) {
    const auto r = Real48::fromDouble(w);
    werte.append(reinterpret_cast<const char*>(r.bytes().data()), 6);
  }
  // WerteUebernehmen copies the new values into the block the bound pointer reads.
  tabelle.WerteUebernehmen(werte);
  TPunkt p{};
  a.PunktBerechnen(p);
  // x follows a[3] = 4 with the default scale, and the unbound y stays at 0.
  EXPECT_EQ(p, (TPunkt{4, 0}));
}

TEST_F(Punktverbindung, SkalierungAusBereichsgrenzen) {
  // Writes temp.dwk with the limits v, w and e that the cases below scale from.
  Bereichsgrenzen();
  struct Fall {
    const char* name;
    std::function<void(TPunktverbindung&)> setzen;
    double xSkala, ySkala;
    std::int16_t nullX, nullY;
  };
  // Sets both axes to scale from range limits of the same variable.
  auto beide = [](TPunktverbindung& v, const char* variable) {
    v.XSkalierung = v.YSkalierung = saBereichsgrenzen;
    v.XSkalierungsvariable = v.YSkalierungsvariable = variable;
  };
  // Every case starts with the user zero point (7, 8); the automatic zero point replaces it unless
  // the case turns that off.
  const std::vector<Fall> faelle = {
      // 18.6 held as a Real48 lies just above 18.6: 186.00000000006 + 46.5 - e rounds up.
      {"-10 .. 10", [&](TPunktverbindung& v) { beide(v, "v"); }, R48(18.6), R48(18.6), 233, 233},
      // 93 + 46.49999999999999999 is 139 in extended precision; a double would make it 140.
      // At 279 + 46.5 - e the constant is below extended precision: 325.5 rounds to even.
      {"-1 .. 3: x from the lower, y from the upper limit",
       [&](TPunktverbindung& v) { beide(v, "w"); }, 93, 93, 139, 326},
      {"a variable not in the list: -1 .. 1", [&](TPunktverbindung& v) { beide(v, "fehlt"); }, 186,
       186, 232, 232},
      {"equal limits: -1 .. 1", [&](TPunktverbindung& v) { beide(v, "e"); }, 186, 186, 232, 232},
      {"factor 2",
       [&](TPunktverbindung& v) {
         beide(v, "fehlt");
         v.XFaktor = v.YFaktor = Real48::fromDouble(2);
       },
       372, 372, 418, 418},
      {"a zero point set by the user stays",
       [&](TPunktverbindung& v) {
         beide(v, "fehlt");
         v.AutoNullpunkt = 0;
       },
       186, 186, 7, 8},
      {"fixed and unknown scalings keep the scale",
       [](TPunktverbindung& v) {
         v.XSkalierung = saFest;
         v.YSkalierung = 42;
         v.XSkala = Real48::fromDouble(3);
         v.YSkala = Real48::fromDouble(4);
       },
       3, 4, 7, 8},
      {"y like x, then x like y",
       [](TPunktverbindung& v) {
         v.XSkala = Real48::fromDouble(3);
         v.YSkalierung = saWieX;
       },
       3, 3, 7, 8},
      {"x like y",
       [](TPunktverbindung& v) {
         v.YSkala = Real48::fromDouble(4);
         v.XSkalierung = saWieY;
       },
       4, 4, 7, 8},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto* e = Neu();
    // Only P2's connection is set up; its stored zero point shows whether scaling replaced it.
    e->VerbindungP2->NullpunktX = 7;
    e->VerbindungP2->NullpunktY = 8;
    f.setzen(*e->VerbindungP2);
    // SkalierungBerechnen fills scale and zero point from each axis's scaling mode.
    e->SkalierungBerechnen();
    EXPECT_EQ(e->VerbindungP2->XSkala.toDouble(), f.xSkala);
    EXPECT_EQ(e->VerbindungP2->YSkala.toDouble(), f.ySkala);
    EXPECT_EQ(e->VerbindungP2->NullpunktX, f.nullX);
    EXPECT_EQ(e->VerbindungP2->NullpunktY, f.nullY);
  }

  // A clock takes its P1 as zero point.
  auto* uhr = Neu(etUhr, {321, 123});
  // Range scaling is set for P1 here, yet the zero point comes from P1's position (321, 123).
  beide(*uhr->VerbindungP1, "v");
  uhr->SkalierungBerechnen();
  EXPECT_EQ(uhr->VerbindungP1->NullpunktX, 321);
  EXPECT_EQ(uhr->VerbindungP1->NullpunktY, 123);
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(Punktverbindung, SkalierungInGraphUndBalken) {
  // List order matters for the window indices: 0 graph, 1 rectangle, 2 bar display, 3 the element
  // under test.
  auto* graph = new Skalierer(etGraphenfenster, 5, {300, 400}, &fenster);
  fenster.liste.Hinzufuegen(graph);
  Neu(etRechteck);
  fenster.liste.Hinzufuegen(new Skalierer(etBalken, 2, {11, 22}, &fenster));
  auto* e = Neu();
  TPunktverbindung& p1 = *e->VerbindungP1;
  p1.Art = vaAbsolut;
  p1.XSkalierung = saInGraph;
  // Window index 0 picks the graph, whose scale 5 times factor 2 gives 10 and whose origin x 300
  // becomes the zero point.
  p1.XFensterIndex = 0;
  p1.XFaktor = Real48::fromDouble(2);
  p1.XGraphX = "t";
  p1.XGraphY = "s";
  p1.XSkalierungsvariable = "s";
  p1.YSkalierung = saInBalken;
  // Window index 2 picks the bar display: scale 2 × 1.5 = 3, zero point y from its origin 22.
  p1.YFensterIndex = 2;
  p1.YFaktor = Real48::fromDouble(1.5);
  e->SkalierungBerechnen();
  EXPECT_EQ(p1.XSkala.toDouble(), 10);
  EXPECT_EQ(p1.YSkala.toDouble(), 3);
  EXPECT_EQ(p1.NullpunktX, 300);
  EXPECT_EQ(p1.NullpunktY, 22);
  // The graph was asked with XGraphX, XGraphY and the scaling variable, in that order.
  EXPECT_EQ(graph->gefragt, "t|s|s");
  EXPECT_TRUE(ui::Script::boxes().empty());

  // The wrong kind and a position outside the list fail: the scale is exactly the failure
  // value whatever the factor, the zero point stays, and each axis says so in its box.
  p1.XFensterIndex = 1;
  p1.XFaktor = Real48::fromDouble(3);
  p1.NullpunktX = 5;
  TPunktverbindung& p2 = *e->VerbindungP2;
  p2.Art = vaAbsolut;
  p2.YSkalierung = saInGraph;
  p2.YFensterIndex = 99;
  p2.YFaktor = Real48::fromDouble(0.5);
  e->Name = "Linie 3";
  e->SkalierungBerechnen();
  // The failure value does not depend on the factor 3, which would have given 3 × 5 if the graph
  // had been used.
  EXPECT_EQ(p1.XSkala.toDouble(), 2147483647.0);
  EXPECT_EQ(p1.NullpunktX, 5);
  EXPECT_EQ(p2.YSkala.toDouble(), 2147483647.0);
  // One box per failing axis, P1's x first, then P2's y.
  const std::vector<std::string> erwartet = {
      "xGraphenskalierung fehlgeschlagen beim Element \"Linie 3\" im Punkt P1",
      "yGraphenskalierung fehlgeschlagen \"Linie 3\" im Punkt P2"};
  EXPECT_EQ(Boxtexte(), erwartet);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  // With that scale any value but 0 puts the point at the limit of the range.
  p1.XVariable = "2";
  p1.NullpunktX = 0;
  TPunkt p{};
  p1.PunktBerechnen(p);
  EXPECT_EQ(p.x, 2147483647);

  // Only absolut connections, and not the component arrow's P2.
  ui::Script::clear();
  // A relative P1 and the component arrow's P2 are both left out of graph scaling, so no box
  // appears.
  p1.Art = vaRelativ;
  e->Typ = etBreitpfeil;
  e->SkalierungBerechnen();
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// The row vector's failed scaling names the point as its marker reads: the tip "P3", the row's
// end "P2".
TEST_F(Punktverbindung, SkalierungsfehlerDesReihenvektorsNenntDenPunktWieSeineMarke) {
  // Both P2 and P3 get a failing graph scaling so the box of each shows how the point is named.
  TReihenvektor r({50, 100}, {50, 80}, FarbeRot, FarbeBlau, false, &fenster);
  r.Name = "Reihe";
  for (TPunktverbindung* v : {r.VerbindungP2, r.VerbindungP3}) {
    v->Art = vaAbsolut;
    v->YSkalierung = saInGraph;
    v->YFensterIndex = 99;
  }
  r.SkalierungBerechnen();
  // The boxes also come out in this order, P3 before P2.
  const std::vector<std::string> erwartet = {
      "yGraphenskalierung fehlgeschlagen \"Reihe\" im Punkt P3",
      "yGraphenskalierung fehlgeschlagen \"Reihe\" im Punkt P2"};
  EXPECT_EQ(Boxtexte(), erwartet);
}

TEST_F(Punktverbindung, PolarkonstantenInAllenQuadranten) {
  struct Fall {
    TPunkt p;
    double r, phi;
  };
  // Distance to each diagonal neighbour 10 away on both axes.
  const double d = std::sqrt(200.0);
  // Angles are measured from the zero point (100, 100) with y pointing up: a point above and right
  // is 45, below and right -45, below and left 225.
  const std::vector<Fall> faelle = {
      {{110, 100}, 10, 0},   {{110, 90}, d, 45},   {{100, 90}, 10, 90},
      {{90, 90}, d, 135},    {{90, 100}, 10, 180}, {{90, 110}, d, 225},
      {{100, 110}, 10, -90}, {{110, 110}, d, -45}, {{100, 100}, 0, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.p.x) + "," + std::to_string(f.p.y));
    auto* e = Neu(etLinie, f.p);
    TPunktverbindung& v = *e->VerbindungP1;
    v.Art = vaAbsolut;
    v.Polar = 1;
    v.XVariable = v.YVariable = "[ konstant ]";
    v.AutoNullpunkt = 0;
    v.NullpunktX = v.NullpunktY = 100;
    // PolarwerteUebernehmen stores the point's radius in XSkala and its angle in degrees in
    // YSkala, so the constant axes reproduce it.
    e->PolarwerteUebernehmen();
    EXPECT_NEAR(v.XSkala.toDouble(), f.r, 1e-9);
    EXPECT_NEAR(v.YSkala.toDouble(), f.phi, 1e-9);
    // The constants put the point back where it stood.
    TPunkt p{};
    // Running PunktBerechnen with those constants lands on the original point, rounding included.
    v.PunktBerechnen(p);
    EXPECT_EQ(p, f.p);
  }
  // An automatic zero point gives 0 for both constants.
  auto* e = Neu(etLinie, {150, 150});
  TPunktverbindung& v = *e->VerbindungP1;
  v.Art = vaAbsolut;
  v.Polar = 1;
  v.XVariable = v.YVariable = "[ konstant ]";
  v.XSkala = v.YSkala = Real48::fromDouble(7);
  // With the automatic zero point on, both constants are reset to 0, replacing the 7 set above.
  e->PolarwerteUebernehmen();
  EXPECT_EQ(v.XSkala.toDouble(), 0);
  EXPECT_EQ(v.YSkala.toDouble(), 0);

  // A relative zero point measures from the referenced point.
  auto* ziel = Neu(etLinie, {50, 50});
  v.AutoNullpunkt = 0;
  v.BezugIndex = 1;
  // Measured from the referenced point (50, 50) to (150, 150): radius 100√2, and -45 degrees
  // because the point lies below and right.
  v.BezugSetzen(ziel->Anker, &ziel->P1);
  e->PolarwerteUebernehmen();
  EXPECT_NEAR(v.XSkala.toDouble(), std::sqrt(2.0) * 100, 1e-9);
  EXPECT_NEAR(v.YSkala.toDouble(), -45, 1e-9);
}

TEST_F(Punktverbindung, KonstanteUebernehmen) {
  // P1 (150, 80) against the zero point (100, 100) gives the factors 150 - 100 = 50 and 80 - 100 =
  // -20.
  auto* e = Neu(etLinie, {150, 80}, {10, 10});
  TPunktverbindung& v = *e->VerbindungP1;
  v.Art = vaAbsolut;
  v.XVariable = v.YVariable = "[ konstant ]";
  v.YSkalierungsvariable = "[ konstant ]=1";
  v.NullpunktX = v.NullpunktY = 100;
  // KonstanteUebernehmen writes point minus zero point into the factor of each constant, unscaled
  // axis; "[ konstant ]=1" as scaling variable still counts as unscaled.
  e->KonstanteUebernehmen();
  EXPECT_EQ(v.XFaktor.toDouble(), 50);
  EXPECT_EQ(v.YFaktor.toDouble(), -20);

  // A scaled constant axis and a connection that is not absolut keep their factors.
  v.XSkalierungsvariable = "v";
  // Moving P1 to (0, 0) shows which factors are taken again: y becomes 0 - 100 = -100.
  e->P1 = {0, 0};
  e->VerbindungP2->XVariable = "[ konstant ]";
  e->KonstanteUebernehmen();
  EXPECT_EQ(v.XFaktor.toDouble(), 50);
  // x keeps 50 because its constant now has the scaling variable "v".
  EXPECT_EQ(v.YFaktor.toDouble(), -100);
  // P2's connection is still fixiert, so its factor keeps the default 1 even with a constant name.
  EXPECT_EQ(e->VerbindungP2->XFaktor.toDouble(), 1);
}

TEST_F(Punktverbindung, GespeicherterBlock) {
  auto* ziel = Neu();
  TPunktverbindung v;
  v.Art = vaNachlaeufer;
  v.XVariable = "s[2]";
  v.YVariable = "Höhe";
  v.NullpunktX = -2;
  v.NullpunktY = 300;
  v.AutoNullpunkt = 0;
  v.XSkala = Real48::fromDouble(18.6);
  v.YSkala = Real48::fromDouble(-1);
  v.XFaktor = Real48::fromDouble(2);
  v.YFaktor = Real48::fromDouble(0.5);
  v.XNummer = 3;
  v.YNummer = 255;
  v.BezugIndex = -1;
  v.BezugPunkt = 2;
  v.Polar = 1;
  v.VersatzX = -32768;
  v.VersatzY = 32767;
  v.XSkalierungsvariable = "v";
  v.XSkalierung = saInGraph;
  v.XGraphX = "t";
  v.XGraphY = "s";
  v.XFensterIndex = 4;
  v.YSkalierungsvariable = "w";
  v.YSkalierung = saWieX;
  v.YGraphX = "u";
  v.YGraphY = "";
  v.YFensterIndex = 513;
  v.Reserviert[0] = 9;
  std::array<std::uint8_t, 6> wert{};
  v.XWertZeiger = v.YWertZeiger = wert.data();
  v.BezugSetzen(ziel->Anker, &ziel->P1);

  // Verbindungsblockgroesse is the fixed size of one stored connection block.
  std::array<std::uint8_t, Verbindungsblockgroesse> b{};
  // Strings take a length byte plus 20 characters, integers are little-endian int16 and reals are
  // 6-byte Real48 values at fixed offsets.
  v.BlockSchreiben(b);
  EXPECT_EQ(b[0], vaNachlaeufer);
  EXPECT_EQ(b[1], 4);
  EXPECT_EQ(b[2], 's');
  EXPECT_EQ(b[22], 4);
  EXPECT_EQ(b[22 + 2], 0xF6);  // "ö" in CP1252
  for (int i : {43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 88, 89, 90, 91})
    EXPECT_EQ(b[i], 0) << i;  // reserved and addresses
  // Reads the little-endian int16 at offset o.
  auto i16 = [&b](int o) { return static_cast<std::int16_t>(b[o] | (b[o + 1] << 8)); };
  EXPECT_EQ(i16(55), -2);
  EXPECT_EQ(i16(57), 300);
  // AutoNullpunkt is one byte at 59, here 0 as set.
  EXPECT_EQ(b[59], 0);
  EXPECT_EQ(Real48::fromBytes(&b[60]), v.XSkala);
  EXPECT_EQ(Real48::fromBytes(&b[66]), v.YSkala);
  EXPECT_EQ(Real48::fromBytes(&b[72]), v.XFaktor);
  EXPECT_EQ(Real48::fromBytes(&b[78]), v.YFaktor);
  EXPECT_EQ(i16(84), 3);
  EXPECT_EQ(i16(86), 255);
  EXPECT_EQ(i16(92), -1);
  EXPECT_EQ(b[94], 2);
  EXPECT_EQ(b[95], 1);
  EXPECT_EQ(i16(96), -32768);
  EXPECT_EQ(i16(98), 32767);
  // The X scaling variable's length byte; its characters follow at 101.
  EXPECT_EQ(b[100], 1);
  EXPECT_EQ(b[101], 'v');
  // XSkalierung sits alone at 121; XGraphX's length byte is at 122 and its first character at 123.
  EXPECT_EQ(b[121], saInGraph);
  EXPECT_EQ(b[123], 't');
  EXPECT_EQ(b[144], 's');
  // XFensterIndex follows the two graph names, and YSkalierungsvariable's length byte at 166.
  EXPECT_EQ(i16(164), 4);
  EXPECT_EQ(b[167], 'w');
  EXPECT_EQ(b[187], saWieX);
  EXPECT_EQ(b[189], 'u');
  // YGraphY is empty, so its length byte at 209 is 0.
  EXPECT_EQ(b[209], 0);
  EXPECT_EQ(i16(230), 513);

  TPunktverbindung g;
  // BlockLesen fills the fields from the block; writing them out again must give the same bytes.
  g.BlockLesen(b);
  std::array<std::uint8_t, Verbindungsblockgroesse> wieder{};
  g.BlockSchreiben(wieder);
  // The equal round trip covers every field written above, the stored zero reserved bytes
  // included.
  EXPECT_EQ(wieder, b);
  EXPECT_EQ(g.YVariable, "Höhe");
  EXPECT_EQ(g.XWertZeiger, nullptr);  // addresses are never read
  EXPECT_EQ(g.BezugPunktZeiger, nullptr);
  // Reserviert holds 0 after reading although the source had 9, since the block stores zero there.
  EXPECT_EQ(g.Reserviert[0], 0);

  // A length byte above 20 is cut to 20, and the next field is read from its own offset.
  for (int i = 0; i < 21; ++i) b[1 + i] = 'a';
  // A length of 200 is cut to 20, so the a at b[21] is not part of the name.
  b[1] = 200;
  b[22] = 1;
  b[23] = 'y';
  g.BlockLesen(b);
  EXPECT_EQ(g.XVariable, std::string(20, 'a'));
  EXPECT_EQ(g.YVariable, "y");
}

TEST_F(Punktverbindung, VerbindungenBearbeiten) {
  // List order: 0 the target, 1 the graph, 2 the element being edited; the first argument of the
  // picking rows is this index.
  auto* ziel = Neu(etLinie, {70, 80}, {90, 100});
  // Curve numbers 1 and 20 carry distinct crossings so the clamping shows in the chosen point.
  auto* graph = new Skalierer(etGraphenfenster, 1, {}, &fenster);
  graph->kreuzungen[1] = {5, 6};
  graph->kreuzungen[20] = {7, 8};
  fenster.liste.Hinzufuegen(graph);
  auto* e = Neu(etLinie, {10, 20}, {30, 40});

  // Without a picked point the picking rows do nothing.
  e->NachlaeuferSetzen(0, 1);
  e->RelNullpunktSetzen(0, 1);
  TAbsolutParameter a;
  a.XVariable = "vorher";
  e->AbsolutParameterLesen(a);
  EXPECT_EQ(a.XVariable, "vorher");
  TPunktverbindung* gewaehlt = e->VerbindungP1;
  e->GewaehlteVerbindung(gewaehlt);
  EXPECT_EQ(gewaehlt, nullptr);
  EXPECT_EQ(e->VerbindungP1->Art, vaFixiert);
  EXPECT_EQ(e->VerbindungP2->Art, vaFixiert);

  // With P2 picked, the parameter rows work on VerbindungP2.
  e->P2Gewaehlt = 1;
  e->RelativParameterSetzen({"dx", "dy", Real48::fromDouble(2), Real48::fromDouble(3)});
  EXPECT_EQ(e->VerbindungP2->Art, vaRelativ);
  TRelativParameter r;
  e->RelativParameterLesen(r);
  EXPECT_EQ(r.YVariable, "dy");
  EXPECT_EQ(r.YFaktor.toDouble(), 3);

  // A relative zero point on the target's P2, resolved at once.
  e->RelNullpunktSetzen(0, 1);
  // Point code 1 picks the target's P2, whose position is copied into the zero point right away.
  TPunktverbindung& v = *e->VerbindungP2;
  EXPECT_EQ(v.AutoNullpunkt, 0);
  EXPECT_EQ(v.BezugIndex, 0);
  EXPECT_EQ((TPunkt{v.NullpunktX, v.NullpunktY}), ziel->P2);
  // A graph's curve number is clamped to 1 .. 20.
  e->RelNullpunktSetzen(1, 0);
  // Code 0 on the graph maps to curve 1 and its crossing (5, 6); 77 maps to curve 20.
  EXPECT_EQ((TPunkt{v.NullpunktX, v.NullpunktY}), (TPunkt{5, 6}));
  e->RelNullpunktSetzen(1, 77);
  EXPECT_EQ((TPunkt{v.NullpunktX, v.NullpunktY}), (TPunkt{7, 8}));
  // A point the element lacks leaves the zero point as it was.
  e->RelNullpunktSetzen(0, 2);
  // The target has no point for code 2, so the zero point still holds the graph's (7, 8).
  EXPECT_EQ((TPunkt{v.NullpunktX, v.NullpunktY}), (TPunkt{7, 8}));

  e->P2Gewaehlt = 0;
  e->P1Gewaehlt = 1;
  e->NullpunktP1Gewaehlt = 1;
  // x 40000 is clamped to the int16 maximum; the row also clears the pick flag and turns the
  // reference and automatic zero point off.
  e->AbsNullpunktSetzen({40000, -5}, {1, 1});
  EXPECT_EQ(e->NullpunktP1Gewaehlt, 0);
  EXPECT_EQ(e->VerbindungP1->NullpunktX, 32767);
  EXPECT_EQ(e->VerbindungP1->NullpunktY, -5);
  EXPECT_EQ(e->VerbindungP1->BezugIndex, -1);
  EXPECT_EQ(e->VerbindungP1->AutoNullpunkt, 0);

  // P1 is picked now, so it becomes a follower of the target's P2.
  e->NachlaeuferSetzen(0, 1);
  EXPECT_EQ(e->VerbindungP1->Art, vaNachlaeufer);
  EXPECT_EQ(e->VerbindungP1->BezugPunkt, 1);
  // Switches the picked connection to constant form; GewaehlteVerbindung then hands out P1 and
  // P2IstGewaehlt reports false.
  e->KonstanteFormSetzen();
  EXPECT_EQ(e->VerbindungP1->Art, vaKonstForm);
  e->GewaehlteVerbindung(gewaehlt);
  EXPECT_EQ(gewaehlt, e->VerbindungP1);
  bool p2 = true;
  e->P2IstGewaehlt(p2);
  EXPECT_FALSE(p2);
}

TEST_F(Punktverbindung, AbhaengigeSkalen) {
  // Only a Skala whose reference name equals the element's name exactly, case included, is
  // refreshed.
  auto* e = Neu();
  e->Name = "Feder 1";
  auto* passend = new Skala("Feder 1", &fenster);
  auto* andere = new Skala("feder 1", &fenster);  // names compare exactly
  fenster.liste.Hinzufuegen(passend);
  fenster.liste.Hinzufuegen(andere);
  // Walks the given list and calls BezugAktualisieren once on each matching scale.
  e->AbhaengigeSkalenAktualisieren(fenster.liste);
  EXPECT_EQ(passend->aktualisiert, 1);
  EXPECT_EQ(andere->aktualisiert, 0);
}

}  // namespace
}  // namespace qubra
