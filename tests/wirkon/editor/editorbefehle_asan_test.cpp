// The commands that delete objects, built with the address sanitizer over the editor's and the
// diagram's own code: nothing may touch an object after it is gone.
#include "wirkon/editor/editorbefehle.h"

#include <gtest/gtest.h>

#include <memory>

#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/symboldialoge.h"
#include "wirkon/symbols/symbolklassen.h"

using namespace wirkon::editor;
namespace core = wirkon::core;
namespace symbols = wirkon::symbols;

namespace {

class Editorbefehle : public ::testing::Test {
 protected:
  void SetUp() override {
    core::VisobjKlassenRegistrieren();
    symbols::SymboldialogSetzen(core::oaKonstante, nullptr);
    symbols::TextdialogSetzen([](symbols::TTextDialogDaten& d) {
      d.Text = " ";
      return symbols::mrOK;
    });
  }
  void TearDown() override { symbols::TextdialogSetzen(nullptr); }

  core::TSymbol* Setzen(core::TObjektart art, core::TPoint p) {
    auto s = symbols::NeuesSymbol(art, &e.Canvas, 1, p, core::sgKlein);
    auto* roh = s.get();
    e.Diagramm->Einfuegen(std::move(s));
    return roh;
  }

  TEditor e;
  TEditorbefehle b{e};
};

}  // namespace

// Emptied by a double click and by the pop-up (selected, hovered, the pop-up's object), the
// text symbol goes; what follows runs over the diagram without it.
TEST_F(Editorbefehle, AnEmptiedTextSymbolIsTouchedByNothingAfterwards) {
  e.EigenschaftenAufruf = [this](core::TVisuellesObjekt& o) { b.Eigenschaften(&o); };
  for (bool doppelklick : {true, false}) {
    auto* t = Setzen(core::oaText, {200, 200});
    auto* k = Setzen(core::oaKonstante, {400, 200});
    const core::TPoint p = t->Mittelpunkt();
    e.MausBewegt(p);
    e.MausGedrueckt(true, false, p);
    e.MausLosgelassen(true, false, p);
    ASSERT_TRUE(e.Auswahl.Enthaelt(t));
    if (doppelklick) {
      e.Doppelklick(p);
      e.MausGedrueckt(true, false, p);
    } else {
      e.KlickPunkt = p;
      EXPECT_EQ(b.RechtsKlick(t, false).Menue, puTextSymbol);
      b.Eigenschaften(b.Kontextobjekt());
    }
    EXPECT_FALSE(e.Diagramm->Enthaelt(t));
    b.SchriftstilUmschalten(core::TFont::fsBold);
    b.Eigenschaften(b.Kontextobjekt());
    b.GroesseSetzen(core::sgGross);
    e.MausBewegt({p.x + 1, p.y});
    e.MausBewegt(p);
    b.Allesauswaehlen();
    b.ObjektLoeschen();
    e.Neuzeichnen();
    EXPECT_EQ(e.Diagramm->Anzahl(), 0u);
    (void)k;
  }
}

// Deleting symbols with arrows that are selected too, and a frame, leaves no reference behind.
TEST_F(Editorbefehle, DeletingSymbolsWithTheirArrowsLeavesNoReference) {
  auto* a = Setzen(core::oaKonstante, {100, 100});
  auto* f = Setzen(core::oaFunktionsgroesse, {400, 100});
  auto pfeil = std::make_unique<core::TPfeil>(a, core::sgKlein, &e.Canvas, a->Mittelpunkt());
  pfeil->ZielSetzen(f);
  e.Diagramm->Einfuegen(std::move(pfeil));
  auto* r = e.Rahmenliste->RahmenErzeugen(&e.Canvas, {80, 60}, {300, 300});
  b.Allesauswaehlen();
  e.Auswahl.Hinzufuegen(r);
  e.KlickPunkt = a->Mittelpunkt();
  b.RechtsKlick(a, false);
  e.MausBewegt(a->Mittelpunkt());
  b.ObjektLoeschen();
  EXPECT_EQ(e.Diagramm->Anzahl(), 0u);
  EXPECT_EQ(e.Rahmenliste->Anzahl(), 0);
  b.EckpunktEinfuegen();
  b.RahmenLoeschen();
  b.Eigenschaften(b.Kontextobjekt());
  e.MausBewegt({101, 101});
  e.Neuzeichnen();
}
