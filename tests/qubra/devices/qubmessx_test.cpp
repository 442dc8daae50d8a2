/*
 * Tests a serial measuring device that turns received text into a numeric reading, the device
 * definitions kept by alias in a settings file, and the per-port table of opened devices.
 * TComDevice::Empfangen parses text, possibly split over several calls, into AktuellerWert.
 * GeraetLesen, GeraetSchreiben and GeraetLoeschen read and rewrite the definitions file, whose
 * values are fields joined by 0xFF bytes. ComGeraetOeffnen looks an alias up, opens its port and
 * registers the device, whose reading ComMesswert returns. Before each case the program state is
 * reset and the program folder is a new temporary folder.
 */
#include "qubra/devices/qubmessx.h"

#include <gtest/gtest.h>

#include <string>

#include "gegenstelle.h"
#include "platform/files/paths.h"
#include "platform/serial/serialport.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/portpath.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using testhilfen::Gegenstelle;

// The hook is registered through the initialiser of this constant; the value itself is not used.
const bool kQubmessxZurueck = qubtest::beforeEachCase([] {
  resetProgramState();
  Programmverzeichnis = qubtest::makeTempDir("prog");
});

double Wert(const TComDevice& g) { return g.AktuellerWert.toDouble(); }

TEST(Qubmessx, ReceivedTextsBecomeReadings) {
  struct Fall {
    std::string text;
    double wert;  // 99 for "unchanged"
  } faelle[] = {
      {"  3,25 V\r", 3.25},
      {"-0.5mA\r", -0.0005},
      {"12,5 mV\r", 0.0125},
      {"1.2e3", 1.2},
      {"5m3V", 0.005},
      {"1.2.3\r", 99},
      {"--5\r", 99},
      {"+7\r", 7},
      {"+-7\r", 99},
      {"m5\r", 5},
      {"5 000\r", 5000},
      {"OVL\r", 99},
      {std::string(300, '9') + "\r", 99},  // beyond a Real48, and capped at 255 digits
      {"\r\n", 99},
      {"-\r", 99},
  };
  // Traced from the table: a comma or a point is the decimal mark and a following m scales by
  // 1/1000 (12,5 mV gives 0.0125); digits stop at the first letter (1.2e3 gives 1.2, 5m3V gives
  // 0.005); spaces inside the digits are skipped (5 000 gives 5000); a leading m is ignored;
  // malformed numbers leave the old value.
  for (const Fall& f : faelle) {
    TComDevice g(1, {});
    // Seeded with 99 so every case that must leave the reading alone can be told apart from one
    // that sets it.
    g.AktuellerWert = platform::Real48::fromDouble(99);
    g.Empfangen(f.text);
    // The reading is stored as a Real48, so the expectation is rounded to that precision before
    // comparing.
    EXPECT_EQ(Wert(g), platform::Real48::rounded(f.wert)) << f.text;
  }
}

TEST(Qubmessx, AReadingMaySpanSeveralEvents) {
  TComDevice g(1, {});
  // Pieces are kept across calls until the line ends, so sign, digits, comma and prefix join into
  // -12.5 m.
  for (const char* teil : {" -1", "2,", "5 ", "m", "V\r\n"}) g.Empfangen(teil);
  EXPECT_EQ(Wert(g), platform::Real48::rounded(-0.0125));
  // A device that floods digits keeps 255 of them; the reading ends at the next letter.
  g.Empfangen("0." + std::string(100000, '1') + "\r");
  EXPECT_EQ(Wert(g), platform::Real48::rounded(0.111111111111111111));
}

// A definition with umlauts, written by the program before (CP1252, fields joined by 0xFF).
const std::string kFixture =
    "[Devices]\r\n"
    "Multimeter M\xFC"
    "ller=Gr\xE4tz & S\xF6hne\xFF"
    "DMM 4\xB0\xFF"
    "9\xFF"
    "2\xFF"
    "2\xFF"
    "2\xFF"
    "*RST\xFF"
    "\xFF"
    "D?\xFF"
    "250\r\n";

TEST(Qubmessx, DefinitionsRoundTripByteForByte) {
  qubtest::writeFile(Geraetedateiname(), kFixture);
  // The lookup ignores case and matches the UTF-8 name against the CP1252 key in the file.
  ASSERT_TRUE(GeraetVorhanden("multimeter müller"));
  const auto g = GeraetLesen("Multimeter Müller");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->Korrekt);
  TGeraetedefinition d;
  d.Firma = "Grätz & Söhne";
  d.Name = "DMM 4°";
  d.Baudrate = 9;
  d.Stopbits = 2;
  d.Datenbits = 2;
  d.Paritaet = 2;
  d.InitText = "*RST";
  d.Sendekommando = "D?";
  d.Abfrageintervall = 250;
  EXPECT_EQ(g->Definition, d);
  // The list gives the name back as UTF-8.
  EXPECT_EQ(GeraeteListe(), std::vector<std::string>{"Multimeter Müller"});
  ASSERT_TRUE(GeraetSchreiben("Multimeter Müller", "Multimeter Müller", g->Definition));
  // Written back under the same alias, the file must match the fixture byte for byte, with 0xFF
  // separators and CP1252 letters included; the hex form makes a differing byte visible.
  EXPECT_EQ(qubtest::hex(*platform::files::readFile(Geraetedateiname())), qubtest::hex(kFixture));
}

TEST(Qubmessx, RenamingMovesTheKeyAndForeignLinesStay) {
  const std::string fremd = "; eigene Notiz\r\n[Andere]\r\nalt=1\r\n";
  qubtest::writeFile(Geraetedateiname(), fremd + kFixture + "Zweites=x\r\n");
  const auto g = GeraetLesen("Multimeter Müller");
  ASSERT_TRUE(GeraetSchreiben("Multimeter Müller", "DMM", g->Definition));
  EXPECT_FALSE(GeraetVorhanden("Multimeter Müller"));
  EXPECT_EQ(GeraetLesen("dmm")->Definition, g->Definition);
  // The renamed entry is now listed after Zweites, so the old key is removed and the new one is
  // added behind the existing entry.
  EXPECT_EQ(GeraeteListe(), (std::vector<std::string>{"Zweites", "DMM"}));
  const std::string datei = *platform::files::readFile(Geraetedateiname());
  // Lines before the section, the note and the other section included, survive the rewrite
  // unchanged.
  EXPECT_EQ(datei.substr(0, fremd.size()), fremd);
  // Deleting matches the alias regardless of case.
  ASSERT_TRUE(GeraetLoeschen("zweites"));
  EXPECT_EQ(GeraeteListe(), std::vector<std::string>{"DMM"});
  EXPECT_FALSE(GeraetVorhanden("zweites"));
}

TEST(Qubmessx, IncompleteOrInvalidValuesAreReportedWithWhatTheyHave) {
  struct Fall {
    std::string wert;
    bool korrekt;
  } faelle[] = {
      {"a\xFF"
       "b\xFF"
       "15\xFF"
       "2\xFF"
       "3\xFF"
       "4\xFF"
       "i\xFF"
       "f\xFF"
       "s\xFF"
       "0",
       true},
      {"a\xFF"
       "b\xFF"
       "16\xFF"
       "0\xFF"
       "0\xFF"
       "0\xFF"
       "\xFF\xFF\xFF"
       "0",
       false},
      {"a\xFF"
       "b\xFF"
       "0\xFF"
       "3\xFF"
       "0\xFF"
       "0\xFF"
       "\xFF\xFF\xFF"
       "0",
       false},
      {"a\xFF"
       "b\xFF"
       "0\xFF"
       "0\xFF"
       "4\xFF"
       "0\xFF"
       "\xFF\xFF\xFF"
       "0",
       false},
      {"a\xFF"
       "b\xFF"
       "0\xFF"
       "0\xFF"
       "0\xFF"
       "5\xFF"
       "\xFF\xFF\xFF"
       "0",
       false},
      {"a\xFF"
       "b\xFF"
       "0\xFF"
       "0\xFF"
       "0\xFF"
       "0\xFF"
       "\xFF\xFF\xFF"
       "-1",
       false},
      {"a\xFF"
       "b\xFF"
       " 7\xFF"
       "0\xFF"
       "0\xFF"
       "0\xFF"
       "\xFF\xFF\xFF"
       "x",
       false},
      {"a\xFF"
       "b\xFF"
       "7",
       false},
      {"", false},
  };
  // The first case holds the highest accepted values, 15, 2, 3 and 4. Each of the next four cases
  // raises one of them by one and fails. A negative interval, a non-number, too few fields or no
  // text fail as well.
  for (const Fall& f : faelle)
    EXPECT_EQ(DefinitionAusText(f.wert).Korrekt, f.korrekt) << qubtest::hex(f.wert);
  // Only four fields are given: those that parse within range are taken, and the rest keep their
  // defaults.
  const auto teil = DefinitionAusText(
      "Firma\xFF"
      "Name\xFF"
      "7\xFF"
      "9");
  EXPECT_EQ(teil.Definition.Firma, "Firma");
  EXPECT_EQ(teil.Definition.Name, "Name");
  EXPECT_EQ(teil.Definition.Baudrate, 7);
  EXPECT_EQ(teil.Definition.Stopbits, 0);  // out of its list: left as it was
}

TEST(Qubmessx, AliasesThatCannotBeFoundAgainAreNotWritten) {
  // Each alias is empty, blank, holds '=', looks like a section header or starts with ';', so it
  // would not be read back as the same key.
  for (const char* alias : {"", " ", "a=b", "[Devices]", ";x"}) {
    EXPECT_FALSE(GeraetealiasGueltig(alias)) << alias;
    EXPECT_FALSE(GeraetSchreiben("", alias, {})) << alias;
  }
  // No refused write creates the definitions file.
  EXPECT_FALSE(platform::files::existsIgnoreCase(Geraetedateiname()));
}

TEST(Qubmessx, PollingNeedsAnIntervalAndACommand) {
  struct Fall {
    std::int32_t intervall;
    const char* kommando;
    bool abfrage;
  } faelle[] = {{0, "D?", false}, {100, "", false}, {100, "D?", true}};
  for (const Fall& f : faelle) {
    // A new counterpart on port 1 for each case, so Oeffnen has a port to open.
    Gegenstelle com(1);
    TGeraetedefinition d;
    d.Abfrageintervall = f.intervall;
    d.Sendekommando = f.kommando;
    TComDevice g(1, d);
    ASSERT_TRUE(g.Oeffnen());
    // An interval of 0 or an empty command turns polling off.
    EXPECT_EQ(g.Abfrage(), f.abfrage);
  }
}

TEST(Qubmessx, OpensWithTheStoredSettingsAndFollowsAPolledMultimeter) {
  std::string pfad;
  auto sim = testhilfen::Simulator({"multimeter"}, pfad);
  ASSERT_TRUE(sim);
  setenv("QUBRA_COM2", pfad.c_str(), 1);
  TGeraetedefinition d;
  d.Baudrate = 9;   // 19200
  d.Datenbits = 2;  // 7
  d.Paritaet = 2;   // even
  d.Stopbits = 2;
  d.Sendekommando = "D?";
  d.Abfrageintervall = 20;
  ASSERT_TRUE(GeraetSchreiben("", "DMM", d));
  TComDevice* g = ComGeraetOeffnen(2, "DMM");
  unsetenv("QUBRA_COM2");
  ASSERT_NE(g, nullptr);
  const auto& s = g->Schnittstelle()->requested();
  EXPECT_EQ(s.baudRate, 19200);
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, platform::serial::Parity::Even);
  EXPECT_EQ(s.stopBits, platform::serial::StopBits::Two);
  EXPECT_TRUE(s.dtr);
  std::string notizen;
  for (const std::string& n : g->Schnittstelle()->notes()) notizen += n + "\n";
  // requested() keeps what was asked; the port's notes show which of those settings it could not
  // apply.
  EXPECT_NE(notizen.find("data bits 7 refused"), std::string::npos) << notizen;
  EXPECT_NE(notizen.find("parity even refused"), std::string::npos) << notizen;
  EXPECT_NE(notizen.find("DTR on refused"), std::string::npos) << notizen;
  // Every poll is answered with the next reading: n + 0.25.
  ASSERT_TRUE(qubtest::waitFor([&] { return ComMesswert(2).toDouble() >= 3.25; }));
  const double w = ComMesswert(2).toDouble();
  // A whole number plus 0.25 shows the value came from one complete reply.
  EXPECT_EQ(w - static_cast<int>(w), 0.25);
  // Freeing all devices leaves port 2 without a device, whose reading is 0.
  ComGeraeteFreigeben();
  EXPECT_EQ(ComMesswert(2).toDouble(), 0.0);
  // The simulator must report exit code 0 within 10 s once its port is freed.
  EXPECT_EQ(sim->wait(10000), 0);
}

TEST(Qubmessx, InitTextGoesOutAndBadDevicesKeepTheLastValue) {
  Gegenstelle com(1);
  TGeraetedefinition d;
  d.InitText = "Grüß";
  ASSERT_TRUE(GeraetSchreiben("", "A", d));
  ASSERT_NE(ComGeraetOeffnen(1, "A"), nullptr);
  // Initialising port 3, which has no device, does nothing observable.
  ComGeraetInitialisieren(1);
  ComGeraetInitialisieren(3);  // no device there
  std::string angekommen;
  // Bytes may arrive over several reads, so they are gathered until all four are there.
  ASSERT_TRUE(qubtest::waitFor([&] {
    angekommen += com.lesen();
    return angekommen.size() >= 4;
  }));
  EXPECT_EQ(angekommen, "Gr\xFC\xDF");  // CP1252 on the wire
  // NUL bytes are dropped by the port; a hang-up keeps the last value.
  com.senden(std::string("4\0002\r", 4));
  ASSERT_TRUE(qubtest::waitFor([&] { return ComMesswert(1).toDouble() == 42; }));
  com.schliessen();
  // ComGeraete is indexed by port number.
  ASSERT_TRUE(qubtest::waitFor([&] { return ComGeraete[1]->Schnittstelle()->hungUp(); }));
  EXPECT_EQ(ComMesswert(1).toDouble(), 42);
}

TEST(Qubmessx, PortsMapThroughTheEnvironmentThenQubraIni) {
  qubtest::writeFile(Einstellungsdateiname(), "[QUBRA]\r\nCOM3=/dev/ttyUSB7\r\n");
  EXPECT_EQ(comPortPath(3), "/dev/ttyUSB7");
  // Without an entry, port n falls back to /dev/ttyS(n-1): port 4 gives /dev/ttyS3.
  EXPECT_EQ(comPortPath(4), "/dev/ttyS3");
  setenv("QUBRA_COM3", "/dev/pts/9", 1);
  // The environment variable wins over the ini entry.
  EXPECT_EQ(comPortPath(3), "/dev/pts/9");
  unsetenv("QUBRA_COM3");
  EXPECT_EQ(*platform::files::readFile(Einstellungsdateiname()),
            "[QUBRA]\r\nCOM3=/dev/ttyUSB7\r\n");  // only read
}

TEST(Qubmessx, MissingAliasesAndPortsGiveNoDevice) {
  Gegenstelle com(1);
  EXPECT_EQ(ComGeraetOeffnen(1, "fehlt"), nullptr);
  ASSERT_TRUE(GeraetSchreiben("", "A", {}));
  // Ports 5 and 4, the latter pointing at a missing file, cannot be opened, so no device is made.
  EXPECT_EQ(ComGeraetOeffnen(5, "A"), nullptr);
  setenv("QUBRA_COM4", (qubtest::scratchDir() + "/fehlt").c_str(), 1);
  EXPECT_EQ(ComGeraetOeffnen(4, "A"), nullptr);
  unsetenv("QUBRA_COM4");
  TComDevice* erstes = ComGeraetOeffnen(1, "A");
  ASSERT_NE(erstes, nullptr);
  // Opening again frees the device on the port first, so the port is free for the new one.
  EXPECT_NE(ComGeraetOeffnen(1, "A"), nullptr);
  // Port 4 has no device after the failed open, so its reading is 0.
  EXPECT_EQ(ComMesswert(4).toDouble(), 0.0);
}

}  // namespace
}  // namespace qubra
