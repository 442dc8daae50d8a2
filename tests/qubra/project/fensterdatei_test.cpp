// An output window of the main window written into a container and read back as a new window:
// head fields, layers, groups and elements; the background state of a missing picture file;
// damaged records create no window.
#include "qubra/project/fensterdatei.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "platform/messages/qtpump.h"
#include "platform/ui/messagebox.h"
#include "qubra/elements/grundformen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/project/qubsave.h"
#include "tests/qubra/main/programstate.h"
#include "tests/qubra/project/meldungsprotokoll.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

class Fensterdatei : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    qubtest::ordnerEinrichten();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::attachToQtEventLoop();
    form = std::make_unique<Tqubraform>();
    form->resize(1000, 800);
    form->show();
    AusgabefensterAnbinden(*form);
    QApplication::processEvents();
  }
  void TearDown() override {
    form->AusgabefensterListe.AlleEntfernen();
    form.reset();
    AnimationselementGlobaleZuruecksetzen();
    platform::messages::detachFromQtEventLoop();
    ui::Script::clear();
    ui::Script::deactivate();
  }

  std::string Geschrieben(Tgedit& f) {
    ContainerSchreiber w(typname::Ausgabefenster, 0);
    FensterSchreiben(w, f);
    return w.Inhalt();
  }
  Tgedit* Gelesen(std::string bytes) {
    ContainerLeser r;
    EXPECT_EQ(r.DatenOeffnen(std::move(bytes), typname::Ausgabefenster), 1);
    r.GespeicherteBuildnummerSetzen(1);
    return FensterLesen(r, *form, Tempverzeichnis);
  }

  qubtest::Meldungsprotokoll protokoll;
  std::unique_ptr<Tqubraform> form;
};

TEST_F(Fensterdatei, WindowReadsBackAsANewWindow) {
  auto* f = new Tgedit(*form);
  f->parentWidget()->show();
  TGeditAblauf& a = f->Ablauf();
  a.Titel = "Pendel";
  f->parentWidget()->setGeometry(30, 40, 420, 310);
  f->Linienfarbe = RGBFarbe(1, 2, 3);
  a.Stempeln = 1;
  a.Stempelschritt = 5;
  a.HintergrundbildZustand = 1;  // no picture file: stored and kept as 0
  f->Hintergrundbilddatei = "bild.bmp";
  a.GruppenUndEbenenZuruecksetzen();
  auto* g = new TElementgruppe("Zweite");
  g->Sichtbar = 0;
  a.Gruppen.Hinzufuegen(g);
  a.AktuelleGruppe = 1;
  a.Elemente.Hinzufuegen(new TKreis({10, 10}, {30, 30}, 0, 0, false, f));
  a.Elemente.Hinzufuegen(new TLinie({1, 2}, {3, 4}, 0, 0, false, f));
  f->BezugsGraphX = 1;
  const std::string bytes = Geschrieben(*f);
  EXPECT_EQ(a.HintergrundbildZustand, 0);

  Tgedit* z = Gelesen(bytes);
  ASSERT_TRUE(z);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 2);
  TGeditAblauf& b = z->Ablauf();
  EXPECT_EQ(b.Titel, "Pendel");
  EXPECT_EQ(z->parentWidget()->geometry(), QRect(30, 40, 420, 310));
  EXPECT_EQ(z->Linienfarbe, RGBFarbe(1, 2, 3));
  EXPECT_EQ(b.Stempeln, 1);
  EXPECT_EQ(b.Stempelschritt, 5);
  EXPECT_EQ(z->Hintergrundbilddatei, "bild.bmp");
  EXPECT_EQ(b.HintergrundbildZustand, 0);
  ASSERT_EQ(b.Gruppen.Anzahl(), 2);
  EXPECT_EQ(b.Gruppen.ElementAls<TElementgruppe>(1)->Name, "Zweite");
  EXPECT_EQ(b.AktuelleGruppe, 0);  // the stored current group was hidden
  ASSERT_EQ(b.Elemente.Anzahl(), 2);
  EXPECT_EQ(b.Elemente.ElementAls<TAnimationselement>(1)->Typ, etLinie);
  EXPECT_EQ(b.Elemente.ElementAls<TAnimationselement>(1)->Fenster, z);
  EXPECT_EQ(z->BezugsGraphX, 1);
  EXPECT_EQ(Geschrieben(*z), bytes);
}

TEST_F(Fensterdatei, DamagedRecordsCreateNoWindow) {
  auto* f = new Tgedit(*form);
  f->Ablauf().Elemente.Hinzufuegen(new TKreis({10, 10}, {30, 30}, 0, 0, false, f));
  std::string bytes = Geschrieben(*f);
  bytes.resize(bytes.size() - 30);
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(bytes.size() >> (8 * i));
  EXPECT_EQ(Gelesen(bytes), nullptr);
  EXPECT_EQ(form->AusgabefensterListe.Anzahl(), 1);
  ASSERT_FALSE(protokoll.texte().empty());
  EXPECT_EQ(protokoll.texte().back(), "Datei ist beschädigt");
}

}  // namespace
}  // namespace qubra
