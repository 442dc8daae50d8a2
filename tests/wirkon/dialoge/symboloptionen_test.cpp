// The frame's rules that need no widgets: reading label positions, fonts, the constant's check,
// the predefined-constants lines, the trigger's key check and the text dialog's font line.
#include "wirkon/dialoge/symboloptionen.h"

#include <gtest/gtest.h>

#include <set>

#include "wirkon/dialoge/ausloptionendia.h"
#include "wirkon/dialoge/konstoptionendia.h"
#include "wirkon/dialoge/textdiag.h"
#include "wirkon/symbols/konstant.h"

namespace wirkon::dialoge {
namespace {

using core::TFont;

// A row lists positions in its own order, and the first checked one wins. Rechts precedes Oben in
// the name row, so checking both gives Rechts's value, 3. When no button in the row is checked,
// the row's last value is returned. A checked position that the row lacks, such as Links in the
// stock row, counts as unchecked.
TEST(SymbolOptionen, PositionsReadInTheirOrderElseTheLastValue) {
  const TPositionsreihe nameKonstante{{bpLinks, bpRechts, bpOben, bpUnten}, bpMitte};
  const TPositionsreihe nameSammel{{bpOben, bpUnten, bpRechts}, bpMitte};
  struct Fall {
    const char* reihe;
    // A reference to the row: the two local rows and the shared constants all outlive the case
    // table.
    const TPositionsreihe& r;
    std::set<TBeschriftungsposition> geprueft;
    int erwartet;
  };
  const Fall faelle[] = {
      {"name", nameKonstante, {bpOben}, 2},
      {"name", nameKonstante, {bpLinks}, 1},
      {"name", nameKonstante, {}, 0},
      {"name", nameKonstante, {bpMitte}, 0},
      {"name, two checked", nameKonstante, {bpOben, bpRechts}, 3},
      {"stock name", nameSammel, {bpLinks}, 0},  // no such button in that row
      {"description constant", kBeschreibungKonstante, {}, 4},
      {"description constant", kBeschreibungKonstante, {bpOben}, 2},
      {"description constant", kBeschreibungKonstante, {bpUnten}, 4},
      {"description others", kBeschreibungSonst, {}, 1},
      {"description others", kBeschreibungSonst, {bpUnten}, 4},
      {"description others", kBeschreibungSonst, {bpLinks}, 1},
      {"description others, two checked", kBeschreibungSonst, {bpUnten, bpRechts}, 3},
  };
  // The lambda gives PositionLesen only the set of checked buttons, so no widgets are needed.
  for (const Fall& f : faelle) {
    EXPECT_EQ(PositionLesen(f.r, [&](TBeschriftungsposition p) { return f.geprueft.count(p) > 0; }),
              f.erwartet)
        << f.reihe;
  }
}

// Turning a record into a choice and back must give the record unchanged, even where the choice
// cannot say what it held. Examples are an empty name and a height of -13, which is 9.75 points at
// 96 pixels per inch.
TEST(SymbolOptionen, AnUntouchedFontKeepsItsRecordAChangedOneTakesTheChoice) {
  TFont f;
  f.Name = "";       // an empty name from a file
  f.SetHeight(-13);  // 9.75 points: the size does not give the height back
  f.Style = TFont::fsItalic;
  f.Color = 0x80000008;
  EXPECT_EQ(SchriftAusWahl(f, SchriftAlsWahl(f)), f);

  platform::ui::FontChoice w = SchriftAlsWahl(f);
  w.face = "Arial";
  w.pointSize = 12;
  w.bold = true;
  w.underline = true;
  w.italic = false;
  // A changed choice replaces name, size and style. The 12 points become 16 pixels at 96 per inch,
  // stored as height -16. Italic is dropped, and the colour stays as the record had it.
  const TFont neu = SchriftAusWahl(f, w);
  EXPECT_EQ(neu.Name, "Arial");
  EXPECT_EQ(neu.Size(), 12);
  EXPECT_EQ(neu.Height(), -16);
  EXPECT_EQ(neu.Style, TFont::fsBold | TFont::fsUnderline);
  EXPECT_EQ(neu.Color, 0x80000008u);
}

// The line splits at its first '=', so "a=b=c" keeps "b=c" as the value and the value may contain
// spaces. Before the '=', a space separates the description from the name. Without a space there
// is no description, and without '=' there is no value.
TEST(KonstOptionen, PredefinedLinesByShape) {
  struct Fall {
    const char* zeile;
    TKonstantenzeile teile;
  };
  const Fall faelle[] = {
      {"Lichtgeschwindigkeit c=299792458", {"Lichtgeschwindigkeit", "c", "299792458"}},
      {"Erdbeschleunigung g=9.81 m/s", {"Erdbeschleunigung", "g", "9.81 m/s"}},
      {"g=9.81", {"", "g", "9.81"}},
      {"Pi pi", {"Pi", "pi", ""}},
      {"pi", {"", "pi", ""}},
      {"a=b=c", {"", "a", "b=c"}},
      {"", {"", "", ""}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(KonstantenzeileZerlegen(f.zeile), f.teile) << f.zeile;
  EXPECT_EQ(KonstantenzeileBilden({"Masse", "m", "2"}), "Masse m=2");
}

// An invalid name sets the name state whatever the value is. Both parts valid give colour index 2,
// or 1 when Ausgeben is set. A slider constant ignores the value check.
TEST(KonstOptionen, CheckDecidesStateAndColourIndex) {
  struct Fall {
    bool name, wert;
    std::uint8_t ausgeben, zustandVorher;
    int zustand, farbindex;
    symbols::TWertart wertart = symbols::waZahl;
  };
  const Fall faelle[] = {
      {true, true, 0, core::szNeu, core::szGueltig, 2},
      {true, true, 1, core::szNameUngueltig, core::szGueltig, 1},
      {true, false, 0, core::szGueltig, core::szFormelUngueltig, 0},
      {false, true, 0, core::szGueltig, core::szNameUngueltig, 0},
      {false, false, 1, core::szNeu, core::szNameUngueltig, 0},  // the name wins
      // A slider's value is not checked: it may be empty.
      {true, false, 0, core::szNeu, core::szGueltig, 2, symbols::waSchieber},
      {true, false, 1, core::szFormelUngueltig, core::szGueltig, 1, symbols::waSchieber},
      {false, false, 0, core::szGueltig, core::szNameUngueltig, 0, symbols::waSchieber},
  };
  // Each case starts from a fresh constant, so no state carries over between cases.
  for (const Fall& f : faelle) {
    symbols::TKonstante k;
    k.Wertart = f.wertart;
    k.Ausgeben = f.ausgeben;
    k.Zustand = static_cast<core::TSymbolzustand>(f.zustandVorher);
    KonstanteBewerten(k, f.name, f.wert);
    EXPECT_EQ(k.Zustand, f.zustand) << f.name << f.wert;
    EXPECT_EQ(k.Farbindex, f.farbindex) << f.name << f.wert;
  }
}

// Only the lowercase letters a to z are valid keys. An empty entry has its own result, and
// capitals, digits and non-ASCII letters are not allowed.
TEST(AuslOptionen, KeyCheck) {
  EXPECT_EQ(TastePruefen(""), TTastenpruefung::Leer);
  EXPECT_EQ(TastePruefen("a"), TTastenpruefung::Gueltig);
  EXPECT_EQ(TastePruefen("z"), TTastenpruefung::Gueltig);
  EXPECT_EQ(TastePruefen("A"), TTastenpruefung::Unzulaessig);
  EXPECT_EQ(TastePruefen("1"), TTastenpruefung::Unzulaessig);
  EXPECT_EQ(TastePruefen("ä"), TTastenpruefung::Unzulaessig);
}

// The description names the family that draws the text: a Windows name by its stand-in.
TEST(TextDialog, FontDescription) {
  // The description is the family name, the size and each style word, each followed by a space, so
  // it ends in a space.
  TFont f;
  f.Name = "Arial";
  f.SetSize(12);
  EXPECT_EQ(Schriftbeschreibung(f).toStdString(), "Liberation Sans 12 ");
  f.Style = TFont::fsBold | TFont::fsItalic | TFont::fsUnderline | TFont::fsStrikeOut;
  EXPECT_EQ(Schriftbeschreibung(f).toStdString(), "Liberation Sans 12 fett kursiv unt. durchg. ");
  f.Name = "MS Sans Serif";
  f.SetSize(8);
  f.Style = 0;
  EXPECT_EQ(Schriftbeschreibung(f).toStdString(), "Liberation Sans 8 ");
}

}  // namespace
}  // namespace wirkon::dialoge
