/*
 * Checks the generator that turns a program's lines into the Pascal kern program. It covers
 * implicit and declared variables, dim and var sizes, typed function and procedure headers, the
 * kern body with its output block, start values from var.dat, element command expansion, and
 * errors tied to the right section and line. A final file-level run writes kern.pas and starts the
 * compiler. Most cases go through generieren and search the resulting line lists with hatZeile.
 * Generated lines carry a tag prefix such as {P   0}, and the expectations spell it out exactly.
 */
#include "qubra/coreprogram/generator.h"

#include <gtest/gtest.h>

#include "qubra/coreprogram/deklarationen.h"
#include "qubra/coreprogram/zeilenmarke.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra::coreprogram {
namespace {

using qubtest::dwkMit;
using qubtest::hatZeile;
using qubtest::pwkAus;
using qubtest::text;
using qubtest::zeilenMit;

// Packs program, init and output lines into pwk form with pwkAus and adds the test template's
// start-value functions. dwk and var.dat stay absent unless given, and several cases rely on that
// to check behaviour without an output description.
GenerierteTeile generieren(const Zeilen& programm, std::optional<Zeilen> dwk = std::nullopt,
                           std::optional<Zeilen> varDat = std::nullopt, const Zeilen& init = {},
                           const Zeilen& ausgabe = {}) {
  Generatoreingaben e;
  e.pwk = pwkAus(programm, init, ausgabe);
  e.dwk = std::move(dwk);
  e.varDat = std::move(varDat);
  e.startwertFunktionen = qubtest::Testvorlage().startwertFunktionen();
  return kernprogrammGenerieren(e);
}

TEST(Generator, ImpliziteVariablen) {
  struct Fall {
    Zeilen programm;
    Zeilen lokal;  // lines the local declarations must hold
    Zeilen nicht;  // lines they must not hold
  };
  // Each case lists lines the local declaration list must and must not hold. A $ suffix gives
  // string, % gives integer, a plain name gives real, and a for counter becomes integer. A name
  // first seen with $ stays string, and names declared by var or dim get no implicit line; with
  // none left there is no var header at all.
  const Fall faelle[] = {
      {{"x = 1"}, {"{P   0}var", "{P   0}x:real;"}, {}},
      {{"s$ = 'Hallo'", "s = 'Welt'"}, {"{P   0}s:string;"}, {"{P   0}s:real;"}},
      {{"var s,t:string;", "s:='a'"},
       {"{P   0}var end_of_locals:boolean;"},
       {"{P   0}s:real;", "{P   0}var"}},
      {{"for i = 1 to 10 do", "  x = i"}, {"{P   0}x:real;", "{P   0}i:integer;"}, {}},
      {{"a = 1", "b = 2", "n% = 3", "t$ = 'x'"},
       {"{P   0}a,", "{P   0}b:real;", "{P   0}t:string;", "{P   0}n:integer;"},
       {}},
      // The declaration takes the same mapped name as the statement.
      {{"H\xF6he = 5",
        "\xDC"
        "bung% = 1"},
       {"{P   0}hoehe:real;", "{P   0}uebung:integer;"},
       {"{P   0}he:real;"}},
      {{"var gr\xF6\xDF"
        "e: real;",
        "gr\xF6\xDF"
        "e = 2"},
       {},
       {"{P   0}groe\xDF"
        "e:real;"}},
      {{"dim \xE4[3]", "\xE4[1] = 2"}, {}, {"{P   0}ae:real;"}},
  };
  // Every list is framed by the end_of_locals and begin_of_locals markers in that order, and no
  // case may produce a message.
  for (const auto& f : faelle) {
    const auto t = generieren(f.programm);
    for (const auto& z : f.lokal)
      EXPECT_TRUE(hatZeile(t.lokalliste, z)) << z << "\n" << text(t.lokalliste);
    for (const auto& z : f.nicht)
      EXPECT_FALSE(hatZeile(t.lokalliste, z)) << z << "\n" << text(t.lokalliste);
    EXPECT_EQ(t.lokalliste.front(), "{P   0}var end_of_locals:boolean;");
    EXPECT_EQ(t.lokalliste.back(), "{P   0}var begin_of_locals:boolean;");
    EXPECT_FALSE(t.meldung) << t.meldung->text;
  }
}

// Declared names with non-ASCII characters appear mapped in the global list. A dim with upper
// bound 3 is counted as 4 elements under the mapped array name with a ? suffix.
TEST(Generator, DeklarationenMitUmlautenWerdenAbgebildet) {
  const auto t =
      generieren({"var gr\xF6\xDF"
                  "e, h\xF6he$: real;",
                  "dim \xE4[3]"});
  EXPECT_TRUE(hatZeile(t.globalliste,
                       "{P   1}var groe\xDF"
                       "e,hoehe :real;"))
      << text(t.globalliste);
  EXPECT_TRUE(hatZeile(t.globalliste, "{P   2}var ae: array [0..3] of real; "));
  EXPECT_EQ(t.tabelle.anzahlVon("ae?"), 4);
}

TEST(Generator, DimUndVar) {
  // A dim line becomes a var line whose bounds start at 0 when only an upper bound is given, and
  // "of 20" turns into string[20]. Each array gets one declaration named with a ? suffix: a[10]
  // counts 11 and a string array counts 1.
  const auto u = dimUmwandeln("dim a[10],b$[2,0..3],s$[5] of 20;");
  EXPECT_EQ(u.varZeile,
            "var a: array [0..10] of real; b : array [0..2,0..3] of string; s : array [0..5] of "
            "string[20]; ");
  ASSERT_EQ(u.deklarationen.size(), 3u);
  EXPECT_EQ(u.deklarationen[0].name, "a?");
  EXPECT_EQ(u.deklarationen[0].anzahl, 11);
  EXPECT_EQ(u.deklarationen[1].anzahl, 1);
  // Bounds [1..3,0..4] give 3 times 5 = 15 elements, and a bound that is not a number gives 0.
  EXPECT_EQ(dimUmwandeln("dim m[1..3,0..4]").deklarationen[0].anzahl, 15);
  EXPECT_EQ(dimUmwandeln("dim m[n]").deklarationen[0].anzahl, 0);
  // Sizes beyond 32 bits are no table (0), computed without overflow.
  for (const char* zeile :
       {"dim a[2147483647]", "dim a[-2147483648..2147483647]", "dim a[9223372036854775807]",
        "dim a[-9223372036854775807..9223372036854775807]", "dim a[65536,65536]",
        "dim a[-4000000000..4000000000,0..1]"}) {
    // 65536 by 65536 is 2^32 elements, just past 32 bits, so it counts 0 like the single huge
    // ranges.
    EXPECT_EQ(dimUmwandeln(zeile).deklarationen[0].anzahl, 0) << zeile;
  }

  // varDeklarationen reads counts from Pascal var lines with one entry per name: [1..3,0..1] gives
  // 6 and a plain real gives 1. An integer array counts 1, and a non-numeric bound gives 0.
  const auto v = varDeklarationen("var a,b:array [1..3,0..1] of real;");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].name, "b?");
  EXPECT_EQ(v[1].anzahl, 6);
  EXPECT_EQ(varDeklarationen("var c:array [1..3] of integer;")[0].anzahl, 1);
  EXPECT_EQ(varDeklarationen("var c:array [1..n] of real;")[0].anzahl, 0);
  EXPECT_EQ(varDeklarationen("var d:real;")[0].anzahl, 1);
}

TEST(Generator, KoepfeUndReturn) {
  struct Fall {
    const char *kopf, *erwartet, *name;
  };
  // Types are filled in from suffixes: $ gives string, % integer and no suffix real, while a type
  // already written, such as boolean after ?, is kept. A parameter group keeps its shared type
  // only if it was written that way and none of its members has a suffix; otherwise each parameter
  // gets its own type. name receives the function name without suffix and stays empty for
  // procedures.
  const Fall faelle[] = {
      {"function quadrat(x);", "function quadrat(x:real):real;", "quadrat"},
      {"function f$(a$,n%);", "function f$(a$:string;n%:integer):string;", "f"},
      {"function g%;", "function g%:integer;", "g"},
      {"function h?(x):boolean;", "function h?(x:real):boolean;", "h"},
      {"function k:integer;", "function k:integer;", "k"},
      {"procedure p(a,b:real);", "procedure p(a,b:real);", ""},
      {"procedure p(n%,a,b:real);", "procedure p(n%:integer;a:real;b:real);", ""},
      {"procedure p(n%,a,b$,c:real);", "procedure p(n%:integer;a:real;b$:string;c:real);", ""},
      {"procedure p(a,b$,c:real);", "procedure p(a:real;b$:string;c:real);", ""},
      {"procedure p(a,b,c:integer);", "procedure p(a,b,c:integer);", ""},
      {"procedure p(s$,n%,b:real);", "procedure p(s$:string;n%:integer;b:real);", ""},
      {"procedure q(x,y);", "procedure q(x:real;y:real);", ""},
  };
  for (const auto& f : faelle) {
    std::string name;
    EXPECT_EQ(kopfTypisieren(f.kopf, name), f.erwartet) << f.kopf;
    EXPECT_EQ(name, f.name) << f.kopf;
  }
  // A return, with or without brackets, becomes an assignment to the function name, but an
  // identifier that only starts with return is left alone.
  EXPECT_EQ(returnErsetzen("{P   7}return x*x;", "quadrat"), "{P   7}quadrat:= x*x;");
  EXPECT_EQ(returnErsetzen("{P   7}if a then return(1);", "f"), "{P   7}if a then f:=(1);");
  EXPECT_EQ(returnErsetzen("{P   7}returnwert:=1;", "f"), "{P   7}returnwert:=1;");

  // In a full program the function header is typed and its return rewritten, and the function name
  // is not declared as an implicit local.
  const auto t = generieren({"procedure kern;", "begin", "x = quadrat(2)", "end;",
                             "function quadrat(x)", "begin", "return x*x", "end;"});
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{P   5}function quadrat(x:real):real;"))
      << text(t.prozedurliste);
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{P   7}quadrat:= x*x;"));
  EXPECT_FALSE(hatZeile(t.lokalliste, "{P   0}quadrat:real;"));
}

TEST(Generator, RumpfUndProzeduren) {
  // Init lines go into kern_initialisierung tagged PI and output-section lines are tagged PX.
  // Without var.dat, Nullwerte and Startwerte are empty stubs and the global list holds only its
  // marker.
  const auto t = generieren({"x = 1"}, std::nullopt, std::nullopt, {"y = 2"}, {"z = 3"});
  // kern's body: begin, the three initialisation calls, the statements, end
  const Zeilen rumpf = {"{P   1}{Editor-Einstellungen=I1K1S1A1F1}",
                        "{P   1}begin",
                        "{P   0}nullwerte;",
                        "{P   0}startwerte;",
                        "{P   0}kern_initialisierung;",
                        "{P   1}x:=1;",
                        "{P   2}end;"};
  EXPECT_EQ(t.rumpfliste, rumpf) << text(t.rumpfliste);
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{PI  1}procedure kern_initialisierung;"));
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{PI  1}y:=2;"));
  EXPECT_TRUE(hatZeile(t.prozedurliste, "{PX  1}z:=3;"));
  EXPECT_EQ(t.prozedurliste.front(), "PROCEDURE Nullwerte; BEGIN");
  EXPECT_TRUE(hatZeile(t.prozedurliste, "PROCEDURE Startwerte; BEGIN END;"));
  EXPECT_EQ(t.unitliste, "uses WinTypes, WinProcs, WObjects, pqubmes, strings ;");
  EXPECT_EQ(t.globalliste, Zeilen{"{P   0}var begin_of_globals:boolean;"});
}

TEST(Generator, UsesTypeConst) {
  // A uses line appends its unit after the fixed unit list. const and type lines become
  // declarations in the global list, with the spaces around = removed.
  const auto t =
      generieren({"uses crt", "const g = 9.81", "type tv = array[1..3] of real", "x = g"});
  EXPECT_EQ(t.unitliste, "uses WinTypes, WinProcs, WObjects, pqubmes, strings ,crt;");
  EXPECT_TRUE(hatZeile(t.globalliste, "{P   2}const g=9.81;")) << text(t.globalliste);
  EXPECT_TRUE(hatZeile(t.globalliste, "{P   3}type tv=array[1..3] of real;"));
}

TEST(Generator, Ausgabeblock) {
  // The dwk lists a, y and x. y never appears in the program, so ausg_wert is set to 0 and sent in
  // its place. Each field is a real array sized by its variable: a from dim a[10] has 11 elements
  // and a scalar has 1.
  const auto t = generieren({"dim a[10]", "x = 1", "Ausgabe(a, x)"}, dwkMit({"a", "y", "x"}));
  const Zeilen block = {
      "{P   3}begin",
      "{P   0}Kern_Erweiterung;",
      "{P   0}Nachrichten_auswerten (Taste);",
      "{P   0}zuweisung(ausgabe.f1 ,a, sizeof(ausgabe.f1 ), sizeof(a));",
      "{R   0}ausg_wert:=0;",
      "{P   0}zuweisung(ausgabe.f2 ,ausg_wert, sizeof(ausgabe.f2 ), sizeof(ausg_wert));",
      "{P   0}zuweisung(ausgabe.f3 ,x, sizeof(ausgabe.f3 ), sizeof(x));",
      "{$ifdef dt}if not VideoIntervallGesetzt__ then VideoIntervall__ := dt;{$endif}",
      "{P   0}uebergeben;",
      "{P   0}sendmessage(qubra_hwindow, wm_qubra_getdata, 0, 0);",
      "{P   0}IF pgm_ablauf=pl_exit THEN Exit;",
      "{P   3}end;"};
  const auto anfang = std::find(t.rumpfliste.begin(), t.rumpfliste.end(), "{P   3}begin");
  ASSERT_NE(anfang, t.rumpfliste.end()) << text(t.rumpfliste);
  EXPECT_EQ(Zeilen(anfang, anfang + static_cast<std::ptrdiff_t>(block.size())), block);
  EXPECT_EQ(t.feldliste, (Zeilen{"f1 : array[1..    11] of real;", "f2 : array[1..     1] of real;",
                                 "f3 : array[1..     1] of real;"}));
  // feldzeile pads "f" plus the number to at least three characters and right-aligns the size in
  // six, so f100 needs no padding.
  EXPECT_EQ(feldzeile(100, 3), "f100: array[1..     3] of real;");
}

TEST(Generator, AusgabeUnterBedingungBleibtBedingt) {
  // An output statement after a one-line then, or inside a then branch followed by else, is
  // wrapped in begin and end so it stays under its condition. The end before else has no
  // semicolon.
  const auto t = generieren({"n = n + 1", "if n mod 10 = 0 then Ausgabe(x)", "if n > 5 then",
                             "  Ausgabe(x)", "else", "  n = 0"},
                            dwkMit({"x"}));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   2}if n mod 10=0 then ")) << text(t.rumpfliste);
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   2}begin"));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   2}end;"));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   3}if n>5 then"));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   4}begin"));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   4}end"));  // the else follows
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{P   5}else"));
}

TEST(Generator, SelbstdefinierteVariableUndOhneDwk) {
  std::string lang = "e=0.5*masse*geschw*geschw + hoehe*9.81*masse";
  // A dwk entry written as name=expression is sent by assigning that expression to ausg_wert,
  // however long it is. Without a dwk there are no fields and no uebergeben call, but messages are
  // still processed. A dwk whose variables appear in no output statement also yields no fields.
  const auto t = generieren({"Ausgabe(masse)"}, dwkMit({"masse", "v=2*masse", lang}));
  EXPECT_TRUE(hatZeile(t.rumpfliste, "{R   0}ausg_wert:=2*masse;")) << text(t.rumpfliste);
  EXPECT_TRUE(
      hatZeile(t.rumpfliste, "{R   0}ausg_wert:=0.5*masse*geschw*geschw + hoehe*9.81*masse;"));

  const auto ohne = generieren({"Ausgabe(x)"});
  EXPECT_TRUE(ohne.feldliste.empty());
  EXPECT_TRUE(hatZeile(ohne.rumpfliste, "{P   0}Nachrichten_auswerten (Taste);"));
  EXPECT_TRUE(zeilenMit(ohne.rumpfliste, "uebergeben").empty());

  const auto keine = generieren({"x = 1"}, dwkMit({"x"}));
  EXPECT_TRUE(keine.feldliste.empty());
}

TEST(Generator, Startwerte) {
  // In these rows the assigned value is the rightmost filled value column: 9.9 for g, 3 for the
  // second row and sin(1) for a[2]. A row with none filled gets a read at run time instead.
  const Zeilen varDat = {qubtest::startwertzeile("g", "9.81", "", "9.9"), "",
                         qubtest::startwertzeile("h\xF6he", "2", "3", ""),
                         qubtest::startwertzeile("leer", "", "", ""),
                         qubtest::startwertzeile("a[2]", "sin(1)", "", "")};
  const auto t = generieren({"x = g"}, std::nullopt, varDat);
  const auto& p = t.prozedurliste;
  EXPECT_EQ(p[0], "{P   0} PROCEDURE Nullwerte; BEGIN");
  EXPECT_TRUE(hatZeile(p, "{P   0} PROCEDURE Startwerte;"));
  EXPECT_TRUE(hatZeile(p, "const entry_vars=40;"));
  EXPECT_TRUE(hatZeile(p, "if startwerte_einlesen=0 then begin"));
  auto feld = [](std::string s) {
    s.resize(40, ' ');
    return s;
  };
  // Names and values are padded to 40 characters and the row number follows V. The empty line in
  // var.dat is skipped, so the rows are numbered 1 to 4.
  EXPECT_TRUE(hatZeile(p, "{V   1} " + feld("g") + " := " + feld("9.9") + ";")) << text(p);
  // the umlaut is mapped in the assignment as in the declaration
  EXPECT_TRUE(hatZeile(p, "{V   2} hoehe" + std::string(36, ' ') + " := " + feld("3") + ";"))
      << text(p);
  EXPECT_TRUE(zeilenMit(p, "{V   3} leer").size() == 1);  // only the run-time read
  EXPECT_TRUE(hatZeile(p, "{V   3} " + feld("leer") + " :=lese_startwert;"));
  EXPECT_TRUE(hatZeile(p, "{V   4} " + feld("a[2]") + " := " + feld("sin(1)") + ";"));
  EXPECT_TRUE(hatZeile(p, "assign(source,td+'/var.dat');"));
  // close(source); must be followed by end; and END;, and the check first ensures those lines
  // exist.
  const auto close = std::find(p.begin(), p.end(), "close(source);");
  ASSERT_LE(close + 3, p.end());
  EXPECT_EQ(*(close + 1), "end;");
  EXPECT_EQ(*(close + 2), "END;");
  // start-value variables are implicit reals unless declared
  EXPECT_TRUE(hatZeile(t.lokalliste, "{P   0}g,")) << text(t.lokalliste);
  EXPECT_TRUE(hatZeile(t.lokalliste, "{P   0}hoehe,"));
  // var.tmp: the chosen value in "Letzter W."
  ASSERT_TRUE(t.varTmp);
  ASSERT_EQ(t.varTmp->size(), 4u);
  EXPECT_EQ((*t.varTmp)[0], qubtest::startwertzeile("g", "9.81", "9.9", "9.9"));
  EXPECT_EQ((*t.varTmp)[1], qubtest::startwertzeile("h\xF6he", "2", "3", ""));
  EXPECT_EQ((*t.varTmp)[2], qubtest::startwertzeile("leer", "", "", ""));
}

TEST(Generator, FehlerAnDerRichtigenZeile) {
  struct Fall {
    Zeilen programm;
    int zeile;
    const char* meldungsteil;
  };
  // Errors in the program are reported in section ' ' with the program line. An unclosed bracket,
  // a stray or mismatched closing bracket and an open string are errors, while a bracket closed on
  // the next line is not. Overlong output names are reported but slider arguments are not, and an
  // output array with non-numeric bounds is an error.
  const Fall faelle[] = {
      {{"x = 1", "y = (a + b", "z = 2"}, 2, "nicht wieder geschlossen"},
      {{"x = 1", "y = a + b)", "z = 2"}, 2, "fehlt die öffnende"},
      {{"y = a[1)"}, 1, "fehlt die öffnende"},
      {{"x = 1", "s$ = 'abc", "z = 2"}, 2, "Zeichenkette"},
      {{"x = 1", "y = sin(x +", "  2)", "z = 2"}, 0, nullptr},  // a statement over two lines
      {{"x = 1", "Ausgabe(geschwindigkeit_am_anfang, x)"},
       2,
       "\"geschwindigkeit_am_anfang\" ist zu lang"},
      {{"v = schieber(geschwindigkeit_am_anfang)"}, 0, nullptr},  // numbered by its first 20
      {{"dim a[n]", "Ausgabe(a)"}, 2, "\"a\" sind keine Zahlen"},
  };
  for (const auto& f : faelle) {
    const auto t = generieren(f.programm, dwkMit({"a", "x"}));
    if (!f.meldungsteil) {
      EXPECT_FALSE(t.meldung) << t.meldung->text;
      continue;
    }
    ASSERT_TRUE(t.meldung) << f.meldungsteil;
    EXPECT_EQ(t.meldung->ort.abschnitt, ' ');
    EXPECT_EQ(t.meldung->ort.nummer, f.zeile) << t.meldung->text;
    EXPECT_NE(t.meldung->text.find(f.meldungsteil), std::string::npos) << t.meldung->text;
  }
}

TEST(Generator, FehlerInDerErweiterung) {
  const auto t =
      generieren({"x = 1"}, dwkMit({"x"}), std::nullopt, {"a = 1", "b = (a"}, {"", "", "c = 'x"});
  ASSERT_TRUE(t.meldung);
  EXPECT_EQ(t.meldung->ort.abschnitt, 'I');
  EXPECT_EQ(t.meldung->ort.nummer, 2);
  const auto u = generieren({"x = 1"}, dwkMit({"x"}), std::nullopt, {}, {"", "", "c = 'x"});
  ASSERT_TRUE(u.meldung);
  EXPECT_EQ(u.meldung->ort.abschnitt, 'X');
  EXPECT_EQ(u.meldung->ort.nummer, 3);
}

TEST(Generator, HoechstensFuenfhundertVariablen) {
  Zeilen programm;
  for (int i = 1; i <= 500; ++i)
    programm.push_back(kette({"v", std::to_string(i), " = ", std::to_string(i)}));
  for (int i = 0; i < 300; ++i) programm.push_back("v7 = v7 + 1");  // repeated names do not count
  EXPECT_FALSE(generieren(programm).meldung);
  programm.push_back("w = 1");
  const auto t = generieren(programm);
  ASSERT_TRUE(t.meldung);
  EXPECT_EQ(t.meldung->ort.nummer, 801);
  EXPECT_NE(t.meldung->text.find("\"w\""), std::string::npos) << t.meldung->text;
}

TEST(Generator, Elementbefehle) {
  // Works in place on generated lines. A call naming several elements becomes a begin/end block
  // with one underscored call per element, keeping the line's tag. A call inside an if is split
  // out the same way, procedure declarations are left alone, and success returns no message.
  Zeilen p = {"{P   4}element_sichtbar('ball','pfeil',s);", "{P   5}x:=1;",
              "procedure element_sichtbar_(n: string; w: real);",
              "{PX  2}if a then element_linienfarbe('a', frot) else y:=2;"};
  EXPECT_FALSE(elementbefehleErweitern(p));
  const Zeilen erwartet = {"{P   4}",
                           "{P   4}begin",
                           "{P   4}element_sichtbar_('ball',s);",
                           "{P   4}element_sichtbar_('pfeil',s);",
                           "{P   4}end",
                           "{P   4};",
                           "{P   5}x:=1;",
                           "procedure element_sichtbar_(n: string; w: real);",
                           "{PX  2}if a then ",
                           "{PX  2}begin",
                           "{PX  2}element_linienfarbe_('a',frot);",
                           "{PX  2}end",
                           "{PX  2} else y:=2;"};
  EXPECT_EQ(p, erwartet) << text(p);

  // A non-string first argument, a missing comma, an unquoted name, an unclosed list or an empty
  // argument each return a message at the line taken from the tag, 9.
  for (const char* falsch : {"{P   9}element_sichtbar(1);", "{P   9}element_sichtbar('a' 1);",
                             "{P   9}element_sichtbar(a, 1);", "{P   9}element_sichtbar('a', 1;",
                             "{P   9}video_frame(,3);"}) {
    Zeilen z = {"{P   1}x:=1;", falsch};
    const auto m = elementbefehleErweitern(z);
    ASSERT_TRUE(m) << falsch;
    EXPECT_EQ(m->ort.nummer, 9);
    EXPECT_NE(m->text.find("ist fehlerhaft."), std::string::npos);
  }
  // The message names the command in its display spelling, with its parameter pattern.
  Zeilen z = {"{P   9}element_fuellfarbe(1);"};
  EXPECT_EQ(elementbefehleErweitern(z)->text,
            "Die Parameterliste für den Befehl Element_FuellFarbe('', ..., Farbe) ist fehlerhaft.");
}

// Template with one marker line per section, so the order of the written kern.pas can be checked
// line by line.
class Testvorlage2 : public qubtest::Testvorlage {
 public:
  Zeilen vorDemAusgabesatz() const override { return {"<vor>"}; }
  Zeilen nachDemAusgabesatz() const override { return {"<nach>"}; }
  Zeilen bibliothek() const override { return {"<bib>"}; }
  Zeilen methodenBisKern() const override { return {"<methoden>"}; }
  Zeilen rest() const override { return {"<rest>"}; }
};

TEST(Generator, KernPasUndDateien) {
  // Lays out a run directory: the program as temp.pkp with CRLF lines, a dwk, a var.dat, and stale
  // t.err and kern.exe. KernprogrammVorverarbeiten then prepares the input from these files.
  const std::string temp = qubtest::makeTempDir("qubtemp");
  qubtest::writeFile(temp + "/temp.pkp", "dt = 0.1\r\nelement_sichtbar('a', 1)\r\nAusgabe(dt)\r\n");
  qubtest::writeFile(temp + "/temp.dwk", text(dwkMit({"dt"})));
  qubtest::writeFile(temp + "/Var.dat", qubtest::startwertzeile("k", "1", "", "") + "\r\n");
  qubtest::writeFile(temp + "/t.err", "alt");
  qubtest::writeFile(temp + "/kern.exe", "alt");
  KernprogrammVorverarbeiten(temp, std::nullopt, StandardSchalterzeile);

  Testvorlage2 vorlage;
  Generatorumgebung u;
  u.tempverzeichnis = temp;
  u.vorlage = &vorlage;
  int gestartet = 0;
  std::vector<Meldung> meldungen;
  u.compilerStarten = [&] {
    ++gestartet;
    return true;
  };
  u.meldungZeigen = [&](const Meldung& m) { meldungen.push_back(m); };

  // With the flag false nothing is compiled and kern.pas is not written. The stale t.err is still
  // removed, and kernarry.inc and var.dat are written, with var.dat's third column taking the
  // chosen value 1; no var.tmp is left.
  EXPECT_FALSE(KernprogrammUmsetzen(u, false));
  EXPECT_EQ(gestartet, 0);
  EXPECT_FALSE(zeilenLesen(temp + "/kern.pas"));
  EXPECT_FALSE(zeilenLesen(temp + "/t.err"));
  EXPECT_EQ(*zeilenLesen(temp + "/kernarry.inc"), Zeilen{"f1 : array[1..     1] of real;"});
  EXPECT_EQ(*zeilenLesen(temp + "/var.dat"), Zeilen{qubtest::startwertzeile("k", "1", "1", "")});
  EXPECT_FALSE(zeilenLesen(temp + "/var.tmp"));

  // With the flag true, kern.pas is written in template order and the stale kern.exe is removed.
  // The order is: the dt define, header, units, the sections around the field list, globals,
  // library, methods, procedure kern, and the template rest last. The compiler then starts once.
  EXPECT_TRUE(KernprogrammUmsetzen(u, true));
  EXPECT_EQ(gestartet, 1);
  EXPECT_TRUE(meldungen.empty());
  EXPECT_FALSE(zeilenLesen(temp + "/kern.exe"));
  const auto kern = *zeilenLesen(temp + "/kern.pas");
  ASSERT_GE(kern.size(), 10u);
  EXPECT_EQ(kern[0], "{$define dt}");
  EXPECT_EQ(kern[1], "{$n+}program Kernprogramm;");
  EXPECT_EQ(kern[2], "uses WinTypes, WinProcs, WObjects, pqubmes, strings ;");
  EXPECT_EQ(kern[3], "<vor>");
  EXPECT_EQ(kern[4], "f1 : array[1..     1] of real;");
  EXPECT_EQ(kern[5], "<nach>");
  EXPECT_EQ(kern[6], "{P   0}var begin_of_globals:boolean;");
  EXPECT_EQ(kern[7], "<bib>");
  EXPECT_EQ(kern[8], "<methoden>");
  EXPECT_EQ(kern[9], "{P   0}procedure kern;");
  EXPECT_EQ(kern.back(), "<rest>");
  EXPECT_TRUE(hatZeile(kern, "{P   2}element_sichtbar_('a',1);"));

  // A malformed element command: message at its line, kern.pas still written, no compile.
  qubtest::writeFile(temp + "/temp.pkp", "x = 1\r\nelement_sichtbar(1)\r\n");
  KernprogrammVorverarbeiten(temp, std::nullopt, StandardSchalterzeile);
  u.genaueFehlerbehandlung = true;
  EXPECT_FALSE(KernprogrammUmsetzen(u, true));
  EXPECT_EQ(gestartet, 1);
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0].ort.nummer, 2);
  EXPECT_EQ((*zeilenLesen(temp + "/kern.pas"))[0], "program Kernprogramm;");

  // The compiler does not start: false.
  qubtest::writeFile(temp + "/temp.pkp", "x = 1\r\n");
  KernprogrammVorverarbeiten(temp, std::nullopt, StandardSchalterzeile);
  u.compilerStarten = [] { return false; };
  EXPECT_FALSE(KernprogrammUmsetzen(u, true));
}

// The output variables of a run count each argument of the output statements once, or the
// variables of temp.dw2 when they are more; the rows of "values" keep the record's fields.
TEST(Generator, AusgabevariablenZaehlen) {
  std::string ausgabe300 = "Ausgabe(";
  for (int i = 1; i <= 300; ++i) ausgabe300 += (i > 1 ? ", v" : "v") + std::to_string(i);
  ausgabe300 += ")";
  struct Fall {
    const char* was;
    Zeilen programm;
    Zeilen dw2;
    int anzahl, felder;
  };
  const Fall faelle[] = {
      {"nothing", {}, {}, 0, 0},
      {"two output statements", {"Ausgabe(x, y, z)", "Ausgabe(x, y, z)"}, {"x", "y", "z"}, 3, 3},
      {"statements naming different variables", {"Ausgabe(x, y)", "Ausgabe(y, z, w)"}, {"x"}, 4, 1},
      {"more variables in temp.dw2", {"Ausgabe(x)"}, {"x", "y", "z=x*2"}, 3, 3},
      {"subscripts are no arguments", {"dim a[2,2]", "Ausgabe(a[1,2], x)"}, {"a", "x"}, 2, 2},
      {"elements of one array", {"dim a[2,2]", "Ausgabe(a[1,2], a[2,1], A[1,1])"}, {"a"}, 1, 1},
      {"300 output variables three times", {ausgabe300, ausgabe300, ausgabe300}, {"v1"}, 300, 1},
      {"300 output variables", {ausgabe300}, {"v1", "v2"}, 300, 2},
  };
  // Each case gets a fresh directory, and a case without program or dw2 writes no such file.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string temp = qubtest::makeTempDir("qubtemp");
    if (!f.programm.empty()) qubtest::writeFile(temp + "/temp.pwk", text(pwkAus(f.programm)));
    if (!f.dw2.empty()) qubtest::writeFile(temp + "/temp.dw2", text(dwkMit(f.dw2)));
    // The count is the larger of the distinct output arguments and the dw2 entries. Array elements
    // count once under their array name, whatever the letter case, and repeated statements add
    // nothing; the field count follows the dw2 entries alone.
    EXPECT_EQ(AusgabevariablenZaehlen(temp), f.anzahl);
    EXPECT_EQ(Ausgabefelder(temp), f.felder);
  }
  // Both statements send the one record of three fields.
  const auto t = generieren({"Ausgabe(x, y, z)", "Ausgabe(x, y, z)"}, dwkMit({"x", "y", "z"}));
  EXPECT_EQ(t.feldliste.size(), 3u);
}

}  // namespace
}  // namespace qubra::coreprogram
