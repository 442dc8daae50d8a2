// The graph assignments between graf.dat's bytes and the dialog's rows: the written line of each
// kind of row, the rows read from good and damaged files, a round trip, and the range rows that
// follow a graph's variables.
#include "qubra/dialogs/grafzuweisungen.h"

#include <gtest/gtest.h>

#include "qubra/output/fqubrang.h"
#include "qubra/output/graphenfenster.h"

#include <string>
#include <vector>

namespace qubra {
namespace {

std::string Feld(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

TEST(Grafzuweisungen, GeschriebeneZeilen) {
  struct Fall {
    const char* name;
    TGrafzeile zeile;
    std::string linie;
  };
  const std::string leer20(20, ' ');
  const Fall faelle[] = {
      {"rot",
       {true, "t", "s", "Linien", 255},
       Feld("t") + Feld("s") + Feld("Linien") + Feld("rot") + leer20 + Feld("255")},
      {"grau",
       {true, "t", "s", "Punkte", 8421504},
       Feld("t") + Feld("s") + Feld("Punkte") + Feld("schwarz") + leer20 + Feld("8421504")},
      {"x konstant",
       {true, std::string(Konstante), "s", "Kreuze", 0},
       leer20 + Feld("s") + Feld("Kreuze") + Feld("schwarz") + leer20 + Feld("0")},
      {"beide konstant", {true, std::string(Konstante), std::string(Konstante), "Linien", 255}, ""},
      // Umlauts go out as CP1252.
      {"umlaute",
       {false, "weg", "s", "Stäbe", 16776960},
       Feld("weg") + Feld("s") +
           "St\xE4"
           "be" +
           std::string(15, ' ') + "t\xFCrkis" + std::string(14, ' ') + leer20 + Feld("16776960")},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::vector<std::string> l = GrafzeilenSchreiben({f.zeile});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], f.linie);
  }
}

TEST(Grafzuweisungen, VerwendungNurMitXVariable) {
  const std::vector<TGrafzeile> zeilen = {
      {true, "t", "s", "Linien", 0},
      {true, std::string(Konstante), "s", "Linien", 0},
      {false, "t", std::string(Konstante), "Linien", 0},
      {true, "t", std::string(Konstante), "Linien", 0},
  };
  const auto v = GrafverwendungAus(zeilen);
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[3], 0);
  EXPECT_EQ(v[4], 1);
  for (int k = 5; k <= 20; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], 0);
}

TEST(Grafzuweisungen, GeleseneZeilen) {
  std::array<std::uint8_t, 21> verwenden{};
  verwenden[1] = 1;
  verwenden[3] = 1;
  const std::string text =
      // 1: a full line in capitals, the colour by number.
      Feld("T") + Feld("S") + Feld("LINIEN") + Feld("ROT") + Feld("") +
      "255\r\n"
      // 2: x and y empty: no row, yet line 3 keeps its use flag.
      "\r\n"
      // 3: y only, colour by name.
      + Feld("") + Feld("v") + Feld("Punkte") + Feld("gelb") +
      "\r\n"
      // 4: a short line: x only.
      "a\n"
      // 5: an unknown colour name and a number that is none.
      + Feld("b") + Feld("c") + Feld("Quark") + Feld("lila") + Feld("") + "rot\r\n";
  const std::vector<TGrafzeile> z = GrafzeilenLesen(text, verwenden);
  const std::vector<TGrafzeile> erwartet = {
      {true, "t", "s", "linien", 255},
      {true, std::string(Konstante), "v", "punkte", PalettenFarbe(5)},
      {false, "a", std::string(Konstante), "", FarbeSchwarz},
      {false, "b", "c", "quark", FarbeSchwarz},
  };
  EXPECT_EQ(z, erwartet);
}

TEST(Grafzuweisungen, HoechstensZwanzigZeilenUndRundreise) {
  std::array<std::uint8_t, 21> alle{};
  alle.fill(1);
  std::vector<TGrafzeile> zeilen;
  for (int i = 1; i <= 25; ++i)
    zeilen.push_back({i % 2 == 0, "x" + std::to_string(i), "y", "Kreise", PalettenFarbe(i % 8)});
  std::string text;
  for (const std::string& l : GrafzeilenSchreiben(zeilen)) text += l + "\r\n";
  const std::vector<TGrafzeile> gelesen = GrafzeilenLesen(text, alle);
  ASSERT_EQ(gelesen.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(gelesen[i].x, zeilen[i].x);
    EXPECT_EQ(gelesen[i].farbe, zeilen[i].farbe);
    EXPECT_EQ(gelesen[i].typ, "kreise");
  }
  // What was read writes the same bytes, but for the lower-cased type.
  std::vector<TGrafzeile> erste(zeilen.begin(), zeilen.begin() + 20);
  for (TGrafzeile& z : erste) z.typ = "kreise";
  EXPECT_EQ(GrafzeilenSchreiben(gelesen), GrafzeilenSchreiben(erste));
  EXPECT_TRUE(GrafzeilenLesen("", alle).empty());
}

TEST(Grafzuweisungen, BereichszeilenDerVariablen) {
  TGraphenfenster graph({10, 10}, {90, 60}, FarbeSchwarz, FarbeWeiss, false, nullptr);
  // Curve 2 is not enabled; curve 3 names t in capitals.
  const struct {
    const char *x, *y;
    std::uint8_t aktiv;
  } kurven[] = {{"t", "s", 1}, {"u", "s", 0}, {"T", "v", 1}};
  std::array<std::uint8_t, 21> aktiv{};
  for (std::size_t k = 1; k <= 3; ++k) {
    graph.Zuweisungen[k].XName = kurven[k - 1].x;
    graph.Zuweisungen[k].YName = kurven[k - 1].y;
    graph.Zuweisungen[k].Aktiv = aktiv[k] = kurven[k - 1].aktiv;
  }
  TBereichsgrenzenliste liste;
  const char* namen[] = {"", "t", "S", "u", "v", " t ", ""};
  for (std::size_t r = 1; r <= 6; ++r) liste.Variable[r] = namen[r];
  const struct {
    TGrafautoskalierung achsen;
    int zeilen;
    std::vector<int> treffer;
  } faelle[] = {
      {{true, false}, 6, {1, 5}}, {{false, true}, 6, {2, 4}},   {{true, true}, 6, {1, 2, 4, 5}},
      {{false, false}, 6, {}},    {{true, true}, 4, {1, 2, 4}}, {{true, true}, 999, {1, 2, 4, 5}},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(std::to_string(fall.achsen.x) + std::to_string(fall.achsen.y) + " " +
                 std::to_string(fall.zeilen));
    EXPECT_EQ(GrafbereichszeilenFuer(graph, aktiv, fall.achsen, liste, fall.zeilen), fall.treffer);
  }

  // Noted on showing: an axis whose every row is marked; none without an enabled curve.
  const std::int32_t an = FlagsAus(true, false, cbNormal);
  liste.Flags[1] = liste.Flags[2] = liste.Flags[4] = an;
  TGrafautoskalierung a = GrafautoskalierungErmitteln(graph, liste, 6);
  EXPECT_FALSE(a.x);  // row 5 names t unmarked
  EXPECT_TRUE(a.y);
  liste.Flags[5] = an;
  a = GrafautoskalierungErmitteln(graph, liste, 6);
  EXPECT_TRUE(a.x);
  for (std::size_t k = 1; k <= 3; ++k) graph.Zuweisungen[k].Aktiv = 0;
  a = GrafautoskalierungErmitteln(graph, liste, 6);
  EXPECT_FALSE(a.x);
  EXPECT_FALSE(a.y);
}

}  // namespace
}  // namespace qubra
