// The main window's run-control controls against a core-program window of the test's own. The
// run logic itself is tested without a window (laufsteuerung_test.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <fstream>
#include <iterator>

#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/qubmessx.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/runcontrol/ablaufsteuerung.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/runcontrol/laufattrappen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;

using qubtest::Element;
using qubtest::Fenster;
using qubtest::Kernfenster;

class AblaufNachrichten : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    qubtest::ordnerEinrichten();
    CompilerVorhanden = true;
    ProjektwechselLaeuft = false;
    msg::attachToQtEventLoop();
    form_ = std::make_unique<Tqubraform>();
    form_->AusgabefensterListe.Hinzufuegen(&fenster_);
    form_->AktivesAusgabefenster = 0;
    // The creation's broadcast to stray core programs reaches the test's window too.
    qubtest::waitFor([&] { return kern_.anzahl(wm_terminateKern) == 1; }, 2000);
    kern_.nachrichten.clear();
  }
  void TearDown() override {
    form_->AusgabefensterListe.AlleEntfernen();
    form_.reset();
    msg::detachFromQtEventLoop();
  }

  std::unique_ptr<Tqubraform> form_;
  Fenster fenster_;
  Element geschw_;
  Kernfenster kern_;
};

// The core program's request to initialise its instrument sends the init text, but only while
// a core program runs.
TEST_F(AblaufNachrichten, InstrumentWirdNurImLaufInitialisiert) {
  const int geraet = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  ASSERT_GE(geraet, 0);
  ASSERT_EQ(grantpt(geraet) | unlockpt(geraet), 0);
  setenv("QUBRA_COM1", ptsname(geraet), 1);
  TGeraetedefinition d;
  d.InitText = "INIT";
  ASSERT_TRUE(GeraetSchreiben("", "DMM", d));
  ASSERT_NE(ComGeraetOeffnen(1, "DMM"), nullptr);
  unsetenv("QUBRA_COM1");
  const auto gelesen = [&] {
    char buf[64];
    const ssize_t n = ::read(geraet, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  };
  KernFenster = 0;
  msg::sendMessage(form_->Handle(), wm_qubra_initcomdevice, 1, 0);
  KernFenster = kern_.handle;
  msg::sendMessage(form_->Handle(), wm_qubra_initcomdevice, 2, 0);  // no device there
  msg::sendMessage(form_->Handle(), wm_qubra_initcomdevice, 1, 0);
  std::string angekommen;
  ASSERT_TRUE(qubtest::waitFor([&] {
    angekommen += gelesen();
    return angekommen.size() >= 4;
  }));
  EXPECT_EQ(angekommen, "INIT");  // once
  ComGeraeteFreigeben();
  ::close(geraet);
}

// The controls of the main window reach the run logic and show its state: the start message
// enables the run controls, the core program's blink request sets the hint, the run button
// cannot be released, the track bar sends its position and labels it.
TEST_F(AblaufNachrichten, KnoepfeFolgenDerLaufsteuerung) {
  coreprogram::zeilenSchreiben(PfadTempPwk,
                               {"{P   1}repeat until ablauf_start", "{P   2}ausgabe(x)"});
  form_->SchieberNamenLesen();
  Ablaufmodus = 2;
  form_->Modusname = "Reproduktion";
  form_->WMStartmess(kern_.handle);
  EXPECT_TRUE(form_->KernLaeuft);
  EXPECT_EQ(form_->Statuszeile(0)->text(), "");  // the menus' update clears it
  EXPECT_TRUE(form_->bstop->isEnabled());
  EXPECT_TRUE(form_->bpause->isEnabled());
  EXPECT_TRUE(form_->sgeschwindigkeit->isEnabled());

  msg::sendMessage(form_->Handle(), wm_qubra_ablaufbutton_blinken, 1, 0);
  EXPECT_EQ(form_->bstart->toolTip(), "Ablauf starten");
  form_->bstart->click();
  EXPECT_TRUE(form_->KnopfUnten("bstart"));
  EXPECT_EQ(form_->bstart->toolTip(), "Ablauf-Steuerung");
  form_->bstart->click();
  EXPECT_TRUE(form_->bstart->isChecked());
  EXPECT_EQ(kern_.anzahl(wm_kern_startknopf), 1);

  form_->sgeschwindigkeit->setValue(10);
  EXPECT_EQ(kern_.nachrichten.back(),
            std::make_tuple(wm_kerngeschwindigkeit, msg::WPARAM{10}, msg::LPARAM{0}));
  EXPECT_EQ(form_->lgeschwindigkeit->text(), "0.10");

  // A click during the pause's wait shows the model's state until it runs after the pause.
  bool drinnen = false;
  kern_.antwort = [&](msg::UINT m) {
    if (m != wm_kernpause || drinnen) return;
    drinnen = true;
    form_->bpause->click();
    EXPECT_TRUE(form_->bpause->isChecked());
    EXPECT_EQ(kern_.anzahl(wm_kernpause), 1);
  };
  form_->bpause->click();
  EXPECT_TRUE(drinnen);
  ASSERT_TRUE(qubtest::waitFor([&] { return kern_.anzahl(wm_kernpause) == 2; }));
  EXPECT_FALSE(form_->bpause->isChecked());
  EXPECT_FALSE(form_->KnopfUnten("bpause"));

  form_->WMEndmess();
  EXPECT_FALSE(form_->bstop->isEnabled());
  EXPECT_TRUE(form_->bmodell->isEnabled());
}

// An input window that closes by going away, without telling the main window: its reference
// empties itself, so committing the inputs neither waits for the time limit nor keeps a
// dangling window.
TEST_F(AblaufNachrichten, EingabefensterDasSichSchliesstVerschwindet) {
  struct Editor : QWidget, TEingabefenster {
    int ok = 0;
    void OkDruecken() override {
      ++ok;
      deleteLater();
    }
  };
  auto* editor = new Editor;
  form_->Editorfenster = editor;
  QElapsedTimer uhr;
  uhr.start();
  form_->EingabenUebernehmen();
  EXPECT_LT(uhr.elapsed(), 4000);
  EXPECT_TRUE(form_->Editorfenster.isNull());
  form_->EingabenUebernehmen();  // nothing left to press
}

// The core program asks for the inputs to be committed: OK is pressed on each open input window
// in a fixed order, without waiting for any to close.
TEST_F(AblaufNachrichten, EingabenBestaetigenInFesterReihenfolge) {
  struct Eingabe : QWidget, TEingabefenster {
    std::vector<std::string>* reihe = nullptr;
    std::string name;
    void OkDruecken() override { reihe->push_back(name); }
  };
  std::vector<std::string> reihe;
  Eingabe fenster[4];
  const char* namen[] = {"Bereich", "Startwerte", "Erweiterung", "Editor"};
  for (int i = 0; i < 4; ++i) {
    fenster[i].reihe = &reihe;
    fenster[i].name = namen[i];
  }
  form_->Bereichsgrenzenfenster = &fenster[0];
  form_->Startwertefenster = &fenster[1];
  form_->Erweiterungsfenster = &fenster[2];
  form_->Editorfenster = &fenster[3];
  msg::sendMessage(form_->Handle(), wm_qubra_eingaben_bestaetigen, 0, 0);
  EXPECT_EQ(reihe, (std::vector<std::string>{"Editor", "Erweiterung", "Startwerte", "Bereich"}));
  reihe.clear();
  form_->Erweiterungsfenster = nullptr;
  msg::sendMessage(form_->Handle(), wm_qubra_eingaben_bestaetigen, 0, 0);
  EXPECT_EQ(reihe, (std::vector<std::string>{"Editor", "Startwerte", "Bereich"}));
  for (QPointer<QWidget>* p :
       {&form_->Bereichsgrenzenfenster, &form_->Startwertefenster, &form_->Editorfenster})
    *p = nullptr;
}

// Keys that no child takes steer the run; a character goes to the core program as CP1252.
TEST_F(AblaufNachrichten, TastenUndFensterzustandImLauf) {
  auto taste = [&](QWidget* ziel, QEvent::Type art, int key, Qt::KeyboardModifiers mod,
                   const QString& text) {
    QKeyEvent e(art, key, mod, text);
    // Qt asks for an override with the event ignored; a taker accepts it.
    if (art == QEvent::ShortcutOverride) e.ignore();
    QApplication::sendEvent(ziel, &e);
    return e.isAccepted();
  };
  auto zeichen = [&] {
    std::vector<msg::WPARAM> r;
    for (const auto& [m, w, l] : kern_.nachrichten)
      if (m == wm_kern_taste_gedrueckt) r.push_back(w);
    return r;
  };
  // Without a run nothing is sent.
  taste(form_.get(), QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "));
  EXPECT_TRUE(kern_.nachrichten.empty());

  Ablaufmodus = 1;
  form_->Modusname = "Modell";
  form_->WMStartmess(kern_.handle);
  kern_.antwort = [&](msg::UINT m) {
    if (m == wm_fastterminateKern) form_->Lauf().Endmeldung();
  };
  taste(form_.get(), QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "));
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 1);
  EXPECT_TRUE(form_->bpause->isChecked());
  taste(form_.get(), QEvent::KeyPress, Qt::Key_A, {}, QStringLiteral("\u00e4"));
  taste(form_.get(), QEvent::KeyPress, Qt::Key_A, {}, QStringLiteral("\u03a9"));  // no CP1252
  EXPECT_EQ(zeichen(), (std::vector<msg::WPARAM>{32, 0xE4}));
  // A key typed into an editing child stays there.
  auto* eingabe = new QLineEdit(form_.get());
  taste(eingabe, QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "));
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 1);

  // Restoring the minimised window lets the paused run go on; minimising pauses it.
  form_->showMinimized();
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 1);  // paused already
  form_->showNormal();
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 2);
  EXPECT_FALSE(form_->bpause->isChecked());
  form_->showMinimized();
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 3);
  EXPECT_TRUE(form_->bpause->isChecked());
  form_->showNormal();

  // Ctrl+Shift+E: its menu shortcut stays out during the run; on release the run stops for
  // editing, once.
  int editieren = 0;
  QObject::connect(form_->Menueleiste->Aktion("mEditieren"), &QAction::triggered,
                   [&] { ++editieren; });
  const auto strgUmsch = Qt::ControlModifier | Qt::ShiftModifier;
  EXPECT_TRUE(taste(form_->bstart, QEvent::ShortcutOverride, Qt::Key_E, strgUmsch, "E"));
  taste(form_.get(), QEvent::KeyRelease, Qt::Key_E, strgUmsch, "E");
  ASSERT_TRUE(qubtest::waitFor([&] { return !form_->KernLaeuft; }));
  EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 1);
  EXPECT_EQ(editieren, 1);
  EXPECT_FALSE(taste(form_->bstart, QEvent::ShortcutOverride, Qt::Key_E, strgUmsch, "E"));
}

// In edit mode the speed track bar's keys go to the active output window.
TEST_F(AblaufNachrichten, GeschwindigkeitsreglerGibtTastenImEditiermodusWeiter) {
  struct Ausgabe : QWidget, TListenobjekt, TAusgabefensterAblauf {
    int tasten = 0;
    void keyPressEvent(QKeyEvent*) override { ++tasten; }
  } ausgabe;
  form_->AusgabefensterListe.Hinzufuegen(&ausgabe);
  form_->AktivesAusgabefenster = 1;
  form_->sgeschwindigkeit->setEnabled(true);
  form_->sgeschwindigkeit->setValue(20);
  for (bool editieren : {true, false}) {
    Editiermodus = editieren;
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(form_->sgeschwindigkeit, &e);
  }
  Editiermodus = false;
  EXPECT_EQ(ausgabe.tasten, 1);
  EXPECT_EQ(form_->sgeschwindigkeit->value(), 21);
  form_->AusgabefensterListe.AlleEntfernen();
}

// The run-time library's beep request: a beep, nothing else.
TEST_F(AblaufNachrichten, PiepenPauseGibtEinenTon) {
  msg::sendMessage(form_->Handle(), wm_qubra_piepen_pause, 0, 0);
  EXPECT_EQ(ui::Script::beeps(), std::vector<unsigned>{0});
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_TRUE(kern_.nachrichten.empty());
}

}  // namespace
}  // namespace qubra
