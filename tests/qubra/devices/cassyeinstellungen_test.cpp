// The CASSY-S settings dialog: the connection test against the simulator, and the settings it
// shows, writes or leaves alone.
#include "qubra/devices/cassyeinstellungen.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassymessung.h"
#include "qubra/devices/messgeraete.h"
#include "tests/qubra/devices/cassysim.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using testhilfen::CassySim;
using testhilfen::TSimuhr;

class CassySEinstellungenForm : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    // The settings file lies in a program folder of the case's own.
    Programmverzeichnis = qubtest::makeTempDir("prog");
    ui::Script::activate();
    ui::Script::clear();
  }
  void TearDown() override {
    resetCassymessung();
    unsetenv("QUBRA_COM3");
    ui::Script::clear();
    ui::Script::deactivate();
    // The other suites of this program look for the driver library beside it.
    resetProgramState();
  }
  // The simulator on COM3; the test's links wait on its clock.
  CassySim& simulator(const std::vector<std::string>& args) {
    sim_ = std::make_unique<CassySim>(args);
    setenv("QUBRA_COM3", sim_->Terminal().c_str(), 1);
    setCassyLinkClock([this] { return std::make_unique<TSimuhr>(*sim_); });
    return *sim_;
  }
  std::unique_ptr<CassySim> sim_;
};

// A click on the button's indicator, which a wide radio button has at its left.
void klicken(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

TEST_F(CassySEinstellungenForm, ConnectionTestCountsSensorModules) {
  const std::string nicht = "Das CASSY-S-Gerät an der Position 2 wird von " + Programmtitel +
                            " nicht unterstützt! Bitte schließen Sie ein Sensor-CASSY-S an "
                            "Position 2 an.";
  struct Fall {
    std::vector<std::string> module;
    bool fehler;
    int anzahl;
    std::string text;
    int letztePosition;  // the last position asked
  };
  const std::vector<Fall> faelle = {
      {{"--module", "1:1", "--module", "3:1"},
       false,
       2,
       "An diesem Anschluß wurden 2 CASSY-S-Geräte gefunden.",
       8},
      {{"--module", "1:1"}, false, 1, "An diesem Anschluß wurde 1 CASSY-S-Gerät gefunden.", 8},
      {{"--module", "1:1", "--module", "2:7", "--module", "3:1"}, true, 1, nicht, 2},
      {{"--module", "2:1"},
       true,
       0,
       "An diesem Anschluß konnte kein CASSY-S-Gerät gefunden werden!",
       1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    CassySim& sim = simulator(f.module);
    const TCassyAnschlusstest t = CassyAnschlussTesten(false, 3);
    EXPECT_EQ(t.Fehler, f.fehler);
    EXPECT_EQ(t.Anzahl, f.anzahl);
    EXPECT_EQ(t.Text, f.text);
    int letzte = 0;
    for (const std::string& z : sim.Rahmen())
      if (z.find(" 1  ") != std::string::npos) letzte = std::stoi(z);
    EXPECT_EQ(letzte, f.letztePosition);
  }
  // A link that cannot open finds nothing and raises nothing.
  const TCassyAnschlusstest t = CassyAnschlussTesten(false, 7);
  EXPECT_TRUE(t.Fehler);
  EXPECT_EQ(t.Text, "An diesem Anschluß konnte kein CASSY-S-Gerät gefunden werden!");
}

TEST_F(CassySEinstellungenForm, ShowsTheSettingsAndWritesThemOnlyOnOk) {
  const std::string ini = Einstellungsdateiname();
  const std::string vorher = "[QUBRA]\r\nAutoCassyS=1\r\nAnderes=x\r\n";
  struct Fall {
    bool automatisch, usb;
    int port, gezeigt;
  };
  for (const Fall& f :
       std::vector<Fall>{{true, true, 12, 8}, {false, false, 0, 1}, {false, false, 5, 5}}) {
    SCOPED_TRACE(f.port);
    qubtest::writeFile(ini, vorher);
    CassyAutostartEin = f.automatisch;
    CassyUeberUSB = f.usb;
    CassyComPort = f.port;
    TCassySEinstellungenForm d;
    d.show();
    EXPECT_EQ(d.windowTitle().toStdString(), "CASSY-S-Einstellungen");
    EXPECT_EQ(d.CBAutomatisch->isChecked(), f.automatisch);
    EXPECT_EQ(d.RBUSB->isChecked(), f.usb);
    EXPECT_EQ(d.RBSeriell->isChecked(), !f.usb);
    EXPECT_EQ(d.SEComPort->value(), f.gezeigt);
    EXPECT_EQ(d.SEComPort->isEnabled(), !f.usb);
    EXPECT_EQ(d.LComPort->isEnabled(), !f.usb);

    // Changed and cancelled: nothing changes, the file keeps every byte.
    klicken(d.CBAutomatisch);
    klicken(f.usb ? d.RBSeriell : d.RBUSB);
    EXPECT_EQ(d.SEComPort->isEnabled(), f.usb);
    klicken(d.AbbrechenBtn);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(platform::files::readFile(ini).value_or(""), vorher);
    EXPECT_EQ(CassyAutostartEin, f.automatisch);
    EXPECT_EQ(CassyUeberUSB, f.usb);
    EXPECT_EQ(CassyComPort, f.port);

    // OK writes the three keys, also in network mode.
    Netzversion = true;
    d.show();
    klicken(f.usb ? d.RBSeriell : d.RBUSB);
    d.SEComPort->setValue(4);
    klicken(d.OKBtn);
    Netzversion = false;
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CassyUeberUSB, !f.usb);
    EXPECT_EQ(CassyComPort, 4);
    EXPECT_EQ(EinstellungLesen(ini, "AutoCassyS", "?"), f.automatisch ? "1" : "0");
    EXPECT_EQ(EinstellungLesen(ini, "CassySUSB", "?"), f.usb ? "0" : "1");
    EXPECT_EQ(EinstellungLesen(ini, "CassySComPort", "?"), "4");
    EXPECT_EQ(EinstellungLesen(ini, "Anderes", "?"), "x");
    EXPECT_TRUE(ui::Script::boxes().empty());
  }
}

TEST_F(CassySEinstellungenForm, FailedWriteIsReportedAndSetsNothing) {
  // A folder where the settings file should be cannot be replaced by a file.
  ASSERT_EQ(::mkdir(Einstellungsdateiname().c_str(), 0700), 0);
  CassyComPort = 2;
  TCassySEinstellungenForm d;
  d.show();
  d.SEComPort->setValue(6);
  klicken(d.OKBtn);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(CassyComPort, 2);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_TRUE(ui::Script::boxes()[0].text.startsWith("Die Einstellungsdatei"));
}

TEST_F(CassySEinstellungenForm, TestButtonShowsTheOutcome) {
  simulator({"--module", "1:1", "--module", "3:1"});
  CassyUeberUSB = false;
  CassyComPort = 3;
  TCassySEinstellungenForm d;
  d.show();
  klicken(d.BTesten);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "An diesem Anschluß wurden 2 CASSY-S-Geräte gefunden.");
  EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace qubra
