// The palette of new elements on real output windows of a headless main window: its enabled
// and down states, each button's command, the switch into edit mode, and "T&ool-Leiste...".
#include "qubra/output/neueelementeform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>

#include "qubra/base/werkzeugcursor.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/instrumentdialoge.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

// Each case pairs a palette state with the expected flags: only {true, true, false, 0} enables
// creating, clearing the second flag still leaves the overview, and clearing the first flag,
// setting the third or a nonzero fourth value disables both.
TEST(Palettenfreigabe, NachLage) {
  struct Fall {
    TPalettenlage lage;
    bool erzeugen, uebersicht;
  };
  const Fall faelle[] = {
      {{true, true, false, 0}, true, true},    {{true, false, false, 0}, false, true},
      {{false, true, false, 0}, false, false}, {{true, true, true, 0}, false, false},
      {{true, true, false, 2}, false, false},
  };
  for (const Fall& f : faelle) {
    const TPalettenfreigabe p = Palettenfreigabe(f.lage);
    EXPECT_EQ(p.erzeugen, f.erzeugen);
    EXPECT_EQ(p.uebersicht, f.uebersicht);
  }
}

class NeueElementeform : public qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    // Tests compare Bildschirmcursor, so each starts from the standard cursor whatever an earlier
    // test left.
    BildschirmcursorSetzen(crStandard);
  }
  void TearDown() override {
    // The instrument dialogs are freed before the base fixture tears down the main form.
    InstrumentdialogeFreigeben();
    BildschirmcursorSetzen(crStandard);
    Editierfixture::TearDown();
  }
  Tneueelementeform& P() { return *NeueElementePalette(*form); }
  // Names of the enabled palette buttons, in the order of Knoepfe.
  std::vector<std::string> Freie() {
    std::vector<std::string> n;
    for (QToolButton* b : P().Knoepfe)
      if (b->isEnabled()) n.push_back(b->objectName().toStdString());
    return n;
  }
  // Names of the buttons held down, in the order of Knoepfe; empty when none is pressed.
  std::vector<std::string> Unten() {
    std::vector<std::string> n;
    for (QToolButton* b : P().Knoepfe)
      if (b->isChecked()) n.push_back(b->objectName().toStdString());
    return n;
  }
};

// With no output window the toolbar command leaves the palette hidden; once a window exists it
// toggles it at width 46, and closing the last window hides it again.
TEST_F(NeueElementeform, OhneAusgabefensterVerborgen) {
  form->Menueleiste->Aktion("mtoolleiste")->trigger();
  EXPECT_FALSE(P().isVisible());
  Tgedit* f = Fenster();
  form->Menueleiste->Aktion("mtoolleiste")->trigger();
  EXPECT_TRUE(P().isVisible());
  EXPECT_EQ(P().width(), 46);
  form->Menueleiste->Aktion("mtoolleiste")->trigger();
  EXPECT_FALSE(P().isVisible());
  form->Menueleiste->Aktion("mtoolleiste")->trigger();
  Schliessen(f);
  EXPECT_FALSE(P().isVisible());
}

TEST_F(NeueElementeform, FreigabeNachGruppeLaufUndAuswahl) {
  Tgedit* f = Fenster();
  P().KnoepfeAktualisieren();
  EXPECT_EQ(Freie().size(), Palettenknoepfe.size());
  EXPECT_TRUE(P().bUebersicht->isEnabled());

  // Hiding the current group disables every element button but keeps the overview button usable.
  f->Ablauf().Gruppen.ElementAls<TElementgruppe>(f->Ablauf().AktuelleGruppe)->Sichtbar = 0;
  form->UpdateMenuItems();
  EXPECT_TRUE(Freie().empty());
  EXPECT_TRUE(P().bUebersicht->isEnabled());
  f->Ablauf().Gruppen.ElementAls<TElementgruppe>(f->Ablauf().AktuelleGruppe)->Sichtbar = 1;

  // Each setting (core running, selection mode, no active output window) must disable all buttons
  // and the overview; undoing it must restore the overview.
  const std::function<void(bool)> lagen[] = {
      [this](bool an) { form->Lauf().KernLaeuft = an; },
      [this](bool an) { form->Auswahlmodus = an ? 1 : 0; },
      [this](bool an) { form->AktivesAusgabefenster = an ? -1 : 0; },
  };
  for (const auto& lage : lagen) {
    lage(true);
    P().KnoepfeAktualisieren();
    EXPECT_TRUE(Freie().empty());
    EXPECT_FALSE(P().bUebersicht->isEnabled());
    lage(false);
    P().KnoepfeAktualisieren();
    EXPECT_TRUE(P().bUebersicht->isEnabled());
  }
}

TEST_F(NeueElementeform, JederKnopfEinmal) {
  for (const TPalettenknopf& k : Palettenknoepfe) {
    SCOPED_TRACE(k.name);
    Tgedit* f = Fenster();
    // The new window is made both active and current so the button acts on it.
    form->AktivesAusgabefenster = form->AktuellesAusgabefenster = f->Fensternummer;
    P().KnoepfeAktualisieren();
    bool gezeigt = false;
    std::function<void()> abbrechen;
    // These three buttons open modal dialogs; the zero-delay timer fires inside the dialog's event
    // loop, notes that it appeared and cancels it.
    if (k.menuepunkt == "mGrossanzeige") abbrechen = [] { dlg_grossanzeige().babbruch->click(); };
    if (k.menuepunkt == "mZeigerinstrument")
      abbrechen = [] { dlg_zeigerinstrument().babbruch->click(); };
    if (k.menuepunkt == "mBalkendarstellung")
      abbrechen = [] { dlg_balkendarstellung().babbruch->click(); };
    if (abbrechen)
      QTimer::singleShot(0, [&] {
        gezeigt = true;
        abbrechen();
      });
    P().Knopf(k.name)->click();
    // Tool buttons only arm a cursor and stay down until a click places the element, so nothing is
    // added yet.
    if (k.cursor) {
      EXPECT_EQ(Bildschirmcursor(), k.cursor);
      EXPECT_EQ(Unten(), std::vector<std::string>{k.name});
      EXPECT_EQ(f->Elemente().Anzahl(), 0);
    } else if (abbrechen) {
      EXPECT_TRUE(gezeigt);
      EXPECT_EQ(f->Elemente().Anzahl(), 0);
      EXPECT_TRUE(Unten().empty());
    } else {
      // The graph joins the window at once.
      EXPECT_EQ(f->Elemente().Anzahl(), 1);
    }
    // Creation and cursor are reset so the next button starts with nothing held down.
    f->ErstellungAbbrechen();
    BildschirmcursorSetzen(crStandard);
    P().KnoepfeAktualisieren();
    EXPECT_TRUE(Unten().empty());
  }
}

TEST_F(NeueElementeform, LinieSchaltetInDenEditiermodus) {
  Tgedit* f = Fenster();
  // Leaving edit mode first shows that the line button itself switches it back on and arms the
  // line tool.
  f->EditiermodusVerlassen();
  Editiermodus = false;
  P().KnoepfeAktualisieren();
  P().Knopf("blinie")->click();
  EXPECT_TRUE(Editiermodus);
  EXPECT_TRUE(f->ImEditiermodus());
  EXPECT_EQ(f->Werkzeug(), etLinie);
  EXPECT_EQ(Bildschirmcursor(), 3000);
  EXPECT_TRUE(P().Knopf("blinie")->isChecked());
}

}  // namespace
}  // namespace qubra
