#include "wirkon/core/pfeile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "platform/gdi/devicecontext.h"
#include "tests/wirkon/core/testobjekte.h"

using namespace wirkon::core;
using namespace wirkon::core::test;
namespace gdi = platform::gdi;

namespace {

using Punkte = std::vector<TPoint>;

Punkte Ecken(const TPfeil& p) {
  Punkte v;
  for (const TEckpunkt* e = p.Eckpunkte->Erster; e; e = e->Nachfolger) v.push_back(e->Punkt());
  return v;
}

std::string Speichern(const TListeVisuellerObjekte& d) {
  TObjectStream w;
  w.ObjektSchreiben(&d);
  return w.Inhalt();
}

std::unique_ptr<TListeVisuellerObjekte> Laden(const std::string& daten) {
  TObjectStream r(daten);
  auto d = r.BesitzLesen<TListeVisuellerObjekte>();
  r.WaisenPruefen();
  return d;
}

// Two plain symbols (rectangle rule, 24 x 24) at (0, 0) and (300, 0) and an arrow between them
// with the given corners; everything drawn on a 400 x 200 white image.
class Pfeile : public ::testing::Test {
 protected:
  void SetUp() override {
    KlassenRegistrieren();
    bild.fill(Qt::white);
    a = NeuesSymbol(d, {0, 0}, oaKonstante, "a");
    b = NeuesSymbol(d, {300, 0}, oaKonstante, "b");
  }
  TPfeil* Pfeil(const Punkte& ecken, TSymbolgroesse dicke = sgKlein) {
    auto p = std::make_unique<TPfeil>(a, dicke, nullptr, a->Mittelpunkt());
    for (TPoint e : ecken) p->EckpunktAnhaengen(e);
    p->ZielSetzen(b);
    p->CanvasSetzen(&dc);
    TPfeil* roh = p.get();
    d.Einfuegen(std::move(p));
    return roh;
  }

  QImage bild{400, 200, QImage::Format_RGB32};
  gdi::DeviceContext dc{bild};
  TListeVisuellerObjekte d;
  TTestSymbol* a = nullptr;
  TTestSymbol* b = nullptr;
};

}  // namespace

TEST(Pfeilspitze, HeadPoints) {
  struct Fall {
    TPoint von, bis, erster, zweiter;
  };
  const Fall faelle[] = {
      {{0, 0}, {0, 100}, {-5, 90}, {5, 90}},  // straight down: 10 above the end
      {{0, 100}, {0, 0}, {-5, 10}, {5, 10}},  // straight up
      {{0, 0}, {100, 0}, {90, -5}, {90, 5}},
      {{100, 0}, {0, 0}, {10, 5}, {10, -5}},  // to the left
      {{0, 0}, {100, 100}, {97, 90}, {90, 97}},
  };
  for (const Fall& f : faelle) {
    auto [p1, p2] = Spitzenpunkte(f.von, f.bis);
    EXPECT_EQ(p1, f.erster) << f.bis.x << "," << f.bis.y;
    EXPECT_EQ(p2, f.zweiter) << f.bis.x << "," << f.bis.y;
  }
}

TEST_F(Pfeile, PathAndHitTest) {
  TPfeil* p = Pfeil({});
  // Without corners: from the source's centre towards the target and back.
  EXPECT_EQ(p->Pfad(), (Punkte{{24, 12}, {300, 12}}));
  EXPECT_TRUE(p->Getroffen({150, 16}));   // 4 pixels beside
  EXPECT_FALSE(p->Getroffen({150, 17}));  // 5 pixels beside
  EXPECT_EQ(p->Umgebungsrechteck(), (TRect{24, 12, 300, 12}));

  TPfeil* q = Pfeil({{100, 100}, {200, 100}});
  EXPECT_EQ(q->Pfad(), (Punkte{{24, 24}, {100, 100}, {200, 100}, {300, 24}}));
  EXPECT_TRUE(q->Getroffen({150, 96}));
  EXPECT_FALSE(q->Getroffen({150, 95}));
  EXPECT_EQ(q->Umgebungsrechteck(), (TRect{24, 24, 300, 100}));
  EXPECT_TRUE(q->SchneidetRechteck({140, 90, 160, 110}));
  EXPECT_FALSE(q->SchneidetRechteck({140, 110, 160, 120}));

  // Inside: every corner; an arrow without corners is inside any rectangle.
  EXPECT_TRUE(p->LiegtInRechteck({500, 500, 501, 501}));
  EXPECT_TRUE(q->LiegtInRechteck({100, 100, 200, 100}));
  EXPECT_FALSE(q->LiegtInRechteck({100, 100, 199, 100}));

  // An arrow still being drawn has no path and is hit nowhere.
  TPfeil offen(a, sgKlein, nullptr, {50, 50});
  EXPECT_TRUE(offen.Pfad().empty());
  EXPECT_FALSE(offen.Getroffen({50, 50}));
}

TEST_F(Pfeile, InsertingCorners) {
  struct Fall {
    TPoint klick;
    Punkte danach;
  };
  const Fall faelle[] = {
      {{62, 62}, {{62, 62}, {100, 100}, {200, 100}}},      // first segment: in front
      {{150, 102}, {{100, 100}, {150, 102}, {200, 100}}},  // between the corners
      {{250, 62}, {{100, 100}, {200, 100}, {250, 62}}},    // last segment: at the end
      {{150, 150}, {{100, 100}, {200, 100}, {150, 150}}},  // near no segment: at the end
  };
  for (const Fall& f : faelle) {
    TPfeil* p = Pfeil({{100, 100}, {200, 100}});
    p->EckpunktEinfuegen(f.klick);
    EXPECT_EQ(Ecken(*p), f.danach) << f.klick.x << "," << f.klick.y;
    EXPECT_EQ(p->Eckpunkte->Letzter->Punkt(), f.danach.back());
  }
  TPfeil* ohne = Pfeil({});
  ohne->EckpunktEinfuegen({150, 12});
  EXPECT_EQ(Ecken(*ohne), (Punkte{{150, 12}}));
}

TEST_F(Pfeile, DeletingTheNearestCorner) {
  TPfeil* p = Pfeil({{100, 100}, {200, 100}, {300, 100}});
  p->EckpunktLoeschen({150, 100});  // tie between the first two: the later goes
  EXPECT_EQ(Ecken(*p), (Punkte{{100, 100}, {300, 100}}));
  p->EckpunktLoeschen({0, 0});
  EXPECT_EQ(Ecken(*p), (Punkte{{300, 100}}));
  p->EckpunktLoeschen({0, 0});
  EXPECT_TRUE(Ecken(*p).empty());
  EXPECT_EQ(p->Eckpunkte->Letzter, nullptr);
  p->EckpunktLoeschen({0, 0});  // nothing to delete
  EXPECT_TRUE(Ecken(*p).empty());
}

TEST_F(Pfeile, MovingCorners) {
  TPfeil* p = Pfeil({{100, 100}, {200, 100}});
  // A press within 3 pixels of a corner moves that corner only.
  p->VerschiebenBeginnen({103, 97});
  EXPECT_EQ(p->Bezugspunkt(), (TPoint{100, 100}));
  p->Verschieben(10, 5);
  EXPECT_EQ(Ecken(*p), (Punkte{{110, 105}, {200, 100}}));
  EXPECT_TRUE(p->VerschiebenBeenden());
  EXPECT_EQ(p->GegriffenerEckpunkt, nullptr);
  EXPECT_EQ(p->WirdVerschoben, 0);

  // Elsewhere all corners move; the ends stay with the symbols.
  p->VerschiebenBeginnen({150, 103});
  EXPECT_FALSE(p->Bezugspunkt());
  p->Verschieben(-10, 0);
  EXPECT_EQ(Ecken(*p), (Punkte{{100, 105}, {190, 100}}));
  EXPECT_EQ(p->Pfad().front(), a->Austrittspunkt({100, 105}, b));
  EXPECT_TRUE(p->VerschiebenBeenden());

  // Cancelling puts every corner back.
  p->VerschiebenBeginnen({190, 100});
  p->Verschieben(7, 7);
  p->VerschiebenAbbrechen();
  EXPECT_EQ(Ecken(*p), (Punkte{{100, 105}, {190, 100}}));
  EXPECT_EQ(p->WirdVerschoben, 0);

  // Moving by nothing is no move.
  p->VerschiebenBeginnen({0, 0});
  p->Verschieben(0, 0);
  EXPECT_FALSE(p->VerschiebenBeenden());
}

TEST_F(Pfeile, SnappingCornersToTheGrid) {
  TPfeil* p = Pfeil({{23, 37}, {-23, 5}});
  p->AmRasterAusrichten(0);
  EXPECT_EQ(Ecken(*p), (Punkte{{23, 37}, {-23, 5}}));
  p->AmRasterAusrichten(10);
  EXPECT_EQ(Ecken(*p), (Punkte{{20, 30}, {-20, 0}}));
  p->AmRasterAusrichten(-7);  // a negative grid works as its size
  EXPECT_EQ(Ecken(*p), (Punkte{{14, 28}, {-14, 0}}));
  p->Eckpunkte->Erster->X = INT32_MIN;
  p->AmRasterAusrichten(-1);
  EXPECT_EQ(p->Eckpunkte->Erster->X, INT32_MIN);
}

TEST_F(Pfeile, DrawingColours) {
  TPfeil* p = Pfeil({{100, 100}}, sgMittel);
  p->Zeichnen();
  EXPECT_EQ(dc.getPixel(60, 60), gdi::color::black);   // on the first segment
  EXPECT_EQ(dc.getPixel(200, 62), gdi::color::black);  // on the last segment
  // The head at the target's entry point (300, 24) is filled.
  auto [h1, h2] = Spitzenpunkte({100, 100}, {300, 24});
  EXPECT_EQ(dc.getPixel((300 + h1.x + h2.x) / 3, (24 + h1.y + h2.y) / 3), gdi::color::black);
  p->Markieren();
  p->Zeichnen();
  EXPECT_EQ(dc.getPixel(60, 60), gdi::color::blue);
}

TEST_F(Pfeile, InvertingFiguresDrawnTwiceLeaveTheImageAsItWas) {
  TPfeil* p = Pfeil({{100, 100}, {200, 150}}, sgGross);
  a->CanvasSetzen(&dc);
  p->Zeichnen();
  const QImage vorher = bild.copy();

  p->Hervorheben();
  EXPECT_NE(bild, vorher);
  EXPECT_EQ(dc.getPixel(102, 97), gdi::color::green);  // the square at the corner
  p->Hervorheben();                                    // once only
  p->HervorhebungAufheben();
  EXPECT_EQ(bild, vorher);
  p->HervorhebungAufheben();
  EXPECT_EQ(bild, vorher);

  // The move outline follows the corners and goes with the move.
  p->VerschiebenBeginnen({100, 100});
  EXPECT_NE(bild, vorher);
  p->Verschieben(20, -30);
  p->Verschieben(5, 5);
  p->VerschiebenAbbrechen();
  EXPECT_EQ(bild, vorher);
  p->VerschiebenBeginnen({150, 125});
  p->Verschieben(3, 3);
  EXPECT_TRUE(p->VerschiebenBeenden());
  p->VerschiebenBeginnen({0, 0});
  p->VerschiebenAbbrechen();
  // The corners moved, the outline is gone: only the old drawing is left.
  EXPECT_EQ(bild, vorher);

  // Moving the source draws and removes the arrow's outline with it.
  a->VerschiebenBeginnen({5, 5});
  EXPECT_NE(bild, vorher);
  a->Verschieben(40, 40);
  a->VerschiebenAbbrechen();
  EXPECT_EQ(bild, vorher);

  // The rubber band of a new arrow: drawn at creation, redrawn when the end moves.
  {
    TPfeil neu(a, sgMittel, &dc, {60, 60});
    EXPECT_NE(bild, vorher);
    neu.LosesEndeSetzen({80, 150});
    neu.EckpunktAnhaengen({80, 150});  // a click: the band stays as it is
    neu.LosesEndeSetzen({90, 20});
    neu.GummibandZeichnen();
    EXPECT_EQ(bild, vorher);
  }
}

TEST_F(Pfeile, RubberBandRunsFromTheSourceThroughTheCornersToTheLooseEnd) {
  TPfeil neu(a, sgKlein, &dc, {100, 12});
  EXPECT_EQ(dc.getPixel(60, 12), gdi::color::red);  // from a's exit point (24, 12)
  neu.EckpunktAnhaengen({100, 12});
  EXPECT_EQ(neu.LosesEnde, (TPoint{100, 12}));
  EXPECT_EQ(neu.LetzterPunkt(), (TPoint{100, 12}));
  neu.LosesEndeSetzen({100, 150});
  EXPECT_EQ(dc.getPixel(60, 12), gdi::color::red);
  EXPECT_EQ(dc.getPixel(100, 80), gdi::color::red);
}

TEST_F(Pfeile, DeletingSymbolsAndArrowsLeavesNoArrowInAnyList) {
  TPfeil* ab = Pfeil({});
  TPfeil* selbst = new TPfeil(b, sgKlein, nullptr, b->Mittelpunkt());
  selbst->EckpunktAnhaengen({350, 80});
  selbst->ZielSetzen(b);
  d.Einfuegen(std::unique_ptr<TVisuellesObjekt>(selbst));
  EXPECT_TRUE(b->Eingangspfeile->Enthaelt(selbst) && b->Ausgangspfeile->Enthaelt(selbst));

  // An arrow from a symbol to itself leaves both lists with one deletion.
  b->Eingangspfeile->AlleLoeschen(d);
  EXPECT_EQ(b->Eingangspfeile->Erster, nullptr);
  EXPECT_EQ(b->Ausgangspfeile->Erster, nullptr);
  EXPECT_EQ(a->Ausgangspfeile->Erster, nullptr);  // ab went too: it ended at b
  EXPECT_EQ(d.Anzahl(), 2u);

  ab = Pfeil({});
  TPfeil* ba = new TPfeil(b, sgKlein, nullptr, b->Mittelpunkt());
  ba->ZielSetzen(a);
  d.Einfuegen(std::unique_ptr<TVisuellesObjekt>(ba));
  d.Loeschen(b);
  EXPECT_EQ(a->Ausgangspfeile->Erster, nullptr);
  EXPECT_EQ(a->Eingangspfeile->Erster, nullptr);
  EXPECT_EQ(Kette(d), (std::vector<std::string>{"a"}));
  (void)ab;
}

TEST_F(Pfeile, MovingASymbolChangesNoStoredArrowByte) {
  TPfeil* p = Pfeil({});
  const std::string vorher = Speichern(d);
  a->X = 37;
  a->Y = 5;
  EXPECT_NE(p->Pfad().front(), (TPoint{24, 12}));  // the end follows the symbol
  const std::string nachher = Speichern(d);
  ASSERT_EQ(vorher.size(), nachher.size());
  // Only a's position differs: four bytes, packed.
  std::size_t i = 0;
  while (vorher[i] == nachher[i]) ++i;
  const std::uint32_t neu = PositionPacken({37, 5});
  EXPECT_EQ(nachher.substr(i, 4), std::string(reinterpret_cast<const char*>(&neu), 4));
  EXPECT_EQ(vorher.substr(i + 4), nachher.substr(i + 4));
}

TEST_F(Pfeile, AnArrowWrittenFirstFromASymbolsListIsReferencedLater) {
  TPfeil* p = Pfeil({{100, 100}, {-7, 61}}, sgMittel);
  TObjectStream w;
  w.ObjektSchreiben(a->Ausgangspfeile.get());
  const std::size_t laenge = w.Inhalt().size();
  w.ObjektSchreiben(p);
  const std::string daten = w.Inhalt();
  ASSERT_EQ(daten.size(), laenge + 5);
  EXPECT_EQ(daten[laenge], 2);  // a back-reference
  EXPECT_NE(daten.find("\x06TPfeil"), std::string::npos);

  TObjectStream r(daten);
  auto liste = r.BesitzLesen<TListeVonPfeilen>();
  auto pfeil = r.BesitzLesen<TPfeil>();
  r.WaisenPruefen();
  ASSERT_TRUE(liste && pfeil && liste->Erster);
  EXPECT_EQ(liste->Erster->Pfeil, pfeil.get());
  EXPECT_EQ(Ecken(*pfeil), (Punkte{{100, 100}, {-7, 61}}));
  EXPECT_EQ(pfeil->Groesse, sgMittel);
}

// --- damaged documents ---------------------------------------------------------------------

namespace {

// Stored forms that no editor writes, under the names of the real classes.
class TPfeilMitFremdemTeil : public TPfeil {
 public:
  explicit TPfeilMitFremdemTeil(TStreamableObject* teil) : teil(teil) {}
  void Speichern(TObjectStream& s) const override {
    TVisuellesObjekt::Speichern(s);
    s.ObjektSchreiben(teil);
  }
  TStreamableObject* teil;
};

class TEckenDoppelt : public TListeVonEckpunkten {
 public:
  void Speichern(TObjectStream& s) const override {
    s.ObjektSchreiben(&ecke);
    s.ObjektSchreiben(&ecke);
    s.ObjektSchreiben(nullptr);
  }
  TEckpunkt ecke{{1, 2}};
};

class TPfeillisteMitFremdemKnoten : public TListeVonPfeilen {
 public:
  explicit TPfeillisteMitFremdemKnoten(std::vector<const TStreamableObject*> knoten)
      : knoten(std::move(knoten)) {}
  void Speichern(TObjectStream& s) const override {
    for (auto* k : knoten) s.ObjektSchreiben(k);
    s.ObjektSchreiben(nullptr);
  }
  std::vector<const TStreamableObject*> knoten;
};

// Writes a diagram of two symbols whose arrow (or its lists) the caller has tampered with.
void ErwarteBeschaedigt(const TListeVisuellerObjekte& d, const char* fall) {
  const std::string daten = Speichern(d);
  EXPECT_THROW(Laden(daten), EStreamError) << fall;
}

}  // namespace

TEST_F(Pfeile, DamagedArrowsAreRefused) {
  TPfeil* p = Pfeil({{100, 100}});

  p->Quelle = nullptr;
  ErwarteBeschaedigt(d, "no source");
  p->Quelle = a;

  {  // the source is an arrow, not a symbol: the reference is rewritten to the arrow's number
    TObjectStream w;
    w.ObjektSchreiben(&d);
    std::string daten = w.Inhalt();
    const std::int32_t na = w.Objekttabelle().NummerVon(a);
    const std::int32_t np = w.Objekttabelle().NummerVon(p);
    // The arrow's two references close the file: tag 2 and a's number, tag 2 and b's.
    const std::size_t stelle = daten.size() - 10;
    ASSERT_EQ(daten[stelle], 2);
    ASSERT_EQ(std::memcmp(&daten[stelle + 1], &na, 4), 0);
    std::memcpy(&daten[stelle + 1], &np, 4);
    EXPECT_THROW(Laden(daten), EStreamError);
  }

  // A corner list of the wrong class, or one shared by two arrows.
  auto fremd = std::make_unique<TPfeilMitFremdemTeil>(p->Eckpunkte->Erster);
  fremd->Quelle = a;
  fremd->ZielSetzen(b);
  auto* fremdRoh = fremd.get();
  d.Einfuegen(std::move(fremd));
  ErwarteBeschaedigt(d, "corner instead of corner list");
  fremdRoh->teil = p->Eckpunkte.get();
  ErwarteBeschaedigt(d, "corner list of two arrows");
  d.Loeschen(fremdRoh);

  // One corner twice in one chain.
  auto alt = std::move(p->Eckpunkte);
  p->Eckpunkte = std::make_unique<TEckenDoppelt>();
  ErwarteBeschaedigt(d, "corner twice");
  p->Eckpunkte = std::move(alt);

  // Arrow lists: a node twice in one chain, a node in two lists, a node of the wrong class.
  TPfeilInListe* knoten = b->Eingangspfeile->Erster;
  auto ein = std::move(b->Eingangspfeile);
  b->Eingangspfeile = std::make_unique<TPfeillisteMitFremdemKnoten>(
      std::vector<const TStreamableObject*>{knoten, knoten});
  ErwarteBeschaedigt(d, "node twice");
  b->Eingangspfeile = std::make_unique<TPfeillisteMitFremdemKnoten>(
      std::vector<const TStreamableObject*>{a->Ausgangspfeile->Erster});
  ErwarteBeschaedigt(d, "node in two lists");
  b->Eingangspfeile = std::make_unique<TPfeillisteMitFremdemKnoten>(
      std::vector<const TStreamableObject*>{p->Eckpunkte->Erster});
  ErwarteBeschaedigt(d, "corner instead of node");
  b->Eingangspfeile = std::move(ein);

  // Untampered, it loads, corners and all.
  auto e = Laden(Speichern(d));
  auto* np = dynamic_cast<TPfeil*>(e->Letztes);
  ASSERT_TRUE(np);
  EXPECT_EQ(Ecken(*np), (Punkte{{100, 100}}));
}
