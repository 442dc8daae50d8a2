// The graph properties dialog around a real core program's run: a graph made with "Neues
// &Graphenfenster", given one assignment in the dialog and confirmed, plots the run in its colour;
// after the run OK resizes and replots it, autoscales its marked axes and rows, and an open
// range-limits window keeps what the user typed into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "platform/gdi/devicecontext.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/feigengraph.h"
#include "qubra/elements/elementarten.h"
#include "qubra/output/autoscalecheckbox.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/zelleneditor.h"

namespace qubra {
namespace {

class GrapheneigenschaftenLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
    FarbdialogAnlegen(*form_);
    GrapheneigenschaftenAnbinden(*form_);
  }
  // A new graph through "Neues &Graphenfenster", plotting s over t in red.
  TGraphenfenster* RoterGraph(Tgedit* f) {
    f->NeuesInstrument(etGraphenfenster);
    auto* g = dynamic_cast<TGraphenfenster*>(f->AktuellesElement());
    Tgrapheneigenschaftenform& d = *Grapheneigenschaftenform(*form_);
    EXPECT_TRUE(d.isVisible());
    d.bneu->click();
    d.cx->setCurrentIndex(d.cx->findText(QStringLiteral("t")));
    d.cy->setCurrentIndex(d.cy->findText(QStringLiteral("s")));
    d.cfarbe->setCurrentIndex(3);
    emit d.cfarbe->activated(3);
    d.bok->click();
    EXPECT_FALSE(d.isVisible());
    return g;
  }
  // Red pixels of the graph with nothing selected.
  static int Rot(Tgedit& f, const TGraphenfenster& g) {
    f.Ablauf().AuswahlAufheben();
    f.Ablauf().NeuZeichnen();
    return Pixel(f, g, PalettenFarbe(3));
  }
  // The run files of s = t² / 40 over 20 steps: the upper bounds of t and s and both rows'
  // autoscale flag.
  static bool Falllauf(const char* tBis, const char* sBis, const char* automatisch) {
    return qubtest::LaufdateienSchreiben(
        {"t = 0", "for i = 1 to 20 do", "begin", "  t = t + 1", "  s = t * t / 40",
         "  Ausgabe(t, s)", "end"},
        {qubtest::datZeile("t", "", "0", tBis, "", "0", tBis, automatisch),
         qubtest::datZeile("s", "", "0", sBis, "", "0", sBis, automatisch)});
  }
  // Pixels of the colour inside the graph's rectangle of the window's picture.
  static int Pixel(Tgedit& f, const TGraphenfenster& g, TFarbe farbe) {
    const QImage& bild = f.Ablauf().Arbeitsbitmap;
    int n = 0;
    for (int y = g.P1.y; y <= g.P2.y && y < bild.height(); ++y)
      for (int x = g.P1.x; x <= g.P2.x && x < bild.width(); ++x)
        if (platform::gdi::fromQRgb(bild.pixel(x, y)) == farbe) ++n;
    return n;
  }
};

TEST_F(GrapheneigenschaftenLauf, NeuerGraphZeichnetDenLauf) {
  ASSERT_TRUE(Falllauf("20", "10", "0"));
  Tgedit* f = Ausgabefenster();
  TGraphenfenster* g = RoterGraph(f);
  ASSERT_NE(g, nullptr);
  ASSERT_FALSE(Grapheneigenschaftenform(*form_)->isVisible());
  ASSERT_EQ(g->Zuweisungen[1].Aktiv, 1);
  // Without marks, red are the axis names alone.
  const int vorher = Rot(*f, *g);

  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog();
  ASSERT_TRUE(platform::ui::Script::boxes().empty())
      << platform::ui::Script::boxes()[0].text.toStdString();
  EXPECT_GT(Pixel(*f, *g, PalettenFarbe(3)), vorher + 20) << vorher;
}

TEST_F(GrapheneigenschaftenLauf, OkNachDemLaufSkaliertUndBehaeltDasBereichsfenster) {
  // Both rows autoscaled: the axes are noted for autoscaling when the dialog shows.
  ASSERT_TRUE(Falllauf("5", "5", "1"));
  Tgedit* f = Ausgabefenster();
  TGraphenfenster* g = RoterGraph(f);
  ASSERT_NE(g, nullptr);
  const int ohneKurve = Rot(*f, *g);
  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog();
  ASSERT_TRUE(platform::ui::Script::boxes().empty())
      << platform::ui::Script::boxes()[0].text.toStdString();

  f->AktuellesElementSetzen(g);
  f->pmEigenschaftenClick();
  Tgrapheneigenschaftenform& d = *Grapheneigenschaftenform(*form_);
  ASSERT_TRUE(d.isVisible());
  ASSERT_EQ(g->AutoskalierenX, 1);
  ASSERT_EQ(g->AutoskalierenY, 1);
  d.ebreite->setValue(250);
  d.ehoehe->setValue(150);
  // In the range window the user switches s's autoscaling off and names t.
  d.bbereichsgrenzen->click();
  Tbereichsgrenzen* b = BereichsgrenzenfensterVon(*form_);
  ASSERT_TRUE(b);
  QTest::mouseClick(b->Autoskalierung[2], Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_FALSE(b->Autoskalierung[2]->AutoScale());
  QApplication::processEvents();
  QLineEdit* e = qubtest::zellenEditor(b->sggrenzen, 0, 5);
  ASSERT_TRUE(e);
  QTest::keyClicks(e, "Zeit");

  d.bok->click();
  QApplication::processEvents();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(BereichsgrenzenfensterVon(*form_), nullptr);
  EXPECT_TRUE(platform::ui::Script::boxes().empty())
      << platform::ui::Script::boxes()[0].text.toStdString();
  EXPECT_EQ(g->P2.x - g->P1.x, 249);
  EXPECT_EQ(g->P2.y - g->P1.y, 149);
  // The axes span what the run measured (t 1..20, s up to 10).
  const TGraphenzuweisung& z = g->Zuweisungen[1];
  EXPECT_LE(z.XMin, 1);
  EXPECT_GE(z.XMax, 20);
  EXPECT_LT(z.XMax, 40);
  EXPECT_GE(z.YMax, 10);
  EXPECT_LT(z.YMax, 20);
  // Replotted in the new size.
  EXPECT_GT(Rot(*f, *g), ohneKurve + 20) << ohneKurve;
  // temp.dat has the typed label and the dialog's mark, the row autoscaled to the run.
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  EXPECT_EQ(gitter.Zelle(5, 1), "Zeit");
  EXPECT_TRUE(FlagAutoScale(liste.Flags[2]));
  EXPECT_NE(gitter.Zelle(4, 2), "5");
}

}  // namespace
}  // namespace qubra
