// "Projekt wird geöffnet" as the project reader asks it on a headless main window with the
// program's parts bound: the answers of its buttons and of the other ends, the main window away
// meanwhile and back afterwards, and the width a long project name needs.
#include "qubra/dialogs/waszuerstladen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;

const bool kWasZuerstZurueckgesetzt = qubtest::beforeEachCase(&resetProgramState);

class WasZuerstLadenForm : public qubtest::GestartetesHauptfenster {
 protected:
  WasZuerstLadenForm() { groesse_ = {600, 400}; }
  void SetUp() override {
    GestartetesHauptfenster::SetUp();
    Projektdateidienste.WirkonStarten = [this] { ++wirkonStarts_; };
  }

  // A project whose model-editor document asks which program comes first.
  std::string Projekt(const std::string& name) {
    const std::string pfad = qubtest::makeTempDir("p" + std::to_string(++projekte_)) + "/" + name;
    form_->MitWirkungsgefuege = true;
    form_->WasZuerstLaden = 2;
    EXPECT_EQ(ProjektdateiSchreiben(*form_, pfad, true), 1);
    return pfad;
  }

  // Reads the project, answering the question with `antworten` once it shows; gives whether it
  // showed.
  bool Lesen(const std::string& pfad,
             const std::function<void(Twas_zuerst_ladenform&)>& antworten) {
    bool gezeigt = false;
    QTimer warten;
    warten.setInterval(0);
    QObject::connect(&warten, &QTimer::timeout, [&] {
      Twas_zuerst_ladenform* d = qubra::WasZuerstLadenForm();
      if (!d || !d->isVisible()) return;
      warten.stop();
      gezeigt = true;
      antworten(*d);
    });
    warten.start();
    WirkonVorhanden = true;
    EXPECT_EQ(ProjektdateiLesen(*form_, pfad, true), 1);
    return gezeigt;
  }

  int wirkonStarts_ = 0;
  int projekte_ = 0;
};

TEST_F(WasZuerstLadenForm, AntwortenUndHauptfensterDanebenUndZurueck) {
  struct Fall {
    const char* name;
    std::function<void(Twas_zuerst_ladenform&)> ende;
    bool wirkon;  // the model editor first
  };
  const Fall faelle[] = {
      {"QUBRA zuerst", [](Twas_zuerst_ladenform& d) { d.bqubra_zuerst_laden->click(); }, false},
      {"Wirkon zuerst", [](Twas_zuerst_ladenform& d) { d.bwirkon_zuerst_laden->click(); }, true},
      {"Esc", [](Twas_zuerst_ladenform& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
      {"vom Fenstersystem geschlossen", [](Twas_zuerst_ladenform& d) { d.close(); }, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The project puts the main window back where it was saved, before the question.
    form_->showNormal();
    form_->move(123, 45);
    const std::string pfad = Projekt("pendel.prj");
    form_->move(300, 45);
    wirkonStarts_ = 0;
    EXPECT_TRUE(Lesen(pfad, [&](Twas_zuerst_ladenform& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Projekt wird geöffnet"));
      EXPECT_EQ(d.lprojekt->text(), QStringLiteral("Projekt: pendel.prj"));
      EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
      // Out of sight: a window manager keeps a corner of a moved window on the screen.
      EXPECT_FALSE(form_->isVisible());
      f.ende(d);
    }));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->pos(), QPoint(123, 45));
    EXPECT_EQ(wirkonStarts_, f.wirkon ? 1 : 0);
    EXPECT_EQ(form_->isMinimized(), f.wirkon);
  }
}

TEST_F(WasZuerstLadenForm, LangerNameVerbreitertDieFrage) {
  const std::string kurz = Projekt("a.prj");
  // A name of 255 characters leaves no room for the writer's temporary name: renamed to it.
  const std::string zweit = Projekt("a.prj");
  const std::string lang = platform::files::folderOf(zweit) + "/" + std::string(251, 'n') + ".prj";
  std::filesystem::rename(zweit, lang);
  int kurzBreite = 0;
  for (const std::string& pfad : {kurz, lang}) {
    SCOPED_TRACE(pfad.size());
    EXPECT_TRUE(Lesen(pfad, [&](Twas_zuerst_ladenform& d) {
      const int breite = d.width();
      EXPECT_GE(breite, 181);
      EXPECT_GE(breite, d.lprojekt->sizeHint().width() + 16);
      if (pfad == kurz)
        kurzBreite = breite;
      else
        EXPECT_GT(breite, kurzBreite);
      // Centred on the screen.
      const QRect s = QGuiApplication::primaryScreen()->geometry();
      EXPECT_EQ(d.frameGeometry().left(), s.left() + (s.width() - d.frameGeometry().width()) / 2);
      d.bqubra_zuerst_laden->click();
    }));
  }
}

}  // namespace
}  // namespace qubra
