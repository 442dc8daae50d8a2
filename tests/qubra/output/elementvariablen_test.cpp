// The tidy-up's pass over one element: per kind, which bindings to a variable the list no longer
// knows are replaced, by what, and which stay.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/schieber.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/elementvariablen.h"
#include "qubra/output/fqubrang_variablen.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {
namespace {
// Own names: the file shares a unity batch with other tests.
namespace elementvariablen_test {

// Pads a name with spaces to 20 characters, the width the list's rows use for a variable, so "x"
// becomes "x" followed by 19 spaces.
std::string z20(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

// y and the self-defined v are known, x is not.
TBekannteVariablen Bekannt() {
  // The first four strings name the data sets and give the active one, and the padded rows follow;
  // the assertions below show that y and V[3] count as known here and x does not.
  return TBekannteVariablen({"Standard", "Alternative 1", "Alternative 2", "2", z20("x"), z20("y"),
                             z20("x"), z20("v=y*2"), z20("v=y*2"), z20("v=y*2")});
}

// Both factors are set to 2, so a check can tell a factor the tidy-up reset to 0 from one it left
// alone.
void Verbinden(TPunktverbindung* v, std::uint8_t art, const std::string& x, const std::string& y) {
  v->Art = art;
  v->XVariable = x;
  v->YVariable = y;
  v->XFaktor = v->YFaktor = Real48::fromDouble(2);
}

// Flattens a connection into its two names and two factors, so one EXPECT_EQ compares all four;
// the factors go through std::to_string, which gives "2.000000" for 2.
std::vector<std::string> Namen(const TPunktverbindung* v) {
  return {v->XVariable, v->YVariable, std::to_string(v->XFaktor.toDouble()),
          std::to_string(v->YFaktor.toDouble())};
}
// Builds the expected side with the same std::to_string formatting; the default factors of 2 match
// what Verbinden sets.
std::vector<std::string> Namen(const std::string& x, const std::string& y, double fx = 2,
                               double fy = 2) {
  return {x, y, std::to_string(fx), std::to_string(fy)};
}

// One case per element kind: was labels the trace, typ picks the kind to create, binden sets the
// bindings before the tidy-up and pruefen checks them after it.
struct Fall {
  const char* was;
  std::uint8_t typ;
  std::function<void(TAnimationselement&)> binden;
  std::function<void(TAnimationselement&)> pruefen;
};

// Held as std::string, so they compare directly with the elements' string fields and with the
// output of Namen.
const std::string K(Konstant), K1(KonstantEins);

TEST(Elementvariablen, VerschwundeneBindungenJeArt) {
  // The active data set (2) says which rows count; every row of that set names its variable.
  ASSERT_TRUE(Bekannt().Bekannt("y"));
  ASSERT_TRUE(Bekannt().Bekannt("V[3]"));
  ASSERT_FALSE(Bekannt().Bekannt("x"));
  // The constant is not in the list, yet the cases below expect bindings to it to stay or to be
  // set to it.
  ASSERT_FALSE(Bekannt().Bekannt(K));

  const std::vector<Fall> faelle = {
      {"line: absolut points lose x, a relative one keeps it", etLinie,
       [](TAnimationselement& e) {
         Verbinden(e.VerbindungP1, vaAbsolut, "x", "y");
         Verbinden(e.VerbindungP2, vaRelativ, "x", "v");
       },
       [](TAnimationselement& e) {
         // The absolute P1 has its unknown x replaced by K while the known y stays; the relative
         // P2 keeps its unknown x.
         EXPECT_EQ(Namen(e.VerbindungP1), Namen(K, "y"));
         EXPECT_EQ(Namen(e.VerbindungP2), Namen("x", "v"));
       }},
      {"rectangle: absolut P2 loses x and its constant", etRechteck,
       [](TAnimationselement& e) { Verbinden(e.VerbindungP2, vaAbsolut, K, "x"); },
       [](TAnimationselement& e) { EXPECT_EQ(Namen(e.VerbindungP2), Namen(K, K)); }},
      {"chain: the count always, P2 only when absolut", etRechteckkette,
       [](TAnimationselement& e) {
         Verbinden(e.VerbindungP2, vaRelativ, "x", "x");
         dynamic_cast<TRechteckkette&>(e).AnzahlText = "x";
       },
       [](TAnimationselement& e) {
         EXPECT_EQ(Namen(e.VerbindungP2), Namen("x", "x"));
         // The count is replaced even though the relative P2 beside it, with x in both components,
         // is left as it was.
         EXPECT_EQ(dynamic_cast<TRechteckkette&>(e).AnzahlText, K);
       }},
      {"wide arrow: a replaced component counts no more, whatever the connection", etBreitpfeil,
       [](TAnimationselement& e) {
         Verbinden(e.VerbindungP2, vaRelativ, "x", "v");
         dynamic_cast<TBreitpfeil&>(e).BreiteVariable = "x";
       },
       [](TAnimationselement& e) {
         // Only the replaced x component takes K1 and loses its factor (2 becomes 0); the y
         // component keeps "v" and its factor of 2.
         EXPECT_EQ(Namen(e.VerbindungP2), Namen(K1, "v", 0, 2));
         EXPECT_EQ(dynamic_cast<TBreitpfeil&>(e).BreiteVariable, K1);
       }},
      {"wide arrow: a constant component is set again and loses its factor", etBreitpfeil,
       [](TAnimationselement& e) {
         Verbinden(e.VerbindungP2, vaRelativ, "y", K1);
         dynamic_cast<TBreitpfeil&>(e).BreiteVariable = "y";
       },
       [](TAnimationselement& e) {
         // Nothing here is unknown, yet the constant y component is set to K1 again and its factor
         // drops from 2 to 0.
         EXPECT_EQ(Namen(e.VerbindungP2), Namen("y", K1, 2, 0));
         EXPECT_EQ(dynamic_cast<TBreitpfeil&>(e).BreiteVariable, "y");
       }},
      {"clock: the hand whatever its connection", etUhr,
       [](TAnimationselement& e) { Verbinden(e.VerbindungP2, vaFixiert, "x", "y"); },
       [](TAnimationselement& e) { EXPECT_EQ(Namen(e.VerbindungP2), Namen(K1, "y")); }},
      {"row vector: P2, the third point and a constant count", etReihenvektor,
       [](TAnimationselement& e) {
         auto& r = dynamic_cast<TReihenvektor&>(e);
         Verbinden(e.VerbindungP2, vaAbsolut, "x", "y");
         Verbinden(r.VerbindungP3, vaAbsolut, "y", "x");
         // A count made of spaces and a digit is a constant, and after the tidy-up it reads K.
         r.AnzahlText = "   4";
       },
       [](TAnimationselement& e) {
         auto& r = dynamic_cast<TReihenvektor&>(e);
         EXPECT_EQ(Namen(e.VerbindungP2), Namen(K1, "y"));
         EXPECT_EQ(Namen(r.VerbindungP3), Namen("y", K));
         EXPECT_EQ(r.AnzahlText, K);
       }},
      {"row vector: a relative third point stays", etReihenvektor,
       [](TAnimationselement& e) {
         Verbinden(dynamic_cast<TReihenvektor&>(e).VerbindungP3, vaRelativ, "x", "x");
         // With a relative third point, both the point and the count "V" come through unchanged.
         dynamic_cast<TReihenvektor&>(e).AnzahlText = "V";
       },
       [](TAnimationselement& e) {
         EXPECT_EQ(Namen(dynamic_cast<TReihenvektor&>(e).VerbindungP3), Namen("x", "x"));
         EXPECT_EQ(dynamic_cast<TReihenvektor&>(e).AnzahlText, "V");
       }},
      {"pointer: the variable is cleared", etZeiger,
       [](TAnimationselement& e) {
         auto& z = dynamic_cast<TZeigerinstrument&>(e);
         z.Variable = "x";
         z.VariablenIndex = 3;
       },
       [](TAnimationselement& e) {
         auto& z = dynamic_cast<TZeigerinstrument&>(e);
         // The unknown variable leaves the name empty and the index at 0.
         EXPECT_EQ(z.Variable, "");
         EXPECT_EQ(z.VariablenIndex, 0);
       }},
      {"bar: a known variable stays", etBalken,
       [](TAnimationselement& e) {
         auto& b = dynamic_cast<TBalkendarstellung&>(e);
         b.Variable = "y";
         b.VariablenIndex = 2;
       },
       [](TAnimationselement& e) {
         auto& b = dynamic_cast<TBalkendarstellung&>(e);
         EXPECT_EQ(b.Variable, "y");
         EXPECT_EQ(b.VariablenIndex, 2);
       }},
      {"slider: untouched", etSchieber,
       [](TAnimationselement& e) { dynamic_cast<TSchieber&>(e).Variable = "x"; },
       [](TAnimationselement& e) { EXPECT_EQ(dynamic_cast<TSchieber&>(e).Variable, "x"); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // Instrument kinds come from the instrument factory; for other kinds it returns null and the
    // element factory makes them.
    auto e = AnzeigeinstrumentErzeugen(f.typ, {10, 10}, {90, 60}, FarbeSchwarz, FarbeWeiss, false,
                                       nullptr);
    if (!e)
      e = ElementErzeugen(f.typ, {10, 10}, {90, 60}, FarbeSchwarz, FarbeWeiss, false, nullptr);
    ASSERT_TRUE(e);
    f.binden(*e);
    ElementvariablenBereinigen(*e, Bekannt());
    f.pruefen(*e);
  }

  // The big display is built directly rather than through the table, and the check expects it to
  // be cleared just as the pointer is.
  TGrossanzeige anzeige({10, 10}, {90, 60}, FarbeSchwarz, FarbeWeiss, false, nullptr);
  anzeige.Variable = "x";
  anzeige.VariablenIndex = 1;
  ElementvariablenBereinigen(anzeige, Bekannt());
  EXPECT_EQ(anzeige.Variable, "");
  EXPECT_EQ(anzeige.VariablenIndex, 0);

  // A graph keeps its own curves: graf.dat is tidied instead.
  TGraphenfenster graph({10, 10}, {90, 60}, FarbeSchwarz, FarbeWeiss, false, nullptr);
  // This is the same absolute binding of an unknown x that a line loses, and here both components
  // are expected to stay.
  Verbinden(graph.VerbindungP1, vaAbsolut, "x", "x");
  ElementvariablenBereinigen(graph, Bekannt());
  EXPECT_EQ(Namen(graph.VerbindungP1), Namen("x", "x"));
}

}  // namespace elementvariablen_test
}  // namespace
}  // namespace qubra
