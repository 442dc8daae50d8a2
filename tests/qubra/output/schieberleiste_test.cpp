// Slider controls on real output windows: clicks, the alignment across windows and the
// creation of missing sliders.
#include "qubra/output/schieberleiste.h"

#include <QTest>

#include <string>

#include "qubra/coreprogram/editorfenster.h"
#include "qubra/elements/schieber.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/instrumentdialoge.h"
#include "tests/qubra/output/geditfixture.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

int abgleiche = 0;

class Schieberleiste : public ::qubtest::Geditfixture {
 protected:
  void SetUp() override {
    Geditfixture::SetUp();
    abgleiche = 0;
    GeditErweiterungen.SchieberAbgleichen = [](TGeditAblauf& ziel, int quelle) {
      ++abgleiche;
      SchieberAbgleichen(ziel, quelle);
    };
  }
  void TearDown() override {
    Schieberaenderung = SchieberleisteGeaendert;
    GeditErweiterungen.SchieberAbgleichen = SchieberAbgleichen;
    InstrumentdialogeFreigeben();
    Geditfixture::TearDown();
  }

  TSchieber* Neu(Tgedit* f, std::int16_t untertyp, const std::string& variable,
                 std::uint8_t horizontal = 1) {
    auto* e =
        new TSchieber({10, 10}, {160, 67}, FarbeSchwarz, FarbeWeiss, false, f, untertyp, true);
    e->Variable = variable;
    e->Horizontal = horizontal;
    SchieberleisteEinrichten(e->Leiste, f, e, untertyp, horizontal, 15, 25, 140, 15);
    if (!horizontal) SchieberleisteEinrichten(e->Leiste, f, e, untertyp, 0, 15, 25, 15, 140);
    e->Leiste->show();
    f->Elemente().Hinzufuegen(e);
    return e;
  }
};

TEST_F(Schieberleiste, EinKlickSchaltetDenSchalterUm) {
  Tgedit* f = Fenster();
  TSchieber* s = Neu(f, utSchalter, "k");
  QApplication::processEvents();
  int laeufe = 0;
  Schieberaenderung = [&](TScrollvar& l) {
    ++laeufe;
    SchieberleisteGeaendert(l);
  };
  QTest::mouseClick(s->Leiste, Qt::LeftButton, {}, QPoint(100, 7));
  EXPECT_EQ(s->Leiste->value(), 1);
  EXPECT_EQ(laeufe, 1);
  EXPECT_TRUE(s->Leiste->hasFocus());
  // Outside edit mode the arrow keys move the focused control (in edit mode the window takes
  // them first to nudge the selection).
  Editiermodus = false;
  QTest::keyClick(s->Leiste, Qt::Key_Left);
  EXPECT_EQ(s->Leiste->value(), 0);
  EXPECT_EQ(laeufe, 2);
  QTest::keyClick(s->Leiste, Qt::Key_PageDown);
  EXPECT_EQ(s->Leiste->value(), 1);
  EXPECT_EQ(laeufe, 3);
}

TEST_F(Schieberleiste, AbgleichAusDemAktivenFenster) {
  Tgedit* f0 = Fenster();
  Tgedit* f1 = Fenster();
  Tgedit* f2 = Fenster();
  TSchieber* a = Neu(f0, utSchieber, "h");
  TSchieber* b = Neu(f1, utSchieber, "h");
  TSchieber* anderer = Neu(f1, utSchalter, "h");
  TSchieber* c = Neu(f2, utSchieber, "h", 0);
  // A copy without a control among the receivers is passed over.
  auto kopie = a->Klonen();
  f2->Elemente().Einfuegen(0, kopie.release());
  form->AktivesAusgabefenster = 0;
  a->Leiste->setValue(30);
  EXPECT_EQ(abgleiche, 2);
  EXPECT_EQ(b->Leiste->value(), 30);
  EXPECT_EQ(c->Leiste->value(), 100 - 30);
  EXPECT_EQ(anderer->Leiste->value(), 0);
  // A change in a window that is not the active one sends nothing.
  b->Leiste->setValue(10);
  EXPECT_EQ(abgleiche, 2);
  EXPECT_EQ(a->Leiste->value(), 30);
  // The same position again is no change.
  a->Leiste->setValue(30);
  EXPECT_EQ(abgleiche, 2);
}

TEST_F(Schieberleiste, FehlendeSchieberInJedemFenster) {
  Tgedit* f0 = Fenster();
  Tgedit* f1 = Fenster();
  qubtest::writeFile(PfadTempPkp, "y = schieber(h)\r\nz = schieber(h)\r\n");
  FehlendeSchieberErzeugen(*form);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  for (Tgedit* f : {f0, f1}) {
    ASSERT_EQ(f->Elemente().Anzahl(), 1);
    auto* s = dynamic_cast<TSchieber*>(f->Elemente().Element(0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, "Schieber_h");
    EXPECT_EQ(s->Variable, "h");
    EXPECT_EQ(s->UntertypNr, utSchieber);
    EXPECT_EQ(s->P1, (TPunkt{3, 3}));
    EXPECT_EQ(s->P2, (TPunkt{153, 60}));
    ASSERT_TRUE(s->Leiste);
    EXPECT_TRUE(s->Leiste->isVisibleTo(f));
  }
  // Now every window has one: no question.
  FehlendeSchieberErzeugen(*form);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
}

TEST_F(Schieberleiste, BelegterNameBekommtEineNummer) {
  Tgedit* f0 = Fenster();
  Tgedit* f1 = Fenster();
  TSchieber* fremd = Neu(f0, utSchieber, "q");
  fremd->Name = "Schieber_h";
  qubtest::writeFile(PfadTempPkp, "y=schieber(h)\r\n");
  FehlendeSchieberErzeugen(*form);
  ASSERT_EQ(f1->Elemente().Anzahl(), 1);
  EXPECT_EQ(f1->Elemente().ElementAls<TAnimationselement>(0)->Name, "Schieber_h 2");
  EXPECT_EQ(f0->Elemente().ElementAls<TAnimationselement>(1)->Name, "Schieber_h 2");
}

TEST_F(Schieberleiste, OhneAusgabefensterNurDieFrage) {
  qubtest::writeFile(PfadTempPkp, "y = schieber(h)\r\n");
  FehlendeSchieberErzeugen(*form);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 0);
}

}  // namespace
}  // namespace qubra
