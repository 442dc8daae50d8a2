// The variable-list file work without the window: the tidied list built from the old one and
// the output variables, the curve definitions read and written back, and a core program or
// temp.dat that is missing or cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/fqubrang_variablen.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {
// Own names: the file shares a unity batch with other tests.
namespace fqubrang_variablen_test {

namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::f20;
using Texte = std::vector<std::string>;

std::string lesen(const std::string& pfad) { return platform::files::readFile(pfad).value_or(""); }
std::string frisch(const std::string& name) { return name + std::string(101 - name.size(), ' '); }

Texte mit(Texte a, const Texte& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Texte Kopf = {"Standard", "Alternative 1", "Alternative 2", "1"};

TEST(FqubrangVariablen, BereinigteListe) {
  const std::string x1 = datZeile("x", "", "1"), x2 = datZeile("x", "", "2"),
                    x3 = datZeile("x", "", "3");
  const std::string v = datZeile("v=a*b", "", "0", "1", "", "", "", "", "*c");
  struct Fall {
    const char* was;
    Texte alt;
    Texte ausgabe;
    Texte erwartet;
  };
  const std::vector<Fall> faelle = {
      {"old lines per set, a new variable empty, self-defined last",
       mit({"A", "B", "C", "2"}, {x1, x2, x3, v, v, v}),
       {"y", "x"},
       mit({"A", "B", "C", "2"}, {frisch("y"), frisch("y"), frisch("y"), x1, x2, x3, v, v, v})},
      {"a duplicate once, with its first lines; a vanished one gone",
       mit(Kopf, {datZeile("q"), datZeile("q"), datZeile("q"), x1, x2, x3, x3, x3, x3}),
       {"x"},
       mit(Kopf, {x1, x2, x3})},
      {"a line of another name in a group is not taken",
       mit(Kopf, {x1, datZeile("X"), x3}),
       {"x"},
       mit(Kopf, {x1, frisch("x"), x3})},
      {"a short header is completed", {"A", "B", ""}, {}, {"A", "B", "", "1"}},
      {"a self-defined group cut short is completed", mit(Kopf, {v}), {}, mit(Kopf, {v, v, v})},
      // Only the name field makes a variable self-defined, not a label with "=".
      {"a label with \"=\"",
       mit(Kopf, Texte(3, datZeile("x", "", "", "", "E = m", "", "", "", "s = v*t"))),
       {"x"},
       mit(Kopf, Texte(3, datZeile("x", "", "", "", "E = m", "", "", "", "s = v*t")))},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_EQ(BereichslisteBereinigt(f.alt, f.ausgabe), f.erwartet);
  }
}

TEST(FqubrangVariablen, GrafdateiInDeutsch) {
  struct Fall {
    std::string typ, farbe, neuTyp, neuFarbe;
  };
  const std::vector<Fall> faelle = {
      {"Points", "red", "Punkte", "rot"},
      {"L. w. P.", "white", "L. m. P.", "wei\xDF"},
      {"Croix", "turquois", "Kreuze", "turquois"},
      {"Barres", "noir", "Staebe", "schwarz"},
      {"Kreise", "gr\xFCn", "Kreise", "gr\xFCn"},
      // As the graph properties dialog writes them, they stand in none of the lists.
      {"St\xE4"
       "be",
       "t\xFCrkis", "Linien", "schwarz"},
      {"", "", "Linien", "schwarz"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typ);
    const TGrafdefinition g =
        GrafdateiLesen({f20("x") + f20("y") + f20(f.typ) + f20(f.farbe) + f20("") + "255"});
    EXPECT_EQ(GrafdateiSchreiben(g), Texte{f20("x") + f20("y") + f20(f.neuTyp) + f20(f.neuFarbe)});
  }
  // Twenty curves at most; a constant x is blank, a curve without variables and a short or
  // binary line give what their columns hold.
  Texte zeilen;
  for (int i = 1; i <= 21; ++i) zeilen.push_back(f20("t") + f20("v" + std::to_string(i)));
  zeilen[1] = f20("[ konstant ]") + f20("[ konstant ]") + "Points";
  zeilen[2] = f20("[ konstant ]") + f20("y");
  zeilen[3] = std::string("\0\x01\xFF", 3);
  TGrafdefinition g = GrafdateiLesen(zeilen);
  const Texte neu = GrafdateiSchreiben(g);
  ASSERT_EQ(neu.size(), 19u);
  EXPECT_EQ(neu[1], f20("") + f20("y") + f20("Linien") + f20("schwarz"));
  EXPECT_EQ(neu[2], f20(std::string("\0\x01\xFF", 3)) + f20("") + f20("Linien") + f20("schwarz"));
  EXPECT_EQ(neu[18], f20("t") + f20("v20") + f20("Linien") + f20("schwarz"));
}

class FqubrangVariablenDateien : public ::testing::Test {
 protected:
  void SetUp() override { qubtest::bereichsumgebungEinrichten(); }
};

TEST_F(FqubrangVariablenDateien, OhneKernprogrammBleibenDieSelbstdefinierten) {
  const std::string x = datZeile("x", "", "1"), v = datZeile("v=x*2");
  qubtest::writeFile(PfadTempDat, crlf(mit(Kopf, {x, x, x, v, v, v})));
  const auto bekannt = BereichsdateienBereinigen();
  ASSERT_TRUE(bekannt);
  EXPECT_EQ(lesen(PfadTempDat), crlf(mit(Kopf, {v, v, v})));
  EXPECT_TRUE(bekannt->Bekannt("v"));
  EXPECT_FALSE(bekannt->Bekannt("x"));
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(FqubrangVariablenDateien, UnlesbaresKernprogrammAendertNichts) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string x = datZeile("x", "", "1");
  const std::string alt = crlf(mit(Kopf, {x, x, x}));
  qubtest::writeFile(PfadTempDat, alt);
  qubtest::writeFile(PfadTempPwk, "{P   1}ausgabe(y);\r\n");
  ::chmod(PfadTempPwk.c_str(), 0);
  EXPECT_FALSE(BereichsdateienBereinigen());
  EXPECT_EQ(lesen(PfadTempDat), alt);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
}

TEST_F(FqubrangVariablenDateien, SelbstdefinierteOhneBereichsdatei) {
  // A missing temp.dat gets the header before the variable; the lists are empty before.
  EXPECT_TRUE(SelbstdefinierteVariablen(true).empty());
  EXPECT_EQ(SelbstdefinierteFormel("v"), "");
  EXPECT_FALSE(VariablenhoechstzahlErreicht());
  ASSERT_TRUE(SelbstdefinierteVariableAnhaengen("v", "x"));
  const std::string v = "v=x" + std::string(157, ' ');
  EXPECT_EQ(lesen(PfadTempDat), crlf(mit(Kopf, {v, v, v})));
  // A group cut short is completed before the next one.
  qubtest::writeFile(PfadTempDat, crlf({"A", "B", "C", "1", v}));
  ASSERT_TRUE(SelbstdefinierteVariableAnhaengen("w",
                                                "Gr\xC3\xB6\xC3\x9F"
                                                "e"));
  const std::string w =
      "w=Gr\xF6\xDF"
      "e" +
      std::string(153, ' ');
  EXPECT_EQ(lesen(PfadTempDat), crlf({"A", "B", "C", "1", v, v, v, w, w, w}));
  EXPECT_EQ(SelbstdefinierteFormel("w"),
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  EXPECT_EQ(SelbstdefinierteVariablen(false), (Texte{"v", "w"}));
}

// A variable is the group of three that its set-3 line names, as the lists show it: deleting it
// takes its groups whole and no line of another variable, and never shifts the groups after
// it; a line of the name in a group named otherwise stays, also when its formula is edited.
TEST_F(FqubrangVariablenDateien, EineVariableIstDieGruppeIhrerDrittenZeile) {
  const std::string v = datZeile("v=a*b", "", "0", "1"), w = datZeile("w=c"),
                    x = datZeile("x", "", "1");
  struct Fall {
    const char* was;
    Texte vorher, nachher;
  };
  const std::vector<Fall> faelle = {
      {"the program's file: every group of the name goes",
       mit(Kopf, {x, x, x, v, v, v, w, w, w, v, v, v}), mit(Kopf, {x, x, x, w, w, w})},
      {"a line of the name in a group of another variable", mit(Kopf, {v, x, x, w, w, w}),
       mit(Kopf, {v, x, x, w, w, w})},
      {"a group of the name with lines of another variable", mit(Kopf, {x, x, v, w, w, w}),
       mit(Kopf, {x, x, "", w, w, w})},
      {"blank lines belong to no variable", mit(Kopf, {v, "", v, w, w, w}), mit(Kopf, {w, w, w})},
      {"a group whose set-3 line is blank", mit(Kopf, {"v=", "", " ", v, v, v}),
       mit(Kopf, {"v=", "", " "})},
      {"a group cut short at the end", mit(Kopf, {w, w, w, v}), mit(Kopf, {w, w, w, v})},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    qubtest::writeFile(PfadTempDat, crlf(f.vorher));
    ASSERT_TRUE(SelbstdefinierteVariableEntfernen("v"));
    EXPECT_EQ(lesen(PfadTempDat), crlf(f.nachher));
  }
  qubtest::writeFile(PfadTempDat, crlf(mit(Kopf, {v, x, x, v, v, v})));
  ASSERT_TRUE(SelbstdefinierteFormelErsetzen("v", "d"));
  const std::string neu = qubtest::f20("v=d") + v.substr(20, 140);
  EXPECT_EQ(lesen(PfadTempDat), crlf(mit(Kopf, {v, x, x, neu, neu, neu})));
  qubtest::writeFile(PfadTempDat, crlf(mit(Kopf, {v, v, v, datZeile("v=e"), x, x})));
  EXPECT_EQ(SelbstdefinierteFormel("v"), "a*b");
  EXPECT_TRUE(ui::Script::boxes().empty());
}

}  // namespace fqubrang_variablen_test
}  // namespace
}  // namespace qubra
