/*
 * Tests a graph window that reads curve definitions from the graph definition file and variable
 * limits from the temp variable lists, lays out one pair of axes per curve, and plots each step or
 * a replayed values file in the chosen style. The fixture rebuilds globals, writes the same
 * three-variable list (x, y 0..10, v -5..5) to both lists, and places a 300 x 200 graph at (100,
 * 50) in a dummy window. The helpers build definition lines, variable lists and binary value rows.
 * Most tests read definitions through Kurve, then feed points through Schritt or DatenZeichnen and
 * check pixels of the white 640 x 400 image.
 */
#include "qubra/output/graphenfenster.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/grundformen.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using platform::Real48;
using qubtest::crlf;
using qubtest::f20;

const TFarbe Rot = RGBFarbe(255, 0, 0);

// A graph definition line; the colour number column only when given.
std::string Grafzeile(const std::string& x, const std::string& y, const std::string& typ,
                      const std::string& farbe = "rot", const std::string& groesse = "",
                      const std::string& nummer = "") {
  // Each field except the colour number goes through f20, so an empty size still fills its column.
  // The colour number is appended raw, so callers pass it already formatted, for example
  // f20("255").
  return f20(x) + f20(y) + f20(typ) + f20(farbe) + f20(groesse) + nummer;
}

// A variable list (temp.dwk, temp.dw2, a slot's dat_k) of variables with their limits.
std::string Liste(const std::vector<std::vector<std::string>>& variablen) {
  // The first line is the list's header; each variable follows as a dwkZeile with an empty second
  // field and its minimum and maximum.
  std::vector<std::string> z = {"Standard"};
  for (const auto& v : variablen) z.push_back(qubtest::dwkZeile(v[0], "", v[1], v[2]));
  return crlf(z);
}

// Rows of "values": slot 0 and the values; a row given as empty is the new-graph marker.
std::string Werte(const std::vector<std::vector<double>>& zeilen, int breite) {
  std::string t;
  for (const auto& z : zeilen) {
    // Each number takes six bytes in Real48 form. A row is slot 0 (zero, or NeugrafMarke for an
    // empty row) followed by breite values. Missing values are padded with 0, so an empty row is
    // the marker plus breite zeros.
    std::uint8_t b[6];
    (z.empty() ? NeugrafMarke : Real48()).write(b);
    t.append(reinterpret_cast<const char*>(b), 6);
    for (int i = 0; i < breite; ++i) {
      Real48::fromDouble(i < static_cast<int>(z.size()) ? z[i] : 0.0).write(b);
      t.append(reinterpret_cast<const char*>(b), 6);
    }
  }
  return t;
}

class Graphenfenster : public ::testing::Test {
 protected:
  // Order matters: the globals are reset before the lists are written, and the graph is created
  // only after the lists exist. The graph then goes into the window's list, which owns it, while
  // graph keeps a raw pointer to it.
  void SetUp() override {
    qubtest::bereichsumgebungEinrichten();
    resetLvutils();
    AnimationselementGlobaleZuruecksetzen();
    // Points the main window's buffer flag at gepuffert (true) for the whole test.
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
    Graphenhauptfenster = {};
    GraphdatenNeuZeichnen = true;
    const std::string liste = Liste({{"x", "0", "10"}, {"y", "0", "10"}, {"v", "-5", "5"}});
    qubtest::writeFile(PfadTempDwk, liste);
    qubtest::writeFile(PfadTempDw2, liste);
    bild.fill(gdi::toQRgb(FarbeWeiss));
    auto g = std::make_unique<TGraphenfenster>(TPunkt{100, 50}, TPunkt{400, 250}, FarbeSchwarz,
                                               FarbeWeiss, false, &fenster);
    graph = g.get();
    fenster.liste.Hinzufuegen(g.release());
  }
  void TearDown() override {
    AnimationselementGlobaleZuruecksetzen();
    Graphenhauptfenster = {};
  }

  // Curve 1 from this definition, active, with its axes laid out.
  void Kurve(const std::string& typ) {
    qubtest::writeFile(PfadGrafDat, crlf({Grafzeile("x", "y", typ)}));
    // Reading leaves Aktiv unchanged for known variables, so curve 1 is switched on explicitly
    // before the axes are laid out.
    graph->GraphendateiLesen();
    graph->Zuweisungen[1].Aktiv = 1;
    graph->AchsenAnordnen();
  }
  // Slot 0 gets a plain zero rather than NeugrafMarke, so the step is drawn as an ordinary point
  // with x in value 1 and y in value 2.
  void Schritt(double x, double y) {
    Datenzeile[0] = Real48();
    Datenzeile[1] = Real48::fromDouble(x);
    Datenzeile[2] = Real48::fromDouble(y);
    graph->Bewegen(dc);
  }
  TFarbe Pixel(int x, int y) const { return gdi::fromQRgb(bild.pixel(x, y)); }
  int Anzahl(TFarbe f) const {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
      for (int x = 0; x < bild.width(); ++x) n += Pixel(x, y) == f;
    return n;
  }

  // bild is declared before dc because dc paints into it and needs it built first.
  bool gepuffert = true;
  TFensterattrappe fenster;
  TGraphenfenster* graph = nullptr;
  QImage bild{640, 400, QImage::Format_RGB32};
  gdi::DeviceContext dc{bild};
};

TEST_F(Graphenfenster, DefinitionszeilenAlsTabelle) {
  struct Fall {
    std::string zeile;
    std::int16_t darstellung;
    TFarbe farbe;
    std::int32_t groesse;
    bool bekannt;
  };
  // Sixteen lines go into one file, so curve i + 1 holds case i. Unknown styles fall back to
  // lines. An unknown colour name gives 1, and sizes of 0 or non-numbers give 1. A colour number
  // column overrides the name: "255" gives 255 and "abc" gives 0.
  const Fall faelle[] = {
      {Grafzeile("x", "y", ""), dsLinien, Rot, 1, true},
      {Grafzeile("x", "y", "Quatsch"), dsLinien, Rot, 1, true},
      {Grafzeile("x", "y",
                 "St\xE4"
                 "be"),
       dsStaebe, Rot, 1, true},
      {Grafzeile("x", "y", "staebe"), dsStaebe, Rot, 1, true},
      {Grafzeile("x", "y", "Punkte"), dsPunkte, Rot, 1, true},
      {Grafzeile("x", "y", "l. m. p."), dsLinienMitPunkten, Rot, 1, true},
      {Grafzeile("x", "y", "Kreuze", "gr\xFCn"), dsKreuze, RGBFarbe(0, 127, 0), 1, true},
      {Grafzeile("x", "y", "Kreise",
                 "T\xDC"
                 "RKIS"),
       dsKreise, 1, 1, true},  // only ASCII letters are upper-cased
      {Grafzeile("x", "y", "Dreiecke", "lila"), dsDreiecke, 1, 1, true},
      {Grafzeile("x", "y", "Linien", "rot", "", f20("255")), dsLinien, 255, 1, true},
      {Grafzeile("x", "y", "Linien", "rot", "", f20("abc")), dsLinien, 0, 1, true},
      {Grafzeile("x", "y", "Linien", "rot", "7"), dsLinien, Rot, 7, true},
      {Grafzeile("x", "y", "Linien", "rot", "0"), dsLinien, Rot, 1, true},
      {Grafzeile("x", "y", "Linien", "rot", "zehn"), dsLinien, Rot, 1, true},
      {Grafzeile("x", "gibtsnicht", "Linien"), dsLinien, Rot, 1, false},
      {Grafzeile("gibtsnicht", "y", "Linien"), dsLinien, Rot, 1, false},
  };
  std::vector<std::string> zeilen;
  for (const Fall& f : faelle) zeilen.push_back(f.zeile);
  qubtest::writeFile(PfadGrafDat, crlf(zeilen));
  // Every curve is active beforehand, so the test can see which ones reading switches off.
  for (int k = 1; k <= Kurvenanzahl; ++k) graph->Zuweisungen[k].Aktiv = 1;
  graph->GraphendateiLesen();
  for (std::size_t i = 0; i < std::size(faelle); ++i) {
    SCOPED_TRACE(i + 1);
    const TGraphenzuweisung& z = graph->Zuweisungen[i + 1];
    EXPECT_EQ(z.Darstellung, faelle[i].darstellung);
    EXPECT_EQ(z.Farbe, faelle[i].farbe);
    EXPECT_EQ(z.Groesse, faelle[i].groesse);
    // Reading never activates; an unknown variable deactivates.
    EXPECT_EQ(z.Aktiv, faelle[i].bekannt ? 1 : 0);
  }
  const TGraphenzuweisung& z = graph->Zuweisungen[1];
  EXPECT_EQ(z.XName, "x");
  EXPECT_EQ(z.XVariable, 1);
  EXPECT_EQ(z.YVariable, 2);
  EXPECT_EQ(z.YMax, 10.0);
  // Curves 17 onward have no definition line, and reading switches them off even though they were
  // active.
  for (int k = static_cast<int>(std::size(faelle)) + 1; k <= Kurvenanzahl; ++k)
    EXPECT_EQ(graph->Zuweisungen[k].Aktiv, 0) << k;
  // Dw2Zeilen counts the three variables of the dw2 list.
  EXPECT_EQ(graph->Dw2Zeilen, 3);
}

TEST_F(Graphenfenster, DreiZeilenLassenDieUebrigenInaktiv) {
  qubtest::writeFile(PfadGrafDat, crlf({Grafzeile("x", "y", "Linien"), Grafzeile("x", "v", ""),
                                        Grafzeile("y", "x", "")}));
  for (int k = 1; k <= Kurvenanzahl; ++k) graph->Zuweisungen[k].Aktiv = 1;
  graph->GraphendateiLesen();
  // With a definition file present, only curves that got a line stay active (compare
  // OhneDefinitionBereichMinusEinsBisEins).
  for (int k = 1; k <= Kurvenanzahl; ++k) EXPECT_EQ(graph->Zuweisungen[k].Aktiv, k <= 3) << k;
}

TEST_F(Graphenfenster, MehrAlsZwanzigZeilenFuellenZwanzigKurven) {
  std::vector<std::string> zeilen;
  for (int i = 1; i <= 25; ++i) zeilen.push_back(Grafzeile("x", i <= 20 ? "y" : "v", "Punkte"));
  qubtest::writeFile(PfadGrafDat, crlf(zeilen));
  graph->GraphendateiLesen();
  for (int k = 1; k <= Kurvenanzahl; ++k) EXPECT_EQ(graph->Zuweisungen[k].YName, "y") << k;
}

// No definition file is written here, so curve 4 keeps Aktiv = 1. Its x variable is cleared to 0
// and both ranges fall back to -1..1 with no message box.
TEST_F(Graphenfenster, OhneDefinitionBereichMinusEinsBisEins) {
  graph->Zuweisungen[4].Aktiv = 1;
  graph->Zuweisungen[4].XVariable = 3;
  graph->GraphendateiLesen();
  const TGraphenzuweisung& z = graph->Zuweisungen[4];
  EXPECT_EQ(z.XVariable, 0);
  EXPECT_EQ(z.XMin, -1.0);
  EXPECT_EQ(z.YMax, 1.0);
  EXPECT_EQ(z.Aktiv, 1);
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
}

TEST_F(Graphenfenster, LesefehlerMeldetDieDateiUndLaesstDieKurven) {
  Kurve("Punkte");
  // A folder opens but cannot be read.
  std::filesystem::remove(PfadGrafDat);
  std::filesystem::create_directory(PfadGrafDat);
  graph->GraphendateiLesen();
  ASSERT_EQ(platform::ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(platform::ui::Script::boxes()[0].text.contains(QString::fromStdString(PfadGrafDat)));
  // After the failed read, curve 1 still holds the style and range it had before.
  EXPECT_EQ(graph->Zuweisungen[1].Darstellung, dsPunkte);
  EXPECT_EQ(graph->Zuweisungen[1].XMax, 10.0);

  // The values file is turned into a directory as well, and redrawing reports it in a second box.
  std::filesystem::create_directory(PfadValues);
  graph->DatenZeichnen(dc, false);
  ASSERT_EQ(platform::ui::Script::boxes().size(), 2u);
  EXPECT_TRUE(platform::ui::Script::boxes()[1].text.contains(QString::fromStdString(PfadValues)));
}

// (100, 50)-(400, 250), ranges 0..10: 28 pixels per unit across from offset 10, 18 up from 190.
TEST_F(Graphenfenster, JedeDarstellungAlsPixelbild) {
  // Both the inner area and the offset come from the window size. The 300 px width less 10 px on
  // each side leaves 280 px for 10 units, so 28 per unit. The height leaves 180 px, so 18 per
  // unit. The point (5, 5) is x = 100 + 10 + 5 * 28 = 250 and y = 50 + 190 - 5 * 18 = 150.
  struct Fall {
    const char* typ;
    std::vector<TPunkt> gesetzt, frei;
  };
  const Fall faelle[] = {
      {"Punkte", {{250, 150}}, {{251, 150}, {249, 150}}},
      {"Kreuze", {{250, 145}, {250, 154}, {245, 150}, {254, 150}}, {{250, 155}, {255, 150}}},
      {"Staebe", {{250, 240}, {250, 200}, {250, 151}}, {{250, 241}, {250, 149}}},
      {"Kreise", {{250, 148}, {248, 150}}, {{250, 153}, {246, 150}}},
      {"Rechtecke", {{248, 148}, {248, 152}, {252, 152}, {252, 148}}, {{250, 150}}},
      {"Dreiecke", {{250, 150}, {259, 150}, {255, 145}}, {{261, 150}, {250, 145}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typ);
    bild.fill(gdi::toQRgb(FarbeWeiss));
    Kurve(f.typ);
    graph->NeuerAbschnitt = 1;
    Schritt(5, 5);
    for (TPunkt p : f.gesetzt) EXPECT_EQ(Pixel(p.x, p.y), Rot) << p.x << "," << p.y;
    for (TPunkt p : f.frei) EXPECT_NE(Pixel(p.x, p.y), Rot) << p.x << "," << p.y;
  }
}

TEST_F(Graphenfenster, LinienVerbindenDiePunkteEinesAbschnitts) {
  Kurve("Linien");
  graph->NeuerAbschnitt = 1;
  Schritt(0, 0);
  // With NeuerAbschnitt set, the first point only starts the segment.
  EXPECT_EQ(Anzahl(Rot), 0);  // the first point of a segment draws nothing
  Schritt(5, 5);
  // (0, 0) maps to (110, 240). (180, 195) is x = 2.5 and y = 2.5 on the line: 110 + 70 and 240 -
  // 45.
  EXPECT_EQ(Pixel(110, 240), Rot);
  EXPECT_EQ(Pixel(180, 195), Rot);
  EXPECT_NE(Pixel(250, 150), Rot);  // the line ends before its last pixel
}

TEST_F(Graphenfenster, FerneWerteLiegenAusserhalbOhneKappung) {
  Kurve("Linien");
  // XPixel and YPixel count from the window's corner, not the surface, so x = 0 gives 10. Far
  // beyond the range they saturate at 32000. 1e7 still maps exactly to 10 + 1e7 * 28 = 280000010.
  EXPECT_EQ(graph->XPixel(1, 1e12), 32000);
  EXPECT_EQ(graph->YPixel(1, -1e12), 32000);
  EXPECT_EQ(graph->XPixel(1, 1e7), 280000010);
  graph->NeuerAbschnitt = 1;
  Schritt(5, 5);
  Schritt(1e7, 5);
  // The line runs to the edge of the surface at once.
  for (int x : {251, 400, 639}) EXPECT_EQ(Pixel(x, 150), Rot) << x;
  // The row below stays white, so the far line is drawn one pixel thick.
  EXPECT_EQ(Pixel(300, 151), FarbeWeiss);
}

TEST_F(Graphenfenster, UnhaltbarerMassstabSaettigt) {
  // An x range of 0..1E-38 gives a scale of 280 / 1E-38, above 1e38. The test expects it to stay
  // finite and a pixel at x = 1 to saturate at 32000, while x = 0 still maps to 10.
  const std::string liste = Liste({{"x", "0", "1E-38"}, {"y", "0", "10"}});
  qubtest::writeFile(PfadTempDwk, liste);
  qubtest::writeFile(PfadTempDw2, liste);
  Kurve("Punkte");
  const double m = graph->Zuweisungen[1].XMassstab;
  EXPECT_TRUE(std::isfinite(m));
  EXPECT_GT(m, 1e38);
  EXPECT_EQ(graph->XPixel(1, 1), 32000);
  EXPECT_EQ(graph->XPixel(1, 0), 10);
}

TEST_F(Graphenfenster, MarkeUnterbrichtLinienBeimNachzeichnen) {
  Kurve("Linien");
  // Width 3 matches the three variables. The empty row puts the new-graph marker between (2, 2)
  // and (8, 2).
  qubtest::writeFile(PfadValues, Werte({{1, 1}, {2, 2}, {}, {8, 2}, {9, 1}}, 3));
  graph->DatenZeichnen(dc, false);
  // (1, 1)-(2, 2) and (8, 2)-(9, 1) are drawn, (2, 2)-(8, 2) is not.
  EXPECT_EQ(Pixel(152, 213), Rot);
  EXPECT_NE(Pixel(250, 204), Rot);
  EXPECT_EQ(Pixel(348, 213), Rot);
  EXPECT_EQ(graph->NeuerAbschnitt, 0);
  // After replaying, the last point and the measured maximum come from the final row, (9, 1).
  EXPECT_EQ(graph->Zuweisungen[1].XVorher, 9);
  EXPECT_EQ(graph->Zuweisungen[1].XMessMax, 9);
}

TEST_F(Graphenfenster, KreisDesAbschnittsanfangsNurImLauf) {
  Kurve("L. m. P.");
  graph->NeuerAbschnitt = 1;
  Schritt(5, 5);
  // Lines with points draw a circle at a segment's first point during a step; (250, 148) is its
  // top.
  EXPECT_EQ(Pixel(250, 148), Rot);
  bild.fill(gdi::toQRgb(FarbeWeiss));
  qubtest::writeFile(PfadValues, Werte({{5, 5}}, 3));
  graph->DatenZeichnen(dc, false);
  // Replaying the same single point draws no circle.
  EXPECT_EQ(Anzahl(Rot), 0);
}

TEST_F(Graphenfenster, NeugrafMarkeImSchrittZeichnetNichts) {
  Kurve("Punkte");
  graph->NeuerAbschnitt = 0;
  // A marker in slot 0 only opens a new segment. The measured minimum and maximum then start from
  // the next real point, so XMessMin is 5, not 0.
  Datenzeile[0] = NeugrafMarke;
  graph->Bewegen(dc);
  EXPECT_EQ(graph->NeuerAbschnitt, 1);
  EXPECT_EQ(Anzahl(Rot), 0);
  Schritt(5, 5);
  Schritt(7, 3);
  const TGraphenzuweisung& z = graph->Zuweisungen[1];
  EXPECT_EQ(z.XMessMin, 5);
  EXPECT_EQ(z.XMessMax, 7);
  EXPECT_EQ(z.YMessMin, 3);
  EXPECT_EQ(Anzahl(Rot), 2);
}

TEST_F(Graphenfenster, UnvollstaendigeLetzteZeileWirdNichtGezeichnet) {
  Kurve("Punkte");
  std::string werte = Werte({{5, 5}, {7, 7}}, 3);
  // Dropping the last six bytes leaves the second row one value short, so only (5, 5) is drawn.
  werte.resize(werte.size() - 6);
  qubtest::writeFile(PfadValues, werte);
  graph->DatenZeichnen(dc, false);
  EXPECT_EQ(Pixel(250, 150), Rot);
  EXPECT_EQ(Anzahl(Rot), 1);
}

TEST_F(Graphenfenster, NachzeichnenNurUnterDenBedingungen) {
  Kurve("Punkte");
  qubtest::writeFile(PfadValues, Werte({{5, 5}}, 3));
  // With redraw off and edit mode on, DatenZeichnen skips the data until the DatenImmerZeichnen
  // hook reports true.
  GraphdatenNeuZeichnen = false;
  Editiermodus = true;
  graph->DatenZeichnen(dc, false);
  EXPECT_EQ(Anzahl(Rot), 0);
  Graphenhauptfenster.DatenImmerZeichnen = [] { return true; };
  graph->DatenZeichnen(dc, false);
  EXPECT_EQ(Anzahl(Rot), 1);
}

// Slot files of storage slot k: its rows, its definition and its variable list.
void Ablage(int k, const std::string& werte, const std::string& liste) {
  qubtest::writeFile(PfadVal[k], werte);
  qubtest::writeFile(PfadLst[k], crlf({Grafzeile("x", "y", "Punkte")}));
  if (!liste.empty()) qubtest::writeFile(PfadDat[k], liste);
}

TEST_F(Graphenfenster, AblagenMitIhrerEigenenVariablenliste) {
  Kurve("Punkte");
  graph->Zuweisungen[1].Aktiv = 1;
  // Slot 1 was stored before the variable "a" came first; slot 2 lacks its list.
  Ablage(1, Werte({{5, 5}}, 2), Liste({{"x", "0", "10"}, {"y", "0", "10"}}));
  Ablage(2, Werte({{1, 1}}, 2), "");
  // Slot 3 stores three values, so its x and y are 0 and 0. The 9 belongs to v.
  Ablage(3, Werte({{0, 0, 9}}, 3), Liste({{"x", "0", "10"}, {"y", "0", "10"}, {"v", "-5", "5"}}));
  // The current lists put a first, so x is variable 2 and y variable 3 in the current run.
  const std::string neu = Liste({{"a", "0", "10"}, {"x", "0", "10"}, {"y", "0", "10"}});
  qubtest::writeFile(PfadTempDwk, neu);
  qubtest::writeFile(PfadTempDw2, neu);
  qubtest::writeFile(PfadValues, Werte({{3, 2, 2}}, 3));
  for (int k = 0; k <= 3; ++k) GraphenZeichnen[k] = true;
  // Copies of the current paths, so the test can check that drawing the slots restores them.
  const std::string values = PfadValues, dw2 = PfadTempDw2;
  graph->Zeichnen(dc);
  EXPECT_EQ(Pixel(250, 150), Rot);  // slot 1
  EXPECT_EQ(Pixel(110, 240), Rot);  // slot 3 (x = 0, y = 0)
  EXPECT_EQ(Anzahl(Rot), 2);        // neither slot 2 nor the current run (positions only)
  // The current definition is back, with the current numbers.
  EXPECT_EQ(graph->Zuweisungen[1].XVariable, 2);
  EXPECT_EQ(graph->Zuweisungen[1].Aktiv, 1);
  EXPECT_EQ(PfadValues, values);
  EXPECT_EQ(PfadTempDw2, dw2);
}

TEST_F(Graphenfenster, AchsenlageNachBereichen) {
  const std::string liste = Liste(
      {{"x", "0", "10"}, {"a", "0", "10"}, {"b", "-5", "-1"}, {"c", "1", "5"}, {"d", "0", "3"}});
  qubtest::writeFile(PfadTempDwk, liste);
  qubtest::writeFile(PfadTempDw2, liste);
  qubtest::writeFile(PfadGrafDat, crlf({Grafzeile("x", "a", ""), Grafzeile("x", "b", ""),
                                        Grafzeile("x", "c", ""), Grafzeile("x", "a", "")}));
  graph->GraphendateiLesen();
  for (int k = 1; k <= 4; ++k) graph->Zuweisungen[k].Aktiv = 1;
  graph->AchsenAnordnen();
  const auto& z = graph->Zuweisungen;
  EXPECT_EQ(z[1].YAchseX, 10);
  EXPECT_EQ(z[2].YAchseX, 290);
  EXPECT_EQ(z[3].YAchseX, 290);
  EXPECT_EQ(graph->GemeinsameAchse[4], 1);
  EXPECT_EQ(z[4].YAchseX, 290);  // shares with curve 1, after the third distinct axis
  EXPECT_EQ(z[2].XAchseY, 10);
  EXPECT_EQ(z[3].XAchseY, 190);
  EXPECT_EQ(z[1].XAchseY, 190);
}

TEST_F(Graphenfenster, PunktadresseUndRelativeNullpunkte) {
  Kurve("Punkte");
  // Point 0 and point 1 both address curve 1's axis cross, and 21 is past the curves.
  EXPECT_EQ(graph->PunktAdresse(0), &graph->Zuweisungen[1].Achsenkreuz);
  EXPECT_EQ(graph->PunktAdresse(1), &graph->Zuweisungen[1].Achsenkreuz);
  EXPECT_EQ(graph->PunktAdresse(20), &graph->Zuweisungen[20].Achsenkreuz);
  EXPECT_EQ(graph->PunktAdresse(21), nullptr);
  auto* linie = new TLinie({0, 0}, {5, 5}, FarbeSchwarz, FarbeWeiss, false, &fenster);
  fenster.liste.Hinzufuegen(linie);
  linie->VerbindungP1->Art = vaAbsolut;
  linie->VerbindungP1->AutoNullpunkt = 0;
  linie->VerbindungP1->BezugIndex = 0;
  // Index 0 and point 0 tie the line's start to the graph's first point.
  linie->VerbindungP1->BezugPunkt = 0;  // picked at the graph's P1
  graph->RelNullpunkteNachfuehren();
  // Following the relative origins puts curve 1's cross at its axes' zero, (110, 240). Inactive
  // curve 2 stays at P1, and the linked line takes the same origin.
  EXPECT_EQ(graph->Zuweisungen[1].Achsenkreuz, (TPunkt{110, 240}));
  EXPECT_EQ(graph->Zuweisungen[2].Achsenkreuz, graph->P1);
  EXPECT_EQ(linie->VerbindungP1->NullpunktX, 110);
  EXPECT_EQ(linie->VerbindungP1->NullpunktY, 240);
}

TEST_F(Graphenfenster, KlonTeiltDieSchriften) {
  Kurve("Kreuze");
  graph->NurMarken = 1;
  auto klon = graph->Klonen();
  auto* g = dynamic_cast<TGraphenfenster*>(klon.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Typ, etGraphenfenster);
  EXPECT_EQ(g->Zuweisungen[1].Darstellung, dsKreuze);
  EXPECT_EQ(g->NurMarken, 1);
  // The clone shares the font objects. After the window frees its elements, only the clone still
  // holds Schrift, and the bold font keeps height 20.
  EXPECT_EQ(g->Schrift, graph->Schrift);
  fenster.liste.AlleFreigeben();
  EXPECT_EQ(g->Schrift.use_count(), 1);
  EXPECT_EQ(g->SchriftFett->height(), 20);
}

TEST_F(Graphenfenster, MarkenRahmenRotUndWeiss) {
  graph->Ausgewaehlt = 1;
  graph->MarkenZeichnen(dc);
  // The selection marks lie outside the frame: 5 px left of P1.x and 14 px below P2.y. Erasing
  // leaves neither red nor light grey behind.
  EXPECT_EQ(Pixel(95, 150), Rot);
  EXPECT_EQ(Pixel(250, 264), Rot);
  graph->MarkenAusradieren(dc);
  EXPECT_EQ(Anzahl(Rot), 0);
  EXPECT_EQ(Anzahl(RGBFarbe(192, 192, 192)), 0);
}

TEST_F(Graphenfenster, EigenschaftenUebernehmenDieKurvenwahl) {
  // These are static so the captureless lambdas can reach them.
  static int verworfen, gezeigt;
  static TGraphenfenster* gezeigterGraph;
  verworfen = gezeigt = 0;
  gezeigterGraph = nullptr;
  Elementhauptfenster.AusschneidenVerwerfen = [] { ++verworfen; };
  Graphenhauptfenster.EigenschaftsdialogZeigen = [](TGraphenfenster& g) {
    ++gezeigt;
    gezeigterGraph = &g;
  };
  graph->Zuweisungen[2].Aktiv = 1;
  graph->Verwenden[3] = 1;
  // Showing the properties discards the cut buffer first. It then copies each curve's Aktiv into
  // Verwenden, so the stale Verwenden[3] is cleared and the active curve 2 is set.
  EXPECT_TRUE(graph->EigenschaftenZeigen());
  EXPECT_EQ(verworfen, 1);
  EXPECT_EQ(gezeigt, 1);
  EXPECT_EQ(gezeigterGraph, graph);
  EXPECT_EQ(graph->Verwenden[2], 1);
  EXPECT_EQ(graph->Verwenden[3], 0);
}

TEST_F(Graphenfenster, NummerJenseitsDerDatenzeileWirdNichtGezeichnet) {
  std::vector<std::vector<std::string>> lang;
  // Only dw2 gets this long list. x becomes variable 301, and Bekannt is 0 for curve 1. A step
  // then draws nothing, because the number lies beyond the data row.
  for (int i = 0; i < 300; ++i) lang.push_back({"a" + std::to_string(i), "0", "1"});
  lang.push_back({"x", "0", "10"});
  lang.push_back({"y", "0", "10"});
  qubtest::writeFile(PfadTempDw2, Liste(lang));
  Kurve("Punkte");
  EXPECT_EQ(graph->Zuweisungen[1].XVariable, 301);
  EXPECT_EQ(graph->Zuweisungen[1].Bekannt, 0);
  graph->NeuerAbschnitt = 1;
  Schritt(5, 5);
  EXPECT_EQ(Anzahl(Rot), 0);
}

}  // namespace
}  // namespace qubra
