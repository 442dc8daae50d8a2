/*
 * Tests how animation elements keep their state, their cross-references, their names and their
 * properties-dialog pick loop. Testfenster plays an output window: it supplies the element list,
 * current group, tool and current element, and Neu appends elements, so the order of calls sets
 * the list indices. Skriptdialog stands in for the modal properties dialog. It returns scripted
 * results and records what it saw at each showing. The fixture wires both windows, the pick-mode
 * variable and the scripted dialog into the globals Elementhauptfenster and eigenschaftenform.
 * Pick tests queue a timer callback with Spaeter that acts as the user while the element waits in
 * its pick loop.
 */
#include "qubra/elements/animationselement.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qubra/elements/eigenschaftendialog.h"
#include "qubra/elements/elementfenster.h"
#include "qubra/elements/elementnamen.h"

namespace qubra {
namespace {

// An output window as far as elements see it.
class Testfenster : public TListenobjekt, public TElementfenster {
 public:
  TObjektliste& Elemente() override { return liste; }
  std::int32_t AktuelleGruppe() const override { return gruppe; }
  std::int32_t Werkzeug() const override { return werkzeug; }
  TAnimationselement* AktuellesElement() const override { return aktuell; }
  void AktuellesElementSetzen(TAnimationselement* e) override { aktuell = e; }
  // Clears every element through Abwaehlen, which the Grenzfaelle case shows zeroes the selection
  // and all picked flags.
  void AuswahlAufheben() override {
    for (int i = 0; i < liste.Anzahl(); ++i) liste.ElementAls<TAnimationselement>(i)->Abwaehlen();
  }
  // Tool 7 only records the call: AuswahlDesAbsolutenNullpunkts expects to see 7 and sets it back
  // to 0 to end the pick.
  void AbsolutenNullpunktWaehlen() override { werkzeug = 7; }

  // New elements get a red line, a blue fill and default points (10,20) and (30,40), which
  // PunktHolen and run-reset cases compare against. The list position is the order of creation,
  // and reference tests use it as the index.
  TAnimationselement* Neu(std::uint8_t typ, const std::string& name, TPunkt p1 = {10, 20},
                          TPunkt p2 = {30, 40}) {
    auto* e = new TAnimationselement(p1, p2, FarbeRot, FarbeBlau, false, this);
    e->Typ = typ;
    e->Name = name;
    liste.Hinzufuegen(e);
    return e;
  }

  TObjektliste liste;
  std::int32_t gruppe = 0;
  std::int32_t werkzeug = 0;
  TAnimationselement* aktuell = nullptr;
};

// Each showing runs the next step of the script, which returns the modal result; the state the
// dialog saw at each showing is recorded.
class Skriptdialog : public TEigenschaftendialog {
 public:
  // Snapshot per showing; on a showing after a pick, auswahlelement is the picked element's list
  // index and auswahlpunkt is 0 for P1 or 1 for P2 in the cases below.
  struct Gezeigt {
    std::uint8_t modus;
    TAnimationselement* element;
    TElementfenster* fenster;
    std::int16_t auswahlelement;
    std::uint8_t auswahlpunkt;
  };
  // The state is recorded before the step runs, so the snapshot holds what the element set up for
  // this showing. With the script used up it returns 2, which the result table shows ends the
  // dialog with false.
  int ShowModal() override {
    gezeigt.push_back({Modus, Element, Fenster, Auswahlelement, Auswahlpunkt});
    if (schritte.empty()) return 2;
    auto schritt = std::move(schritte.front());
    schritte.pop_front();
    return schritt();
  }
  // Drawing is skipped so no device context is needed while the dialog is scripted.
  void UeberlagerungZeichnen(platform::gdi::DeviceContext&) override {}

  std::deque<std::function<int()>> schritte;
  std::vector<Gezeigt> gezeigt;
};

class Animationselement : public ::testing::Test {
 protected:
  // The globals are reset first and the line defaults set, because the constructor copies
  // VorgabeLinienbreite and VorgabeLinienart. Both windows go into fensterliste so name searches
  // span them. The cut-discard hook only counts calls.
  void SetUp() override {
    AnimationselementGlobaleZuruecksetzen();
    VorgabeLinienbreite = 1;
    VorgabeLinienart = 0;
    fensterliste.Hinzufuegen(&fenster);
    fensterliste.Hinzufuegen(&zweites);
    Elementhauptfenster.Ausgabefenster = &fensterliste;
    Elementhauptfenster.Auswahlmodus = &auswahlmodus;
    Elementhauptfenster.AusschneidenVerwerfen = [this] { ++verworfen; };
    eigenschaftenform = &dialog;
  }
  // The windows leave the shared list and the globals are reset, so nothing wired to this
  // fixture's members reaches the next test.
  void TearDown() override {
    fensterliste.AlleEntfernen();
    AnimationselementGlobaleZuruecksetzen();
  }

  // Runs f from the event loop, once the pick loop waits; dropped with the test.
  void Spaeter(std::function<void()> f) { QTimer::singleShot(0, &kontext, std::move(f)); }

  Testfenster fenster;
  Testfenster zweites;
  TVerweisliste fensterliste;
  // Elementhauptfenster.Auswahlmodus points here; a script step writes the pick mode into it
  // before returning ErgebnisWaehlen, and the element may overwrite it with amAbgebrochen.
  std::uint8_t auswahlmodus = 0;
  int verworfen = 0;
  Skriptdialog dialog;
  QObject kontext;
};

// Each case gets its own fresh window and reset line defaults, so values set inside one case do
// not leak into the next.
TEST_F(Animationselement, Grenzfaelle) {
  struct Fall {
    const char* name;
    std::function<void(Testfenster&)> pruefen;
  };
  const std::vector<Fall> faelle = {
      {"a new element is N/A in the window's current group, no copy source",
       [](Testfenster& f) {
         // Group, line width and line style are set before construction, because the element takes
         // them at that moment.
         f.gruppe = 3;
         VorgabeLinienbreite = 4;
         VorgabeLinienart = 2;
         TAnimationselement e({1, 2}, {3, 4}, FarbeRot, Transparentfarbe, true, &f);
         EXPECT_EQ(e.Name, "N/A");
         EXPECT_EQ(e.Gruppe, 3);
         EXPECT_EQ(e.KopieQuellindex, -1);
         EXPECT_EQ(e.KopieQuellname, "");
         EXPECT_EQ(e.Linienbreite, 4);
         EXPECT_EQ(e.Linienart, 2);
         EXPECT_EQ(e.Ausgewaehlt, 1);
         EXPECT_EQ(e.P1Start, (TPunkt{1, 2}));
         EXPECT_EQ(e.P2Start, (TPunkt{3, 4}));
         EXPECT_EQ(e.StartFuellfarbe, Transparentfarbe);
         // KettenLiniendicke and ImBildhintergrund are 2 and 1 for this call's arguments; no case
         // here varies them.
         EXPECT_EQ(e.KettenLiniendicke, 2);
         EXPECT_EQ(e.ImBildhintergrund, 1);
         EXPECT_EQ(e.Sichtbar, 1);
         // Both connections start fixiert, with no reference, fixed scaling and an automatic zero
         // point. Removal and exchange tests treat this as the no-reference state.
         for (TPunktverbindung* v : {e.VerbindungP1, e.VerbindungP2}) {
           EXPECT_EQ(v->BezugIndex, -1);
           EXPECT_EQ(v->PolarNullwinkel, 0);
           EXPECT_EQ(v->Art, vaFixiert);
           EXPECT_EQ(v->XSkalierung, saFest);
           EXPECT_EQ(v->AutoNullpunkt, 1);
         }
       }},
      {"run reset brings back visibility, colours and both points",
       [](Testfenster& f) {
         auto* e = f.Neu(etRechteck, "Rechteck 1");
         // The state is remembered before the changes, so the restore brings back the
         // constructor's colours and points: yellow becomes red again and (500,600) becomes
         // (10,20).
         e->StartzustandMerken();
         e->Sichtbar = 0;
         e->Linienfarbe = FarbeGelb;
         e->Fuellfarbe = FarbeGruen;
         e->P1 = {500, 600};
         e->P2 = {700, 800};
         e->StartzustandWiederherstellen();
         EXPECT_EQ(e->Sichtbar, 1);
         EXPECT_EQ(e->Linienfarbe, FarbeRot);
         EXPECT_EQ(e->Fuellfarbe, FarbeBlau);
         EXPECT_EQ(e->P1, (TPunkt{10, 20}));
         EXPECT_EQ(e->P2, (TPunkt{30, 40}));
       }},
      {"run start keeps the state at that moment",
       [](Testfenster& f) {
         auto* e = f.Neu(etLinie, "Linie 1");
         // Visibility is 0 when remembered yet 1 after the restore, so restoring makes the element
         // visible whatever was stored. Colour and P1 come back from the moment of
         // StartzustandMerken.
         e->Sichtbar = 0;
         e->Linienfarbe = FarbeGelb;
         e->P1 = {1, 1};
         e->StartzustandMerken();
         e->P1 = {9, 9};
         e->Linienfarbe = FarbeSchwarz;
         e->StartzustandWiederherstellen();
         EXPECT_EQ(e->Sichtbar, 1);
         EXPECT_EQ(e->Linienfarbe, FarbeGelb);
         EXPECT_EQ(e->P1, (TPunkt{1, 1}));
       }},
      {"deleting the followed element makes the follower fixiert with an automatic zero point",
       [](Testfenster& f) {
         auto* e = f.Neu(etLinie, "Linie 1");
         e->VerbindungP2->Art = vaNachlaeufer;
         e->VerbindungP2->BezugIndex = 4;
         e->VerbindungP2->AutoNullpunkt = 0;
         // Removing index 4, the very element P2 follows, turns the follower into a fixiert point
         // with index -1 and switches its automatic zero point back on.
         e->ElementEntfernt(4);
         EXPECT_EQ(e->VerbindungP2->Art, vaFixiert);
         EXPECT_EQ(e->VerbindungP2->AutoNullpunkt, 1);
         EXPECT_EQ(e->VerbindungP2->BezugIndex, -1);
       }},
      {"deleting a lower element moves the follower's reference down",
       [](Testfenster& f) {
         auto* e = f.Neu(etLinie, "Linie 1");
         e->VerbindungP1->Art = vaNachlaeufer;
         e->VerbindungP1->BezugIndex = 4;
         // Removing a lower index shifts the reference by one: 4 becomes 3. The kind stays
         // follower.
         e->ElementEntfernt(2);
         EXPECT_EQ(e->VerbindungP1->Art, vaNachlaeufer);
         EXPECT_EQ(e->VerbindungP1->BezugIndex, 3);
       }},
      {"moving one forward exchanges references, relative zero points included",
       [](Testfenster& f) {
         auto* e = f.Neu(etLinie, "Linie 1");
         // An absolut point without an automatic zero point refers through BezugIndex, so the
         // exchange of 2 and 3 moves it just like the follower: 2 becomes 3 and 3 becomes 2.
         e->VerbindungP1->Art = vaAbsolut;
         e->VerbindungP1->AutoNullpunkt = 0;
         e->VerbindungP1->BezugIndex = 2;
         e->VerbindungP2->Art = vaNachlaeufer;
         e->VerbindungP2->BezugIndex = 3;
         ReferenzenTauschen(f.liste, 2, 3);
         EXPECT_EQ(e->VerbindungP1->BezugIndex, 3);
         EXPECT_EQ(e->VerbindungP2->BezugIndex, 2);
       }},
      {"a clone keeps both connections with their polar zero angles",
       [](Testfenster& f) {
         auto* e = f.Neu(etVektor, "Vektor 1");
         e->VerbindungP1->Art = vaAbsolut;
         e->VerbindungP1->Polar = 1;
         e->VerbindungP1->PolarNullwinkel = 90;
         e->VerbindungP2->Art = vaKonstForm;
         e->VerbindungP2->VersatzX = -12;
         e->VerbindungP2->PolarNullwinkel = -45;
         // The clone copies kind, polar flag, zero angle and offset, but into its own connection
         // objects, so editing one element's connection never changes the other's.
         auto k = e->Klonen();
         EXPECT_EQ(k->VerbindungP1->Art, vaAbsolut);
         EXPECT_EQ(k->VerbindungP1->Polar, 1);
         EXPECT_EQ(k->VerbindungP1->PolarNullwinkel, 90);
         EXPECT_EQ(k->VerbindungP2->Art, vaKonstForm);
         EXPECT_EQ(k->VerbindungP2->VersatzX, -12);
         EXPECT_EQ(k->VerbindungP2->PolarNullwinkel, -45);
         EXPECT_NE(k->VerbindungP1, e->VerbindungP1);
       }},
      {"PunktHolen with code 2 leaves the point as it is",
       [](Testfenster& f) {
         auto* e = f.Neu(etKreis, "Kreis 1");
         TPunkt p{-7, 8};
         // Code 0 yields P1 and code 1 yields P2; code 2 writes nothing, so p keeps (-7,8).
         e->PunktHolen(p, 2);
         EXPECT_EQ(p, (TPunkt{-7, 8}));
         e->PunktHolen(p, 1);
         EXPECT_EQ(p, (TPunkt{30, 40}));
         e->PunktHolen(p, 0);
         EXPECT_EQ(p, (TPunkt{10, 20}));
       }},
      {"the bounding rectangle is normalised",
       [](Testfenster& f) {
         // The points are given crosswise on purpose. Begrenzung takes the smaller and larger
         // coordinate on each axis: x from 50 and 10 gives 10..50, and y from 5 and 60 gives
         // 5..60.
         auto* e = f.Neu(etLinie, "Linie 1", {50, 5}, {10, 60});
         TRechteck r;
         e->Begrenzung(r);
         EXPECT_EQ(r.left, 10);
         EXPECT_EQ(r.top, 5);
         EXPECT_EQ(r.right, 50);
         EXPECT_EQ(r.bottom, 60);
       }},
      {"deselecting clears the selection and every picked flag",
       [](Testfenster& f) {
         auto* e = f.Neu(etLinie, "Linie 1");
         e->Ausgewaehlt = e->P1Gewaehlt = e->P2Gewaehlt = 1;
         e->NullpunktP1Gewaehlt = e->NullpunktP2Gewaehlt = 1;
         // PunktGewaehlt is true while any picked flag is set; after Abwaehlen the sum of all five
         // flags is 0.
         EXPECT_TRUE(e->PunktGewaehlt());
         e->Abwaehlen();
         EXPECT_EQ(e->Ausgewaehlt + e->P1Gewaehlt + e->P2Gewaehlt + e->NullpunktP1Gewaehlt +
                       e->NullpunktP2Gewaehlt,
                   0);
         EXPECT_FALSE(e->PunktGewaehlt());
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Testfenster f;
    VorgabeLinienbreite = 1;
    VorgabeLinienart = 0;
    fall.pruefen(f);
  }
}

// One reference of each kind per case, at position 1 (below), 2 (removed) or 3 (above).
TEST_F(Animationselement, ElementEntferntJedeReferenzart) {
  // Names which index field of the connection is set: the reference element, or the graph or bar
  // window used for x or y scaling.
  enum Feld { Bezug, XFenster, YFenster };
  struct Fall {
    const char* name;
    std::function<void(TPunktverbindung&)> einrichten;
    Feld feld;
    // In a referencing case the set field must follow the removal. In a non-referencing case the
    // same value must come through unchanged.
    bool referenz;  // false: the field is no reference for this connection and stays
  };
  const std::vector<Fall> faelle = {
      {"follower", [](TPunktverbindung& v) { v.Art = vaNachlaeufer; }, Bezug, true},
      {"relative zero point",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.AutoNullpunkt = 0;
       },
       Bezug, true},
      {"x scaled in a graph",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.XSkalierung = saInGraph;
       },
       XFenster, true},
      {"x scaled in a bar",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.XSkalierung = saInBalken;
       },
       XFenster, true},
      {"y scaled in a graph",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.YSkalierung = saInGraph;
       },
       YFenster, true},
      {"y scaled in a bar",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.YSkalierung = saInBalken;
       },
       YFenster, true},
      {"fixiert point", [](TPunktverbindung& v) { v.Art = vaFixiert; }, Bezug, false},
      {"absolut with automatic zero point",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.AutoNullpunkt = 1;
       },
       Bezug, false},
      {"x scaled by range limits",
       [](TPunktverbindung& v) {
         v.Art = vaAbsolut;
         v.XSkalierung = saBereichsgrenzen;
       },
       XFenster, false},
      {"relativ point scaled in a graph",
       [](TPunktverbindung& v) {
         v.Art = vaRelativ;
         v.YSkalierung = saInGraph;
       },
       YFenster, false},
  };
  // Returns a reference, so one expression both writes the tested field and reads it back after
  // the removal.
  auto feld = [](TPunktverbindung& v, Feld f) -> std::int16_t& {
    return f == Bezug ? v.BezugIndex : f == XFenster ? v.XFensterIndex : v.YFensterIndex;
  };
  for (const Fall& fall : faelle) {
    for (int punkt = 1; punkt <= 2; ++punkt) {
      for (std::int16_t wert : {1, 2, 3}) {
        SCOPED_TRACE(std::string(fall.name) + " P" + std::to_string(punkt) + " at " +
                     std::to_string(wert));
        TAnimationselement e({0, 0}, {5, 5}, FarbeRot, FarbeBlau, false, &fenster);
        // Verbindung counts from 1, so 3 - punkt picks the other connection, which stays at its
        // fixiert defaults and must not be touched.
        TPunktverbindung& v = *e.Verbindung(static_cast<std::uint8_t>(punkt));
        TPunktverbindung& andere = *e.Verbindung(static_cast<std::uint8_t>(3 - punkt));
        fall.einrichten(v);
        feld(v, fall.feld) = wert;
        const std::uint8_t art = v.Art;
        // Removing index 2 sets up three outcomes. Value 1 lies below and stays. Value 3 lies
        // above and becomes 2. Value 2 is the removed element itself.
        e.ElementEntfernt(2);
        EXPECT_EQ(andere.Art, vaFixiert);
        EXPECT_EQ(andere.BezugIndex, -1);
        if (!fall.referenz || wert == 1) {
          EXPECT_EQ(feld(v, fall.feld), wert);
          EXPECT_EQ(v.Art, art);
        } else if (wert == 3) {
          EXPECT_EQ(feld(v, fall.feld), 2);
          EXPECT_EQ(v.Art, art);
        } else if (fall.feld == Bezug) {
          EXPECT_EQ(v.Art, vaFixiert);
          EXPECT_EQ(v.AutoNullpunkt, 1);
          EXPECT_EQ(v.BezugIndex, -1);
        } else {
          EXPECT_EQ(v.Art, vaFixiert);
          EXPECT_EQ(v.XSkalierung, saFest);
          EXPECT_EQ(v.YSkalierung, saFest);
        }
      }
    }
  }
}

// A point that loses its reference point keeps its scaling element's position right.
TEST_F(Animationselement, ElementEntferntRichtetAlleReferenzenEinerVerbindung) {
  // Only BezugIndex points at the removed element 2, so the point becomes fixiert. The x window
  // index 5 still shifts to 4, index 1 below stays, and the x scaling remains saInGraph.
  TAnimationselement e({0, 0}, {5, 5}, FarbeRot, FarbeBlau, false, &fenster);
  TPunktverbindung& v = *e.VerbindungP1;
  v.Art = vaAbsolut;
  v.AutoNullpunkt = 0;
  v.BezugIndex = 2;
  v.XSkalierung = saInGraph;
  v.XFensterIndex = 5;
  v.YSkalierung = saInBalken;
  v.YFensterIndex = 1;
  e.ElementEntfernt(2);
  EXPECT_EQ(v.Art, vaFixiert);
  EXPECT_EQ(v.BezugIndex, -1);
  EXPECT_EQ(v.XFensterIndex, 4);
  EXPECT_EQ(v.YFensterIndex, 1);
  EXPECT_EQ(v.XSkalierung, saInGraph);
}

TEST_F(Animationselement, TauschInBeideRichtungen) {
  // Both argument orders must give the same result, so the exchange cannot depend on which index
  // comes first.
  for (auto [a, b] : {std::pair{1, 3}, std::pair{3, 1}}) {
    SCOPED_TRACE("exchange " + std::to_string(a) + " with " + std::to_string(b));
    Testfenster f;
    // Five lines at indices 0 to 4, so indices 1 and 3 both exist and index 2 lies between them.
    for (int i = 0; i < 5; ++i) f.Neu(etLinie, "Linie " + std::to_string(i + 1));
    auto* folger = f.liste.ElementAls<TAnimationselement>(0);
    folger->VerbindungP1->Art = vaNachlaeufer;
    folger->VerbindungP1->BezugIndex = 1;
    folger->VerbindungP2->Art = vaAbsolut;
    folger->VerbindungP2->AutoNullpunkt = 0;
    folger->VerbindungP2->BezugIndex = 3;
    auto* skaliert = f.liste.ElementAls<TAnimationselement>(4);
    skaliert->VerbindungP1->Art = vaAbsolut;
    skaliert->VerbindungP1->XSkalierung = saInGraph;
    skaliert->VerbindungP1->XFensterIndex = 3;
    skaliert->VerbindungP1->YSkalierung = saInBalken;
    skaliert->VerbindungP1->YFensterIndex = 1;
    skaliert->VerbindungP2->Art = vaNachlaeufer;
    // Index 2 lies between the exchanged pair and must not move.
    skaliert->VerbindungP2->BezugIndex = 2;  // neither of the two
    auto* fest = f.liste.ElementAls<TAnimationselement>(2);
    // BezugIndex of a fixiert point is no reference, so the exchange leaves the 1 in place.
    fest->VerbindungP1->BezugIndex = 1;  // fixiert: no reference

    ReferenzenTauschen(f.liste, a, b);

    // Follower 1 becomes 3, relative zero point 3 becomes 1, and the graph and bar window indices
    // 3 and 1 trade places.
    EXPECT_EQ(folger->VerbindungP1->BezugIndex, 3);
    EXPECT_EQ(folger->VerbindungP2->BezugIndex, 1);
    EXPECT_EQ(skaliert->VerbindungP1->XFensterIndex, 1);
    EXPECT_EQ(skaliert->VerbindungP1->YFensterIndex, 3);
    EXPECT_EQ(skaliert->VerbindungP2->BezugIndex, 2);
    EXPECT_EQ(fest->VerbindungP1->BezugIndex, 1);
    // No index field of any element may end up holding Parkwert after the exchange.
    for (int i = 0; i < f.liste.Anzahl(); ++i) {
      auto* e = f.liste.ElementAls<TAnimationselement>(i);
      for (TPunktverbindung* v : {e->VerbindungP1, e->VerbindungP2}) {
        EXPECT_NE(v->BezugIndex, Parkwert);
        EXPECT_NE(v->XFensterIndex, Parkwert);
        EXPECT_NE(v->YFensterIndex, Parkwert);
      }
    }
  }
}

TEST_F(Animationselement, TauschMitSichSelbstAendertNichts) {
  auto* e = fenster.Neu(etLinie, "Linie 1");
  e->VerbindungP1->Art = vaNachlaeufer;
  e->VerbindungP1->BezugIndex = 2;
  // Exchanging an index with itself keeps the follower's reference at 2.
  ReferenzenTauschen(fenster.liste, 2, 2);
  EXPECT_EQ(e->VerbindungP1->BezugIndex, 2);
}

TEST_F(Animationselement, KlonNimmtNaechstenFreienNamenUeberAlleFenster) {
  // Taken names are looked up by name across both windows: Linie 1 and Linie 4 in the second
  // window, Linie 3 in the first. So the lowest free number is 2.
  zweites.Neu(etLinie, "Linie 1");
  zweites.Neu(etKreis, "Linie 4");  // a name counts whatever the kind
  auto* quelle = fenster.Neu(etLinie, "Linie 3");
  // The source has a picked point and no selection; the clone must come out selected with every
  // picked flag cleared.
  quelle->Ausgewaehlt = 0;
  quelle->P1Gewaehlt = 1;
  quelle->NullpunktP2Gewaehlt = 1;
  quelle->Stempel = 1;
  quelle->ImBildhintergrund = 0;
  quelle->Linienbreite = 3;
  quelle->Zeigerlaenge = 77;
  quelle->KopieQuellindex = 6;
  quelle->KopieQuellname = "Linie 9";
  quelle->Sichtbar = 0;
  quelle->Linienfarbe = FarbeGelb;  // StartLinienfarbe stays red
  quelle->P1Alt = {3, 3};
  // The clone takes the window's current group 2, not a group copied from the source.
  fenster.gruppe = 2;

  auto k = quelle->Klonen();
  EXPECT_EQ(k->Name, "Linie 2");
  EXPECT_EQ(k->Ausgewaehlt, 1);
  EXPECT_EQ(k->P1Gewaehlt, 0);
  EXPECT_EQ(k->NullpunktP2Gewaehlt, 0);
  EXPECT_EQ(k->Typ, etLinie);
  EXPECT_EQ(k->Gruppe, 2);
  EXPECT_EQ(k->Fenster, &fenster);
  EXPECT_EQ(k->Stempel, 1);
  EXPECT_EQ(k->ImBildhintergrund, 0);
  EXPECT_EQ(k->Linienbreite, 3);
  EXPECT_EQ(k->Zeigerlaenge, 77);
  EXPECT_EQ(k->KopieQuellindex, 6);
  EXPECT_EQ(k->KopieQuellname, "Linie 9");
  EXPECT_EQ(k->P1Alt, (TPunkt{3, 3}));
  // Start colours and visibility are the constructor's.
  EXPECT_EQ(k->Sichtbar, 1);
  EXPECT_EQ(k->Linienfarbe, FarbeGelb);
  EXPECT_EQ(k->StartLinienfarbe, FarbeGelb);

  // Once the clone is in the list as Linie 2, numbers 1 to 4 are taken and the next clone gets
  // Linie 5.
  fenster.liste.Hinzufuegen(k.release());
  EXPECT_EQ(quelle->Klonen()->Name, "Linie 5");
}

TEST_F(Animationselement, KlonZeigtNichtInDieLaufzeitadressenDerQuelle) {
  auto* quelle = fenster.Neu(etVektor, "Vektor 1");
  // A buffer used only as an address for the run-time value pointers, which must not carry over to
  // the clone.
  const std::uint8_t wert[6] = {};
  quelle->VerbindungP1->XWertZeiger = wert;
  quelle->VerbindungP2->YWertZeiger = wert;
  quelle->VerbindungP2->BezugPunktZeiger = &quelle->P1;
  quelle->VerbindungP1->XNummer = 4;
  quelle->VerbindungP1->XVariable = "x";
  quelle->VerbindungP2->YGraphY = "v";
  quelle->VerbindungP2->BezugName = "Kreis 1";
  // Configured names, numbers and the scale factor are copied; only the three run-time pointers
  // come back as nullptr.
  quelle->VerbindungP1->XSkala = platform::Real48::fromDouble(18.6);
  auto k = quelle->Klonen();
  EXPECT_EQ(k->VerbindungP1->XWertZeiger, nullptr);
  EXPECT_EQ(k->VerbindungP2->YWertZeiger, nullptr);
  EXPECT_EQ(k->VerbindungP2->BezugPunktZeiger, nullptr);
  EXPECT_EQ(k->VerbindungP1->XNummer, 4);
  EXPECT_EQ(k->VerbindungP1->XVariable, "x");
  EXPECT_EQ(k->VerbindungP2->YGraphY, "v");
  EXPECT_EQ(k->VerbindungP2->BezugName, "Kreis 1");
  EXPECT_EQ(k->VerbindungP1->XSkala, platform::Real48::fromDouble(18.6));
}

// Lets the label and naming tests choose the subtype, which ElementBezeichnung uses for slider
// elements.
class Schieberelement : public TAnimationselement {
 public:
  Schieberelement(std::int32_t untertyp, TElementfenster* f)
      : TAnimationselement({0, 0}, {1, 1}, FarbeRot, FarbeBlau, false, f), untertyp_(untertyp) {
    Typ = etSchieber;
  }
  std::int32_t Untertyp() const override { return untertyp_; }

 private:
  std::int32_t untertyp_;
};

TEST_F(Animationselement, Bezeichnungen) {
  // Types 12 to 33 have labels, with 16 and 22 both shown as Breitpfeil. Gaps 0, 11, 28, 34 and
  // 255 give an empty label.
  const std::vector<std::pair<int, const char*>> typen = {{12, "Linie"},
                                                          {13, "Rechteck"},
                                                          {14, "Dreieck"},
                                                          {15, "Video"},
                                                          {16, "Breitpfeil"},
                                                          {17, "Vektor"},
                                                          {18, "Feder"},
                                                          {19, "Rechteckkette"},
                                                          {20, "Bitmap"},
                                                          {21, "Kreis"},
                                                          {22, "Breitpfeil"},
                                                          {23, "Uhr"},
                                                          {24, "Text"},
                                                          {25, "Skala"},
                                                          {26, "Reihenvektor"},
                                                          {27, "Ben. Bitmap"},
                                                          {29, "Großanzeige"},
                                                          {30, "Schieber"},
                                                          {31, "Graphenfenster"},
                                                          {32, "Zeiger"},
                                                          {33, "Balken"},
                                                          {0, ""},
                                                          {11, ""},
                                                          {28, ""},
                                                          {34, ""},
                                                          {255, ""}};
  for (auto [typ, name] : typen) EXPECT_EQ(ElementtypBezeichnung(typ), name) << typ;

  // Subtypes 505 to 507 name the slider kinds; any other subtype gives an empty label.
  for (auto [untertyp, name] : std::vector<std::pair<int, const char*>>{
           {505, "Schieber"}, {506, "Schalter"}, {507, "Taster"}, {0, ""}, {508, ""}}) {
    Schieberelement s(untertyp, &fenster);
    EXPECT_EQ(ElementBezeichnung(s), name) << untertyp;
  }
  // The second window holds Schalter 1. A switch therefore gets Schalter 2, and a button gets
  // Taster 1 because no Taster exists yet.
  zweites.liste.Hinzufuegen(new Schieberelement(506, &zweites));
  zweites.liste.ElementAls<TAnimationselement>(0)->Name = "Schalter 1";
  Schieberelement taster(507, &fenster), schalter(506, &fenster);
  EXPECT_EQ(ElementnameVergeben(taster), "Taster 1");
  EXPECT_EQ(ElementnameVergeben(schalter), "Schalter 2");
}

TEST_F(Animationselement, NamensregelUebergehtDasElementSelbstUndBeachtetGrossschreibung) {
  auto* e = fenster.Neu(etText, "Text 1");
  fenster.Neu(etText, "text 2");
  // The element's own name does not block itself, and "text 2" differs in case, so it does not
  // take Text 2 either. Only a second element named "Text 1" pushes e to Text 2.
  EXPECT_EQ(ElementnameVergeben(*e), "Text 1");
  fenster.Neu(etText, "Text 1");
  EXPECT_EQ(ElementnameVergeben(*e), "Text 2");
}

TEST_F(Animationselement, NamensregelOhneHauptfenster) {
  Elementhauptfenster.Ausgabefenster = nullptr;
  // With no output window list and no window, the name counts only the label, giving Uhr 1, and
  // the group stays 0.
  TAnimationselement e({0, 0}, {1, 1}, 0, 0, false, nullptr);
  e.Typ = etUhr;
  EXPECT_EQ(ElementnameVergeben(e), "Uhr 1");
  EXPECT_EQ(e.Gruppe, 0);
}

// ---- Properties dialog and picking ----

TEST_F(Animationselement, AuswahlEinesElementpunkts) {
  // a is current and c is selected beforehand. Before the first showing, a pending cut is
  // discarded once and a becomes the selected element.
  auto* a = fenster.Neu(etLinie, "Linie 1");
  auto* b = fenster.Neu(etRechteck, "Rechteck 1");
  auto* c = fenster.Neu(etKreis, "Kreis 1");
  fenster.aktuell = a;
  c->Ausgewaehlt = 1;
  bool gewaehlt = false;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  dialog.schritte.push_back([&] {
    EXPECT_EQ(verworfen, 1);  // a pending cut is gone before the dialog shows
    EXPECT_EQ(a->Ausgewaehlt, 1);
    // Asks for a follower target and returns the pick result; the queued callback then acts as the
    // user who makes b current with its P2 picked.
    auswahlmodus = amNachlaeuferziel;
    Spaeter([&] {
      // Reads the override cursor inside the pick loop to show the element sets a cross cursor
      // while it waits.
      const QCursor* o = QGuiApplication::overrideCursor();
      cursor = o ? o->shape() : Qt::ArrowCursor;
      fenster.aktuell = b;
      b->Ausgewaehlt = 1;
      b->P2Gewaehlt = 1;
      gewaehlt = true;
    });
    return TEigenschaftendialog::ErgebnisWaehlen;
  });
  dialog.schritte.push_back([&] {
    EXPECT_TRUE(gewaehlt);
    // After the pick the element clears all selections and picked flags and makes a current again,
    // before the dialog shows a second time.
    for (auto* e : {a, b, c}) EXPECT_EQ(e->Ausgewaehlt + e->P2Gewaehlt, 0) << e->Name;
    EXPECT_EQ(fenster.aktuell, a);
    return TEigenschaftendialog::ErgebnisOK;
  });

  EXPECT_TRUE(a->EigenschaftenZeigen());
  EXPECT_EQ(verworfen, 1);
  ASSERT_EQ(dialog.gezeigt.size(), 2u);
  EXPECT_EQ(dialog.gezeigt[0].modus, 0);
  EXPECT_EQ(dialog.gezeigt[0].element, a);
  EXPECT_EQ(dialog.gezeigt[0].fenster, &fenster);
  // The second showing has mode 6, Auswahlelement 1 for b's list index and Auswahlpunkt 1 for P2.
  // The final OK makes EigenschaftenZeigen return true.
  EXPECT_EQ(dialog.gezeigt[1].modus, 6);
  EXPECT_EQ(dialog.gezeigt[1].auswahlelement, 1);
  EXPECT_EQ(dialog.gezeigt[1].auswahlpunkt, 1);
  EXPECT_EQ(cursor, Qt::CrossCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Animationselement, AuswahlWartetBisEinPunktGewaehltIst) {
  auto* a = fenster.Neu(etLinie, "Linie 1");
  auto* b = fenster.Neu(etRechteck, "Rechteck 1");
  int schritt = 0;
  dialog.schritte.push_back([&] {
    auswahlmodus = amRelativerNullpunkt;
    // An element becomes current without a picked point first: the pick goes on.
    Spaeter([&] {
      fenster.aktuell = b;
      schritt = 1;
      Spaeter([&] {
        b->P1Gewaehlt = 1;
        schritt = 2;
      });
    });
    return TEigenschaftendialog::ErgebnisWaehlen;
  });
  dialog.schritte.push_back([&] {
    EXPECT_EQ(schritt, 2);
    return 2;
  });
  EXPECT_FALSE(a->EigenschaftenZeigen());
  ASSERT_EQ(dialog.gezeigt.size(), 2u);
  EXPECT_EQ(dialog.gezeigt[1].auswahlelement, 1);
  // Auswahlpunkt 0 reports P1. The final result 2 makes EigenschaftenZeigen return false.
  EXPECT_EQ(dialog.gezeigt[1].auswahlpunkt, 0);
}

TEST_F(Animationselement, AuswahlDesAbsolutenNullpunkts) {
  auto* a = fenster.Neu(etLinie, "Linie 1");
  auto* b = fenster.Neu(etLinie, "Linie 2");
  fenster.aktuell = a;
  b->Ausgewaehlt = 1;
  bool geklickt = false;
  dialog.schritte.push_back([&] {
    auswahlmodus = amAbsoluterNullpunkt;
    // The element has switched the window's tool through AbsolutenNullpunktWaehlen; setting it
    // back to 0 is the user's click that ends this pick.
    Spaeter([&] {
      EXPECT_EQ(fenster.werkzeug, 7);
      fenster.werkzeug = 0;
      geklickt = true;
    });
    return TEigenschaftendialog::ErgebnisWaehlen;
  });
  dialog.schritte.push_back([&] {
    EXPECT_TRUE(geklickt);
    return TEigenschaftendialog::ErgebnisOK;
  });
  EXPECT_TRUE(a->EigenschaftenZeigen());
  ASSERT_EQ(dialog.gezeigt.size(), 2u);
  EXPECT_EQ(dialog.gezeigt[1].modus, 6);
  // The zero point leaves the selection to the window.
  EXPECT_EQ(b->Ausgewaehlt, 1);
  EXPECT_EQ(fenster.aktuell, a);
}

TEST_F(Animationselement, AbgebrocheneAuswahl) {
  auto* a = fenster.Neu(etLinie, "Linie 1");
  auto* b = fenster.Neu(etLinie, "Linie 2");
  fenster.aktuell = a;
  dialog.schritte.push_back([&] {
    // The callback makes b current and selected, then cancels by setting the mode to
    // amAbgebrochen. The element must restore a as selected and current, and drop the override
    // cursor.
    auswahlmodus = amSkalabezug;
    Spaeter([&] {
      fenster.aktuell = b;
      b->Ausgewaehlt = 1;
      auswahlmodus = amAbgebrochen;
    });
    return TEigenschaftendialog::ErgebnisWaehlen;
  });
  dialog.schritte.push_back([&] {
    EXPECT_EQ(a->Ausgewaehlt, 1);
    EXPECT_EQ(b->Ausgewaehlt, 0);
    EXPECT_EQ(fenster.aktuell, a);
    return 2;
  });
  EXPECT_FALSE(a->EigenschaftenZeigen());
  ASSERT_EQ(dialog.gezeigt.size(), 2u);
  EXPECT_EQ(dialog.gezeigt[1].modus, 6);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A picked element that the dialog's list lacks would be bound in place of another one: such a
// pick counts as cancelled.
TEST_F(Animationselement, AuswahlAusserhalbDerListeGiltAlsAbgebrochen) {
  struct Fall {
    std::uint8_t modus, typ;
    bool genommen;
  };
  // Each pick mode accepts some element types and rejects others. A follower target may be a
  // rectangle but not a slider or graph window. A relative zero point may be a graph window but
  // not a bar. A scale reference may be a user bitmap but not a large display.
  const Fall faelle[] = {
      {amNachlaeuferziel, etRechteck, true},        {amNachlaeuferziel, etSchieber, false},
      {amNachlaeuferziel, etGraphenfenster, false}, {amRelativerNullpunkt, etGraphenfenster, true},
      {amRelativerNullpunkt, etBalken, false},      {amSkalabezug, etBenutzerBitmap, true},
      {amSkalabezug, etGrossanzeige, false},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::to_string(fall.modus) + " " + std::to_string(fall.typ));
    Testfenster f;
    auto* a = f.Neu(etLinie, "Linie 1");
    auto* b = f.Neu(fall.typ, "B");
    f.aktuell = a;
    // Each case uses its own window and dialog, installed as eigenschaftenform just before the
    // call.
    Skriptdialog d;
    d.schritte.push_back([&] {
      auswahlmodus = fall.modus;
      Spaeter([&] {
        f.aktuell = b;
        b->Ausgewaehlt = 1;
        b->P1Gewaehlt = 1;
      });
      return TEigenschaftendialog::ErgebnisWaehlen;
    });
    d.schritte.push_back([&] {
      // A rejected pick is turned into amAbgebrochen, leaves a selected and reports Auswahlelement
      // 0. An accepted one keeps the mode, deselects a and reports b's index 1.
      EXPECT_EQ(auswahlmodus, fall.genommen ? fall.modus : amAbgebrochen);
      EXPECT_EQ(a->Ausgewaehlt, fall.genommen ? 0 : 1);
      EXPECT_EQ(b->Ausgewaehlt, 0);
      EXPECT_EQ(f.aktuell, a);
      return TEigenschaftendialog::ErgebnisOK;
    });
    eigenschaftenform = &d;
    EXPECT_TRUE(a->EigenschaftenZeigen());
    ASSERT_EQ(d.gezeigt.size(), 2u);
    EXPECT_EQ(d.gezeigt[1].auswahlelement, fall.genommen ? 1 : 0);
  }
}

// Results in the order the dialog gives them; picks are cancelled at once.
TEST_F(Animationselement, ErgebnisIstWahrNurBeiLetztemOK) {
  struct Fall {
    std::vector<int> ergebnisse;
    std::uint8_t modus;
    bool erwartet;
  };
  // A result of 5 shows the dialog again, in each listed mode; the call returns true only when the
  // last result is 1. Results 0, -1, 2 and 3 end it with false. There is one showing per result.
  const std::vector<Fall> faelle = {
      {{1}, amAbgebrochen, true},       {{2}, amAbgebrochen, false},
      {{0}, amAbgebrochen, false},      {{-1}, amAbgebrochen, false},
      {{5, 1}, amAbgebrochen, true},    {{5, 2}, amAbgebrochen, false},
      {{5, 5, 1}, amAbgebrochen, true}, {{5, 5, 3}, amAbgebrochen, false},
      {{5, 1}, amKeiner, true},         {{5, 1}, 9, true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(::testing::PrintToString(fall.ergebnisse) + " mode " + std::to_string(fall.modus));
    Testfenster f;
    auto* e = f.Neu(etLinie, "Linie 1");
    Skriptdialog d;
    for (int r : fall.ergebnisse)
      d.schritte.push_back([this, r, m = fall.modus] {
        auswahlmodus = m;
        return r;
      });
    eigenschaftenform = &d;
    EXPECT_EQ(e->EigenschaftenZeigen(), fall.erwartet);
    EXPECT_EQ(d.gezeigt.size(), fall.ergebnisse.size());
  }
}

TEST_F(Animationselement, EigenschaftenOhneDialogOderFenster) {
  auto* e = fenster.Neu(etLinie, "Linie 1");
  // With no properties dialog installed, the call returns false at once.
  eigenschaftenform = nullptr;
  EXPECT_FALSE(e->EigenschaftenZeigen());

  // Without a window a pick cannot happen: it counts as cancelled.
  TAnimationselement ohne({0, 0}, {1, 1}, 0, 0, false, nullptr);
  eigenschaftenform = &dialog;
  dialog.schritte.push_back([&] {
    auswahlmodus = amNachlaeuferziel;
    return TEigenschaftendialog::ErgebnisWaehlen;
  });
  dialog.schritte.push_back([&] { return TEigenschaftendialog::ErgebnisOK; });
  // A pick requested by an element without a window is cancelled. The mode becomes amAbgebrochen,
  // the dialog shows again in mode 6, and the final OK still returns true.
  EXPECT_TRUE(ohne.EigenschaftenZeigen());
  EXPECT_EQ(auswahlmodus, amAbgebrochen);
  EXPECT_EQ(dialog.gezeigt.back().modus, 6);
}

// ---- Values from files ----

TEST_F(Animationselement, FeldwerteAusDateienIndizierenNichts) {
  // A type of 200 is used so no type-specific branch applies. Only codes 0 and 1 reach a point,
  // and Verbindung answers only 1 and 2.
  auto* e = fenster.Neu(200, "seltsam");
  for (std::uint8_t code : {2, 3, 6, 255}) {
    TPunkt p{1, 1};
    e->PunktHolen(p, code);
    EXPECT_EQ(p, (TPunkt{1, 1}));
    EXPECT_EQ(e->PunktAdresse(code), nullptr);
  }
  for (std::uint8_t code : {0, 3, 255}) EXPECT_EQ(e->Verbindung(code), nullptr);
  EXPECT_EQ(e->Verbindung(1), e->VerbindungP1);
  // PunktAdresse counts from 0 and Verbindung from 1, so code 1 means P2 for one and the first
  // connection for the other.
  EXPECT_EQ(e->PunktAdresse(1), &e->P2);
  EXPECT_EQ(ElementBezeichnung(*e), "");
  // With an empty label the clone's name is just a space and the number 1.
  EXPECT_EQ(e->Klonen()->Name, " 1");

  // References far outside any list: moved or kept, never followed.
  for (std::int16_t wert : {std::int16_t(-32768), std::int16_t(-5), std::int16_t(32767)}) {
    TAnimationselement f({0, 0}, {1, 1}, 0, 0, false, &fenster);
    f.Gruppe = -9;
    f.VerbindungP1->Art = vaNachlaeufer;
    f.VerbindungP1->BezugIndex = wert;
    f.VerbindungP1->BezugPunkt = 200;
    f.VerbindungP2->Art = vaAbsolut;
    f.VerbindungP2->XSkalierung = saInGraph;
    f.VerbindungP2->XFensterIndex = wert;
    // 77 is no scaling kind the removal handles, so the y window index is kept as given.
    f.VerbindungP2->YSkalierung = 77;
    f.VerbindungP2->YFensterIndex = wert;
    f.ElementEntfernt(0);
    // Removing index 0 lowers every positive reference by one, for example 32767 to 32766, and
    // leaves -5 and -32768 as they are.
    const std::int16_t erwartet = wert > 0 ? wert - 1 : wert;
    EXPECT_EQ(f.VerbindungP1->BezugIndex, erwartet);
    EXPECT_EQ(f.VerbindungP2->XFensterIndex, erwartet);
    EXPECT_EQ(f.VerbindungP2->YFensterIndex, wert);
    // The exchange runs on the window's list; the clone afterwards takes the window's group 0
    // rather than the source's -9.
    ReferenzenTauschen(fenster.liste, 0, 1);
    auto k = f.Klonen();
    EXPECT_EQ(k->Gruppe, fenster.gruppe);
  }
}

}  // namespace
}  // namespace qubra
