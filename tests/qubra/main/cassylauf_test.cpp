// Real core programs that measure with CASSY-S: compiled through the whole road, run in mode
// Original against the simulator (its terminal or its HID face), replayed in mode Modell, the
// device errors of a start and a run, and the settings dialog opened by its menu item.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/cassyeinstellungen.h"
#include "qubra/devices/cassymessung.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/devices/cassysim.h"
#include "tests/qubra/main/hauptfensterfixture.h"
#include "tests/qubra/main/lauffixture.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using coreprogram::Zeilen;
using platform::Real48;
using qubtest::lesen;
using testhilfen::CassySim;
using testhilfen::TSimuhr;
using testhilfen::Weg;

// Runs real CASSY-S measuring programs through the main window against a simulator, reached over a
// serial terminal (QUBRA_COM1) or a HID socket (CASSYSIM_HID), and checks the values that reach
// the value table, the recording stores, and the message boxes of failing starts and runs. The
// link's clock is swapped for one that waits on the simulator. Each run writes its program, sets
// Ablaufmodus to 255 so the start compiles, starts Original or Modell, and waits for the fixture's
// run-end count to reach the next number. Expected values come from raw readings as rohwert turns
// them into volts: raw / 2000 times the range, round-tripped through Real48, so rohwert(2000, 10)
// is 10.0 and rohwert(-1000, 10) is -5.0. A second fixture opens the settings dialog through its
// menu item and acts inside it from a zero-delay timer, because the dialog runs modally.
double rohwert(int roh, double skala) {
  return Real48::fromDouble(roh / 2000.0 * skala).toDouble();
}

class Cassylauf : public qubtest::Lauffixture {
 protected:
  void SetUp() override {
    Lauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
    CassyAutostartEin = false;
  }
  void TearDown() override {
    // Both device paths are unset and the global measurement state is reset, so no later test
    // finds this test's simulator or its recordings.
    unsetenv("QUBRA_COM1");
    unsetenv("CASSYSIM_HID");
    Lauffixture::TearDown();
    resetCassymessung();
  }

  // The simulator, reached by `weg`; the run's links wait on its clock.
  CassySim& simulator(const std::vector<std::string>& args, Weg weg = Weg::Seriell) {
    // Assigning sim_ ends any earlier simulator; the clock factory below reads sim_ each time it
    // is called, so it always follows the current one.
    sim_ = std::make_unique<CassySim>(args);
    CassyUeberUSB = weg == Weg::Hid;
    // Port 1 matches the QUBRA_COM1 variable set for the serial path.
    CassyComPort = 1;
    if (weg == Weg::Hid)
      setenv("CASSYSIM_HID", sim_->Socket().c_str(), 1);
    else
      setenv("QUBRA_COM1", sim_->Terminal().c_str(), 1);
    setCassyLinkClock([this] { return std::make_unique<TSimuhr>(*sim_); });
    return *sim_;
  }
  // Used for Modell replays: no path, no simulator clock, and the default USB face, so any device
  // access in such a run has nothing to reach.
  void ohneGeraet() {
    unsetenv("QUBRA_COM1");
    unsetenv("CASSYSIM_HID");
    setCassyLinkClock(nullptr);
    CassyUeberUSB = true;
    sim_.reset();
  }
  // A new program: the next start compiles it (as after an edit).
  void projekt(const Zeilen& programm, const std::vector<std::string>& variablen) {
    // 255 makes the next start compile, because Modell would otherwise reuse the kern.exe of the
    // last program.
    Ablaufmodus = 255;
    coreprogram::zeilenSchreiben(PfadTempPkp, programm);
    coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
    coreprogram::zeilenSchreiben(PfadTempDwk, qubtest::dwkMit(variablen));
    coreprogram::zeilenSchreiben(PfadTempDw2, qubtest::dwkMit(variablen));
  }
  std::vector<std::string> boxtexte() const {
    std::vector<std::string> r;
    for (const auto& b : ui::Script::boxes()) r.push_back(b.text.toStdString());
    return r;
  }
  // Column `spalte` of the value table's rows.
  static std::vector<double> spalte(int spalten, std::size_t spalte) {
    std::vector<double> r;
    for (const auto& z : qubtest::werteZeilen(spalten)) r.push_back(z[spalte]);
    return r;
  }

  int laeufe_ = 0;
  std::unique_ptr<CassySim> sim_;
};

const Zeilen kFuenfMessungen = {"CASSY_S",     "M_Bereich (U10V, 1)", "for i = 1 to 5 do", "begin",
                                "  Mes_P (1)", "  x = Mes_WP (1)",    "  Ausgabe(i, x)",   "end"};

TEST_F(Cassylauf, OriginalMeasuresOverEitherFaceAndModellReplaysAlsoFromTheProjectFile) {
  for (Weg weg : {Weg::Seriell, Weg::Hid}) {
    SCOPED_TRACE(testhilfen::WegName(weg));
    ui::Script::clear();
    MessgeraeteZuruecksetzen();
    WerteDateiLeeren();
    // Five raw readings for input A of module 1; with range U10V they read 10.0, -5.0, 2.5, 6.17
    // and 0.035.
    simulator({"--module", "1:1", "--analog", "1:A:2000,-1000,500,1234,7"}, weg);
    projekt(kFuenfMessungen, {"i", "x"});
    form_->mstart_originalClick();
    ASSERT_TRUE(endeAbwarten(++laeufe_)) << kernlog() << lesen(PfadTErr);
    // The streamed text is only built when the check fails, that is, when there is at least one
    // box.
    EXPECT_TRUE(ui::Script::boxes().empty()) << boxtexte()[0];
    const std::vector<double> original = {rohwert(2000, 10), rohwert(-1000, 10), rohwert(500, 10),
                                          rohwert(1234, 10), rohwert(7, 10)};
    EXPECT_EQ(spalte(2, 2), original);
    EXPECT_FALSE(CassyLink);  // freed at the end of the run
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 5);

    // Modell: no device; the last two values were never recorded.
    ohneGeraet();
    // Cuts the recording to three values, so the replay gives the first three original readings
    // and 0 for the last two.
    CassyAblagen[1].Messwerte[1].Anzahl -= 2;
    const std::vector<double> modell = {original[0], original[1], original[2], 0.0, 0.0};
    WerteDateiLeeren();
    form_->mstart_modellClick();
    ASSERT_TRUE(endeAbwarten(++laeufe_)) << kernlog() << lesen(PfadTErr);
    EXPECT_TRUE(ui::Script::boxes().empty());
    EXPECT_EQ(spalte(2, 2), modell);

    // The same from the project file, after the stores were emptied.
    const std::string datei = qubtest::makeTempDir("projekt") + "/cassy.prj";
    // The stores are emptied between writing and reading, so the count of 3 after reading can only
    // have come from the file.
    ASSERT_EQ(ProjektdateiSchreiben(*form_, datei, true), 1);
    MessgeraeteZuruecksetzen();
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 0);
    ASSERT_EQ(ProjektdateiLesen(*form_, datei, true), 1);
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 3);
    // Compiled again, because the program must be rebuilt after the project is read.
    projekt(kFuenfMessungen, {"i", "x"});
    WerteDateiLeeren();
    form_->mstart_modellClick();
    ASSERT_TRUE(endeAbwarten(++laeufe_)) << kernlog() << lesen(PfadTErr);
    EXPECT_EQ(spalte(2, 2), modell);
  }
}

TEST_F(Cassylauf, ContinuousModeRecordsOnceAndReplaysTheRecording) {
  CassySim& sim = simulator({"--module", "1:1"});
  projekt({"CASSY_S", "M_Bereich (U10V, 1)", "S_Folg ('f', 0.0001)", "Trigger (0, 'steigend')",
           "Anzahl_Mes (500)", "Mes_P (1)", "Repro", "s = 0", "for i = 1 to 500 do", "begin",
           "  Mes_P (1)", "  s = s + Mes_WP (1)", "end", "Mes_P (1)", "y = Mes_WP (1)",
           "Ausgabe(s, y)"},
          {"s", "y"});
  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty()) << boxtexte()[0];
  // One request recorded the whole rising-triggered stream.
  const auto& a = CassyAblagen[1].Messwerte[1];
  ASSERT_EQ(a.Anzahl, 500);
  // The simulator returns the raw stream it sent, each value ended by a comma.
  const std::string gesendet = sim.Befehl("values 1 A");
  double summe = 0;
  int i = 0;
  // Walks the text field by field, from p up to the next comma; i counts the values and indexes
  // the recording in step.
  for (std::size_t p = 0, e; (e = gesendet.find(',', p)) != std::string::npos; p = e + 1, ++i) {
    const double w = rohwert(std::stoi(gesendet.substr(p, e - p)), 10);
    EXPECT_EQ(a.Werte[static_cast<std::size_t>(i)].A.toDouble(), w) << i;
    summe += w;
  }
  EXPECT_EQ(i, 500);
  // The sum is rounded through Real48 as the program's variable holds it, so it is compared
  // exactly rather than within a tolerance.
  EXPECT_EQ(spalte(2, 1), std::vector<double>{Real48::fromDouble(summe).toDouble()});
  // The reading after the 500 recorded ones gives 0.
  EXPECT_EQ(spalte(2, 2), std::vector<double>{0.0});
}

TEST_F(Cassylauf, StopInTheRecorderWaitEndsTheRunAtOnce) {
  simulator({"--module", "1:1"});
  projekt({"CASSY_S", "S_Folg ('f', 0.001)", "Anzahl_Mes (900)", "Mes_P (1)", "x = Mes_WP (1)",
           "Ausgabe(x)"},
          {"x"});
  // Stop as soon as the recorder wait serves events.
  QTimer stop;
  // Polls every millisecond and fires only once CassyDauermessung is set; this is possible only
  // because the recorder wait serves events.
  stop.setInterval(1);
  QObject::connect(&stop, &QTimer::timeout, [&] {
    if (!CassyDauermessung) return;
    stop.stop();
    form_->bstopClick();
  });
  stop.start();
  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  EXPECT_FALSE(stop.isActive());
  EXPECT_FALSE(CassyDauermessung);
  EXPECT_TRUE(ui::Script::boxes().empty());
  // Stopped before the recording was handed over: nothing is stored and no value row is written.
  EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 0);
  EXPECT_TRUE(qubtest::werteZeilen(1).empty());
  EXPECT_TRUE(form_->isEnabled());
}

TEST_F(Cassylauf, CountingModesGiveTheCountsSinceTheLastReading) {
  // The simulator's counters step by 7 (A) and 3 (B) per reading.
  struct Fall {
    const char* befehl;
    std::vector<double> a, b;
  };
  // Counts are since the last reading, so each first row is 0; the later rows hold one step of the
  // counters.
  const std::vector<Fall> faelle = {{"Zaehlen", {0, 7, 7}, {0, 3, 3}},
                                    {"Vor_Rueck", {0, 4, 4}, {0, 4, 4}}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.befehl);
    MessgeraeteZuruecksetzen();
    WerteDateiLeeren();
    simulator({"--module", "1:1"});
    projekt({"CASSY_S", f.befehl, "for i = 1 to 3 do", "begin", "  Mes_P (2)", "  a = Mes_WP (1)",
             "  b = Mes_WP (2)", "  Ausgabe(i, a, b)", "end"},
            {"i", "a", "b"});
    form_->mstart_originalClick();
    ASSERT_TRUE(endeAbwarten(++laeufe_)) << kernlog() << lesen(PfadTErr);
    EXPECT_TRUE(ui::Script::boxes().empty()) << boxtexte()[0];
    EXPECT_EQ(spalte(3, 2), f.a);
    EXPECT_EQ(spalte(3, 3), f.b);
    // Each reading is stored in the counting store, whatever the mode.
    EXPECT_EQ(CassyAblagen[1].Zaehlwerte[1].Anzahl, 3);
  }
}

TEST_F(Cassylauf, UnpluggedMidRunEndsItOnceAndReplugMeasuresAgain) {
  CassySim& sim = simulator({"--module", "1:1", "--analog", "1:A:400"}, Weg::Hid);
  projekt({"CASSY_S", "repeat", "  Mes_P (1)", "  x = Mes_WP (1)", "  Ausgabe(x)", "until false"},
          {"x"});
  // Pulled after a few readings.
  QTimer ziehen;
  ziehen.setInterval(1);
  // Unplugs once three readings are stored, so the failure hits a run that has already measured.
  QObject::connect(&ziehen, &QTimer::timeout, [&] {
    if (CassyAblagen[1].Messwerte[1].Anzahl < 3) return;
    ziehen.stop();
    EXPECT_EQ(sim.Befehl("unplug"), "ok");
  });
  ziehen.start();
  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten(1)) << kernlog() << lesen(PfadTErr);
  // Exactly one box: the failing reading ends the run once, rather than once per loop pass.
  EXPECT_EQ(boxtexte(), std::vector<std::string>{
                            "Beim Messen mit dem CASSY-S-Gerät an Position 1, Eingang 1 ist ein "
                            "Fehler aufgetreten! Bitte überprüfen."});
  EXPECT_EQ(editor_, std::vector<bool>{false});
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_TRUE(form_->isEnabled());
  // Readings taken before the unplug stay stored.
  EXPECT_GE(CassyAblagen[1].Messwerte[1].Anzahl, 3);

  // Plugged in again, the next run measures.
  ui::Script::clear();
  EXPECT_EQ(sim.Befehl("replug"), "ok");
  WerteDateiLeeren();
  projekt(kFuenfMessungen, {"i", "x"});
  form_->mstart_originalClick();
  ASSERT_TRUE(endeAbwarten(2)) << kernlog() << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty()) << boxtexte()[0];
  // Raw 400 at range 10 reads 2.0 on every one of the five passes.
  EXPECT_EQ(spalte(2, 2), std::vector<double>(5, rohwert(400, 10)));
}

TEST_F(Cassylauf, PreparationWithoutASensorModuleRefusesTheStart) {
  struct Fall {
    std::vector<std::string> module;
    std::string meldung;
  };
  // The first case has no module at position 1; the second has a module at position 2 that is not
  // a sensor CASSY.
  const std::vector<Fall> faelle = {
      {{"--module", "2:1"}, "Es ist kein CASSY-S-Gerät angeschlossen! Bitte überprüfen."},
      {{"--module", "1:1", "--module", "2:11"},
       "Das CASSY-S-Gerät an der Position 2 wird von " + Programmtitel +
           " nicht unterstützt! Bitte schließen Sie ein Sensor-CASSY-S an Position 2 an."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.meldung);
    ui::Script::clear();
    editor_.clear();
    simulator(f.module);
    projekt(kFuenfMessungen, {"i", "x"});
    form_->mstart_originalClick();
    // Refused before any process starts, and the program stays marked for compiling.
    EXPECT_FALSE(form_->KernProzess);
    EXPECT_EQ(Ablaufmodus, 255);
    EXPECT_EQ(boxtexte(), std::vector<std::string>{f.meldung});
    EXPECT_EQ(editor_, std::vector<bool>{false});
    EXPECT_FALSE(CassyLink);
    EXPECT_TRUE(form_->isEnabled());
  }
}

// The settings dialog, opened by its menu item in the main window.
class CassyEinstellungslauf : public qubtest::Hauptfensterfixture {
 protected:
  void TearDown() override {
    Hauptfensterfixture::TearDown();
    unsetenv("QUBRA_COM2");
    resetCassymessung();
  }
  // Opens the dialog by its item and runs `im` inside it.
  void oeffnen(const std::function<void(TCassySEinstellungenForm&)>& im) {
    bool gelaufen = false;
    // Fires once the dialog's modal loop runs, because trigger() does not return until the dialog
    // closes. A failed ASSERT leaves only this lambda, so gelaufen stays false and the EXPECT
    // below reports it.
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<TCassySEinstellungenForm*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      im(*d);
      gelaufen = true;
      // Rejected if `im` left it open, so trigger() returns.
      if (d->isVisible()) d->reject();
    });
    form_->Menueleiste->Aktion("mCASSYSEinstellungen")->trigger();
    EXPECT_TRUE(gelaufen);
  }
};

TEST_F(CassyEinstellungslauf, TestCountsModulesCancelKeepsTheFileOkWritesIt) {
  struct Fall {
    std::vector<std::string> module;
    ui::Icon art;
    std::string text;
  };
  const std::vector<Fall> faelle = {
      {{"--module", "1:1", "--module", "3:1"},
       ui::Icon::Information,
       "An diesem Anschluß wurden 2 CASSY-S-Geräte gefunden."},
      {{"--module", "1:1", "--module", "2:2", "--module", "3:1"},
       ui::Icon::Error,
       "Das CASSY-S-Gerät an der Position 2 wird von " + Programmtitel +
           " nicht unterstützt! Bitte schließen Sie ein Sensor-CASSY-S an Position 2 an."},
      {{}, ui::Icon::Error, "An diesem Anschluß konnte kein CASSY-S-Gerät gefunden werden!"},
  };
  // The ini text is read once before the cases; each Cancel must leave it byte for byte unchanged.
  const std::string ini = Einstellungsdateiname();
  const std::string vorher = lesen(ini);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    ui::Script::clear();
    CassySim sim(f.module);
    // The dialog tests COM2, so the simulator is reached through QUBRA_COM2.
    setenv("QUBRA_COM2", sim.Terminal().c_str(), 1);
    setCassyLinkClock([&sim] { return std::make_unique<TSimuhr>(sim); });
    oeffnen([](TCassySEinstellungenForm& d) {
      d.RBSeriell->click();
      d.SEComPort->setValue(2);
      d.BTesten->click();
      d.AbbrechenBtn->click();
    });
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].icon, f.art);
    EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), f.text);
    EXPECT_EQ(lesen(ini), vorher);
    // Cancel also leaves the global face on USB, even though serial was chosen and tested.
    EXPECT_TRUE(CassyUeberUSB);
  }

  // OK commits serial on COM2 to the globals and to the ini file. The click on CBAutomatisch
  // toggles autostart, so AutoCassyS is written as 0.
  oeffnen([](TCassySEinstellungenForm& d) {
    d.RBSeriell->click();
    d.SEComPort->setValue(2);
    d.CBAutomatisch->click();
    d.OKBtn->click();
  });
  EXPECT_FALSE(CassyUeberUSB);
  EXPECT_EQ(CassyComPort, 2);
  EXPECT_FALSE(CassyAutostartEin);
  EXPECT_EQ(EinstellungLesen(ini, "AutoCassyS", "?"), "0");
  EXPECT_EQ(EinstellungLesen(ini, "CassySUSB", "?"), "0");
  EXPECT_EQ(EinstellungLesen(ini, "CassySComPort", "?"), "2");
}

}  // namespace
}  // namespace qubra
