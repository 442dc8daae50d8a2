/*
 * Checks the editor's line checks. ZeileSyntaxPruefen reports problems within one line.
 * TStrukturpruefung follows nesting across lines on a bounded stack. ZeileEinruecken derives
 * indentation from the line before. ZeileAbschliessen and TextUeberpruefen apply the checks and
 * repairs chosen by the five editor switches to one line or a whole text. schalterAusPwk reads the
 * switches back from a pwk, and EditormeldungLesen parses and removes editor.msg.
 */
#include "qubra/coreprogram/zeilenpruefung.h"

#include <gtest/gtest.h>

#include "qubra/coreprogram/textzeilen.h"
#include "tests/support/testenv.h"

namespace qubra::coreprogram {
namespace {

// The messages ZeileSyntaxPruefen returns; when several apply they are joined in this order.
constexpr const char* kSyntax = "Fehler im Syntax! ";
constexpr const char* kKlammer = "Klammer nicht korrekt! ";
constexpr const char* kString = "Stringausdruck nicht korrekt!";

TEST(Zeilenpruefung, ZeileSyntaxPruefen) {
  // An empty message means the line passes. 255 characters are allowed, and one more gives
  // ZeileZuLangText.
  struct Fall {
    std::string zeile;
    std::string meldung;
  } const faelle[] = {
      {"x := a + b", ""},
      {"while", kSyntax},
      {"until", kSyntax},
      {"x := a or", kSyntax},
      {"x := a xor", ""},  // a letter before "or|" excuses it
      {"x := band", ""},
      {"x := b and", kSyntax},
      {"if then x := 1", kSyntax},
      {"x := ()", kSyntax},
      {"y := a; while", kSyntax},  // each piece between ";" framed on its own
      {"x := (a + b", kKlammer},
      {"x := a) + (b", kKlammer},  // a ")" with none open spoils the round brackets
      {"x := a[1]]", kKlammer},
      {"s := 'abc", kString},
      {"s := 'it''s'", ""},
      {"x := 1 { ( ' }", ""},  // comments do not count
      {"x := () + (a + 'b", std::string(kSyntax) + kKlammer + kString},
      {std::string(255, 'a'), ""},
      {std::string(256, 'a'), ZeileZuLangText},
  };
  for (const auto& f : faelle) EXPECT_EQ(ZeileSyntaxPruefen(f.zeile), f.meldung) << f.zeile;
}

// Each case: lines checked one after the other on a fresh stack; the message of the first line
// that fails (empty when all pass).
TEST(Zeilenpruefung, ZeileKontrollieren) {
  // Endmarke is fed as a last line so the checker reports any structure still open.
  const std::string ende = TStrukturpruefung::Endmarke;
  struct Fall {
    std::vector<std::string> zeilen;
    std::string meldung;
  } const faelle[] = {
      {{"if x = 1 then", ende}, "Programm unvollständig"},
      {{"mein_end := 1"}, "end ohne begin/case"},
      {{"end;"}, "end ohne begin/case"},
      {{"writeln(a:5:2)"}, "':' außerhalb Case-Liste"},
      {{"begin", "if a then b := 1 else c := 2;", "end;", ende}, ""},
      {{"for i := 1 to 10 do", "x := x + i;", ende}, ""},
      {{"for i := 10 downto 1 do begin", "end;", ende}, ""},
      {{"while a do x := 1;", ende}, ""},
      {{"repeat", "x := x + 1", "until x > 5;", ende}, ""},
      {{"case n of", "1: x := 1;", "2: x := 2;", "else x := 3;", "end;", ende}, ""},
      {{"var a, b: real;", ende}, ""},
      {{"var f: array[1..3] of real;", ende}, ""},
      {{"x := f(a, b);", ende}, ""},
      {{"if a then x := 1;", "end;"}, "end ohne begin/case"},  // ";" ends an if without else
      {{"x := a, b"}, "',' außerhalb Argumentliste"},
      {{"then"}, "then ohne if"},
      {{"else"}, "else ohne then"},
      {{"x to"}, "to/downto ohne for"},
      {{"do"}, "do ohne for/while"},
      {{"until a"}, "until ohne repeat"},
      {{"of"}, "of ohne case"},
      {{")"}, ") ohne ("},
      {{"(]"}, "] ohne ["},
      {{"x := (if a"}, "Unzulässige Struktur innerhalb Ausdruck"},
      {{"begin", ende}, "Programm unvollständig"},
      {{"{begin} (* begin *) // begin", ende}, ""},
  };
  for (const auto& f : faelle) {
    TStrukturpruefung p;
    std::string meldung;
    for (const auto& z : f.zeilen) {
      meldung = p.ZeileKontrollieren(z);
      if (!meldung.empty()) break;
    }
    EXPECT_EQ(meldung, f.meldung) << ::testing::PrintToString(f.zeilen);
  }
}

TEST(Zeilenpruefung, StrukturstapelHatGrenzeUndLaesstSichLeeren) {
  // Stapelgroesse openings fill the stack exactly, and one more fails with "Struktur zu komplex".
  // Zuruecksetzen empties the stack, so the end mark then passes.
  TStrukturpruefung p;
  std::string zeile;
  for (std::size_t i = 0; i < TStrukturpruefung::Stapelgroesse; ++i) zeile += "begin ";
  EXPECT_EQ(p.ZeileKontrollieren(zeile), "");
  EXPECT_EQ(p.Tiefe(), TStrukturpruefung::Stapelgroesse);
  EXPECT_EQ(p.ZeileKontrollieren("repeat"), "Struktur zu komplex");
  p.Zuruecksetzen();
  EXPECT_EQ(p.Tiefe(), 0u);
  EXPECT_EQ(p.ZeileKontrollieren(TStrukturpruefung::Endmarke), "");
}

TEST(Zeilenpruefung, ZeileEinruecken) {
  // Indentation steps in by two after begin, repeat or case and back by two for end or until.
  // After a line ending in an operator, "and" or "or", the next line goes seven further in. Since
  // normal steps are even, an odd indent marks a continuation whose next line drops back by seven,
  // so 9 spaces give 2.
  struct Fall {
    const char* zeile;
    const char* vorige;
    const char* erwartet;
  } const faelle[] = {
      {"x := 1", "", "x := 1"},
      {"  x := 1", "{nur Kommentar}", "  x := 1"},  // nothing before it: unchanged
      {"x := 1", "  begin", "    x := 1"},
      {"end;", "    x := 1;", "  end;"},
      {"y := 2", "x := a +", "       y := 2"},
      {"z := 3", "       y := 2;", "z := 3"},  // an odd indent is a continuation
      {"x", "         x := 1;", "  x"},
      {"x", "a := b and", "       x"},
      {"x", "a := (b)or", "       x"},
      {"or b", "  if a", "         or b"},  // a continuing line itself
      {"   x := 1", "repeat", "  x := 1"},
      {"until x > 1;", "    x := 1;", "  until x > 1;"},
      {"begin end;", "  x := 1;", "  begin end;"},
      {"x := 1", "  begin x := 2; end;", "  x := 1"},
      {"x", "case n of", "  x"},
      {"x", "until(a)", "x"},
      {"end;", "x := 1;", "end;"},  // never below 0
  };
  for (const auto& f : faelle)
    EXPECT_EQ(ZeileEinruecken(f.zeile, f.vorige), f.erwartet) << f.vorige << " / " << f.zeile;
}

TEST(Zeilenpruefung, ZeileAbschliessen) {
  const Editorschalter alle{1, 1, 1, 1, 1}, keine{0, 0, 0, 0, 0};
  // Switches off: nothing changes, nothing is checked.
  auto r = ZeileAbschliessen("while", "", "", keine);
  EXPECT_EQ(r.zeile, "while");
  EXPECT_TRUE(r.meldung.empty());
  EXPECT_FALSE(r.geaendert);
  // Indentation after the line before, the assignment repaired.
  r = ZeileAbschliessen("x = 1", "  begin", "", Editorschalter{1, 0, 0, 1, 0});
  EXPECT_EQ(r.zeile, "    x := 1");
  EXPECT_TRUE(r.geaendert);
  r = ZeileAbschliessen("x := (a", "", "", alle);
  EXPECT_EQ(r.meldung, kKlammer);
  // An overlong line, or one the repairs would make overlong, stays as typed and is reported.
  const std::string lang = std::string(300, 'a');
  r = ZeileAbschliessen(lang, "  begin", "", alle);
  EXPECT_EQ(r.zeile, lang);
  EXPECT_EQ(r.meldung, ZeileZuLangText);
  // "x = " plus 251 letters is exactly 255 characters. The A repair would make it 256, so the line
  // is kept as typed.
  const std::string knapp = "x = " + std::string(251, 'a');
  r = ZeileAbschliessen(knapp, "", "", Editorschalter{0, 0, 1, 1, 0});
  EXPECT_EQ(r.zeile, knapp);
  EXPECT_EQ(r.meldung, ZeileZuLangText);
  EXPECT_FALSE(r.geaendert);
  r = ZeileAbschliessen(knapp, "", "", Editorschalter{0, 0, 0, 1, 0});
  EXPECT_EQ(r.zeile, knapp);  // without S nothing is said
  EXPECT_TRUE(r.meldung.empty());
}

TEST(Zeilenpruefung, TextUeberpruefen) {
  const Editorschalter alle{1, 1, 1, 1, 1}, keine{0, 0, 0, 0, 0}, nurS{0, 0, 1, 0, 0};
  const std::string lang(300, 'a');
  // Each case gives switches, expected lines, message and the 0-based index of the failing line.
  // On an error the lines from that one on stay as typed, while those before are repaired. A
  // structure still open at the end is reported one past the last line.
  struct Fall {
    const char* name;
    Zeilen zeilen;
    Editorschalter schalter;
    Zeilen erwartet;
    std::string meldung;
    std::size_t zeile;
  } const faelle[] = {
      {"alles aus", {"x  =  1", "end"}, keine, {"x  =  1", "end"}, "", 0},
      {"reparieren ohne S",
       {"begin", "x  =  1", "end"},
       {1, 1, 0, 1, 0},
       {"begin", "  x:=1", "end"},
       "",
       0},
      {"Fehler in Zeile 3",
       {"x := 1;", "y := 2;", "end;", "  z  =  3"},
       alle,
       {"x:=1;", "y:=2;", "end;", "  z  =  3"},
       "end ohne begin/case",
       2},
      {"leerer Text", {}, nurS, {}, "", 0},
      {"offenes if",
       {"x = 1", "if a then"},
       alle,
       {"x:=1", "if a then"},  // a line starting with "if" takes the ";" before it
       "Programm unvollständig",
       2},
      {"Befehlsformat repariert die Zeile davor",
       {"x := 1", "y := 2"},
       {0, 0, 0, 0, 1},
       {"x := 1;", "y := 2;"},
       "",
       0},
      {"zu lange Zeile mit S",
       {"begin", lang, "end"},
       alle,
       {"begin", lang, "end"},
       ZeileZuLangText,
       1},
      {"zu lange Zeile ohne S", {lang, "x=1"}, {0, 0, 0, 1, 0}, {lang, "x:=1"}, "", 0},
  };
  for (const auto& f : faelle) {
    TStrukturpruefung struktur;
    struktur.ZeileKontrollieren("begin");  // a stale state from typing is reset first
    const Textpruefung r = TextUeberpruefen(f.zeilen, f.schalter, struktur);
    EXPECT_EQ(r.zeilen, f.erwartet) << f.name;
    EXPECT_EQ(r.meldung, f.meldung) << f.name;
    EXPECT_EQ(r.ok, f.meldung.empty()) << f.name;
    EXPECT_EQ(r.zeile, f.zeile) << f.name;
  }
}

TEST(Zeilenpruefung, SchalterAusPwk) {
  // Without a switch line all five switches are on.
  EXPECT_EQ(schalterAusPwk({}), (Editorschalter{1, 1, 1, 1, 1}));
  EXPECT_EQ(schalterAusPwk({"{P   1}{Editor-Einstellungen=I1K0S1A0F1}", "{P   1}x:=1;"}),
            (Editorschalter{1, 0, 1, 0, 1}));
  EXPECT_EQ(schalterAusPwk({"{P   2}{Editor-Einstellungen=I0K0S0A0F0}"}),
            (Editorschalter{1, 1, 1, 1, 1}));  // only a line numbered 1 counts
}

TEST(Zeilenpruefung, EditormeldungLesen) {
  // Each content is written to editor.msg and read back, and the file is removed even when nothing
  // could be parsed. The stored line is the marker number less one, except that 0 stays 0. A "\r"
  // inside the text becomes a line break, and trailing line ends and blank lines are dropped.
  struct Fall {
    std::string inhalt;
    std::optional<Editormeldung> erwartet;
  } const faelle[] = {
      {"{  12}Error: Illegal expression: \rx:=x+<<-?->>;\r\n",
       Editormeldung{' ', 11, "Error: Illegal expression: \nx:=x+<<-?->>;"}},
      {"{I  3}Error: y\r\n   \r\n", Editormeldung{'I', 2, "Error: y"}},
      {"PX 40}\r\n", Editormeldung{'X', 39, ""}},  // a run-time error names only its line
      {"{ A00}Fehler\n", Editormeldung{' ', 999, "Fehler"}},  // line 1000 in the wide form
      {"{   0}Null\r\n", Editormeldung{' ', 0, "Null"}},
      {"{  ?1}x\r\n", std::nullopt},
      {"{ 1 2}x\r\n", std::nullopt},
      {"{", std::nullopt},
      {"", std::nullopt},
      {std::string("{  1}\0\xFF\x81", 9), std::nullopt},
  };
  const std::string pfad = qubtest::makeTempDir("t") + "/editor.msg";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.inhalt);
    qubtest::writeFile(pfad, f.inhalt);
    const auto m = EditormeldungLesen(pfad);
    EXPECT_FALSE(zeilenLesen(pfad)) << "deleted";
    ASSERT_EQ(m.has_value(), f.erwartet.has_value());
    if (!m) continue;
    EXPECT_EQ(m->abschnitt, f.erwartet->abschnitt);
    EXPECT_EQ(m->zeile, f.erwartet->zeile);
    EXPECT_EQ(m->text, f.erwartet->text);
  }
  // The last read removed the file, so another read finds no message.
  EXPECT_FALSE(EditormeldungLesen(pfad));  // none
}

}  // namespace
}  // namespace qubra::coreprogram
