// The page "Bitmap" on the real dialog (offscreen) over a real output window: the pages of the
// kind, choosing a picture by a click, the mirror toggles, a damaged picture number and the
// double click that confirms.
#include "qubra/dialogs/bitmapseite.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <functional>

#include "qubra/elements/bildelemente.h"
#include "qubra/elements/bitmapbilder.h"
#include "qubra/elements/elementarten.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/editierfixture.h"

namespace qubra {
namespace {

class Bitmapseite : public ::qubtest::Editierfixture {
 protected:
  void SetUp() override {
    Editierfixture::SetUp();
    TEigenschaftenteile teile;
    BitmapseiteEintragen(teile);
    EigenschaftenformAnlegen(*form, teile);
    f = Fenster();
    auto e = ElementErzeugen(etBitmap, {40, 40}, {80, 80}, FarbeSchwarz, FarbeWeiss, false, f);
    e->Name = "B";
    bild = static_cast<TBitmapElement*>(e.release());
    f->Elemente().Hinzufuegen(bild);
  }
  void TearDown() override {
    Editierfixture::TearDown();
    EXPECT_EQ(eigenschaftenform, nullptr);
  }

  // Opens the element's dialog, runs `bedienen` on its page and ends with OK unless it ended the
  // dialog itself; reads the element back, since anything but OK puts the backup in its place.
  void Oeffnen(const std::function<void(Teigenschaftenform&, TBitmapseite&)>& bedienen) {
    const int index = f->Elemente().IndexVon(bild);
    qubtest::EigenschaftenBedienen(*f, *bild, 0, [&](Teigenschaftenform& dlg) {
      auto* seite = dynamic_cast<TBitmapseite*>(dlg.Teil(sBitmap));
      ASSERT_NE(seite, nullptr);
      bedienen(dlg, *seite);
      if (dlg.isVisible()) dlg.bok->click();
    });
    bild = static_cast<TBitmapElement*>(An(*f, index));
  }

  static void Klick(TBitmapseite& s, int x, int y) {
    QTest::mouseClick(s.pBitmapBilder, Qt::LeftButton, {}, QPoint(x, y));
  }

  Tgedit* f = nullptr;
  TBitmapElement* bild = nullptr;
};

TEST_F(Bitmapseite, SeitenDerArt) {
  Oeffnen([&](Teigenschaftenform& dlg, TBitmapseite& s) {
    EXPECT_TRUE(dlg.SeiteSichtbar(sP1));
    EXPECT_TRUE(dlg.SeiteSichtbar(sBitmap));
    EXPECT_FALSE(dlg.SeiteSichtbar(sDarstellung));
    EXPECT_EQ(dlg.pceigenschaften->currentWidget(), dlg.Seite(sBitmap));
    EXPECT_EQ(dlg.pceigenschaften->size(), QSize(489, 462));
    EXPECT_EQ(s.Raster.GewaehltesBild, 1);
    EXPECT_EQ(s.pBitmapBilder->Bildpunkte().pixel(1, 1) & 0xFFFFFF, 0xC0C0C0u);
  });
}

// What the user does on the page, from a stored picture and mirroring, and what the element
// then holds.
TEST_F(Bitmapseite, Waehlen) {
  struct Fall {
    const char* fall;
    std::int32_t nummer;
    bool h, v;  // stored mirroring
    int x, y;   // the click, or a toggle pressed when x < 0 (-1 horizontal, -2 vertical)
    std::int32_t nummerDanach;
    bool hDanach, vDanach;
  };
  const Fall faelle[] = {
      {"Zeile 2 Spalte 3", 1, false, false, 200, 100, 9, false, false},
      {"anderes Bild gibt beide Schalter frei", 3, true, true, 400, 300, 24, false, false},
      {"dieselbe Zelle aendert nichts", 9, true, false, 160, 80, 9, true, false},
      {"erste Pixelzeile aendert nichts", 9, true, true, 200, 0, 9, true, true},
      {"horizontal spiegeln", 17, false, false, -1, 0, 17, true, false},
      {"vertikal zuruecknehmen", 17, true, true, -2, 0, 17, true, false},
      // A damaged file: no cell, and nothing written until the user chooses.
      {"Nummer 0, Schalter", 0, false, false, -1, 0, 0, false, false},
      {"Nummer 31, Schalter", 31, false, false, -2, 0, 31, false, false},
      {"Nummer 31, dann gewaehlt", 31, true, true, 20, 20, 1, false, false},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    bild->Bildnummer = fall.nummer;
    bild->HorizontalGespiegelt = fall.h;
    bild->VertikalGespiegelt = fall.v;
    bild->BildLaden();
    // The window's drawing of a number outside the table is a range error of its own; hidden,
    // the element is not drawn.
    bild->Sichtbar = fall.nummer >= 1 && fall.nummer <= 30;
    Oeffnen([&](Teigenschaftenform&, TBitmapseite& s) {
      EXPECT_EQ(s.bBitmapHorizontalGespiegelt->isChecked(), fall.h);
      EXPECT_EQ(s.bBitmapVertikalGespiegelt->isChecked(), fall.v);
      if (fall.x == -1) s.bBitmapHorizontalGespiegelt->click();
      if (fall.x == -2) s.bBitmapVertikalGespiegelt->click();
      // Written at once, while the dialog is still open; a choice sets the toggles too.
      if (fall.x >= 0) {
        Klick(s, fall.x, fall.y);
        EXPECT_EQ(s.bBitmapHorizontalGespiegelt->isChecked(), fall.hDanach);
        EXPECT_EQ(s.bBitmapVertikalGespiegelt->isChecked(), fall.vDanach);
      }
      EXPECT_EQ(bild->Bildnummer, fall.nummerDanach);
    });
    EXPECT_EQ(bild->Bildnummer, fall.nummerDanach);
    EXPECT_EQ(bild->HorizontalGespiegelt, fall.hDanach);
    EXPECT_EQ(bild->VertikalGespiegelt, fall.vDanach);
    const auto [breite, hoehe] = TBitmapElement::Bildgroesse(fall.nummerDanach);
    EXPECT_EQ(bild->Bildbreite, breite);
    EXPECT_EQ(bild->Bildhoehe, hoehe);
  }
}

// The chosen picture is drawn in the window, mirrored as the toggles say.
TEST_F(Bitmapseite, ElementZeichnetDasBild) {
  Oeffnen([&](Teigenschaftenform&, TBitmapseite& s) {
    Klick(s, 200, 100);
    s.bBitmapHorizontalGespiegelt->click();
  });
  TBitmapElement vergleich({0, 0}, {0, 0}, FarbeSchwarz, FarbeWeiss, false, nullptr);
  vergleich.Bildnummer = 9;
  vergleich.HorizontalGespiegelt = 1;
  vergleich.BildLaden();
  EXPECT_EQ(bild->Bild().image(), vergleich.Bild().image());
}

// A double click confirms: the dialog ends with OK and the element stays as chosen.
TEST_F(Bitmapseite, DoppelklickIstOK) {
  TAnimationselement* vorher = bild;
  Oeffnen([&](Teigenschaftenform& dlg, TBitmapseite& s) {
    Klick(s, 200, 100);
    QTest::mouseDClick(s.pBitmapBilder, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), TEigenschaftendialog::ErgebnisOK);
  });
  EXPECT_EQ(bild, vorher);
  EXPECT_EQ(bild->Bildnummer, 9);
}

}  // namespace
}  // namespace qubra
