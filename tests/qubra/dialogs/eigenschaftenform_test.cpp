// The element properties dialog on a real main window with real output windows (offscreen): its
// openers, the pages per kind, the name with the Skalas that follow it, the picked point's page,
// the "&Verbinden" modes, the backup that a cancel puts back, and the pick cycle.
#include "qubra/dialogs/eigenschaftenform.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/captionfit.h"
#include "qubra/base/werkzeugcursor.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grundformen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/balkendarstellung.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

using Texte = std::vector<std::string>;

// A part that notes what the dialog asks of it; the Video part can end the dialog on set-up.
struct Protokoll {
  // Each entry is the page name followed by " Einrichten" or by " Auswahl " and the mode number,
  // appended in call order; the tests count these exact strings or search for them.
  std::vector<std::string> eintraege;
  // When true, the tsVideo part ends the dialog from its own set-up, so the dialog closes before
  // any Spaeter callback could run.
  bool videoBeenden = false;
};

// Page part that records every call under its page name and touches no widgets, so a test can see
// which pages were set up and which pick results reached which page.
class Protokollteil : public TEigenschaftenteil {
 public:
  // Holds references, not copies, to the fixture's Protokoll and to the dialog, so both must
  // outlive the part.
  Protokollteil(std::string name, Protokoll& p, Teigenschaftenform& d)
      : name_(std::move(name)), p_(p), d_(d) {}
  void Einrichten() override {
    p_.eintraege.push_back(name_ + " Einrichten");
    // Only the Video page with videoBeenden set ends the dialog; SelbstBeendenGibtZwei relies on
    // this to close the dialog without any button.
    if (name_ == "tsVideo" && p_.videoBeenden) d_.SelbstBeenden();
  }
  void AuswahlAnwenden(std::uint8_t modus) override {
    // std::to_string widens the uint8_t to a number, so mode 2 gives "tsp1 Auswahl 2" rather than
    // a raw character.
    p_.eintraege.push_back(name_ + " Auswahl " + std::to_string(modus));
  }

 private:
  std::string name_;
  Protokoll& p_;
  Teigenschaftenform& d_;
};

// Adds to Editierfixture, whose main window form, Fenster, An and mouse helpers these tests use, a
// properties dialog whose five pages are recording parts.
class Eigenschaftenform : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    TEigenschaftenteile teile;
    // The page name is both the map key and the prefix of every entry, so checks such as "tsVideo
    // Einrichten" depend on this exact spelling, including the capital V.
    for (const char* seite : {"tsdarstellung", "tsp1", "tsp2", "tsVideo", "tsSkala"})
      teile[seite] = [this, seite](Teigenschaftenform& d, QWidget&) {
        // The factory gets the dialog and a parent widget; the widget is not used, and the part
        // records to the fixture's protokoll.
        return std::make_unique<Protokollteil>(seite, protokoll, d);
      };
    // d points at the dialog the main window owns; it stays valid only until the main window is
    // torn down.
    d = &EigenschaftenformAnlegen(*form, teile);
  }
  void TearDown() override {
    // Puts back the standard screen cursor before the base tears down, so a cursor set during a
    // pick test does not carry into the next test.
    BildschirmcursorSetzen(crStandard);
    Editierfixture::TearDown();
    // Checked after the base tear-down: with the main window gone, the global dialog pointer must
    // be null again.
    EXPECT_EQ(eigenschaftenform, nullptr);  // the dialog went with the main window
  }

  // Runs `bedienen` on the dialog once it shows and its pages are set up; `bedienen` ends it.
  // Checked on every pass of the event loop, so that a pick loop between two showings goes on.
  void Spaeter(std::function<void(Teigenschaftenform&)> bedienen) {
    // Parented to kontext, so a timer that never fired is still deleted with the fixture.
    auto* warten = new QTimer(&kontext);
    // With interval 0 the timer fires on every pass of whatever event loop runs, including the
    // modal loop of the dialog and the loop that waits for a pick.
    warten->setInterval(0);
    // kontext as context object drops the connection when the fixture goes; bedienen is captured
    // by copy, but whatever it captures by reference must still live when it runs.
    QObject::connect(warten, &QTimer::timeout, &kontext, [this, warten, bedienen] {
      // Returning keeps the timer running, so it waits through hidden phases and through an
      // activation that is still open, e.g. the gap while a pick runs between two showings.
      if (!d->isVisible() || d->AktivierungOffen()) return;
      // Stopped before bedienen runs, so a Spaeter queued inside bedienen, or a reshow it causes,
      // cannot run this callback a second time.
      warten->stop();
      // deleteLater instead of delete, because the timer is still inside its own timeout slot.
      warten->deleteLater();
      // If bedienen leaves the dialog open, the opener's modal loop never returns and the test
      // hangs.
      bedienen(*d);
    });
    warten->start();
  }

  TAnimationselement* Element(Tgedit& f, std::uint8_t typ, TPunkt p1, TPunkt p2,
                              const std::string& name) {
    // Instrument kinds come from the instrument factory; for any other kind it yields nothing and
    // the plain element factory below is used.
    auto e = AnzeigeinstrumentErzeugen(typ, p1, p2, FarbeSchwarz, FarbeWeiss, false, &f);
    if (!e) e = ElementErzeugen(typ, p1, p2, FarbeSchwarz, FarbeWeiss, false, &f);
    e->Name = name;
    // Ownership moves to the window's list; the returned pointer stays valid only while the list
    // keeps this object, and a cancelled dialog puts a backup in its place.
    TAnimationselement* roh = e.release();
    f.Elemente().Hinzufuegen(roh);
    return roh;
  }

  // The page texts shown, in order.
  Texte SichtbareSeiten() const {
    // Hidden tabs are skipped, so a video gives {"P1", "Video"} even though every page exists in
    // the tab widget.
    Texte n;
    for (int i = 0; i < d->pceigenschaften->count(); ++i)
      if (d->pceigenschaften->isTabVisible(i))
        n.push_back(d->pceigenschaften->tabText(i).toStdString());
    return n;
  }
  std::string GewaehlteSeite() const {
    // Reads the tab text at the current index rather than a page id, so checks compare against
    // shown texts such as "P2/Uhr".
    return d->pceigenschaften->tabText(d->pceigenschaften->currentIndex()).toStdString();
  }

  // Not owned by the fixture; set in SetUp and used by every test and helper.
  Teigenschaftenform* d = nullptr;
  Protokoll protokoll;
  // Owner of pending timers and context of their connections; destroying it with the fixture cuts
  // off callbacks that never ran.
  QObject kontext;
};

// True only when the label's window text colour is exactly red; NamenUndSkalen expects red exactly
// for invalid names.
bool Rot(const QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(Qt::red); }

// ---- Openers ----

TEST_F(Eigenschaftenform, GezeichneteLinieBleibtNurMitOK) {
  // Both ways of ending run in turn, each on a fresh window, so the element count of each round
  // starts at zero.
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    Tgedit* f = Fenster();
    f->NeueLinie();
    QString titel;
    // Queued before the press, because the dialog opens during the drawing gesture, as the title
    // check after Loslassen shows.
    Spaeter([&](Teigenschaftenform& dlg) {
      titel = dlg.windowTitle();
      (ok ? dlg.bok : dlg.babbruch)->click();
    });
    // Press at (40,40), two moves, release at (120,90): a drag that draws one line.
    Druecken(f, {40, 40});
    Bewegen(f, {80, 60});
    Bewegen(f, {120, 90});
    Loslassen(f, {120, 90});
    EXPECT_EQ(titel, QStringLiteral("Linie-Eigenschaften"));
    // Cancel leaves the window empty; OK keeps exactly one element, named after its kind and
    // numbered from 1.
    ASSERT_EQ(f->Elemente().Anzahl(), ok ? 1 : 0);
    if (ok) {
      EXPECT_EQ(An(*f, 0)->Name, "Linie 1");
    }
  }
}

// The menu's arrow and stretched kinds, drawn with the mouse and confirmed with OK; a new vector
// holds P2 at its own foot.
TEST_F(Eigenschaftenform, PfeilformenMitDerMausGezeichnet) {
  struct Fall {
    const char* aktion;
    std::uint8_t typ;
    const char* name;
  };
  // Each case is a menu action, the kind it draws and the default name expected for the first
  // element of that kind in a fresh window.
  const Fall faelle[] = {{"mVektor", etVektor, "Vektor 1"},
                         {"mBreitpfeil", etBreitpfeilNeu, "Breitpfeil 1"},
                         {"mFeder", etFeder, "Feder 1"},
                         {"mRechteckkette", etRechteckkette, "Rechteckkette 1"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.aktion);
    Tgedit* f = Fenster();
    // The menu action sets the drawing tool before the drag.
    form->Menueleiste->Aktion(fall.aktion)->trigger();
    int gezeigt = 0;
    Spaeter([&](Teigenschaftenform& dlg) {
      ++gezeigt;
      dlg.bok->click();
    });
    Druecken(f, {40, 40});
    Bewegen(f, {80, 60});
    Bewegen(f, {120, 90});
    Loslassen(f, {120, 90});
    // The dialog is shown exactly once per drawing, not again after OK.
    EXPECT_EQ(gezeigt, 1);
    ASSERT_EQ(f->Elemente().Anzahl(), 1);
    TAnimationselement* e = An(*f, 0);
    EXPECT_EQ(e->Typ, fall.typ);
    EXPECT_EQ(e->Name, fall.name);
    EXPECT_EQ(e->P1, (TPunkt{40, 40}));
    EXPECT_EQ(e->P2, (TPunkt{120, 90}));
    // A new vector's P2 binding is absolute, references its own P1 with origin (40,40) and zero
    // factors, so P2 keeps its offset from the foot.
    if (fall.typ == etVektor) {
      const TPunktverbindung& v = *e->VerbindungP2;
      EXPECT_EQ(v.Art, vaAbsolut);
      EXPECT_EQ(v.AutoNullpunkt, 0);
      EXPECT_EQ(v.BezugIndex, 0);
      EXPECT_EQ(v.Bezugspunkt(), &e->P1);
      EXPECT_EQ(v.NullpunktX, 40);
      EXPECT_EQ(v.NullpunktY, 40);
      EXPECT_EQ(v.XFaktor.toDouble(), 0);
      EXPECT_EQ(v.YFaktor.toDouble(), 0);
    }
  }
}

// Clock, text and scale drawn with the mouse and confirmed with OK get their kind's names; the
// clock keeps the dragged P2, the text's P2 follows its (empty) text.
TEST_F(Eigenschaftenform, UhrTextSkalaMitDerMausGezeichnet) {
  struct Fall {
    const char* aktion;
    std::uint8_t typ;
    const char* name;
  };
  // Same drag as above for three kinds whose P2 is handled by each kind in its own way.
  const Fall faelle[] = {
      {"mUhr", etUhr, "Uhr 1"}, {"mText", etText, "Text 1"}, {"mSkala", etSkala, "Skala 1"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.aktion);
    Tgedit* f = Fenster();
    form->Menueleiste->Aktion(fall.aktion)->trigger();
    int gezeigt = 0;
    Spaeter([&](Teigenschaftenform& dlg) {
      ++gezeigt;
      dlg.bok->click();
    });
    Druecken(f, {40, 40});
    Bewegen(f, {80, 60});
    Bewegen(f, {120, 90});
    Loslassen(f, {120, 90});
    EXPECT_EQ(gezeigt, 1);
    ASSERT_EQ(f->Elemente().Anzahl(), 1);
    TAnimationselement* e = An(*f, 0);
    EXPECT_EQ(e->Typ, fall.typ);
    EXPECT_EQ(e->Name, fall.name);
    EXPECT_EQ(e->P1, (TPunkt{40, 40}));
    // Only the clock keeps the release point as P2.
    if (fall.typ == etUhr) {
      EXPECT_EQ(e->P2, (TPunkt{120, 90}));
    }
    if (fall.typ == etText) {
      // The text's P2 keeps P1's x and lies 22 below P1 whatever the drag end; the scale's P2 is
      // not checked.
      EXPECT_EQ(e->P2, (TPunkt{40, 62}));
    }
  }
}

TEST_F(Eigenschaftenform, OeffnerUndVerbindenModi) {
  struct Fall {
    const char* oeffner;
    std::uint8_t modus;
    // Pointer to member of the point frame, so each case names its expected button without a
    // switch.
    QToolButton* TfrPunktverbindung::*knopf;  // pressed on P1; nullptr: the binding's own
  };
  // Plain openers give mode 0; the five "&Verbinden" actions give modes 1 to 5 and each must check
  // its own kind button on P1.
  const Fall faelle[] = {
      {"pmEigenschaften", 0, nullptr},
      {"Doppelklick", 0, nullptr},
      {"mVerbindenFixiert", 1, &TfrPunktverbindung::bfixiert},
      {"mVerbindenRelativ", 2, &TfrPunktverbindung::brelativ},
      {"mVerbindenAbsolut", 3, &TfrPunktverbindung::babsolut},
      {"mVerbindenKonstanteForm", 4, &TfrPunktverbindung::bkonstanteform},
      {"mVerbindenNachlaeufer", 5, &TfrPunktverbindung::bnachlaeufer},
  };
  Tgedit* f = Fenster();
  // The rectangle is index 0 and the line index 1, so An(*f, 1) below must still be the line.
  TAnimationselement* meister = Element(*f, etRechteck, {200, 200}, {260, 240}, "Meister");
  TAnimationselement* linie = Element(*f, etLinie, {40, 40}, {140, 100}, "L");
  // Master element 0 and master point 1 are what follower mode binds to, checked as BezugIndex 0
  // and BezugPunkt 1.
  f->Ablauf().Masterelement = 0;
  f->Ablauf().Masterpunkt = 1;
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.oeffner);
    // Reset each round because a previous mode may have changed P1's kind; with no button given,
    // the absolute button is expected.
    linie->VerbindungP1->Art = vaAbsolut;
    // Selected, with P1 picked and current, so the dialog must open on page P1.
    linie->Ausgewaehlt = 1;
    linie->P1Gewaehlt = 1;
    f->AktuellesElementSetzen(linie);
    int gezeigt = 0;
    Spaeter([&](Teigenschaftenform& dlg) {
      ++gezeigt;
      EXPECT_EQ(dlg.Modus, fall.modus);
      EXPECT_EQ(dlg.Element, linie);
      EXPECT_EQ(GewaehlteSeite(), "P1");
      // For example mVerbindenRelativ resolves to dlg.frP1->brelativ; nullptr falls back to
      // babsolut from the reset above.
      QToolButton* erwartet = fall.knopf ? dlg.frP1->*fall.knopf : dlg.frP1->babsolut;
      EXPECT_TRUE(erwartet->isChecked());
      // Follower mode changes the binding itself: kind vaNachlaeufer bound to the master, the
      // follower group shown and the absolute group hidden.
      if (fall.modus == 5) {
        EXPECT_EQ(linie->VerbindungP1->Art, vaNachlaeufer);
        EXPECT_EQ(linie->VerbindungP1->BezugIndex, 0);
        EXPECT_EQ(linie->VerbindungP1->BezugPunkt, 1);
        EXPECT_FALSE(dlg.frP1->xnachlaeufer->isHidden());
        EXPECT_TRUE(dlg.frP1->xabsolut->isHidden());
      }
      dlg.bok->click();
    });
    const std::string oeffner = fall.oeffner;
    if (oeffner == "pmEigenschaften") {
      f->popelemente()->findChild<QAction*>(QStringLiteral("pmEigenschaften"))->trigger();
    } else if (oeffner == "Doppelklick") {
      // On P1's handle, which keeps the point picked.
      QTest::mouseDClick(f, Qt::LeftButton, {}, QPoint(40, 40));
    } else {
      form->Menueleiste->Aktion(fall.oeffner)->trigger();
    }
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(An(*f, 1), linie);  // OK keeps the element itself
    // P1 is picked again after the dialog closes.
    EXPECT_EQ(linie->P1Gewaehlt, 1);
  }
  // An instrument has dialogs of its own: "&Verbinden" opens nothing for it.
  f->AktuellesElementSetzen(meister);
  // The kind is switched only around the trigger and put back before the check, so later rounds
  // and tear-down see a rectangle again.
  meister->Typ = etGrossanzeige;
  form->Menueleiste->Aktion("mVerbindenFixiert")->trigger();
  meister->Typ = etRechteck;
  EXPECT_FALSE(d->isVisible());
}

// ---- Pages ----

TEST_F(Eigenschaftenform, SeitenJeArt) {
  struct Fall {
    std::uint8_t typ;
    Texte seiten;
    std::string gewaehlt;
    QSize groesse;
  };
  // Base pages of most kinds; mit appends a kind's own page to them.
  const Texte dp = {"Darstellung", "P1", "P2"};
  const auto mit = [&dp](const char* s) {
    Texte n = dp;
    n.push_back(s);
    return n;
  };
  // Sizes are written as page size plus 16 wide and 76 high for the dialog around it: a 256 by 186
  // page gives a 272 by 262 dialog.
  const QSize darstellung(256 + 16, 186 + 76);
  const Fall faelle[] = {
      {etLinie, dp, "Darstellung", darstellung},
      {etRechteck, dp, "Darstellung", darstellung},
      {etDreieck, mit("Dreieck"), "Darstellung", darstellung},
      {etVideo, {"P1", "Video"}, "Video", {346 + 16, 168 + 76}},
      {etBreitpfeilNeu, mit("Breitpfeil"), "Darstellung", darstellung},
      {etVektor, mit("Vektor"), "Darstellung", darstellung},
      {etFeder, mit("Feder"), "Darstellung", darstellung},
      {etRechteckkette, mit("Rechteckkette"), "Darstellung", darstellung},
      {etBitmap, {"P1", "Bitmap"}, "Bitmap", {489 + 16, 462 + 76}},
      {etKreis, dp, "Darstellung", darstellung},
      {etBreitpfeil, {"Darstellung", "P1", "P2/Breitpfeil"}, "Darstellung", darstellung},
      {etUhr, {"Darstellung", "P1", "P2/Uhr"}, "Darstellung", darstellung},
      {etText, {"Darstellung", "P1", "Text"}, "Darstellung", darstellung},
      {etSkala, mit("Skala"), "Darstellung", darstellung},
      {etReihenvektor, {"Darstellung", "P1", "P2", "P3", "RV"}, "Darstellung", darstellung},
      {etBenutzerBitmap,
       {"P1", "Benutzerdefiniertes Bitmap"},
       "Benutzerdefiniertes Bitmap",
       {256 + 16, 88 + 76}},
  };
  // One window for all kinds; names "E" plus the kind number keep elements apart as they pile up.
  Tgedit* f = Fenster();
  for (const Fall& fall : faelle) {
    // The cast makes the trace print a number, not the uint8_t as a character.
    SCOPED_TRACE(int(fall.typ));
    TAnimationselement* e =
        Element(*f, fall.typ, {30, 30}, {90, 80}, "E" + std::to_string(fall.typ));
    // Cleared per kind, so the set-up counts below belong to this showing only.
    protokoll.eintraege.clear();
    Spaeter([&](Teigenschaftenform& dlg) {
      EXPECT_EQ(SichtbareSeiten(), fall.seiten);
      EXPECT_EQ(GewaehlteSeite(), fall.gewaehlt);
      // The page keeps its size, wider only where its row of tabs needs it to show every tab;
      // the dialog is wider only where its caption needs it.
      const QTabBar* reiter = dlg.pceigenschaften->tabBar();
      // Page size back from the dialog size in the table, e.g. 272 by 262 gives 256 by 186.
      const QSize seite = fall.groesse - QSize(16, 76);
      // The tab bar may widen the page: if its tabs need 300 pixels, a 256 page becomes 300 wide
      // at the same height.
      EXPECT_EQ(dlg.pceigenschaften->size(),
                QSize(std::max(seite.width(), reiter->sizeHint().width()), seite.height()));
      for (int i = 0; i < reiter->count(); ++i)
        if (reiter->isTabVisible(i)) {
          EXPECT_TRUE(reiter->rect().contains(reiter->tabRect(i)))
              << reiter->tabText(i).toStdString();
        }
      // Dialog width is page width plus 16 unless the caption needs more; height always comes from
      // the table.
      EXPECT_EQ(dlg.size(),
                QSize(std::max(dlg.pceigenschaften->width() + 16, platform::ui::captionWidth(dlg)),
                      fall.groesse.height()));
      // "Relati&v zu P2" and "Konst. Form" of P1 need a page P2.
      const bool mitP2 = dlg.SeiteSichtbar(sP2);
      EXPECT_EQ(!dlg.frP1->bRelativZu->isHidden(), mitP2);
      EXPECT_EQ(!dlg.frP1->bkonstanteform->isHidden(), mitP2);
      // The buttons stand on both sides of the middle.
      const QRect ok = dlg.bok->geometry(), abbruch = dlg.babbruch->geometry();
      // right() is inclusive, hence the -1: the gap between the two buttons is exactly 15 pixels.
      EXPECT_EQ(abbruch.left() - ok.right() - 1, 15);
      // ok.left plus abbruch.right+1 equals the width when both outer margins are equal; 1 pixel
      // of rounding is allowed.
      EXPECT_LE(std::abs(ok.left() + abbruch.right() + 1 - dlg.width()), 1);
      dlg.babbruch->click();
    });
    // Blocks in the modal dialog until the callback cancels it.
    e->EigenschaftenZeigen();
    // Darstellung is set up at every show, the kind's own pages at the activation.
    EXPECT_EQ(std::count(protokoll.eintraege.begin(), protokoll.eintraege.end(),
                         "tsdarstellung Einrichten"),
              1);
    // Video's own page is set up at activation, so it appears once for a video and never for other
    // kinds.
    EXPECT_EQ(
        std::count(protokoll.eintraege.begin(), protokoll.eintraege.end(), "tsVideo Einrichten"),
        fall.typ == etVideo ? 1 : 0);
  }
}

// On every page of every kind the name field lies inside the dialog and the caption fits its
// width, also on the narrow pages.
TEST_F(Eigenschaftenform, NamensfeldUndTitelPassenAufJedeSeite) {
  Tgedit* f = Fenster();
  for (std::uint8_t typ :
       {etLinie, etDreieck, etVideo, etBreitpfeilNeu, etVektor, etFeder, etRechteckkette, etBitmap,
        etBreitpfeil, etUhr, etText, etSkala, etReihenvektor, etBenutzerBitmap}) {
    SCOPED_TRACE(int(typ));
    TAnimationselement* e = Element(*f, typ, {30, 30}, {90, 80}, "E" + std::to_string(typ));
    Spaeter([&](Teigenschaftenform& dlg) {
      for (int i = 0; i < dlg.pceigenschaften->count(); ++i) {
        if (!dlg.pceigenschaften->isTabVisible(i)) continue;
        SCOPED_TRACE(dlg.pceigenschaften->tabText(i).toStdString());
        // Casts the tab index to TSeite, so tab order and enum order must match.
        dlg.SeiteWaehlen(TSeite(i));
        EXPECT_TRUE(dlg.rect().contains(dlg.ename->geometry()))
            << dlg.width() << " " << dlg.ename->geometry().right();
        EXPECT_GE(dlg.width(), platform::ui::captionWidth(dlg));
        // The name field keeps at most 220 wide however wide the dialog grows.
        EXPECT_LE(dlg.ename->width(), 220);
      }
      dlg.babbruch->click();
    });
    e->EigenschaftenZeigen();
  }
}

TEST_F(Eigenschaftenform, GewaehlterPunktWaehltSeineSeite) {
  struct Fall {
    std::uint8_t typ;
    int gewaehlt;  // 1 P1, 2 P2, 3 a row vector's P3, 0 none
    std::string seite;
  };
  // On a row vector a picked P2 opens page P3 and a picked P3 opens P2; clock and broad arrow show
  // P2 on their merged pages.
  const Fall faelle[] = {
      {etLinie, 0, "Darstellung"},        {etLinie, 1, "P1"},        {etLinie, 2, "P2"},
      {etReihenvektor, 2, "P3"},          {etReihenvektor, 3, "P2"}, {etUhr, 2, "P2/Uhr"},
      {etBreitpfeil, 2, "P2/Breitpfeil"},
  };
  Tgedit* f = Fenster();
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::to_string(fall.typ) + " " + std::to_string(fall.gewaehlt));
    // All cases use the name "E"; each element is removed at the end, so the window holds one
    // element per case.
    TAnimationselement* e = Element(*f, fall.typ, {30, 30}, {90, 80}, "E");
    auto* rv = dynamic_cast<TReihenvektor*>(e);
    e->P1Gewaehlt = fall.gewaehlt == 1;
    e->P2Gewaehlt = fall.gewaehlt == 2;
    if (rv) rv->P3Gewaehlt = fall.gewaehlt == 3;
    Spaeter([&](Teigenschaftenform& dlg) {
      EXPECT_EQ(GewaehlteSeite(), fall.seite);
      // While the dialog is open the element has no picked point.
      EXPECT_EQ(e->P1Gewaehlt + e->P2Gewaehlt + (rv ? rv->P3Gewaehlt : 0), 0);
      dlg.bok->click();
    });
    // EigenschaftenZeigen returns true after OK.
    EXPECT_TRUE(e->EigenschaftenZeigen());
    // After the dialog exactly the point picked before is picked again.
    EXPECT_EQ(e->P1Gewaehlt, fall.gewaehlt == 1);
    EXPECT_EQ(e->P2Gewaehlt, fall.gewaehlt == 2);
    if (rv) {
      EXPECT_EQ(rv->P3Gewaehlt, fall.gewaehlt == 3);
    }
    f->Elemente().Loeschen(e);
  }
}

TEST_F(Eigenschaftenform, ElementeAusDateienOhneAbsturz) {
  // An unknown connection kind, every point picked, references outside the list.
  Tgedit* f = Fenster();
  TAnimationselement* e = Element(*f, etLinie, {30, 30}, {90, 80}, "L");
  // 9 is no known connection kind; 500 lies far beyond the one-element list.
  e->VerbindungP1->Art = 9;
  e->VerbindungP2->Art = vaAbsolut;
  e->VerbindungP2->AutoNullpunkt = 0;
  e->VerbindungP2->BezugIndex = 500;
  e->P1Gewaehlt = 1;
  e->P2Gewaehlt = 1;
  Spaeter([&](Teigenschaftenform& dlg) {
    // The unknown kind checks no kind button and shows no kind group, and opening still succeeds.
    for (QAbstractButton* b : dlg.frP1->Artknoepfe->buttons()) EXPECT_FALSE(b->isChecked());
    for (QGroupBox* g : {dlg.frP1->xFixiert, dlg.frP1->xabsolut, dlg.frP1->xrelativ,
                         dlg.frP1->xKonstanteForm, dlg.frP1->xnachlaeufer})
      EXPECT_TRUE(g->isHidden());
    EXPECT_TRUE(dlg.frP2->babsolut->isChecked());
    // With P1 and P2 both picked, the dialog opens on P2.
    EXPECT_EQ(GewaehlteSeite(), "P2");
    dlg.bok->click();
  });
  EXPECT_TRUE(e->EigenschaftenZeigen());
  // OK writes back neither the unknown kind nor the out-of-range index; both stay as they were.
  EXPECT_EQ(e->VerbindungP1->Art, 9);
  EXPECT_EQ(e->VerbindungP2->BezugIndex, 500);
}

// ---- Name ----

TEST_F(Eigenschaftenform, NamenUndSkalen) {
  Tgedit* f = Fenster();
  Tgedit* anderes = Fenster();
  TAnimationselement* e = Element(*f, etLinie, {30, 30}, {90, 80}, "Bahn");
  auto* skala = static_cast<TSkala*>(Element(*f, etSkala, {30, 200}, {200, 200}, "S"));
  // The other window's scale names "Bahn" too, but must never follow a rename in f.
  auto* fremd = static_cast<TSkala*>(Element(*anderes, etSkala, {30, 200}, {200, 200}, "T"));
  // "Kreis" exists only in the other window yet is rejected below, while "kreis" is accepted:
  // names must be unique across windows and are compared with case.
  Element(*anderes, etKreis, {10, 10}, {20, 20}, "Kreis");
  skala->Bezugsname = "Bahn";
  fremd->Bezugsname = "Bahn";

  struct Name {
    const char* text;
    bool gueltig;
  };
  // Ways to end the dialog after a rename; only OK keeps it.
  enum class Ende { OK, Abbruch, Esc, Schliessfeld };
  for (const Ende ende : {Ende::OK, Ende::Abbruch, Ende::Esc, Ende::Schliessfeld}) {
    SCOPED_TRACE(static_cast<int>(ende));
    // Reset each round, because a cancel in the previous round left the backup, and OK a different
    // name, in place.
    e->Name = "Bahn";
    skala->Bezugsname = "Bahn";
    f->AktuellesElementSetzen(e);
    Spaeter([&](Teigenschaftenform& dlg) {
      // "kreis" comes first so a valid name is applied before the invalid ones; "S" is taken by
      // the scale in the same window.
      const Name namen[] = {{"kreis", true}, {"Kreis", false}, {"", false}, {"S", false}};
      for (const Name& n : namen) {
        SCOPED_TRACE(n.text);
        dlg.ename->setText(QString::fromUtf8(n.text));
        EXPECT_EQ(dlg.bok->isEnabled(), n.gueltig);
        EXPECT_EQ(Rot(dlg.lname), !n.gueltig);
      }
      // An invalid name leaves the last valid one in place.
      EXPECT_EQ(e->Name, "kreis");
      dlg.ename->setText(QStringLiteral("Weg"));
      // A valid name spreads at once to the element, the same window's scale reference and both
      // reference lists, never to the other window.
      EXPECT_EQ(e->Name, "Weg");
      EXPECT_EQ(skala->Bezugsname, "Weg");
      EXPECT_EQ(fremd->Bezugsname, "Bahn");
      EXPECT_EQ(dlg.frP1->cNachlaeuferElement->itemText(0), QStringLiteral("Weg"));
      EXPECT_EQ(dlg.cSkalaReferenzName->itemText(1), QStringLiteral("Weg"));
      switch (ende) {
        case Ende::OK:
          dlg.bok->click();
          break;
        case Ende::Abbruch:
          dlg.babbruch->click();
          break;
        case Ende::Esc:
          QTest::keyClick(&dlg, Qt::Key_Escape);
          break;
        case Ende::Schliessfeld:
          dlg.close();
          break;
      }
    });
    // Opens the dialog for the current element directly, without the popup.
    f->pmEigenschaftenClick();
    // Read from the list, since every ending except OK puts the backup with "Bahn" there instead
    // of e.
    EXPECT_EQ(An(*f, 0)->Name, ende == Ende::OK ? "Weg" : "Bahn");
    EXPECT_EQ(skala->Bezugsname, ende == Ende::OK ? "Weg" : "Bahn");
    EXPECT_EQ(fremd->Bezugsname, "Bahn");
    // e must be refreshed, because after a cancel the old pointer is no longer in the list.
    e = An(*f, 0);
  }
}

// ---- Backup ----

TEST_F(Eigenschaftenform, AbbruchSetztDieSicherungAnIhrenPlatz) {
  Tgedit* f = Fenster();
  // K is index 0, the line index 1, the follower index 2.
  Element(*f, etKreis, {10, 10}, {20, 20}, "K");
  TAnimationselement* e = Element(*f, etLinie, {30, 30}, {90, 80}, "L");
  TAnimationselement* folger = Element(*f, etRechteck, {100, 100}, {150, 150}, "F");
  // The follower's P1 is bound to the line's P2 as index 1, point 1.
  folger->VerbindungP1->Art = vaNachlaeufer;
  folger->VerbindungP1->BezugIndex = 1;
  folger->VerbindungP1->BezugPunkt = 1;
  folger->VerbindungP1->BezugSetzen(e->Anker, &e->P2);
  e->P2Gewaehlt = 1;
  e->Ausgewaehlt = 1;
  f->AktuellesElementSetzen(e);
  Spaeter([&](Teigenschaftenform& dlg) {
    dlg.ename->setText(QStringLiteral("Neu"));
    // Fields changed directly on the element must be undone by the cancel as well as the name
    // typed into the dialog.
    e->P2 = {300, 300};
    e->Linienfarbe = FarbeRot;
    dlg.babbruch->click();
  });
  f->pmEigenschaftenClick();
  ASSERT_EQ(f->Elemente().Anzahl(), 3);
  // The backup takes index 1 and is another object, holding the old name, P2, colour and P2 pick.
  TAnimationselement* s = An(*f, 1);
  EXPECT_NE(s, e);
  EXPECT_EQ(s->Name, "L");
  EXPECT_EQ(s->P2, (TPunkt{90, 80}));
  EXPECT_EQ(s->Linienfarbe, FarbeSchwarz);
  EXPECT_EQ(s->P2Gewaehlt, 1);
  EXPECT_EQ(folger->VerbindungP1->BezugIndex, 1);
  // The follower is rebound to the backup and its P2, so it does not keep pointing at the replaced
  // element.
  EXPECT_EQ(folger->VerbindungP1->Bezugselement(), s);
  EXPECT_EQ(folger->VerbindungP1->Bezugspunkt(), &s->P2);
  // After the cancel the dialog holds no element.
  EXPECT_EQ(d->Element, nullptr);
}

TEST_F(Eigenschaftenform, SelbstBeendenGibtZwei) {
  Tgedit* f = Fenster();
  TAnimationselement* e = Element(*f, etVideo, {30, 30}, {90, 80}, "V");
  // No Spaeter is queued: the Video part ends the dialog during set-up, and the backup then
  // replaces e as after a cancel.
  protokoll.videoBeenden = true;
  f->AktuellesElementSetzen(e);
  f->pmEigenschaftenClick();
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  EXPECT_NE(An(*f, 0), e);  // the backup stands in its place
  EXPECT_FALSE(d->isVisible());
}

// ---- Pick cycle ----

class Auswahl : public Eigenschaftenform {
 protected:
  // Asks for a pick in `modus` from page P1, as a pick button does.
  void WahlAnfordern(Teigenschaftenform& dlg, std::uint8_t modus) {
    // Switches to P1 and deselects the element, then ends the dialog with ErgebnisWaehlen, so the
    // opener enters its pick loop in the mode set on the main window.
    dlg.SeiteWaehlen(sP1);
    dlg.Element->Ausgewaehlt = 0;
    form->Auswahlmodus = modus;
    dlg.done(TEigenschaftendialog::ErgebnisWaehlen);
  }
  // Clicks at p in the window once the pick loop waits.
  void KlickSpaeter(Tgedit* f, TPunkt p) {
    // Queued with delay 0, so the click runs on a later pass, after the dialog has closed and the
    // pick loop waits.
    QTimer::singleShot(0, &kontext, [f, p] { Klicken(f, p); });
  }
};

TEST_F(Auswahl, NachlaeuferzielPerKlick) {
  struct Fall {
    std::uint8_t zielTyp;
    bool uebernommen;
  };
  // A slider is in no list of the page: its pick counts as cancelled.
  for (const Fall fall : {Fall{etRechteck, true}, Fall{etSchieber, false}}) {
    SCOPED_TRACE(int(fall.zielTyp));
    Tgedit* f = Fenster();
    const std::string n = std::to_string(fall.zielTyp);
    TAnimationselement* e = Element(*f, etLinie, {30, 30}, {90, 80}, "L" + n);
    // Made as a rectangle and switched to the case's kind, then restored at the end of the round.
    TAnimationselement* ziel = Element(*f, etRechteck, {200, 100}, {260, 160}, "Z" + n);
    ziel->Typ = fall.zielTyp;
    ziel->Ausgewaehlt = 1;
    e->P1Gewaehlt = 1;
    f->AktuellesElementSetzen(e);
    protokoll.eintraege.clear();
    int runde = 0;
    Spaeter([&](Teigenschaftenform& dlg) {
      ++runde;
      // Click and the second Spaeter are queued before WahlAnfordern ends the dialog, so both are
      // waiting when the pick loop and the reshow come.
      KlickSpaeter(f, ziel->P2);
      Spaeter([&](Teigenschaftenform& zweite) {
        ++runde;
        EXPECT_EQ(zweite.Modus, TEigenschaftendialog::ModusNachAuswahl);
        if (fall.uebernommen) {
          // Element index 1 is the target; point 1 is its P2, while P1 gives point 0 as the next
          // test shows.
          EXPECT_EQ(zweite.Auswahlelement, 1);
          EXPECT_EQ(zweite.Auswahlpunkt, 1);
        }
        // The pick mode is cleared again before the dialog reappears.
        EXPECT_EQ(form->Auswahlmodus, amKeiner);
        EXPECT_EQ(GewaehlteSeite(), "P1");
        EXPECT_EQ(e->Ausgewaehlt, 1);
        zweite.bok->click();
      });
      WahlAnfordern(dlg, amNachlaeuferziel);
    });
    EXPECT_TRUE(e->EigenschaftenZeigen());
    // Exactly two showings: the first asks for the pick, the second confirms.
    EXPECT_EQ(runde, 2);
    // The pick entry reaches page P1 only when the pick was taken.
    EXPECT_EQ(protokoll.eintraege.end() != std::find(protokoll.eintraege.begin(),
                                                     protokoll.eintraege.end(), "tsp1 Auswahl 3"),
              fall.uebernommen);
    // The picked point is picked again, the picked target is not.
    EXPECT_EQ(e->P1Gewaehlt, 1);
    // The target's clicked P2 is not left picked; the opened element is current again.
    EXPECT_EQ(ziel->P2Gewaehlt, 0);
    EXPECT_EQ(f->AktuellesElement(), e);
    ziel->Typ = etRechteck;
  }
}

TEST_F(Auswahl, AbgebrochenUndZweiteWahl) {
  Tgedit* f = Fenster();
  TAnimationselement* e = Element(*f, etLinie, {30, 30}, {90, 80}, "L");
  TAnimationselement* ziel = Element(*f, etRechteck, {200, 100}, {260, 160}, "Z");
  e->P1Gewaehlt = 1;
  f->AktuellesElementSetzen(e);
  // Invoked at once; it returns the dialog position of the first showing.
  const QPoint ort = [&] {
    QPoint p;
    Spaeter([&](Teigenschaftenform& dlg) {
      p = dlg.pos();
      // The first pick is cancelled with Esc in the window.
      QTimer::singleShot(0, &kontext, [f] { QTest::keyClick(f, Qt::Key_Escape); });
      Spaeter([&](Teigenschaftenform& zweite) {
        EXPECT_EQ(zweite.Modus, TEigenschaftendialog::ModusNachAuswahl);
        EXPECT_EQ(form->Auswahlmodus, amKeiner);
        EXPECT_TRUE(protokoll.eintraege.empty() ||
                    protokoll.eintraege.back().find("Auswahl") == std::string::npos);
        // The reopened dialog stands where the first showing was.
        EXPECT_EQ(zweite.pos(), p);
        // The second pick takes the circle's point.
        ziel->Ausgewaehlt = 1;
        // ziel->P1 is (200,100), the target's first point, so Auswahlpunkt is 0.
        KlickSpaeter(f, ziel->P1);
        Spaeter([&](Teigenschaftenform& dritte) {
          EXPECT_EQ(dritte.Auswahlelement, 1);
          EXPECT_EQ(dritte.Auswahlpunkt, 0);
          dritte.bok->click();
        });
        // The second pick runs in another mode; its entry is the last one checked below.
        WahlAnfordern(zweite, amRelativerNullpunkt);
      });
      WahlAnfordern(dlg, amSkalabezug);
    });
    EXPECT_TRUE(e->EigenschaftenZeigen());
    return p;
  }();
  // Only the second, taken pick reached page P1.
  EXPECT_EQ(protokoll.eintraege.back(), "tsp1 Auswahl 2");
  EXPECT_EQ(e->P1Gewaehlt, 1);
  // Centred over the main window the first time only.
  const QRect h = form->frameGeometry();
  // Centred inside the main window's frame: a frame 800 wide with a 400-wide dialog puts its left
  // 200 in from the frame's left.
  EXPECT_EQ(ort, QPoint(h.left() + (h.width() - d->frameGeometry().width()) / 2,
                        h.top() + (h.height() - d->frameGeometry().height()) / 2));
  // Moved by (13,17) to show that later showings keep the user's position instead of centring
  // again.
  d->move(ort + QPoint(13, 17));
  Spaeter([&](Teigenschaftenform& dlg) {
    EXPECT_EQ(dlg.pos(), ort + QPoint(13, 17));
    dlg.babbruch->click();
  });
  f->AktuellesElementSetzen(e);
  e->EigenschaftenZeigen();
}

}  // namespace
}  // namespace qubra
