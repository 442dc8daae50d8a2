// Slider controls on real output windows: clicks, the alignment across windows and the
// creation of missing sliders.
#include "qubra/output/schieberleiste.h"

#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/elements/schieber.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/instrumentdialoge.h"
#include "tests/qubra/output/geditfixture.h"
#include "tests/qubra/runcontrol/laufattrappen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
namespace msg = platform::messages;
using qubtest::Element;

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

// A pasted slider, switch or push button gets a control of its own in its new window, with the
// orientation, range and position of the copied one; so does one pasted back after its cut.
TEST_F(Schieberleiste, EingefuegteSchieberBekommenIhreLeiste) {
  struct Fall {
    std::int16_t untertyp;
    std::uint8_t horizontal;
    int stellung;
    bool nachSchnitt;
  };
  const Fall faelle[] = {{utSchieber, 1, 30, false},
                         {utSchieber, 0, 70, false},
                         {utSchalter, 1, 1, false},
                         {utTaster, 0, 0, true},
                         {utSchieber, 1, 40, true}};
  for (const Fall& c : faelle) {
    SCOPED_TRACE(std::to_string(c.untertyp) + (c.nachSchnitt ? " cut" : " copy"));
    Tgedit* quelle = Fenster();
    Tgedit* ziel = c.nachSchnitt ? quelle : Fenster();
    TSchieber* s = Neu(quelle, c.untertyp, "v", c.horizontal);
    s->Leiste->setValue(c.stellung);
    const int maximum = s->Leiste->maximum();
    s->Ausgewaehlt = 1;
    if (c.nachSchnitt) {
      quelle->ElementeAusschneiden();
      ASSERT_EQ(quelle->Elementanzahl(), 0);
    } else {
      quelle->ElementeKopieren();
    }
    ziel->ElementeEinfuegen();
    ASSERT_EQ(ziel->Elementanzahl(), 1);
    auto* k = dynamic_cast<TSchieber*>(ziel->Elemente().Element(0));
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->Leiste);
    EXPECT_NE(k->Leiste, c.nachSchnitt ? nullptr : s->Leiste.data());
    EXPECT_EQ(k->Leiste->parentWidget(), ziel);
    EXPECT_EQ(k->Leiste->Schieberelement, k);
    EXPECT_EQ(k->Leiste->orientation(), c.horizontal ? Qt::Horizontal : Qt::Vertical);
    EXPECT_EQ(k->Leiste->maximum(), maximum);
    EXPECT_EQ(k->Leiste->value(), c.stellung);
    EXPECT_TRUE(k->Leiste->isVisible());
  }
}

// While the run-control button is down, a control usable only before the run is disabled; all
// others stay usable. Not while a project changes.
TEST_F(Schieberleiste, FreigabeNachVerfuegbarkeitUndLaufknopf) {
  Tgedit* f = Fenster();
  Tgedit* g = Fenster();
  const struct {
    Tgedit* fenster;
    std::int16_t untertyp;
    std::uint8_t nurVorAblauf;
  } arten[] = {{f, utSchieber, 1}, {f, utSchieber, 0}, {g, utSchalter, 1}, {g, utTaster, 0}};
  std::vector<TSchieber*> s;
  for (const auto& a : arten) {
    s.push_back(Neu(a.fenster, a.untertyp, "v"));
    s.back()->NurVorAblauf = a.nurVorAblauf;
  }
  for (const bool unten : {true, false, true}) {
    form->SchieberFreigeben(unten);
    for (std::size_t i = 0; i < s.size(); ++i)
      EXPECT_EQ(s[i]->Leiste->isEnabled(), !(arten[i].nurVorAblauf && unten)) << i << unten;
  }
  ProjektwechselLaeuft = true;
  form->SchieberFreigeben(false);
  EXPECT_FALSE(s[0]->Leiste->isEnabled());
  ProjektwechselLaeuft = false;
}

// The first slider's control takes the focus; a window without that element changes nothing.
TEST_F(Schieberleiste, FokusAufDemErstenSchieber) {
  Tgedit* f = Fenster();
  Tgedit* g = Fenster();
  TSchieber* erster = Neu(f, utSchieber, "h");
  TSchieber* anderer = Neu(g, utSchieber, "g");
  anderer->Leiste->setFocus();
  g->SchieberFokussieren(erster);
  EXPECT_EQ(form->focusWidget(), anderer->Leiste.data());
  for (TAusgabefensterAblauf* a : form->AblaufFenster()) a->SchieberFokussieren(erster);
  EXPECT_EQ(form->focusWidget(), erster->Leiste.data());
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

// The core program's read of a slot: the answer it is posted, as Real48.
class Schieberlesen : public Schieberleiste {
 protected:
  void SetUp() override {
    Schieberleiste::SetUp();
    for (auto& e : Schiebertabelle) e = {};
    KernFenster = kern_.handle;
  }
  void TearDown() override {
    KernFenster = 0;
    for (auto& e : Schiebertabelle) e = {};
    Schieberleiste::TearDown();
  }
  platform::Real48 Lesen(msg::WPARAM slot) {
    kern_.nachrichten.clear();
    form->WMRschieber(slot);
    EXPECT_TRUE(qubtest::waitFor([&] { return kern_.anzahl(wm_qubra_gschieber) == 1; }));
    if (kern_.nachrichten.empty()) return {};
    const auto [m, w, l] = kern_.nachrichten.back();
    return platform::Real48::fromMessage(w, static_cast<std::uint32_t>(l));
  }
  qubtest::Kernfenster kern_;
};

TEST_F(Schieberlesen, SchieberUndSchalterNachStellung) {
  Tgedit* f = Fenster();
  struct Fall {
    const char* was;
    std::int16_t untertyp;
    std::uint8_t horizontal, linear;
    int position;
    double erwartet;
  };
  const Fall faelle[] = {
      {"waagrecht linear", utSchieber, 1, 1, 30, 30},
      {"senkrecht zaehlt vom anderen Ende", utSchieber, 0, 1, 30, 70},
      {"senkrecht logarithmisch", utSchieber, 0, 0, 30, std::exp(std::log(100.0) * 0.7)},
      {"Schalter ein", utSchalter, 1, 1, 1, 1},
      {"Schalter senkrecht oben", utSchalter, 0, 1, 1, 0},
  };
  for (const Fall& fall : faelle) {
    TSchieber* e = Neu(f, fall.untertyp, "s", fall.horizontal);
    e->Linear = fall.linear;
    e->Minimum = fall.linear ? 0 : 1;
    e->Maximum = 100;
    e->Leiste->setValue(fall.position);
    Schiebertabelle[3].Element = e;
    EXPECT_EQ(Lesen(3), platform::Real48::fromDouble(fall.erwartet)) << fall.was;
    EXPECT_EQ(e->Stellung, fall.horizontal ? fall.position : e->Stufen - fall.position) << fall.was;
    EXPECT_EQ(e->Leiste->value(), fall.position) << fall.was;  // only push buttons spring back
  }
}

TEST_F(Schieberlesen, TasterAntwortetEinmalGedrueckt) {
  Tgedit* f0 = Fenster();
  Tgedit* f1 = Fenster();
  // No window is active: the control's own change handler aligns nothing, the read must.
  form->AktivesAusgabefenster = -1;
  for (std::uint8_t horizontal : {1, 0}) {
    TSchieber* t = Neu(f0, utTaster, "t" + std::to_string(horizontal), horizontal);
    TSchieber* kopie = Neu(f1, utTaster, t->Variable, horizontal);
    const int ruhe = horizontal ? 0 : 1;
    t->Leiste->setValue(1 - ruhe);  // pressed
    kopie->Leiste->setValue(1 - ruhe);
    Schiebertabelle[1].Element = t;
    abgleiche = 0;
    EXPECT_EQ(Lesen(1).toDouble(), 1) << int(horizontal);
    EXPECT_EQ(t->Leiste->value(), ruhe);
    EXPECT_EQ(kopie->Leiste->value(), ruhe) << "the copy follows";
    EXPECT_EQ(abgleiche, 1);
    EXPECT_EQ(Lesen(1).toDouble(), 0) << "released after one read";
    EXPECT_EQ(abgleiche, 1) << "no change, nothing sent";
  }
}

TEST_F(Schieberlesen, OhneElementNull) {
  Tgedit* f = Fenster();
  TSchieber* e = Neu(f, utSchieber, "s");
  e->Maximum = 100;
  e->Leiste->setValue(40);
  for (auto& eintrag : Schiebertabelle) eintrag.Element = e;
  Schiebertabelle[5].Element = nullptr;
  // An element that no window holds any more is never followed.
  Element fremd;
  Schiebertabelle[6].Element = &fremd;
  for (msg::WPARAM slot : {0, 21, 5, 6}) EXPECT_EQ(Lesen(slot).toDouble(), 0) << slot;
  EXPECT_EQ(Lesen(7).toDouble(), 40);
}

// During a run the keys typed into an output window, or into one of its slider controls, reach
// the main window once: Space pauses, a character goes to the core program.
TEST_F(Schieberleiste, TastenImAusgabefensterErreichenDasHauptfenster) {
  Tgedit* f = Fenster();
  TSchieber* s = Neu(f, utSchalter, "k");
  qubtest::Kernfenster kern;
  Ablaufmodus = 1;
  form->Modusname = "Modell";
  form->WMStartmess(kern.handle);
  ASSERT_TRUE(form->KernLaeuft);
  kern.antwort = [&](msg::UINT m) {
    if (m == wm_fastterminateKern) form->Lauf().Endmeldung();
  };
  QTest::keyClick(f, Qt::Key_Space);
  EXPECT_EQ(kern.anzahl(wm_kernpause), 1);
  EXPECT_TRUE(form->KnopfUnten("bpause"));
  QTest::keyClick(s->Leiste, Qt::Key_Space);
  EXPECT_EQ(kern.anzahl(wm_kernpause), 2);
  EXPECT_FALSE(form->KnopfUnten("bpause"));
  QTest::keyClick(s->Leiste, Qt::Key_Left);  // the control's own key moves it, once
  EXPECT_EQ(s->Leiste->value(), 0);
  QTest::keyClick(f, Qt::Key_A);
  std::vector<msg::WPARAM> zeichen;
  for (const auto& [m, w, l] : kern.nachrichten)
    if (m == wm_kern_taste_gedrueckt) zeichen.push_back(w);
  EXPECT_EQ(zeichen, (std::vector<msg::WPARAM>{' ', ' ', 'a'}));
  QTest::keyClick(f, Qt::Key_Escape);
  ASSERT_TRUE(qubtest::waitFor([&] { return !form->KernLaeuft; }));
  EXPECT_EQ(kern.anzahl(wm_fastterminateKern), 1);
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

// A name of 25 characters: the slider made for it shows and keeps its first 20, as the slider
// slots do; the searches of the next two focus losses of the editor find it bound and ask nothing.
TEST_F(Schieberleiste, LangerNameFragtNurEinmal) {
  Tgedit* f = Fenster();
  const std::string name = "reibungskoeffizient_luft1";
  ASSERT_EQ(name.size(), 25u);
  qubtest::writeFile(PfadTempPkp, "y = schieber(" + name + ")\r\n");
  FehlendeSchieberErzeugen(*form);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  ASSERT_EQ(f->Elemente().Anzahl(), 1);
  auto* s = dynamic_cast<TSchieber*>(f->Elemente().Element(0));
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(qubtest::waitFor([&] { return s->Variable == name.substr(0, 20); }));
  for (int verlust = 0; verlust < 2; ++verlust) FehlendeSchieberErzeugen(*form);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(f->Elemente().Anzahl(), 1);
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
