/*
 * Tests the non-owning selection list TListeAufVisuelleObjekte against a small diagram. The
 * fixture builds three symbols and one arrow in the owning list d. Each test fills l with pointers
 * into d and checks counting, removal, reordering, the top-left reference point, rectangle checks,
 * moving, grid snapping and rectangle selection. Objekte walks l's nodes from Erster along
 * Nachfolger, so a test can compare the list's order with a vector.
 */
#include "wirkon/core/listen.h"

#include <gtest/gtest.h>

#include "tests/wirkon/core/testobjekte.h"

using namespace wirkon::core;
using namespace wirkon::core::test;

namespace {

class Auswahl : public ::testing::Test {
 protected:
  void SetUp() override {
    a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
    b = NeuesSymbol(d, {100, 0}, oaFunktionsgroesse, "b");
    n = NeuesSymbol(d, {50, 100}, oaSammelgroesse, "n");  // reference point (50, 105)
    ab = NeuerPfeil(d, a, b, "ab");
  }
  // d owns the objects and l only names them. l is declared later, so it is destroyed first, while
  // the objects it refers to still exist.
  TListeVisuellerObjekte d;
  TListeAufVisuelleObjekte l;
  TTestSymbol *a, *b, *n;
  TTestPfeil* ab;
};

std::vector<TVisuellesObjekt*> Objekte(const TListeAufVisuelleObjekte& l) {
  std::vector<TVisuellesObjekt*> v;
  for (auto* k = l.Erster; k; k = k->Nachfolger) v.push_back(k->Objekt);
  return v;
}

}  // namespace

TEST_F(Auswahl, ReferencesOwnNothingAndMayRepeat) {
  l.Hinzufuegen(a);
  l.Hinzufuegen(b);
  l.Hinzufuegen(a);
  EXPECT_EQ(l.Anzahl(), 3u);
  // Only b is left, so Entfernen drops every node that refers to a, not just the first one.
  l.Entfernen(a);  // every node of it
  EXPECT_EQ(Objekte(l), (std::vector<TVisuellesObjekt*>{b}));
  l.AlleUebernehmen(d);
  // b appears only once here, so b is not kept next to d's chain. The order is d's own: symbols
  // newest first, then the arrow.
  EXPECT_EQ(Objekte(l), (std::vector<TVisuellesObjekt*>{n, b, a, ab}));
  // Tauschen swaps the objects of the two given nodes. The middle entries b and a stay where they
  // are.
  l.Tauschen(l.Erster, l.Letzter);
  EXPECT_EQ(Objekte(l), (std::vector<TVisuellesObjekt*>{ab, b, a, n}));
  l.Leeren();
  EXPECT_EQ(l.Anzahl(), 0u);
  // Leeren only drops references. d still holds all four objects.
  EXPECT_EQ(d.Anzahl(), 4u);
}

TEST_F(Auswahl, ReferencesSurviveTheRemovalOfOtherObjects) {
  l.Hinzufuegen(a);
  l.Hinzufuegen(ab);
  // Deleting another object from d leaves l's references, the arrow's source and the symbol's
  // arrow list untouched.
  d.Loeschen(n);
  EXPECT_EQ(Objekte(l), (std::vector<TVisuellesObjekt*>{a, ab}));
  EXPECT_EQ(ab->Quelle, a);
  EXPECT_EQ(a->Ausgangspfeile->Erster->Pfeil, ab);
}

TEST_F(Auswahl, DeletingASymbolAndItsArrowTogether) {
  // The arrow is freed with its symbol before the list reaches it.
  l.Hinzufuegen(a);
  l.Hinzufuegen(ab);
  l.Hinzufuegen(ab);
  // Deleting a frees ab along with it, and both later entries for ab must then be skipped. Only b
  // and n remain in d.
  l.AlleLoeschen(d);
  EXPECT_EQ(l.Anzahl(), 0u);
  EXPECT_EQ(d.Anzahl(), 2u);
  EXPECT_EQ(b->Eingangspfeile->Erster, nullptr);
}

TEST_F(Auswahl, TopLeftReferencePoint) {
  EXPECT_EQ(l.ObenLinks(), TListeAufVisuelleObjekte::kKeinPunkt);
  l.Hinzufuegen(ab);  // an arrow without a grabbed corner gives no point
  EXPECT_EQ(l.ObenLinks(), (TPoint{11000, 11000}));
  l.Hinzufuegen(n);
  EXPECT_EQ(l.ObenLinks(), (TPoint{50, 105}));
  l.Hinzufuegen(b);
  l.Hinzufuegen(a);
  EXPECT_EQ(l.ObenLinks(), (TPoint{0, 0}));  // same y: smaller x
  // Once a corner is grabbed, the arrow takes part: (-1, -1) lies above a's (0, 0) and wins.
  ab->EckpunktAnhaengen({-1, -1});
  ab->GegriffenerEckpunkt = ab->Eckpunkte->Erster;
  EXPECT_EQ(l.ObenLinks(), (TPoint{-1, -1}));
}

TEST_F(Auswahl, RectanglesMovingAndMarks) {
  // An empty list counts as lying in any rectangle, even a degenerate one.
  EXPECT_TRUE(l.LiegenInRechteck({0, 0, 0, 0}));  // empty list
  l.Hinzufuegen(a);
  l.Hinzufuegen(b);
  EXPECT_TRUE(l.LiegenInRechteck({0, 0, 200, 50}));
  EXPECT_FALSE(l.LiegenInRechteck({0, 0, 130, 50}));
  l.AlleMarkieren();
  // Only the listed objects are marked. n is not in l and stays at 0, so the sum is 2.
  EXPECT_EQ(a->Markiert + b->Markiert + n->Markiert, 2);
  l.AlleMarkierungenAufheben();
  EXPECT_EQ(a->Markiert + b->Markiert, 0);

  l.VerschiebenBeginnen({0, 0});
  // b starts at (100, 0). Moving by (7, 3) puts it at (107, 3), and VerschiebenBeenden reports
  // true because something moved.
  l.Verschieben(7, 3);
  EXPECT_TRUE(l.VerschiebenBeenden());
  EXPECT_EQ((TPoint{b->X, b->Y}), (TPoint{107, 3}));
  // With a grid of 5, (107, 3) becomes (105, 0).
  l.AmRasterAusrichten(5);
  EXPECT_EQ((TPoint{b->X, b->Y}), (TPoint{105, 0}));
  l.GroesseSetzen(sgMittel);
  EXPECT_EQ(a->Breite, 40);
}

TEST_F(Auswahl, SelectionFrame) {
  l.RechteckAuswahl({-5, -5, 30, 30}, d, false);
  EXPECT_EQ(Objekte(l), (std::vector<TVisuellesObjekt*>{a, ab}));  // test arrows touch anything
  l.AlleMarkieren();
  // With umschalten a selected object leaves the selection, a new one joins.
  l.RechteckAuswahl({90, -5, 130, 30}, d, true);
  // a lies outside the new frame and stays. ab was selected and is touched again, so it leaves. b
  // is new and joins.
  EXPECT_EQ(Objekte(l), (std::vector<TVisuellesObjekt*>{a, b}));
  EXPECT_EQ(a->Markiert, 0);  // the editor marks the result afterwards

  TListeAufVisuelleObjekte arbeit;
  // RechteckVerfolgen marks what it collects. On the second call, objects that leave the frame are
  // unmarked and dropped, ab stays, and b is appended.
  arbeit.RechteckVerfolgen({-5, -5, 30, 30}, d);
  EXPECT_EQ(Objekte(arbeit), (std::vector<TVisuellesObjekt*>{a, ab}));
  EXPECT_EQ(a->Markiert, 1);
  EXPECT_EQ(ab->Markiert, 1);
  arbeit.RechteckVerfolgen({90, -5, 130, 30}, d);
  EXPECT_EQ(Objekte(arbeit), (std::vector<TVisuellesObjekt*>{ab, b}));
  EXPECT_EQ(a->Markiert, 0);  // flipped back
  EXPECT_EQ(b->Markiert, 1);
}
