// The user's road to a clock: its hand bound to t on the page "P2/Uhr", OK, the project saved
// and read back, and a real core program run: the hand follows t, a quarter turn for a quarter
// of the full turn.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/pfeilseiten.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/output/gedit.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

// The face around (200, 150) with the hand 50 pixels long, up at the start.
constexpr TPunkt Mitte{200, 150};

// An output window that notes the end of its first element's hand after each step.
class Zeigermitschrift : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    enden.push_back(Elemente().ElementAls<TAnimationselement>(0)->P2);
  }
  std::vector<TPunkt> enden;
};

class UhrseiteLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    DialogeAnbinden(*form_);
  }
};

TEST_F(UhrseiteLauf, ZeigerFolgtTNachDemSpeichern) {
  const qubtest::Zeilen programm = {"for i = 0 to 15 do", "begin", "  t = i", "  Ausgabe(t)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("t", "", "0", "20", "", "0", "20", "0")}));
  Tgedit* f = Ausgabefenster();
  auto* uhr = new TUhr(Mitte, {Mitte.x, Mitte.y - 50}, FarbeBlau, FarbeWeiss, false, f);
  uhr->Name = "U";
  f->Elemente().Hinzufuegen(uhr);

  qubtest::EigenschaftenBedienen(*f, *uhr, 0, [](Teigenschaftenform& d) {
    d.pceigenschaften->setCurrentWidget(d.Seite(sUhr));
    auto& s = *dynamic_cast<TUhrseite*>(d.Teil(sUhr));
    EXPECT_EQ(s.eUhrVollkreis->text(), QStringLiteral("60.000"));
    qubtest::Waehlen(s.cUhrGekoppeltAn, QStringLiteral("t"));
    ASSERT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });
  EXPECT_EQ(uhr->VerbindungP2->XVariable, "t");

  auto* g = UeberProjektdateiNeuGelesen("uhr.prj");
  ASSERT_NE(g, nullptr);
  auto* gelesen = g->Elemente().ElementAls<TUhr>(0);
  ASSERT_NE(gelesen, nullptr);
  EXPECT_EQ(gelesen->VerbindungP2->Art, vaAbsolut);
  EXPECT_EQ(gelesen->VerbindungP2->XVariable, "t");
  EXPECT_EQ(gelesen->VerbindungP2->XFaktor.toDouble(), 60.0);

  // The project opens in run mode and is started at once. The clock as read runs in a window
  // that notes its hand after every step.
  ASSERT_FALSE(Editiermodus);
  auto* m = Ausgabefenster<Zeigermitschrift>();
  g->Elemente().Herausnehmen(gelesen);
  gelesen->Fenster = m;
  m->Elemente().Hinzufuegen(gelesen);

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  // One step per value of t; after t = 15, a quarter of the full turn of 60, the hand points
  // right.
  ASSERT_EQ(m->enden.size(), 16u);
  for (int t = 0; t < 16; ++t) {
    SCOPED_TRACE(t);
    const double w = 2 * std::numbers::pi * t / 60;
    EXPECT_EQ(m->enden[t].x, Mitte.x + KoordinateRunden(std::sin(w) * 50));
    EXPECT_EQ(m->enden[t].y, Mitte.y + KoordinateRunden(-std::cos(w) * 50));
  }
  EXPECT_EQ(m->enden.back().x, Mitte.x + 50);
  EXPECT_EQ(m->enden.back().y, Mitte.y);
}

}  // namespace
}  // namespace qubra
