// The start dialog for the storage slots on a real main window (offscreen, clicked as the user
// clicks): what it shows, the drawing boxes over the slots' states, and what "OK" and "Abbruch"
// leave in the slot globals, also when the start of a run rolls the slot on before it.
#include "qubra/dialogs/startdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/runcontrol/laufattrappen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

class Startdialog : public qubtest::Hauptfensterfixture {
 public:  // the case tables drive the fixture
  void SetUp() override {
    resetProgramState();
    Hauptfensterfixture::SetUp();
    form_->resize(500, 400);
    form_->show();
    AusgabefensterAnbinden(*form_);
    d = &StartdialogAnbinden(*form_);
    QApplication::processEvents();
  }
  void TearDown() override {
    form_->AusgabefensterListe.AlleEntfernen();
    Hauptfensterfixture::TearDown();
    EXPECT_EQ(qubra::Startdialog(), nullptr);  // the dialog went with the main window
    ui::Script::clear();
    ui::Script::deactivate();
    resetProgramState();
  }

  static void Belegen(int i) {
    for (const std::string* p : {&PfadVal[i], &PfadDat[i], &PfadLst[i]})
      qubtest::writeFile(*p, "alt");
  }
  void GraphHinzufuegen() {
    auto* f = new Tgedit(*form_);
    f->parentWidget()->show();
    f->Elemente().Hinzufuegen(
        new TGraphenfenster({20, 20}, {240, 180}, FarbeSchwarz, FarbeWeiss, false, f));
  }
  // Runs `tun` in the shown dialog and ends it with OK or "Abbruch"; `zeigen` shows it.
  void Bedienen(const std::function<void()>& zeigen, const std::function<void()>& tun, bool ok) {
    bool getan = false;
    QTimer::singleShot(0, d, [&] {
      EXPECT_TRUE(d->isVisible());
      tun();
      QTest::mouseClick(ok ? d->bok : d->babbruch, Qt::LeftButton);
      getan = true;
    });
    zeigen();
    EXPECT_TRUE(getan);
    EXPECT_FALSE(d->isVisible());
  }
  // The dialog as run control's start shows it; its answer.
  bool Zeigen(const std::function<void()>& tun, bool ok) {
    bool antwort = false;
    Bedienen([&] { antwort = form_->Lauf().Ablaufdienste.StartdialogZeigen(); }, tun, ok);
    return antwort;
  }
  // The start of a run with a previous run's files, the option on.
  void Starten(const std::function<void()>& tun, bool ok) {
    qubtest::writeFile(PfadValues, "werte");
    qubtest::writeFile(PfadTempDwk, "Standard\r\n");
    qubtest::writeFile(PfadGrafDat, "graf");
    AblagedialogZeigen = true;
    Bedienen([&] { form_->Lauf().WMStartmess(kern.handle); }, tun, ok);
  }
  // The four drawing boxes: 'X' enabled and checked, 'o' enabled, '-' disabled and unchecked
  // ('!' a disabled box that is checked).
  std::string Zeichenboxen() const {
    std::string s;
    for (int i = 1; i <= 4; ++i) {
      const QCheckBox* b = d->cid_graphzeichnen[i];
      s += b->isEnabled() ? (b->isChecked() ? 'X' : 'o') : (b->isChecked() ? '!' : '-');
    }
    return s;
  }
  // The checked radio button: 0 "nicht ablegen", 1..4 a slot; -1 none, 9 more than one.
  int Gewaehlt() const {
    int n = 0, welcher = -1;
    if (d->rid_clear->isChecked()) ++n, welcher = 0;
    for (int i = 1; i <= 4; ++i)
      if (d->rid_save[i]->isChecked()) ++n, welcher = i;
    return n > 1 ? 9 : welcher;
  }
  std::string Belegt() const {
    std::string s;
    for (int i = 1; i <= 4; ++i) s += d->cid_used[i]->isChecked() ? '1' : '0';
    return s;
  }

  Tstartdialog* d = nullptr;
  qubtest::Kernfenster kern;
};

TEST_F(Startdialog, Randfaelle) {
  struct Fall {
    const char* name;
    std::function<void(Startdialog&)> vorher;
    std::function<void(Startdialog&)> tun;  // starts the run or shows the dialog itself
    std::function<void(Startdialog&)> pruefen;
  };
  const Fall faelle[] = {
      {"rollierend bei 4: Ablage 1 vorgewaehlt, Abbruch gibt 4 zurueck",
       [](Startdialog&) {
         AblageRollierend = true;
         Ablagenummer = 4;
       },
       [](Startdialog& t) {
         t.Starten(
             [&] {
               EXPECT_EQ(t.Gewaehlt(), 1);
               EXPECT_TRUE(t.d->cid_roll->isChecked());
             },
             false);
       },
       [](Startdialog& t) {
         EXPECT_EQ(Ablagenummer, 4);
         EXPECT_EQ(platform::files::readFile(PfadValues).value_or(""), "werte");
         EXPECT_FALSE(fs::exists(PfadVal[1]));
         EXPECT_GE(t.kern.anzahl(wm_terminateKern), 1);
       }},
      {"Ablagenummer 0 rollt nie: nicht ablegen gewaehlt",
       [](Startdialog&) {
         AblageRollierend = true;
         Ablagenummer = 0;
       },
       [](Startdialog& t) {
         t.Starten(
             [&] {
               EXPECT_EQ(t.Gewaehlt(), 0);
               EXPECT_EQ(t.Zeichenboxen(), "----");
             },
             false);
       },
       [](Startdialog&) { EXPECT_EQ(Ablagenummer, 0); }},
      {"weder belegt noch gewaehlt: Zeichenbox aus, was die Vorgabe auch sagt",
       [](Startdialog&) {
         for (bool& v : AblageZeichnenVorgabe) v = true;
         Belegen(2);
         Ablagenummer = 3;
       },
       [](Startdialog& t) {
         EXPECT_TRUE(t.Zeigen([&] { EXPECT_EQ(t.Zeichenboxen(), "-XX-"); }, true));
       },
       [](Startdialog&) { EXPECT_EQ(Ablagenummer, 3); }},
      {"ohne Graph: OK behaelt GraphenZeichnen und die Vorgabe, nimmt Ablage und Rollen",
       [](Startdialog&) {
         const bool g[5] = {true, true, false, true, false};
         std::copy(g, g + 5, GraphenZeichnen);
         AblageZeichnenVorgabe[2] = true;
         Belegen(1);
         Belegen(2);
       },
       [](Startdialog& t) {
         EXPECT_TRUE(t.Zeigen(
             [&] {
               QTest::mouseClick(t.d->rid_save[2], Qt::LeftButton);
               QTest::mouseClick(t.d->cid_roll, Qt::LeftButton);
               QTest::mouseClick(t.d->cid_graphzeichnen[1], Qt::LeftButton);
               EXPECT_EQ(t.Zeichenboxen(), "XX--");
             },
             true));
       },
       [](Startdialog&) {
         EXPECT_EQ((std::vector<bool>(GraphenZeichnen, GraphenZeichnen + 5)),
                   (std::vector<bool>{true, true, false, true, false}));
         EXPECT_EQ((std::vector<bool>(AblageZeichnenVorgabe + 1, AblageZeichnenVorgabe + 5)),
                   (std::vector<bool>{false, true, false, false}));
         EXPECT_EQ(Ablagenummer, 2);
         EXPECT_FALSE(AblageRollierend);
       }},
      {"mit Graph: OK nimmt die vier Zeichenboxen",
       [](Startdialog& t) {
         t.GraphHinzufuegen();
         for (bool& g : GraphenZeichnen) g = false;
         Belegen(1);
         Belegen(4);
         AblageZeichnenVorgabe[4] = true;
       },
       [](Startdialog& t) {
         EXPECT_TRUE(t.Zeigen(
             [&] {
               EXPECT_EQ(t.Zeichenboxen(), "o--X");
               QTest::mouseClick(t.d->cid_graphzeichnen[1], Qt::LeftButton);
               QTest::mouseClick(t.d->cid_graphzeichnen[4], Qt::LeftButton);
             },
             true));
       },
       [](Startdialog&) {
         EXPECT_EQ((std::vector<bool>(GraphenZeichnen, GraphenZeichnen + 5)),
                   (std::vector<bool>{false, true, false, false, false}));
         EXPECT_EQ((std::vector<bool>(AblageZeichnenVorgabe + 1, AblageZeichnenVorgabe + 5)),
                   (std::vector<bool>{true, false, false, false}));
         EXPECT_EQ(Ablagenummer, 0);
       }},
      {"mit Graph: Abbruch aendert nichts",
       [](Startdialog& t) {
         t.GraphHinzufuegen();
         for (bool& g : GraphenZeichnen) g = true;
         Belegen(3);
         Ablagenummer = 1;
         AblageRollierend = false;
       },
       [](Startdialog& t) {
         EXPECT_FALSE(t.Zeigen(
             [&] {
               QTest::mouseClick(t.d->rid_clear, Qt::LeftButton);
               QTest::mouseClick(t.d->cid_roll, Qt::LeftButton);
               QTest::mouseClick(t.d->cid_graphzeichnen[3], Qt::LeftButton);
             },
             false));
       },
       [](Startdialog&) {
         EXPECT_EQ(Ablagenummer, 1);
         EXPECT_FALSE(AblageRollierend);
         for (int i = 1; i <= 4; ++i) {
           EXPECT_TRUE(GraphenZeichnen[i]) << i;
           EXPECT_FALSE(AblageZeichnenVorgabe[i]) << i;
         }
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TearDown();
    SetUp();
    f.vorher(*this);
    f.tun(*this);
    f.pruefen(*this);
  }
}

// Slot 1 in use and drawn by default, slot 2 in use (names in capitals) and not drawn, slot 3
// drawn by default with a folder in the place of lst_3, slot 4 with two of its three files: the
// boxes after showing and after each radio click.
TEST_F(Startdialog, ZeichenboxenNachBelegungWahlUndVorgabe) {
  Belegen(1);
  for (const char* n : {"VAL_2", "DAT_2", "LST_2"})
    qubtest::writeFile(Tempverzeichnis + "/" + n, "alt");
  qubtest::writeFile(PfadVal[3], "alt");
  qubtest::writeFile(PfadDat[3], "alt");
  fs::create_directory(PfadLst[3]);
  qubtest::writeFile(PfadVal[4], "alt");
  qubtest::writeFile(PfadDat[4], "alt");
  AblageZeichnenVorgabe[1] = AblageZeichnenVorgabe[3] = true;
  AblageRollierend = false;
  struct Schritt {
    QRadioButton* Tstartdialog::*einzeln;
    int slot;  // for the slot buttons
    int gewaehlt;
    const char* boxen;
  };
  const Schritt schritte[] = {
      {nullptr, 3, 3, "XoX-"},
      {nullptr, 1, 1, "Xo--"},
      {nullptr, 4, 4, "Xo-o"},
      {nullptr, 2, 2, "Xo--"},
      {&Tstartdialog::rid_clear, 0, 0, "Xo--"},
      {nullptr, 3, 3, "XoX-"},
  };
  Ablagenummer = 4;
  EXPECT_FALSE(Zeigen(
      [&] {
        EXPECT_EQ(Belegt(), "1100");
        EXPECT_EQ(Gewaehlt(), 4);
        EXPECT_FALSE(d->cid_roll->isChecked());
        EXPECT_EQ(Zeichenboxen(), "Xo-o");
        for (const Schritt& s : schritte) {
          SCOPED_TRACE(s.gewaehlt);
          // A box the user checked is set back by the next radio click.
          if (d->cid_graphzeichnen[2]->isEnabled()) d->cid_graphzeichnen[2]->setChecked(true);
          QTest::mouseClick(s.einzeln ? d->*s.einzeln : d->rid_save[s.slot], Qt::LeftButton);
          EXPECT_EQ(Gewaehlt(), s.gewaehlt);
          EXPECT_EQ(Zeichenboxen(), s.boxen);
        }
      },
      false));
  // Shown again it starts from the globals, and centred on the main window.
  form_->move(60, 40);
  Ablagenummer = 0;
  AblageRollierend = true;
  Zeigen(
      [&] {
        EXPECT_EQ(Gewaehlt(), 0);
        EXPECT_TRUE(d->cid_roll->isChecked());
        EXPECT_EQ(Zeichenboxen(), "Xo--");
        const QPoint abstand = d->frameGeometry().center() - form_->frameGeometry().center();
        EXPECT_LE(abstand.manhattanLength(), 2) << abstand.x() << "," << abstand.y();
      },
      false);
}

}  // namespace
}  // namespace qubra
