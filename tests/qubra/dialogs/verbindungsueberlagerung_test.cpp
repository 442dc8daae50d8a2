// The overlay of the open properties dialog, read from the output window's pixels: which points
// are marked and highlighted, the diamond at a referenced point, the names, the frame colours of
// an axis's in-window, and nothing left once the dialog is closed.
#include "qubra/dialogs/verbindungsueberlagerung.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/elements/punktverbindung.h"
#include "tests/qubra/dialogs/verbindungsfixture.h"

namespace qubra {
namespace {

using qubtest::Waehlen;

const TFarbe Aqua = RGBFarbe(0, 255, 255), Blau = RGBFarbe(0, 0, 255), Gruen = RGBFarbe(0, 255, 0);

class Verbindungsueberlagerung : public qubtest::Verbindungsfixture {
 protected:
  // The whole picture as the next paint leaves it.
  void Neuzeichnen() {
    f->Ablauf().NeuZeichnen();
    f->updateWindow();
  }
  bool Enthaelt(int links, int oben, int rechts, int unten, TFarbe farbe) const {
    for (int y = oben; y < unten; ++y)
      for (int x = links; x < rechts; ++x)
        if (f->pixel(x, y) == farbe) return true;
    return false;
  }
  // A highlighted marker lies on a red field; a marker's label stands 15 pixels above its point.
  bool Hervorgehoben(TPunkt p) const { return f->pixel(p.x - 4, p.y) == FarbeRot; }
  bool Beschriftet(TPunkt p) const { return Enthaelt(p.x, p.y - 15, p.x + 30, p.y - 1, Aqua); }
  // Some element name above M.
  bool NameVonM() const { return Enthaelt(90, 135, 131, 150, Gruen); }
  // The interior of the bar display's left frame bar.
  TFarbe Rahmen() const { return f->pixel(198, 145); }

  void NachDemSchliessen();

  // Opens element `i` on the page of point `punkt`, deselected so that only the overlay marks.
  void Ueberlagert(int i, int punkt, const std::function<void(Teigenschaftenform&)>& bedienen) {
    Oeffnen(i, punkt, [&](Teigenschaftenform& dlg) {
      El(i)->Ausgewaehlt = 0;
      bedienen(dlg);
    });
  }
};

TEST_F(Verbindungsueberlagerung, Randfaelle) {
  const TPunkt lP1{40, 40}, lP2{140, 100};
  struct Fall {
    const char* fall;
    int element;
    int punkt;
    std::function<void(Teigenschaftenform&)> bedienen;
  };
  const Fall faelle[] = {
      {"Darstellung: schlichte Marken", L, 0,
       [&](Teigenschaftenform& dlg) {
         ASSERT_EQ(dlg.pceigenschaften->currentWidget(), dlg.Seite(sDarstellung));
         Neuzeichnen();
         EXPECT_TRUE(Beschriftet(lP1));
         EXPECT_TRUE(Beschriftet(lP2));
         EXPECT_FALSE(Hervorgehoben(lP1));
         EXPECT_FALSE(Hervorgehoben(lP2));
       }},
      {"Seite P2 hebt P2 hervor", L, 2,
       [&](Teigenschaftenform&) {
         Neuzeichnen();
         EXPECT_FALSE(Hervorgehoben(lP1));
         EXPECT_TRUE(Hervorgehoben(lP2));
       }},
      {"Nachlaeufer des Reihenvektor-Codes 1", L, 1,
       [&](Teigenschaftenform& dlg) {
         dlg.frP1->bnachlaeufer->click();
         Waehlen(dlg.frP1->cNachlaeuferElement, QStringLiteral("R"));
         Waehlen(dlg.frP1->cNachlaeuferPunkt, QStringLiteral("P3"));
         ASSERT_EQ(El(L)->VerbindungP1->BezugPunkt, 1);
         Neuzeichnen();
         EXPECT_TRUE(Hervorgehoben(lP1));
         EXPECT_TRUE(Hervorgehoben(Rv()->P2));
         EXPECT_TRUE(Beschriftet(Rv()->P2));
         EXPECT_FALSE(Hervorgehoben(Rv()->P3));
         // The dotted red line runs from P1 towards the target.
         EXPECT_TRUE(Enthaelt(45, 45, 430, 185, FarbeRot));
         EXPECT_EQ(El(L)->P1Gewaehlt, 0);
       }},
      {"relativer Nullpunkt am Graphenfenster: keine Raute", L, 1,
       [&](Teigenschaftenform& dlg) {
         dlg.frP1->babsolut->click();
         TPunktverbindung& v = *El(L)->VerbindungP1;
         v.AutoNullpunkt = 0;
         v.BezugIndex = G;
         v.BezugPunkt = 1;
         Neuzeichnen();
         EXPECT_TRUE(Hervorgehoben(lP1));
         EXPECT_FALSE(Hervorgehoben({320, 100}));
         EXPECT_FALSE(Hervorgehoben({200, 20}));
       }},
      {"relativer Nullpunkt an M: Raute", L, 1,
       [&](Teigenschaftenform& dlg) {
         dlg.frP1->babsolut->click();
         TPunktverbindung& v = *El(L)->VerbindungP1;
         v.AutoNullpunkt = 0;
         v.BezugIndex = M;
         v.BezugPunkt = 1;
         Neuzeichnen();
         EXPECT_TRUE(Hervorgehoben({160, 180}));
       }},
      {"Balken fuer x und y: aqua", L, 1,
       [&](Teigenschaftenform& dlg) {
         f->Ablauf().BezugsGraphX = G;
         f->Ablauf().BezugsGraphY = -1;
         TfrPunktverbindung& r = *dlg.frP1;
         r.babsolut->click();
         Waehlen(r.cAbsolutX, QStringLiteral("v"));
         Waehlen(r.cAbsolutXIn, QStringLiteral("B"));
         Waehlen(r.cAbsolutY, QStringLiteral("v"));
         Waehlen(r.cAbsolutYIn, QStringLiteral("B"));
         Neuzeichnen();
         EXPECT_EQ(Rahmen(), Aqua);
         // The window's own choice is what it was.
         EXPECT_EQ(f->Ablauf().BezugsGraphX, G);
         EXPECT_EQ(f->Ablauf().BezugsGraphY, -1);
       }},
      {"Balken nur fuer x: blau", L, 1,
       [&](Teigenschaftenform& dlg) {
         f->Ablauf().BezugsGraphX = -1;
         f->Ablauf().BezugsGraphY = B;
         TfrPunktverbindung& r = *dlg.frP1;
         r.babsolut->click();
         Waehlen(r.cAbsolutX, QStringLiteral("v"));
         Waehlen(r.cAbsolutXIn, QStringLiteral("B"));
         Neuzeichnen();
         EXPECT_EQ(Rahmen(), Blau);
         EXPECT_EQ(f->Ablauf().BezugsGraphX, -1);
         EXPECT_EQ(f->Ablauf().BezugsGraphY, B);
       }},
      {"Text: nur P1", T, 1,
       [&](Teigenschaftenform& dlg) {
         Neuzeichnen();
         EXPECT_TRUE(Hervorgehoben({20, 200}));
         EXPECT_FALSE(Beschriftet(El(T)->P2));
         dlg.pceigenschaften->setCurrentWidget(dlg.Seite(sText));
         Neuzeichnen();
         EXPECT_TRUE(Beschriftet({20, 200}));
         EXPECT_FALSE(Hervorgehoben({20, 200}));
         EXPECT_FALSE(Beschriftet(El(T)->P2));
       }},
      {"Namen auf Wunsch", L, 1,
       [&](Teigenschaftenform& dlg) {
         TfrPunktverbindung& r = *dlg.frP1;
         r.bnachlaeufer->click();
         EXPECT_FALSE(NameVonM());
         r.bNachlaeuferElementnamenZeigen->click();
         f->updateWindow();
         EXPECT_TRUE(NameVonM());
         r.bNachlaeuferElementnamenZeigen->click();
         f->updateWindow();
         EXPECT_FALSE(NameVonM());
         r.babsolut->click();
         r.bAbsolutElementnamenZeigen->click();
         f->updateWindow();
         EXPECT_TRUE(NameVonM());
       }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    for (int i = 0; i < f->Elemente().Anzahl(); ++i) {
      El(i)->VerbindungP1->Art = vaFixiert;
      El(i)->VerbindungP2->Art = vaFixiert;
    }
    Ueberlagert(fall.element, fall.punkt, fall.bedienen);
  }
}

// Bindings from files that name no element or a point the element lacks: no marker, no line, no
// fault (the address sanitizer build runs this too).
TEST_F(Verbindungsueberlagerung, BezugOhneTreffer) {
  const struct {
    const char* fall;
    std::uint8_t art;
    std::int16_t index;
    std::uint8_t punkt;
  } faelle[] = {
      {"Nachlaeufer, Punkt 2 einer Linie", vaNachlaeufer, M, 2},
      {"Nachlaeufer, Index 999", vaNachlaeufer, 999, 0},
      {"Nachlaeufer, Index -1", vaNachlaeufer, -1, 0},
      {"relativer Nullpunkt, Punkt 2 einer Linie", vaAbsolut, M, 2},
      {"relativer Nullpunkt, Index 999", vaAbsolut, 999, 1},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.fall);
    Ueberlagert(L, 1, [&](Teigenschaftenform&) {
      TPunktverbindung& v = *El(L)->VerbindungP1;
      v.Art = fall.art;
      v.AutoNullpunkt = 0;
      v.BezugIndex = fall.index;
      v.BezugPunkt = fall.punkt;
      Neuzeichnen();
      EXPECT_TRUE(Hervorgehoben({40, 40}));
      // Nothing red beyond L's own marker.
      EXPECT_FALSE(Enthaelt(50, 110, 500, 260, FarbeRot));
    });
  }
}

// Once the dialog is closed, the next paint shows no overlay.
void Verbindungsueberlagerung::NachDemSchliessen() {
  Ueberlagert(L, 1, [&](Teigenschaftenform& dlg) {
    TfrPunktverbindung& r = *dlg.frP1;
    r.bnachlaeufer->click();
    Waehlen(r.cNachlaeuferElement, QStringLiteral("M"));
    Waehlen(r.cNachlaeuferPunkt, QStringLiteral("P2"));
    r.bNachlaeuferElementnamenZeigen->click();
    Neuzeichnen();
    ASSERT_TRUE(Hervorgehoben({160, 180}));
    ASSERT_TRUE(NameVonM());
    dlg.bok->click();
  });
  f->updateWindow();
  EXPECT_FALSE(Hervorgehoben({160, 180}));
  EXPECT_FALSE(NameVonM());
  Neuzeichnen();
  EXPECT_FALSE(Hervorgehoben({160, 180}));
  EXPECT_FALSE(NameVonM());
}

TEST_F(Verbindungsueberlagerung, NachDemSchliessenGepuffert) { NachDemSchliessen(); }

class VerbindungsueberlagerungDirekt : public Verbindungsueberlagerung {
 protected:
  bool gepuffert() const override { return false; }
};

TEST_F(VerbindungsueberlagerungDirekt, NachDemSchliessen) { NachDemSchliessen(); }

// Another output window that paints while the dialog is open draws no overlay.
TEST_F(Verbindungsueberlagerung, NurImFensterDesElements) {
  qubra::Tgedit* anderes = Fenster(true);
  Ueberlagert(L, 1, [&](Teigenschaftenform&) {
    anderes->Ablauf().NeuZeichnen();
    anderes->updateWindow();
    EXPECT_NE(anderes->pixel(36, 40), FarbeRot);
    Neuzeichnen();
    EXPECT_EQ(f->pixel(36, 40), FarbeRot);
  });
}

}  // namespace
}  // namespace qubra
