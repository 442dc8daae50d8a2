// The user's road to a scale: a line's P2 bound to x on its P2 page, a scale bound to that point
// on its page "Skala", the project saved and read back, and a real core program run: the scale
// draws the ticks of the line's binding.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <string>
#include <vector>

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/dialogs/skalaseite.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/output/gedit.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

// The scale spans x 40 .. 440 with its axis at y 160.
constexpr int Skalenlinks = 40, Skalenrechts = 440, Achse = 160;

class SkalaseiteLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    DialogeAnbinden(*form_);
  }

  static TAnimationselement* Benannt(Tgedit& f, const std::string& name) {
    for (int i = 0; i < f.Elemente().Anzahl(); ++i)
      if (auto* e = f.Elemente().ElementAls<TAnimationselement>(i); e->Name == name) return e;
    return nullptr;
  }
};

TEST_F(SkalaseiteLauf, SkalaAmAbsolutenP2NachDemSpeichern) {
  const qubtest::Zeilen programm = {"for i = 0 to 10 do", "begin", "  x = i", "  Ausgabe(x)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("x", "", "0", "20", "", "0", "20", "0")}));
  Tgedit* f = Ausgabefenster();
  auto* linie = new TLinie({100, 100}, {200, 100}, FarbeBlau, FarbeWeiss, false, f);
  linie->Name = "L";
  f->Elemente().Hinzufuegen(linie);
  auto* skala = new TSkala({Skalenlinks, Achse - 20}, {Skalenrechts, Achse + 20}, FarbeSchwarz,
                           FarbeWeiss, false, f);
  skala->Name = "S";
  f->Elemente().Hinzufuegen(skala);

  qubtest::EigenschaftenBedienen(*f, *linie, 2, [](Teigenschaftenform& d) {
    d.pceigenschaften->setCurrentWidget(d.Seite(sP2));
    d.frP2->babsolut->click();
    qubtest::Waehlen(d.frP2->cAbsolutX, QStringLiteral("x"));
    ASSERT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });
  qubtest::EigenschaftenBedienen(*f, *skala, 0, [](Teigenschaftenform& d) {
    d.pceigenschaften->setCurrentWidget(d.Seite(sSkala));
    auto& s = *dynamic_cast<TSkalaseite*>(d.Teil(sSkala));
    qubtest::Waehlen(s.cSkalaReferenzName, QStringLiteral("L"));
    qubtest::Waehlen(s.cSkalaReferenzPunkt, QStringLiteral("P2"));
    ASSERT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });

  auto* g = UeberProjektdateiNeuGelesen("skala.prj");
  ASSERT_NE(g, nullptr);
  auto* gelesen = dynamic_cast<TSkala*>(Benannt(*g, "S"));
  ASSERT_NE(gelesen, nullptr);
  EXPECT_EQ(gelesen->Bezugsname, "L");
  EXPECT_EQ(gelesen->Bezugspunkt, 1);
  EXPECT_EQ(gelesen->KoordinateX, 1);
  EXPECT_EQ(gelesen->Unterteilung.toDouble(), 0.0);

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  // The line's x scale: 0 to 20 over 372 pixels, x = 0 lies 46 pixels in; one tick every
  // automatic step from there, within the scale's ends.
  const TPunktverbindung* v = gelesen->Bezugsverbindung();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v, Benannt(*g, "L")->VerbindungP2);
  const double skalierung = v->XSkala.toDouble();
  EXPECT_NEAR(skalierung, 18.6, 1e-9);
  const long double teilung = SkalenTeilung(skalierung, 0, XSkalenabstand);
  EXPECT_EQ(gelesen->Teilung, teilung);
  EXPECT_EQ(gelesen->Einheitentext, "");
  std::vector<int> erwartet;
  for (int k = -20; k <= 40; ++k) {
    const int x = KoordinateRunden(v->NullpunktX + k * teilung * skalierung);
    if (x > Skalenlinks && x < Skalenrechts) erwartet.push_back(x);
  }
  ASSERT_GE(erwartet.size(), 3u);
  std::vector<int> striche;
  for (int x = Skalenlinks + 1; x < Skalenrechts; ++x)
    if (platform::gdi::fromQRgb(g->Ablauf().Arbeitsbitmap.pixel(x, Achse - 3)) == FarbeSchwarz)
      striche.push_back(x);
  EXPECT_EQ(striche, erwartet);
}

}  // namespace
}  // namespace qubra
