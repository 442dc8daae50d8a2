// The page "Darstellung" on the real dialog over a real output window: how it is set up from
// each kind (including values no button has), what each control writes and draws, the fill
// box, the other-colour dialog, and cancel against OK.
#include "qubra/dialogs/darstellungsseite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/commondialogs.h"
#include "qubra/dialogs/colorgrid.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/elements/pfeilformen.h"
#include "tests/qubra/dialogs/seitenfixture.h"

namespace qubra {
namespace {

using platform::ui::CommonDialogScript;

constexpr TFarbe kGelb = RGBFarbe(255, 255, 0);
constexpr TFarbe kRot = RGBFarbe(255, 0, 0);
constexpr TFarbe kBlau = RGBFarbe(0, 0, 255);
// This colour is not one of the grid's 16, so it selects no cell.
constexpr TFarbe kAnders = RGBFarbe(10, 20, 30);

// Fetches the Darstellung page from the open dialog.
TDarstellungsseite& Seite(Teigenschaftenform& d) {
  auto* s = dynamic_cast<TDarstellungsseite*>(d.Teil(sDarstellung));
  EXPECT_NE(s, nullptr);
  return *s;
}

// Clicks the middle of the cell that holds farbe; the cases pass only grid colours here.
void GitterKlicken(ColorGrid* g, TFarbe farbe) {
  QTest::mouseClick(g, Qt::LeftButton, {}, g->cellRect(ColorGrid::indexOf(farbe)).center());
}

// The colour of the glyph's middle.
TFarbe Glyphfarbe(const QToolButton* b) {
  // Renders the icon at the button's icon size and reads the centre pixel, where the cases expect
  // the colour the glyph stands for.
  const QImage g = b->icon().pixmap(b->iconSize()).toImage();
  return platform::gdi::fromQRgb(g.pixel(g.width() / 2, g.height() / 2));
}

class Darstellungsseite : public qubtest::Seitenfixture {
 protected:
  // Clears the queued colour answers and the recorded calls so that neither carries into the next
  // test.
  void TearDown() override {
    CommonDialogScript::clear();
    Seitenfixture::TearDown();
  }
};

TEST_F(Darstellungsseite, EinrichtenJeArtUndAusDateien) {
  struct Fall {
    const char* name;
    std::uint8_t typ;
    std::uint8_t breite, art;
    TFarbe linienfarbe, fuellfarbe;
    // Expected on showing.
    std::uint8_t breiteDanach, artDanach;
    bool dickeZeile, artZeile, breiteKnoepfe, kaestchen, gefuellt;
    // The grid's cell, the width and style buttons down after their rows are pressed (-1 none).
    int zelle, breiteknopf, artknopf;
  };
  // Chains and texts show width 1 and style 0 whatever they stored, and both rows stay hidden. The
  // other kinds keep their values, even width 9 and style 7, in which case no button is down (-1).
  // The wide width buttons hide whenever the style is not 0. The style row shows only at width 1.
  // A transparent fill leaves the box unchecked and the fill button hidden.
  const Fall faelle[] = {
      {"chain: width 1, solid, rows hidden", etRechteckkette, 3, 2, kRot, kGelb, 1, 0, false, false,
       true, true, true, ColorGrid::indexOf(kRot), 1, 0},
      {"text: width 1, solid, no fill box", etText, 4, 3, kBlau, kGelb, 1, 0, false, false, true,
       false, false, ColorGrid::indexOf(kBlau), 1, 0},
      {"row vector of width 7: neither row", etReihenvektor, 7, 0, kRot, FarbeWeiss, 7, 0, false,
       false, true, false, false, ColorGrid::indexOf(kRot), -1, 0},
      {"row vector of width 3: width row only", etReihenvektor, 3, 0, kRot, FarbeWeiss, 3, 0, true,
       false, true, false, false, ColorGrid::indexOf(kRot), 3, 0},
      {"row vector of width 1: both rows", etReihenvektor, 1, 0, kRot, FarbeWeiss, 1, 0, true, true,
       true, false, false, ColorGrid::indexOf(kRot), 1, 0},
      {"rectangle of width 2: no style row", etRechteck, 2, 0, FarbeSchwarz, kGelb, 2, 0, true,
       false, true, true, true, 0, 2, 0},
      {"dashed rectangle: no wide widths", etRechteck, 1, 1, FarbeSchwarz, kGelb, 1, 1, true, true,
       false, true, true, 0, 1, 1},
      {"rectangle without fill", etRechteck, 1, 0, FarbeSchwarz, Transparentfarbe, 1, 0, true, true,
       true, true, false, 0, 1, 0},
      {"line: no fill box", etLinie, 1, 0, FarbeSchwarz, FarbeWeiss, 1, 0, true, true, true, false,
       false, 0, 1, 0},
      {"colour outside the grid", etKreis, 1, 0, kAnders, kAnders, 1, 0, true, true, true, true,
       true, -1, 1, 0},
      {"width 9 and style 7 from a file", etDreieck, 9, 7, FarbeSchwarz, kGelb, 9, 7, true, false,
       false, true, true, 0, -1, -1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    TAnimationselement* e = Element(fall.typ, {40, 40}, {140, 100}, "E");
    // Oeffnen reaches the element through its place in the window's list.
    const int index = f->Elemente().IndexVon(e);
    e->Linienbreite = fall.breite;
    e->Linienart = fall.art;
    e->Linienfarbe = fall.linienfarbe;
    e->Fuellfarbe = fall.fuellfarbe;
    Oeffnen(index, [&](Teigenschaftenform& d) {
      TDarstellungsseite& s = Seite(d);
      EXPECT_EQ(d.pceigenschaften->currentWidget(), d.Seite(sDarstellung));
      // These are checked before any press, so the reset for chains and texts happens when the
      // page is set up.
      EXPECT_EQ(e->Linienbreite, fall.breiteDanach);
      EXPECT_EQ(e->Linienart, fall.artDanach);
      EXPECT_EQ(!s.lrveinzelvektor->isHidden(), fall.typ == etReihenvektor);
      EXPECT_EQ(!s.bliniendicke->isHidden(), fall.dickeZeile);
      EXPECT_EQ(!s.lLiniendicke->isHidden(), fall.dickeZeile);
      EXPECT_EQ(!s.blinienart->isHidden(), fall.artZeile);
      EXPECT_EQ(!s.lLinienart->isHidden(), fall.artZeile);
      for (QToolButton* b : {s.bmittel, s.bdick, s.bsehrdick})
        EXPECT_EQ(!b->isHidden(), fall.breiteKnoepfe);
      EXPECT_EQ(!s.cfuellfarbe->isHidden(), fall.kaestchen);
      EXPECT_EQ(s.cfuellfarbe->isChecked(), fall.gefuellt);
      EXPECT_EQ(!s.bfuellfarbe->isHidden(), fall.gefuellt);
      EXPECT_EQ(s.lFuellfarbe->isEnabled(), fall.gefuellt);
      // The colour group shows, for the line colour.
      EXPECT_TRUE(s.blinienfarbe->isChecked());
      EXPECT_FALSE(s.xfarbe->isHidden());
      EXPECT_TRUE(s.xliniendicke->isHidden());
      EXPECT_EQ(s.xfarbe->title(), QStringLiteral(" Linienfarbe "));
      EXPECT_EQ(s.cgfarbe->selectedIndex(), fall.zelle);
      // The line-colour glyph carries the stored colour, even when that colour is outside the
      // grid.
      EXPECT_EQ(Glyphfarbe(s.blinienfarbe), fall.linienfarbe);
      // Pressing the rows presses the buttons of the element's values, none for others, and
      // writes nothing new.
      s.bliniendicke->click();
      EXPECT_FALSE(s.xliniendicke->isHidden());
      EXPECT_EQ(s.Breitenknoepfe->checkedId(), fall.breiteknopf);
      s.blinienart->click();
      EXPECT_FALSE(s.xlinienart->isHidden());
      EXPECT_EQ(s.Stilknoepfe->checkedId(), fall.artknopf);
      // Pressing the rows writes nothing: all four fields still hold what the page opened with.
      EXPECT_EQ(e->Linienbreite, fall.breiteDanach);
      EXPECT_EQ(e->Linienart, fall.artDanach);
      EXPECT_EQ(e->Linienfarbe, fall.linienfarbe);
      EXPECT_EQ(e->Fuellfarbe, fall.fuellfarbe);
    });
    // Each case frees its element, so the next case's element is alone in the window.
    f->Elemente().AlleFreigeben();
  }
}

// The rectangle's left edge lies at x 40, its inside around (90, 70).
struct Felder {
  TFarbe linienfarbe = FarbeSchwarz, fuellfarbe = kGelb;
  std::uint8_t breite = 1, art = 0;
};
// tun works the page; pruefen then checks the element, the window's pixels and the page while the
// dialog is still open.
struct Aenderung {
  const char* name;
  std::function<void(TDarstellungsseite&)> tun;
  std::function<void(TAnimationselement&, TDarstellungsseite&)> pruefen;
  Felder nachher;  // the fields the element keeps with OK
};

void FelderPruefen(const TAnimationselement& e, const Felder& soll) {
  EXPECT_EQ(e.Linienfarbe, soll.linienfarbe);
  EXPECT_EQ(e.Fuellfarbe, soll.fuellfarbe);
  EXPECT_EQ(e.Linienbreite, soll.breite);
  EXPECT_EQ(e.Linienart, soll.art);
}

TEST_F(Darstellungsseite, JederHandlerSchreibtUndZeichnet) {
  const Aenderung faelle[] = {
      {"line colour from the grid",
       [](TDarstellungsseite& s) { GitterKlicken(s.cgfarbe, kRot); },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Linienfarbe, kRot);
         // x 40 lies on the rectangle's left edge, so the new line colour shows there at once.
         EXPECT_EQ(Pixel(40, 70), kRot);
         EXPECT_EQ(Glyphfarbe(s.blinienfarbe), kRot);
         EXPECT_EQ(e.Fuellfarbe, kGelb);
       },
       {kRot, kGelb, 1, 0}},
      {"fill colour from the grid",
       [](TDarstellungsseite& s) {
         s.lFuellfarbe->setFocus();
         QTest::mouseClick(s.lFuellfarbe, Qt::LeftButton);  // the label clicks its button
         EXPECT_TRUE(s.bfuellfarbe->isChecked());
         EXPECT_EQ(s.xfarbe->title(), QStringLiteral(" Füllfarbe "));
         EXPECT_EQ(s.cgfarbe->selectedIndex(), ColorGrid::indexOf(kGelb));
         GitterKlicken(s.cgfarbe, kBlau);
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Fuellfarbe, kBlau);
         EXPECT_EQ(e.Linienfarbe, FarbeSchwarz);
         EXPECT_EQ(Pixel(90, 70), kBlau);
         EXPECT_EQ(Glyphfarbe(s.bfuellfarbe), kBlau);
       },
       {FarbeSchwarz, kBlau, 1, 0}},
      {"width 4",
       [](TDarstellungsseite& s) {
         s.bliniendicke->click();
         s.bsehrdick->click();
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Linienbreite, 4);
         // Width 4 blackens pixels on both sides of the edge at x 40, such as 38 and 41.
         EXPECT_EQ(Pixel(41, 70), FarbeSchwarz);
         EXPECT_EQ(Pixel(38, 70), FarbeSchwarz);
         // The style row hides once the width is not 1.
         EXPECT_TRUE(s.blinienart->isHidden());
         EXPECT_FALSE(s.bliniendicke->icon().isNull());
       },
       {FarbeSchwarz, kGelb, 4, 0}},
      {"no line, then thin again",
       [](TDarstellungsseite& s) {
         s.bliniendicke->click();
         s.bkeine->click();
         EXPECT_EQ(s.bliniendicke->text(), QStringLiteral("keine"));
         EXPECT_TRUE(s.blinienart->isHidden());
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Linienbreite, 0);
         // At width 0 the edge no longer draws black.
         EXPECT_NE(Pixel(40, 70), FarbeSchwarz);
         s.bduenn->click();
         EXPECT_EQ(e.Linienbreite, 1);
         EXPECT_FALSE(s.blinienart->isHidden());
         EXPECT_EQ(Pixel(40, 70), FarbeSchwarz);
       },
       {}},
      {"dashed, then solid",
       [](TDarstellungsseite& s) {
         s.blinienart->click();
         s.bdash->click();
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Linienart, 1);
         for (QToolButton* b : {s.bmittel, s.bdick, s.bsehrdick}) EXPECT_TRUE(b->isHidden());
         // Counts the non-black pixels on the left edge from y 42 to 97; more than 5 show that the
         // line is dashed.
         int luecken = 0;
         for (int y = 42; y < 98; ++y) luecken += Pixel(40, y) != FarbeSchwarz;
         EXPECT_GT(luecken, 5);
         s.bsolid->click();
         EXPECT_EQ(e.Linienart, 0);
         // Back at style 0, the wide width buttons reappear.
         for (QToolButton* b : {s.bmittel, s.bdick, s.bsehrdick}) EXPECT_FALSE(b->isHidden());
       },
       {}},
      {"fill off, then on again",
       [](TDarstellungsseite& s) {
         s.bfuellfarbe->click();
         s.cfuellfarbe->click();
         // Unchecked while the fill colour was chosen: back to the line colour.
         EXPECT_TRUE(s.blinienfarbe->isChecked());
         EXPECT_TRUE(s.bfuellfarbe->isHidden());
         EXPECT_FALSE(s.lFuellfarbe->isEnabled());
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Fuellfarbe, Transparentfarbe);
         // Without fill, the inside shows white.
         EXPECT_EQ(Pixel(90, 70), FarbeWeiss);
         s.cfuellfarbe->click();
         // Checking the box again brings back yellow, the fill the element had before.
         EXPECT_EQ(e.Fuellfarbe, kGelb);
         EXPECT_EQ(Pixel(90, 70), kGelb);
         EXPECT_TRUE(s.bfuellfarbe->isChecked());
         EXPECT_FALSE(s.bfuellfarbe->isHidden());
       },
       {}},
      {"another colour outside the grid",
       [](TDarstellungsseite& s) {
         GitterKlicken(s.cgfarbe, kRot);
         // Queues the answer the scripted colour dialog gives, so the other-colour button ends
         // with kAnders.
         CommonDialogScript::queueColor(kAnders);
         s.banderefarbe->click();
         EXPECT_EQ(Farbdialog()->windowTitle(), QStringLiteral("Linienfarbe auswählen"));
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Linienfarbe, kAnders);
         EXPECT_EQ(s.cgfarbe->selectedIndex(), -1);
         EXPECT_EQ(Pixel(40, 70), kAnders);
         EXPECT_EQ(Glyphfarbe(s.blinienfarbe), kAnders);
         // The colour dialog was last handed red, the line colour chosen just before it opened.
         EXPECT_EQ(CommonDialogScript::colorCalls().back(), kRot);
       },
       {kAnders, kGelb, 1, 0}},
      {"another fill colour, cancelled",
       [](TDarstellungsseite& s) {
         s.bfuellfarbe->click();
         // Nothing is queued here; the case expects the fill and the grid's yellow cell to stay as
         // they were.
         s.banderefarbe->click();
         EXPECT_EQ(Farbdialog()->windowTitle(), QStringLiteral("Füllfarbe auswählen"));
       },
       [this](TAnimationselement& e, TDarstellungsseite& s) {
         EXPECT_EQ(e.Fuellfarbe, kGelb);
         EXPECT_EQ(s.cgfarbe->selectedIndex(), ColorGrid::indexOf(kGelb));
         EXPECT_EQ(Pixel(90, 70), kGelb);
       },
       {}},
  };
  // Every change runs twice, once ended with OK and once with Abbruch, so the same edits are
  // checked both to stay and to be given back.
  for (const bool ok : {true, false})
    for (const Aenderung& fall : faelle) {
      // OK after a double click on the element, Abbruch after its popup.
      SCOPED_TRACE(std::string(fall.name) + (ok ? ", double click, OK" : ", popup, Abbruch"));
      const TPunkt innen{90, 70};
      // Clears the script each round so that an answer queued by one case never reaches another
      // case's colour dialog.
      CommonDialogScript::clear();
      // This round's only element, so index 0 always reaches it.
      Element(etRechteck, {40, 40}, {140, 100}, "R", kGelb);
      Oeffnen(
          0,
          [&](Teigenschaftenform& d) {
            TDarstellungsseite& s = Seite(d);
            fall.tun(s);
            fall.pruefen(*An(*f, 0), s);
            if (ok) d.bok->click();
          },
          ok ? &innen : nullptr);
      // OK keeps the element as edited; Abbruch gives back every field.
      FelderPruefen(*An(*f, 0), ok ? fall.nachher : Felder{});
      if (!ok) {
        // After Abbruch the window draws the restored rectangle again: a black edge and a yellow
        // inside.
        EXPECT_EQ(Pixel(40, 70), FarbeSchwarz);
        EXPECT_EQ(Pixel(90, 70), kGelb);
      }
      f->Elemente().AlleFreigeben();
    }
}

}  // namespace
}  // namespace qubra
