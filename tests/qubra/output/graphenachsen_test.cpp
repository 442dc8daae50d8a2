/*
 * Checks how a graph window's axes are laid out and drawn, how scale limits are rounded, how a
 * point binding finds a curve's axis, and how autoscaling writes limits into temp.dwk. Drawing
 * tests call AchsenAnordnen and then AchsenZeichnen into an Achsenaufzeichnung, then inspect the
 * recorded lines and texts. The pure functions SkalenteilungBerechnen and GrenzenRunden are
 * checked against tables. The Autoskalierung fixture writes a known work list first, so each test
 * can compare the file line by line or byte for byte afterwards.
 */
#include "qubra/output/graphenachsen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/output/achsenaufzeichnung.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ta = platform::gdi::ta;
using qubtest::crlf;

// Binary mode keeps the CRLF line ends, so whole files can be compared byte for byte; a file that
// cannot be opened yields an empty string.
std::string Lesen(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

using Aufzeichnung = qubtest::Achsenaufzeichnung;

// Each test gets a fresh graph window spanning (100, 50)-(400, 250) inside a dummy window, with
// the animation globals reset before and after.
class Graphenachsen : public ::testing::Test {
 protected:
  // The graph spans (100, 50)-(400, 250): W = 300, H = 200.
  void SetUp() override {
    qubtest::bereichsumgebungEinrichten();
    AnimationselementGlobaleZuruecksetzen();
    // Clears the main graph window global so no graph from an earlier test is picked up.
    Graphenhauptfenster = {};
    auto g = std::make_unique<TGraphenfenster>(TPunkt{100, 50}, TPunkt{400, 250}, FarbeSchwarz,
                                               FarbeWeiss, false, &fenster);
    graph = g.get();
    // The window's list takes ownership through release(); graph stays a non-owning pointer into
    // it.
    fenster.liste.Hinzufuegen(g.release());
  }
  void TearDown() override { AnimationselementGlobaleZuruecksetzen(); }

  // Activates assignment k with the given ranges and names; its colour is set to k so recorded
  // texts show which curve they belong to, which the tests check through farbe.
  TGraphenzuweisung& Kurve(int k, double xmin, double xmax, double ymin, double ymax,
                           const std::string& xname = "t", const std::string& yname = "y") {
    TGraphenzuweisung& z = graph->Zuweisungen[k];
    z.Aktiv = 1;
    z.XMin = xmin;
    z.XMax = xmax;
    z.YMin = ymin;
    z.YMax = ymax;
    z.XName = xname;
    z.YName = yname;
    z.Farbe = static_cast<TFarbe>(k);
    return z;
  }
  Aufzeichnung Zeichnen() {
    // Arranging must come before drawing: it sets the axis positions such as YAchseX and
    // GemeinsameAchse that drawing and the tests read.
    graph->AchsenAnordnen();
    Aufzeichnung a;
    AchsenZeichnen(*graph, a);
    return a;
  }
  // Vertical axis lines (from P1.y + 10 to P2.y - 10) and the horizontal axis (its y).
  std::vector<std::int32_t> Hochachsen(const Aufzeichnung& a) const {
    std::vector<std::int32_t> x;
    for (const auto& l : a.linien)
      if (l.von.x == l.bis.x && l.von.y == 60 && l.bis.y == 240) x.push_back(l.von.x);
    return x;
  }
  // Horizontal axis lines run from 110 to 390, the left and right edges 10 pixels inward; returns
  // the y of each.
  std::vector<std::int32_t> Rechtsachsen(const Aufzeichnung& a) const {
    std::vector<std::int32_t> y;
    for (const auto& l : a.linien)
      if (l.von.y == l.bis.y && l.von.x == 110 && l.bis.x == 390) y.push_back(l.von.y);
    return y;
  }

  TFensterattrappe fenster;
  TGraphenfenster* graph = nullptr;
};

TEST_F(Graphenachsen, NullBisEinsAufDreihundertPixeln) {
  // x runs from 0 to 1, and y from -1 to 1 is symmetric about zero.
  Kurve(1, 0, 1, -1, 1);
  const Aufzeichnung a = Zeichnen();
  std::vector<std::string> waagerecht;
  for (const auto& t : a.texte)
    if (!t.fett && (t.ausrichtung & ta::Center) == ta::Center) waagerecht.push_back(t.text);
  EXPECT_EQ(waagerecht, (std::vector<std::string>{" 0", " 0.1", " 0.2", " 0.3", " 0.4", " 0.5",
                                                  " 0.6", " 0.7", " 0.8", " 0.9", " 1"}));
  // The first number stands at the value 0, ten pixels in; the axis lies in the middle.
  const auto& erste = a.texte[0];
  EXPECT_EQ(erste.x, 110);
  // With y symmetric, the axis lies at 50 + 100 = 150, and the bottom-aligned number stands 25
  // pixels below it.
  EXPECT_EQ(erste.y, 50 + 100 + 25);
  EXPECT_EQ(erste.ausrichtung, ta::Center | ta::Bottom);
}

TEST_F(Graphenachsen, FuenftausendMitFaktorImNamen) {
  // A span of 5000 is shown as the numbers 0 to 50, and the factor moves into the x name as *10e2.
  TGraphenzuweisung& z = Kurve(1, 0, 5000, -1, 1);
  z.XBezug = "Zeit";
  const Aufzeichnung a = Zeichnen();
  std::vector<std::string> waagerecht;
  for (const auto& t : a.texte)
    if (!t.fett && (t.ausrichtung & ta::Center) == ta::Center) waagerecht.push_back(t.text);
  EXPECT_EQ(waagerecht, (std::vector<std::string>{" 0", " 5", "10", "15", "20", "25", "30", "35",
                                                  "40", "45", "50"}));
  const auto namen = a.Namen();
  ASSERT_EQ(namen.size(), 2u);
  EXPECT_EQ(namen[0].text, "Zeit*10e2");
  EXPECT_EQ(namen[0].farbe, 1u);
  EXPECT_EQ(namen[0].ausrichtung, ta::Right | ta::Bottom);
  // The x name is right-aligned 10 pixels in from the right edge at 400.
  EXPECT_EQ(namen[0].x, 100 + 300 - 10);
  // The empty y display name came from the variable name.
  EXPECT_EQ(namen[1].text, "y");
  // Drawing fills the empty y display name from the variable name.
  EXPECT_EQ(z.YBezug, "y");
}

TEST_F(Graphenachsen, KleineSpanneGibtNegativenFaktor) {
  // Spans of 0.05 and 0.002 give the negative factors 10e-3 and 10e-4 in the names.
  TGraphenzuweisung& z = Kurve(1, 0, 0.05, 0, 0.002);
  z.XBezug = "s";
  z.YBezug = "v";
  const Aufzeichnung a = Zeichnen();
  const auto namen = a.Namen();
  ASSERT_EQ(namen.size(), 2u);
  EXPECT_EQ(namen[0].text, "s*10e-3");
  EXPECT_EQ(namen[1].text, "v*10e-4");
}

TEST_F(Graphenachsen, GleicheBereicheTeilenEineAchse) {
  Kurve(1, 0, 10, 0, 10).YBezug = "a";
  Kurve(2, 0, 10, 0, 10).YBezug = "b";
  const Aufzeichnung a = Zeichnen();
  // Curve 2 has the same ranges as curve 1, so it is mapped onto curve 1's axis.
  EXPECT_EQ(graph->GemeinsameAchse[2], 1);
  // One vertical axis; no horizontal axis, since the last curve shares.
  EXPECT_EQ(Hochachsen(a).size(), 1u);
  EXPECT_TRUE(Rechtsachsen(a).empty());
  const auto namen = a.Namen();
  ASSERT_EQ(namen.size(), 2u);
  EXPECT_EQ(namen[0].text, "a");
  EXPECT_EQ(namen[1].text, "b");
  // Listed under the first axis: the same column, the second below the first.
  EXPECT_EQ(namen[0].x, namen[1].x);
  EXPECT_EQ(namen[0].x, 100 + graph->Zuweisungen[1].YAchseX + 30);
  EXPECT_EQ(namen[0].y, 50 + 30);
  // The first name is 30 pixels below the top; the second is 28 + 25 below it, i.e. one line
  // further down.
  EXPECT_EQ(namen[1].y, 50 + 28 + 25);
  // Numbers only from the axis that is drawn; none for the horizontal axis.
  for (const auto& t : a.texte) {
    if (!t.fett) {
      // Every number comes from curve 1's axis, because only that axis is drawn.
      EXPECT_EQ(t.farbe, 1u) << t.text;
    }
  }
}

TEST_F(Graphenachsen, DreiHochwertbereiche) {
  Kurve(1, -5, 5, 0, 10);
  Kurve(2, -5, 5, 0, 20);
  Kurve(3, -5, 5, 0, 30);
  const Aufzeichnung a = Zeichnen();
  // The x zero lies 10 pixels in plus half of the 280 usable pixels for -5..5, giving 10 + 5 * 280
  // / 10 = 150; the first axis is at 100 + 150, and the two others are at the inner right edge
  // 390.
  const std::int32_t nullstelle = 10 + 5 * 280 / 10;
  EXPECT_EQ(Hochachsen(a), (std::vector<std::int32_t>{100 + nullstelle, 390, 390}));
  // The second axis carries its numbers on its left, the third on its right (outside).
  bool links = false, rechts = false;
  for (const auto& t : a.texte) {
    if (t.fett) continue;
    // The second axis's numbers are right-aligned at 380, left of the axis; the third axis's
    // numbers are left-aligned at 398, right of it.
    if (t.farbe == 2) links = links || (t.x == 380 && t.ausrichtung == (ta::Right | ta::Top));
    if (t.farbe == 3) rechts = rechts || (t.x == 398 && t.ausrichtung == (ta::Left | ta::Top));
  }
  EXPECT_TRUE(links);
  EXPECT_TRUE(rechts);
  // Names of the right-half axes stack 20 pixels apart, 30 pixels in from the right edge.
  const auto namen = a.Namen();
  ASSERT_EQ(namen.size(), 4u);
  EXPECT_EQ(namen[2].x, 390 - 30);
  EXPECT_EQ(namen[3].y - namen[2].y, 20);
}

TEST_F(Graphenachsen, WaagerechteAchseObenOderUnten) {
  struct Fall {
    double ymin, ymax;
    std::int32_t y;
  };
  // An all-negative y range puts the horizontal axis at the top edge (60), an all-positive range
  // at the bottom edge (240), and a range spanning zero in the middle (150).
  for (const Fall f : {Fall{-5, -1, 50 + 10}, Fall{1, 5, 250 - 10}, Fall{-5, 5, 150}}) {
    SCOPED_TRACE(f.ymin);
    // Assignment 1 is overwritten in each iteration, so each case draws a single curve.
    Kurve(1, 0, 10, f.ymin, f.ymax);
    EXPECT_EQ(Rechtsachsen(Zeichnen()), std::vector<std::int32_t>{f.y});
  }
}

TEST_F(Graphenachsen, ZeichnenVerschiebtDasElementNicht) {
  // The graph lies far left of the screen; the expected name position shows that placement starts
  // from a left edge clamped to -1000.
  graph->P1 = {-5000, 50};
  graph->P2 = {-4700, 250};
  Kurve(1, 0, 10, 0, 10).YBezug = "y";
  const Aufzeichnung a = Zeichnen();
  EXPECT_EQ(graph->P1.x, -5000);
  const auto namen = a.Namen();
  ASSERT_FALSE(namen.empty());
  // The vertical names are placed from the clamped left edge.
  EXPECT_EQ(namen.back().x, -1000 + graph->Zuweisungen[1].YAchseX + 30);
}

TEST_F(Graphenachsen, LangerNameWirdErsetzt) {
  Kurve(1, 0, 10, 0, 10).YBezug = std::string(151, 'n');
  const auto namen = Zeichnen().Namen();
  ASSERT_EQ(namen.size(), 2u);
  EXPECT_EQ(namen[1].text, "?????");
}

TEST_F(Graphenachsen, FarbtextTeiltAnKlammern) {
  struct Fall {
    std::string text;
    std::vector<std::pair<TFarbe, std::string>> soll;
  };
  // Each {n} sets the colour for the text after it, and text before any brace uses the default
  // colour 9; surrounding spaces are trimmed; a brace with nothing after it or an unclosed brace
  // produces no piece; empty input draws nothing.
  const Fall faelle[] = {
      {"{255}abc{7} def ", {{255, "abc"}, {7, "def"}}},
      {"vorn{12}", {{9, "vorn"}}},
      {"{255}x{7", {{255, "x"}}},
      {"{12 offen", {}},
      {"", {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    Aufzeichnung a;
    FarbtextAusgeben(a, 5, 100, ta::Left | ta::Bottom, f.text, 9);
    ASSERT_EQ(a.texte.size(), f.soll.size());
    for (std::size_t i = 0; i < f.soll.size(); ++i) {
      EXPECT_EQ(a.texte[i].farbe, f.soll[i].first);
      EXPECT_EQ(a.texte[i].text, f.soll[i].second);
      EXPECT_EQ(a.texte[i].y, 100 + 20 * static_cast<int>(i));
      EXPECT_TRUE(a.texte[i].fett);
    }
  }
}

TEST_F(Graphenachsen, ExtremeBereicheEndenUndBleibenEndlich) {
  // Pairs every bound with every other, including equal and reversed pairs, tiny values and values
  // near the Real48 limit.
  const double grenzen[] = {0, 1e-38, -1e-38, 1, 1.0000001, 1.7e38, -1.7e38, 12345.678, -0.3};
  for (double u : grenzen)
    for (double o : grenzen) {
      SCOPED_TRACE(std::to_string(u) + " " + std::to_string(o));
      // Resets all assignments so that curves from the previous pair do not stay active.
      graph->Zuweisungen = {};
      Kurve(1, u, o, u, o);
      Kurve(2, o, u, -o, u);
      const Aufzeichnung a = Zeichnen();
      // Caps the texts at 60, which also shows that drawing finished instead of looping over
      // runaway ticks.
      EXPECT_LE(a.texte.size(), 60u);
      double p = u, q = o;
      SkalenteilungBerechnen(p, q);
      EXPECT_TRUE(std::isfinite(p) && std::isfinite(q));
    }
}

TEST(Skalenteilung, Tabelle) {
  struct Fall {
    double a, b, ua, ub;
  };
  // The range is rounded to a scale division; for example, 2..37 becomes 0..36 and -1234..5678
  // becomes -1200..5500, while an equal pair 3.7..3.7 widens to 3..4 and 0..0 stays 0..0.
  const Fall faelle[] = {
      {0, 1, 0, 1},
      {0, 5000, 0, 5000},
      {0, 10, 0, 10},
      {-5, 5, -5, 5},
      {2, 37, 0, 36},
      {0.13, 9.87, 0, 9.8},
      {100, 200, 100, 200},
      {-1234, 5678, -1200, 5500},
      {3.7, 3.7, 3, 4},
      {0, 0, 0, 0},
      {1.7e38, 1.7e38, 1.7e38, 1.7e38},
      {-1.7e38, 1.7e38, -1.6e38, 1.6e38},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.a) + " " + std::to_string(f.b));
    double a = f.a, b = f.b;
    SkalenteilungBerechnen(a, b);
    // The relative tolerance, plus a tiny absolute term, lets the expected value be zero.
    EXPECT_NEAR(a, f.ua, std::fabs(f.ua) * 1e-9 + 1e-12);
    EXPECT_NEAR(b, f.ub, std::fabs(f.ub) * 1e-9 + 1e-12);
  }
}

TEST(Grenzenrunden, Tabelle) {
  struct Fall {
    long double lo, hi, ulo, uhi;
  };
  // The limits are moved outward to rounder values, for example 0.13..9.87 becomes 0.1..9.9, and
  // limits that are already round stay as they are.
  const Fall faelle[] = {
      {0.13L, 9.87L, 0.1L, 9.9L}, {-2.37L, 5.1L, -2.4L, 5.1L},
      {2e8L, 3e8L, 2e8L, 3e8L},   {1000.0L, 1000.000001L, 1000.0L, 1000.000001L},
      {0.0L, 0.9L, 0.0L, 0.9L},   {-1.7e38L, 1.7e38L, -1.7e38L, 1.7e38L},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(static_cast<double>(f.lo)) + " " +
                 std::to_string(static_cast<double>(f.hi)));
    // The extremes as a run measures them: Real48 values.
    const long double lo = AlsReal48(static_cast<double>(f.lo));
    const long double hi = AlsReal48(static_cast<double>(f.hi));
    long double l = lo, h = hi;
    GrenzenRunden(l, h);
    // Stored as Real48, the limits cover the extremes.
    EXPECT_LE(AlsReal48(static_cast<double>(l)), lo);
    EXPECT_GE(AlsReal48(static_cast<double>(h)), hi);
    EXPECT_NEAR(static_cast<double>(l), static_cast<double>(f.ulo),
                std::fabs(static_cast<double>(f.ulo)) * 1e-9 + 1e-9);
    EXPECT_NEAR(static_cast<double>(h), static_cast<double>(f.uhi),
                std::fabs(static_cast<double>(f.uhi)) * 1e-9 + 1e-9);
  }
}

TEST(Grenzenrunden, GleicheUndWinzigeEnden) {
  // Equal ends, whether zero, tiny, huge or ordinary, must still give finite limits.
  for (long double v : {0.0L, 1.0L, -3.3e-38L, 1.7e38L, 123456.789L}) {
    long double l = v, h = v;
    GrenzenRunden(l, h);
    EXPECT_TRUE(std::isfinite(l) && std::isfinite(h));
  }
  // Tiny ends are rounded outward but stay ordered and above 1e-6 rather than collapsing to zero.
  long double l = 1.2e-6L, h = 1.3e-6L;
  GrenzenRunden(l, h);
  EXPECT_LE(l, 1.2e-6L);
  EXPECT_GE(h, 1.3e-6L);
  EXPECT_LT(l, h);
  EXPECT_GT(l, 1.0e-6L);
}

TEST_F(Graphenachsen, KurvenachseFuerPunktbindungen) {
  for (int k = 1; k <= Kurvenanzahl; ++k) Kurve(k, 0, 10, 0, 10, "t", "y" + std::to_string(k));
  // All curves are filled in and then made inactive, so the lookup has to work on inactive curves
  // too; curve 20 gets a y span of 20.
  for (int k = 1; k <= Kurvenanzahl; ++k) graph->Zuweisungen[k].Aktiv = 0;
  graph->Zuweisungen[20].YMax = 20;
  TPunkt ursprung;
  struct Fall {
    std::string x, y, variable;
    double skala;
    TPunkt ursprung;
  };
  // The names match regardless of case and the variable regardless of surrounding spaces; a y
  // variable gives 180 pixels over the y span (180 / 20 for y20, 18 for y1), the x variable gives
  // 280 / 10 = 28, an unknown variable gives 0, and an unknown curve gives 0 with the origin at
  // P1.
  const Fall faelle[] = {
      {"T", "y20", "y20", 180.0 / 20, {110, 240}}, {"t", "Y1", " t ", 28.0, {110, 240}},
      {"t", "y1", "y1", 18.0, {110, 240}},         {"t", "y1", "z", 0.0, {110, 240}},
      {"t", "gibtsnicht", "t", 0.0, {100, 50}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.y + " " + f.variable);
    // Preset to (-1, -1), so the checks show that every lookup writes the origin, (110, 240) being
    // the inner corner at the minimum values.
    ursprung = {-1, -1};
    EXPECT_NEAR(KurvenachseErmitteln(*graph, f.x, f.y, f.variable, ursprung), f.skala, 1e-9);
    EXPECT_EQ(ursprung.x, f.ursprung.x);
    EXPECT_EQ(ursprung.y, f.ursprung.y);
  }
  // The lookup leaves the curves as inactive as they were.
  EXPECT_EQ(graph->Zuweisungen[20].Aktiv, 0);
  // The point binding reaches it through the graph's scaler interface.
  TAchsenskalierer& skalierer = *graph;
  EXPECT_NEAR(skalierer.AchsenskalaErmitteln("t", "y20", "t", ursprung), 28.0, 1e-9);
}

// ---- Autoscaling into temp.dwk ----

class Autoskalierung : public Graphenachsen {
 protected:
  void SetUp() override {
    Graphenachsen::SetUp();
    // The work list is a header line plus three variable lines, joined with CRLF; liste keeps the
    // text for byte comparisons.
    liste = crlf({"Standard", qubtest::dwkZeile("t", "", "0", "10", "Zeit", "lang"),
                  qubtest::dwkZeile("y", "", "-1", "1", "Hoehe"),
                  qubtest::dwkZeile("v", "", "-5", "5")});
    qubtest::writeFile(PfadTempDwk, liste);
  }
  // Splits the file into lines at each CRLF.
  std::vector<std::string> Zeilen() const {
    std::vector<std::string> z;
    const std::string t = Lesen(PfadTempDwk);
    std::size_t a = 0;
    while (a < t.size()) {
      const std::size_t e = t.find("\r\n", a);
      z.push_back(t.substr(a, e - a));
      a = e + 2;
    }
    return z;
  }
  std::string liste;
};

TEST_F(Autoskalierung, ErsetztNurDieGrenzenDerZeile) {
  const std::vector<std::string> vorher = Zeilen();
  ASSERT_TRUE(ArbeitslisteGrenzenErsetzen(2, -1.5, 1.5e13));
  const std::vector<std::string> nachher = Zeilen();
  ASSERT_EQ(nachher.size(), vorher.size());
  for (std::size_t i : {0u, 1u, 3u}) EXPECT_EQ(nachher[i], vorher[i]) << i;
  const std::string& z = nachher[2];
  // Each line is 100 characters wide, and only the two 20-character limit fields at columns 40 and
  // 60 change.
  ASSERT_EQ(z.size(), 100u);
  EXPECT_EQ(z.substr(0, 40), vorher[2].substr(0, 40));
  EXPECT_EQ(z.substr(40, 20), qubtest::f20("-1.500000"));
  EXPECT_EQ(z.substr(60, 20), qubtest::f20("1.5E13"));
  EXPECT_EQ(z.substr(80, 20), vorher[2].substr(80, 20));
  // After a successful replacement, the temporary file PfadGrafTmp no longer exists.
  EXPECT_FALSE(std::filesystem::exists(PfadGrafTmp));
  // Reading the limits back through the lookup gives the new values and the unchanged name.
  const TBereichsgrenzenFund f = BereichsgrenzenSuchen("y", 20);
  EXPECT_EQ(f.unten, -1.5);
  EXPECT_EQ(f.oben, 1.5e13);
  EXPECT_EQ(LeerzeichenEntfernen(f.bezeichnung), "Hoehe");
}

TEST_F(Autoskalierung, FalscheNummerLaesstDieListe) {
  // 0, negative numbers and numbers past the three variable lines are rejected, and the file stays
  // byte-identical.
  for (int nummer : {0, -1, 4, 300}) {
    SCOPED_TRACE(nummer);
    EXPECT_FALSE(ArbeitslisteGrenzenErsetzen(nummer, 0, 1));
    EXPECT_EQ(Lesen(PfadTempDwk), liste);
  }
}

TEST_F(Autoskalierung, SchreibfehlerLaesstDieAlteListe) {
  // A directory in place of the temporary file makes writing fail, so the old list must stay and
  // exactly one message box reports it.
  std::filesystem::create_directory(PfadGrafTmp);
  EXPECT_FALSE(ArbeitslisteGrenzenErsetzen(1, 0, 20));
  EXPECT_EQ(Lesen(PfadTempDwk), liste);
  ASSERT_EQ(platform::ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(platform::ui::Script::boxes()[0].text.contains("konnte nicht geschrieben werden"));
}

TEST_F(Autoskalierung, KleineMesswerteKommenGerundetZurueck) {
  TGraphenzuweisung& z = Kurve(1, 0, 10, -1, 1);
  // Variable numbers 1 and 2 tie the curve to the t and y lines of the work list.
  z.XVariable = 1;
  z.YVariable = 2;
  // The tiny x extremes come back rounded outward but above 1e-6, while the y extremes are written
  // as measured.
  z.XMessMin = AlsReal48(1.2e-6);
  z.XMessMax = AlsReal48(1.3e-6);
  z.YMessMin = AlsReal48(-4.2);
  z.YMessMax = 17.5;
  BeideAchsenAutoskalieren(*graph);
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
  const TBereichsgrenzenFund t = BereichsgrenzenSuchen("t", 20);
  EXPECT_EQ(t.unten, z.XMin);
  EXPECT_EQ(t.oben, z.XMax);
  EXPECT_LT(t.unten, t.oben);
  EXPECT_LE(t.unten, z.XMessMin);
  EXPECT_GE(t.oben, z.XMessMax);
  EXPECT_GT(t.unten, 1e-6);
  const TBereichsgrenzenFund y = BereichsgrenzenSuchen("y", 20);
  EXPECT_EQ(y.unten, AlsReal48(-4.2));
  EXPECT_EQ(y.oben, 17.5);
  // The y line's two limit fields now hold the measured extremes.
  EXPECT_EQ(Zeilen()[2].substr(40, 40), qubtest::f20("-4.200000") + qubtest::f20("17.500000"));
}

TEST_F(Autoskalierung, UnbrauchbareExtremeMelden) {
  struct Fall {
    void (*autoskalieren)(TGraphenfenster&);
    const char* text;
  };
  const Fall faelle[] = {{RechtswertachseAutoskalieren, "Fehler Xrmin/Xrmax"},
                         {HochwertachseAutoskalieren, "Fehler yrmin/yrmax"},
                         {BeideAchsenAutoskalieren, "Fehler Xrmin/Yrmax"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    platform::ui::Script::clear();
    TGraphenzuweisung& z = Kurve(1, 0, 10, -1, 1);
    z.XVariable = 1;
    z.YVariable = 2;
    // Equal x extremes and a y maximum of 3e37 are unusable, so each autoscaling reports its own
    // text and leaves the file and the curve's limits unchanged.
    z.XMessMin = z.XMessMax = 3;
    z.YMessMin = 1;
    z.YMessMax = 3e37;
    f.autoskalieren(*graph);
    EXPECT_EQ(Lesen(PfadTempDwk), liste);
    EXPECT_EQ(z.XMax, 10.0);
    ASSERT_FALSE(platform::ui::Script::boxes().empty());
    for (const auto& b : platform::ui::Script::boxes()) EXPECT_EQ(b.text, QString(f.text));
  }
}

}  // namespace
}  // namespace qubra
