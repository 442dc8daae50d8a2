// var.dat as the start-values window reads and writes it: rows from odd lines, the columns that
// are normalised on saving and those that are not, and blank rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qubra/editors/startwerte.h"
#include "tests/qubra/base/programstate.h"

namespace qubra {
namespace {

// Pads s with blanks to a 40-byte column. Callers keep s at most 40 bytes, and every value in this
// file is shorter.
std::string f40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// One var.dat row of five 40-byte columns, 200 bytes in all, with no line end. Callers append the
// ending they want to test.
std::string zeile(const std::string& v, const std::string& b, const std::string& vorgabe,
                  const std::string& letzter, const std::string& neu) {
  return f40(v) + f40(b) + f40(vorgabe) + f40(letzter) + f40(neu);
}

TEST(Startwerte, ZeilenAusUngewoehnlichemText) {
  struct Fall {
    const char* name;
    std::string text;
    std::vector<TStartwertzeile> erwartet;
  };
  // Reading keeps only the first 200 bytes of a line. It drops lines of blanks and empty lines,
  // but keeps a tab-only line as an empty row, because the tab turns into a blank only after that
  // check.
  const std::vector<Fall> faelle = {
      {"full line and CR LF",
       zeile("a", "Weg", "1", "2", "3") + "\r\n",
       {{"a", "Weg", "1", "2", "3"}}},
      {"short line: missing columns are empty",
       "b       Masse",
       {{"b       Masse", "", "", "", ""}}},
      {"only a description", std::string(40, ' ') + "nur Text\n", {{"", "nur Text", "", "", ""}}},
      {"beyond 200 characters is no column",
       zeile("c", "", "1", "", "2") + "ueberlang\r\n",
       {{"c", "", "1", "", "2"}}},
      {"blank lines are no start values, a tab line is one",
       "   \r\n\r\n" + zeile("d", "", "4", "", "") + "\r\n\t\r\n",
       {{"d", "", "4", "", ""}, {"", "", "", "", ""}}},
      {"tabs and NUL become blanks",
       std::string("e\tf") + std::string(37, ' ') + std::string("x\0y", 3) + "\n",
       {{"e f", "x y", "", "", ""}}},
      {"CP1252 to UTF-8",
       f40("\xE4") + "\xB0"
                     "C\r",
       {{"\xC3\xA4",
         "\xC2\xB0"
         "C",
         "", "", ""}}},
      {"lone CR ends lines",
       f40("g") + "\r" + f40("h"),
       {{"g", "", "", "", ""}, {"h", "", "", "", ""}}},
  };
  // Each failure names its case, so one broken rule doesn't hide among the others.
  for (const Fall& f : faelle) EXPECT_EQ(StartwerteAusText(f.text), f.erwartet) << f.name;
}

// Only the three value columns are number texts: a comma in an index or a description stays.
TEST(Startwerte, NurWertspaltenWerdenNormiert) {
  // Only Vorgabe, Letzter W. and Neuer W. are rewritten: "1,5e3" becomes "1.5e3", "-,5" becomes
  // "-0.5", a lone "," becomes "0." and ".5" becomes "0.5". "a*2" is not a number and stays as it
  // is.
  const std::string text = StartwerteAlsText(
      {{"b[1,2]", "Masse, in kg", "1,5e3", "-,5", ","}, {"c", "", "2,5", ".5", "a*2"}});
  EXPECT_EQ(text, zeile("b[1,2]", "Masse, in kg", "1.5e3", "-0.5", "0.") + "\r\n" +
                      zeile("c", "", "2.5", "0.5", "a*2") + "\r\n");
}

TEST(Startwerte, LeereZeilenFallenWegLangeZellenWerdenGekuerzt) {
  const std::string lang(45, 'x');
  // The first and third rows are blanks only and are not written. The 45 x's are cut to 40. The
  // UTF-8 euro sign is written as one CP1252 byte, and the tab becomes a blank.
  const std::string text = StartwerteAlsText({{"", "", "", "", ""},
                                              {lang, "\xE2\x82\xAC", "", "", "1"},
                                              {"   ", "", " ", "", ""},
                                              {"a\tb", "", "", "", ""}});
  EXPECT_EQ(text, zeile(std::string(40, 'x'), "\x80", "", "", "1") + "\r\n" +
                      zeile("a b", "", "", "", "") + "\r\n");
  // What was written reads back as it was written.
  EXPECT_EQ(StartwerteAlsText(StartwerteAusText(text)), text);
}

TEST(Startwerte, ModusUndUeberschrift) {
  // Only this combination of the two flags is checked here.
  EXPECT_EQ(StartwertemodusErmitteln(true, true), TStartwertemodus::Editierbar);
  EXPECT_EQ(StartwerteUeberschrift(TStartwertemodus::Editierbar), "Startwerte (editierbar)");
  EXPECT_EQ(StartwerteUeberschrift(TStartwertemodus::NurZahlen),
            "Startwerte (nur Zahlen editierbar)");
  EXPECT_EQ(StartwerteUeberschrift(TStartwertemodus::Gesperrt), "Startwerte (nicht editierbar)");
}

}  // namespace
}  // namespace qubra
