// The creation commands of the main window on real output windows.
#include "qubra/output/geditneu.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

#include "qubra/elements/grossanzeige.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/elements/schieber.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/instrumentdialoge.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

// Fixture that triggers the main window's creation items through its menu bar; output windows come
// from Fenster(), and the form comes from Editierfixture.
class Geditneu : public ::qubtest::Editierfixture {
 protected:
  void TearDown() override {
    // The instrument dialogs are released before the base fixture is torn down.
    InstrumentdialogeFreigeben();
    Editierfixture::TearDown();
  }

  // Triggers a main-window item; `bedienen` acts on the dialog it shows.
  void Ausloesen(const char* punkt, std::function<void()> bedienen = {}) {
    // The zero-delay timer only fires once the event loop runs, which happens while the dialog
    // opened by the trigger waits; queuing it first lets bedienen close that dialog.
    if (bedienen) QTimer::singleShot(0, bedienen);
    form->Menueleiste->Aktion(punkt)->trigger();
  }

  // Static and capture-free, so it can run from the timer after Ausloesen has returned from
  // setting it up.
  static void GrossanzeigeBeenden(bool ok) {
    Tdlg_grossanzeige& d = dlg_grossanzeige();
    (ok ? d.bok : d.babbruch)->click();
  }

  // Every element added this way shares the box (10, 10)-(20, 20); only the name differs.
  void Hinzu(Tgedit* f, const std::string& name) { Neu(*f, {10, 10}, {20, 20}, name.c_str()); }

  static void Ziehen(Tgedit* f, TPunkt von, TPunkt nach) {
    // The first move of (5, 5) away from the press point comes before the move to the end point.
    Druecken(f, von);
    Bewegen(f, {von.x + 5, von.y + 5});
    Bewegen(f, nach);
    Loslassen(f, nach);
  }
};

// The menu item names of every creation command the tests run through.
constexpr const char* AllePunkte[] = {"mLinie",
                                      "mRechteck",
                                      "mDreieck",
                                      "mKreis",
                                      "mVektor",
                                      "mBreitpfeil",
                                      "mFeder",
                                      "mRechteckkette",
                                      "mUhr",
                                      "mText",
                                      "mSkala",
                                      "mSchieber",
                                      "mSchalter",
                                      "mTaster",
                                      "mGrossanzeige",
                                      "mGraphendarstellung",
                                      "mBalkendarstellung",
                                      "mZeigerinstrument",
                                      "mReihenvektor"};

TEST_F(Geditneu, OhneAusgabefensterGeschiehtNichts) {
  // With no output window yet, every known item still counts as handled.
  for (const char* p : AllePunkte) EXPECT_TRUE(ErzeugungsbefehlAusfuehren(*form, p)) << p;
  // A stale index past the list reaches no window either.
  Tgedit* f = Fenster();
  // Both indices point past the single window, so no command reaches f.
  form->AktivesAusgabefenster = form->AktuellesAusgabefenster = 3;
  for (const char* p : AllePunkte) ErzeugungsbefehlAusfuehren(*form, p);
  EXPECT_EQ(f->Elemente().Anzahl(), 0);
  EXPECT_EQ(f->Werkzeug(), 0);
  // Only an unknown item name makes the command return false.
  EXPECT_FALSE(ErzeugungsbefehlAusfuehren(*form, "mUnbekannt"));
}

TEST_F(Geditneu, GrossanzeigeAbbruchUndOk) {
  Tgedit* f = Fenster();
  Hinzu(f, "Kasten");
  // Selecting the element shows that triggering the item deselects it, even when the dialog is
  // cancelled.
  f->Elemente().ElementAls<TAnimationselement>(0)->Ausgewaehlt = 1;
  Ausloesen("mGrossanzeige", [] { GrossanzeigeBeenden(false); });
  EXPECT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_EQ(f->AnzahlAusgewaehlt(), 0);
  Ausloesen("mGrossanzeige", [] { GrossanzeigeBeenden(true); });
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  auto* g = f->Elemente().ElementAls<TAnimationselement>(1);
  EXPECT_EQ(g->Typ, etGrossanzeige);
  // The number is 1 because the existing element's name "Kasten" holds no number.
  EXPECT_EQ(g->Name, "Großanzeige 1");
  // The dialog fits the width to the number's field; the place and height stay.
  EXPECT_EQ(g->P1, (TPunkt{150, 50}));
  EXPECT_EQ(g->P2.y, 90);
  EXPECT_EQ(f->AktuellesElement(), g);
}

TEST_F(Geditneu, ZeigerUndBalkenAusDemMenue) {
  struct Fall {
    const char* punkt;
    std::uint8_t typ;
    const char* name;
    TPunkt p1, p2;
    std::function<void(bool)> beenden;
  };
  const Fall faelle[] = {
      {"mZeigerinstrument",
       etZeiger,
       "Zeiger 1",
       {150, 50},
       {450, 175},
       [](bool ok) {
         auto& d = dlg_zeigerinstrument();
         (ok ? d.bok : d.babbruch)->click();
       }},
      {"mBalkendarstellung",
       etBalken,
       "Balken 1",
       {50, 150},
       {279, 219},
       [](bool ok) {
         auto& d = dlg_balkendarstellung();
         (ok ? d.bok : d.babbruch)->click();
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.punkt);
    Tgedit* f = Fenster();
    // Each case adds a window; making the last one active keeps the windows from earlier cases
    // untouched.
    form->AktivesAusgabefenster = form->AusgabefensterListe.Anzahl() - 1;
    // Cancel first, so an element appears only after OK.
    Ausloesen(fall.punkt, [&] { fall.beenden(false); });
    EXPECT_EQ(f->Elemente().Anzahl(), 0);
    Ausloesen(fall.punkt, [&] { fall.beenden(true); });
    ASSERT_EQ(f->Elemente().Anzahl(), 1);
    auto* e = f->Elemente().ElementAls<TAnimationselement>(0);
    EXPECT_EQ(e->Typ, fall.typ);
    EXPECT_EQ(e->Name, fall.name);
    EXPECT_EQ(e->P1, fall.p1);
    EXPECT_EQ(e->P2, fall.p2);
  }
}

// Numbering spans every output window: the name in a forces number 2 in b.
TEST_F(Geditneu, NamenUeberAlleFenster) {
  Tgedit* a = Fenster();
  Tgedit* b = Fenster();
  Hinzu(a, "Großanzeige 1");
  // Index 1 is b, the second window created.
  form->AktivesAusgabefenster = 1;
  Ausloesen("mGrossanzeige", [] { GrossanzeigeBeenden(true); });
  ASSERT_EQ(b->Elemente().Anzahl(), 1);
  EXPECT_EQ(b->Elemente().ElementAls<TAnimationselement>(0)->Name, "Großanzeige 2");
  // With only number 2 left, number 1 is free again.
  a->Elemente().AlleFreigeben();
  Ausloesen("mGrossanzeige", [] { GrossanzeigeBeenden(true); });
  ASSERT_EQ(b->Elemente().Anzahl(), 2);
  EXPECT_EQ(b->Elemente().ElementAls<TAnimationselement>(1)->Name, "Großanzeige 1");
}

TEST_F(Geditneu, RechteckMitDerMaus) {
  Tgedit* f = Fenster();
  // The existing "Linie 1" is what later makes the drawn line "Linie 2".
  Hinzu(f, "Linie 1");
  // A drawing item only sets the tool; the element is created by the drag.
  Ausloesen("mRechteck");
  EXPECT_EQ(f->Werkzeug(), etRechteck);
  Ziehen(f, {40, 40}, {90, 80});
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  EXPECT_EQ(f->Elemente().ElementAls<TAnimationselement>(1)->Name, "Rechteck 1");
  // A name of another kind's element counts all the same.
  Ausloesen("mLinie");
  Ziehen(f, {100, 100}, {150, 120});
  ASSERT_EQ(f->Elemente().Anzahl(), 3);
  EXPECT_EQ(f->Elemente().ElementAls<TAnimationselement>(2)->Name, "Linie 2");
}

TEST_F(Geditneu, ReihenvektorMitDerMaus) {
  Tgedit* f = Fenster();
  Ausloesen("mReihenvektor");
  EXPECT_EQ(f->Werkzeug(), etReihenvektor);
  // The drag from (40, 100) to (50, 60) fixes the first vector's foot and tip.
  Ziehen(f, {40, 100}, {50, 60});
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  auto* r = dynamic_cast<TReihenvektor*>(f->Elemente().ElementAls<TAnimationselement>(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Name, "Reihenvektor 1");
  ASSERT_EQ(r->ElementAnzahl(), 4u);
  // Four vectors like the one drawn, from P1 to P3 = P1 + (90, 0).
  EXPECT_EQ(r->Items[0].Spitze.Position, (TPunkt{50, 60}));
  // The last vector lies 90 pixels to the right: foot (40 + 90, 100) = (130, 100) and tip (50 +
  // 90, 60) = (140, 60).
  EXPECT_EQ(r->Items[3].Fuss.Position, (TPunkt{130, 100}));
  EXPECT_EQ(r->Items[3].Spitze.Position, (TPunkt{140, 60}));
}

TEST_F(Geditneu, AktivGegenAktuell) {
  Tgedit* f = Fenster();
  Hinzu(f, "Kasten");
  f->AktuellesElementSetzen(f->Elemente().ElementAls<TAnimationselement>(0));
  f->Elemente().ElementAls<TAnimationselement>(0)->Ausgewaehlt = 1;
  // An input window is active: the current window stays.
  form->AktivesAusgabefenster = -1;
  form->AktuellesAusgabefenster = 0;
  // In this state the line item changes neither the tool nor the selection of f, while the circle
  // item below sets the tool and clears the selection.
  Ausloesen("mLinie");
  EXPECT_EQ(f->Werkzeug(), 0);
  EXPECT_EQ(f->AnzahlAusgewaehlt(), 1);
  Ausloesen("mKreis");
  EXPECT_EQ(f->Werkzeug(), etKreis);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_EQ(f->AnzahlAusgewaehlt(), 0);
}

TEST_F(Geditneu, SchieberOkUndAbbruch) {
  Tgedit* f = Fenster();
  // Cancel creates neither an element nor a scroll bar widget.
  Ausloesen("mSchieber", [] { dlg_schieberart(utSchieber).babbruch->click(); });
  EXPECT_EQ(f->Elemente().Anzahl(), 0);
  EXPECT_EQ(f->AktuellesElement(), nullptr);
  EXPECT_TRUE(f->findChildren<TScrollvar*>().isEmpty());
  Ausloesen("mSchieber", [] {
    Tdlg_schieberart& d = dlg_schieberart(utSchieber);
    // A variable name is entered before OK.
    d.eid_var->setText(QStringLiteral("v"));
    d.bok->click();
  });
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  auto* s = f->Elemente().ElementAls<TSchieber>(0);
  EXPECT_EQ(s->Name, "Schieber 1");
  EXPECT_EQ(s->P1, (TPunkt{150, 50}));
  // The slider is 150 by 57 pixels from the same place (150, 50).
  EXPECT_EQ(s->P2, (TPunkt{300, 107}));
  EXPECT_EQ(f->AktuellesElement(), s);
  ASSERT_NE(s->Leiste, nullptr);
  EXPECT_TRUE(s->Leiste->isVisibleTo(f));
  EXPECT_EQ(f->findChildren<TScrollvar*>().size(), 1);
  Ausloesen("mTaster", [] { dlg_schieberart(utTaster).bok->click(); });
  ASSERT_EQ(f->Elemente().Anzahl(), 2);
  // A push button of the same kind comes out 80 pixels wide, narrower than the slider.
  EXPECT_EQ(f->Elemente().ElementAls<TSchieber>(1)->P2, (TPunkt{230, 107}));
}

TEST_F(Geditneu, GraphSofortImFenster) {
  Tgedit* f = Fenster();
  // The graph item opens no dialog and adds the element at once.
  Ausloesen("mGraphendarstellung");
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  auto* g = f->Elemente().ElementAls<TAnimationselement>(0);
  EXPECT_EQ(g->Typ, etGraphenfenster);
  EXPECT_EQ(g->Name, "Graphenfenster 1");
  EXPECT_EQ(g->P1, (TPunkt{100, 50}));
  // (100, 50)-(399, 249) is 300 by 200 pixels with both corners included.
  EXPECT_EQ(g->P2, (TPunkt{399, 249}));
  EXPECT_EQ(f->AktuellesElement(), g);
}

TEST_F(Geditneu, VollesFensterNimmtNichtsAuf) {
  Tgedit* f = Fenster();
  // Distinct names fill the window up to its capacity.
  for (int i = 0; i < TObjektliste::Kapazitaet; ++i) Hinzu(f, "E" + std::to_string(i));
  for (const char* p : AllePunkte) {
    SCOPED_TRACE(p);
    // The recorded message boxes are cleared so that each item's box is counted alone.
    ui::Script::clear();
    Ausloesen(p);
    // Each item is refused with exactly one box, and the tool stays unset.
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text,
              QStringLiteral("Das Ausgabefenster kann höchstens 1000 Elemente aufnehmen."));
    EXPECT_EQ(f->Elemente().Anzahl(), TObjektliste::Kapazitaet);
    EXPECT_EQ(f->Werkzeug(), 0);
  }
  // No scroll bar is left behind by the refused slider and push button items.
  EXPECT_TRUE(f->findChildren<TScrollvar*>().isEmpty());
}

}  // namespace
}  // namespace qubra
