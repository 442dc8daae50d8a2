// The graph properties dialog before a real core program's run: a graph made with "Neues
// &Graphenfenster", given one assignment in the dialog and confirmed, plots the run in its colour.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "platform/gdi/devicecontext.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/feigengraph.h"
#include "qubra/elements/elementarten.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"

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
  ASSERT_TRUE(
      qubtest::LaufdateienSchreiben({"t = 0", "for i = 1 to 20 do", "begin", "  t = t + 1",
                                     "  s = t * t / 40", "  Ausgabe(t, s)", "end"},
                                    {qubtest::datZeile("t", "", "0", "20", "", "0", "20", "0"),
                                     qubtest::datZeile("s", "", "0", "10", "", "0", "10", "0")}));
  Tgedit* f = Ausgabefenster();
  f->NeuesInstrument(etGraphenfenster);
  auto* g = dynamic_cast<TGraphenfenster*>(f->AktuellesElement());
  ASSERT_NE(g, nullptr);
  Tgrapheneigenschaftenform& d = *Grapheneigenschaftenform(*form_);
  ASSERT_TRUE(d.isVisible());
  d.bneu->click();
  d.cx->setCurrentIndex(d.cx->findText(QStringLiteral("t")));
  d.cy->setCurrentIndex(d.cy->findText(QStringLiteral("s")));
  d.cfarbe->setCurrentIndex(3);
  emit d.cfarbe->activated(3);
  d.bok->click();
  ASSERT_FALSE(d.isVisible());
  ASSERT_EQ(g->Zuweisungen[1].Aktiv, 1);
  // Without marks, red are the axis names alone.
  f->Ablauf().AuswahlAufheben();
  f->Ablauf().NeuZeichnen();
  const TFarbe rot = PalettenFarbe(3);
  const int vorher = Pixel(*f, *g, rot);

  form_->mstart_modellClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog();
  ASSERT_TRUE(platform::ui::Script::boxes().empty())
      << platform::ui::Script::boxes()[0].text.toStdString();
  EXPECT_GT(Pixel(*f, *g, rot), vorher + 20) << vorher;
}

}  // namespace
}  // namespace qubra
