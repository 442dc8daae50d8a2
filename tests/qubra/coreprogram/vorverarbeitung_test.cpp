#include "qubra/coreprogram/vorverarbeitung.h"

#include <gtest/gtest.h>

#include "qubra/coreprogram/zeilenmarke.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra::coreprogram {
namespace {

using qubtest::hatZeile;
using qubtest::pwkAus;
using qubtest::zeilenMit;

TEST(Vorverarbeitung, ProgrammOhneKopfBekommtDieHuelle) {
  const auto pwk = pwkAus({"x = 1"});
  // Without a head of its own, the program is framed by the switch line, "procedure kern;" and
  // "begin", all numbered 1. It is closed by "end;" numbered one past the last program line, here
  // 2.
  ASSERT_GE(pwk.size(), 4u);
  EXPECT_EQ(pwk[0], StandardSchalterzeile);
  EXPECT_EQ(pwk[1], "{P   1}procedure kern;");
  EXPECT_EQ(pwk[2], "{P   1}begin");  // the wrapper's "begin;" loses its ";"
  EXPECT_EQ(pwk[3], "{P   1}x:=1;");
  EXPECT_EQ(pwk[4], "{P   2}end;");
}

TEST(Vorverarbeitung, EigenerKopfBekommtKeineHuelle) {
  // A program that starts with its own head keeps its lines as written, each numbered by its
  // source line, and no second frame is added.
  const auto pwk = pwkAus({"procedure kern;", "begin", "x = 1", "end;"});
  EXPECT_EQ(pwk[1], "{P   1}procedure kern;");
  EXPECT_EQ(pwk[2], "{P   2}begin");
  EXPECT_EQ(pwk[3], "{P   3}x:=1;");
  EXPECT_EQ(pwk[4], "{P   4}end;");
}

TEST(Vorverarbeitung, TabelleDerFaelle) {
  struct Fall {
    Zeilen programm;
    Zeilen erwartet;  // lines that must be in temp.pwk
  };
  // The cases show several behaviours. Statements sharing a line split into lines with the same
  // number, and each declaration after "var" gets its own "var". Text is lowered, string contents
  // included, while bytes outside ASCII pass unchanged. A for counter gains "%", a missing ";" is
  // added, and comments and tabs vanish.
  const Fall faelle[] = {
      {{"", "", "", "", "x=1; y = 2 {Kommentar}"}, {"{P   5}x:=1;", "{P   5}y:=2;"}},
      {{"var a:real; b:integer;"}, {"{P   1}var a:real;", "{P   1}var b:integer;"}},
      {{"Writeln('Hallo')"}, {"{P   1}writeln('hallo');"}},
      {{"  if x = 1 then", "    y = 2", "  else", "    y = 3"},
       {"{P   1}if x=1 then", "{P   2}y:=2", "{P   3}else", "{P   4}y:=3;"}},
      {{"for i = 1 to 10 do", "  s = s + i"}, {"{P   1}for i%:=1 to 10 do", "{P   2}s:=s+i;"}},
      {{"x = 1 (* alt *)", "// nur Kommentar", "y = 2"}, {"{P   1}x:=1;", "{P   3}y:=2;"}},
      {{"\tx\t=\t1"}, {"{P   1}x:=1;"}},
      {{"H\xF6he = 5"}, {"{P   1}h\xF6he:=5;"}},
      {{"dim \xE4[3]", "if a then \xFC = 1"}, {"{P   1}dim \xE4[3];", "{P   2}if a then \xFC:=1;"}},
      {{"var v : array [1..3] of real"}, {"{P   1}var v:array [1..3] of real;"}},
  };
  for (const auto& f : faelle) {
    const auto pwk = pwkAus(f.programm);
    for (const auto& e : f.erwartet)
      EXPECT_TRUE(hatZeile(pwk, e)) << e << "\n" << qubtest::text(pwk);
  }
}

TEST(Vorverarbeitung, LangeZeilenUndOffeneKommentare) {
  std::string summe = "summe = a0";
  std::string erwartet = "{P   1}summe:=a0";
  // The 80-term sum is far over 400 characters and must come out whole.
  for (int i = 1; i < 80; ++i) {
    summe += " + a" + std::to_string(i);
    erwartet += "+a" + std::to_string(i);
  }
  erwartet += ";";
  ASSERT_GT(summe.size(), 400u);
  // nothing is cut at 255 characters
  const auto pwk = pwkAus({summe, "x = 1 { Kommentar ohne Ende", "(* auch ohne", "y = 2"});
  EXPECT_TRUE(hatZeile(pwk, erwartet));
  EXPECT_TRUE(hatZeile(pwk, "{P   2}x:=1;"));
  EXPECT_TRUE(hatZeile(pwk, "{P   4}y:=2;"));
  EXPECT_TRUE(zeilenMit(pwk, "{P   3}").empty());
}

TEST(Vorverarbeitung, AusgabeDerErweiterungGehtInDieAusgabeDesProgramms) {
  const auto pwk =
      pwkAus({"Ausgabe(x)"}, {"Ausgabe(a)", "b = 1"}, {"w = 2*v; Ausgabe(v, w) ; z = 1"});
  EXPECT_TRUE(hatZeile(pwk, "{P   1}ausgabe(x,v,w);")) << qubtest::text(pwk);
  EXPECT_TRUE(hatZeile(pwk, "{PX  1}w:=2*v;"));
  EXPECT_TRUE(hatZeile(pwk, "{PX  1}z:=1;"));
  EXPECT_TRUE(zeilenMit(pwk, "ausgabe(a").empty());
  EXPECT_TRUE(hatZeile(pwk, "{PI  2}b:=1;"));
}

TEST(Vorverarbeitung, NamenMitAusgabeImWortSindKeineAusgabe) {
  // ausgabewert and ausgabezahl only contain the word, so they are neither merged nor removed.
  const auto pwk = pwkAus({"Ausgabe(x)", "ausgabewert = sqrt(x)"}, {}, {"ausgabezahl = sin(y)"});
  EXPECT_TRUE(hatZeile(pwk, "{P   1}ausgabe(x);")) << qubtest::text(pwk);
  EXPECT_TRUE(hatZeile(pwk, "{P   2}ausgabewert:=sqrt(x);"));
  EXPECT_TRUE(hatZeile(pwk, "{PX  1}ausgabezahl:=sin(y);"));
}

TEST(Vorverarbeitung, LeereErweiterungenGebenBeideProzeduren) {
  // With no text anywhere, both extension procedures are still written with an empty begin and
  // end, all under number 1.
  const auto pwk = pwkAus({});
  EXPECT_TRUE(hatZeile(pwk, "{PI  1}procedure kern_initialisierung;"));
  EXPECT_TRUE(hatZeile(pwk, "{PI  1}begin"));
  EXPECT_TRUE(hatZeile(pwk, "{PI  1}end;"));
  EXPECT_TRUE(hatZeile(pwk, "{PX  1}procedure kern_erweiterung;"));
  EXPECT_TRUE(hatZeile(pwk, "{PX  1}end;"));
  // the program without text: kern's wrapper only
  EXPECT_TRUE(hatZeile(pwk, "{P   1}procedure kern;"));
  EXPECT_TRUE(hatZeile(pwk, "{P   1}end;"));
}

TEST(Vorverarbeitung, ErweiterungMitEigenemKopf) {
  const auto pwk = pwkAus({}, {"procedure kern_initialisierung;", "begin", "a = 1", "end;"});
  EXPECT_TRUE(hatZeile(pwk, "{PI  1}procedure kern_initialisierung;"));
  EXPECT_TRUE(hatZeile(pwk, "{PI  3}a:=1;")) << qubtest::text(pwk);
}

TEST(Vorverarbeitung, Schiebernummern) {
  // One table serves schieber, schalter and taster alike. A single name argument gets its slot
  // number written before it in braces, and a repeated name reuses its slot. The table is indexed
  // from 0, so slot 1 is t[0]. A space before "(" is dropped, while a longer word, two arguments
  // or an empty argument leave the line unchanged.
  Schiebernamen t;
  EXPECT_EQ(SchiebernummerEinsetzen("schieber(h)", t), "schieber(1{h})");
  EXPECT_EQ(SchiebernummerEinsetzen("v:=schieber(g)*2;", t), "v:=schieber(2{g})*2;");
  EXPECT_EQ(SchiebernummerEinsetzen("w:=schieber(h);", t), "w:=schieber(1{h});");
  EXPECT_EQ(SchiebernummerEinsetzen("if schalter(s)=1 then", t), "if schalter(3{s})=1 then");
  EXPECT_EQ(SchiebernummerEinsetzen("k:=taster(k);", t), "k:=taster(4{k});");
  EXPECT_EQ(SchiebernummerEinsetzen("x:=meinschieber(1);", t), "x:=meinschieber(1);");
  EXPECT_EQ(SchiebernummerEinsetzen("x:=schieber (q);", t), "x:=schieber(5{q});");
  EXPECT_EQ(SchiebernummerEinsetzen("x:=schieber(a,b);", t), "x:=schieber(a,b);");
  EXPECT_EQ(SchiebernummerEinsetzen("x:=schieberwert;", t), "x:=schieberwert;");
  EXPECT_EQ(SchiebernummerEinsetzen("x:=schieber();", t), "x:=schieber();");
  EXPECT_EQ(t[0], "h");
  EXPECT_EQ(t[4], "q");
  EXPECT_TRUE(t[5].empty());
}

// A name over 20 characters is cut to 20 and numbered; names alike in their first 20 share the
// slot, and a second argument beyond the cut still keeps the call as it is.
TEST(Vorverarbeitung, LangerSchiebernameWirdGekuerzt) {
  Schiebernamen t;
  EXPECT_EQ(SchiebernummerEinsetzen("x:=schieber( geschwindigkeit_anfang_1 );", t),
            "x:=schieber(1{geschwindigkeit_anfa});");
  EXPECT_EQ(SchiebernummerEinsetzen("y:=taster(geschwindigkeit_anfang_2)*2;", t),
            "y:=taster(1{geschwindigkeit_anfa})*2;");
  EXPECT_EQ(SchiebernummerEinsetzen("z:=schalter(s);", t), "z:=schalter(2{s});");
  const std::string zwei = "x:=schieber(geschwindigkeit_anfang_1,b);";
  EXPECT_EQ(SchiebernummerEinsetzen(zwei, t), zwei);
  EXPECT_EQ(t[0], "geschwindigkeit_anfa");
  EXPECT_TRUE(t[2].empty());
}

TEST(Vorverarbeitung, EinundzwanzigsterSchiebernameBleibtUnveraendert) {
  Zeilen programm;
  for (int i = 1; i <= 21; ++i)
    programm.push_back(kette({"v", std::to_string(i), " = schieber(s", std::to_string(i), ")"}));
  programm.push_back("w = schieber(s3)");
  const auto ergebnis = kernprogrammVorverarbeiten({programm, {}, {}}, StandardSchalterzeile);
  EXPECT_TRUE(hatZeile(ergebnis.pwk, "{P  20}v20:=schieber(20{s20});"));
  EXPECT_TRUE(hatZeile(ergebnis.pwk, "{P  21}v21:=schieber(s21);"));
  EXPECT_TRUE(hatZeile(ergebnis.pwk, "{P  22}w:=schieber(3{s3});"));
  EXPECT_EQ(ergebnis.schieber[19], "s20");
}

TEST(Vorverarbeitung, ZeilenUeber999BehaltenIhreNummer) {
  Zeilen programm(1500, "");
  programm[0] = "x = 0";
  programm[1233] = "x = x + 1";
  programm[1499] = "y = 2";
  const auto pwk = pwkAus(programm, {}, {"", "z = 3"});
  const auto x = zeilenMit(pwk, "x:=x+1;");
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(zeilenmarkeLesen(x[0])->nummer, 1234);
  EXPECT_EQ(x[0].substr(MarkenLaenge), "x:=x+1;");
  EXPECT_EQ(zeilenmarkeLesen(zeilenMit(pwk, "y:=2;")[0])->nummer, 1500);
  const auto z = zeilenMit(pwk, "z:=3;");
  EXPECT_EQ(zeilenmarkeLesen(z[0])->abschnitt, 'X');
  EXPECT_EQ(zeilenmarkeLesen(z[0])->nummer, 2);
}

TEST(Vorverarbeitung, SchalterzeileUndDateien) {
  // The five switches are written in the order I, K, S, A, F. schalterzeileAus takes the first
  // line of an existing pwk and falls back to StandardSchalterzeile when there is none.
  EXPECT_EQ(schalterzeile({1, 0, 1, 1, 0}), "{P   1}{Editor-Einstellungen=I1K0S1A1F0}");
  EXPECT_EQ(schalterzeileAus({"{P   1}{Editor-Einstellungen=I0K0S0A0F0}", "{P   1}x:=1;"}),
            "{P   1}{Editor-Einstellungen=I0K0S0A0F0}");
  EXPECT_EQ(schalterzeileAus({}), StandardSchalterzeile);

  const std::string temp = qubtest::makeTempDir("qubtemp");
  // temp.pkp holds the program and TEMPXA.PKP the extension, both with CRLF line ends; the
  // extension's Ausgabe(h) ends up in the program's call.
  qubtest::writeFile(temp + "/temp.pkp", "x = schieber(h)\r\nAusgabe(x)\r\n");
  qubtest::writeFile(temp + "/TEMPXA.PKP", "Ausgabe(h)\r\n");
  int folge = 0;
  // Given switches, the first line is built from them. The callback runs once, and the returned
  // slider names come from the program's calls.
  const auto namen =
      KernprogrammVorverarbeiten(temp, Editorschalter{1, 1, 1, 1, 0}, "", [&] { ++folge; });
  EXPECT_EQ(folge, 1);
  EXPECT_EQ(namen[0], "h");
  const auto pwk = zeilenLesen(temp + "/temp.pwk");
  ASSERT_TRUE(pwk);
  EXPECT_EQ((*pwk)[0], "{P   1}{Editor-Einstellungen=I1K1S1A1F0}");
  EXPECT_TRUE(hatZeile(*pwk, "{P   1}x:=schieber(1{h});"));
  EXPECT_TRUE(hatZeile(*pwk, "{P   2}ausgabe(x,h);"));
  // Without switches the given first line is written.
  KernprogrammVorverarbeiten(temp, std::nullopt, "{P   1}{Editor-Einstellungen=I0K0S0A0F0}");
  EXPECT_EQ((*zeilenLesen(temp + "/temp.pwk"))[0], "{P   1}{Editor-Einstellungen=I0K0S0A0F0}");
}

}  // namespace
}  // namespace qubra::coreprogram
