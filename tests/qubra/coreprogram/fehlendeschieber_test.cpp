/*
 * Checks three steps for program text that calls schieber(...) on variables with no slider:
 * finding those variables, naming the new slider elements, and the full create step. The create
 * step asks the user once, then names and places each new slider and redraws the view. It is
 * driven through a TSchieberumgebung whose question, create and redraw callbacks are recorded by
 * Schieberlauf. The tests can then check what was asked, what was created and how often the view
 * was redrawn.
 */
#include "qubra/coreprogram/fehlendeschieber.h"

#include <gtest/gtest.h>

namespace qubra::coreprogram {
namespace {

using Liste = std::vector<std::string>;

TEST(FehlendeSchieber, Suchen) {
  struct Fall {
    Liste text, vorhanden, erwartet;
  } const faelle[] = {
      {{"x = schieber(h)", "y = schieber(h)"}, {}, {"h"}},
      {{"schieber(h)"}, {}, {"h"}},
      {{"meinschieber(x)"}, {}, {}},
      {{"y=schieber(x)"}, {}, {"x"}},
      {{"y = schieber(x)"}, {}, {"x"}},
      {{"y = Schieber( H )"}, {}, {"h"}},
      {{"if (a > 0) then y = schieber(h)"}, {}, {"h"}},  // the bracket after the keyword
      {{"schieberweg = 3"}, {}, {}},                     // no bracketed argument, nothing to make
      {{"y = schieber()"}, {}, {}},
      {{"y = schieber(h"}, {}, {}},
      {{"{y = schieber(a)} y = schieber(b) // schieber(c)"}, {}, {"b"}},
      {{"y = schalter(s)", "z = taster(t)"}, {}, {}},
      {{"y = schieber(H)"}, {"h"}, {}},
      {{"y = schieber(h)"}, {"H"}, {}},  // slider variables compare in lower case
      {{"a = schieber(z)", "b = schieber(y)", "c = schieber(z)"}, {"q"}, {"z", "y"}},
      // A slider keeps 20 characters of a longer name: names alike in them are one slider.
      {{"y = schieber(Reibungskoeffizient_Luft)"}, {"reibungskoeffizient_"}, {}},
      {{"y = schieber(reibungskoeffizient_luft)"}, {"Reibungskoeffizient_Luft"}, {}},
      {{"y = schieber(reibungskoeffizient_luft)"},
       {"reibungskoeffizient"},
       {"reibungskoeffizient_luft"}},
      {{"y = schieber(reibungskoeffizient_luft)", "z = schieber(reibungskoeffizient_wasser)"},
       {},
       {"reibungskoeffizient_luft"}},
      {{"y = schieber(abcdefghijklmnopqrsä_x)"}, {"abcdefghijklmnopqrsä"}, {}},  // characters
  };
  // Found names come back in lower case, in order of first use and without duplicates. Only a
  // non-empty, closed, bracketed argument after the standalone keyword counts, and text in braces
  // or after // is skipped. Names are matched against existing sliders on their first 20
  // characters, so luft and wasser variants count as one slider.
  for (const auto& f : faelle)
    EXPECT_EQ(FehlendeSchieberSuchen(f.text, f.vorhanden), f.erwartet)
        << ::testing::PrintToString(f.text);
}

TEST(FehlendeSchieber, NameVergeben) {
  struct Fall {
    std::string variable;
    Liste namen;
    std::string erwartet;
  } const faelle[] = {
      {"h", {}, "Schieber_h"},
      {"h", {"Schieber_h"}, "Schieber_h 2"},
      {"h", {"Schieber_h", "Schieber_h 2", "Schieber_h 4"}, "Schieber_h 3"},
      {"h", {"schieber_h"}, "Schieber_h"},  // element names are case-sensitive
  };
  // A new name is "Schieber_" plus the variable. When that name is taken, the lowest free suffix
  // from 2 upward is added after a space, so with 2 and 4 taken the result ends in 3.
  for (const auto& f : faelle)
    EXPECT_EQ(SchiebernameVergeben(f.variable, f.namen), f.erwartet) << f.erwartet;
}

// Test double for the environment. Each callback writes into this struct, and antwort sets what
// the question callback returns.
struct Schieberlauf {
  std::vector<std::string> fragen;
  std::vector<TSchieberanlage> angelegt;
  int neugezeichnet = 0;
  bool antwort = true;
  // The lambdas capture this, so the Schieberlauf must outlive every environment it returns.
  TSchieberumgebung umgebung(Liste text, Liste schieber = {}, Liste namen = {}) {
    TSchieberumgebung u;
    u.programmVorhanden = true;
    u.text = std::move(text);
    u.schieber = std::move(schieber);
    u.elementnamen = std::move(namen);
    u.fragen = [this](const std::string& f) {
      fragen.push_back(f);
      return antwort;
    };
    u.anlegen = [this](const TSchieberanlage& a) { angelegt.push_back(a); };
    u.neuzeichnen = [this] { ++neugezeichnet; };
    return u;
  }
};

TEST(FehlendeSchieber, FragenBenennenAnlegen) {
  Schieberlauf l;
  const auto u =
      l.umgebung({"y = schieber(h)", "z = schieber(v)", "w = schieber(h)"}, {}, {"Schieber_h"});
  // Both missing variables are named in one question, in order of first use. h gets suffix 2
  // because Schieber_h is taken. Sliders are laid out side by side: the first runs from 3 to 153
  // and the next from 163 to 313, so each is 150 wide with a gap of 10.
  const auto anlagen = FehlendeSchieberErzeugen(u);
  ASSERT_EQ(l.fragen.size(), 1u);
  EXPECT_EQ(l.fragen[0],
            "Für folgende Variablen waren keine Schieber definiert: h, v. Bitte die Eigenschaften "
            "der neu erstellten Schieber überprüfen!");
  ASSERT_EQ(l.angelegt.size(), 2u);
  EXPECT_EQ(l.angelegt[0].name, "Schieber_h 2");
  EXPECT_EQ(l.angelegt[0].variable, "h");
  EXPECT_EQ((std::array{l.angelegt[0].links, l.angelegt[0].oben, l.angelegt[0].rechts,
                        l.angelegt[0].unten}),
            (std::array{3, 3, 153, 60}));
  EXPECT_EQ(l.angelegt[1].name, "Schieber_v");
  EXPECT_EQ((std::array{l.angelegt[1].links, l.angelegt[1].rechts}), (std::array{163, 313}));
  // The view is redrawn once after all sliders are created, and the returned list holds both
  // sliders.
  EXPECT_EQ(l.neugezeichnet, 1);
  EXPECT_EQ(anlagen.size(), 2u);
}

// Three runs produce nothing. With no program nothing is asked. With a slider already present for
// h nothing is asked either. With the question declined it is asked once, but nothing is created
// and nothing is redrawn.
TEST(FehlendeSchieber, NichtsOhneProgrammBeiAbbruchOderVollstaendigenSchiebern) {
  Schieberlauf l;
  auto u = l.umgebung({"y = schieber(h)"});
  u.programmVorhanden = false;
  EXPECT_TRUE(FehlendeSchieberErzeugen(u).empty());
  EXPECT_TRUE(l.fragen.empty());

  // Reassigning u from the same Schieberlauf keeps its recorded questions, so the later counts are
  // cumulative.
  u = l.umgebung({"y = schieber(h)"}, {"h"});
  EXPECT_TRUE(FehlendeSchieberErzeugen(u).empty());
  EXPECT_TRUE(l.fragen.empty());

  l.antwort = false;
  u = l.umgebung({"y = schieber(h)"});
  EXPECT_TRUE(FehlendeSchieberErzeugen(u).empty());
  EXPECT_EQ(l.fragen.size(), 1u);
  EXPECT_TRUE(l.angelegt.empty());
  EXPECT_EQ(l.neugezeichnet, 0);
}

}  // namespace
}  // namespace qubra::coreprogram
