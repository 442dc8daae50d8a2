/*
 * Tests the services for serial instruments and serial mice. MessgeraeteVorbereiten scans the
 * temporary program file for Seriell(port, 'alias') and Maus_Seriell(port) lines and marks the
 * ports in ComAblagen and MausAblagen. In mode 0 it also opens the devices. ComMesswertSenden and
 * MausMesswertSenden either record a reading into the selected store or replay from it, depending
 * on Ablaufmodus, and answer through Messumgebung.Antworten. Errors reach Messumgebung's message,
 * Stop and editor callbacks. The fixture routes all of these into a Protokoll.
 */
#include "qubra/devices/messcom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gegenstelle.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/mousemeasure.h"
#include "qubra/devices/qubmessx.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using platform::Real48;
using testhilfen::Gegenstelle;

// One reply: the message id plus two words. For a COM value they hold the two parts of a Real48;
// for a mouse, the two movement components.
struct Antwort {
  unsigned nachricht;
  std::uint32_t w;
  std::int32_t l;
};

// What the services did to the window: boxes, Stop, editor, replies.
struct Protokoll {
  std::vector<std::string> meldungen;
  int stop = 0, editor = 0;
  std::vector<Antwort> antworten;
};
// Global, so the callbacks installed in SetUp can reach the current case's record.
Protokoll* protokoll = nullptr;

// Each case gets fresh program and temp folders; PfadeSetzen runs only after both are assigned.
const bool kMesscomZurueck = qubtest::beforeEachCase([] {
  resetProgramState();
  Programmverzeichnis = qubtest::makeTempDir("prog");
  Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
  PfadeSetzen();
});

class Messcom : public ::testing::Test {
 protected:
  void SetUp() override {
    protokoll = &p_;
    Messumgebung.Fehlermeldung = [](const std::string& t) { protokoll->meldungen.push_back(t); };
    Messumgebung.StopDruecken = [] { ++protokoll->stop; };
    Messumgebung.ProgrammeditorOeffnen = [] { ++protokoll->editor; };
    Messumgebung.Antworten = [](unsigned n, std::uint32_t w, std::int32_t l) {
      protokoll->antworten.push_back({n, w, l});
    };
    // Must be nonzero: RunErrorsStopTheRunAndSendNoReply shows that without a core window no reply
    // is sent.
    KernFenster = 77;
  }
  void TearDown() override {
    // resetMesscom runs while protokoll still points at p_.
    resetMesscom();
    protokoll = nullptr;
  }

  // The scan reads this file; without it no port is assigned.
  static void programm(const std::string& text) { qubtest::writeFile(PfadTempPkp, text); }
  // The value of the last COM reply.
  double comWert() const {
    const Antwort& a = p_.antworten.back();
    EXPECT_EQ(a.nachricht, wm_kern_getcomvalue_receive);
    // Rebuilds the Real48 from its 16-bit and 32-bit parts.
    return Real48::fromMessage(static_cast<std::uint16_t>(a.w), static_cast<std::uint32_t>(a.l))
        .toDouble();
  }
  TMausbewegung mausWert() const {
    const Antwort& a = p_.antworten.back();
    EXPECT_EQ(a.nachricht, wm_kern_GetSeriellMausValue_Receive);
    // Casting back to signed restores negative components, such as -70000, after the unsigned trip
    // through w.
    return {static_cast<std::int32_t>(a.w), a.l};
  }

  Protokoll p_;
};

TEST_F(Messcom, ScansFindTheDeviceLinesOrReportThem) {
  const std::string ungueltig = "\" soll einem ungültigen COM-Port (";
  // modus is passed to the scan; gut is its expected result; meldung is the expected prefix of the
  // only message; com and maus list the ports expected to be marked.
  struct Fall {
    const char* programm;
    int modus;
    bool gut;
    std::string meldung;
    std::vector<int> com, maus;  // ports assigned afterwards
  };
  // Broken lines yield port 0 and, where the alias cannot be read, an empty alias, hence messages
  // quoting "" with "(0)". In "Seriell(2, 'A\r\nSeriell", port 2 is still marked. The mouse
  // message reuses ungueltig without its leading quote.
  const std::vector<Fall> faelle = {
      {"Seriell(2, 'DMM')\r\nx = 1\r\n", 1, true, "", {2}, {}},
      {"  seriell ( 3 ,'Mein Ger\xE4t' )\r\n", 2, true, "", {3}, {}},
      // Keywords inside other words, comments, and only the first occurrence count.
      {"Maus_Seriell(2)\r\nw = Mes_W_Seriell(1)\r\nVorb_Seriell(1, 2)\r\n", 1, true, "", {}, {2}},
      {"// Seriell(1, 'A')\r\n{Seriell(5, 'A')} x = 1\r\n(* Maus_Seriell(9) *)\r\n",
       1,
       true,
       "",
       {},
       {}},
      {"x_Seriell(1, 'A'); Seriell(9, 'B')\r\n", 1, true, "", {}, {}},
      // Two mice on one port are one; two instruments refuse the start.
      {"Maus_Seriell(4)\r\nMaus_Seriell( 4 )\r\n", 1, true, "", {}, {4}},
      {"Seriell(1, 'A')\r\nSeriell(1, 'B')\r\n",
       1,
       false,
       "Das serielle Gerät \"B\" soll dem bereits einem anderen Gerät zugewiesenen COM-Port 1 "
       "zugewiesen werden! Bitte überprüfen.",
       {1},
       {}},
      {"Seriell(5, 'A')\r\n",
       1,
       false,
       "Das serielle Gerät \"A\" soll einem ungültigen COM-Port (5) zugewiesen werden! Bitte "
       "überprüfen.",
       {},
       {}},
      // Broken lines: port 0 or an empty alias, never more.
      {"Seriell 3, 'A'\r\n", 1, false, "Das serielle Gerät \"" + ungueltig + "0)", {}, {}},
      {"Seriell(3 'A'\r\n", 1, false, "Das serielle Gerät \"" + ungueltig + "0)", {}, {}},
      {"Seriell(x, 'A')\r\n", 1, false, "Das serielle Gerät \"A" + ungueltig + "0)", {}, {}},
      {"Seriell(2, 'A\r\nSeriell\r\n",
       1,
       false,
       "Das serielle Gerät \"" + ungueltig + "0)",
       {2},
       {}},
      {"Maus_Seriell(0)\r\n",
       1,
       false,
       "Die serielle Maus soll einem ungültigen COM-Port (0) zugewiesen werden! Bitte "
       "überprüfen.",
       {},
       {}},
      {"Maus_Seriell(2\r\n", 1, false, "Die serielle Maus" + ungueltig.substr(1) + "0)", {}, {}},
      // Modell and Reproduktion need no definition; Original does.
      {"Seriell(1, 'Fehlt')\r\n",
       0,
       false,
       "Das serielle Gerät \"Fehlt\" ist nicht korrekt eingerichtet! Bitte überprüfen.",
       {1},
       {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.programm);
    p_ = {};
    // Clears every assignment left by the previous case; later asserts check ports against this
    // case alone.
    SerielleAblagenZuruecksetzen();
    programm(f.programm);
    EXPECT_EQ(MessgeraeteVorbereiten(f.modus), f.gut);
    if (f.gut) {
      EXPECT_TRUE(p_.meldungen.empty());
    } else {
      ASSERT_EQ(p_.meldungen.size(), 1u);
      // A prefix match, so the broken-line cases need not spell out the text after "(0)".
      EXPECT_EQ(p_.meldungen[0].substr(0, f.meldung.size()), f.meldung) << p_.meldungen[0];
      // A refused start opens the editor once but never presses Stop.
      EXPECT_EQ(p_.editor, 1);  // the start is refused with the editor open
      EXPECT_EQ(p_.stop, 0);
    }
    // Only ports 1 to 4 exist; 5 and 9 are invalid in the cases above.
    for (int port = 1; port <= 4; ++port) {
      const auto hat = [port](const std::vector<int>& v) {
        return std::find(v.begin(), v.end(), port) != v.end();
      };
      EXPECT_EQ(ComAblagen[port].Geraet, hat(f.com) ? 1 : 0) << port;
      EXPECT_EQ(MausAblagen[port].Geraet, hat(f.maus) ? 1 : 0) << port;
    }
  }
}

// With no program file, the scan still succeeds and clears the earlier assignment.
TEST_F(Messcom, WithoutAProgramFileNoInstrumentIsAssigned) {
  ComAblagen[1].Geraet = 1;
  EXPECT_TRUE(MessgeraeteVorbereiten(0));
  EXPECT_EQ(ComAblagen[1].Geraet, 0);
}

TEST_F(Messcom, RecordsInOriginalAndReplaysInTheOtherModes) {
  programm("Seriell(1, 'A')\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(1));
  // Recording: no instrument is open (Modell scan), so every reading is 0; the values are put
  // in place to tell them apart on replay.
  Ablaufmodus = 0;
  // Auswahl is 0 here, so store 1 is selected automatically.
  ComMesswertSenden(1);  // no store selected: store 1
  EXPECT_EQ(ComAblagen[1].Auswahl, 1);
  ComMesswertSenden(1);
  auto& a = ComAblagen[1].Ablagen[1];
  ASSERT_EQ(a.Anzahl, 2);
  a.Werte[0] = Real48::fromDouble(1.25);
  a.Werte[1] = Real48::fromDouble(-2.5e7);
  // In recording mode, selecting store 3 also empties it, as the replay at the end shows.
  ComAblageVorbereiten(1, 3);
  // Port 9 is clamped to 4, which has no instrument; the error clears KernFenster, hence the reset
  // below.
  ComMesswertSenden(9);  // ports are clamped: COM4 has no instrument
  EXPECT_EQ(p_.meldungen.back(),
            "Am COM-Port 4 soll ein Meßwert eingelesen werden, obwohl ihm kein serielles Gerät "
            "zugewiesen wurde! Bitte überprüfen.");
  p_ = {};
  KernFenster = 77;

  ASSERT_TRUE(MessgeraeteVorbereiten(2));
  Ablaufmodus = 2;
  // The replay reads store 1's values, so this call selects store 1.
  ComAblageVorbereiten(1, -4);  // store 1
  std::vector<double> werte;
  for (int i = 0; i < 4; ++i) {
    ComMesswertSenden(1);
    werte.push_back(comWert());
  }
  // Once Leseposition passes Anzahl, the replay answers 0.
  EXPECT_EQ(werte, (std::vector<double>{1.25, -2.5e7, 0.0, 0.0}));
  EXPECT_EQ(a.Leseposition, 4);  // keeps advancing past the end
  EXPECT_EQ(a.Anzahl, 2);
  // Store 3 was selected and emptied while recording.
  ComAblageVorbereiten(1, 3);
  ComMesswertSenden(1);
  EXPECT_EQ(comWert(), 0.0);
  EXPECT_TRUE(p_.meldungen.empty());
}

// Store 8 holds one slot short of full, so the first send fills it and the second is answered but
// not kept. The already full mouse store answers without growing either.
TEST_F(Messcom, AFullStoreAnswersButKeepsNoMore) {
  programm("Seriell(2, 'A')\r\nMaus_Seriell(3)\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(1));
  Ablaufmodus = 0;
  ComAblageVorbereiten(2, 8);
  auto& a = ComAblagen[2].Ablagen[8];
  a.Anzahl = kAblagegroesse - 1;
  for (int i = 0; i < 2; ++i) ComMesswertSenden(2);
  EXPECT_EQ(a.Anzahl, kAblagegroesse);
  EXPECT_EQ(p_.antworten.size(), 2u);
  MausAblageVorbereiten(3, 1);
  auto& m = MausAblagen[3].Ablagen[1];
  m.Anzahl = kAblagegroesse;
  MausMesswertSenden(3);
  EXPECT_EQ(m.Anzahl, kAblagegroesse);
  EXPECT_EQ(p_.antworten.size(), 3u);
  // Replay stops at the last slot and then gives nothing.
  Ablaufmodus = 1;
  ComAblageVorbereiten(2, 8);
  a.Werte[kAblagegroesse - 1] = Real48::fromDouble(7);
  // With the read position on the last slot, the replay gives 7 once, then 0.
  a.Leseposition = kAblagegroesse - 1;
  ComMesswertSenden(2);
  EXPECT_EQ(comWert(), 7.0);
  ComMesswertSenden(2);
  EXPECT_EQ(comWert(), 0.0);
}

TEST_F(Messcom, MousePairsReplayInOrder) {
  programm("Maus_Seriell(2)\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(1));
  Ablaufmodus = 1;
  auto& m = MausAblagen[2].Ablagen[5];
  // Anlegen prepares Werte before it is written directly; after a reset, Werte tests false.
  m.Anlegen();
  m.Anzahl = 2;
  m.Werte[0] = {3, -4};
  m.Werte[1] = {-70000, 12};
  MausAblageVorbereiten(2, 5);
  std::vector<TMausbewegung> paare;
  for (int i = 0; i < 3; ++i) {
    MausMesswertSenden(2);
    paare.push_back(mausWert());
  }
  EXPECT_EQ(paare, (std::vector<TMausbewegung>{{3, -4}, {-70000, 12}, {0, 0}}));
  // Ablaufmodus is 1 here, so the call does nothing, not even an error for port 3, which has no
  // mouse.
  MausIntervallSetzen(3, 100);  // only in mode Original
  EXPECT_TRUE(p_.meldungen.empty());
}

// Each failing service sends one message, presses Stop, opens the editor, zeroes KernFenster and
// sends no reply.
TEST_F(Messcom, RunErrorsStopTheRunAndSendNoReply) {
  const std::vector<std::pair<std::function<void()>, std::string>> faelle = {
      {[] { ComAblageVorbereiten(0, 1); },
       "Für den COM-Port 1 soll eine Ablage ausgewählt werden, obwohl ihm kein serielles Gerät "
       "zugewiesen wurde! Bitte überprüfen."},
      {[] { ComMesswertSenden(2); },
       "Am COM-Port 2 soll ein Meßwert eingelesen werden, obwohl ihm kein serielles Gerät "
       "zugewiesen wurde! Bitte überprüfen."},
      {[] { MausAblageVorbereiten(3, 1); },
       "Für den COM-Port 3 soll eine Ablage ausgewählt werden, obwohl ihm keine serielle Maus "
       "zugewiesen wurde! Bitte überprüfen."},
      {[] { MausMesswertSenden(4); },
       "Am COM-Port 4 soll ein Meßwert eingelesen werden, obwohl ihm keine serielle Maus "
       "zugewiesen wurde! Bitte überprüfen."},
      {[] { MausIntervallSetzen(1, 50); },
       "Für den COM-Port 1 soll das Mess-Intervall geändert werden, obwohl ihm keine serielle "
       "Maus zugewiesen wurde! Bitte überprüfen."},
  };
  // No program has been scanned, so no port has an instrument or a mouse.
  Ablaufmodus = 0;
  for (const auto& [dienst, text] : faelle) {
    SCOPED_TRACE(text);
    p_ = {};
    KernFenster = 77;
    dienst();
    EXPECT_EQ(p_.meldungen, std::vector<std::string>{text});
    EXPECT_EQ(p_.stop, 1);
    EXPECT_EQ(p_.editor, 1);
    EXPECT_EQ(KernFenster, 0u);
    EXPECT_TRUE(p_.antworten.empty());
  }
  // Without a core program window a request is not answered at all.
  programm("Seriell(1, 'A')\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(1));
  // KernFenster is still 0 from the last error, so the request is dropped and no store is even
  // selected.
  p_ = {};
  ComMesswertSenden(1);
  EXPECT_TRUE(p_.antworten.empty());
  EXPECT_TRUE(p_.meldungen.empty());
  EXPECT_EQ(ComAblagen[1].Auswahl, 0);
}

// Gegenstelle(2) points COM2 at its terminal. The instrument is opened and sends its init text
// before the start is refused for the mouse on the same port.
TEST_F(Messcom, OriginalOpensTheDevicesAndAMouseCannotShareTheirPort) {
  Gegenstelle com(2);
  TGeraetedefinition d;
  d.InitText = "INIT";
  ASSERT_TRUE(GeraetSchreiben("", "Gerät 1", d));
  // The program file is CP1252.
  programm("Seriell(2, 'Ger\xE4t 1')\r\nMaus_Seriell(2)\r\n");
  EXPECT_FALSE(MessgeraeteVorbereiten(0));
  EXPECT_EQ(p_.meldungen,
            std::vector<std::string>{"Die serielle Maus soll einem ungültigen COM-Port (2) "
                                     "zugewiesen werden! Bitte überprüfen."});
  EXPECT_FALSE(ComGeraete[2]);  // closed again after the refused start
  EXPECT_FALSE(MausAblagen[2].Maus);
  std::string angekommen;
  // lesen may return the bytes in pieces, so they are gathered until four have arrived.
  EXPECT_TRUE(qubtest::waitFor([&] {
    angekommen += com.lesen();
    return angekommen.size() >= 4;
  }));
  EXPECT_EQ(angekommen, "INIT");

  // The instrument alone opens; its value goes out as it is.
  p_ = {};
  programm("Seriell(2, 'Ger\xE4t 1')\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  ASSERT_TRUE(ComGeraete[2]);
  // The decimal comma is read as 12.5; ComMesswert gives the latest value the open device
  // received.
  com.senden("12,5\r");
  ASSERT_TRUE(qubtest::waitFor([] { return ComMesswert(2).toDouble() == 12.5; }));
  Ablaufmodus = 0;
  ComMesswertSenden(2);
  EXPECT_EQ(comWert(), 12.5);
  // No store was selected, so the value lands in store 1.
  EXPECT_EQ(ComAblagen[2].Ablagen[1].Werte[0], Real48::fromDouble(12.5));
  // An instrument that disappears keeps its last value.
  com.schliessen();
  ComMesswertSenden(2);
  EXPECT_EQ(comWert(), 12.5);
  MessgeraeteSchliessen();
  EXPECT_FALSE(ComGeraete[2]);
  // Closing the devices leaves the stored readings in place.
  EXPECT_EQ(ComAblagen[2].Ablagen[1].Anzahl, 2);  // the stores stay
}

TEST_F(Messcom, AMouseWhosePortClosedGivesNoMovement) {
  Gegenstelle com(3);
  programm("Maus_Seriell(3)\r\n");
  ASSERT_TRUE(MessgeraeteVorbereiten(0));
  ASSERT_TRUE(MausAblagen[3].Maus);
  // A mouse opens in request mode; setting it back before closing the far end makes the next read
  // a request on a closed port.
  EXPECT_EQ(MausAblagen[3].Maus->Abtastintervall(), TMouseMeasure::kAnfragemodus);
  Ablaufmodus = 0;
  MausIntervallSetzen(3, 100);
  EXPECT_EQ(MausAblagen[3].Maus->Abtastintervall(), 100);
  MausIntervallSetzen(3, TMouseMeasure::kAnfragemodus);
  com.schliessen();
  // The closed port gives {0, 0}, and that movement is still recorded.
  MausMesswertSenden(3);
  EXPECT_EQ(mausWert(), (TMausbewegung{0, 0}));
  EXPECT_EQ(MausAblagen[3].Ablagen[1].Anzahl, 1);
}

// SerielleMessdatenSichern(true) writes nothing; with false it writes smestmp.alt only when a COM
// store holds data. Mouse data alone are not saved.
TEST_F(Messcom, ResetEmptiesTheStoresAndSavingNeedsComData) {
  std::vector<std::string> geschrieben;
  Messumgebung.SerielleMessdatenSchreiben = [&](const std::string& f) { geschrieben.push_back(f); };
  MausAblagen[1].Ablagen[1].Anzahl = 3;  // mouse data alone are not saved
  SerielleMessdatenSichern(false);
  EXPECT_TRUE(geschrieben.empty());
  ComAblagen[4].Ablagen[8].Anlegen();
  ComAblagen[4].Ablagen[8].Anzahl = 1;
  SerielleMessdatenSichern(true);
  EXPECT_TRUE(geschrieben.empty());
  SerielleMessdatenSichern(false);
  EXPECT_EQ(geschrieben, std::vector<std::string>{Tempverzeichnis + "/smestmp.alt"});
  ComAblagen[4].Geraet = ComAblagen[4].Auswahl = 1;
  // Clears every store's values and Werte, along with the assignment and selection of each port.
  SerielleAblagenZuruecksetzen();
  EXPECT_EQ(ComAblagen[4].Ablagen[8].Anzahl, 0);
  EXPECT_FALSE(ComAblagen[4].Ablagen[8].Werte);
  EXPECT_EQ(ComAblagen[4].Geraet, 0);
  EXPECT_EQ(ComAblagen[4].Auswahl, 0);
  EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, 0);
}

}  // namespace
}  // namespace qubra
