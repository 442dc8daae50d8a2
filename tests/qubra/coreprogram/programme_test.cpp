// Whole core programs through preprocessing and generation: the generated pieces are checked as
// text, and compiled with fpc inside a small stand-in for the template.
#include <gtest/gtest.h>

#include "qubra/coreprogram/elementbefehle.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/coreprogram/zeilenmarke.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"

namespace qubra::coreprogram {
namespace {

using qubtest::dwkMit;
using qubtest::hatZeile;
using qubtest::text;

// Keeps the preprocessing result next to the generated pieces, so a test can check both stages of
// one run.
struct Lauf {
  Vorverarbeitung vor;
  GenerierteTeile teile;
};

// Preprocesses with the standard switch line and passes the resulting pwk, the given dwk, the
// optional var.dat lines and the test template's start-value functions to the generator.
Lauf durchlaufen(const Kerntexte& texte, const Zeilen& dwk, std::optional<Zeilen> varDat = {}) {
  Lauf l;
  l.vor = kernprogrammVorverarbeiten(texte, StandardSchalterzeile);
  Generatoreingaben e;
  e.pwk = l.vor.pwk;
  e.dwk = dwk;
  e.varDat = std::move(varDat);
  e.startwertFunktionen = qubtest::Testvorlage().startwertFunktionen();
  l.teile = kernprogrammGenerieren(e);
  return l;
}

// The element commands must expand with a false result before fpc sees the program. When fpc is
// missing, the test is marked skipped from inside this helper.
void uebersetzen(const GenerierteTeile& teile, const std::string& name) {
  Zeilen programm = qubtest::testprogramm(teile);
  ASSERT_FALSE(elementbefehleErweitern(programm));
  bool verfuegbar = true;
  const std::string fehler = qubtest::mitFpcUebersetzen(programm, name, verfuegbar);
  if (!verfuegbar) GTEST_SKIP() << "fpc is not installed";
  EXPECT_TRUE(fehler.empty()) << fehler;
}

TEST(Programme, FallMitReibung) {
  const Zeilen programm = {"{ Fall mit Reibung }", "dt = 0.01",      "t = 0; v = 0; s = 0",
                           "k = 0.3  // Reibung",  "repeat",         "  a = 9.81 - k*v*v",
                           "  v = v + a*dt",       "  s = s + v*dt", "  t = t + dt",
                           "  Ausgabe(t, s, v)",   "until s > 100"};
  const auto l = durchlaufen({programm, {}, {}}, dwkMit({"t", "s", "v"}));
  const auto& t = l.teile;
  EXPECT_FALSE(t.meldung);
  EXPECT_TRUE(t.dtDefinieren);
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   3}t:=0;"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   3}s:=0;"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   4}k:=0.3;"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   5}repeat"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   6}a:=9.81-k*v*v;"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P  10}ausgabe(t,s,v);"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P  11}until s>100;"));
  const Zeilen lokal = {"{P   0}var end_of_locals:boolean;",
                        "{P   0}var",
                        "{P   0}dt,",
                        "{P   0}t,",
                        "{P   0}v,",
                        "{P   0}s,",
                        "{P   0}k,",
                        "{P   0}a:real;",
                        "{P   0}var begin_of_locals:boolean;"};
  EXPECT_EQ(t.lokalliste, lokal) << text(t.lokalliste);
  // One output field per dwk name; scalars get one element, and the bound is right-aligned in six
  // characters.
  EXPECT_EQ(t.feldliste, (Zeilen{"f1 : array[1..     1] of real;", "f2 : array[1..     1] of real;",
                                 "f3 : array[1..     1] of real;"}));
  // s is the second dwk name and the second Ausgabe argument, so its value is copied into f2.
  EXPECT_TRUE(
      hatZeile(t.rumpfliste, "{P   0}zuweisung(ausgabe.f2 ,s, sizeof(ausgabe.f2 ), sizeof(s));"));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P  11}until s>100;"));
  // The body closes with an end; marked one past the last editor line, 11.
  EXPECT_EQ(t.rumpfliste.back(), "{P  12}end;");
  uebersetzen(t, "fall");
}

// The slider call becomes schieber(1{d}): the slider's number, with its name in a comment. D and d
// share one lowercase name, which Pascal treats the same way.
TEST(Programme, SchwingerMitSchieber) {
  const Zeilen programm = {"m = 1; x = 1; v = 0",
                           "dt = 0.01",
                           "while true do",
                           "begin",
                           "  D = Schieber(d)",
                           "  a = -D/m*x",
                           "  v = v + a*dt",
                           "  x = x + v*dt",
                           "  if x > 0 then",
                           "    Element_Sichtbar('Kugel', 'Pfeil', 1)",
                           "  else",
                           "    Element_Sichtbar('Kugel', 0)",
                           "  Ausgabe(x, v)",
                           "end"};
  const Zeilen ausgabe = {"e = 0.5*D*x*x + 0.5*m*v*v", "Ausgabe(e)"};
  const auto l =
      durchlaufen({programm, {"schleifenzeit(0.02)"}, ausgabe}, dwkMit({"x", "v", "e", "d"}));
  const auto& t = l.teile;
  EXPECT_FALSE(t.meldung);
  EXPECT_EQ(l.vor.schieber[0], "d");
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   5}d:=schieber(1{d});")) << text(l.vor.pwk);
  // The then-branch gets no ";" because Pascal does not accept a semicolon before else.
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P  10}element_sichtbar('kugel','pfeil',1)"));
  // The Ausgabe statement of the program picks up e from the output text, which appears marked {PX
  // n} and the initialisation text marked {PI n}.
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P  13}ausgabe(x,v,e);"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{PX  1}e:=0.5*d*x*x+0.5*m*v*v;"));
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{PI  1}schleifenzeit(0.02);"));
  // e is output, d is not named by the statement
  EXPECT_TRUE(
      hatZeile(t.rumpfliste, "{P   0}zuweisung(ausgabe.f3 ,e, sizeof(ausgabe.f3 ), sizeof(e));"));
  // f4 belongs to d, the fourth dwk name, and is filled from ausg_wert.
  EXPECT_TRUE(
      hatZeile(t.rumpfliste,
               "{P   0}zuweisung(ausgabe.f4 ,ausg_wert, sizeof(ausgabe.f4 ), sizeof(ausg_wert));"));
  uebersetzen(t, "schwinger");
}

// A slider name over 20 characters takes the slot of its first 20, and the program compiles.
TEST(Programme, LangerSchiebernameWirdUebersetzt) {
  const auto l = durchlaufen({{"g = Schieber(geschwindigkeit_am_anfang)", "Ausgabe(g)"}, {}, {}},
                             dwkMit({"g"}));
  EXPECT_FALSE(l.teile.meldung);
  EXPECT_EQ(l.vor.schieber[0], "geschwindigkeit_am_a");
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   1}g:=schieber(1{geschwindigkeit_am_a});"))
      << text(l.vor.pwk);
  uebersetzen(l.teile, "langerschieber");
}

// dim y[4] gives the bounds 0..4, and a var line is kept as written apart from spacing. Field
// sizes count elements, so x (1..5) and y (0..4) both get 5, while n and the self-defined q get 1
// each.
TEST(Programme, SelbstdefinierteVariableUndFeldausgabe) {
  const Zeilen programm = {"var x: array[1..5] of real;",
                           "dim y[4]",
                           "n% = 0",
                           "repeat",
                           "  n = n + 1",
                           "  for i = 1 to 5 do",
                           "    x[i] = n*i",
                           "  for i = 0 to 4 do",
                           "    y[i] = n - i",
                           "  Ausgabe(x, y[2], n)",
                           "until n >= 10"};
  const Zeilen varDat = {qubtest::startwertzeile("faktor", "2", "", "")};
  const auto l = durchlaufen({programm, {}, {}}, dwkMit({"x", "y", "n", "q=faktor*n*n"}), varDat);
  const auto& t = l.teile;
  EXPECT_FALSE(t.meldung);
  EXPECT_TRUE(hatZeile(t.globalliste, "{P   1}var x:array[1..5] of real;")) << text(t.globalliste);
  EXPECT_TRUE(hatZeile(t.globalliste, "{P   2}var y: array [0..4] of real; "));
  EXPECT_EQ(t.feldliste,
            (Zeilen{"f1 : array[1..     5] of real;", "f2 : array[1..     5] of real;",
                    "f3 : array[1..     1] of real;", "f4 : array[1..     1] of real;"}));
  // The self-defined q is computed into ausg_wert under an {R   0} marker.
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{R   0}ausg_wert:=faktor*n*n;"));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   7}x[i]:=n*i;"));
  EXPECT_TRUE(hatZeile(t.lokalliste, "{P   0}n,"))
      << text(t.lokalliste);  // n% came after "n="? no: first form wins
  // The var.dat entry faktor becomes a {V n} assignment with the name padded to 40 characters
  // ("faktor" plus 34 blanks) and the value 2 padded to 40 ("2" plus 39 blanks).
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{V   1} faktor" + std::string(34, ' ') + " := 2" +
                                            std::string(39, ' ') + ";"))
      << text(t.prozedurliste);
  uebersetzen(t, "felder");
}

// An explicit procedure kern moves its var block into the globals. Untyped parameters and results
// become real, a "%" suffix makes them integer, and return turns into an assignment to the
// function name.
TEST(Programme, EigeneFunktionenNachDemRumpf) {
  const Zeilen programm = {"procedure kern;",
                           "var k: integer;",
                           "begin",
                           "  k = 0",
                           "  repeat",
                           "    k = k + 1",
                           "    y = quadrat(k) + halb(k, 2)",
                           "    Ausgabe(y)",
                           "  until k >= 10",
                           "end;",
                           "",
                           "function quadrat(x)",
                           "begin",
                           "  return x*x",
                           "end;",
                           "",
                           "function halb%(a%, b%)",
                           "begin",
                           "  return a div b",
                           "end;"};
  const auto l = durchlaufen({programm, {}, {}}, dwkMit({"y"}));
  const auto& t = l.teile;
  EXPECT_FALSE(t.meldung);
  EXPECT_TRUE(hatZeile(t.globalliste, "{P   2}var k:integer;"));
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{P  12}function quadrat(x:real):real;"))
      << text(t.prozedurliste);
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{P  14}quadrat:= x*x;"));
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{P  17}function halb (a :integer;b :integer):integer;"));
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{P  19}halb:= a div b;"));
  // Only y is implicit: k is declared, and x, a and b are parameters.
  EXPECT_EQ(t.lokalliste, (Zeilen{"{P   0}var end_of_locals:boolean;", "{P   0}var",
                                  "{P   0}y:real;", "{P   0}var begin_of_locals:boolean;"}));
  uebersetzen(t, "funktionen");
}

}  // namespace
}  // namespace qubra::coreprogram

namespace qubra::coreprogram {
namespace {

// The compile check itself: a statement after "do" written with "=" stays a comparison, which
// Pascal refuses, so the program does not compile.
TEST(Programme, VergleichNachDoUebersetztNicht) {
  const auto l =
      durchlaufen({{"dim a[3]", "n = 3", "for j = 1 to n do a[j] = 0"}, {}, {}}, dwkMit({"a"}));
  // The loop variable gets a "%" suffix, and the "=" after do is left as a comparison.
  EXPECT_TRUE(hatZeile(l.vor.pwk, "{P   3}for j%:=1 to n do a[j]=0;")) << text(l.vor.pwk);
  const Zeilen programm = qubtest::testprogramm(l.teile);
  // In the assembled program the "%" of j% is replaced by a blank, so the line is found in that
  // form.
  const auto zeile =
      std::find(programm.begin(), programm.end(), "{P   3}for j :=1 to n do a[j]=0;");
  ASSERT_NE(zeile, programm.end());
  bool verfuegbar = true;
  const std::string fehler = qubtest::mitFpcUebersetzen(programm, "vergleich", verfuegbar);
  if (!verfuegbar) GTEST_SKIP() << "fpc is not installed";
  // fpc names the line of kern.pas that carries the marker of editor line 3
  const std::string ort = "vergleich.pas(" + std::to_string(zeile - programm.begin() + 1) + ",";
  EXPECT_NE(fehler.find(ort), std::string::npos) << fehler;
}

}  // namespace
}  // namespace qubra::coreprogram

namespace qubra::coreprogram {
namespace {

// Garbage in: no crash, every line of temp.pwk behind a valid marker, and the generator either
// reports a fault at a line or produces its pieces.
TEST(Programme, BeliebigerTextStuerztNichtAb) {
  // Fragments chosen to stress the parsers: keywords, quotes, unbalanced brackets and comment
  // openers, and two single high bytes.
  const std::vector<std::string> teile = {"x",         "=",
                                          ":=",        " ",
                                          "(",         ")",
                                          "[",         "]",
                                          "'",         "{",
                                          "}",         "(*",
                                          "*)",        "//",
                                          ";",         ",",
                                          "\t",        "ausgabe(",
                                          "schieber(", "element_sichtbar(",
                                          "var ",      "dim ",
                                          "function ", "procedure ",
                                          "return ",   "for ",
                                          "if ",       "then ",
                                          "else ",     "begin",
                                          "end",       "\xE4",
                                          "\xD6",      "$",
                                          "%",         "?",
                                          "1",         "..",
                                          "of ",       "use ",
                                          "const ",    "procedure kern;",
                                          "do ",       "until ",
                                          "a[1]",      "'s'"};
  // A linear congruential generator with a fixed seed, so every test run checks the same 300
  // texts; unsigned overflow wraps by definition. (zustand >> 8) % n lies in 0..n-1, and n is
  // always positive here.
  unsigned zustand = 12345;
  auto zufall = [&zustand](unsigned n) {
    zustand = zustand * 1103515245u + 12345u;
    return (zustand >> 8) % n;
  };
  for (int runde = 0; runde < 300; ++runde) {
    Kerntexte texte;
    // Each of the three editor texts gets 0 to 39 lines of 0 to 11 fragments.
    for (Zeilen* seite : {&texte.programm, &texte.initialisierung, &texte.ausgabe}) {
      const unsigned zeilen = zufall(40);
      for (unsigned i = 0; i < zeilen; ++i) {
        std::string z;
        const unsigned n = zufall(12);
        for (unsigned k = 0; k < n; ++k) z += teile[zufall(static_cast<unsigned>(teile.size()))];
        seite->push_back(z);
      }
    }
    const auto l = durchlaufen(texte, dwkMit({"x", "a", "v=x*2"}));
    for (std::size_t i = 1; i < l.vor.pwk.size(); ++i)
      ASSERT_TRUE(zeilenmarkeLesen(l.vor.pwk[i])) << l.vor.pwk[i];
    Zeilen programm = qubtest::testprogramm(l.teile);
    // The result is ignored: expansion need only finish without crashing.
    elementbefehleErweitern(programm);
    if (l.teile.meldung) {
      // A reported fault must point to a real editor line, numbered from 1.
      EXPECT_GE(l.teile.meldung->ort.nummer, 1);
    }
  }
}

}  // namespace
}  // namespace qubra::coreprogram
