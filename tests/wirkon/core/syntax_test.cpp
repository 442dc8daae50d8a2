/*
 * Tests the syntax checks for identifiers, formulas and numbers, whole-word replacement, word
 * scanning with character positions, and name comparison. Each check takes a version word: from
 * 0x0300 on, the checks accept everything and replacement writes an error text in place of the
 * formula. The tests are driven by tables of cases, and each failure message shows the case's
 * text.
 */
#include "wirkon/core/syntax.h"

#include <gtest/gtest.h>

#include "wirkon/core/utility.h"

using namespace wirkon::core;

namespace {

// One table row: the input text and whether the check should accept it.
struct Fall {
  const char* text;
  bool gueltig;
};

}  // namespace

// Built-in names such as Sin, DT, Pi, t and ARCTAN are refused in any case. German letters are
// allowed but é is not, square brackets are allowed, and a leading digit or underscore is refused.
TEST(Syntax, IdentifierFormulaAndNumberChecks) {
  const Fall bezeichner[] = {
      {"Sin", false},  {"DT", false}, {"Pi", false},  {"t", false},   {"ARCTAN", false},
      {"sinus", true}, {"t1", true},  {"x[1]", true}, {"1a", false},  {"_a", false},
      {"Größe", true}, {"a_1", true}, {"a.b", false}, {"a b", false}, {"", false},
      {"Ä", true},     {"é", false},  {"a-b", false}, {"[a]", true},
  };
  for (const auto& f : bezeichner)
    EXPECT_EQ(IstGueltigerBezeichner(f.text, kStandardVersionswort), f.gueltig) << f.text;

  // A formula made only of blanks counts as empty and is refused; blanks around real content are
  // allowed.
  const Fall formeln[] = {{"   ", false}, {"", false}, {"0", true}, {" a ", true}};
  for (const auto& f : formeln)
    EXPECT_EQ(IstGueltigeFormel(f.text, kStandardVersionswort), f.gueltig) << f.text;

  // Point is the decimal separator and comma is not. A leading blank is allowed but a trailing one
  // is not, hex is refused, and Schieber(K1) counts as a number only when written without a blank.
  const Fall zahlen[] = {
      {"1.5e3", true},        {"1,5", false},
      {"Schieber(K1)", true}, {"-2", true},
      {"+.5", true},          {"3.", true},
      {"1E-7", true},         {"", false},
      {".", false},           {"1e", false},
      {"1.5 ", false},        {" 7", true},
      {"0x10", false},        {"Schieber (K1)", false},
  };
  for (const auto& f : zahlen) EXPECT_EQ(IstGueltigeZahl(f.text), f.gueltig) << f.text;
}

// The limit is exact: 0x02FF still checks, 0x0300 accepts even "sin", and 0xFFFF accepts the empty
// identifier. Replacement at 0x0300 replaces the whole text with the error text.
TEST(Syntax, FromVersion0300EveryCheckSucceeds) {
  EXPECT_TRUE(IstGueltigerBezeichner("sin", 0x0300));
  EXPECT_TRUE(IstGueltigerBezeichner("", 0xFFFF));
  EXPECT_TRUE(IstGueltigeFormel("   ", 0x0300));
  EXPECT_FALSE(IstGueltigerBezeichner("sin", 0x02FF));
  std::string text = "K1*2";
  BezeichnerErsetzen(text, "K1", "K2", 0x0300);
  EXPECT_EQ(text, "Error: QUBRA Version mismatch.");
}

// Only whole words are matched, and ASCII letters match in any case: "K1" also replaces "k1" but
// not the "K1" inside "K10". Comma and point count as parts of a word while brackets separate
// words, and an empty old name changes nothing.
TEST(Syntax, WholeWordReplacement) {
  struct Ersetzung {
    const char* text;
    const char* alt;
    const char* neu;
    const char* ergebnis;
  };
  const Ersetzung faelle[] = {
      {"K1*(K10+k1)", "K1", "K2", "K2*(K10+K2)"},
      {"a*ab+A", "a", "x", "x*ab+x"},
      {"a", "a", "Größe", "Größe"},
      {"  a  ", "a", "b", "  b  "},
      {"a,b+a.b", "a", "c", "a,b+a.b"},  // comma and point join words
      {"x[a]", "a", "b", "x[b]"},
      {"Größe^2", "GRÖßE", "h", "Größe^2"},  // German letters compare exactly
      {"Größe^2", "GRößE", "h", "h^2"},
      {"abc", "", "x", "abc"},
  };
  for (const auto& f : faelle) {
    std::string text = f.text;
    BezeichnerErsetzen(text, f.alt, f.neu, kStandardVersionswort);
    EXPECT_EQ(text, f.ergebnis) << f.text;
  }
}

// Positions are 1-based character counts. In "  (ab+Größe)", scanning from 1 finds "ab" at 4, and
// scanning from 6 finds "Größe" at 7. When no word is left, the result is an empty word at length
// + 1, which is 5 for "a + ".
TEST(Syntax, WordsAndTheirPositions) {
  Wortfund w = NaechstesWort("  (ab+Größe)", 1);
  EXPECT_EQ(w.Position, 4);
  EXPECT_EQ(w.Wort, "ab");
  w = NaechstesWort("  (ab+Größe)", 6);
  EXPECT_EQ(w.Position, 7);  // positions count characters, not UTF-8 bytes
  EXPECT_EQ(w.Wort, "Größe");
  w = NaechstesWort("a + ", 2);
  EXPECT_TRUE(w.Wort.empty());
  EXPECT_EQ(w.Position, 5);

  // WortPosition also matches whole words only and ignores ASCII case: "A" finds the last "a" at
  // 4, the "b" inside "ab" is not found (0), and a search starting at 2 skips the first "a".
  EXPECT_EQ(WortPosition("ab*a", "A", 1), 4);
  EXPECT_EQ(WortPosition("ab*a", "b", 1), 0);
  EXPECT_EQ(WortPosition("a*a", "a", 2), 3);
  EXPECT_TRUE(NamenGleich("Abc", "aBC"));
  EXPECT_FALSE(NamenGleich("ä", "Ä"));
  EXPECT_FALSE(NamenGleich("a", "ab"));
}

// Every comma is replaced, even when the result is no longer a number.
TEST(Syntax, CommaToPoint) { EXPECT_EQ(KommaZuPunkt("1,5,2"), "1.5.2"); }
