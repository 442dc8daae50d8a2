// The output window's element commands, popup, stamping, relations and menu state on real windows.
#include "qubra/output/geditbefehle.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

#include "qubra/base/werkzeugcursor.h"
#include "qubra/elements/elementarten.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/frame/stempeldialog.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

// A dialog that changes its element the way a user would, then answers.
class Bearbeitungsdialog : public TEigenschaftendialog {
 public:
  // Counts each call and, when an element is attached, moves P1 to (77, 66), colours the line red,
  // puts the element into group 0 and flips the picked points to P2 only. A test can then tell the
  // edited element from a restored one by these values. The returned answer decides whether the
  // changes stay.
  int ShowModal() override {
    ++aufrufe;
    if (Element) {
      Element->P1 = {77, 66};
      Element->Linienfarbe = FarbeRot;
      Element->Gruppe = 0;
      Element->P1Gewaehlt = 0;
      Element->P2Gewaehlt = 1;
    }
    return antwort;
  }
  // Draws nothing, so opening the dialog leaves no marks in the window's bitmaps.
  void UeberlagerungZeichnen(platform::gdi::DeviceContext&) override {}
  int aufrufe = 0;
  // The tests treat the default answer 2 as a cancel, and switch to ErgebnisOK when the changes
  // should stay.
  int antwort = 2;
};

// An element of an instrument kind that uses the properties dialog of the base.
class Testinstrument : public TRechteckelement {
 public:
  Testinstrument(TPunkt p1, TPunkt p2, TFarbe l, TFarbe f, bool a, TElementfenster* w)
      : TRechteckelement(p1, p2, l, f, a, w) {
    // The kind is set after the base constructor runs, so the element is handled as an instrument.
    // The tests expect it to keep dialog changes even on a cancel, and to hide the stamping item
    // in the popup.
    Typ = etGrossanzeige;
  }
};

class Geditbefehle : public ::qubtest::Editierfixture {
 protected:
  // The screen cursor goes back to standard before the base teardown, so a tool cursor chosen in
  // one test is not left on Qt's override stack for the next.
  void TearDown() override {
    BildschirmcursorSetzen(crStandard);
    Editierfixture::TearDown();
  }

  TMenuemodell& Modell() { return form->Menueleiste->Modell(); }
  QAction* Popuppunkt(Tgedit* f, const char* name) {
    // Looks the item up by object name among the popup's children. The tests dereference the
    // result directly, so a renamed item fails as a crash rather than as an assertion.
    return f->popelemente()->findChild<QAction*>(QString::fromLatin1(name));
  }
  QMenu* Gruppenmenue(Tgedit* f) {
    return f->popelemente()->findChild<QMenu*>(QStringLiteral("pmVerschiebenzuEbene"));
  }
  // A window with the elements "A", "B", "C" and a second group "  Zweite ".
  Tgedit* DreiElemente() {
    Tgedit* f = Fenster();
    Neu(*f, {10, 10}, {40, 40}, "A");
    Neu(*f, {60, 10}, {90, 40}, "B");
    Neu(*f, {110, 10}, {140, 40}, "C");
    // The group is added after the elements, so A, B and C sit in group 0 and this group gets
    // index 1.
    f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("  Zweite "));
    return f;
  }
  void Ausloesen(const char* punkt, std::function<void()> bedienen = {}) {
    // The action may open a modal dialog that blocks `trigger`. A zero timer lets `bedienen` run
    // inside that dialog's own event loop and answer it.
    if (bedienen) QTimer::singleShot(0, bedienen);
    form->Menueleiste->Aktion(punkt)->trigger();
  }
  // The cursor on Qt's stack is the registered picture of `nummer`, and it is the only one.
  static void EinzigerCursor(int nummer) {
    const QCursor* c = QGuiApplication::overrideCursor();
    // Restoring one entry must empty Qt's cursor stack, which proves there was exactly one. The
    // cursor is then pushed back so the caller's state is unchanged.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Bildschirmcursor(), nummer);
    EXPECT_EQ(c->pixmap().cacheKey(), Werkzeugcursor(nummer)->pixmap().cacheKey());
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QGuiApplication::setOverrideCursor(*c);
  }
};

// ---- Menu state ----

TEST(Ausgabemenue, Zustandstabelle) {
  // The first seven fields describe the window's state, and the rest are the expected enabled
  // flags.
  struct Fall {
    bool edit, fensterEdit, gruppe, wechsel;
    int ausgewaehlt;
    bool ablageLeer, frisch;
    // expected: creation, overview, instruments, "&Editieren" of the outputs menu, delete,
    // paste, "&Editieren" of the animation menu
    bool erzeugen, uebersicht, instrumente, editierenGr, loeschen, einfuegen, editieren;
  };
  // For example, the first row is edit mode with the group visible and one element selected.
  // Creation, overview, instruments, delete and paste are on, and both "&Editieren" items are off.
  // The third row only adds a project switch, and that leaves just the overview enabled.
  const Fall faelle[] = {
      {true, true, true, false, 1, false, false, true, true, true, false, true, true, false},
      {true, true, false, false, 1, false, false, false, true, false, false, true, false, false},
      {true, true, true, true, 1, false, false, false, true, false, false, false, false, false},
      {true, false, true, false, 0, true, false, false, false, true, false, false, false, true},
      {true, false, false, false, 0, false, false, false, false, false, false, false, false, true},
      {false, false, true, false, 2, false, false, false, false, false, true, true, true, true},
      {false, true, true, false, 0, true, true, false, false, false, true, false, false, true},
  };
  for (const Fall& f : faelle) {
    // The pointer difference is the row index, so a failure names its row.
    SCOPED_TRACE(&f - faelle);
    TMenuemodell m;
    TAusgabemenuelage l;
    l.editiermodus = f.edit;
    l.fensterEditiermodus = f.fensterEdit;
    l.gruppeSichtbar = f.gruppe;
    l.projektwechsel = f.wechsel;
    l.ausgewaehlt = f.ausgewaehlt;
    l.ablageLeer = f.ablageLeer;
    l.projektFrischGeladen = f.frisch;
    AusgabemenueSetzen(m, l);
    // Every entry of the tool table follows the same single creation flag.
    for (const TWerkzeugeintrag& w : Werkzeugtabelle)
      EXPECT_EQ(m.Punkt(w.punkt).enabled, f.erzeugen);
    EXPECT_EQ(m.Punkt("manimationselementeuebersicht").enabled, f.uebersicht);
    for (const char* n : {"mSchieberSchalter", "mGrossanzeige", "mGraphendarstellung",
                          "mBalkendarstellung", "mZeigerinstrument"})
      EXPECT_EQ(m.Punkt(n).enabled, f.instrumente) << n;
    EXPECT_EQ(m.Punkt("mEditieren_gr").enabled, f.editierenGr);
    for (const char* n : {"mLoeschen_Ausgaben", "mAusschneiden2", "mKopieren2"})
      EXPECT_EQ(m.Punkt(n).enabled, f.loeschen) << n;
    EXPECT_EQ(m.Punkt("mEinfuegen2").enabled, f.einfuegen);
    EXPECT_EQ(m.Punkt("mEditieren").enabled, f.editieren);
  }
}

// A drawing lock takes away the commands on a selection, such as delete, but leaves creation tools
// enabled.
TEST(Ausgabemenue, ZeichnenGesperrtSperrtDieAuswahlbefehle) {
  TMenuemodell m;
  TAusgabemenuelage l;
  l.editiermodus = l.fensterEditiermodus = true;
  l.ausgewaehlt = 3;
  l.zeichnenGesperrt = true;
  AusgabemenueSetzen(m, l);
  EXPECT_FALSE(m.Punkt("mLoeschen_Ausgaben").enabled);
  EXPECT_TRUE(m.Punkt("mKreis").enabled);
}

TEST_F(Geditbefehle, WerkzeugHakenUndCursor) {
  Tgedit* f = Fenster();
  Ausloesen("mKreis");
  EXPECT_TRUE(Modell().Punkt("mKreis").checked);
  EXPECT_TRUE(form->Menueleiste->Aktion("mKreis")->isChecked());
  EXPECT_FALSE(Modell().Punkt("mLinie").checked);
  // The expected numbers are those the cursor registry uses for each tool.
  EinzigerCursor(3003);
  // Kinds without a creation command of their own yet follow the same table.
  f->NeuesElementWaehlen(etFeder);
  EXPECT_TRUE(Modell().Punkt("mFeder").checked);
  EXPECT_FALSE(Modell().Punkt("mKreis").checked);
  EinzigerCursor(3006);
  f->NeuesElementWaehlen(etSkala);
  EXPECT_TRUE(Modell().Punkt("mSkala").checked);
  EinzigerCursor(3016);
  // Drawing the element ends the tool: no item checked, the windows' own cursors again.
  Ausloesen("mRechteck");
  EinzigerCursor(3002);
  // Press, two moves and release draw a rectangle from (40, 40) to (90, 80). The finished element
  // resets the tool to 0.
  Druecken(f, {40, 40});
  Bewegen(f, {60, 60});
  Bewegen(f, {90, 80});
  Loslassen(f, {90, 80});
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_EQ(f->Werkzeug(), 0);
  for (const TWerkzeugeintrag& w : Werkzeugtabelle) EXPECT_FALSE(Modell().Punkt(w.punkt).checked);
  EXPECT_EQ(Bildschirmcursor(), crStandard);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Closing the window with a tool chosen leaves no cursor behind.
  Ausloesen("mDreieck");
  EXPECT_EQ(Bildschirmcursor(), 3013);
  Schliessen(f);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Geditbefehle, NullpunktwahlZeigtIhrenCursor) {
  Tgedit* f = Fenster();
  f->AbsolutenNullpunktWaehlen();
  // Picking the absolute zero point switches the mouse to tool 8.
  EXPECT_EQ(f->Werkzeug(), 8);
  EinzigerCursor(3001);
  // A pick pending keeps the cursor while the tool is not a creation tool.
  form->Auswahlmodus = amAbsoluterNullpunkt;
  f->AusgabeMenueAktualisieren(false);
  EXPECT_EQ(Bildschirmcursor(), 3001);
  // The pick mode is form-wide and is reset here so later tests do not start inside a pick.
  form->Auswahlmodus = amKeiner;
}

TEST_F(Geditbefehle, MenuezustandDesFensters) {
  Tgedit* f = DreiElemente();
  f->AusgabeMenueAktualisieren(false);
  EXPECT_FALSE(Modell().Punkt("mLoeschen_Ausgaben").enabled);
  EXPECT_FALSE(Modell().Punkt("mEinfuegen2").enabled);
  EXPECT_TRUE(Modell().Punkt("mKreis").enabled);
  An(*f, 1)->Ausgewaehlt = 1;
  // Copying the selected B fills the clipboard, which is what enables paste.
  f->ElementeKopieren();
  f->AusgabeMenueAktualisieren(false);
  EXPECT_TRUE(Modell().Punkt("mLoeschen_Ausgaben").enabled);
  EXPECT_TRUE(Modell().Punkt("mEinfuegen2").enabled);
  // Clearing the selection updates the menus itself.
  f->AuswahlAufheben();
  EXPECT_FALSE(Modell().Punkt("mLoeschen_Ausgaben").enabled);
  EXPECT_FALSE(form->Menueleiste->Aktion("mKopieren2")->isEnabled());
  // A hidden current group: nothing can be created or pasted into it.
  f->Ablauf().Gruppen.ElementAls<TElementgruppe>(0)->Sichtbar = 0;
  f->AusgabeMenueAktualisieren(false);
  EXPECT_FALSE(Modell().Punkt("mKreis").enabled);
  EXPECT_FALSE(Modell().Punkt("mGrossanzeige").enabled);
  EXPECT_FALSE(Modell().Punkt("mEinfuegen2").enabled);
  EXPECT_TRUE(Modell().Punkt("manimationselementeuebersicht").enabled);
}

TEST_F(Geditbefehle, StiftUebernehmenNurMitAuswahlUndOhneWerkzeug) {
  Tgedit* f = DreiElemente();
  TGeditAblauf& a = f->Ablauf();
  An(*f, 0)->Ausgewaehlt = 1;
  An(*f, 2)->Ausgewaehlt = 1;
  a.Linienfarbe = FarbeGruen;
  a.Fuellfarbe = FarbeGelb;
  a.Linienbreite = 4;
  a.Linienart = 2;
  // With `false` the run's pen is not applied. With `true` it is applied only while no tool is
  // active, and only to selected elements: A and C take it, B keeps black.
  f->AusgabeMenueAktualisieren(false);
  EXPECT_EQ(An(*f, 0)->Linienfarbe, FarbeSchwarz);
  f->Maus().Werkzeug = 11;
  f->AusgabeMenueAktualisieren(true);
  EXPECT_EQ(An(*f, 0)->Linienfarbe, FarbeSchwarz);
  f->Maus().Werkzeug = 0;
  f->AusgabeMenueAktualisieren(true);
  for (int i : {0, 2}) {
    EXPECT_EQ(An(*f, i)->Linienfarbe, FarbeGruen);
    EXPECT_EQ(An(*f, i)->Fuellfarbe, FarbeGelb);
    EXPECT_EQ(An(*f, i)->Linienbreite, 4);
    EXPECT_EQ(An(*f, i)->Linienart, 2);
  }
  EXPECT_EQ(An(*f, 1)->Linienfarbe, FarbeSchwarz);
}

// ---- Popup menu ----

TEST_F(Geditbefehle, PopupMitZweiAusgewaehlten) {
  Tgedit* f = DreiElemente();
  An(*f, 0)->Ausgewaehlt = 1;
  An(*f, 1)->Ausgewaehlt = 1;
  // A stays in group 0 and B moves to group 1. With the selection spread over two groups, neither
  // group item is checked, and the items for a single element are disabled.
  An(*f, 1)->Gruppe = 1;
  f->AktuellesElementSetzen(An(*f, 1));
  f->popelementePopup();
  for (const char* n : {"pmEigenschaften", "pmStempeln", "pmNachvorne", "pmNachhinten"})
    EXPECT_FALSE(Popuppunkt(f, n)->isEnabled()) << n;
  QMenu* g = Gruppenmenue(f);
  EXPECT_TRUE(g->menuAction()->isEnabled());
  ASSERT_EQ(g->actions().size(), 2);
  // Groups are numbered from 1 with an accelerator, and the stored name "  Zweite " appears
  // trimmed.
  EXPECT_EQ(g->actions()[1]->text(), QStringLiteral("&2: Zweite"));
  for (QAction* a : g->actions()) {
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(a->isChecked());
  }
}

TEST_F(Geditbefehle, PopupMitEinemElement) {
  Tgedit* f = DreiElemente();
  TAnimationselement* b = An(*f, 1);
  struct Fall {
    int index;
    bool hinten, vorne;
  };
  // The first element cannot move further back, the last cannot move further forward, and the
  // middle one can do both. The element's own group item is checked and disabled in every case.
  for (const Fall fall : {Fall{0, false, true}, Fall{1, true, true}, Fall{2, true, false}}) {
    SCOPED_TRACE(fall.index);
    f->AuswahlAufheben();
    TAnimationselement* e = An(*f, fall.index);
    e->Ausgewaehlt = 1;
    f->AktuellesElementSetzen(e);
    f->popelementePopup();
    EXPECT_TRUE(Popuppunkt(f, "pmEigenschaften")->isEnabled());
    EXPECT_TRUE(Popuppunkt(f, "pmStempeln")->isEnabled());
    EXPECT_EQ(Popuppunkt(f, "pmNachhinten")->isEnabled(), fall.hinten);
    EXPECT_EQ(Popuppunkt(f, "pmNachvorne")->isEnabled(), fall.vorne);
    QAction* eigene = Gruppenmenue(f)->actions()[0];
    EXPECT_TRUE(eigene->isChecked());
    EXPECT_FALSE(eigene->isEnabled());
  }
  // Stamping shows its state and sets it; an instrument has no stamping.
  f->AuswahlAufheben();
  b->Ausgewaehlt = 1;
  b->Stempel = 1;
  f->AktuellesElementSetzen(b);
  f->popelementePopup();
  EXPECT_TRUE(Popuppunkt(f, "pmStempeln")->isChecked());
  // Each trigger toggles the current element's stamping flag.
  Popuppunkt(f, "pmStempeln")->trigger();
  EXPECT_EQ(b->Stempel, 0);
  Popuppunkt(f, "pmStempeln")->trigger();
  EXPECT_EQ(b->Stempel, 1);
  auto* g = Neu<Testinstrument>(*f, {10, 100}, {90, 140}, "G");
  f->AuswahlAufheben();
  g->Ausgewaehlt = 1;
  f->AktuellesElementSetzen(g);
  f->popelementePopup();
  EXPECT_FALSE(Popuppunkt(f, "pmStempeln")->isVisible());
}

TEST_F(Geditbefehle, PopupOhneAuswahlBleibtWieEsWar) {
  Tgedit* f = DreiElemente();
  An(*f, 2)->Ausgewaehlt = 1;
  f->AktuellesElementSetzen(An(*f, 2));
  f->popelementePopup();
  // A third group appears, but nothing is selected when the menu opens again.
  f->Ablauf().Gruppen.Hinzufuegen(new TElementgruppe("Dritte"));
  f->AuswahlAufheben();
  f->popelementePopup();
  EXPECT_FALSE(Popuppunkt(f, "pmNachvorne")->isEnabled());
  EXPECT_TRUE(Popuppunkt(f, "pmEigenschaften")->isEnabled());
  EXPECT_EQ(Gruppenmenue(f)->actions().size(), 2);
}

TEST_F(Geditbefehle, RechtsklickOeffnetDasPopupUndGruppenpunktVerschiebt) {
  Tgedit* f = DreiElemente();
  // (70, 20) lies inside B's rectangle (60..90, 10..40), so the click makes B current. The menu
  // opens asynchronously, hence the wait.
  Klicken(f, {70, 20}, {}, Qt::RightButton);
  QMenu* m = f->popelemente();
  ASSERT_TRUE(qubtest::waitFor([m] { return m->isVisible(); }));
  EXPECT_EQ(f->AktuellesElement(), An(*f, 1));
  EXPECT_TRUE(Popuppunkt(f, "pmEigenschaften")->isEnabled());
  EXPECT_TRUE(Popuppunkt(f, "pmStempeln")->isEnabled());
  m->hide();
  // The group item moves only the current element and makes its group the current one.
  Gruppenmenue(f)->actions()[1]->trigger();
  EXPECT_EQ(An(*f, 1)->Gruppe, 1);
  EXPECT_EQ(f->AktuelleGruppe(), 1);
  EXPECT_EQ(An(*f, 0)->Gruppe, 0);
}

TEST_F(Geditbefehle, BereichsgrenzenAusDemPopup) {
  Tgedit* f = DreiElemente();
  Popuppunkt(f, "pmBereichsgrenzen")->trigger();
  EXPECT_FALSE(form->Bereichsgrenzenfenster.isNull());
}

// ---- Properties ----

TEST_F(Geditbefehle, AbgebrochenesEigenschaftenSetztDieSicherungEin) {
  Bearbeitungsdialog bearbeitung;
  eigenschaftenform = &bearbeitung;
  Tgedit* f = DreiElemente();
  TAnimationselement* b = An(*f, 1);
  // B is put in group 1 with P1 picked. C's P1 follows B's P1, and the run's master element is B.
  b->Gruppe = 1;
  b->P1Gewaehlt = 1;
  TAnimationselement* c = An(*f, 2);
  Folgt(*c, 1);
  c->VerbindungP1->BezugSetzen(b->Anker, &b->P1);
  f->Ablauf().Masterelement = 1;
  f->AktuellesElementSetzen(b);
  f->pmEigenschaftenClick();
  EXPECT_EQ(bearbeitung.aufrufe, 1);
  ASSERT_EQ(f->Elemente().Anzahl(), 3);
  // A cancel swaps in a restored copy at the same index. The copy has the old name, group, P1 and
  // colour, but the picked points of the edited element. C's link and the master index move over
  // to the copy, the order stays A, B, C, and the dialog lets go of the element.
  TAnimationselement* s = An(*f, 1);
  EXPECT_NE(s, b);
  EXPECT_EQ(f->AktuellesElement(), s);
  EXPECT_EQ(s->Name, "B");
  EXPECT_EQ(s->Gruppe, 1);
  EXPECT_EQ(s->P1, (TPunkt{60, 10}));
  EXPECT_EQ(s->Linienfarbe, FarbeSchwarz);
  // The picked points are those of the edited element at the end.
  EXPECT_EQ(s->P1Gewaehlt, 0);
  EXPECT_EQ(s->P2Gewaehlt, 1);
  EXPECT_EQ(c->VerbindungP1->BezugIndex, 1);
  EXPECT_EQ(c->VerbindungP1->Bezugselement(), s);
  EXPECT_EQ(c->VerbindungP1->Bezugspunkt(), &s->P1);
  EXPECT_EQ(f->Ablauf().Masterelement, 1);
  EXPECT_EQ(Namen(*f), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(bearbeitung.Element, nullptr);

  // OK keeps the edited element and its changes.
  bearbeitung.antwort = TEigenschaftendialog::ErgebnisOK;
  f->pmEigenschaftenClick();
  EXPECT_EQ(An(*f, 1), s);
  EXPECT_EQ(s->P1, (TPunkt{77, 66}));
  EXPECT_EQ(s->Linienfarbe, FarbeRot);
  // The fixture's own dialog is put back, so later tests do not reach this local after it is
  // destroyed.
  eigenschaftenform = &dialog;
}

TEST_F(Geditbefehle, InstrumentBehaeltSeineAenderungen) {
  Bearbeitungsdialog bearbeitung;
  eigenschaftenform = &bearbeitung;
  Tgedit* f = Fenster();
  auto* g = Neu<Testinstrument>(*f, {10, 10}, {90, 40}, "G");
  f->AktuellesElementSetzen(g);
  f->pmEigenschaftenClick();
  // Even on the cancelling answer 2, the instrument stays the same object and keeps P1 at (77,
  // 66).
  EXPECT_EQ(An(*f, 0), g);
  EXPECT_EQ(g->P1, (TPunkt{77, 66}));
  // Without a current element nothing opens.
  f->AktuellesElementSetzen(nullptr);
  f->pmEigenschaftenClick();
  EXPECT_EQ(bearbeitung.aufrufe, 1);
  eigenschaftenform = &dialog;
}

TEST_F(Geditbefehle, DoppelklickOeffnetDieEigenschaften) {
  Tgedit* f = DreiElemente();
  for (int i = 0; i < 3; ++i) An(*f, i)->Ausgewaehlt = 1;
  f->AktuellesElementSetzen(An(*f, 1));
  // A pick pending, or edit mode off: the double click does nothing but note itself.
  form->Auswahlmodus = amRelativerNullpunkt;
  f->Maus().FormDblClick();
  Editiermodus = false;
  form->Auswahlmodus = amKeiner;
  f->Maus().FormDblClick();
  EXPECT_EQ(dialog.aufrufe, 0);
  EXPECT_EQ(f->Maus().DoppelklickErfolgt, 1);
  Editiermodus = true;
  f->Maus().Werkzeug = 11;
  // In edit mode the double click opens the dialog even with tool 11 active. It resets the tool to
  // 0 and narrows the selection to the current element B.
  f->Maus().FormDblClick();
  EXPECT_EQ(dialog.aufrufe, 1);
  EXPECT_EQ(f->Werkzeug(), 0);
  EXPECT_EQ(f->AnzahlAusgewaehlt(), 1);
  EXPECT_EQ(An(*f, 1)->Ausgewaehlt, 1);
}

// ---- Stamping and relations ----

TEST_F(Geditbefehle, Stempelschritt) {
  Tgedit* f = Fenster();
  struct Fall {
    const char* eingabe;
    std::int32_t schritt;
  };
  // Zero, non-numeric and negative input all end as step 1, and "25" stays 25. Stamping is
  // switched on in each round.
  for (const Fall fall : {Fall{"0", 1}, Fall{"ab", 1}, Fall{"-5", 1}, Fall{"25", 25}}) {
    SCOPED_TRACE(fall.eingabe);
    f->Ablauf().Stempeln = 0;
    f->Ablauf().Stempelschritt = 16;
    QString gezeigt;
    Ausloesen("mStempeln", [&] {
      // Activating the dialog puts the step into the field again: type after that.
      QApplication::processEvents();
      Td_stempeln& d = d_stempeln();
      gezeigt = d.cid_stempelschritt->text();
      d.cid_stempeln_ein->setChecked(true);
      d.cid_stempelschritt->selectAll();
      QTest::keyClicks(d.cid_stempelschritt, QString::fromLatin1(fall.eingabe));
      d.bok->click();
    });
    EXPECT_EQ(gezeigt, QStringLiteral("16"));
    EXPECT_EQ(f->Ablauf().Stempeln, 1);
    EXPECT_EQ(f->Ablauf().Stempelschritt, fall.schritt);
  }
  // Cancel discards both the unchecked box and the step 3, so the values of the last round, 1 and
  // 25, remain.
  Ausloesen("mStempeln", [] {
    Td_stempeln& d = d_stempeln();
    d.cid_stempeln_ein->setChecked(false);
    d.cid_stempelschritt->setValue(3);
    d.babbruch->click();
  });
  EXPECT_EQ(f->Ablauf().Stempeln, 1);
  EXPECT_EQ(f->Ablauf().Stempelschritt, 25);
}

TEST_F(Geditbefehle, StempeldialogMittigUeberDemHauptfenster) {
  Fenster();
  QRect lage;
  Ausloesen("mStempeln", [&] {
    QApplication::processEvents();
    lage = d_stempeln().frameGeometry();
    d_stempeln().babbruch->click();
  });
  const QRect h = form->frameGeometry();
  // The dialog is centred on the main frame. For example, a 300-wide dialog over an 800-wide frame
  // starts 250 pixels right of the frame's left edge.
  EXPECT_EQ(lage.topLeft(), QPoint(h.left() + (h.width() - lage.width()) / 2,
                                   h.top() + (h.height() - lage.height()) / 2));
}

TEST_F(Geditbefehle, BeziehungenZeigen) {
  Tgedit* f = DreiElemente();
  TAnimationselement* a = An(*f, 0);
  TAnimationselement* b = An(*f, 1);
  TAnimationselement* c = An(*f, 2);
  for (TAnimationselement* e : {a, b}) {
    // A and B get absolute P1 links without an automatic zero point. B's reference index 0 makes
    // its zero point a point of A, so only A's P1 is expected to be marked.
    e->VerbindungP1->Art = vaAbsolut;
    e->VerbindungP1->AutoNullpunkt = 0;
  }
  b->VerbindungP1->BezugIndex = 0;   // its zero point is a point of A
  // C's P2 is absolute with an automatic zero point, so it is not marked either.
  c->VerbindungP2->Art = vaAbsolut;  // automatic zero point
  Folgt(*c, 0);
  c->VerbindungP1->BezugPunkt = 1;
  Ausloesen("mBeziehungenzeigen2");
  EXPECT_EQ(f->AnzahlAusgewaehlt(), 3);
  EXPECT_EQ(a->NullpunktP1Gewaehlt, 1);
  EXPECT_EQ(b->NullpunktP1Gewaehlt, 0);
  EXPECT_EQ(c->NullpunktP2Gewaehlt, 0);
  // The follower line from C's P1 (110, 10) to A's P2 (40, 40) is drawn red into the work
  // bitmap.
  const QImage& bild = f->Ablauf().Arbeitsbitmap;
  int rot = 0;
  for (int x = 50; x <= 100; ++x) {
    // The line's y on the way from (110, 10) to (40, 40). For example, x = 75 gives 10 + 35 * 30 /
    // 70 = 25. One pixel above and below is also checked to allow for rounding.
    const int y = 10 + (110 - x) * 30 / 70;
    for (int dy = -1; dy <= 1; ++dy)
      if (bild.pixelColor(x, y + dy) == QColor(255, 0, 0)) ++rot;
  }
  // More than 10 red hits over the 51 columns are required, which leaves room for anti-aliased or
  // shifted pixels.
  EXPECT_GT(rot, 10);
}

}  // namespace
}  // namespace qubra
