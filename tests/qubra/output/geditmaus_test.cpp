// Mouse and key editing on real output windows (offscreen): selection, dragging with the redraw
// of what it touches, creation by dragging, the rubber band, the keys, and the states in which
// the mouse does nothing.
#include "qubra/output/geditmaus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>

#include "qubra/elements/formgeometrie.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using qubtest::Editierfixture;

class GeditMaus : public Editierfixture {
 protected:
  // A graph (an instrument) from (100, 100) to (200, 160), selected.
  TGraphenfenster* Instrument(Tgedit& f) {
    auto* g = new TGraphenfenster({100, 100}, {200, 160}, FarbeSchwarz, FarbeWeiss, true, &f);
    g->Name = "G";
    f.Elemente().Hinzufuegen(g);
    return g;
  }
  // A point of the frame near `nahe` whose grip reports `code` (and P2 for the bars and the
  // corner that move a point).
  static TPunkt Griff(TGraphenfenster& g, std::int32_t code, TPunkt nahe) {
    for (int d = 0; d <= 4; ++d)
      for (int dx = -d; dx <= d; ++dx)
        for (int dy = -d; dy <= d; ++dy) {
          const TPunkt p{nahe.x + dx, nahe.y + dy};
          TPunkt* punkt = nullptr;
          std::int32_t c = -1;
          if (g.GriffTreffer(p, punkt, c) && c == code && (code >= 3 || punkt == &g.P2)) return p;
        }
    ADD_FAILURE() << "no grip " << code;
    return nahe;
  }
};

bool Gleich(const TRechteck& a, const TRechteck& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(GeditMaus, StrgKlickWandertDurchGestapelteElemente) {
  Tgedit* f = Fenster();
  TAnimationselement* e[3];
  for (int i = 0; i < 3; ++i) e[i] = Neu(*f, {50 + 10 * i, 50}, {150, 120}, "R");
  // A plain click takes the topmost; each Ctrl+click the next one below, wrapping at the lowest.
  const int erwartet[] = {2, 1, 0, 2, 1};
  for (int k = 0; k < 5; ++k) {
    Klicken(f, {100, 80}, k == 0 ? Qt::NoModifier : Qt::ControlModifier);
    SCOPED_TRACE(k);
    EXPECT_EQ(f->AktuellesElement(), e[erwartet[k]]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e[i]->Ausgewaehlt != 0, i == erwartet[k]) << i;
    EXPECT_EQ(f->Werkzeug(), 0);
  }
}

TEST_F(GeditMaus, GepufferterZugAmEndpunktSchreibtNurDenBeruehrtenBereich) {
  auto* f = Fenster(true);
  Neu(*f, {300, 20}, {340, 60}, "Fest");
  auto* linie = Neu<TLinie>(*f, {50, 50}, {150, 100}, "Linie");
  Klicken(f, {100, 75});
  ASSERT_TRUE(linie->Ausgewaehlt);
  Druecken(f, {150, 100});
  ASSERT_EQ(f->Werkzeug(), 2);
  f->ausgeschrieben.clear();

  // The first move only takes the line out of the background; it stays where it was.
  Bewegen(f, {160, 110});
  EXPECT_EQ(linie->P2, (TPunkt{150, 100}));
  const TRechteck o1{46, 46, 154, 105};
  ASSERT_EQ(f->ausgeschrieben.size(), 2u);
  EXPECT_TRUE(Gleich(f->ausgeschrieben[0], TRechteck{0, 0, f->width(), f->height()}));
  EXPECT_TRUE(Gleich(f->ausgeschrieben[1], o1));
  const QImage& hinter = f->Ablauf().Hintergrundbitmap;
  EXPECT_EQ(hinter.pixel(100, 75) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(hinter.pixel(320, 40) & 0xFFFFFF, 0xFFFFFFu);

  // From the second move on the point follows, and only the old and new rectangle go out.
  f->ausgeschrieben.clear();
  Bewegen(f, {200, 140});
  EXPECT_EQ(linie->P2, (TPunkt{200, 140}));
  ASSERT_EQ(f->ausgeschrieben.size(), 1u);
  EXPECT_TRUE(Gleich(f->ausgeschrieben[0], TRechteck{46, 46, 204, 145}));
  EXPECT_NE(f->pixel(175, 125), gdi::color::white);
  EXPECT_EQ(f->pixel(130, 90), gdi::color::white);

  Loslassen(f, {200, 140});
  EXPECT_EQ(f->Werkzeug(), 0);
  EXPECT_EQ(linie->P1, (TPunkt{50, 50}));
  EXPECT_EQ(linie->P2, (TPunkt{200, 140}));
}

TEST_F(GeditMaus, GezogenesRechteckWirdBenanntUndBekommtEigenschaften) {
  Tgedit* f = Fenster();
  Neu<TLinie>(*f, {10, 10}, {20, 10}, "Linie 1");
  f->Maus().Werkzeug = etRechteck;
  Druecken(f, {50, 50});
  EXPECT_EQ(f->Werkzeug(), 1);
  EXPECT_EQ(f->Elemente().Anzahl(), 1);
  Bewegen(f, {60, 60});
  Bewegen(f, {120, 90});
  Loslassen(f, {120, 90});
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  TAnimationselement* r = An(*f, 1);
  EXPECT_EQ(r->Typ, etRechteck);
  EXPECT_EQ(r->Name, "Rechteck 1");
  EXPECT_EQ(r->P1, (TPunkt{50, 50}));
  EXPECT_EQ(r->P2, (TPunkt{120, 90}));
  EXPECT_EQ(dialog.aufrufe, 1);
  EXPECT_EQ(f->Werkzeug(), 0);
  EXPECT_EQ(f->AktuellesElement(), r);
  EXPECT_TRUE(ui::Script::beeps().empty());

  // Cancelled properties take the new element away again.
  dialog.antwort = 2;
  f->Maus().Werkzeug = etRechteck;
  Druecken(f, {200, 50});
  Bewegen(f, {210, 60});
  Bewegen(f, {260, 90});
  Loslassen(f, {260, 90});
  EXPECT_EQ(f->Elemente().Anzahl(), 2);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
}

// The end of a creation reaches the main window's menus: the tool's check mark goes.
TEST_F(GeditMaus, ErstellungEndetAuchImMenue) {
  Tgedit* f = Fenster();
  f->NeuesRechteck();
  QAction* rechteck = form->Menueleiste->Aktion("mRechteck");
  EXPECT_TRUE(rechteck->isChecked());
  Druecken(f, {50, 50});
  Bewegen(f, {60, 60});
  Bewegen(f, {120, 90});
  Loslassen(f, {120, 90});
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_FALSE(rechteck->isChecked());
}

// A run start while an element is being drawn drops it and the selection; the release then
// adds nothing and opens no properties.
TEST_F(GeditMaus, LaufstartBrichtDieErstellungAb) {
  Tgedit* f = Fenster();
  TAnimationselement* linie = Neu<TLinie>(*f, {10, 10}, {20, 10}, "Linie 1");
  f->Maus().Werkzeug = etRechteck;
  Druecken(f, {50, 50});
  Bewegen(f, {90, 80});
  ASSERT_NE(f->Maus().NeuesElement(), nullptr);
  linie->Ausgewaehlt = 1;
  for (TAusgabefensterAblauf* a : form->AblaufFenster()) a->ErstellungAbbrechen();
  EXPECT_EQ(f->Maus().NeuesElement(), nullptr);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_EQ(f->Werkzeug(), 0);
  EXPECT_FALSE(linie->Ausgewaehlt);
  Bewegen(f, {120, 90});
  Loslassen(f, {120, 90});
  EXPECT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_EQ(dialog.aufrufe, 0);
  EXPECT_TRUE(ui::Script::beeps().empty());
}

TEST_F(GeditMaus, KlickOhneZiehenPiepstUndVerwirft) {
  Tgedit* f = Fenster();
  f->Maus().Werkzeug = etRechteck;
  Klicken(f, {50, 50});
  EXPECT_EQ(f->Elemente().Anzahl(), 0);
  EXPECT_EQ(ui::Script::beeps(), std::vector<unsigned>{0});
  EXPECT_EQ(dialog.aufrufe, 0);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_EQ(f->Werkzeug(), 0);
}

TEST_F(GeditMaus, PfeiltastenVerschiebenUmEinPixel) {
  Tgedit* f = Fenster();
  TAnimationselement* r = Neu(*f, {50, 50}, {100, 80}, "R");
  TAnimationselement* anderes = Neu(*f, {300, 50}, {350, 80}, "S");
  Klicken(f, {70, 60});
  const struct {
    Qt::Key taste;
    TPunkt p1;
  } faelle[] = {{Qt::Key_Right, {51, 50}},
                {Qt::Key_Down, {51, 51}},
                {Qt::Key_Left, {50, 51}},
                {Qt::Key_Up, {50, 50}}};
  for (const auto& fall : faelle) {
    QTest::keyClick(f, fall.taste);
    EXPECT_EQ(r->P1, fall.p1);
    EXPECT_EQ(r->P2, (TPunkt{fall.p1.x + 50, fall.p1.y + 30}));
  }
  EXPECT_EQ(anderes->P1, (TPunkt{300, 50}));
}

TEST_F(GeditMaus, RahmenWaehltWasGanzDarinLiegt) {
  Tgedit* f = Fenster();
  TAnimationselement* drin = Neu(*f, {50, 50}, {100, 80}, "drin");
  TAnimationselement* halb = Neu(*f, {150, 50}, {300, 80}, "halb");
  Druecken(f, {20, 20});
  EXPECT_EQ(f->Werkzeug(), 7);
  Bewegen(f, {100, 100});
  Bewegen(f, {200, 120});
  Loslassen(f, {200, 120});
  EXPECT_TRUE(drin->Ausgewaehlt);
  EXPECT_FALSE(halb->Ausgewaehlt);
  EXPECT_EQ(f->Werkzeug(), 0);

  // A band let go without moving spans nothing.
  Klicken(f, {400, 200});
  EXPECT_FALSE(drin->Ausgewaehlt);
}

TEST_F(GeditMaus, VerschiebenBleibtImFensterUndFolgtDerMaus) {
  for (bool gepuffert : {true, false}) {
    SCOPED_TRACE(gepuffert);
    Tgedit* f = Fenster(gepuffert);
    TAnimationselement* r = Neu(*f, {50, 50}, {100, 80}, "R");
    Druecken(f, {60, 60});
    ASSERT_EQ(f->Werkzeug(), 11);
    Bewegen(f, {61, 61});
    Bewegen(f, {80, 70});
    EXPECT_EQ(r->P1, (TPunkt{70, 60}));
    // Outside the window the positions stop at its edge, as the confined cursor did.
    Bewegen(f, {-500, 5000});
    EXPECT_EQ(r->P1, (TPunkt{-10, 50 + f->height() - 1 - 60}));
    Loslassen(f, {-500, 5000});
    EXPECT_EQ(f->Werkzeug(), 0);
    // The window shows the rectangle at its new place, and nothing at the old one.
    QApplication::processEvents();
    f->updateWindow();
    EXPECT_NE(f->pixel(20, f->height() - 5), gdi::color::white);
    EXPECT_EQ(f->pixel(75, 65), gdi::color::white);
    Schliessen(f);
  }
}

TEST_F(GeditMaus, TastenBeimNullpunktUndBeiOffenerWahl) {
  Tgedit* f = Fenster();
  TLinie* l = Neu<TLinie>(*f, {50, 50}, {100, 80}, "L");
  l->Ausgewaehlt = 1;
  l->P2Gewaehlt = 1;
  f->Maus().AktuellesElement = l;
  f->Ablauf().NullpunktmarkeZeigen = 1;
  f->Ablauf().NullpunktmarkeX = 10;
  f->Ablauf().NullpunktmarkeY = 20;
  f->Maus().Werkzeug = 8;
  QTest::keyClick(f, Qt::Key_Right);
  QTest::keyClick(f, Qt::Key_Down);
  EXPECT_EQ(l->VerbindungP2->NullpunktX, 11);
  EXPECT_EQ(l->VerbindungP2->NullpunktY, 21);
  EXPECT_EQ(l->VerbindungP2->AutoNullpunkt, 0);
  EXPECT_EQ(l->P2, (TPunkt{100, 80}));
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_EQ(f->Ablauf().NullpunktmarkeZeigen, 0);
  EXPECT_EQ(f->Werkzeug(), 0);

  // Esc cancels a pending pick; the arrows then move nothing.
  form->Auswahlmodus = amNachlaeuferziel;
  QTest::keyClick(f, Qt::Key_Escape);
  EXPECT_EQ(form->Auswahlmodus, amAbgebrochen);
  QTest::keyClick(f, Qt::Key_Right);
  EXPECT_EQ(l->P1, (TPunkt{50, 50}));
  form->Auswahlmodus = amKeiner;
}

TEST_F(GeditMaus, NullpunktwerkzeugSetztDenNullpunktDesGewaehltenPunkts) {
  Tgedit* f = Fenster();
  TLinie* l = Neu<TLinie>(*f, {50, 50}, {100, 80}, "L");
  Klicken(f, {75, 65});
  Druecken(f, {50, 50});
  Loslassen(f, {50, 50});
  ASSERT_TRUE(l->P1Gewaehlt);
  f->AbsolutenNullpunktWaehlen();
  EXPECT_EQ(f->Werkzeug(), 8);
  Klicken(f, {200, 150});
  EXPECT_EQ(f->Werkzeug(), 0);
  EXPECT_EQ(l->VerbindungP1->NullpunktX, 200);
  EXPECT_EQ(l->VerbindungP1->NullpunktY, 150);
  EXPECT_EQ(l->VerbindungP1->AutoNullpunkt, 0);
}

TEST_F(GeditMaus, FensterSiehtDieTastenSeinerSteuerelementeZuerst) {
  Tgedit* f = Fenster();
  TAnimationselement* r = Neu(*f, {50, 50}, {100, 80}, "R");
  Klicken(f, {60, 60});
  auto* leiste = new QScrollBar(Qt::Horizontal, f);
  leiste->setRange(0, 100);
  leiste->setValue(50);
  leiste->show();
  QTest::keyClick(leiste, Qt::Key_Right);
  EXPECT_EQ(r->P1, (TPunkt{51, 50}));
  EXPECT_EQ(leiste->value(), 50);
}

TEST_F(GeditMaus, MausTutNichtsImSofortstartImLaufOderBeiOffenerWahl) {
  enum Fall { Sofortstart, Lauf, Wahl };
  for (Fall fall : {Sofortstart, Lauf, Wahl}) {
    SCOPED_TRACE(fall);
    Tgedit* f = Fenster();
    TAnimationselement* r = Neu(*f, {50, 50}, {100, 80}, "R");
    form->Entwicklungsmodus = fall != Sofortstart;
    KernFenster = fall == Lauf ? 0x1234 : 0;
    form->Auswahlmodus = fall == Wahl ? amNachlaeuferziel : amKeiner;
    Druecken(f, {60, 60});
    Bewegen(f, {70, 70});
    Bewegen(f, {90, 90});
    Loslassen(f, {90, 90});
    QTest::keyClick(f, Qt::Key_Right);
    EXPECT_EQ(r->P1, (TPunkt{50, 50}));
    EXPECT_EQ(r->P2, (TPunkt{100, 80}));
    if (fall != Wahl) {
      EXPECT_FALSE(r->Ausgewaehlt);
    }
    form->Entwicklungsmodus = true;
    KernFenster = 0;
    form->Auswahlmodus = amKeiner;
    Schliessen(f);
  }
}

TEST_F(GeditMaus, FensterSchliesstMittenImZiehen) {
  for (bool neu : {false, true}) {
    SCOPED_TRACE(neu);
    Tgedit* f = Fenster();
    Neu(*f, {50, 50}, {100, 80}, "R");
    if (neu) f->Maus().Werkzeug = etLinie;
    Druecken(f, {60, 60});
    Bewegen(f, {70, 70});
    Bewegen(f, {90, 90});
    QPointer<QWidget> fenster = f;
    Schliessen(f);
    EXPECT_TRUE(fenster.isNull());
  }
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 0);
}

TEST_F(GeditMaus, KeinZweiterPunktBeimZiehenOhneGezogenenPunkt) {
  // A handle hit that returns no point (code 1, as an instrument corner reports it) drags
  // nothing with the horizontal tool.
  Tgedit* f = Fenster();
  TAnimationselement* r = Neu(*f, {50, 50}, {100, 80}, "R");
  r->Ausgewaehlt = 1;
  f->Maus().Druckpunkt = {100, 50};
  f->Maus().Werkzeug = 3;
  f->Maus().AktuellesElement = r;
  f->Maus().GezogenerPunkt = nullptr;
  Bewegen(f, {120, 60});
  Bewegen(f, {150, 70});
  EXPECT_EQ(r->P1, (TPunkt{50, 50}));
  EXPECT_EQ(r->P2, (TPunkt{100, 80}));
}

TEST_F(GeditMaus, InstrumentBehaeltBeimZiehenDieMindestgroesse) {
  // Each row: the grip, then three moves after the first: one that fits, one that would make the
  // instrument too small (put back), one at the least size (17 by an edge or the P2 corner, 15
  // by the other two corners).
  const struct {
    const char* name;
    std::int32_t code;
    TPunkt nahe;
    TPunkt ziele[3];
    TRechteck danach[3];
  } faelle[] = {
      {"rechts",
       1,
       {200, 130},
       {{130, 0}, {116, 0}, {117, 0}},
       {{100, 100, 130, 160}, {100, 100, 130, 160}, {100, 100, 117, 160}}},
      {"unten",
       0,
       {150, 160},
       {{0, 130}, {0, 116}, {0, 117}},
       {{100, 100, 200, 130}, {100, 100, 200, 130}, {100, 100, 200, 117}}},
      {"P2",
       2,
       {200, 160},
       {{130, 150}, {116, 116}, {117, 117}},
       {{100, 100, 130, 150}, {100, 100, 130, 150}, {100, 100, 117, 117}}},
      {"oben rechts",
       3,
       {200, 100},
       {{130, 130}, {114, 146}, {115, 145}},
       {{100, 130, 130, 160}, {100, 130, 130, 160}, {100, 145, 115, 160}}},
      {"unten links",
       4,
       {100, 160},
       {{170, 130}, {186, 114}, {185, 115}},
       {{170, 100, 200, 130}, {170, 100, 200, 130}, {185, 100, 200, 115}}},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Tgedit* f = Fenster();
    TGraphenfenster* g = Instrument(*f);
    const TPunkt griff = Griff(*g, fall.code, fall.nahe);
    Druecken(f, griff);
    Bewegen(f, {griff.x + 1, griff.y + 1});
    EXPECT_EQ(g->P1, (TPunkt{100, 100}));
    EXPECT_EQ(g->P2, (TPunkt{200, 160}));
    for (int k = 0; k < 3; ++k) {
      TPunkt ziel = fall.ziele[k];
      if (ziel.x == 0) ziel.x = griff.x;
      if (ziel.y == 0) ziel.y = griff.y;
      Bewegen(f, ziel);
      const TRechteck& r = fall.danach[k];
      EXPECT_EQ(g->P1, (TPunkt{r.left, r.top})) << k;
      EXPECT_EQ(g->P2, (TPunkt{r.right, r.bottom})) << k;
    }
    Loslassen(f, {0, 0});
    EXPECT_EQ(f->Werkzeug(), 0);
    Schliessen(f);
  }
}

TEST_F(GeditMaus, AusserhalbDesEditiermodusTreffenNurInstrumente) {
  Tgedit* f = Fenster();
  TGraphenfenster* g = Instrument(*f);
  g->Ausgewaehlt = 0;
  TAnimationselement* r = Neu(*f, {300, 100}, {380, 160}, "R");
  f->Ablauf().Editiermodus = 0;
  Klicken(f, {340, 130});
  EXPECT_FALSE(r->Ausgewaehlt);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  // No rubber band outside edit mode.
  EXPECT_EQ(f->Werkzeug(), 0);
  Klicken(f, {150, 130});
  EXPECT_TRUE(g->Ausgewaehlt);
  EXPECT_EQ(f->AktuellesElement(), g);
}

TEST_F(GeditMaus, UmschaltPfeilAendertDieGroesseEinesInstruments) {
  Tgedit* f = Fenster();
  TGraphenfenster* g = Instrument(*f);
  f->Maus().AktuellesElement = g;
  const struct {
    Qt::KeyboardModifiers umschalt;
    TPunkt p1, p2;
  } faelle[] = {{Qt::ShiftModifier, {100, 100}, {201, 160}},
                {Qt::NoModifier, {101, 100}, {202, 160}},
                {Qt::ShiftModifier | Qt::ControlModifier, {102, 100}, {203, 160}}};
  for (const auto& fall : faelle) {
    QTest::keyClick(f, Qt::Key_Right, fall.umschalt);
    EXPECT_EQ(g->P1, fall.p1);
    EXPECT_EQ(g->P2, fall.p2);
  }
}

}  // namespace
}  // namespace qubra
