// The user's road to an absolute binding: a line drawn with the mouse, its P2 bound to x with
// factor 2 in the properties dialog, and a real core program whose steps move the line's end as
// the range limits and the factor scale x.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <QTimer>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/frpunktverbindung.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/dialogs/dialogbedienung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

// An output window that notes, after each step, x as the step bound it and where the first
// element's P2 went.
class Mitschrift : public Tgedit {
 public:
  using Tgedit::Tgedit;
  struct TSchritt {
    double x;
    TPunkt p2;
  };
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    const auto* e = Elemente().ElementAls<TAnimationselement>(0);
    const std::uint8_t* wert = e->VerbindungP2->XWertZeiger;
    schritte.push_back({wert ? platform::Real48::fromBytes(wert).toDouble() : NAN, e->P2});
  }
  std::vector<TSchritt> schritte;
};

class VerbindungsseiteLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    DialogeAnbinden(*form_);
  }
};

TEST_F(VerbindungsseiteLauf, GezeichneteLinieFolgtX) {
  const qubtest::Zeilen programm = {"for i = 0 to 10 do", "begin", "  x = i", "  Ausgabe(x)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("x", "", "0", "20", "", "0", "20", "0")}));
  auto* f = Ausgabefenster<Mitschrift>();

  f->Maus().Werkzeug = etLinie;
  {
    qubtest::Dialogbedienung bedienung([](Teigenschaftenform& d) {
      d.pceigenschaften->setCurrentWidget(d.Seite(sP2));
      TfrPunktverbindung& r = *d.frP2;
      r.babsolut->click();
      qubtest::Waehlen(r.cAbsolutX, QStringLiteral("x"));
      r.eAbsolutFaktorX->selectAll();
      QTest::keyClicks(r.eAbsolutFaktorX, QStringLiteral("2"));
      ASSERT_TRUE(d.bok->isEnabled());
      d.bok->click();
    });
    QTest::mousePress(f, Qt::LeftButton, {}, {100, 200});
    QTest::mouseMove(f, {150, 200});
    QTest::mouseMove(f, {200, 200});
    QTest::mouseRelease(f, Qt::LeftButton, {}, {200, 200});
    ASSERT_TRUE(bedienung.gelaufen());
  }
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  auto* linie = f->Elemente().ElementAls<TAnimationselement>(0);
  ASSERT_EQ(linie->Typ, etLinie);
  const TPunktverbindung& v = *linie->VerbindungP2;
  EXPECT_EQ(v.Art, vaAbsolut);
  EXPECT_EQ(v.XVariable, "x");
  EXPECT_EQ(v.XFaktor.toDouble(), 2.0);
  EXPECT_EQ(v.XSkalierung, saBereichsgrenzen);
  EXPECT_EQ(linie->VerbindungP1->Art, vaFixiert);
  EXPECT_EQ(linie->ImBildhintergrund, 0);

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  // The range 0 to 20 spans 372 pixels, times the factor 2; x = 0 lies 46 pixels in. The y of
  // the drawn end stays.
  std::set<double> gesehen;
  for (const Mitschrift::TSchritt& s : f->schritte) {
    SCOPED_TRACE(s.x);
    gesehen.insert(s.x);
    EXPECT_EQ(s.p2.x, std::lround(46 + 2 * 372.0 / 20 * s.x));
    EXPECT_EQ(s.p2.y, 200);
  }
  EXPECT_EQ(gesehen, (std::set<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The last step drew the line out to x = 10: 418 pixels.
  ASSERT_FALSE(f->schritte.empty());
  EXPECT_EQ(f->schritte.back().p2.x, 418);
  EXPECT_EQ(f->pixel(400, 200), linie->Linienfarbe);
  EXPECT_NE(f->pixel(400, 210), linie->Linienfarbe);
}

// A line's end bound "in" a bar display through the dialog moves on the bar's scale: 280 pixels
// for the range 0 to 20.
TEST_F(VerbindungsseiteLauf, LinieImBalkenFolgtSeinerSkala) {
  const qubtest::Zeilen programm = {"for i = 0 to 10 do", "begin", "  x = i", "  Ausgabe(x)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("x", "", "0", "20", "", "0", "20", "0")}));
  AusgabeverzeichnisLaden();
  auto* f = Ausgabefenster<Mitschrift>();
  TAnimationselement* linie =
      new TLinie({100, 200}, {200, 200}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(linie);
  auto* balken = new TBalkendarstellung({50, 250}, {350, 320}, FarbeSchwarz, FarbeWeiss, false, f);
  balken->Name = "B";
  balken->Variable = balken->VariablenText = "x";
  f->Elemente().Hinzufuegen(balken);
  qubtest::EigenschaftenBedienen(*f, *linie, 2, [](Teigenschaftenform& d) {
    d.pceigenschaften->setCurrentWidget(d.Seite(sP2));
    TfrPunktverbindung& r = *d.frP2;
    r.babsolut->click();
    qubtest::Waehlen(r.cAbsolutX, QStringLiteral("x"));
    qubtest::Waehlen(r.cAbsolutXIn, QStringLiteral("B"));
    ASSERT_TRUE(d.bok->isEnabled());
    d.bok->click();
  });
  linie = f->Elemente().ElementAls<TAnimationselement>(0);
  ASSERT_EQ(linie->Typ, etLinie);
  const TPunktverbindung& v = *linie->VerbindungP2;
  EXPECT_EQ(v.Art, vaAbsolut);
  EXPECT_EQ(v.XSkalierung, saInBalken);
  EXPECT_TRUE(platform::ui::Script::boxes().empty());

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  ASSERT_EQ(f->schritte.size(), 11u);
  const std::int32_t x0 = f->schritte.front().p2.x;
  for (const Mitschrift::TSchritt& s : f->schritte) {
    SCOPED_TRACE(s.x);
    EXPECT_EQ(s.p2.x, x0 + std::lround(14 * s.x));
    EXPECT_EQ(s.p2.y, 200);
  }
  EXPECT_EQ(f->schritte.back().p2.x, x0 + 140);
}

// An output window that notes, after each step, where its first element's P2 and its second
// element's P1 are.
class Folgemitschrift : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    schritte.push_back({Elemente().ElementAls<TAnimationselement>(0)->P2,
                        Elemente().ElementAls<TAnimationselement>(1)->P1});
  }
  struct TSchritt {
    TPunkt ziel, folger;
  };
  std::vector<TSchritt> schritte;
};

// The user's road to a follower: line M's P2 bound to x, line L's P1 made a follower with
// "Punkt wählen" and two clicks on M in the window; a core program moves M and L follows.
TEST_F(VerbindungsseiteLauf, NachlaeuferFolgtGewaehltemPunkt) {
  const qubtest::Zeilen programm = {"for i = 0 to 10 do", "begin", "  x = i", "  Ausgabe(x)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("x", "", "0", "20", "", "0", "20", "0")}));
  auto* f = Ausgabefenster<Folgemitschrift>();
  const auto linie = [f](TPunkt p1, TPunkt p2, const char* name) {
    auto e = ElementErzeugen(etLinie, p1, p2, FarbeSchwarz, FarbeWeiss, false, f);
    e->Name = name;
    TAnimationselement* roh = e.release();
    f->Elemente().Hinzufuegen(roh);
    return roh;
  };
  TAnimationselement* m = linie({100, 100}, {200, 160}, "M");
  TAnimationselement* l = linie({40, 220}, {90, 250}, "L");

  qubtest::EigenschaftenBedienen(*f, *m, 2, [](Teigenschaftenform& d) {
    d.frP2->babsolut->click();
    qubtest::Waehlen(d.frP2->cAbsolutX, QStringLiteral("x"));
    d.bok->click();
  });
  m = f->Elemente().ElementAls<TAnimationselement>(0);
  ASSERT_EQ(m->VerbindungP2->XVariable, "x");

  bool geklickt = false;
  QTimer fensterwahl;
  fensterwahl.setInterval(0);
  QObject::connect(&fensterwahl, &QTimer::timeout, &fensterwahl, [&] {
    const auto* d = dynamic_cast<const Teigenschaftenform*>(eigenschaftenform);
    if (form_->Auswahlmodus != amNachlaeuferziel || (d && d->isVisible())) return;
    fensterwahl.stop();
    // The first click selects M, the second picks its P2 handle.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(150, 130));
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(200, 160));
    geklickt = true;
  });
  std::unique_ptr<qubtest::Dialogbedienung> wieder;
  qubtest::EigenschaftenBedienen(*f, *l, 1, [&](Teigenschaftenform& d) {
    d.frP1->bnachlaeufer->click();
    wieder = std::make_unique<qubtest::Dialogbedienung>([](Teigenschaftenform& d2) {
      EXPECT_EQ(d2.frP1->cNachlaeuferElement->currentText(), QStringLiteral("M"));
      EXPECT_EQ(d2.frP1->cNachlaeuferPunkt->currentText(), QStringLiteral("P2"));
      d2.bok->click();
    });
    fensterwahl.start();
    d.frP1->bNachlaeuferWaehlen->click();
  });
  ASSERT_TRUE(geklickt);
  ASSERT_TRUE(wieder && wieder->gelaufen());
  l = f->Elemente().ElementAls<TAnimationselement>(1);
  ASSERT_EQ(l->VerbindungP1->Art, vaNachlaeufer);
  ASSERT_EQ(l->VerbindungP1->BezugIndex, 0);
  ASSERT_EQ(l->VerbindungP1->BezugPunkt, 1);

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;
  ASSERT_EQ(f->schritte.size(), 11u);
  // L's start keeps the offset it had from M's end when the run started.
  for (const Folgemitschrift::TSchritt& s : f->schritte)
    EXPECT_EQ(s.folger, (TPunkt{s.ziel.x - 160, s.ziel.y + 60}));
  // M's end moved with x.
  EXPECT_EQ(f->schritte.back().ziel.x, 46 + 186);
  EXPECT_NE(f->schritte.front().ziel.x, f->schritte.back().ziel.x);
}

}  // namespace
}  // namespace qubra
