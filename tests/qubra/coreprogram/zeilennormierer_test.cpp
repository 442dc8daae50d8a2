/*
 * Checks the four line normalizers on table cases, each with its exact expected output.
 * KommentareEntfernen strips comments, and ZeileKomprimieren squeezes spaces.
 * WertzuweisungenUeberpruefen turns a statement's "=" into ":=". BefehlsformatUeberpruefen sets or
 * moves ";" using the lines before and after.
 */
#include "qubra/coreprogram/zeilennormierer.h"

#include <gtest/gtest.h>

namespace qubra::coreprogram {
namespace {

struct Fall {
  const char* eingabe;
  const char* erwartet;
};

TEST(Zeilennormierer, KommentareEntfernen) {
  // An unclosed "{" removes the rest of the line, while stray closing marks are kept.
  const Fall faelle[] = {
      {"x := 1 {Kommentar}", "x := 1 "},
      {"a} {b", "a} "},  // only the comment that opens goes
      {"*) (*", "*) "},
      {"x := 1 (* alt *) + 2", "x := 1  + 2"},
      {"x := 1 // Rest", "x := 1 "},
      {"{a}{b}(*c*)//d", ""},
      {"{ offen", ""},
      {"writeln('{') ; x", "writeln('"},  // string literals are not respected
  };
  for (const auto& f : faelle) EXPECT_EQ(KommentareEntfernen(f.eingabe), f.erwartet) << f.eingabe;
}

TEST(Zeilennormierer, ZeileKomprimieren) {
  // Spaces around operators go and leading blanks are dropped, but string literals and comments
  // keep their spacing. A name before "(" gets one space, and "," or ";" is followed by one.
  const Fall faelle[] = {
      {"x := y + 1 // Z\xE4hler", "x:=y+1 // Z\xE4hler"},
      {"writeln ( 'a' , b )", "writeln ('a', b)"},
      {"  if a = b then c := d", "if a=b then c:=d"},
      {"x:=a/ b + c", "x:=a/ b + c"},  // the first "/" ends the pass
      {"s := 'a  b'", "s:='a  b'"},
      {"x := 1 { a  b }", "x:=1 { a  b }"},
      {"writeln(a,b)", "writeln (a, b)"},
      {"var a:real;b:integer", "var a: real; b: integer"},
  };
  for (const auto& f : faelle) EXPECT_EQ(ZeileKomprimieren(f.eingabe), f.erwartet) << f.eingabe;
}

TEST(Zeilennormierer, WertzuweisungenUeberpruefen) {
  // "=" becomes ":=" where a statement starts: at the line start, after ";", after "then" or after
  // "else". It stays a comparison after if, while, until or a ":=". A for counter without "$"
  // gains "%", and the spacing around "=" is kept as it was.
  const Fall faelle[] = {
      {"x = a + b", "x := a + b"},
      {"if x = 1 then y = 2", "if x = 1 then y := 2"},
      {"b := a = c", "b := a = c"},
      {"while(x=1) do", "while(x=1) do"},
      {"until x = 5", "until x = 5"},
      {"x = 1; y = x = 2", "x := 1; y := x = 2"},
      {"if a then b = 1 else c = 2", "if a then b := 1 else c := 2"},
      {"for i=1 to 10", "for i%:=1 to 10"},
      {"for i$ = 1 to 3 do", "for i$ := 1 to 3 do"},
      {"for j = 1 to n do a[j] = 0", "for j% := 1 to n do a[j] = 0"},  // "do" starts nothing
      {"X = 1", "X := 1"},
      // A comment in front: the ":" goes before the "=", not to the same index of the line.
      {"{Kommentar} x = 1", "{Kommentar} x := 1"},
      {"x = 1 {y = 2}", "x := 1 {y = 2}"},
      // A name that merely ends in "for" is no for loop.
      {"if taufor > 1 then y = 2", "if taufor > 1 then y := 2"},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(WertzuweisungenUeberpruefen(f.eingabe), f.erwartet) << f.eingabe;
}

TEST(Zeilennormierer, BefehlsformatUeberpruefen) {
  struct Fall3 {
    const char *zeile, *vorige, *naechste, *erwartet, *erwartetVorige;
  };
  // Each case gives the line and its neighbours, and the expected line and line before. ";" is
  // added to a finished statement and placed before a trailing comment. It is left off when the
  // line or the next one continues an expression, after "then" and after "repeat". Inside
  // parentheses ";" becomes ",", even within quotes, and an "else" line takes the ";" off the line
  // before.
  const Fall3 faelle[] = {
      {"begin;", "", "", "begin", ""},
      {"end", "", "else", "end", ""},
      {"end", "", "x:=1", "end;", ""},
      {"x:=1", "", "", "x:=1;", ""},
      {"x:=1;", "", "", "x:=1;", ""},
      {"if a>b then", "", "", "if a>b then", ""},
      {"x:=a+", "", "b", "x:=a+", ""},
      {"x:=a", "", "+b", "x:=a", ""},
      {"x:=a", "", "or b", "x:=a", ""},
      {"x:=(a)or", "", "", "x:=(a)or", ""},
      {"repeat", "", "", "repeat", ""},
      {"writeln(a;b)", "", "", "writeln(a,b);", ""},
      {"writeln('a;b')", "", "", "writeln('a,b');", ""},
      {"{nur Kommentar}", "", "", "{nur Kommentar}", ""},
      {"", "", "", "", ""},
      {"else x:=2", "if a then x:=1;", "", "else x:=2;", "if a then x:=1"},
      {"x := 1 {Kommentar}", "", "", "x := 1; {Kommentar}", ""},
      {"y:=2 // Rest", "x:=1; {k}", "", "y:=2; // Rest", "x:=1; {k}"},
  };
  for (const auto& f : faelle) {
    const auto r = BefehlsformatUeberpruefen(f.zeile, f.vorige, f.naechste);
    EXPECT_EQ(r.zeile, f.erwartet) << f.zeile;
    EXPECT_EQ(r.vorige, f.erwartetVorige) << f.zeile;
  }
}

}  // namespace
}  // namespace qubra::coreprogram
