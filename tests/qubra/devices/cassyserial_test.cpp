// The CASSY-S command protocol: frames, time-outs, answers and the recorder stream against a
// route in memory, and every command against the simulator on each of the three ways.
#include "qubra/devices/cassyserial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "tests/qubra/devices/cassysim.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using testhilfen::CassySim;
using testhilfen::TSimuhr;
using testhilfen::Weg;

using Bytes = std::vector<std::uint8_t>;

// A device in memory: each write takes the next scripted answer as its input.
class TSpeicherweg : public LinkRoute {
 public:
  // Every write, as sent.
  std::vector<Bytes> Geschrieben;
  // Scripted answers, one taken per write.
  std::deque<Bytes> Antworten;
  // Bytes waiting to be read.
  Bytes Eingang;
  void discardInput() override { Eingang.clear(); }
  // A write moves the next answer into the input, so a command finds its answer already waiting.
  // Writes beyond the script add nothing, as a silent device would.
  bool write(const std::uint8_t* b, std::size_t n) override {
    Geschrieben.emplace_back(b, b + n);
    if (!Antworten.empty()) {
      Eingang.insert(Eingang.end(), Antworten.front().begin(), Antworten.front().end());
      Antworten.pop_front();
    }
    return true;
  }
  std::size_t read(std::uint8_t* puffer, std::size_t max) override {
    const std::size_t n = std::min(max, Eingang.size());
    std::copy_n(Eingang.begin(), n, puffer);
    Eingang.erase(Eingang.begin(), Eingang.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  // The route can't receive later, so only bytes already waiting count. The wait length is
  // ignored.
  bool waitForInput(int) override { return !Eingang.empty(); }
};

// Time that passes at once when the route has nothing.
class TSchnelluhr : public LinkClock {
 public:
  std::int64_t nowMs() override { return Jetzt; }
  // The link's wait asks the route once. If nothing is there, the whole wait elapses at once, and
  // Gewartet adds up time-outs.
  void wait(const std::function<bool(int)>& aufLink, int ms) override {
    if (aufLink(0)) return;
    Jetzt += ms;
    Gewartet += ms;
  }
  // Pauses are logged separately, so a test can tell a deliberate pause from a time-out.
  void pause(int ms) override {
    Jetzt += ms;
    Pausen.push_back(ms);
  }
  std::int64_t Jetzt = 0, Gewartet = 0;
  std::vector<int> Pausen;
};

struct Speicherlink {
  TCASSYSerial Link;
  // Both are owned by Link after the constructor. The raw pointers stay valid for inspection as
  // long as Link lives.
  TSpeicherweg* Weg = new TSpeicherweg;
  TSchnelluhr* Uhr = new TSchnelluhr;
  Speicherlink() {
    Link.setRouteForTesting(std::unique_ptr<LinkRoute>(Weg));
    Link.setClock(std::unique_ptr<LinkClock>(Uhr));
  }
};

TEST(CASSYSerial, FrameAddressesPositionsAndDoublesEveryEscFromTheCommandOn) {
  struct Fall {
    int position, befehl;
    Bytes parameter, rahmen;
  };
  // Frame: ESC, a position mask, the command, then the parameters. The mask keeps the bits from
  // position p upward: 0xFF for 1, 0xFC for 3, 0x80 for 8, and 0x00 for 0. An ESC (27) in the
  // command or the parameters is doubled, but never the leading ESC.
  const std::vector<Fall> faelle = {
      {1, 1, {}, {27, 0xFF, 1}},
      {2, 18, {72}, {27, 0xFE, 18, 72}},
      {3, 43, {27}, {27, 0xFC, 43, 27, 27}},
      {4, 83, {27, 27}, {27, 0xF8, 83, 27, 27, 27, 27}},
      {5, 28, {}, {27, 0xF0, 28}},
      {6, 28, {}, {27, 0xE0, 28}},
      {7, 28, {}, {27, 0xC0, 28}},
      {8, 28, {}, {27, 0x80, 28}},
      {0, 27, {}, {27, 0x00, 27, 27}},
  };
  for (const Fall& f : faelle) {
    Speicherlink s;
    for (std::uint8_t b : f.parameter) s.Link.ByteAnhaengen(b);
    s.Link.Befehl(f.position, f.befehl, 0);
    ASSERT_EQ(s.Weg->Geschrieben.size(), 1u) << f.position;
    EXPECT_EQ(s.Weg->Geschrieben[0], f.rahmen) << "position " << f.position;
  }
  // Beyond position 8 nothing goes out, and the parameters are used up all the same.
  Speicherlink s;
  s.Link.ByteAnhaengen(5);
  EXPECT_FALSE(s.Link.Befehl(9, 1, 2));
  EXPECT_TRUE(s.Weg->Geschrieben.empty());
  // This frame has no parameter, so the byte appended before the refused frame was not kept.
  s.Link.Befehl(1, 28, 0);
  EXPECT_EQ(s.Weg->Geschrieben.at(0), (Bytes{27, 0xFF, 28}));
}

TEST(CASSYSerial, BroadcastsAndResetsPauseWithoutReading) {
  // Position 0 with command 27, position 1 with command 0, position 2 with command 13.
  for (const auto& [position, befehl] :
       std::vector<std::pair<int, int>>{{0, 27}, {1, 0}, {2, 13}}) {
    Speicherlink s;
    s.Weg->Antworten.push_back({1, 2, 3});
    EXPECT_TRUE(s.Link.Befehl(position, befehl, 2));
    // One 25 ms pause, no waiting for input, and the scripted answer left unread.
    EXPECT_EQ(s.Uhr->Pausen, std::vector<int>{25});
    EXPECT_EQ(s.Uhr->Gewartet, 0);
    EXPECT_EQ(s.Weg->Eingang.size(), 3u) << "nothing read";
  }
  Speicherlink s;
  s.Link.ModulZuruecksetzen(1);
  // After its frame's 25 ms pause, the module reset pauses another 250 ms.
  EXPECT_EQ(s.Uhr->Pausen, (std::vector<int>{25, 250}));
}

TEST(CASSYSerial, SilentDeviceFailsAfterTheCommandsTimeOut) {
  // Each command's time-out in ms. With nothing scripted, the fast clock waits exactly that long.
  const std::vector<std::pair<int, int>> faelle = {
      {1, 100},  {3, 4000},  {4, 4000},    {15, 4000},   {10, 200},    {11, 200}, {45, 200},
      {46, 200}, {50, 1000}, {88, 100000}, {92, 100000}, {93, 100000}, {29, 100}};
  for (const auto& [befehl, grenze] : faelle) {
    Speicherlink s;
    EXPECT_FALSE(s.Link.Befehl(1, befehl, 2));
    EXPECT_EQ(s.Uhr->Gewartet, grenze) << "command " << befehl;
    EXPECT_EQ(TCASSYSerial::Zeitgrenze(befehl), grenze);
  }
}

TEST(CASSYSerial, AnswersCutShortOrWithStatusZeroFail) {
  struct Fall {
    Bytes antwort;
    bool ok;
  };
  // The first byte is status, and 1 means success. The call asks for two bytes after it, so {1,
  // 200, 0} passes and {1, 200} is cut short. Status 0 or no answer fails.
  const std::vector<Fall> faelle = {
      {{1, 200, 0}, true}, {{1, 200}, false}, {{}, false}, {{0, 1, 0}, false}, {{0}, false}};
  for (const Fall& f : faelle) {
    Speicherlink s;
    s.Weg->Antworten.push_back(f.antwort);
    EXPECT_EQ(s.Link.Befehl(1, 1, 2), f.ok) << testing::PrintToString(f.antwort);
    if (f.ok) {
      // Index 0 is the status byte, so index 1 is the first answer byte.
      EXPECT_EQ(s.Link.AntwortByte(1), 200);
    }
  }
  // Status 0 fails at once, without waiting for the rest.
  Speicherlink s;
  s.Weg->Antworten.push_back({0});
  EXPECT_FALSE(s.Link.Befehl(1, 1, 2));
  EXPECT_EQ(s.Uhr->Gewartet, 0);
  // Answer accessors never read outside the buffer.
  EXPECT_EQ(s.Link.AntwortByte(TCASSYSerial::kAntwortgroesse), 0);
  EXPECT_EQ(s.Link.AntwortLang(TCASSYSerial::kAntwortgroesse - 2), 0u);
}

TEST(CASSYSerial, ParametersAsEachCommandSendsThem) {
  // Status 1 and ten answer bytes: enough for every command.
  const Bytes angenommen{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Fall {
    std::function<void(TCASSYSerial&)> aufruf;
    std::vector<Bytes> rahmen;
    Bytes antwort;
  };
  // Recorder frame: interval in 10 µs units (0.0001 s is 0x000A), number, flags, then trigger raw,
  // each 16 bits clamped. 1.0 s would be 100000 units and is sent as 0xFFFF. Rate 0.027 s is 27
  // ms, 0x001B, whose low byte is an ESC and is doubled. The function generator's -1.5 goes as
  // -1500 in 32 bits, 0xFFFFFA24.
  const std::vector<Fall> faelle = {
      // Trigger levels far off the range are clamped to 16 bits, so are interval and number.
      {[](TCASSYSerial& l) { l.RecorderEinstellen(1, 120, 100000, 9, 0.0001); },
       {{27, 0xFF, 26, 0x00, 0x0A, 0x00, 0x78, 9, 0x7F, 0xFF}},
       {}},
      {[](TCASSYSerial& l) { l.RecorderEinstellen(1, 70000, -100000, 8, 1.0); },
       {{27, 0xFF, 26, 0xFF, 0xFF, 0xFF, 0xFF, 8, 0x80, 0x00}},
       {}},
      {[](TCASSYSerial& l) { l.QuelleSetzen(2, 0.04); }, {{27, 0xFE, 44, 0}}, {}},
      {[](TCASSYSerial& l) { l.QuelleSetzen(2, 0.5); }, {{27, 0xFE, 44, 50}}, {}},
      {[](TCASSYSerial& l) { l.QuelleSetzen(2, 0.96); }, {{27, 0xFE, 44, 100}}, {}},
      {[](TCASSYSerial& l) { l.RateSetzen(0.0005); }, {}, {}},
      {[](TCASSYSerial& l) { l.RateSetzen(0.027); }, {{27, 0x00, 47, 0, 27, 27}}, {}},
      {[](TCASSYSerial& l) { l.ZaehlerEinstellen(1, TCASSYSerial::kEingangA, 1, true, 0); },
       {{27, 0xFF, 34, 0x81, 0, 0, 0, 0}},
       {}},
      {[](TCASSYSerial& l) { l.ZaehlerEinstellen(1, TCASSYSerial::kEingangB, 6, false, 2.5); },
       {{27, 0xFF, 35, 6, 0, 0, 0, 250}},
       {}},
      {[](TCASSYSerial& l) {
         l.ZaehlerEinstellen(1, TCASSYSerial::kEingangA, 4, false, 0, 0x1234, 5, 6);
       },
       {{27, 0xFF, 34, 4, 0x12, 0x34, 5, 6}},
       {}},
      {[](TCASSYSerial& l) {
         l.ZaehlerEinstellen(1, TCASSYSerial::kEingangA, 8, true, 0.3, 0x0102, 7);
       },
       {{27, 0xFF, 34, 0x88, 0x01, 0x02, 30, 7}},
       {}},
      {[](TCASSYSerial& l) { l.ZaehlerEinstellen(1, TCASSYSerial::kEingangA, 0, false); },
       {{27, 0xFF, 34, 0, 0, 0, 0, 0}},
       {}},
      {[](TCASSYSerial& l) { l.FunktionsgeneratorSetzen(3, 7, -1.5, 0, 0, 0); },
       {{27, 0xFC, 50, 7, 0xFF, 0xFF, 0xFA, 0x24, 0, 0, 0, 0, 0}},
       {}},
      // Second value first; the stored values again send nothing.
      {[](TCASSYSerial& l) { l.AusgangSetzen(4, TCASSYSerial::kAusgangY, 5, -1); },
       {{27, 0xF8, 65, 0xFF, 0xFF, 0x00, 0x05}},
       {}},
      {[](TCASSYSerial& l) { l.AusgangSetzen(4, TCASSYSerial::kAusgangX, -2048, 2047); }, {}, {}},
      {[](TCASSYSerial& l) { l.EingangLesen(5, TCASSYSerial::kEingangB, 240); },
       {{27, 0xF0, 19, 240}},
       {}},
      {[](TCASSYSerial& l) { l.ZaehlerStand(6, TCASSYSerial::kEingangB); }, {{27, 0xE0, 40}}, {}},
      {[](TCASSYSerial& l) { l.RecorderZustand(7); }, {{27, 0xC0, 29}}, {}},
      {[](TCASSYSerial& l) { l.RecorderLesen(8, TCASSYSerial::kEingangB, 1, 300, 0); },
       {{27, 0x80, 31, 0, 0, 0x01, 0x2C, 0, 1}},
       {1, 2, 0x20}},
  };
  // Only the frames are compared. Each case must not throw with the answer it gets.
  for (std::size_t i = 0; i < faelle.size(); ++i) {
    Speicherlink s;
    s.Weg->Antworten.push_back(faelle[i].antwort.empty() ? angenommen : faelle[i].antwort);
    EXPECT_NO_THROW(faelle[i].aufruf(s.Link)) << "case " << i;
    EXPECT_EQ(s.Weg->Geschrieben, faelle[i].rahmen) << "case " << i;
  }
}

TEST(CASSYSerial, ErrorTextPerOperation) {
  struct Fall {
    std::function<void(TCASSYSerial&)> aufruf;
    std::string text;
  };
  // No answers are scripted, so each operation fails. The text names the input, relay, source or
  // output letter with the position, or the unit with its position.
  const std::vector<Fall> faelle = {
      {[](TCASSYSerial& l) { l.EingangLesen(1, 0, 72); }, "Invalid input A1"},
      {[](TCASSYSerial& l) { l.EingangLesen(2, 1, 72); }, "Invalid input B2"},
      {[](TCASSYSerial& l) { l.RelaisSetzen(3, 1); }, "Invalid relay R3"},
      {[](TCASSYSerial& l) { l.QuelleSetzen(4, 0.5); }, "Invalid source S4"},
      {[](TCASSYSerial& l) { l.RecorderEinstellen(5, 10, 0, 0, 0.01); },
       "Oscilloscope error in CASSY 5"},
      {[](TCASSYSerial& l) { l.RecorderStoppen(6); }, "Oscilloscope error in CASSY 6"},
      {[](TCASSYSerial& l) { l.RecorderZustand(7); }, "Oscilloscope error in CASSY 7"},
      {[](TCASSYSerial& l) { l.RecorderLesen(8, 1, 1, 10, 0); }, "Oscilloscope error in CASSY 8"},
      {[](TCASSYSerial& l) { l.ZaehlerEinstellen(1, 0, 1, true); }, "Timer error in CASSY 1"},
      {[](TCASSYSerial& l) { l.ZaehlerStand(2, 1); }, "Timer error in CASSY 2"},
      {[](TCASSYSerial& l) { l.AusgangSetzen(3, 0, 1, 2); }, "Invalid output X3"},
      {[](TCASSYSerial& l) { l.AusgangSetzen(4, 1, 1, 2); }, "Invalid output Y4"},
      {[](TCASSYSerial& l) { l.FunktionsgeneratorSetzen(5, 1, 1.0, 0, 0, 0); },
       "Function generator error in CASSY 5"},
      {[](TCASSYSerial& l) { l.DigitalausgangSetzen(6, 3); }, "Invalid digital output at CASSY 6"},
  };
  for (const Fall& f : faelle) {
    Speicherlink s;
    try {
      f.aufruf(s.Link);
      ADD_FAILURE() << "no error: " << f.text;
    } catch (const ECASSYError& e) {
      EXPECT_EQ(std::string(e.what()), f.text);
    }
  }
  // The stream's time-out.
  Speicherlink s;
  // Status 1, the recorder state 2, then a stream whose end byte never comes.
  s.Weg->Antworten.push_back({1, 2, 0x05, 0xDC, 0x81});
  try {
    s.Link.RecorderLesen(1, 0, 1, 10, 0);
    ADD_FAILURE() << "no error";
  } catch (const ECASSYError& e) {
    EXPECT_EQ(std::string(e.what()), "Transmission error in CASSY 1");
  }
  // The stream's time-out is 51 ms.
  EXPECT_EQ(s.Uhr->Gewartet, 51);
}

TEST(CASSYSerial, ConversionsOfTheRanges) {
  struct Fall {
    int roh, bereich;
    double wert;
  };
  // Pairs must convert both ways. Range 72 maps raw 2000 to 10 V, and 240 maps -2000 to -0.1. In
  // range 1000 the raw value is the value itself. 75 and 135 convert as 72 does.
  const std::vector<Fall> faelle = {
      {2000, 72, 10.0}, {-2000, 240, -0.1}, {2000, 8, 100}, {1000, 40, 15}, {2000, 104, 3},
      {2000, 64, 1},    {2000, 96, 0.3},    {2000, 144, 3}, {2000, 176, 1}, {2000, 208, 0.3},
      {1000, 0, 5},     {2000, 32, 3},      {2000, 264, 1}, {2000, 360, 1}, {2000, 75, 10.0},
      {-37, 1000, -37}, {2000, 135, 10.0},
  };
  for (const Fall& f : faelle) {
    EXPECT_DOUBLE_EQ(TCASSYSerial::RohAlsWert(f.roh, f.bereich), f.wert) << f.bereich;
    EXPECT_EQ(TCASSYSerial::WertAlsRoh(f.wert, f.bereich), f.roh) << f.bereich;
  }
  // A raw value stays within 16 bits.
  EXPECT_EQ(TCASSYSerial::WertAlsRoh(1000, 72), 32767);
  EXPECT_EQ(TCASSYSerial::WertAlsRoh(-1e12, 1000), -32768);
  EXPECT_EQ(TCASSYSerial::WertAlsRoh(std::nan(""), 72), 0);
}

TEST(CASSYSerial, StreamDecodesAllThreeItems) {
  struct Fall {
    Bytes strom;
    std::vector<std::int16_t> werte;
    bool ende;
  };
  // The test bytes carry three item kinds. Two bytes starting 000 give a 13-bit absolute value:
  // 0x05DC is 1500 and 0x1FFF is -1. A byte with the top bit set adds a 7-bit signed step: 0x81
  // adds 1 and 0x80|64 adds -64. 01 followed by two 3-bit signed steps gives two values. 0x20 ends
  // the stream.
  const std::vector<Fall> faelle = {
      {{0x05, 0xDC, 0x81, 0x7F, 0x20}, {1500, 1501, 1500, 1499}, true},
      {{0x1F, 0xFF, 0x10, 0x00, 0x20}, {-1, -4096}, true},
      {{0x80 | 63, 0x80 | 64, 0x40 | (3 << 3) | 4, 0x20}, {63, -1, 2, -2}, true},
      // Bytes that carry no item, and nothing after the end byte.
      {{0x21, 0x3F, 0x81, 0x20, 0x81}, {1}, true},
      {{0x81, 0x05}, {1}, false},
  };
  for (const Fall& f : faelle) {
    // Room for eight values. Anzahl counts the values decoded.
    std::vector<std::int16_t> werte(8);
    TRecorderstrom strom(werte.data(), werte.size());
    EXPECT_EQ(strom.Bytes(f.strom.data(), f.strom.size()), f.ende);
    werte.resize(strom.Anzahl());
    EXPECT_EQ(werte, f.werte) << testing::PrintToString(f.strom);
  }
  // An absolute value cut between two reads, and values beyond the limit dropped.
  std::vector<std::int16_t> werte(2);
  TRecorderstrom strom(werte.data(), 2);
  const Bytes teil1{0x05}, teil2{0xDC, 0x81, 0x81, 0x20};
  // The first byte of an absolute value is held until the second read completes it as 1500.
  EXPECT_FALSE(strom.Bytes(teil1.data(), teil1.size()));
  EXPECT_TRUE(strom.Bytes(teil2.data(), teil2.size()));
  EXPECT_EQ(strom.Anzahl(), 2u);
  EXPECT_EQ(werte, (std::vector<std::int16_t>{1500, 1501}));
}

TEST(CASSYSerial, RecorderReadingStoresAtMostTheNumberAsked) {
  Speicherlink s;
  // Status, recorder state 2, then 1500, 1501, 1500 and the end byte. Only the first two are
  // stored.
  s.Weg->Antworten.push_back({1, 2, 0x05, 0xDC, 0x81, 0x7F, 0x20});
  EXPECT_EQ(s.Link.RecorderLesen(1, 0, 1, 2, 0), 2);
  EXPECT_EQ(s.Link.Werte()[1], 1501);
  EXPECT_EQ(s.Link.Recorderzustand, 2);
  // Command 30 reads input A, with parameters 0, 0, the number 0x0002, then 0 and 1.
  EXPECT_EQ(s.Weg->Geschrieben.at(0), (Bytes{27, 0xFF, 30, 0, 0, 0, 2, 0, 1}));
}

TEST(CASSYSerial, FullAnswerBufferWithoutEndByteEndsByTheTimeOut) {
  Speicherlink s;
  Bytes flut{1, 2};
  // 45000 steps of +1 with no end byte, more than the answer buffer holds.
  flut.insert(flut.end(), 45000, 0x81);
  s.Weg->Antworten.push_back(flut);
  try {
    s.Link.RecorderLesen(2, 0, 1, 16000, 0);
    ADD_FAILURE() << "no error";
  } catch (const ECASSYError& e) {
    EXPECT_EQ(std::string(e.what()), "Transmission error in CASSY 2");
  }
  EXPECT_EQ(s.Uhr->Pausen, std::vector<int>{51});
  // Reading stops at a full buffer. The rest stays in the route's input.
  EXPECT_EQ(s.Weg->Eingang.size(), 45002u - TCASSYSerial::kAntwortgroesse) << "no more taken";
  // Step values count up from 0, so value 15999 is the 16000th step, the last one stored.
  EXPECT_EQ(s.Link.Werte()[15999], 16000);
}

TEST(CASSYSerial, ModuleTypesFromTheirIds) {
  // Ids 1, 2, 7, 11, 12, 13, 64 and 99 at positions 1 to 8 give the types listed in typen.
  CassySim sim({"--module", "1:1", "--module", "2:2", "--module", "3:7", "--module", "4:11",
                "--module", "5:12", "--module", "6:13", "--module", "7:64", "--module", "8:99"});
  TCASSYSerial link;
  link.setClock(std::make_unique<TSimuhr>(sim));
  testhilfen::Verbinden(link, sim, Weg::Seriell);
  const std::uint8_t typen[9] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(link.ModulTyp(p), typen[p]) << p;
  EXPECT_EQ(link.Fehlercode, 0);
  // Each new type was set up once; a type asked again sends nothing more.
  auto rahmen = sim.Rahmen();
  EXPECT_EQ(link.ModulTyp(1), 1);
  EXPECT_EQ(sim.Rahmen().size(), 1u);
  std::vector<int> befehle;
  // std::stoi reads the command field and stops at the following space.
  for (const std::string& r : rahmen) befehle.push_back(std::stoi(r.substr(r.find(' ') + 1)));
  // Setup frames follow the id query only for a type not seen before. Type 1 sends its commands
  // once.
  const std::vector<int> erwartet = {1, 28, 34, 35, 47, 43, 44,      // Sensor-CASSY
                                     1, 28, 49, 50,                  // type 2
                                     1, 83, 28, 49, 65, 50,          // type 4
                                     1, 1,  34, 47, 1,  0,  1,  1};  // 5, 6, 7, 8, 9
  EXPECT_EQ(befehle, erwartet);
}

TEST(CASSYSerial, ErrorIdGivesTypeZeroAndCountsAsConnected) {
  CassySim sim({"--module", "1:200"});
  TCASSYSerial link;
  link.setClock(std::make_unique<TSimuhr>(sim));
  testhilfen::Verbinden(link, sim, Weg::Seriell);
  EXPECT_EQ(link.ModulTyp(1), 0);
  // An id that maps to no type gives type 0 and sets Fehlercode, yet the position answered, so the
  // link counts as connected.
  EXPECT_EQ(link.Fehlercode, 56);
  EXPECT_TRUE(link.IstVerbunden());
  // No module at all: not connected.
  EXPECT_EQ(link.ModulTyp(2), 0);
  TCASSYSerial leer;
  CassySim ohne(std::vector<std::string>{});
  leer.setClock(std::make_unique<TSimuhr>(ohne));
  testhilfen::Verbinden(leer, ohne, Weg::Seriell);
  EXPECT_TRUE(leer.IstOffen());
  EXPECT_FALSE(leer.IstVerbunden());
}

// Runs each test over the serial, HID and library routes of the simulator.
class CASSYSerialWege : public testing::TestWithParam<Weg> {};

TEST_P(CASSYSerialWege, EveryCommandGivesTheSameResult) {
  // Input A of position 1 reads 2000, then -1000. Input B reads -2000. The counter on input A
  // steps by 7.
  CassySim sim({"--module", "1:1", "--module", "2:2", "--analog", "1:A:2000,-1000", "--analog",
                "1:B:-2000", "--counter", "1:A:7"});
  TCASSYSerial link;
  auto* uhr = new TSimuhr(sim);
  link.setClock(std::unique_ptr<LinkClock>(uhr));
  testhilfen::Verbinden(link, sim, GetParam());
  ASSERT_TRUE(link.IstOffen());
  EXPECT_TRUE(link.IstVerbunden());
  EXPECT_EQ(link.ModulTyp(2), 2);

  EXPECT_DOUBLE_EQ(link.EingangLesen(1, TCASSYSerial::kEingangA, 72), 10.0);
  // Raw -1000 in range 72 is -5 V.
  EXPECT_DOUBLE_EQ(link.EingangLesen(1, TCASSYSerial::kEingangA, 72), -5.0);
  EXPECT_DOUBLE_EQ(link.EingangLesen(1, TCASSYSerial::kEingangB, 240), -0.1);

  link.ZaehlerEinstellen(1, TCASSYSerial::kEingangA, 1, true, 0);
  // The counter reads 0 right after setup and 7 one reading later.
  EXPECT_EQ(link.ZaehlerStand(1, TCASSYSerial::kEingangA), 0);
  EXPECT_EQ(link.ZaehlerStand(1, TCASSYSerial::kEingangA), 7);

  sim.Rahmen();
  link.RelaisSetzen(1, 1);
  // 0.97 goes as 0x64, 100. Rate 0.5 s goes broadcast as 500 ms, 0x01F4.
  link.QuelleSetzen(1, 0.97);
  link.RateSetzen(0.5);
  // Output X sends its second value first: 300 = 0x012C, then -100 = 0xFF9C.
  link.AusgangSetzen(2, TCASSYSerial::kAusgangX, -100, 300);
  link.AusgangSetzen(2, TCASSYSerial::kAusgangX, -100, 300);  // unchanged: not sent
  // Function generator: 1.5 as 1500 in 32 bits, 27 as 0x001B, -1 as 0xFFFF, then 9. Each ESC byte
  // is doubled in the raw frame.
  link.FunktionsgeneratorSetzen(2, 3, 1.5, 27, -1, 9);
  link.DigitalausgangSetzen(1, 0x1B1B);
  // What the device got: parameters, and the raw frame where an ESC had to be doubled.
  EXPECT_EQ(sim.Rahmen(), (std::vector<std::string>{
                              "1 43 01 1BFF2B01",
                              "1 44 64 1BFF2C64",
                              "0 47 01F4 1B002F01F4",
                              "2 49 012CFF9C 1BFE31012CFF9C",
                              "2 50 03000005DC001BFFFF09 1BFE3203000005DC001B1BFFFF09",
                              "1 83 1B1B 1BFF531B1B1B1B",
                          }));

  // A triggered recording: rising through raw 1000, 120 values.
  const int roh = TCASSYSerial::WertAlsRoh(5.0, 72);
  // WertAlsRoh(5.0, 72) is raw 1000, 0x03E8 in the frame. Flags 9 are the rising direction, as the
  // continuous-mode table in the measurement tests shows.
  link.RecorderEinstellen(1, 120, roh, 9, 0.0001);
  link.RecorderStarten(0);
  int polls = 0;
  // Polls stop when 120 values are recorded, the state becomes 2, or after 20 polls, so a stuck
  // device can't hang the test.
  while (link.RecorderZustand(1) < 120 && link.Recorderzustand != 2 && ++polls < 20) {
  }
  EXPECT_EQ(link.Recorderzustand, 2);
  EXPECT_EQ(link.RecorderLesen(1, TCASSYSerial::kEingangA, 1, 120, 0), 120);
  const auto rahmen = sim.Rahmen();
  ASSERT_GE(rahmen.size(), 3u);
  EXPECT_EQ(rahmen[0], "1 26 000A00780903E8 1BFF1A000A00780903E8");
  // The start goes to all positions with no parameters. Its command 27 is doubled in the raw
  // frame.
  EXPECT_EQ(rahmen[1], "0 27  1B001B1B");
  EXPECT_EQ(rahmen.back(), "1 30 000000780001 1BFF1E000000780001");

  std::string werte;
  for (int i = 0; i < 120; ++i) werte += std::to_string(link.Werte()[i]) + ",";
  const std::string vomGeraet = sim.Befehl("values 1 A");
  EXPECT_EQ(vomGeraet.substr(0, vomGeraet.find(' ')), werte);
  EXPECT_GE(link.Werte()[0], roh) << "starts at the trigger";
  // All three kinds of items were in the stream.
  int absolut = 0, paare = 0, schritte = 0;
  // After its value list and a space, the simulator's reply gives the counts of absolute, pair and
  // step items it sent.
  std::sscanf(vomGeraet.c_str() + vomGeraet.find(' '), "%d %d %d", &absolut, &paare, &schritte);
  EXPECT_GT(absolut, 0);
  EXPECT_GT(paare, 0);
  EXPECT_GT(schritte, 0);
}

TEST_P(CASSYSerialWege, SendDropsInputThatCameBefore) {
  CassySim sim({"--module", "1:1", "--analog", "1:A:2000"});
  TCASSYSerial link;
  link.setClock(std::make_unique<TSimuhr>(sim));
  testhilfen::Verbinden(link, sim, GetParam());
  ASSERT_EQ(link.ModulTyp(1), 1);
  // Stray bytes reach the link before the next command.
  EXPECT_EQ(sim.Befehl("stray 0155AA0100"), "ok");
  // The stray bytes have arrived. The read must still return its own answer, so sending drops
  // input that came before it.
  ASSERT_TRUE(link.waitForInput(qubtest::scaledMs(5000)));
  EXPECT_DOUBLE_EQ(link.EingangLesen(1, TCASSYSerial::kEingangA, 72), 10.0);
}

TEST_P(CASSYSerialWege, ScriptedFaultsFailAsTheDeviceWouldNot) {
  CassySim sim({"--module", "1:1", "--analog", "1:A:2000"});
  TCASSYSerial link;
  auto* uhr = new TSimuhr(sim);
  link.setClock(std::unique_ptr<LinkClock>(uhr));
  testhilfen::Verbinden(link, sim, GetParam());
  ASSERT_EQ(link.ModulTyp(1), 1);
  const auto lesen = [&] { return link.EingangLesen(1, TCASSYSerial::kEingangA, 72); };
  // Command 18 fails once per kind. Each kind except status 0 runs into the 100 ms time-out.
  // Status 0 fails at once.
  for (const std::string art : {"silent", "cut", "status0", "pause"}) {
    sim.Fehler(18, art, 1);
    uhr->Gewartet = 0;
    EXPECT_THROW(lesen(), ECASSYError) << art;
    EXPECT_EQ(uhr->Gewartet, art == "status0" ? 0 : 100) << art;
  }
  // The paused rest comes late; the next send drops it.
  EXPECT_EQ(sim.Befehl("release"), "ok");
  // The late rest has arrived and is dropped by the next read's send.
  ASSERT_TRUE(link.waitForInput(qubtest::scaledMs(5000)));
  EXPECT_DOUBLE_EQ(lesen(), 10.0);

  // A stream without its end byte.
  link.RecorderEinstellen(1, 30, 0, 0, 0.001);
  link.RecorderStarten(0);
  while (link.RecorderZustand(1) < 30) {
  }
  // The missing end byte affects one reading: the next call returns all 30 values.
  sim.Fehler(30, "noend");
  try {
    link.RecorderLesen(1, TCASSYSerial::kEingangA, 1, 30, 0);
    ADD_FAILURE() << "no error";
  } catch (const ECASSYError& e) {
    EXPECT_EQ(std::string(e.what()), "Transmission error in CASSY 1");
  }
  EXPECT_EQ(link.RecorderLesen(1, TCASSYSerial::kEingangA, 1, 30, 0), 30);

  // A stream that fills the answer buffer without its end byte: no more is taken, the values
  // beyond the number asked are dropped, and the time-out ends the reading.
  sim.Fehler(30, "flood", TCASSYSerial::kAntwortgroesse - 2);
  uhr->Pausen.clear();
  try {
    link.RecorderLesen(1, TCASSYSerial::kEingangA, 1, 16000, 0);
    ADD_FAILURE() << "no error";
  } catch (const ECASSYError& e) {
    EXPECT_EQ(std::string(e.what()), "Transmission error in CASSY 1");
  }
  EXPECT_EQ(uhr->Pausen, std::vector<int>{51});
  // Value 16000 stays 0: nothing past the number asked is written.
  EXPECT_EQ(link.Werte()[15999], 16000);
  EXPECT_EQ(link.Werte()[16000], 0);
  // The link still answers after the flood.
  EXPECT_EQ(link.ModulTyp(1), 1);
}

INSTANTIATE_TEST_SUITE_P(CASSYSerial, CASSYSerialWege,
                         testing::Values(Weg::Seriell, Weg::Hid, Weg::Bibliothek),
                         [](const testing::TestParamInfo<Weg>& i) {
                           // Test names come from the route's name.
                           return testhilfen::WegName(i.param);
                         });

TEST(CASSYSerial, TimeOutsDoubleForProduct4128OnUsb) {
  for (const Weg w : {Weg::Hid, Weg::Bibliothek}) {
    CassySim sim({"--module", "1:1", "--product", "4128"});
    TCASSYSerial link;
    auto* uhr = new TSimuhr(sim);
    link.setClock(std::unique_ptr<LinkClock>(uhr));
    // HID finds only the product asked for; the library's Connect names the product itself.
    if (w == Weg::Hid) link.SetUSBProdukt(4128);
    testhilfen::Verbinden(link, sim, w);
    ASSERT_EQ(link.ProduktId(), 4128) << testhilfen::WegName(w);
    // Product 4128 doubles the time-outs: command 1 goes from 100 to 200 ms, command 3 from 4000
    // to 8000 ms.
    for (const auto& [befehl, grenze] : std::vector<std::pair<int, int>>{{1, 200}, {3, 8000}}) {
      sim.Fehler(befehl, "silent");
      uhr->Gewartet = 0;
      EXPECT_FALSE(link.Befehl(1, befehl, 2));
      EXPECT_EQ(uhr->Gewartet, grenze) << testhilfen::WegName(w) << " command " << befehl;
    }
  }
}

TEST(CASSYSerial, HidCountAboveTheBytesThatCameIsNotBelieved) {
  CassySim sim;
  TCASSYSerial link;
  link.setClock(std::make_unique<TSimuhr>(sim));
  testhilfen::Verbinden(link, sim, Weg::Hid);
  ASSERT_TRUE(link.IstOffen());
  // The report counts 7 but brings status and id only: the third byte never came.
  sim.Fehler(1, "hidcount", 2);
  EXPECT_EQ(link.ModulTyp(1), 0);
  EXPECT_EQ(link.ModulTyp(1), 1);
}

}  // namespace
}  // namespace qubra
