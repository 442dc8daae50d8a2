/*
 * Tests TAusgabeWerte, which takes its layout of output variables from include files written into
 * a temp folder. The ausgabe array lines give each variable's element count, the var lines give
 * its bounds, and the name list gives the variables in order, numbered from 1 after the Standard
 * line. Values arrive as a block of 6-byte Real48 numbers, variable after variable. They are read
 * back by variable and element, by subscript list, or by a text such as "a[3]". Subscripts and
 * counts outside their range are expected to give no element or zero rather than wrap.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/testenv.h"

using namespace qubra;
using platform::Real48;

namespace {

// A temp folder with the files the generator writes for: x, a[1..3], b[1..2,1..4].
class AusgabeWerte : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temp folder is set before PfadeSetzen, and the files below go to the paths it sets.
    Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
    PfadeSetzen();
    // The counts 1, 3 and 8 belong to x, a[1..3] and b[1..2,1..4] (2 x 4 = 8).
    qubtest::writeFile(PfadKernarryInc,
                       "  ausgabe1: array[1..1     ] of real;\r\n"
                       "  ausgabe2: array[1..3     ] of real;\r\n"
                       "  ausgabe3: array[1..8     ] of real;\r\n");
    qubtest::writeFile(PfadKernvarsInc,
                       "{PV001}var x, y: real; a: array[1..3] of real;\r\n"
                       "{PV002}var b : array [ 1..2, 1..4 ] of real;\r\n");
    // Each name is padded with spaces to 100 characters and ends in CR LF.
    auto zeile = [](std::string name) {
      name.resize(100, ' ');
      return name + "\r\n";
    };
    // Standard comes first, so x, a and b are variables 1, 2 and 3.
    qubtest::writeFile(PfadTempDwk, zeile("Standard") + zeile("x") + zeile("a") + zeile("b"));
  }

  // The one output variable `name` of 40000 elements with these bounds.
  static void GrossesFeld(std::string name, const std::string& grenzen) {
    // A single variable of 40000 elements.
    qubtest::writeFile(PfadKernarryInc, "  ausgabe1: array[1..40000 ] of real;\r\n");
    qubtest::writeFile(PfadKernvarsInc,
                       "{PV001}var " + name + " : array [ " + grenzen + " ] of real;\r\n");
    name.resize(100, ' ');
    std::string standard = "Standard";
    standard.resize(100, ' ');
    qubtest::writeFile(PfadTempDwk, standard + "\r\n" + name + "\r\n");
  }

  // Concatenates the values as 6-byte Real48 numbers, the layout WerteUebernehmen takes.
  static std::string block(const std::vector<double>& values) {
    std::string out;
    for (double v : values) {
      const auto r = Real48::fromDouble(v);
      out.append(reinterpret_cast<const char*>(r.bytes().data()), 6);
    }
    return out;
  }
};

}  // namespace

TEST_F(AusgabeWerte, LayoutFromTheIncludeFiles) {
  TAusgabeWerte t(true);
  EXPECT_EQ(t.Anzahl[1], 1);
  EXPECT_EQ(t.Anzahl[2], 3);
  EXPECT_EQ(t.Anzahl[3], 8);
  // Entry 0 holds no variable.
  EXPECT_EQ(t.Anzahl[0], 0);
  // (1 + 3 + 8) values of 6 bytes make 72.
  EXPECT_EQ(t.Groesse, 72);
  // Variable 2 starts one value of x, 6 bytes, after variable 1.
  EXPECT_EQ(t.Werte[2], t.Werte[1] + 6);
  EXPECT_EQ(t.Namen[3], "b");
  EXPECT_EQ(t.Dimensionen[3].laengen.anzahl, 2);
  EXPECT_EQ(t.Dimensionen[3].laengen.werte[1], 4);
  EXPECT_EQ(t.Dimensionen[1].laengen.anzahl, 0);  // x is a scalar

  TAusgabeWerte ohne(false);
  EXPECT_EQ(ohne.Groesse, 0);
  // Without the include files there is no layout, and reads give 0.
  EXPECT_EQ(ohne.ElementWert(1, 0), 0.0);
}

TEST_F(AusgabeWerte, IndexingAndLookup) {
  TAusgabeWerte t(true);
  std::vector<double> v = {7, 1, 2, 3};
  // The values are x = 7, a = 1, 2, 3 and b = 10 to 17 in element order.
  for (int k = 0; k < 8; ++k) v.push_back(10 + k);
  t.WerteUebernehmen(block(v));

  TIndexliste idx{};
  TAusgabeWerte::IndizesLesen("b[ 2 , 3 ] = 9", idx);
  EXPECT_EQ(idx[0], 2);
  EXPECT_EQ(idx[1], 3);
  // (2 - 1) x 4 + (3 - 1) = 6, so the last subscript runs fastest, and element 6 of b holds 16.
  EXPECT_EQ(t.LinearerIndex(3, idx), 6);
  EXPECT_EQ(t.Wert(3, idx), 16);
  idx = {2, 5};
  // 5 is past the second bound of 4.
  EXPECT_EQ(t.LinearerIndex(3, idx), TAusgabeWerte::KeinElement);
  idx = {0, 1};
  // 0 is below the lower bound of 1.
  EXPECT_EQ(t.LinearerIndex(3, idx), TAusgabeWerte::KeinElement);
  idx = {5};
  EXPECT_EQ(t.Wert(2, idx), 0.0);  // a[5] outside [1..3]

  EXPECT_EQ(t.VariablenIndex("x[2]"), 1);
  // Lookup ignores leading spaces and case, and stops at the end of the name.
  EXPECT_EQ(t.VariablenIndex(" X = 5"), 1);
  EXPECT_EQ(t.VariablenIndex("nix"), 0);
  EXPECT_EQ(t.WertVon("a[3]"), 3);
  EXPECT_EQ(t.WertVon("x"), 7);
  EXPECT_EQ(t.WertVon("nix"), 0);
  // a has 3 elements, so the 0-based element 3 is past its end.
  EXPECT_EQ(t.ElementWert(2, 3), 0.0);  // past the end
  EXPECT_EQ(t.ElementWert(256, 0), 0.0);
  // Fills in b's lower bounds, 1 and 1.
  t.Untergrenzen(3, idx);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 1);
}

TEST_F(AusgabeWerte, DataRowAndValuesFile) {
  TAusgabeWerte tabelle(true);
  // The data-row helpers read the global Ausgabewerte, which is reset at the end.
  Ausgabewerte = &tabelle;
  std::vector<double> v = {7, 1, 2, 3};
  for (int k = 0; k < 8; ++k) v.push_back(10 + k);
  DatenzeileAusBlock(block(v));
  // Datenzeile[0] stays 0, and entries 1 to 3 take each variable's first element: x = 7, a[1] = 1
  // and b[1,1] = 10. Entry 4 has no variable.
  EXPECT_EQ(Datenzeile[0].toDouble(), 0.0);
  EXPECT_EQ(Datenzeile[1].toDouble(), 7);
  EXPECT_EQ(Datenzeile[2].toDouble(), 1);  // first element of a
  EXPECT_EQ(Datenzeile[3].toDouble(), 10);
  EXPECT_EQ(Datenzeile[4].toDouble(), 0.0);
  // A short block changes only what it holds.
  DatenzeileAusBlock(block({8}));
  EXPECT_EQ(Datenzeile[1].toDouble(), 8);
  EXPECT_EQ(Datenzeile[2].toDouble(), 1);

  WerteDateiLeeren();
  // Each call appends entries 0 to 3, four values of 6 bytes, so two rows make 48 bytes.
  ASSERT_TRUE(DatenzeileAnhaengen(3));
  ASSERT_TRUE(DatenzeileAnhaengen(3));
  const auto values = platform::files::readFile(PfadValues);
  ASSERT_EQ(values->size(), 2u * 4 * 6);
  // The second value of the first row is x, which the short block set to 8.
  EXPECT_EQ(Real48::fromBytes(reinterpret_cast<const std::uint8_t*>(values->data()) + 6).toDouble(),
            8);
  Ausgabewerte = nullptr;
}

TEST_F(AusgabeWerte, ValuesFileRemovedOrReplacedDuringTheRunLosesNoRow) {
  Datenzeile.fill(Real48::fromDouble(5));
  WerteDateiLeeren();
  ASSERT_TRUE(DatenzeileAnhaengen(1));
  // Removed: the next row makes it anew.
  ::unlink(PfadValues.c_str());
  ASSERT_TRUE(DatenzeileAnhaengen(1));
  // The recreated file holds only the new row: entries 0 and 1, 12 bytes.
  EXPECT_EQ(platform::files::readFile(PfadValues)->size(), 2u * 6);
  // Replaced by another file under the name: the row goes to the new file.
  qubtest::writeFile(PfadValues + ".neu", "ab");
  ASSERT_EQ(::rename((PfadValues + ".neu").c_str(), PfadValues.c_str()), 0);
  ASSERT_TRUE(DatenzeileAnhaengen(1));
  const auto values = platform::files::readFile(PfadValues);
  // The replacement's two bytes stay, and the row follows them.
  ASSERT_EQ(values->size(), 2u + 2 * 6);
  EXPECT_EQ(values->substr(0, 2), "ab");
}

TEST_F(AusgabeWerte, MissingIncludeFiles) {
  platform::files::resolveExisting(PfadKernarryInc);
  ::unlink(PfadKernarryInc.c_str());
  TAusgabeWerte mit(true), ohne(false);
  // With the count file gone, the layout from true still reports 6 bytes, while the one from false
  // reports none.
  EXPECT_EQ(mit.Groesse, 6);
  EXPECT_EQ(ohne.Groesse, 0);
  EXPECT_EQ(mit.ElementWert(1, 0), 0.0);
}

TEST_F(AusgabeWerte, CountsAreReadWhole) {
  // Six places are the padding, not the limit: a longer count is written whole.
  struct Fall {
    const char* zeile;
    std::int32_t anzahl;
  } faelle[] = {
      {"f1 : array[1..     1] of real;", 1},
      {"f2 : array[1..999999] of real;", 999999},
      {"f3 : array[1..1000000] of real;", 1000000},
      {"f4 : array[1..2147483647] of real;", INT32_MAX},
      {"f5 : array[1..2147483648] of real;", 0},  // beyond 32 bits: damaged
      {"f6 : array[1..99999999999999999999999999] of real;", 0},
      {"f7 : array[1..] of real;", 0},
      {"f8 : array[1..    -5] of real;", 0},
      {"f9 : array[1..12x] of real;", 12},
      {"  ausgabe10: array[1..3     ] of real;", 3},
      {"f11 : real;", 0},
  };
  std::string inhalt;
  // One count line per variable, joined with CR LF.
  for (const Fall& f : faelle) inhalt += std::string(f.zeile) + "\r\n";
  qubtest::writeFile(PfadKernarryInc, inhalt);
  TAusgabeWerte t(false);
  // Line i gives the count of variable i + 1.
  for (std::size_t i = 0; i < std::size(faelle); ++i)
    EXPECT_EQ(t.Anzahl[i + 1], faelle[i].anzahl) << faelle[i].zeile;
  // Offsets are kept in 64 bits: variable 5 starts 6 x INT32_MAX bytes after variable 4, without
  // wrapping.
  EXPECT_EQ(t.Werte[5], t.Werte[4] + 6 * std::int64_t{INT32_MAX});
}

TEST_F(AusgabeWerte, AMillionElementsInTheValueBlock) {
  qubtest::writeFile(PfadKernarryInc,
                     "f1 : array[1..1000000] of real;\r\nf2 : array[1..     1] of real;\r\n");
  TAusgabeWerte t(true);
  // 1000000 + 1 values of 6 bytes.
  EXPECT_EQ(t.Groesse, 6 * 1000001);
  EXPECT_EQ(t.Werte[2], 6 * 1000000);
  std::string b(static_cast<std::size_t>(t.Groesse), '\0');
  const std::string letztes = block({42}), x = block({7});
  // The last element of f1 sits at 999999, and f2's single value right after it.
  b.replace(6 * 999999, 6, letztes);
  b.replace(6 * 1000000, 6, x);
  t.WerteUebernehmen(b);
  EXPECT_EQ(t.ElementWert(1, 999999), 42);
  // Index 1000000 is past f1's end, even though f2's value lies there in the block.
  EXPECT_EQ(t.ElementWert(1, 1000000), 0.0);  // past the end
  EXPECT_EQ(t.ElementWert(2, 0), 7);
}

TEST_F(AusgabeWerte, SubscriptsOfALargeArrayReachEveryElement) {
  // 40000 elements: a subscript far into the array names its own element, not one near the start.
  GrossesFeld("m", "1..200, 1..200");
  TAusgabeWerte t(true);
  std::string b(static_cast<std::size_t>(t.Groesse), '\0');
  // Element 32000 is m[161,1]: (161 - 1) x 200 + 0.
  b.replace(6 * 32000, 6, block({1}));
  b.replace(6 * 39999, 6, block({5}));
  t.WerteUebernehmen(b);
  TIndexliste idx{};
  idx = {200, 200};
  // (200 - 1) x 200 + (200 - 1) = 39999.
  EXPECT_EQ(t.LinearerIndex(1, idx), 39999);
  EXPECT_EQ(t.Wert(1, idx), 5);
  idx = {161, 1};
  EXPECT_EQ(t.LinearerIndex(1, idx), 32000);
  EXPECT_EQ(t.Wert(1, idx), 1);
  idx = {201, 1};
  EXPECT_EQ(t.LinearerIndex(1, idx), TAusgabeWerte::KeinElement);  // outside its bounds
}

TEST_F(AusgabeWerte, ASubscriptOutsideTheBoundsNamesNoElement) {
  // Every element of a[1..40000] holds a value of its own; one outside names none of them.
  GrossesFeld("a", "1..40000");
  TAusgabeWerte t(true);
  ASSERT_EQ(t.Anzahl[1], 40000);
  std::vector<double> werte;
  for (int k = 1; k <= 40000; ++k) werte.push_back(k);
  t.WerteUebernehmen(block(werte));
  struct Fall {
    std::int32_t index;
    double wert;  // 0: none
  } const faelle[] = {{0, 0}, {40001, 0},     {-2147483647 - 1, 0}, {2147483647, 0},
                      {1, 1}, {32001, 32001}, {40000, 40000}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.index);
    const TIndexliste idx{f.index};
    const bool da = f.wert != 0;
    // With a lower bound of 1, index k maps to linear k - 1.
    EXPECT_EQ(t.LinearerIndex(1, idx), da ? f.index - 1 : TAusgabeWerte::KeinElement);
    EXPECT_EQ(t.Wert(1, idx), f.wert);
    // ElementAdresseIndiziert gives a null pointer exactly when there is no element.
    EXPECT_EQ(t.ElementAdresseIndiziert(1, idx) != nullptr, da);
    EXPECT_EQ(t.WertVon("a[" + std::to_string(f.index) + "]"), f.wert);
  }
}

TEST_F(AusgabeWerte, BoundsAtTheEndsOf32Bits) {
  // Lengths that do not fit 32 bits and indices far outside are cut, never wrapped.
  qubtest::writeFile(
      PfadKernvarsInc,
      "{PV001}var x: real; a: array[0..2147483647] of real;\r\n"
      "{PV002}var b : array [ -2147483648..2147483647, 0..2147483647 ] of real;\r\n");
  TAusgabeWerte t(true);
  // 0..2147483647 spans 2^31 elements, one more than INT32_MAX, so the length is cut to INT32_MAX.
  EXPECT_EQ(t.Dimensionen[2].laengen.werte[0], INT32_MAX);
  EXPECT_EQ(t.Dimensionen[3].laengen.werte[0], INT32_MAX);
  TIndexliste idx{};
  idx = {2147483647};
  // The upper bound maps to linear 2147483647, its offset from the lower bound 0.
  EXPECT_EQ(t.LinearerIndex(2, idx), 2147483647);
  idx = {2147483647, 2147483647};
  // This element's linear index would lie far past 32 bits, so there is none.
  EXPECT_EQ(t.LinearerIndex(3, idx), TAusgabeWerte::KeinElement);
  idx = {-2147483647 - 1, 2};
  // The first subscript sits at its lower bound and adds nothing, leaving 2 - 0 = 2.
  EXPECT_EQ(t.LinearerIndex(3, idx), 2);
  // The text lookup of the same out-of-range element gives 0.
  EXPECT_EQ(t.WertVon("b[2147483647,2147483647]"), 0.0);
}
