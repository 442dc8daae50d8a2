// The absolute group's logic without widgets: the assignment lists, one axis's written fields
// and the in-window check.
#include "qubra/dialogs/absolutachsen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/elements/punktverbindung.h"
#include "tests/qubra/base/programstate.h"

namespace qubra {
namespace {

using Namen = std::vector<std::string>;
using platform::Real48;

// Pads to 20 columns; s must be at most 20 characters long.
std::string Spalte20(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

TEST(Absolutachsen, ZuordnungenAusGrafDat) {
  const struct {
    const char* fall;
    std::string inhalt;
    Namen eintraege;
  } faelle[] = {
      {"leer", "", {}},
      {"zwei Zeilen CRLF",
       Spalte20("  T") + Spalte20("V ") + "punkte\r\n" + Spalte20("x") + "Y\r\n",
       {"t -> v", "x -> y"}},
      {"ohne Zeilenende", Spalte20("Zeit") + "Weg", {"zeit -> weg"}},
      // A short line has no y; a long one's rest after column 40 is not the y name.
      {"kurze und lange Zeilen",
       "ab\n" + Spalte20("s") + Spalte20("v") + "rot  und mehr\n",
       {"ab -> ", "s -> v"}},
      // Only ASCII letters change case; CP1252 bytes become UTF-8.
      {"Umlaute", Spalte20("\xC4U") + "\xD6Z", {"\xC3\x84u -> \xC3\x96z"}},
  };
  // Each line holds the x name in columns 1 to 20 and the y name in columns 21 to 40, both
  // trimmed, lowercased and joined with ' -> '. The second case gives t -> v and drops punkte
  // after column 40.
  for (const auto& f : faelle) EXPECT_EQ(ZuordnungenAus(f.inhalt), f.eintraege) << f.fall;
}

TEST(Absolutachsen, GrafDatFehltOderIstDa) {
  qubtest::ordnerEinrichten();
  // With no GrafDat file the list is empty.
  EXPECT_TRUE(GrafDatZuordnungen().empty());
  qubtest::writeFile(PfadGrafDat, Spalte20("t") + "v\r\n");
  EXPECT_EQ(GrafDatZuordnungen(), (Namen{"t -> v"}));
}

TEST(Absolutachsen, BalkeneintragUndZerlegung) {
  EXPECT_EQ(Balkeneintrag("  V_Ges "), "v_ges");
  const struct {
    const char* eintrag;
    const char* x;
    const char* y;
  } faelle[] = {
      {"t -> v", "t", "v"},
      {"  t  ->   v  ", "t", "v"},
      {" -> v", "", "v"},
      {"t -> ", "t", ""},
      {"v", "v", ""},
      {"", "", ""},
      {"abcdefghijklmnopqrstuvwxyz -> 0123456789012345678901", "abcdefghijklmnopqrst",
       "01234567890123456789"},
  };
  for (const auto& f : faelle) {
    // The entry is split at the arrow, and each side is trimmed and cut to 20 characters; without
    // an arrow the whole entry becomes X.
    const TGraphpaar p = ZuordnungZerlegen(f.eintrag);
    EXPECT_EQ(p.X, f.x) << f.eintrag;
    EXPECT_EQ(p.Y, f.y) << f.eintrag;
  }
}

TEST(Absolutachsen, AchseSchreiben) {
  using S = TSkalierungswahl;
  const struct {
    const char* fall;
    TAchsenwahl wahl;
    TAchsenfelder soll;
  } faelle[] = {
      {"Bereich",
       {"x", "2.5", "x", S::Bereich, true, false},
       {"x", Real48::fromDouble(2.5), "x", 0}},
      {"im Graph",
       {"x", "1", "t", S::ImFenster, true, false},
       {"x", Real48::fromDouble(1), "t", 1}},
      {"im Balken",
       {"x", "1", "x", S::ImFenster, false, true},
       {"x", Real48::fromDouble(1), "x", 4}},
      {"wie y", {"x", "1", "x", S::WieAndere, true, false}, {"x", Real48::fromDouble(1), "x", 5}},
      {"wie x", {"y", "1", "y", S::WieAndere, true, true}, {"y", Real48::fromDouble(1), "y", 2}},
      // Index and value stay part of the variable's text.
      {"Index und Wert",
       {"s[3]=7", "-1.5", "s", S::Bereich, true, false},
       {"s[3]=7", Real48::fromDouble(-1.5), "s", 0}},
      {"kein Zahltext", {"x", "abc", "x", S::Bereich, true, false}, {"x", Real48(), "x", 0}},
      {"zu gross",
       {"x", "1e300", "x", S::Bereich, true, false},
       {"x", Real48::fromDouble(1e300), "x", 0}},
      {"zu lang",
       {"abcdefghijklmnopqrstuvw", "1", "abcdefghijklmnopqrstuvw", S::Bereich, true, false},
       {"abcdefghijklmnopqrst", Real48::fromDouble(1), "abcdefghijklmnopqrst", 0}},
      {"konstant",
       {"[ konstant ]", "3", "x", S::ImFenster, true, false},
       {"[ konstant ]", Real48(), "*", 3}},
      {"leer", {"", "3", "x", S::Bereich, true, false}, {"[ konstant ]", Real48(), "*", 3}},
  };
  // Bereich gives code 0; ImFenster gives 1 or 4 and WieAndere 5 or 2, depending on the two flags.
  // An empty or '[ konstant ]' variable becomes '[ konstant ]' with factor 0, '*' and code 3.
  // Factor text that is no number gives 0, and names longer than 20 characters are cut.
  for (const auto& f : faelle) {
    const TAchsenfelder ist = AchseSchreiben(f.wahl);
    EXPECT_EQ(ist.Variable, f.soll.Variable) << f.fall;
    EXPECT_EQ(ist.Faktor, f.soll.Faktor) << f.fall;
    EXPECT_EQ(ist.AltVariable, f.soll.AltVariable) << f.fall;
    EXPECT_EQ(ist.Skalierung, f.soll.Skalierung) << f.fall;
  }
  // A factor beyond Real48 saturates to its largest value.
  EXPECT_GT(
      AchseSchreiben({"x", "1e300", "x", TSkalierungswahl::Bereich, true, false}).Faktor.toDouble(),
      1e38);
}

TEST(Absolutachsen, ImFensterPruefen) {
  const struct {
    const char* variable;
    const char* eintrag;
    bool graph;
    bool passt;
  } faelle[] = {
      {"v", "v -> t", true, true},
      {"t", "v -> t", true, true},
      {"w", "v -> t", true, false},
      {"V[2]", "v -> t", true, true},
      {"t=3", "v -> t", true, true},
      {" T ", "  v ->  t ", true, true},
      {"v", "", true, false},
      {"v", "v", true, false},  // an entry without arrow plots nothing
      {"v", "V", false, true},
      {"V", " v ", false, true},
      {"w", "v", false, false},
      {"v", "", false, false},
  };
  // In graph mode the variable, trimmed and lowercased and without index or value, must equal one
  // side of an arrow; in bar mode it must equal the whole entry, treated the same way.
  for (const auto& f : faelle)
    EXPECT_EQ(AchseImFensterPasst(f.variable, f.eintrag, f.graph), f.passt)
        << f.variable << " / " << f.eintrag << " / " << f.graph;
}

// A "[ Versatz ]" axis: the shown offset, and the point placed from a typed one. Halves round to
// the even neighbour; an offset of any size saturates instead of wrapping round.
TEST(Absolutachsen, Versatz) {
  // The text is the coordinate minus the zero point with three decimals: 165 - 140 gives 25.000,
  // and 2147483647 - (-32768) gives 2147516415.000, beyond the 32-bit range.
  EXPECT_EQ(VersatzText(165, 140), "25.000");
  EXPECT_EQ(VersatzText(-40, 20), "-60.000");
  EXPECT_EQ(VersatzText(2147483647, -32768), "2147516415.000");
  const struct {
    const char* faktor;
    std::int16_t nullpunkt;
    double offset;
    std::int32_t koordinate;
  } faelle[] = {
      {"25", 140, 25, 165},
      {"-60", 20, -60, -40},
      {"2.5", 10, 2.5, 12},
      {"3.5", 10, 3.5, 14},
      {"-2.5", 0, -2.5, -2},
      {"kein", 7, 0, 7},
      {"1000000000000", 100, 1e12, 2147483647},
      {"-1000000000000", -100, -1e12, -2147483647},
      {"2147483647", 32767, 2147483647, 2147483647},
  };
  // Traced: 10 + 2.5 = 12.5 rounds to 12 and 10 + 3.5 = 13.5 rounds to 14; 1e12 + 100 saturates to
  // 2147483647 and -1e12 - 100 to -2147483647; an offset that is no number counts as 0 and leaves
  // the zero point, 7.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.faktor);
    const TVersatzfelder v = VersatzSchreiben(f.faktor, f.nullpunkt);
    EXPECT_EQ(v.Faktor.toDouble(), f.offset);
    EXPECT_EQ(v.Koordinate, f.koordinate);
  }
}

}  // namespace
}  // namespace qubra
