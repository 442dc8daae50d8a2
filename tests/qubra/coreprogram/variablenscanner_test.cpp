// The variable scanner: kernvars.inc and kernarry.inc from temp.pwk without compiling, the way
// the generator would declare them.
#include <gtest/gtest.h>

#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/support/testenv.h"

namespace {

using namespace qubra::coreprogram;
using qubtest::dwkMit;
using qubtest::hatZeile;
using qubtest::pwkAus;
using qubtest::text;
using qubtest::zeilenMit;

// dim a[3,4] gives 0..3 by 0..4, that is 4 × 5 = 20 elements for f1. b is never used by a
// statement but still gets a one-element field.
TEST(Variablenscanner, DimLineAndItsOutputField) {
  const auto r = kernvariablenScannen(pwkAus({"dim a[3,4]", "a[1,1] = 2", "ausgabe(a)"}),
                                      dwkMit({"a", "b"}), std::nullopt);
  const Zeilen dims = zeilenMit(r.kernvars, "var a: array [0..3,0..4] of real; ");
  ASSERT_EQ(dims.size(), 1u) << text(r.kernvars);
  EXPECT_EQ(dims[0].substr(0, 2), "{P");
  EXPECT_EQ(r.kernarry,
            (Zeilen{"f1 : array[1..    20] of real;", "f2 : array[1..     1] of real;"}));
  EXPECT_EQ(r.kernvars.front(), "{P   0}var end_of_locals:boolean;");
  EXPECT_EQ(r.kernvars.back(), "{P   0}var begin_of_locals:boolean;");
}

TEST(Variablenscanner, ImplicitDeclarationsAsTheGeneratorWritesThem) {
  const Zeilen pwk = pwkAus({"var s, t: string;", "x = 1", "n$ = 'a'", "for i = 1 to 3 do",
                             "y = x * i", "s = 'b'", "ausgabe(x, y)"});
  Generatoreingaben e;
  e.pwk = pwk;
  e.dwk = dwkMit({"x", "y"});
  const GenerierteTeile g = kernprogrammGenerieren(e);
  const auto r = kernvariablenScannen(pwk, e.dwk, std::nullopt);
  // The generator's local declarations are the scanner's lines after the user's declarations.
  Zeilen lokal(g.lokalliste.begin() + 1, g.lokalliste.end() - 1);
  // Takes as many scanner lines as the generator has between its markers, ending just before the
  // scanner's closing marker; with 3 generator lines these are the 4th-to-last through
  // 2nd-to-last.
  Zeilen scan(r.kernvars.end() - 1 - static_cast<long>(lokal.size()), r.kernvars.end() - 1);
  EXPECT_EQ(scan, lokal) << text(r.kernvars);
  EXPECT_TRUE(hatZeile(r.kernvars, "{P   1}var s,t:string;")) << text(r.kernvars);
  EXPECT_EQ(zeilenMit(r.kernvars, "{P   0}s").size(), 0u);  // declared, not implicit
  // The scanner's field list must match the generator's exactly.
  EXPECT_EQ(r.kernarry, g.feldliste);
}

// The var block of procedure kern is counted, while that of hilfe is not.
TEST(Variablenscanner, ProcedureLocalsStayOut) {
  const Zeilen pwk =
      pwkAus({"procedure kern;", "var global: real;", "begin", "x = 1", "ausgabe(x)", "end;",
              "procedure hilfe;", "var lokal: real;", "begin", "lokal = 2", "end;"});
  const auto r = kernvariablenScannen(pwk, dwkMit({"x"}), std::nullopt);
  EXPECT_EQ(zeilenMit(r.kernvars, "var global").size(), 1u) << text(pwk);
  EXPECT_EQ(zeilenMit(r.kernvars, "var lokal").size(), 0u) << text(r.kernvars);
}

TEST(Variablenscanner, ExtensionArraysAndStartValues) {
  // An array declared in the extension's initialisation is known to the output statement
  // before it; a start value without declaration is an implicit real.
  const Zeilen pwk = pwkAus({"ausgabe(feld, v0)"}, {"dim feld[4]"});
  const Zeilen varDat = {qubtest::startwertzeile("v0", "1", "", ""),
                         qubtest::startwertzeile("feld[2]", "3", "", "")};
  const auto r = kernvariablenScannen(pwk, dwkMit({"feld", "v0"}), varDat);
  EXPECT_EQ(r.kernarry,
            (Zeilen{"f1 : array[1..     5] of real;", "f2 : array[1..     1] of real;"}));
  EXPECT_EQ(zeilenMit(r.kernvars, "var feld: array [0..4] of real;").size(), 1u)
      << text(r.kernvars);
  EXPECT_TRUE(hatZeile(r.kernvars, "{P   0}v0:real;")) << text(r.kernvars);
}

// Without an Ausgabe statement no field is declared, even though dwk names x.
TEST(Variablenscanner, NoOutputStatementLeavesKernarryEmpty) {
  const auto r = kernvariablenScannen(pwkAus({"x = 1"}), dwkMit({"x"}), std::nullopt);
  EXPECT_TRUE(r.kernarry.empty());
}

TEST(Variablenscanner, FilesExistAfterAScanOfOnlyTheSwitchLine) {
  const std::string temp = qubtest::makeTempDir("QUBTemp");
  zeilenSchreiben(temp + "/temp.pwk", {StandardSchalterzeile});
  qubtest::writeFile(temp + "/kernarry.inc", "f1 : array[1..     1] of real;\r\n");
  KernvariablenErmitteln(temp);
  EXPECT_EQ(zeilenLesen(temp + "/kernarry.inc"), Zeilen{});
  EXPECT_EQ(zeilenLesen(temp + "/kernvars.inc"),
            (Zeilen{"{P   0}var end_of_locals:boolean;", "{P   0}var begin_of_locals:boolean;"}));
  // Without temp.pwk at all the files are written just the same.
  const std::string leer = qubtest::makeTempDir("leer");
  KernvariablenErmitteln(leer);
  EXPECT_TRUE(zeilenLesen(leer + "/kernvars.inc"));
  EXPECT_TRUE(zeilenLesen(leer + "/kernarry.inc"));
}

}  // namespace
