/*
 * Tests the owning diagram list TListeVisuellerObjekte: the order of its chain, deletion of
 * symbols together with their arrows, deletion of frames through a Rahmenverwaltung, drawing
 * order, hit tests, name and position checks, renaming, and storing through TObjectStream.
 * Speichern writes the list as the root object at a given format version. Laden reads it back with
 * ownership and then calls WaisenPruefen. Several tests alter a saved diagram or its bytes and
 * expect loading to throw, which shows which inconsistencies the reader refuses. The fixture
 * registers the classes and clears the drawing protocol before each test.
 */
#include "wirkon/core/listevisuellerobjekte.h"

#include <gtest/gtest.h>

#include "tests/wirkon/core/testobjekte.h"

using namespace wirkon::core;
using namespace wirkon::core::test;

namespace {

using Namen = std::vector<std::string>;

// A frame stand-in for the frame list: kind 10, optionally anchored.
class TTestRahmen : public TVisuellesObjekt {
 public:
  // The frame has kind oaRahmen and touches every rectangle. verankert decides whether
  // TestRahmenliste gives it up.
  explicit TTestRahmen(bool verankert)
      : TVisuellesObjekt(nullptr, oaRahmen, sgGross), verankert(verankert) {}
  bool SchneidetRechteck(const TRect&) const override { return true; }
  void Markieren() override { Markiert = 1; }
  bool verankert;
};

// Owns its frames in a vector, so the test reads the outcome of a deletion from the vector's size.
class TestRahmenliste : public Rahmenverwaltung {
 public:
  int RahmenAnzahl() const override { return static_cast<int>(rahmen.size()); }
  TVisuellesObjekt* RahmenAnEbene(int i) const override { return rahmen[i].get(); }
  void RahmenEntfernen(TVisuellesObjekt& r) override {
    // The cast holds because only TTestRahmen objects are ever put into this list. An anchored
    // frame is left alone, and otherwise the matching unique_ptr is erased, which frees the frame.
    if (static_cast<TTestRahmen&>(r).verankert) return;
    std::erase_if(rahmen, [&](auto& p) { return p.get() == &r; });
  }
  std::vector<std::unique_ptr<TTestRahmen>> rahmen;
};

class Diagramm : public ::testing::Test {
 protected:
  void SetUp() override {
    KlassenRegistrieren();
    // Protokoll gathers drawing calls across tests, so it is cleared to hold only this test's
    // calls.
    Protokoll().clear();
  }
  TListeVisuellerObjekte d;
};

}  // namespace

TEST_F(Diagramm, SymbolsGoInFrontArrowsToTheEnd) {
  auto* s1 = NeuesSymbol(d, {0, 0}, oaKonstante, "s1");
  auto* s2 = NeuesSymbol(d, {100, 0}, oaKonstante, "s2");
  NeuerPfeil(d, s1, s2, "p1");
  NeuesSymbol(d, {200, 0}, oaKonstante, "s3");
  NeuerPfeil(d, s2, s1, "p2");
  // Symbols go in front, newest first, and arrows are appended in order of creation.
  EXPECT_EQ(Kette(d), (Namen{"s3", "s2", "s1", "p1", "p2"}));
  // The chain is linked both ways: from Letztes (p2), two steps back lead past p1 to s1.
  EXPECT_EQ(d.Letztes->Vorgaenger->Vorgaenger, s1);

  // Unlinking keeps the object; putting it back puts it in front again.
  auto raus = d.Aushaengen(s1);
  EXPECT_EQ(Kette(d), (Namen{"s3", "s2", "p1", "p2"}));
  EXPECT_EQ(d.Aushaengen(s1), nullptr);  // no longer held
  d.Einfuegen(std::move(raus));
  EXPECT_EQ(Kette(d), (Namen{"s1", "s3", "s2", "p1", "p2"}));
}

TEST_F(Diagramm, DeletingASymbolDeletesItsArrowsAndLeavesTheRest) {
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {100, 0}, oaFunktionsgroesse, "b");
  auto* c = NeuesSymbol(d, {200, 0}, oaFunktionsgroesse, "c");
  auto* ab = NeuerPfeil(d, a, b, "ab");
  NeuerPfeil(d, c, b, "cb");
  NeuerPfeil(d, b, c, "bc");

  // c's arrows cb and bc both go. ab does not touch c and survives with its ends unchanged.
  d.Loeschen(c);
  EXPECT_EQ(Kette(d), (Namen{"b", "a", "ab"}));
  ASSERT_NE(b->Eingangspfeile->Erster, nullptr);
  EXPECT_EQ(b->Eingangspfeile->Erster->Pfeil, ab);  // the other symbol's list lost cb only
  EXPECT_EQ(b->Eingangspfeile->Erster->Nachfolger, nullptr);
  EXPECT_EQ(b->Ausgangspfeile->Erster, nullptr);
  EXPECT_EQ(ab->Quelle, a);
  EXPECT_EQ(ab->Ziel, b);

  d.Loeschen(ab);  // an arrow leaves both symbols' lists
  EXPECT_EQ(Kette(d), (Namen{"b", "a"}));
  EXPECT_EQ(a->Ausgangspfeile->Erster, nullptr);
  EXPECT_EQ(b->Eingangspfeile->Erster, nullptr);

  TTestSymbol fremd({0, 0}, oaKonstante, "fremd");
  d.Loeschen(&fremd);  // not held: left alone
  EXPECT_EQ(d.Anzahl(), 2u);
}

TEST_F(Diagramm, FramesAreDeletedThroughTheFrameListUnlessAnchored) {
  TestRahmenliste rahmen;
  rahmen.rahmen.push_back(std::make_unique<TTestRahmen>(true));
  rahmen.rahmen.push_back(std::make_unique<TTestRahmen>(false));
  // With a frame list set, deleting a frame goes through RahmenEntfernen. The anchored first frame
  // stays, so the size is still 2, and the second one is erased.
  d.RahmenlisteSetzen(&rahmen);
  d.Loeschen(rahmen.rahmen[0].get());
  EXPECT_EQ(rahmen.rahmen.size(), 2u);
  d.Loeschen(rahmen.rahmen[1].get());
  EXPECT_EQ(rahmen.rahmen.size(), 1u);
}

TEST_F(Diagramm, DrawingOrderAndHitTest) {
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {10, 10}, oaKonstante, "b");
  NeuerPfeil(d, a, b, "p1");
  NeuerPfeil(d, b, a, "p2");
  a->Hervorgehoben = 1;
  // Symbols are drawn in reverse chain order (a, then b), so the newest lies on top. Arrows
  // follow, p2 before p1, and highlights come last, over everything.
  d.AllesZeichnen();
  EXPECT_EQ(Protokoll(),
            (Namen{"Zeichnen a", "Zeichnen b", "Zeichnen p2", "Zeichnen p1", "Hervorhebung a"}));
  // Symbols are found before arrows, the top-most symbol first.
  EXPECT_EQ(d.ObjektAn({15, 15}), b);
  EXPECT_EQ(d.ObjektAn({2, 2}), a);
  // No symbol lies at (500, 500), so the first arrow in chain order, p1, is returned.
  EXPECT_EQ(dynamic_cast<TTestPfeil*>(d.ObjektAn({500, 500}))->name, "p1");
  TListeVisuellerObjekte leer;
  EXPECT_EQ(leer.ObjektAn({0, 0}), nullptr);
  // An empty diagram yields no object and an all-zero surrounding rectangle.
  EXPECT_EQ(leer.Umgebungsrechteck(), (TRect{0, 0, 0, 0}));
}

TEST_F(Diagramm, NamesPositionsSizesAndRenaming) {
  auto* n = NeuesSymbol(d, {0, 0}, oaSammelgroesse, "N");
  auto* r = NeuesSymbol(d, {200, 0}, oaVeraenderungsgroesse, "R");
  auto* k = NeuesSymbol(d, {300, 0}, oaKonstante, "K");
  auto* txt = NeuesSymbol(d, {400, 0}, oaText, "M");
  // n is the only symbol with its name, so there is no clash yet.
  EXPECT_FALSE(d.NameVergeben(*n));
  r->AbgeleiteterName = "n";
  EXPECT_TRUE(d.NameVergeben(*n));  // a rate's derived name, without case
  k->Name = "m";
  EXPECT_FALSE(d.NameVergeben(*k));  // text symbols do not count
  r->AbgeleiteterName = "dR";
  k->Name = "dr";
  EXPECT_TRUE(d.NameVergeben(*r));  // the derived name clashes too
  (void)txt;

  // Occupation is checked against reference points. The stock's point lies 5 below its position,
  // so (0, 0) is free, while the constant's point is its position (300, 0).
  EXPECT_TRUE(d.PositionBelegt({0, 5}));  // the stock's reference point
  EXPECT_FALSE(d.PositionBelegt({0, 0}));
  EXPECT_TRUE(d.PositionBelegt({300, 0}));

  n->Formel = "K*2";
  r->Formel = "k+1";
  k->Formel = "K";
  // The match ignores case, so "k+1" becomes "K9+1" as well.
  d.BezeichnerUmbenennen("K", "K9", kStandardVersionswort);
  EXPECT_EQ(n->Formel, "K9*2");
  EXPECT_EQ(r->Formel, "K9+1");
  EXPECT_EQ(k->Formel, "K");  // constants keep their value

  auto* p = NeuerPfeil(d, n, r, "p");
  // Symbol size and arrow thickness are set separately: the stock takes sgGross (width 154) and
  // the arrow sgMittel.
  d.SymbolgroesseSetzen(sgGross);
  d.PfeildickeSetzen(sgMittel);
  EXPECT_EQ(n->Breite, 154);
  EXPECT_EQ(p->Groesse, sgMittel);
  EXPECT_EQ(n->Groesse, sgGross);

  TFont f;
  f.Name = "Arial";
  d.SchriftSetzen(f);
  EXPECT_EQ(r->BeschreibungFont.Name, "Arial");
  // The rectangle spans all four symbols, from n at (0, 0) to the text symbol at x = 400.
  EXPECT_EQ(d.Umgebungsrechteck(), (TRect{0, 0, 440, 86}));
}

// --- storing the diagram --------------------------------------------------------------------

namespace {

std::string Speichern(const TListeVisuellerObjekte& d, int version) {
  TObjectStream w;
  w.FormatversionSetzen(version);
  w.ObjektSchreiben(&d);
  // Inhalt returns the bytes written so far, so the root object and everything it reaches are
  // included.
  return w.Inhalt();
}

std::unique_ptr<TListeVisuellerObjekte> Laden(const std::string& daten, int version) {
  TObjectStream r(daten);
  r.FormatversionSetzen(version);
  auto d = r.BesitzLesen<TListeVisuellerObjekte>();
  // This runs only after the whole root has been read, so it sees every object the stream created.
  r.WaisenPruefen();
  return d;
}

std::size_t Vorkommen(const std::string& daten, const std::string& text) {
  std::size_t n = 0;
  // The search resumes one character past each hit, so overlapping occurrences are counted too.
  for (auto p = daten.find(text); p != std::string::npos; p = daten.find(text, p + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(Diagramm, RoundTripOfASmallGraph) {
  // y = 70000 does not fit in 16 bits and comes back as 70000 − 65536 = 4464. The 300-character
  // description comes back cut to 255.
  auto* a = NeuesSymbol(d, {-3, 70000}, oaKonstante, "Größe");
  a->Formel = "2,5";
  a->Beschreibung = std::string(300, 'b');
  a->EigeneFarben = 1;
  a->Hintergrundfarbe = RGB(1, 2, 3);
  a->NameFont.SetSize(10);
  a->NameFont.Style = TFont::fsItalic;
  auto* b = NeuesSymbol(d, {100, 40}, oaFunktionsgroesse, "F");
  b->Formel = "Größe*2";
  b->Zustand = szFormelUngueltig;
  b->Farbindex = 0;
  NeuesSymbol(d, {300, 40}, oaText, "Notiz");
  // The arrow is built by hand: corners first, then the target, then it is handed to the diagram.
  TPfeil* p = new TPfeil(a, sgGross, nullptr, {0, 0});
  p->EckpunktAnhaengen({50, 60});
  p->EckpunktAnhaengen({-7, 61});
  p->ZielSetzen(b);
  d.Einfuegen(std::unique_ptr<TVisuellesObjekt>(p));

  std::string daten = Speichern(d, 5);
  // The name is preceded by its length byte, 6. The arrow is reachable from the diagram and from
  // both symbols' lists, yet its class name appears only once.
  EXPECT_EQ(Vorkommen(daten, "\x06TPfeil"), 1u);  // the arrow is written once
  auto e = Laden(daten, 5);
  ASSERT_TRUE(e);
  EXPECT_EQ(Kette(*e), (Namen{"Notiz", "F", "Größe", "?"}));  // "?": the arrow

  auto* na = dynamic_cast<TTestSymbol*>(e->Erstes->Nachfolger->Nachfolger);
  auto* nb = dynamic_cast<TTestSymbol*>(e->Erstes->Nachfolger);
  auto* np = dynamic_cast<TPfeil*>(e->Letztes);
  ASSERT_TRUE(na && nb && np);
  EXPECT_EQ(na->Name, "Größe");
  EXPECT_EQ(na->X, -3);
  EXPECT_EQ(na->Y, 4464);  // low 16 bits
  EXPECT_EQ(na->Breite, 24);
  EXPECT_EQ(na->Formel, "2,5");
  EXPECT_EQ(na->Beschreibung, std::string(255, 'b'));
  EXPECT_EQ(na->EigeneFarben, 1);
  EXPECT_EQ(na->Hintergrundfarbe, RGB(1, 2, 3));
  EXPECT_EQ(na->NameFont, a->NameFont);
  // a's state is not kept as it was and reads szNeu after loading, while b's szFormelUngueltig is
  // kept.
  EXPECT_EQ(na->Zustand, szNeu);
  EXPECT_EQ(nb->Zustand, szFormelUngueltig);
  EXPECT_EQ(nb->Farbindex, 0);
  EXPECT_EQ(nb->Formel, "Größe*2");

  // One shared arrow object, reachable from the diagram and both symbols.
  EXPECT_EQ(np->Quelle, na);
  EXPECT_EQ(np->Ziel, nb);
  EXPECT_EQ(np->Groesse, sgGross);
  EXPECT_EQ(na->Ausgangspfeile->Erster->Pfeil, np);
  EXPECT_EQ(nb->Eingangspfeile->Erster->Pfeil, np);
  ASSERT_TRUE(np->Eckpunkte->Erster && np->Eckpunkte->Letzter);
  EXPECT_EQ(np->Eckpunkte->Erster->Punkt(), (TPoint{50, 60}));
  EXPECT_EQ(np->Eckpunkte->Letzter->Punkt(), (TPoint{-7, 61}));
  // A loaded arrow is complete, not still being drawn.
  EXPECT_EQ(np->ImAufbau, 0);

  // The loaded graph is fully usable: deleting a symbol takes its arrow along.
  e->Loeschen(na);
  EXPECT_EQ(e->Anzahl(), 2u);
  EXPECT_EQ(nb->Eingangspfeile->Erster, nullptr);
}

TEST_F(Diagramm, ChainOrderSurvivesSavingAndLoading) {
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {50, 0}, oaKonstante, "b");
  NeuesSymbol(d, {90, 0}, oaKonstante, "c");
  d.Loeschen(b);
  NeuesSymbol(d, {90, 90}, oaKonstante, "e");
  (void)a;
  auto e = Laden(Speichern(d, 3), 3);
  // The deleted b leaves no gap, and the order e, c, a survives format version 3.
  EXPECT_EQ(Kette(*e), (Namen{"e", "c", "a"}));
}

TEST_F(Diagramm, OwnColoursOnlyInFormatVersions4And5) {
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  a->EigeneFarben = 1;
  a->Rahmenfarbe = RGB(9, 9, 9);
  a->Hintergrundfarbe = RGB(8, 8, 8);
  std::string v3 = Speichern(d, 3), v4 = Speichern(d, 4);
  // Version 4 writes the own colours, which adds nine bytes for the one symbol.
  EXPECT_EQ(v4.size(), v3.size() + 9);
  auto e3 = Laden(v3, 3);
  auto* s3 = static_cast<TSymbol*>(e3->Erstes);
  // Version 3 carries no colours, so the loaded symbol has the defaults: no own colours, a black
  // frame and a white background.
  EXPECT_EQ(s3->EigeneFarben, 0);
  EXPECT_EQ(s3->Rahmenfarbe, clBlack);
  EXPECT_EQ(s3->Hintergrundfarbe, clWhite);
  auto e4 = Laden(v4, 4);
  EXPECT_EQ(static_cast<TSymbol*>(e4->Erstes)->Rahmenfarbe, RGB(9, 9, 9));
}

TEST_F(Diagramm, FilesThatDoNotFitAreRefused) {
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {100, 0}, oaFunktionsgroesse, "b");
  auto* p = NeuerPfeil(d, a, b, "p");
  const std::string gut = Speichern(d, 5);

  // Every shortened file is damaged.
  for (std::size_t n = 0; n < gut.size(); ++n)
    EXPECT_THROW(Laden(gut.substr(0, n), 5), EDateiBeschaedigt) << n;

  // An arrow that its target's list does not know would dangle once the target goes.
  b->Eingangspfeile->Entfernen(p);
  try {
    Laden(Speichern(d, 5), 5);
    ADD_FAILURE();
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Ungültige Objekt-ID");
  }
  b->Eingangspfeile->Hinzufuegen(p);

  // A symbol whose list names an arrow that does not end there.
  a->Eingangspfeile->Hinzufuegen(p);
  EXPECT_THROW(Laden(Speichern(d, 5), 5), EStreamError);
  a->Eingangspfeile->Entfernen(p);

  // An arrow without a target.
  p->Ziel = nullptr;
  EXPECT_THROW(Laden(Speichern(d, 5), 5), EStreamError);
  p->Ziel = b;

  // A kind the class cannot have.
  a->Art = oaPfeil;  // a symbol claiming to be an arrow
  EXPECT_THROW(Laden(Speichern(d, 5), 5), EDateiBeschaedigt);
  a->Art = oaKonstante;

  // Every change was undone, so the file loads again, which ties each earlier throw to its own
  // change.
  EXPECT_NO_THROW(Laden(Speichern(d, 5), 5));
}

TEST_F(Diagramm, AnObjectCannotBeOwnedTwice) {
  NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  TObjectStream w;
  // This writes by hand the header ObjektSchreiben would write for the list, so the body can hold
  // the same symbol twice. The second write becomes a back-reference, and reading must refuse a
  // second owner.
  w.Objekttabelle().NeuAufnehmen(&d);  // number 1 for the list
  w.ByteSchreiben(1);
  w.Int32Schreiben(1);
  w.TextSchreiben(TListeVisuellerObjekte::Klassenname);
  w.ObjektSchreiben(d.Erstes);  // number 2
  w.ObjektSchreiben(d.Erstes);  // the same symbol again, as back-reference
  // A null entry ends the chain.
  w.ObjektSchreiben(nullptr);
  TObjectStream r(w.Inhalt());
  EXPECT_THROW(r.BesitzLesen<TListeVisuellerObjekte>(), EStreamError);
}

// Each byte in turn is set to six values. Loading either throws EStreamError, yields null or
// yields a diagram whose objects can all be deleted one by one.
TEST_F(Diagramm, ArbitraryByteDamageNeverCrashes) {
  auto* a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
  auto* b = NeuesSymbol(d, {100, 0}, oaFunktionsgroesse, "b");
  auto* c = NeuesSymbol(d, {200, 0}, oaFunktionsgroesse, "c");
  NeuerPfeil(d, a, b, "ab")->EckpunktAnhaengen({5, 5});
  NeuerPfeil(d, b, c, "bc");
  const std::string gut = Speichern(d, 4);
  int geladen = 0;
  for (std::size_t i = 0; i < gut.size(); ++i)
    for (int wert : {0, 1, 2, 3, 0x7F, 0xFF}) {
      std::string kaputt = gut;
      kaputt[i] = static_cast<char>(wert);
      try {
        auto e = Laden(kaputt, 4);
        if (!e) continue;  // the root became nil
        // Whatever loaded is consistent enough to be taken apart again.
        while (e->Erstes) e->Loeschen(e->Erstes);
        ++geladen;
      } catch (const EStreamError&) {
      }
    }
  // At least one damaged file must load, so the deletion path is exercised too.
  EXPECT_GT(geladen, 0);
}
