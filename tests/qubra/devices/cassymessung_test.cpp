// CASSY-S in runs: the preparation and the services against the simulator on its terminal, and
// their settings and errors without a device.
#include "qubra/devices/cassymessung.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassyserial.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "tests/qubra/devices/cassysim.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using platform::Real48;
using testhilfen::CassySim;
using testhilfen::TSimuhr;

// Log of what the run reports through the Messumgebung callbacks: error texts, stop presses,
// editor openings and the values of the replies in arrival order. `p_ = {}` clears it between the
// cases of a table.
struct CassyProtokoll {
  std::vector<std::string> meldungen;
  int stop = 0, editor = 0;
  std::vector<double> werte;  // the replies' values
};
// The callbacks set in SetUp capture nothing, so they reach the fixture's log through this
// pointer. It is valid only between SetUp and TearDown.
CassyProtokoll* cassyProtokoll = nullptr;

class Cassymessung : public ::testing::Test {
 protected:
  // resetProgramState runs first so that each test starts from the same globals. PfadeSetzen runs
  // only after Tempverzeichnis is set.
  void SetUp() override {
    resetProgramState();
    Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
    PfadeSetzen();
    // Set before any callback is installed, so that a message raised while the test starts already
    // has a log to go to.
    cassyProtokoll = &p_;
    Messumgebung.Fehlermeldung = [](const std::string& t) {
      cassyProtokoll->meldungen.push_back(t);
    };
    Messumgebung.StopDruecken = [] { ++cassyProtokoll->stop; };
    Messumgebung.ProgrammeditorOeffnen = [] { ++cassyProtokoll->editor; };
    // Each reply must carry wm_kern_GetCassyValue_Receive. Its value is rebuilt as a Real48 from
    // the 16-bit w and the 32-bit l, then appended, so wert() finds the newest value at the back.
    Messumgebung.Antworten = [](unsigned n, std::uint32_t w, std::int32_t l) {
      EXPECT_EQ(n, wm_kern_GetCassyValue_Receive);
      cassyProtokoll->werte.push_back(
          Real48::fromMessage(static_cast<std::uint16_t>(w), static_cast<std::uint32_t>(l))
              .toDouble());
    };
    // Any nonzero window works. fehlerErwartet checks that an error drops it to 0, and a
    // continuous wait that ends without error must leave it at 77.
    KernFenster = 77;
    // Recording settings: no autostart and serial COM1, which simulator() points to the
    // simulator's terminal through QUBRA_COM1.
    CassyAutostartEin = false;
    CassyUeberUSB = false;
    CassyComPort = 1;
  }
  // Each case of a table starts from the run settings, stores and log of a fresh run.
  void FallBeginnen() {
    // The log is cleared after both resets, so a case starts with an empty log whatever the resets
    // reported.
    resetCassymessung();
    CassyZuruecksetzen();
    p_ = {};
  }
  void TearDown() override {
    // The resets run while cassyProtokoll still points at the log, so callbacks fired by them have
    // somewhere to write.
    resetCassymessung();
    resetMesscom();
    unsetenv("QUBRA_COM1");
    cassyProtokoll = nullptr;
    // The other suites of this program look for the driver library beside it.
    resetProgramState();
  }

  // The simulator on COM1; the links made meanwhile wait on its clock.
  CassySim& simulator(const std::vector<std::string>& args) {
    // Making a second simulator destroys the first. setenv overwrites COM1 with the new terminal.
    sim_ = std::make_unique<CassySim>(args);
    setenv("QUBRA_COM1", sim_->Terminal().c_str(), 1);
    // The factory reads sim_ when a link is made, not now, so links always wait on the current
    // simulator's clock.
    setCassyLinkClock([this] { return std::make_unique<TSimuhr>(*sim_); });
    return *sim_;
  }
  // Writes the program text to PfadTempPkp and sets Ablaufmodus before preparing. The tests use
  // mode 0 to record and mode 1 to replay. Returns whether preparation let the run start.
  static bool vorbereiten(const std::string& programm, int modus) {
    qubtest::writeFile(PfadTempPkp, programm);
    Ablaufmodus = static_cast<std::uint8_t>(modus);
    return MessgeraeteVorbereiten(modus);
  }
  // The value the core program gets for a channel.
  double wert(int kanal) {
    // Each CassyMesswertSenden must answer exactly once. If no reply came, -99999 makes the
    // comparison fail instead of reading an empty vector.
    const std::size_t vorher = p_.werte.size();
    CassyMesswertSenden(kanal);
    EXPECT_EQ(p_.werte.size(), vorher + 1);
    return p_.werte.size() > vorher ? p_.werte.back() : -99999;
  }
  // Valid only while CassyLink exists and was made through simulator(), whose factory installs a
  // TSimuhr.
  static TSimuhr& uhr() { return static_cast<TSimuhr&>(CassyLink->clock()); }
  // The parameters of the frames with this command since the last asking.
  std::vector<std::string> rahmen(int befehl) { return parameter(sim_->Rahmen(), befehl); }
  // A frame reads "<position> <command> <parameters> <raw>". The first field is skipped up to its
  // space, " command " is matched, and the next field is taken. Example: "1 18 48 1BFF1248" with
  // 18 gives "48", and "0 27  1B001B1B" with 27 gives "".
  static std::vector<std::string> parameter(const std::vector<std::string>& rahmen, int befehl) {
    std::vector<std::string> r;
    const std::string kopf = " " + std::to_string(befehl) + " ";
    for (const std::string& z : rahmen) {
      const std::size_t k = z.find(' ');
      if (z.compare(k, kopf.size(), kopf) != 0) continue;
      const std::string rest = z.substr(k + kopf.size());
      r.push_back(rest.substr(0, rest.find(' ')));
    }
    return r;
  }
  // The error path of a run: exactly this one message, one stop, one editor opening and the core
  // window cleared.
  void fehlerErwartet(const std::string& text) {
    EXPECT_EQ(p_.meldungen, std::vector<std::string>{text});
    EXPECT_EQ(p_.stop, 1);
    EXPECT_EQ(p_.editor, 1);
    EXPECT_EQ(KernFenster, 0u);
  }

  CassyProtokoll p_;
  std::unique_ptr<CassySim> sim_;
};

// The value a raw reading gives in a range of full scale skala, where raw 2000 is full scale,
// passed through Real48 so it compares exactly with replies. Example: roh(-1000, 10) = -5.0.
double roh(int r, double skala) { return Real48::fromDouble(r / 2000.0 * skala).toDouble(); }

TEST_F(Cassymessung, PreparationFindsSensorModulesOrRefusesTheStart) {
  // Refusal text for a module at position 2 that is not a sensor module, as in the case with id 2
  // there.
  const std::string nicht = "Das CASSY-S-Gerät an der Position 2 wird von " + Programmtitel +
                            " nicht unterstützt! Bitte schließen Sie ein Sensor-CASSY-S an "
                            "Position 2 an.";
  // One preparation: simulator modules as position:id, program text, run mode, autostart switch,
  // expected result and message, positions marked connected, whether a link stays open, and
  // CassyAutostart afterwards.
  struct Fall {
    const char* name;
    std::vector<std::string> module;
    std::string programm;
    int modus;
    bool automatisch;
    bool gut;
    std::string meldung;
    std::vector<int> angeschlossen;
    bool link;
    int autostart;
  };
  // The keyword is found regardless of case and only as the first occurrence, without "_" beside
  // it. With the keyword a missing or unsupported device refuses the start. Without it,
  // preparation succeeds and a link is made only when autostart is on. Replay needs no device and
  // marks all eight positions.
  const std::vector<Fall> faelle = {
      {"sensor at 1 and 3",
       {"--module", "1:1", "--module", "3:1"},
       "CASSY_S\r\n",
       0,
       false,
       true,
       "",
       {1, 3},
       true,
       0},
      {"autostart",
       {"--module", "1:1"},
       "  cassy_s // messen\r\n",
       0,
       true,
       true,
       "",
       {1},
       true,
       1},
      {"none",
       {},
       "x = 1; CASSY_S\r\n",
       0,
       true,
       false,
       "Es ist kein CASSY-S-Gerät angeschlossen! Bitte überprüfen.",
       {},
       false,
       0},
      {"other module at 2",
       {"--module", "1:1", "--module", "2:2"},
       "CASSY_S\r\n",
       0,
       false,
       false,
       nicht,
       {1},
       false,
       0},
      // Only the first occurrence counts, and not when "_" follows it.
      {"no keyword, no autostart",
       {"--module", "1:1"},
       "CASSY_S_ZAEHLEN; CASSY_S\r\n{CASSY_S}\r\n",
       0,
       false,
       true,
       "",
       {},
       false,
       0},
      {"no keyword, autostart, no module", {}, "x_CASSY_S\r\n", 0, true, true, "", {}, true, 0},
      {"replay without a device",
       {},
       "CASSY_S\r\n",
       1,
       false,
       true,
       "",
       {1, 2, 3, 4, 5, 6, 7, 8},
       true,
       0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    FallBeginnen();
    // Preset to 1 so the check shows whether preparation clears it. Only a found keyword with
    // autostart on leaves it at 1.
    CassyAutostart = 1;
    CassyAutostartEin = f.automatisch;
    simulator(f.module);
    EXPECT_EQ(vorbereiten(f.programm, f.modus), f.gut);
    EXPECT_EQ(p_.meldungen,
              f.meldung.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.meldung});
    EXPECT_EQ(p_.editor, f.gut ? 0 : 1);
    std::vector<int> angeschlossen;
    for (int p = 1; p <= 8; ++p)
      if (CassyAblagen[p].Angeschlossen) angeschlossen.push_back(p);
    EXPECT_EQ(angeschlossen, f.angeschlossen);
    EXPECT_EQ(CassyLink != nullptr, f.link);
    // CassyAutostart is only compared when recording.
    if (f.modus == 0) {
      EXPECT_EQ(CassyAutostart, f.autostart);
    }
    // Every case, refused or not, must leave no link behind after closing.
    MessgeraeteSchliessen();
    EXPECT_FALSE(CassyLink);
  }
}

TEST_F(Cassymessung, RangesGoToTheChannelsInputOrAreRefused) {
  const std::string fuer = "Für das CASSY-S-Gerät an Position ";
  const std::string ungueltig =
      " soll ein ungültiger Meßbereich ausgewählt werden! Zulässig sind U100V, U30V, U10V, U3V, "
      "U1V, U300mV, I3A, I1A, I300mA, I100mA. Bitte überprüfen.";
  struct Fall {
    int code, kanal;
    // Channels map two to a position: channel 3 is position 2 input A, channel 16 is position 8
    // input B.
    int position, eingang;  // where the code lands (position 0: nowhere)
    std::string meldung;
  };
  // Current codes are taken only on input A. Codes 0, 110 and 117 are no range. A channel at
  // unconnected position 3 is refused, and channel 20 still lands at position 8 input B.
  const std::vector<Fall> faelle = {
      {111, 3, 2, 0, ""},
      {112, 16, 8, 1, ""},
      {114, 20, 8, 1, ""},
      {121, 1, 1, 0, ""},
      {124, 2, 0, 0,
       fuer + "1, Eingang 2 soll für einen anderen Eingang als 1 (A) ein Strom-Meßbereich "
              "ausgewählt werden! Strom-Meßbereiche sind aber nur für Eingang 1 (A) zulässig. "
              "Bitte überprüfen."},
      {0, 1, 0, 0, fuer + "1, Eingang 1" + ungueltig},
      {110, 4, 0, 0, fuer + "2, Eingang 2" + ungueltig},
      // A code between the ranges has no range byte.
      {117, 1, 0, 0, fuer + "1, Eingang 1" + ungueltig},
      {113, 5, 0, 0,
       fuer + "3, Eingang 1 soll ein Meßbereich ausgewählt werden, obwohl es nicht "
              "angeschlossen ist! Bitte überprüfen."},
      // No input belongs to a channel below 1.
      {111, 0, 0, 0, ""},
      {111, -3, 0, 0, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.code) + " " + std::to_string(f.kanal));
    // Only the stores and the log are reset, not the whole run. KernFenster is set again because
    // an earlier error case cleared it.
    CassyZuruecksetzen();
    p_ = {};
    KernFenster = 77;
    Ablaufmodus = 1;
    // Position 3 is left out, so channel 5 meets an unconnected module.
    for (int p : {1, 2, 4, 5, 6, 7, 8}) CassyAblagen[p].Angeschlossen = 1;
    CassyMessbereichSetzen(f.code, f.kanal);
    // 113 is what every slot holds after CassyZuruecksetzen. A refused code or a channel below 1
    // changes no slot.
    for (int p = 1; p <= 8; ++p)
      for (int e = 0; e < 2; ++e)
        EXPECT_EQ(CassyAblagen[p].Messbereichscode[e],
                  p == f.position && e == f.eingang ? f.code : 113)
            << p << e;
    if (f.meldung.empty()) {
      EXPECT_TRUE(p_.meldungen.empty());
    } else {
      fehlerErwartet(f.meldung);
    }
  }
}

TEST_F(Cassymessung, SettingsOutsideTheirModeEndTheRun) {
  struct Fall {
    const char* name;
    std::function<void()> tun;
    std::string meldung;
  };
  // Mode 0 intervals count 10 µs units. 999 is 9.99 ms, reported truncated as "9ms" and below the
  // 10 ms floor. In continuous mode 0 units is 0 µs.
  const std::vector<Fall> faelle = {
      {"interval below 10 ms", [] { CassyIntervallSetzen(0, 999); },
       "Für ein CASSY-S-Gerät soll ein Mess-Intervall kleiner als 10ms gewählt werden (9ms). "
       "Bitte überprüfen."},
      {"continuous interval below 10 µs", [] { CassyIntervallSetzen(1, 0); },
       "Für ein CASSY-S-Gerät soll für den fortlaufenden Modus ein Mess-Intervall kleiner als "
       "10µs gewählt werden (0µs). Bitte überprüfen."},
      {"number outside the continuous mode", [] { CassyMessungsanzahlSetzen(500); },
       "Es sollte die Anzahl von Messwerten gesetzt werden, obwohl nicht der fortlaufende "
       "Messmodus aktiv ist."},
      {"replay outside the continuous mode", [] { CassyReproduktionSetzen(true); },
       "Es sollte in den Reproduktions-Modus gewechselt werden, obwohl nicht der fortlaufende "
       "Messmodus aktiv ist."},
      {"counting in the continuous mode",
       [] {
         CassyIntervallSetzen(1, 10);
         CassyMessbereichSetzen(140, 0);
         CassyMessungDurchfuehren(3);
       },
       "Mit dem CASSY-S-Gerät an Position 1, Eingang 3 soll gezählt werden, obwohl der "
       "fortlaufendene Messmodus aktiv ist! Bitte überprüfen."},
      {"measuring without a module",
       [] {
         // Channel 3 belongs to position 2, so measuring up to it meets the unplugged module.
         CassyAblagen[2].Angeschlossen = 0;
         CassyMessungDurchfuehren(3);
       },
       "Mit dem CASSY-S-Gerät an Position 2 soll eine Messung durchgeführt werden, obwohl es "
       "nicht angeschlossen ist! Bitte überprüfen."},
      {"reading without a module",
       [] {
         CassyAblagen[4].Angeschlossen = 0;
         // Channel 8 is position 4 input B, the "Eingang 2" of the message.
         CassyMesswertSenden(8);
       },
       "Von dem CASSY-S-Gerät an Position 4, Eingang 2 soll ein Meßwert gelesen werden, obwohl "
       "es nicht angeschlossen ist! Bitte überprüfen."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    FallBeginnen();
    KernFenster = 77;
    Ablaufmodus = 1;
    for (int p = 1; p <= 8; ++p) CassyAblagen[p].Angeschlossen = 1;
    f.tun();
    fehlerErwartet(f.meldung);
    // An error ends the call without any reply value.
    EXPECT_TRUE(p_.werte.empty());
  }

  // Within their modes the settings are taken, the number clamped to 1..16000.
  p_ = {};
  KernFenster = 77;
  // One unit, 10 µs, is the smallest continuous interval taken, and it switches Messmodus to 1.
  CassyIntervallSetzen(1, 1);
  EXPECT_EQ(Messmodus, 1);
  // Below 1 becomes 1 and above 16000 becomes 16000. Values in between are kept.
  for (const auto& [anzahl, gesetzt] :
       std::vector<std::pair<int, int>>{{0, 1}, {500, 500}, {16001, 16000}}) {
    CassyMessungsanzahlSetzen(anzahl);
    EXPECT_EQ(Messungsanzahl, gesetzt);
  }
  CassyTriggerSetzen(2, -0.25);
  EXPECT_EQ(Triggerrichtung, 2);
  EXPECT_EQ(Triggerpegel, -0.25);
  // 1000 units are 10 ms, allowed in mode 0, which switches back.
  CassyIntervallSetzen(0, 1000);
  EXPECT_EQ(Messmodus, 0);
  EXPECT_TRUE(p_.meldungen.empty());
  // In replay the intervals stay those of the recording.
  EXPECT_EQ(CassyAblagen[1].Intervall, 0);
}

TEST_F(Cassymessung, IntervalModeRecordsBothInputsAndReplaysThem) {
  // Each --analog lists the raw readings one input gives on successive reads: input A of position
  // 1 gives 2000, then -1000, then 1.
  CassySim& sim = simulator({"--module", "1:1", "--module", "2:1", "--analog", "1:A:2000,-1000,1",
                             "--analog", "1:B:-2000,500,7", "--analog", "2:A:300,400,500"});
  ASSERT_TRUE(vorbereiten("CASSY_S\r\n", 0));
  // Before any measurement a channel answers 0.0.
  EXPECT_EQ(wert(1), 0.0);  // nothing measured yet
  CassyMessbereichSetzen(113, 1);
  CassyMessbereichSetzen(115, 2);
  CassyMessbereichSetzen(121, 3);
  // Drops the frames of preparation and range setting, so the next asking holds only the readings.
  sim.Rahmen();
  std::vector<double> a, b, c;
  for (int i = 0; i < 3; ++i) {
    CassyMessungDurchfuehren(3);
    a.push_back(wert(1));
    b.push_back(wert(2));
    c.push_back(wert(3));
  }
  EXPECT_TRUE(p_.meldungen.empty());
  EXPECT_EQ(a, (std::vector<double>{roh(2000, 10), roh(-1000, 10), roh(1, 10)}));
  EXPECT_EQ(b, (std::vector<double>{roh(-2000, 1), roh(500, 1), roh(7, 1)}));
  EXPECT_EQ(c, (std::vector<double>{roh(300, 3), roh(400, 3), roh(500, 3)}));
  // Each input is read in its range; position 2 reads input A only.
  const std::vector<std::string> gesendet = sim.Rahmen();
  // Parameters are hex range bytes: 0x48 = 72 and 0x90 = 144 on input A (command 18), 0x40 = 64 on
  // input B (command 19). RohAlsWert maps raw 2000 in them to 10, 3 and 1, the scales given to
  // roh().
  EXPECT_EQ(parameter(gesendet, 18),
            (std::vector<std::string>{"48", "90", "48", "90", "48", "90"}));
  EXPECT_EQ(parameter(gesendet, 19), (std::vector<std::string>{"40", "40", "40"}));
  EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 3);
  EXPECT_EQ(CassyAblagen[2].Messwerte[1].Werte[0].B.toDouble(), 0.0);
  // The link is closed before the replay preparation.
  MessgeraeteSchliessen();

  // Replay: the values come back in order, 0.0 past the end.
  ASSERT_TRUE(vorbereiten("CASSY_S\r\n", 1));
  std::vector<double> wieder;
  for (int i = 0; i < 4; ++i) {
    CassyMessungDurchfuehren(2);
    wieder.push_back(wert(1));
  }
  EXPECT_EQ(wieder, (std::vector<double>{a[0], a[1], a[2], 0.0}));
  EXPECT_EQ(wert(2), 0.0);
  // The reading position moves on with each step, past the three stored values.
  EXPECT_EQ(CassyAblagen[1].Messwerte[1].Leseposition, 4);
  EXPECT_TRUE(p_.meldungen.empty());
}

TEST_F(Cassymessung, CountingModesGiveDifferencesOrCountsPerInterval) {
  // The simulator's counters step by 7 (A) and 3 (B) per reading.
  struct Fall {
    const char* name;
    int modus;
    // The second run of "per 100 ms" is 50 ms after the first: 7·100/50 = 14 and 3·100/50 = 6. The
    // third is 20 ms after: 7·100/20 = 35.
    int intervall;  // 10 µs units; set before the mode when negative
    std::vector<int> abstaende;
    std::vector<std::pair<double, double>> werte;
  };
  // Mode 160 nets a step of 4 per reading on both channels, scaled the same way: 4·10/40 = 1 at 40
  // ms. A 0 ms gap counts as 1 ms: 4·10/1 = 40.
  const std::vector<Fall> faelle = {
      {"plain differences", 140, 0, {0, 20, 20}, {{0, 0}, {7, 3}, {7, 3}}},
      // Set before the counting mode, the interval is cleared.
      {"interval before the mode", 140, -10000, {0, 20, 20}, {{0, 0}, {7, 3}, {7, 3}}},
      {"per 100 ms", 140, 10000, {0, 50, 20}, {{0, 0}, {14, 6}, {35, 15}}},
      // Two readings within one millisecond count as one millisecond apart.
      {"same millisecond", 140, 10000, {5, 0}, {{0, 0}, {700, 300}}},
      {"up and down", 160, 0, {0, 10}, {{0, 0}, {4, 4}}},
      {"up and down per 10 ms", 160, 1000, {0, 40, 0}, {{0, 0}, {1, 1}, {40, 40}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    FallBeginnen();
    KernFenster = 77;
    simulator({"--module", "1:1"});
    ASSERT_TRUE(vorbereiten("CASSY_S\r\n", 0));
    // A negative entry sets the interval before the mode. The check at 421 expects it cleared to
    // 0.
    if (f.intervall < 0) CassyIntervallSetzen(0, -f.intervall);
    CassyMessbereichSetzen(f.modus, 0);
    if (f.intervall > 0) CassyIntervallSetzen(0, f.intervall);
    // Whatever the interval, the counter of input A is set up with 0x81 and four zero bytes, the
    // frame ZaehlerEinstellen(position, A, 1, true, 0) builds.
    EXPECT_EQ(rahmen(34).back(), "8100000000");
    EXPECT_EQ(CassyAblagen[1].Intervall, std::max(f.intervall, 0));
    std::vector<std::pair<double, double>> werte;
    for (int dt : f.abstaende) {
      // The simulator's clock is advanced directly by the case's gap in milliseconds.
      uhr().Jetzt += dt;
      CassyMessungDurchfuehren(2);
      werte.emplace_back(wert(1), wert(2));
    }
    EXPECT_EQ(werte, f.werte);
    EXPECT_EQ(CassyAblagen[1].Zaehlwerte[1].Anzahl, static_cast<int>(f.werte.size()));
    // Counting fills the counter store only, never the analog one.
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 0);
    EXPECT_TRUE(p_.meldungen.empty()) << p_.meldungen[0];
  }
}

TEST_F(Cassymessung, ContinuousModeRecordsOnceAndStepsThroughTheRecording) {
  CassySim& sim = simulator({"--module", "1:1"});
  ASSERT_TRUE(vorbereiten("CASSY_S\r\n", 0));
  struct Fall {
    int richtung;
    double pegel;
    int intervall;
    std::string einstellung;  // the recorder's parameters
  };
  // Fields: interval and number as 16-bit hex, a direction byte, the trigger as raw in range 113
  // (full scale 10). Examples: 100 is 0x0064, 500 is 0x01F4, -0.5 V is raw -100 = FF9C. 70000 is
  // clamped to FFFF, and 1.5 V is raw 300 = 012C.
  const std::vector<Fall> faelle = {
      {1, 0.0, 10, "000A01F4090000"},
      {2, -0.5, 100, "006401F408FF9C"},
      // "Both" acts as off; an interval beyond the 16-bit field stays at its end.
      {3, 1.5, 70000, "FFFF01F400012C"},
      {0, 0.0, 65535, "FFFF01F4000000"},
  };
  int anzahl = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.einstellung);
    // Replay is switched off first so that each case records anew.
    CassyReproduktionSetzen(false);
    CassyIntervallSetzen(1, f.intervall);
    CassyMessbereichSetzen(113, 1);
    CassyTriggerSetzen(f.richtung, f.pegel);
    CassyMessungsanzahlSetzen(500);
    sim.Rahmen();
    CassyMessungDurchfuehren(1);
    EXPECT_EQ(rahmen(26), std::vector<std::string>{f.einstellung});
    // The measurement returns only after the recording is complete.
    EXPECT_FALSE(CassyDauermessung);
    anzahl = CassyAblagen[1].Messwerte[1].Anzahl;
    EXPECT_EQ(anzahl, 500);
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Leseposition, 1);
  }
  // The recording as the simulator sent it; replay steps through it.
  const std::string gesendet = sim.Befehl("values 1 A");
  std::vector<double> erwartet;
  for (std::size_t a = 0, e; (e = gesendet.find(',', a)) != std::string::npos; a = e + 1)
    erwartet.push_back(roh(std::stoi(gesendet.substr(a, e - a)), 10));
  ASSERT_EQ(erwartet.size(), 500u);
  // The reply gives the first recorded value.
  EXPECT_EQ(wert(1), erwartet[0]);
  CassyReproduktionSetzen(true);
  std::vector<double> wieder;
  for (int i = 0; i < 501; ++i) {
    CassyMessungDurchfuehren(1);
    wieder.push_back(wert(1));
  }
  // One step past the 500 recorded values answers 0.0.
  erwartet.push_back(0.0);
  EXPECT_EQ(wieder, erwartet);
  EXPECT_TRUE(rahmen(30).empty());  // replay asks the device nothing
  EXPECT_TRUE(p_.meldungen.empty());
  // Replay off in mode Original empties the store for a new recording.
  CassyReproduktionSetzen(false);
  EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 0);
}

TEST_F(Cassymessung, ContinuousWaitEndsWithStopFreedLinkOrFailure) {
  struct Fall {
    const char* name;
    // vorher scripts a fault into the simulator, and waehrend acts from inside the recorder wait.
    std::function<void(CassySim&)> vorher;  // before the measurement
    std::function<void()> waehrend;         // inside the recorder wait
    std::string meldung;
  };
  // Every case ends with the continuous flag down and the store and reading position at 0. Only a
  // device failure ends the run.
  const std::vector<Fall> faelle = {
      {"stop", nullptr, [] { CassyDauermessung = false; }, ""},
      {"link freed by the end of the run", nullptr, [] { MessgeraeteSchliessen(); }, ""},
      // The recorder refuses its settings: a run error of position 1, input 1.
      {"device fails", [](CassySim& s) { s.Fehler(26, "silent"); }, nullptr,
       "Beim Messen mit dem CASSY-S-Gerät an Position 1, Eingang 1 ist ein Fehler aufgetreten! "
       "Bitte überprüfen."},
      {"device fails while polled", [](CassySim& s) { s.Fehler(29, "status0"); }, nullptr,
       "Beim Messen mit dem CASSY-S-Gerät an Position 1, Eingang 1 ist ein Fehler aufgetreten! "
       "Bitte überprüfen."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    FallBeginnen();
    KernFenster = 77;
    CassySim& sim = simulator({"--module", "1:1"});
    ASSERT_TRUE(vorbereiten("CASSY_S\r\n", 0));
    CassyIntervallSetzen(1, 10);
    CassyMessungsanzahlSetzen(900);
    if (f.vorher) f.vorher(sim);
    // A zero-delay timer fires only when the event loop runs, which happens inside the recorder
    // wait. So the action lands mid-measurement, not before it.
    if (f.waehrend) QTimer::singleShot(0, f.waehrend);
    CassyMessungDurchfuehren(1);
    EXPECT_FALSE(CassyDauermessung);
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 0);
    EXPECT_EQ(CassyAblagen[1].Messwerte[1].Leseposition, 0);
    if (f.meldung.empty()) {
      EXPECT_TRUE(p_.meldungen.empty());
      EXPECT_EQ(KernFenster, 77u);
    } else {
      fehlerErwartet(f.meldung);
    }
  }
}

TEST_F(Cassymessung, UnpluggedDeviceEndsTheRunOnce) {
  // Position 1 input A reads raw 100.
  CassySim& sim = simulator({"--module", "1:1", "--module", "2:1", "--analog", "1:A:100"});
  ASSERT_TRUE(vorbereiten("CASSY_S\r\n", 0));
  CassyMessungDurchfuehren(3);
  EXPECT_EQ(wert(1), roh(100, 10));
  // From now on command 18, the input A read, fails as an unplugged device would.
  sim.Fehler(18, "unplug", 0);
  CassyMessungDurchfuehren(3);
  fehlerErwartet(
      "Beim Messen mit dem CASSY-S-Gerät an Position 1, Eingang 1 ist ein Fehler aufgetreten! "
      "Bitte überprüfen.");
  // Without a core program nothing more is measured or answered.
  CassyMessungDurchfuehren(3);
  CassyMesswertSenden(1);
  EXPECT_EQ(p_.meldungen.size(), 1u);
  // The one value of the first measurement stays stored. The failed and later calls add nothing.
  EXPECT_EQ(CassyAblagen[1].Messwerte[1].Anzahl, 1);
}

}  // namespace
}  // namespace qubra
