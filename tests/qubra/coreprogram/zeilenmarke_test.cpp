/*
 * Checks the seven-character line markers. It covers how programmMarke and zeilenmarkeSchreiben
 * lay out kind, section and number, and how numbers above 999 take a wide form that still reads
 * back. It also checks clamping at markenfeldMaximum(3), the shortened form in editor.msg, and
 * which texts zeilenmarkeLesen and markenfeldLesen reject.
 */
#include "qubra/coreprogram/zeilenmarke.h"

#include <gtest/gtest.h>

#include "qubra/coreprogram/textzeilen.h"

namespace qubra::coreprogram {
namespace {

TEST(Zeilenmarke, SchreibenWieBeschrieben) {
  EXPECT_EQ(programmMarke(' ', 12), "{P  12}");
  EXPECT_EQ(programmMarke('I', 3), "{PI  3}");
  EXPECT_EQ(programmMarke('X', 40), "{PX 40}");
  EXPECT_EQ(programmMarke(' ', 999), "{P 999}");
  EXPECT_EQ(zeilenmarkeSchreiben({'R', ' ', 0}), "{R   0}");
  EXPECT_EQ(zeilenmarkeSchreiben({'V', ' ', 7}), "{V   7}");
}

TEST(Zeilenmarke, GrosseNummernBleibenSiebenZeichenUndLesenSichZurueck) {
  // From 1000 on the field takes the wide form. The last character steps from '0' at 1000 to 'z'
  // at 1061, and 1062 carries into the middle character.
  EXPECT_EQ(programmMarke(' ', 1000), "{P A00}");
  EXPECT_EQ(programmMarke('X', 1061), "{PXA0z}");
  EXPECT_EQ(programmMarke('I', 1062), "{PIA10}");
  for (char abschnitt : {' ', 'I', 'X'}) {
    for (int n : {1, 9, 10, 99, 100, 999, 1000, 1001, 1234, 3843, 3844, 4843, 4844, 9999, 12345,
                  123456, 200887}) {
      const std::string m = programmMarke(abschnitt, n);
      ASSERT_EQ(m.size(), MarkenLaenge) << n;
      const auto gelesen = zeilenmarkeLesen(m + "x:=1;");
      ASSERT_TRUE(gelesen) << m;
      EXPECT_EQ(gelesen->art, 'P');
      EXPECT_EQ(gelesen->abschnitt, abschnitt);
      EXPECT_EQ(gelesen->nummer, n) << m;
      // editor.msg carries the marker without its kind letter
      const auto meldung = editormeldungsmarkeLesen(kette({"{", m.substr(2), "Error 3: x"}));
      ASSERT_TRUE(meldung) << m;
      EXPECT_EQ(meldung->nummer, n);
    }
  }
  // Beyond the largest number the marker names the largest one.
  EXPECT_EQ(zeilenmarkeLesen(programmMarke(' ', 300000))->nummer, markenfeldMaximum(3));
  EXPECT_EQ(markenfeldMaximum(3), 200887);
  // For V markers the four characters after the kind letter form the number field, which
  // round-trips every value up to 65535 tried here.
  for (int k : {1, 9999, 10000, 65535}) {
    const std::string m = zeilenmarkeSchreiben({'V', ' ', k});
    ASSERT_EQ(m.size(), MarkenLaenge);
    EXPECT_EQ(zeilenmarkeLesen(m)->nummer, k);
    EXPECT_EQ(markenfeldLesen(m.substr(2, 4)), k);  // characters 3 to 6, as run control reads
  }
}

TEST(Zeilenmarke, KeineMarke) {
  // A marker needs its opening brace, a known kind letter, digits in the field and the closing
  // brace. A field of blanks only gives no number, while "  0" gives 0.
  EXPECT_FALSE(zeilenmarkeLesen("x:=1;"));
  EXPECT_FALSE(zeilenmarkeLesen("{P  1"));
  EXPECT_FALSE(zeilenmarkeLesen("{Q   1}x"));
  EXPECT_FALSE(zeilenmarkeLesen("{P  x1}x"));
  EXPECT_FALSE(markenfeldLesen("   "));
  EXPECT_EQ(markenfeldLesen("  0"), 0);
}

}  // namespace
}  // namespace qubra::coreprogram
