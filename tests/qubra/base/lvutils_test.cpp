/*
 * Checks the object lists and the text, number, angle, point, rectangle and colour helpers against
 * fixed inputs and expected results. Item adds one to a shared counter when it is destroyed, so
 * the list tests can tell taking an item out (object kept) from freeing it. Including
 * programstate.h puts the program's globals back to their start values before each case.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include <cmath>

#include "qubra/base/lvutils.h"
#include "tests/qubra/base/programstate.h"

using namespace qubra;

namespace {
// The counter must outlive every Item, because the destructor writes through it.
struct Item : TListenobjekt {
  explicit Item(int* counter) : counter(counter) {}
  ~Item() override { ++*counter; }
  int* counter;
};
}  // namespace

// Element clamps its index: on an empty list it gives nullptr, -5 gives the first item and
// Anzahl()+3 gives the last.
TEST(Objektliste, ClampedAccessAndRemoval) {
  TObjektliste list;
  EXPECT_EQ(list.Element(0), nullptr);
  int freed = 0;
  Item *a = new Item(&freed), *b = new Item(&freed), *c = new Item(&freed);
  list.Hinzufuegen(a);
  list.Hinzufuegen(b);
  list.Hinzufuegen(c);
  EXPECT_EQ(list.Element(-5), a);
  EXPECT_EQ(list.Element(list.Anzahl() + 3), c);
  list.Entfernen(0);
  EXPECT_EQ(list.Anzahl(), 2);
  EXPECT_EQ(list.Element(0), b);
  EXPECT_EQ(list.Element(1), c);
  EXPECT_EQ(freed, 0);  // taken out, not disposed
  // outsider was never added, so IndexVon gives -1 and Herausnehmen leaves the count at 2. Its own
  // destructor raises freed only when the test ends, after the last check.
  Item outsider(&freed);
  EXPECT_EQ(list.IndexVon(&outsider), -1);
  list.Herausnehmen(&outsider);
  EXPECT_EQ(list.Anzahl(), 2);
  list.Einfuegen(0, a);
  EXPECT_EQ(list.Element(0), a);
  // Loeschen frees b (freed 1), and AlleFreigeben then frees a and c (freed 3).
  list.Loeschen(b);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(list.Anzahl(), 2);
  list.AlleFreigeben();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(list.Anzahl(), 0);
}

// With 1000 items both appending and inserting throw ERangeError and leave the count unchanged.
// extra has its own counter, so freed counts only the list's own items.
TEST(Objektliste, The1001stItemIsRefused) {
  int freed = 0;
  int extraFreed = 0;
  Item extra(&extraFreed);
  {
    TObjektliste list;
    for (int i = 0; i < 1000; ++i) list.Hinzufuegen(new Item(&freed));
    EXPECT_THROW(list.Hinzufuegen(&extra), ERangeError);
    EXPECT_THROW(list.Einfuegen(0, &extra), ERangeError);
    EXPECT_EQ(list.Anzahl(), 1000);
  }
  EXPECT_EQ(freed, 1000);  // the list freed its items through their destructor
}

// a and b live on the stack, so a list that freed them would destroy them twice.
TEST(Objektliste, VerweislisteGibtNichtsFrei) {
  int freed = 0;
  Item a(&freed), b(&freed);
  {
    TVerweisliste list;
    list.Hinzufuegen(&a);
    list.Hinzufuegen(&b);
    list.Herausnehmen(&a);
    EXPECT_EQ(list.Element(0), &b);
    list.AlleEntfernen();
    EXPECT_EQ(list.Anzahl(), 0);
    list.Hinzufuegen(&a);
  }
  EXPECT_EQ(freed, 0);  // neither emptying nor its end disposes what it refers to
}

TEST(Lvutils, TextRoutines) {
  // Only blanks are trimmed at both ends, so the trailing tab stays; the ö is not upper-cased.
  EXPECT_EQ(LeerzeichenEntfernen("  a b\t "), "a b\t");
  EXPECT_EQ(InGrossbuchstaben("höhe x"), "HöHE X");
  EXPECT_EQ(VariablennameBereinigen(" a[3] = 5"), "a");
  EXPECT_EQ(VariablennameBereinigen("n% "), "n");
  struct {
    const char* in;
    const char* out;
  } abtrennen[] = {
      {"x[2]", "x"}, {"v = 3", "v"}, {"a=b[1]", "a=b[1]"}, {"[1]", "[1]"}, {" y ", "y"}};
  // An index or a " = " assignment is cut off, while "a=b[1]" and "[1]" come back whole.
  for (auto& c : abtrennen) EXPECT_EQ(VariablennameAbtrennen(c.in), c.out) << c.in;
  EXPECT_EQ(TextVorGleich(" a = 1"), "a");
  EXPECT_EQ(TextVorGleich("=1"), "=1");
  // Fields count from 1, and 0 gives the first field. Asking for field 2 of "abc", which has no
  // separator, gives the whole text; separators may be longer than one character.
  EXPECT_EQ(TextFeld("=", "a=b=c", 1), "a");
  EXPECT_EQ(TextFeld("=", "a=b=c", 2), "b");
  EXPECT_EQ(TextFeld("=", "a=b=c", 3), "c");
  EXPECT_EQ(TextFeld("=", "abc", 2), "abc");
  EXPECT_EQ(TextFeld("||", "a||b||c", 2), "b");
  EXPECT_EQ(TextFeld("||", "a||b||c", 0), "a");
  EXPECT_EQ(LinksVonPfeil("x -> y"), "x");
  // The split is at the first " -> ", so "x->y" without blanks gives an empty right side.
  EXPECT_EQ(RechtsVonPfeil("x -> y -> z"), "y -> z");
  EXPECT_EQ(RechtsVonPfeil("x->y"), "");
  // Only the exact text "1" is true; a leading blank makes it false.
  EXPECT_FALSE(TextAlsBool(" 1"));
  EXPECT_TRUE(TextAlsBool("1"));
  // The comma becomes a point, and a missing leading digit becomes 0.
  EXPECT_EQ(ZahltextNormieren(",5"), "0.5");
  EXPECT_EQ(ZahltextNormieren("-,25"), "-0.25");
  EXPECT_EQ(ZahltextNormieren("3,14"), "3.14");
}

TEST(Lvutils, TextToNumber) {
  struct {
    const char* in;
    int value;
  } ints[] = {{"12 ", 0},        {" -7", -7}, {"$1F", 31}, {"0x10", 16},
              {"X1f", 31},       {"", 0},     {"+5", 5},   {"2147483647", 2147483647},
              {"2147483648", 0}, {"1a", 0}};
  // Any stray character gives 0, a trailing blank or the "a" in "1a" included, while a leading
  // blank is allowed. "$", "0x" and "X" mark hex, and one past the int maximum gives 0.
  for (auto& c : ints) EXPECT_EQ(TextAlsGanzzahl(c.in), c.value) << c.in;
  struct {
    const char* in;
    double value;
  } reals[] = {{"3,5", 0}, {"1e3", 1000}, {".5", 0.5}, {"5.", 5}, {" -2.25", -2.25},
               {"   ", 0}, {"1e", 0},     {"1.5 ", 0}, {"e5", 0}, {"1e-999", 0}};
  // A comma, a trailing blank, an exponent without digits or a bare exponent gives 0, and so does
  // the underflow of 1e-999.
  for (auto& c : reals) EXPECT_EQ(TextAlsZahl(c.in), c.value) << c.in;
  EXPECT_EQ(TextAlsZahl(ZahltextNormieren("3,5")), 3.5);
  EXPECT_GT(TextAlsZahl("1e999"), 1e38);  // clamped to the largest six-byte real
  EXPECT_FALSE(TextIstZahl("x"));
}

TEST(Lvutils, NumberToText) {
  // Precision 255 gives scientific form with 15 significant digits and a four-digit exponent. 2.5
  // with 0 decimals gives "2", and 1e37 falls back to scientific form even when 2 decimals are
  // asked for.
  EXPECT_EQ(ZahlAlsText(1.5, 255), "1.50000000000000E+0000");
  EXPECT_EQ(ZahlAlsText(-1234.5, 255), "-1.23450000000000E+0003");
  EXPECT_EQ(ZahlAlsText(2.5, 2), "2.50");
  EXPECT_EQ(ZahlAlsText(2.5, 0), "2");
  EXPECT_EQ(ZahlAlsText(1e37, 2), "1.00000000000000E+0037");
  struct {
    double x;
    const char* text;
  } kurz[] = {{0, "0"},
              {2.5, "2.5"},
              {1.0 / 3, "0.3333333333"},
              {123.456, "123.456"},
              {-12.34567890123, "-12.3456789"},
              {1e15, "1000000000000000"}};
  // Fractions keep ten significant digits with trailing zeros dropped. For -12.34567890123 this
  // gives -12.34567890, then -12.3456789; 1e15 still prints all sixteen integer digits.
  for (auto& c : kurz) EXPECT_EQ(ZahlKurzAlsText(c.x), c.text) << c.x;
  EXPECT_EQ(GanzzahlAlsText(-42), "-42");
}

TEST(Lvutils, NumberConversions) {
  // Magnitudes as large as 2e9 map to ±32000, while 999999999.9 and 40000.7 are truncated toward
  // zero.
  EXPECT_EQ(ZahlAlsGanzzahl(2e9), 32000);
  EXPECT_EQ(ZahlAlsGanzzahl(-2e9), -32000);
  EXPECT_EQ(ZahlAlsGanzzahl(999999999.9), 999999999);
  EXPECT_EQ(ZahlAlsGanzzahl(1e-10), 0);
  EXPECT_EQ(ZahlAlsGanzzahl(40000.7), 40000);
  // Rounds away from zero, so -7/2 gives -4, and exact quotients are left as they are.
  EXPECT_EQ(QuotientAufrunden(7, 2), 4);
  EXPECT_EQ(QuotientAufrunden(-7, 2), -4);
  EXPECT_EQ(QuotientAufrunden(6, 2), 3);
  EXPECT_EQ(QuotientAufrunden(0, 5), 0);
  EXPECT_EQ(Handle16(0x12345678), 0x5678);
}

TEST(Lvutils, AnglesPointsRectangles) {
  // Gives degrees in [0, 360): (0,-1) gives 270, (1,-1) gives 315, and the zero vector gives 0.
  EXPECT_EQ(WinkelVon(0, -1), 270);
  EXPECT_EQ(WinkelVon(-1, 0), 180);
  EXPECT_NEAR(WinkelVon(1, -1), 315, 1e-9);
  EXPECT_EQ(WinkelVon(0, 0), 0);
  EXPECT_EQ(WinkelNormieren(-30), 330);
  EXPECT_EQ(WinkelNormieren(725), 5);
  EXPECT_EQ(PunktEntpacken(PunktPacken({-3, 7})), (TPunkt{-3, 7}));
  // Packing clamps each coordinate to the 16-bit range: 40000 becomes 32767 and -40000 becomes
  // -32768.
  EXPECT_EQ(PunktEntpacken(PunktPacken({40000, -40000})), (TPunkt{32767, -32768}));
  // Touching at a single corner counts, but a rectangle that encloses the other does not.
  EXPECT_TRUE(RechteckeBeruehren({0, 0, 10, 10}, {10, 10, 20, 20}));
  EXPECT_FALSE(RechteckeBeruehren({0, 0, 10, 10}, {-5, -5, 20, 20}));  // enclosing, no edge inside
}

TEST(Lvutils, Colours) {
  EXPECT_EQ(PalettenIndex(RGBFarbe(0, 128, 0)), 8);
  EXPECT_EQ(PalettenIndex(FarbeGruen), 4);
  EXPECT_EQ(PalettenFarbe(9), FarbeSchwarz);
  EXPECT_EQ(FarbkonstanteAlsFarbe(11), RGBFarbe(0, 255, 0));
  // Only colour constants from a range that includes 11 map to a colour; 0 and 17 give -1.
  EXPECT_EQ(FarbkonstanteAlsFarbe(17), -1);
  EXPECT_EQ(FarbkonstanteAlsFarbe(0), -1);

  QComboBox combo;
  // The list holds nine entries, and this colour selects the entry "andere".
  FarbenlisteMitAndere(&combo, RGBFarbe(0, 128, 0));
  EXPECT_EQ(combo.count(), 9);
  EXPECT_EQ(combo.currentText(), "andere");
  FarbenlisteFuellen(&combo, FarbeTuerkis);
  EXPECT_EQ(combo.currentText(), "türkis");
  // A colour that is in no entry leaves nothing selected.
  FarbenlisteFuellen(&combo, RGBFarbe(1, 2, 3));
  EXPECT_EQ(combo.currentIndex(), -1);
  // An unknown name gives 0, and a search ignores case and surrounding blanks.
  EXPECT_EQ(EintragSuchen(&combo, "keiner"), 0);
  EXPECT_EQ(EintragSuchen(&combo, " ROT "), 3);
  // The bracketed suffix does not stop the selection; index 2 is expected.
  EintragWaehlen(&combo, "blau[2]");
  EXPECT_EQ(combo.currentIndex(), 2);
}
