/*
 * Checks the editor helpers: the fixed sizes of the three command and variable lists and the text
 * each entry inserts, text search with its case and whole-word options, replace-all with its count
 * and result, and how the panel height is shared among the three lists depending on which are
 * open.
 */
#include "qubra/coreprogram/editorhilfen.h"

#include <gtest/gtest.h>

namespace qubra::coreprogram {
namespace {

TEST(Editorhilfen, ListenUndEinfuegetext) {
  EXPECT_EQ(NormaleBefehle().size(), 37u);
  EXPECT_EQ(Messbefehle().size(), 34u);
  EXPECT_EQ(Variablenliste().size(), 33u);
  EXPECT_EQ(NormaleBefehle()[24], "Schieber (Variable)");
  // With the flag true an entry is cut just after its first opening bracket, so its arguments are
  // left for the user to type. An entry without a bracket comes back unchanged.
  EXPECT_EQ(Einfuegetext("Schieber (Variable)", true), "Schieber (");
  EXPECT_EQ(Einfuegetext("Mitt ()", true), "Mitt (");
  EXPECT_EQ(Einfuegetext("Dim ", true), "Dim ");
  EXPECT_EQ(Einfuegetext("Trigger(Wert, 'Richtung')", true), "Trigger(");
  EXPECT_EQ(Einfuegetext("FRot", false), "FRot");
}

TEST(Editorhilfen, TextSuchen) {
  // Going by the cases below, the first option field is case sensitivity and the second is
  // whole-word matching.
  const Suchoptionen keine, gross{true, false}, wort{false, true};
  struct Fall {
    const char* text;
    const char* muster;
    std::size_t von;
    Suchoptionen o;
    std::optional<std::size_t> erwartet;
  } const faelle[] = {
      {"x := Sin(a)", "sin", 0, keine, 5},
      {"x := Sin(a)", "sin", 0, gross, std::nullopt},
      {"x := Sin(a)", "Sin", 6, gross, std::nullopt},
      {"a ab ba a", "a", 1, wort, 8},
      {"a_b a", "a", 0, wort, 4},  // "_" belongs to a name
      {"\xC4rger \xE4rger", "\xE4rger", 0, keine, 0},
      {"abc", "", 0, keine, std::nullopt},
      {"ab", "abc", 0, keine, std::nullopt},
      {"ab", "b", 5, keine, std::nullopt},
  };
  // Each case expects the offset of the first match at or after von, or nullopt. An empty pattern,
  // a pattern longer than the text or a start past the end all give nullopt. With whole-word on,
  // searching "a" from 1 in "a ab ba a" skips the a's inside ab and ba and finds offset 8.
  for (const auto& f : faelle)
    EXPECT_EQ(TextSuchen(f.text, f.muster, f.von, f.o), f.erwartet) << f.text << " " << f.muster;
}

TEST(Editorhilfen, AllesErsetzenEndet) {
  struct Fall {
    std::string text, muster, ersatz;
    Suchoptionen o;
    std::string erwartet;
    int anzahl;
  } const faelle[] = {
      {"aXa", "a", "aa", {}, "aaXaa", 2},
      {"aaa", "a", "", {}, "", 3},
      {"x := x + xx", "x", "y", {false, true}, "y := y + xx", 2},
      {"Ab ab", "ab", "c", {true, false}, "Ab c", 1},
      {"abc", "", "z", {}, "abc", 0},
  };
  // f is taken by copy because AllesErsetzen changes the text in place and returns the count. The
  // first case shows that a replacement containing the pattern is not searched again, so that run
  // ends after 2 replacements.
  for (auto f : faelle) {
    EXPECT_EQ(AllesErsetzen(f.text, f.muster, f.ersatz, f.o), f.anzahl) << f.erwartet;
    EXPECT_EQ(f.text, f.erwartet);
  }
}

TEST(Editorhilfen, Listenhoehen) {
  struct Fall {
    int H;
    std::array<bool, 3> offen;
    std::array<int, 3> n;
    int befehle, mess, variablen;
  } const faelle[] = {
      {400, {true, true, true}, {37, 34, 33}, 152, 81, 81},
      {400, {true, true, true}, {3, 34, 33}, 52, 181, 81},  // the rest to the measurement list
      {400, {true, false, true}, {37, 34, 33}, 210, 0, 107},
      {400, {true, true, false}, {37, 34, 33}, 210, 107, 0},
      {400, {false, true, true}, {37, 34, 33}, 0, 159, 158},
      {400, {false, false, true}, {37, 34, 33}, 0, 0, 320},
      {400, {true, false, false}, {37, 34, 33}, 320, 0, 0},
      {100, {true, true, true}, {37, 34, 33}, 0, 36, 36},  // no room left: not below 0
  };
  // With height 400 and all lists open, rows of 37, 34 and 33 give 152, 81 and 81. When the
  // command list needs only 3 rows it gets 52 and the leftover goes to the measurement list. A
  // closed list gets 0, and the open ones share its space.
  for (const auto& f : faelle) {
    const auto r = ListenhoehenBerechnen(f.H, f.offen, f.n, {16, 16, 16});
    EXPECT_EQ((std::array{r.befehle, r.messbefehle, r.variablen}),
              (std::array{f.befehle, f.mess, f.variablen}))
        << f.H << " " << f.offen[0] << f.offen[1] << f.offen[2];
  }
}

}  // namespace
}  // namespace qubra::coreprogram
