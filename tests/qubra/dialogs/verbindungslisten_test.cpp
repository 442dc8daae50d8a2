// The frame's lists and rules without widgets: which elements each list holds, the translations
// between entries, list indexes and point codes, and the visibility rules.
#include "qubra/dialogs/verbindungslisten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qubra/elements/animationselement.h"
#include "tests/qubra/elements/fensterattrappe.h"

namespace qubra {
namespace {

using Namen = std::vector<std::string>;

// A window whose elements have these kinds, named "E<list index>".
void Bestuecken(TFensterattrappe& fenster, const std::vector<int>& typen) {
  // Each element gets the raw kind number, even one with no class, and is named after the list's
  // count before it is added. Names therefore match list indexes.
  for (int typ : typen) {
    auto* e = new TAnimationselement({10, 10}, {20, 20}, FarbeSchwarz, FarbeWeiss, false, &fenster);
    e->Typ = static_cast<std::uint8_t>(typ);
    e->Name = "E" + std::to_string(fenster.liste.Anzahl());
    fenster.liste.Hinzufuegen(e);
  }
}

TEST(Verbindungslisten, ListenNachArtenUndVariablen) {
  TFensterattrappe fenster;
  // Kinds outside 12..33 come from files too; 28 has no class.
  Bestuecken(fenster, {12, 0, 31, 27, 29, 33, 11, 34, 255, 26, 28, 30, 32, 25});
  const TVerbindungslisten l = VerbindungslistenBerechnen({"x", "v"}, fenster.liste);
  EXPECT_EQ(l.RelativDx, (Namen{"[ 0 ]", "x", "v"}));
  EXPECT_EQ(l.RelativDy, (Namen{"[ 0 ]", "x", "v"}));
  EXPECT_EQ(l.AbsolutX, (Namen{"[ konstant ]", "x", "v"}));
  EXPECT_EQ(l.AbsolutY, (Namen{"[ konstant ]", "x", "v"}));
  EXPECT_EQ(l.AbsolutXWie, (Namen{"x", "v"}));
  EXPECT_EQ(l.AbsolutYWie, (Namen{"x", "v"}));
  EXPECT_EQ(l.NachlaeuferElement, (Namen{"E0", "E3", "E9", "E13"}));
  EXPECT_EQ(l.SkalaReferenzName, (Namen{"[ keines ]", "E0", "E3", "E9", "E13"}));
  EXPECT_EQ(l.AbsolutXIn, (Namen{"E2", "E5"}));
  EXPECT_EQ(l.AbsolutYIn, (Namen{"E2", "E5"}));
  EXPECT_EQ(l.AbsolutRelNullpunkt, (Namen{"E0", "E2", "E3", "E9", "E13"}));

  // With no variables and no elements, only the fixed first entries remain; the "Wie" lists have
  // none.
  const TVerbindungslisten leer = VerbindungslistenBerechnen({}, TObjektliste{});
  EXPECT_EQ(leer.AbsolutX, (Namen{"[ konstant ]"}));
  EXPECT_EQ(leer.RelativDx, (Namen{"[ 0 ]"}));
  EXPECT_TRUE(leer.AbsolutXWie.empty());
  EXPECT_TRUE(leer.NachlaeuferElement.empty());
  EXPECT_EQ(leer.SkalaReferenzName, (Namen{"[ keines ]"}));
}

TEST(Verbindungslisten, TausendElementeInEinemDurchgang) {
  TFensterattrappe fenster;
  std::vector<int> typen;
  // Alternating 12 and 31 splits the full list 500 to 500. E999, of kind 31, is entry 999 of the
  // relative-origin list and entry 499 of the in-window list.
  for (int i = 0; i < TObjektliste::Kapazitaet; ++i) typen.push_back(i % 2 ? 31 : 12);
  Bestuecken(fenster, typen);
  const TVerbindungslisten l = VerbindungslistenBerechnen({}, fenster.liste);
  EXPECT_EQ(l.NachlaeuferElement.size(), 500u);
  EXPECT_EQ(l.AbsolutXIn.size(), 500u);
  EXPECT_EQ(l.AbsolutRelNullpunkt.size(), 1000u);
  EXPECT_EQ(l.AbsolutRelNullpunkt.back(), "E999");
  EXPECT_EQ(RelNullpunktlistenElement(fenster.liste, 999), 999);
  EXPECT_EQ(InFensterlistenIndex(fenster.liste, 999), 499);
}

TEST(Verbindungslisten, EintraegeUndListenindizes) {
  TFensterattrappe fenster;
  //                       0   1   2   3   4   5   6
  Bestuecken(fenster, {12, 29, 31, 24, 26, 33, 30});
  struct Fall {
    TElementliste liste;
    std::vector<int> elemente;  // list index of entry 0, 1, ...
  };
  // In the element kinds listed above: kinds 12, 24 and 26 follow, 31 adds to the origin list, and
  // 31 and 33 are in-window.
  const Fall faelle[] = {
      {TElementliste::Nachlaeufer, {0, 3, 4}},
      {TElementliste::RelNullpunkt, {0, 2, 3, 4}},
      {TElementliste::InFenster, {2, 5}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(static_cast<int>(f.liste));
    for (int eintrag = 0; eintrag < static_cast<int>(f.elemente.size()); ++eintrag) {
      const int index = f.elemente[static_cast<std::size_t>(eintrag)];
      EXPECT_EQ(ListenElement(f.liste, fenster.liste, eintrag), index) << eintrag;
      EXPECT_EQ(ListenEintrag(f.liste, fenster.liste, index), eintrag) << index;
    }
    // An empty list's entry -1 and no reference.
    EXPECT_EQ(ListenElement(f.liste, fenster.liste, -1), 0);
    EXPECT_EQ(ListenEintrag(f.liste, fenster.liste, -1), 0);
    EXPECT_EQ(ListenElement(f.liste, TObjektliste{}, -1), 0);
    EXPECT_EQ(ListenEintrag(f.liste, TObjektliste{}, -1), 0);
    // Past the counted elements.
    EXPECT_EQ(ListenElement(f.liste, fenster.liste, static_cast<int>(f.elemente.size())), 0);
  }
  // An index of an element the list does not hold counts the ones before it.
  EXPECT_EQ(NachlaeuferlistenIndex(fenster.liste, 1), 0);
  EXPECT_EQ(InFensterlistenIndex(fenster.liste, 1), -1);
  EXPECT_EQ(RelNullpunktlistenIndex(fenster.liste, 6), 3);
  // The named pairs are the same translations.
  EXPECT_EQ(NachlaeuferlistenElement(fenster.liste, 2), 4);
  EXPECT_EQ(RelNullpunktlistenElement(fenster.liste, 1), 2);
  EXPECT_EQ(InFensterlistenElement(fenster.liste, 1), 5);
}

TEST(Verbindungslisten, PunktlistenUndPunktcodes) {
  const Namen zuordnungen = {"t -> x", "t -> v"};
  struct Fall {
    int typ;
    Namen nachlaeufer, nullpunkt;
  };
  const Fall faelle[] = {
      {12, {"P1", "P2"}, {"P1", "P2"}},
      {14, {"P1", "P2"}, {"P1", "P2"}},
      {25, {"P1", "P2"}, {"P1", "P2"}},
      {15, {"P1"}, {"P1"}},
      {20, {"P1"}, {"P1"}},
      {24, {"P1"}, {"P1"}},
      {27, {"P1"}, {"P1"}},
      {26, {"P1", "P2", "P3"}, {"P1", "P2", "P3"}},
      {31, {}, zuordnungen},
      {28, {}, {}},
      {29, {}, {}},
      {30, {}, {}},
      {33, {}, {}},
      {0, {}, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typ);
    const auto typ = static_cast<std::uint8_t>(f.typ);
    // A graph window (31) offers no follower points; its origin points are its assignments. Kinds
    // 28, 29, 30, 33 and 0 offer none.
    EXPECT_EQ(Punktliste(TPunktliste::Nachlaeufer, typ, zuordnungen), f.nachlaeufer);
    EXPECT_EQ(Punktliste(TPunktliste::RelNullpunkt, typ, zuordnungen), f.nullpunkt);
  }

  struct Code {
    int typ, eintrag, code;
  };
  // Both ways, except where two entries meet one code.
  const Code codes[] = {
      {12, 0, 0}, {12, 1, 1}, {26, 0, 0}, {26, 1, 2},
      {26, 2, 1}, {31, 0, 1}, {31, 1, 2}, {31, 4, 5},
  };
  for (const Code& c : codes) {
    SCOPED_TRACE(std::to_string(c.typ) + " " + std::to_string(c.eintrag));
    // The row vector swaps codes for P2 and P3, and a graph window's codes run one above its
    // entries.
    EXPECT_EQ(Punktcode(static_cast<std::uint8_t>(c.typ), c.eintrag), c.code);
    EXPECT_EQ(Punkteintrag(static_cast<std::uint8_t>(c.typ), static_cast<std::uint8_t>(c.code)),
              c.eintrag);
  }
  // An empty list chooses nothing: code 0, for a graph window its first assignment.
  EXPECT_EQ(Punktcode(12, -1), 0);
  // Kind 31's "nothing" is code 1, its first assignment. Codes 0 and 1 of kind 31 both read back
  // as entry 0, and codes 1 and 2 of kind 12 both as entry 1.
  EXPECT_EQ(Punktcode(31, -1), 1);
  EXPECT_EQ(Punkteintrag(31, 0), 0);
  EXPECT_EQ(Punkteintrag(12, 2), 1);
}

TEST(Verbindungslisten, Sichtbarkeitsregeln) {
  struct Fall {
    const char* text;
    bool polar;
    TAchsenanzeige erwartet;
  };
  const Fall faelle[] = {
      {"x", false, {true, false, true}},
      {"x", true, {true, false, true}},
      {"v[2]=3", false, {true, false, true}},
      {"[ konstant ]", false, {false, false, false}},
      {"[ konstant ]", true, {false, false, false}},
      {"[ Versatz ]", false, {true, true, false}},
      {"[ Versatz ]", true, {false, true, false}},
      {"", false, {false, false, false}},
      {"", true, {false, false, false}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.text) + (f.polar ? " polar" : ""));
    // A variable shows the factor and the alternative. "[ Versatz ]" shows pixels, and the factor
    // only when not polar. Constant and empty show nothing, and AchseIstVariable always agrees
    // with Alternative.
    const TAchsenanzeige a = Achsenanzeige(f.text, f.polar);
    EXPECT_EQ(a.Faktor, f.erwartet.Faktor);
    EXPECT_EQ(a.Pixel, f.erwartet.Pixel);
    EXPECT_EQ(a.Alternative, f.erwartet.Alternative);
    EXPECT_EQ(AchseIstVariable(f.text), f.erwartet.Alternative);
  }
  EXPECT_TRUE(RelativFaktorSichtbar("x"));
  EXPECT_FALSE(RelativFaktorSichtbar("[ 0 ]"));
  EXPECT_FALSE(RelativFaktorSichtbar(""));
}

TEST(Verbindungslisten, Seitengroessen) {
  // A box at the frame's left edge: its width plus 116; the client 16 wider, 76 higher.
  EXPECT_EQ(Seitenbreite(Gruppenlinks + 140), 256);
  // 512 + 116 = 628, and the client adds 16 to that page width: 644.
  EXPECT_EQ(Seitenbreite(Gruppenlinks + 512), 628);
  EXPECT_EQ(Clientbreite(628), 644);
  EXPECT_EQ(Clienthoehe(Seitenhoehe), 334);
}

}  // namespace
}  // namespace qubra
