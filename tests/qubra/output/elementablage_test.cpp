// The element clipboard, deletion and z-order on real output windows: references resolved again
// by name, the list restored after a cut, the exchange of two positions, the master element, and
// copies that outlive their window; videos among them.
#include "qubra/output/elementablage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include <functional>
#include <vector>

#include "platform/video/aviplayer.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/files/lzrw1.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/ebenenliste.h"
#include "tests/platform/video/aviclips.h"
#include "tests/qubra/output/editierfixture.h"
#include "tests/qubra/runcontrol/tempordnertausch.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using qubtest::Editierfixture;

class Elementablage : public Editierfixture {
 protected:
  // Five rectangles E0 to E4 across the window.
  std::vector<TAnimationselement*> Fuenf(Tgedit& f) {
    std::vector<TAnimationselement*> e;
    const char* namen[] = {"E0", "E1", "E2", "E3", "E4"};
    for (int i = 0; i < 5; ++i) e.push_back(Neu(f, {20 + 60 * i, 20}, {60 + 60 * i, 60}, namen[i]));
    return e;
  }
  static void Skaliert(TPunktverbindung& v, int graph) {
    v.Art = vaAbsolut;
    v.XSkalierung = saInGraph;
    v.XFensterIndex = static_cast<std::int16_t>(graph);
  }
  // A window with a target and its follower, both copied to the clipboard.
  Tgedit* ZielUndFolgerKopiert() {
    Tgedit* quelle = Fenster();
    Neu(*quelle, {20, 20}, {60, 60}, "Ziel")->Ausgewaehlt = 1;
    TAnimationselement* folger = Neu(*quelle, {100, 20}, {140, 60}, "Folger");
    Folgt(*folger, 0);
    folger->Ausgewaehlt = 1;
    quelle->ElementeKopieren();
    return quelle;
  }
  static void RelativerNullpunkt(TPunktverbindung& v, int bezug) {
    v.Art = vaAbsolut;
    v.AutoNullpunkt = 0;
    v.BezugIndex = static_cast<std::int16_t>(bezug);
  }
};

// A copied or pasted picture element copies its picture file in the temp folder: with the folder
// swapped since it was held, copy, cut and paste refuse with the cause, write nothing there, and
// leave the window's elements and the clipboard as they were.
TEST_F(Elementablage, EinGetauschterTempordnerWirdAbgelehnt) {
  struct Fall {
    const char* was;
    std::function<void(Tgedit&)> befehl;
  } faelle[] = {
      {"copy", [](Tgedit& f) { f.ElementeKopieren(); }},
      {"cut", [](Tgedit& f) { f.ElementeAusschneiden(); }},
      {"paste", [](Tgedit& f) { f.ElementeEinfuegen(); }},
  };
  const std::string bmp = qubtest::scratchDir() + "/bild.bmp";
  QImage bild(7, 5, QImage::Format_RGB32);
  bild.fill(Qt::blue);
  ASSERT_TRUE(bild.save(QString::fromStdString(bmp), "BMP"));
  int n = 0;
  for (const Fall& fall : faelle)
    for (const qubtest::Tempordnertausch& t : qubtest::Tempordnertausche()) {
      SCOPED_TRACE(std::string(fall.was) + ", " + t.was);
      const std::string temp = qubtest::GehaltenerTempordnerNeu("tausch" + std::to_string(++n));
      Tgedit* f = Fenster();
      auto* b = new TBenutzerBitmap({40, 40}, {41, 41}, FarbeSchwarz, FarbeWeiss, true, f);
      b->Name = "Bild";
      DateiPacken(bmp, b->Bilddatei());
      b->BildLaden();
      f->Elemente().Hinzufuegen(b);
      // The clipboard holds the picture when the paste comes.
      f->ElementeKopieren();
      const int ablage = form->Elementablage.Anzahl();
      ui::Script::clear();
      t.tauschen(temp);
      const auto dort = qubtest::Ordnerinhalt(temp);

      fall.befehl(*f);

      EXPECT_TRUE(qubtest::TauschAbgelehnt(t, temp, dort));
      EXPECT_EQ(Namen(*f), std::vector<std::string>{"Bild"});
      EXPECT_EQ(form->Elementablage.Anzahl(), ablage);
      EXPECT_EQ(form->Ausschneidefenster, nullptr);
      if (f->Elemente().IndexVon(b) >= 0) f->Elemente().Loeschen(b);
    }
}

TEST_F(Elementablage, AusschneidenUndEinfuegenGibtDieListeZurueck) {
  Tgedit* f = Fenster();
  auto e = Fuenf(*f);
  Folgt(*e[4], 1);
  Folgt(*e[2], 3);
  Skaliert(*e[0]->VerbindungP2, 4);
  TGeditAblauf& a = f->Ablauf();
  a.Masterelement = 3;
  a.BezugsGraphX = 4;
  a.BezugsGraphY = 1;
  e[1]->Ausgewaehlt = e[3]->Ausgewaehlt = 1;
  f->ElementeAusschneiden();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E2", "E4"}));
  EXPECT_EQ(a.Masterelement, -1);
  EXPECT_EQ(form->Elementablage.Anzahl(), 2);

  a.Gruppen.Hinzufuegen(new TElementgruppe("Zweite"));
  a.AktuelleGruppe = 1;
  f->ElementeEinfuegen();
  ASSERT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
  EXPECT_EQ(An(*f, 4)->VerbindungP1->Art, vaNachlaeufer);
  EXPECT_EQ(An(*f, 4)->VerbindungP1->BezugIndex, 1);
  EXPECT_EQ(An(*f, 2)->VerbindungP1->BezugIndex, 3);
  EXPECT_EQ(An(*f, 0)->VerbindungP2->XFensterIndex, 4);
  EXPECT_EQ(An(*f, 0)->VerbindungP2->XSkalierung, saInGraph);
  EXPECT_EQ(a.Masterelement, 3);
  EXPECT_EQ(a.BezugsGraphX, 4);
  EXPECT_EQ(a.BezugsGraphY, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(An(*f, i)->Gruppe, i == 1 || i == 3 ? 1 : 0) << i;
  // The cut is used up; the clipboard stays for further pastes.
  EXPECT_EQ(form->Ausschneidefenster, nullptr);
  EXPECT_EQ(form->Elementablage.Anzahl(), 2);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
}

TEST_F(Elementablage, GeaenderteListeNachDemSchnittWirdNormalEingefuegt) {
  Tgedit* f = Fenster();
  auto e = Fuenf(*f);
  e[1]->Ausgewaehlt = e[3]->Ausgewaehlt = 1;
  f->ElementeAusschneiden();
  An(*f, 1)->Ausgewaehlt = 1;  // E2
  f->ElementeLoeschen();
  f->ElementeEinfuegen();
  // The deleted E2 stays deleted; the cut two come back as new copies.
  ASSERT_EQ(f->Elemente().Anzahl(), 4);
  EXPECT_EQ(An(*f, 0)->Name, "E0");
  EXPECT_EQ(An(*f, 1)->Name, "E4");
  EXPECT_EQ(An(*f, 2)->Name, "Rechteck 1");
  EXPECT_EQ(An(*f, 3)->Name, "Rechteck 2");
  EXPECT_EQ(An(*f, 2)->P1, (TPunkt{80, 20}));
}

TEST_F(Elementablage, NachlaeuferFindetSeinZielWiederOderWirdFixiert) {
  Tgedit* quelle = Fenster();
  TAnimationselement* ziel = Neu(*quelle, {20, 20}, {60, 60}, "Ziel");
  TAnimationselement* folger = Neu(*quelle, {100, 20}, {140, 60}, "Folger");
  Folgt(*folger, 0);
  Skaliert(*folger->VerbindungP2, 0);
  const struct {
    const char* name;
    bool mitZiel;
    std::vector<std::string> vorhanden;
    std::int16_t bezug;  // -1: fixiert
  } faelle[] = {
      {"mit Ziel", true, {}, 1},
      {"Namensvetter", false, {"X", "Ziel"}, 1},
      {"ohne Ziel", false, {"X"}, -1},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    ziel->Ausgewaehlt = fall.mitZiel ? 1 : 0;
    folger->Ausgewaehlt = 1;
    quelle->ElementeKopieren();
    Tgedit* f = Fenster();
    for (std::size_t i = 0; i < fall.vorhanden.size(); ++i)
      Neu(*f, {300 + 50 * static_cast<int>(i), 200}, {340, 240}, fall.vorhanden[i].c_str());
    f->ElementeEinfuegen();
    TAnimationselement* kopie = An(*f, f->Elemente().Anzahl() - 1);
    const std::int16_t erwartet =
        fall.bezug < 0
            ? -1
            : static_cast<std::int16_t>(fall.mitZiel ? fall.vorhanden.size() : fall.bezug);
    EXPECT_EQ(kopie->VerbindungP1->BezugIndex, erwartet);
    EXPECT_EQ(kopie->VerbindungP1->Art, fall.bezug < 0 ? vaFixiert : vaNachlaeufer);
    EXPECT_EQ(kopie->VerbindungP2->XSkalierung, fall.bezug < 0 ? saBereichsgrenzen : saInGraph);
    if (fall.bezug >= 0) {
      EXPECT_EQ(kopie->VerbindungP2->XFensterIndex, erwartet);
    }
    EXPECT_NE(kopie->Name, "Folger");
    EXPECT_EQ(kopie->KopieQuellindex, -1);
    Schliessen(f);
  }
}

TEST_F(Elementablage, ZweitesEinfuegenGibtFesteVerbindungen) {
  ZielUndFolgerKopiert();
  Tgedit* f = Fenster();
  f->ElementeEinfuegen();
  f->ElementeEinfuegen();
  ASSERT_EQ(f->Elemente().Anzahl(), 4);
  EXPECT_EQ(An(*f, 1)->VerbindungP1->BezugIndex, 0);
  EXPECT_EQ(An(*f, 1)->VerbindungP1->Art, vaNachlaeufer);
  EXPECT_EQ(An(*f, 3)->VerbindungP1->Art, vaFixiert);
  EXPECT_EQ(An(*f, 3)->VerbindungP1->BezugIndex, -1);
  // Only the second pair is selected.
  EXPECT_FALSE(An(*f, 1)->Ausgewaehlt);
  EXPECT_TRUE(An(*f, 3)->Ausgewaehlt);
}

TEST_F(Elementablage, EinsNachVorneTauschtJedeReferenz) {
  Tgedit* f = Fenster();
  auto e = Fuenf(*f);
  Folgt(*e[0], 2);
  Folgt(*e[1], 3);
  RelativerNullpunkt(*e[4]->VerbindungP1, 2);
  Skaliert(*e[4]->VerbindungP2, 3);
  // A scaling reference that names no element stays empty.
  Skaliert(*e[3]->VerbindungP2, -1);
  TGeditAblauf& a = f->Ablauf();
  a.Masterelement = 2;
  a.BezugsGraphX = 3;
  f->Maus().AktuellesElement = e[2];
  f->pmNachvorneClick();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E1", "E3", "E2", "E4"}));
  EXPECT_EQ(e[0]->VerbindungP1->BezugIndex, 3);
  EXPECT_EQ(e[1]->VerbindungP1->BezugIndex, 2);
  EXPECT_EQ(e[4]->VerbindungP1->BezugIndex, 3);
  EXPECT_EQ(e[4]->VerbindungP1->AutoNullpunkt, 0);
  EXPECT_EQ(e[4]->VerbindungP2->XFensterIndex, 2);
  EXPECT_EQ(e[3]->VerbindungP2->XFensterIndex, -1);
  EXPECT_EQ(a.Masterelement, 3);
  EXPECT_EQ(a.BezugsGraphX, 2);
  EXPECT_EQ(f->AktuellesElement(), e[2]);

  // Back again, and nothing at the ends of the list.
  f->pmNachhintenClick();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
  EXPECT_EQ(e[0]->VerbindungP1->BezugIndex, 2);
  f->Maus().AktuellesElement = e[4];
  f->pmNachvorneClick();
  f->Maus().AktuellesElement = e[0];
  f->pmNachhintenClick();
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4"}));
}

TEST_F(Elementablage, LoeschenFuehrtMasterUndBezuegeNach) {
  const struct {
    int geloescht;
    std::int32_t master;
  } faelle[] = {{2, -1}, {0, 1}, {4, 2}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.geloescht);
    Tgedit* f = Fenster();
    auto e = Fuenf(*f);
    Folgt(*e[3], 4);
    f->Ablauf().Masterelement = 2;
    f->Ablauf().BezugsGraphY = 2;
    e[fall.geloescht]->Ausgewaehlt = 1;
    f->Maus().AktuellesElement = e[fall.geloescht];
    f->ElementeLoeschen();
    EXPECT_EQ(f->Elemente().Anzahl(), 4);
    EXPECT_EQ(f->Ablauf().Masterelement, fall.master);
    EXPECT_EQ(f->Ablauf().BezugsGraphY, fall.master);
    EXPECT_EQ(f->AktuellesElement(), nullptr);
    if (fall.geloescht == 4) {
      EXPECT_EQ(e[3]->VerbindungP1->Art, vaFixiert);
    }
    Schliessen(f);
  }
}

TEST_F(Elementablage, EinfuegenUeberTausendWirdGanzAbgelehnt) {
  Tgedit* quelle = Fenster();
  Neu(*quelle, {20, 20}, {60, 60}, "A")->Ausgewaehlt = 1;
  Neu(*quelle, {80, 20}, {120, 60}, "B")->Ausgewaehlt = 1;
  quelle->ElementeKopieren();
  Tgedit* f = Fenster();
  for (int i = 0; i < 999; ++i) Neu(*f, {i % 500, 100}, {i % 500 + 5, 105}, "V")->Ausgewaehlt = 1;
  f->ElementeEinfuegen();
  EXPECT_EQ(f->Elemente().Anzahl(), 999);
  EXPECT_TRUE(An(*f, 0)->Ausgewaehlt);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), ZuVieleElemente);

  f->Elemente().Loeschen(An(*f, 998));
  f->ElementeEinfuegen();
  EXPECT_EQ(f->Elemente().Anzahl(), 1000);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
}

TEST_F(Elementablage, GruppenwechselInVerborgeneGruppeWaehltAb) {
  Tgedit* f = Fenster();
  auto e = Fuenf(*f);
  auto* verborgen = new TElementgruppe("Verborgen");
  verborgen->Sichtbar = 0;
  f->Ablauf().Gruppen.Hinzufuegen(verborgen);
  e[1]->Ausgewaehlt = 1;
  f->AusgabeMenueAktualisieren(false);
  QAction* kopieren = form->Menueleiste->Aktion("mKopieren2");
  EXPECT_TRUE(kopieren->isEnabled());
  f->ZuGruppeVerschieben(1);
  EXPECT_EQ(e[1]->Gruppe, 1);
  EXPECT_FALSE(e[1]->Ausgewaehlt);
  // The menus follow: nothing is selected any more.
  EXPECT_FALSE(kopieren->isEnabled());
  EXPECT_EQ(e[0]->Gruppe, 0);
  EXPECT_EQ(f->Ablauf().AktuelleGruppe, 1);
  f->ZuGruppeVerschieben(7);
  EXPECT_EQ(f->Ablauf().AktuelleGruppe, 1);
}

// Copies outlive their window: nothing on the clipboard or in the cut state points at it.
TEST_F(Elementablage, KopienUeberlebenIhrFenster) {
  Tgedit* quelle = ZielUndFolgerKopiert();
  Schliessen(quelle);
  Tgedit* f = Fenster();
  f->ElementeEinfuegen();
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  EXPECT_EQ(An(*f, 1)->Fenster, static_cast<TElementfenster*>(f));
  EXPECT_EQ(An(*f, 1)->VerbindungP1->BezugIndex, 0);
  f->ElementeKopieren();
  EXPECT_EQ(form->Elementablage.Anzahl(), 2);

  // A cut window that closes takes its kept list along.
  An(*f, 1)->Ausgewaehlt = 0;
  f->ElementeAusschneiden();
  EXPECT_NE(form->Ausschneideliste.get(), nullptr);
  Schliessen(f);
  EXPECT_EQ(form->Ausschneidefenster, nullptr);
  EXPECT_EQ(form->Ausschneideliste.get(), nullptr);
  Tgedit* g = Fenster();
  g->ElementeEinfuegen();
  EXPECT_EQ(g->Elemente().Anzahl(), 1);
}

// A scale whose reference goes away while it shows: deleted, its zero point's element deleted,
// cut, deleted with its group, or copied alone out of a window that closed. Drawn again, the scale
// shows its red frame and reads nothing of the freed element (the sanitized build checks that); a
// paste that brings the reference back binds it again.
TEST_F(Elementablage, SkalaVerliertIhrenBezug) {
  const TFarbe silber = RGBFarbe(192, 192, 192);
  struct Fall {
    const char* name;
    std::function<Tgedit*(Tgedit*, TAnimationselement&, TSkala&)> entfernen;
    bool zurueck;  // a paste then brings the reference back
  };
  const std::vector<Fall> faelle = {
      {"geloescht",
       [](Tgedit* f, TAnimationselement& bezug, TSkala&) {
         bezug.Ausgewaehlt = 1;
         f->ElementeLoeschen();
         return f;
       },
       false},
      {"Nullpunktelement geloescht",
       [](Tgedit* f, TAnimationselement& bezug, TSkala&) {
         // The reference takes its zero point from another element, which goes.
         auto* null = new TRechteckelement({80, 20}, {100, 40}, FarbeSchwarz, FarbeBlau, true, f);
         f->Elemente().Hinzufuegen(null);
         TPunktverbindung& v = *bezug.VerbindungP1;
         v.BezugIndex = static_cast<std::int16_t>(f->Elemente().Anzahl() - 1);
         v.BezugPunkt = 0;
         f->ElementeLoeschen();
         return f;
       },
       false},
      {"ausgeschnitten",
       [](Tgedit* f, TAnimationselement& bezug, TSkala&) {
         bezug.Ausgewaehlt = 1;
         f->ElementeAusschneiden();
         return f;
       },
       true},
      {"mit der Gruppe",
       [](Tgedit* f, TAnimationselement& bezug, TSkala&) {
         f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Weg"));
         bezug.Gruppe = 1;
         GruppeLoeschen(f->Maus(), 1);
         return f;
       },
       false},
      {"Fenster geschlossen",
       [this](Tgedit* f, TAnimationselement&, TSkala& skala) {
         skala.Ausgewaehlt = 1;
         f->ElementeKopieren();
         Schliessen(f);
         Tgedit* neu = Fenster();
         neu->ElementeEinfuegen();
         return neu;
       },
       false},
  };
  // Pixels of the colour on the frame's top edge.
  auto oben = [](Tgedit& f, TFarbe farbe) {
    int n = 0;
    for (int x = 40; x <= 360; ++x)
      n += gdi::fromQRgb(f.Ablauf().Arbeitsbitmap.pixel(x, 200)) == farbe;
    return n;
  };
  // The window's scale, found anew: a paste gives the window new elements.
  auto skalaIn = [](Tgedit& f) -> TSkala* {
    for (int i = 0; i < f.Elemente().Anzahl(); ++i)
      if (An(f, i)->Typ == etSkala) return dynamic_cast<TSkala*>(An(f, i));
    return nullptr;
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Tgedit* f = Fenster();
    TAnimationselement* bezug = Neu(*f, {20, 20}, {60, 60}, "L");
    TPunktverbindung& v = *bezug->VerbindungP1;
    v.Art = vaAbsolut;
    v.AutoNullpunkt = 0;
    v.XSkala = platform::Real48::fromDouble(2);
    v.NullpunktX = 200;
    auto* skala = Neu<TSkala>(*f, {40, 200}, {360, 240}, "S");
    skala->Bezugsname = "L";
    skala->BezugAktualisieren();
    skala->Ausgewaehlt = 1;
    f->Ablauf().NeuZeichnen();
    ASSERT_GT(oben(*f, silber), 0);

    skala->Ausgewaehlt = 0;
    Tgedit* g = fall.entfernen(f, *bezug, *skala);
    TSkala* s = skalaIn(*g);
    ASSERT_NE(s, nullptr);
    s->Ausgewaehlt = 1;
    g->Ablauf().NeuZeichnen();
    EXPECT_EQ(s->Bezugsverbindung(), nullptr);
    EXPECT_GT(oben(*g, FarbeRot), 0);
    EXPECT_EQ(oben(*g, silber), 0);
    if (fall.zurueck) {
      g->ElementeEinfuegen();
      s = skalaIn(*g);
      ASSERT_NE(s, nullptr);
      s->Ausgewaehlt = 1;
      g->Ablauf().NeuZeichnen();
      EXPECT_NE(s->Bezugsverbindung(), nullptr);
      EXPECT_GT(oben(*g, silber), 0);
    }
    Schliessen(g);
  }
}

// A row vector cut down to one vector, whose P3 follows a rectangle and whose P3 ("P2") a second
// rectangle follows: deleted, cut, pasted back, pasted into another window, and its window
// closed. Afterwards the window draws, every reference binds anew and the remaining followers
// follow; the sanitized build checks that nothing reads a freed element or item.
TEST_F(Elementablage, ReihenvektorBezuegeUeberstehenAblageUndSchliessen) {
  struct Fall {
    const char* name;
    std::function<Tgedit*(Tgedit*, TAnimationselement&, TReihenvektor&, TAnimationselement&)> tun;
    int ziel, reihe, folger;  // indexes in the resulting window, -1 gone
    bool p3Folgt, folgerFolgt;
  };
  auto loeschen = [](Tgedit* f, TAnimationselement& e) {
    e.Ausgewaehlt = 1;
    f->ElementeLoeschen();
    return f;
  };
  // Copies what `waehlen` selects, closes the window and pastes into a new one.
  auto umziehen = [this](Tgedit* f, std::vector<TAnimationselement*> waehlen) {
    for (TAnimationselement* e : waehlen) e->Ausgewaehlt = 1;
    f->ElementeKopieren();
    Schliessen(f);
    Tgedit* neu = Fenster();
    neu->ElementeEinfuegen();
    return neu;
  };
  const std::vector<Fall> faelle = {
      {"Ziel geloescht",
       [&](Tgedit* f, TAnimationselement& z, TReihenvektor&, TAnimationselement&) {
         return loeschen(f, z);
       },
       -1, 0, 1, false, true},
      {"Reihe geloescht",
       [&](Tgedit* f, TAnimationselement&, TReihenvektor& r, TAnimationselement&) {
         return loeschen(f, r);
       },
       0, -1, 1, false, false},
      {"Reihe ausgeschnitten",
       [](Tgedit* f, TAnimationselement&, TReihenvektor& r, TAnimationselement&) {
         r.Ausgewaehlt = 1;
         f->ElementeAusschneiden();
         return f;
       },
       0, -1, 1, false, false},
      {"Reihe ausgeschnitten und eingefuegt",
       [](Tgedit* f, TAnimationselement&, TReihenvektor& r, TAnimationselement&) {
         r.Ausgewaehlt = 1;
         f->ElementeAusschneiden();
         f->ElementeEinfuegen();
         return f;
       },
       0, 1, 2, true, true},
      {"Ziel ausgeschnitten und eingefuegt",
       [](Tgedit* f, TAnimationselement& z, TReihenvektor&, TAnimationselement&) {
         z.Ausgewaehlt = 1;
         f->ElementeAusschneiden();
         f->ElementeEinfuegen();
         return f;
       },
       0, 1, 2, true, true},
      {"alle in ein neues Fenster",
       [&](Tgedit* f, TAnimationselement& z, TReihenvektor& r, TAnimationselement& fo) {
         return umziehen(f, {&z, &r, &fo});
       },
       0, 1, 2, true, true},
      {"Reihe und Folger ohne Ziel",
       [&](Tgedit* f, TAnimationselement&, TReihenvektor& r, TAnimationselement& fo) {
         return umziehen(f, {&r, &fo});
       },
       -1, 0, 1, false, true},
      {"Folger ohne Reihe",
       [&](Tgedit* f, TAnimationselement&, TReihenvektor&, TAnimationselement& fo) {
         return umziehen(f, {&fo});
       },
       -1, -1, 0, false, false},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Tgedit* f = Fenster();
    TAnimationselement* ziel = Neu(*f, {20, 20}, {60, 60}, "Ziel");
    auto* reihe = Neu<TReihenvektor>(*f, {100, 100}, {100, 60}, "Reihe");
    TAnimationselement* folger = Neu(*f, {200, 150}, {240, 190}, "Folger");
    reihe->AnzahlAendern(-3);
    ASSERT_EQ(reihe->ElementAnzahl(), 1u);
    reihe->VerbindungP3->Art = vaNachlaeufer;
    reihe->VerbindungP3->BezugIndex = 0;
    reihe->VerbindungP3->BezugPunkt = 1;
    Folgt(*folger, 1);
    folger->VerbindungP1->BezugPunkt = 2;
    f->Ablauf().NeuZeichnen();

    Tgedit* g = fall.tun(f, *ziel, *reihe, *folger);
    g->Ablauf().NeuZeichnen();
    const int anzahl = (fall.ziel >= 0) + (fall.reihe >= 0) + (fall.folger >= 0);
    ASSERT_EQ(g->Elemente().Anzahl(), anzahl);
    for (int i = 0; i < anzahl; ++i) An(*g, i)->BezugsversatzMerken(g->Elemente());
    TReihenvektor* r = fall.reihe < 0 ? nullptr : dynamic_cast<TReihenvektor*>(An(*g, fall.reihe));
    TAnimationselement* fo = An(*g, fall.folger);
    ASSERT_TRUE(fall.reihe < 0 || r);
    // The target's P2 moves by (10, 5): a P3 that follows it moves along, and so does the
    // follower of P3.
    TPunkt d{0, 0};
    if (r) {
      EXPECT_EQ(r->ElementAnzahl(), 1u);
      EXPECT_EQ(r->VerbindungP3->Art, fall.p3Folgt ? vaNachlaeufer : vaFixiert);
      EXPECT_EQ(r->VerbindungP3->BezugIndex, fall.p3Folgt ? fall.ziel : -1);
      const TPunkt p3 = r->P3;
      if (fall.ziel >= 0) {
        An(*g, fall.ziel)->P2.x += 10;
        An(*g, fall.ziel)->P2.y += 5;
      }
      r->NachlaeuferBerechnen();
      d = {r->P3.x - p3.x, r->P3.y - p3.y};
      EXPECT_EQ(d, (fall.p3Folgt ? TPunkt{10, 5} : TPunkt{0, 0}));
    }
    EXPECT_EQ(fo->VerbindungP1->Art, fall.folgerFolgt ? vaNachlaeufer : vaFixiert);
    EXPECT_EQ(fo->VerbindungP1->BezugIndex, fall.folgerFolgt ? fall.reihe : -1);
    const TPunkt p1 = fo->P1;
    fo->NachlaeuferBerechnen();
    EXPECT_EQ(fo->P1, (TPunkt{p1.x + d.x, p1.y + d.y}));
    g->Ablauf().NeuZeichnen();
    Schliessen(g);
  }
}

// A deleted element leaves no current element behind for the next Ctrl+click to ask.
TEST_F(Elementablage, StrgKlickNachLoeschen) {
  Tgedit* f = Fenster();
  Neu(*f, {20, 20}, {60, 60}, "A");
  Neu(*f, {100, 20}, {140, 60}, "B");
  Klicken(f, {120, 40});
  ASSERT_EQ(f->AktuellesElement(), An(*f, 1));
  f->ElementeLoeschen();
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  Klicken(f, {120, 40}, Qt::ControlModifier);
  Klicken(f, {120, 40}, Qt::ControlModifier, Qt::RightButton);
  Klicken(f, {40, 40}, Qt::ControlModifier);
  EXPECT_EQ(f->AktuellesElement(), An(*f, 0));
  Klicken(f, {40, 40}, Qt::ControlModifier, Qt::RightButton);
  EXPECT_EQ(f->AktuellesElement(), An(*f, 0));
}

// Videos, one with a clip and one without, are copied, cut, pasted, deleted and closed with
// their window: every copy has a player of its own, standing at its start frame.
TEST_F(Elementablage, VideosKopiertAusgeschnittenUndGeschlossen) {
  const std::string clip = qubtest::scratchDir() + "/film.avi";
  ASSERT_TRUE(
      aviclips::make(qubtest::binDir(), clip, {"riff", "size=32x16", "frames=8", "rate=10"}));
  Tgedit* quelle = Fenster();
  auto* film = Neu<TVideo>(*quelle, {20, 20}, {20, 20}, "Film");
  film->Dateiname = clip;
  film->Startframe = 3;
  ASSERT_TRUE(film->VideoOeffnen());
  auto* leer = Neu<TVideo>(*quelle, {100, 20}, {100, 20}, "Leer");
  leer->Breite = leer->Hoehe = 30;
  film->Ausgewaehlt = leer->Ausgewaehlt = 1;
  quelle->ElementeKopieren();
  quelle->ElementeAusschneiden();
  EXPECT_EQ(quelle->Elemente().Anzahl(), 0);
  quelle->ElementeEinfuegen();
  ASSERT_EQ(quelle->Elemente().Anzahl(), 2);
  Tgedit* f = Fenster();
  f->ElementeEinfuegen();
  f->ElementeEinfuegen();
  ASSERT_EQ(f->Elemente().Anzahl(), 4);
  auto* kopie = dynamic_cast<TVideo*>(An(*f, 0));
  ASSERT_NE(kopie, nullptr);
  EXPECT_EQ(kopie->Bildanzahl(), 8);
  EXPECT_EQ(kopie->Player().Position(), 3);
  auto* original = dynamic_cast<TVideo*>(An(*quelle, 0));
  ASSERT_NE(original, nullptr);
  EXPECT_NE(&kopie->Player(), &original->Player());
  f->Ablauf().SofortZeichnen(true);
  Schliessen(quelle);
  for (int i = 0; i < f->Elemente().Anzahl(); ++i) An(*f, i)->Ausgewaehlt = i % 2;
  f->ElementeLoeschen();
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(dynamic_cast<TVideo&>(*An(*f, i)).Bildanzahl(), 8);
  f->Ablauf().SofortZeichnen(true);
  Schliessen(f);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 0);
}

}  // namespace
}  // namespace qubra
