/*
 * Tests a mouse measure that decodes three-byte packets from a serial port into summed x and y
 * movement and hands that movement out through BewegungLesen. It does so either as samples taken
 * on each timer tick or, in request mode, as one sum per request. Messaufbau builds the measure on
 * port 1 against a Gegenstelle, with a clock that returns its jetzt field and a hand-fired timer
 * whose pointer it keeps, so each case sets time and sampling itself. Paket and Pakete build the
 * input bytes, and the later cases cover clamped intervals, a port that will not open and a
 * simulated mouse on a real port.
 */
#include "qubra/devices/mousemeasure.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTimer>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gegenstelle.h"
#include "platform/messages/qtpump.h"
#include "platform/serial/serialport.h"
#include "tests/qubra/devices/handzeitgeber.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using testhilfen::Gegenstelle;
using namespace std::string_literals;

using test::THandzeitgeber;

struct Messaufbau {
  // Declared before maus, so the counterpart of port 1 exists when the measure opens that port in
  // the constructor, and it is destroyed only after the measure.
  Gegenstelle com{1};
  // The injected clock reads this on every call, so a case moves time forward just by adding
  // milliseconds to it.
  std::uint32_t jetzt = 1000;
  // Set by the timer factory when the measure creates its timer; the measure owns that timer, so
  // this pointer is valid only while maus lives.
  THandzeitgeber* zeitgeber = nullptr;
  std::unique_ptr<TMouseMeasure> maus;

  explicit Messaufbau(std::int32_t intervall) {
    platform::messages::attachToQtEventLoop();
    TMouseMeasure::Umgebung u;
    // Both lambdas capture this, so a Messaufbau must stay where it was built for as long as the
    // measure exists.
    u.Uhr = [this] { return jetzt; };
    u.Zeitgeber = [this] {
      auto z = std::make_unique<THandzeitgeber>();
      zeitgeber = z.get();
      return z;
    };
    maus = std::make_unique<TMouseMeasure>(1, intervall, u);
    EXPECT_TRUE(maus->Offen());
  }
  // One sampling tick, handled on the GUI thread.
  void Tick() {
    // The count is taken before firing and then polled, because a sample is only counted once the
    // tick has been handled; ASSERT_TRUE in this void helper ends only Tick, not the calling test.
    const std::size_t vorher = maus->Probenzahl();
    zeitgeber->Feuern();
    ASSERT_TRUE(qubtest::waitFor([&] { return maus->Probenzahl() > vorher; }));
  }
};

// Puts the top two bits of each 8-bit value into the first byte beside 0x40, and the low six bits
// into the next two bytes. Paket(-63, 63): x becomes 0xC1 and y 0x3F, so the bytes are 0x43, 0x01,
// 0x3F, the first case below.
std::string Paket(int dx, int dy) {
  const auto x = static_cast<unsigned char>(dx), y = static_cast<unsigned char>(dy);
  return {static_cast<char>(0x40 | ((y & 0xC0) >> 4) | ((x & 0xC0) >> 6)),
          static_cast<char>(x & 0x3F), static_cast<char>(y & 0x3F)};
}

// n copies of one packet; n of 0 gives no bytes.
std::string Pakete(int n, int dx, int dy) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Paket(dx, dy);
  return s;
}

TEST(MouseMeasure, PacketsGiveSignedMovements) {
  struct Fall {
    std::string bytes;
    std::int32_t x, y;
  } faelle[] = {
      {"\x43\x01\x3F"s, -63, 63},
      {"\x40\x3F\x00"s, 63, 0},
      {"\x4C\x00\x00"s, 0, -64},
      {"\x4F\x3F\x3F"s, -1, -1},
      {"\x43\x01\x40\x02\x03"s, 2, 3},  // a stray sync byte restarts the packet
      {"\x01\x02\x03"s, 0, 0},          // no sync byte: no packet
      {"\x43\x01\x3F\x43\x01\x3F"s, -126, 126},
      {"\x40\x00\x00"s, 0, 0},
  };
  for (const Fall& f : faelle) {
    // A fresh measure per case, so no sum from an earlier case carries over.
    Messaufbau a(TMouseMeasure::kAnfragemodus);
    a.maus->Empfangen(f.bytes);
    a.jetzt += 100000;  // so long that no sum is scaled
    // Seeded with 7 so that a read which leaves the outputs untouched cannot pass the cases that
    // expect 0.
    std::int32_t x = 7, y = 7;
    ASSERT_TRUE(a.maus->BewegungLesen(x, y));
    EXPECT_EQ(x, f.x) << qubtest::hex(f.bytes);
    EXPECT_EQ(y, f.y) << qubtest::hex(f.bytes);
  }
}

TEST(MouseMeasure, SamplesAreNormalisedToTheExpectedPackets) {
  // 100 ms expect 5 packets; a sum of at least twice that is scaled by the packets that came.
  struct Fall {
    int pakete, dx;
    std::int32_t x;
  } faelle[] = {{5, 8, 40}, {2, 20, 100}, {5, 1, 5}, {0, 0, 0}, {1, -30, -150}, {300, 1, 5}};
  for (const Fall& f : faelle) {
    Messaufbau a(100);
    a.maus->Empfangen(Pakete(f.pakete, f.dx, 0));
    a.Tick();
    std::int32_t x = 7, y = 7;
    ASSERT_TRUE(a.maus->BewegungLesen(x, y));
    EXPECT_EQ(x, f.x) << f.pakete << " x " << f.dx;
    EXPECT_EQ(y, 0);
  }
}

TEST(MouseMeasure, RequestModeScalesByTheTimeSinceTheLastRequest) {
  Messaufbau a(TMouseMeasure::kAnfragemodus);
  // 200 ms expect 10 packets; 4 packets of 10 are scaled to 10 packets.
  a.maus->Empfangen(Pakete(4, 10, -1));
  a.jetzt += 200;
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(a.maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -4);  // below twice the expected packets: as summed
  // The next period counts from this request.
  a.maus->Empfangen(Pakete(1, 30, 0));
  // 40 ms expect 2 packets; the one packet of 30 reaches twice that, 4, so 30 × 2 / 1 gives 60.
  a.jetzt += 40;
  ASSERT_TRUE(a.maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 60);
}

TEST(MouseMeasure, TheFirstRequestAfterAResetTakesTheNewestSample) {
  Messaufbau a(100);
  for (int dx : {1, 2, 3}) {
    a.maus->Empfangen(Paket(dx, 0));
    a.Tick();
  }
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(a.maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 3);
  // This first read takes the newest sample, 3, and drops 1 and 2 with it, leaving no samples
  // queued.
  EXPECT_EQ(a.maus->Probenzahl(), 0u);
  a.maus->Empfangen(Paket(4, 0));
  a.Tick();
  a.maus->Empfangen(Paket(5, 0));
  a.Tick();
  ASSERT_TRUE(a.maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 4);  // later requests take them in order
  ASSERT_TRUE(a.maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 5);
}

TEST(MouseMeasure, ARequestWaitsForTheTimersSample) {
  Messaufbau a(100);
  a.maus->Empfangen(Paket(6, -2));
  // The firing is only queued; it runs while BewegungLesen waits, so the read can return only
  // because that wait lets queued events run.
  QTimer::singleShot(0, [&] { a.zeitgeber->Feuern(); });
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(a.maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, -2);
}

TEST(MouseMeasure, AMouseFreedWhileARequestWaitsEndsTheWait) {
  Messaufbau a(100);
  QTimer::singleShot(0, [&] { a.maus.reset(); });
  std::int32_t x = 7, y = 7;
  // Taken before the call, since the unique_ptr is cleared inside it; the call must then end with
  // false and zeroed outputs.
  TMouseMeasure* maus = a.maus.get();
  EXPECT_FALSE(maus->BewegungLesen(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(a.maus, nullptr);
}

TEST(MouseMeasure, IntervalsAreKeptWithinTheTimersRange) {
  struct Fall {
    std::int32_t gewuenscht, intervall;
  } faelle[] = {{0, 20}, {19, 20}, {100, 100}, {65535, 65535}, {65536, 65535}, {1000000, 65535}};
  for (const Fall& f : faelle) {
    Messaufbau a(f.gewuenscht);
    EXPECT_EQ(a.maus->Abtastintervall(), f.intervall);
    EXPECT_EQ(a.zeitgeber->letztes, f.intervall);
    EXPECT_TRUE(a.maus->Zeitgeber()->Enabled());
  }
  Messaufbau a(100);
  // Request mode stops the timer; a later interval of 5 is raised to 20 and starts the timer
  // again.
  a.maus->AbtastintervallSetzen(TMouseMeasure::kAnfragemodus);
  EXPECT_FALSE(a.maus->Zeitgeber()->Enabled());
  a.maus->AbtastintervallSetzen(5);
  EXPECT_EQ(a.maus->Abtastintervall(), 20);
  EXPECT_TRUE(a.maus->Zeitgeber()->Enabled());
}

TEST(MouseMeasure, APortThatCannotOpenGivesNoMovement) {
  // Port 2 selects QUBRA_COM2, which is read when the measure is built and so is unset right
  // after; the path names a file that does not exist.
  setenv("QUBRA_COM2", (qubtest::scratchDir() + "/fehlt").c_str(), 1);
  TMouseMeasure maus(2, TMouseMeasure::kAnfragemodus);
  unsetenv("QUBRA_COM2");
  EXPECT_FALSE(maus.Offen());
  std::int32_t x = 7, y = 7;
  EXPECT_FALSE(maus.BewegungLesen(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(MouseMeasure, ReadsASerialMouseOnItsPort) {
  std::string pfad;
  auto sim = testhilfen::Simulator({"maus", "10", "3", "-1"}, pfad);
  ASSERT_TRUE(sim);
  setenv("QUBRA_COM3", pfad.c_str(), 1);
  std::uint32_t jetzt = 0;
  TMouseMeasure::Umgebung u;
  u.Uhr = [&] { return jetzt; };
  platform::messages::attachToQtEventLoop();
  TMouseMeasure maus(3, TMouseMeasure::kAnfragemodus, u);
  unsetenv("QUBRA_COM3");
  ASSERT_TRUE(maus.Offen());
  // requested() reports the settings asked of the port: 1200 baud and 7 data bits.
  EXPECT_EQ(maus.Schnittstelle()->requested().baudRate, 1200);
  EXPECT_EQ(maus.Schnittstelle()->requested().dataBits, 7);
  ASSERT_TRUE(qubtest::waitFor([&] { return maus.Meldungen() == 10; }));
  // The clock stood at 0 when the measure was built, so this request spans 200 ms, for which 10
  // packets are expected.
  jetzt = 200;
  std::int32_t x = 0, y = 0;
  ASSERT_TRUE(maus.BewegungLesen(x, y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, -10);
  sim->terminate();
  sim->wait();
}

}  // namespace
}  // namespace qubra
