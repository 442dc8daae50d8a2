/*
 * Tests a SerialPort against a pseudo-terminal whose master side the test holds through PtyPeer.
 * Bytes the test sends arrive at the port as device input, and bytes the port writes can be read
 * back from the master. The tests cover how port names map to device paths and how requested
 * settings are kept while refused or approximated ones are listed as notes. They also cover
 * receiving through the event loop and through waitForInput, bounded non-blocking writes,
 * exclusive opening, checks on the device's type and owner, and hang-up handling, including
 * handlers that free the port inside their own callback.
 */
#include "platform/serial/serialport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/platform/serial/ptypeer.h"
#include "tests/support/testenv.h"

namespace platform::serial {
namespace {

using Gegenstelle = qubtest::PtyPeer;

// Lookup order: a QUBRA_COMn environment variable (matched case-insensitively, so "com3" hits
// too), then the setting callback, then the default /dev/ttyS(n-1), so COM12 gives /dev/ttyS11.
// COM0, non-numeric names and real paths pass through unchanged.
TEST(SerialPort, PortNamesMapByEnvironmentSettingOrDefault) {
  setenv("QUBRA_COM3", "/dev/pts/77", 1);
  const auto setting = [](const std::string& key) {
    return key == "COM2" ? std::string("/dev/ttyUSB0") : std::string();
  };
  struct Fall {
    const char* name;
    const char* pfad;
  } faelle[] = {{"COM3", "/dev/pts/77"}, {"com3", "/dev/pts/77"},         {"COM2", "/dev/ttyUSB0"},
                {"COM1", "/dev/ttyS0"},  {"COM12", "/dev/ttyS11"},        {"COM0", "COM0"},
                {"COMx", "COMx"},        {"/dev/ttyACM0", "/dev/ttyACM0"}};
  for (const Fall& f : faelle) EXPECT_EQ(resolvePortName(f.name, setting), f.pfad) << f.name;
  // Without a setting callback, COM2 falls through to the default mapping.
  EXPECT_EQ(resolvePortName("COM2"), "/dev/ttyS1");
  // The environment is process-wide, so the variable is removed before later tests run; a failed
  // EXPECT does not skip this line.
  unsetenv("QUBRA_COM3");
}

// A pseudo-terminal accepts the rate but keeps 8 data bits and refuses parity and DTR. The open
// still succeeds, requested() keeps what was asked for, and each refusal becomes a note.
TEST(SerialPort, RecordsTheRequestAndNotesWhatThePseudoTerminalRefuses) {
  Gegenstelle g;
  SerialPort port;
  PortSettings s;
  s.baudRate = 19200;
  s.dataBits = 7;
  s.parity = Parity::Even;
  s.stopBits = StopBits::Two;
  ASSERT_TRUE(port.open(g.path(), s)) << port.error();
  EXPECT_EQ(port.requested().baudRate, 19200);
  EXPECT_EQ(port.requested().dataBits, 7);
  EXPECT_EQ(port.requested().parity, Parity::Even);
  EXPECT_EQ(port.requested().stopBits, StopBits::Two);
  std::string alle;
  // The notes are joined so that a single find can search all of them.
  for (const std::string& n : port.notes()) alle += n + "\n";
  EXPECT_NE(alle.find("data bits 7 refused, device keeps 8"), std::string::npos) << alle;
  EXPECT_NE(alle.find("parity even refused"), std::string::npos) << alle;
  EXPECT_NE(alle.find("DTR on refused"), std::string::npos) << alle;
}

// A baud rate of 0 falls back to 9600, and 1.5 stop bits are set as 2. Each case asserts that this
// approximation is the first note.
TEST(SerialPort, ApproximationsAreNoted) {
  struct Fall {
    int baud;
    StopBits stop;
    const char* notiz;
  } faelle[] = {{0, StopBits::One, "no rate given, 9600 used"},
                {9600, StopBits::OneAndHalf, "1.5 stop bits set as 2"}};
  for (const Fall& f : faelle) {
    Gegenstelle g;
    SerialPort port;
    PortSettings s;
    s.baudRate = f.baud;
    s.stopBits = f.stop;
    ASSERT_TRUE(port.open(g.path(), s)) << port.error();
    EXPECT_EQ(port.notes().front(), f.notiz);
  }
}

// These rates have no standard constant, yet they are set without any note mentioning the rate;
// 1200 counts as standard.
TEST(SerialPort, RatesWithoutAConstantAreSet) {
  for (int baud : {14400, 56000, 128000, 256000}) {
    EXPECT_FALSE(SerialPort::isStandardRate(baud));
    Gegenstelle g;
    SerialPort port;
    PortSettings s;
    s.baudRate = baud;
    ASSERT_TRUE(port.open(g.path(), s)) << port.error();
    for (const std::string& n : port.notes()) EXPECT_EQ(n.find("rate"), std::string::npos) << n;
  }
  EXPECT_TRUE(SerialPort::isStandardRate(1200));
}

// With discardNul, the 6 bytes "1\0" "2\0" "3\r" arrive as the 4 bytes "123\r". They may come in
// several ready-read calls, so the handler appends each readAll.
TEST(SerialPort, ReceivesOnTheEventLoopAndDropsNulWhenAsked) {
  Gegenstelle g;
  SerialPort port;
  PortSettings s;
  s.discardNul = true;
  ASSERT_TRUE(port.open(g.path(), s));
  std::string empfangen;
  port.onReadyRead = [&] { empfangen += port.readAll(); };
  // The explicit length of 6 keeps the embedded NULs, which the char* constructor would stop at.
  g.send(std::string("1\0002\0003\r", 6));
  ASSERT_TRUE(qubtest::waitFor([&] { return empfangen.size() >= 4; }));
  EXPECT_EQ(empfangen, "123\r");
}

TEST(SerialPort, WritesReachTheDeviceAndNeverBlock) {
  Gegenstelle g;
  SerialPort port;
  ASSERT_TRUE(port.open(g.path(), {}));
  ASSERT_TRUE(port.write("PING\r"));
  std::string angekommen;
  // receive() does not block, so it is polled repeatedly until all 5 bytes have come.
  ASSERT_TRUE(qubtest::waitFor([&] {
    angekommen += g.receive();
    return angekommen.size() >= 5;
  }));
  EXPECT_EQ(angekommen, "PING\r");
  // Nobody reads: the queue fills up and refuses, the caller never waits.
  const std::string block(16 * 1024, 'x');
  // With no reader, 1000 blocks of 16 KiB would be 16 MiB; write returning false well before that
  // shows the queue is bounded and refuses instead of waiting.
  int angenommen = 0;
  while (port.write(block) && angenommen < 1000) ++angenommen;
  EXPECT_LT(angenommen, 1000);
}

// After the first port closes, the same device can be opened again, so the "in use" refusal lasts
// only while the first port is open.
TEST(SerialPort, ASecondOpenOfThePortFails) {
  Gegenstelle g;
  SerialPort erster, zweiter;
  ASSERT_TRUE(erster.open(g.path(), {}));
  EXPECT_FALSE(zweiter.open(g.path(), {}));
  EXPECT_NE(zweiter.error().find("in use"), std::string::npos) << zweiter.error();
  erster.close();
  EXPECT_TRUE(zweiter.open(g.path(), {})) << zweiter.error();
}

// Both a missing path and a regular file are refused. After the failure the port stays closed and
// write returns false.
TEST(SerialPort, MissingDevicesAndOtherFilesAreRefused) {
  SerialPort port;
  EXPECT_FALSE(port.open(qubtest::scratchDir() + "/fehlt", {}));
  qubtest::writeFile(qubtest::scratchDir() + "/datei", "x");
  EXPECT_FALSE(port.open(qubtest::scratchDir() + "/datei", {}));
  EXPECT_NE(port.error().find("no serial device"), std::string::npos) << port.error();
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(port.write("x"));
}

// A terminal is accepted when its owner is the user or root. Even for user 0, a terminal of uid
// 1000 is refused.
TEST(SerialPort, OnlyTerminalsOfTheUserOrOfRootAreAccepted) {
  struct Fall {
    uid_t besitzer, benutzer;
    bool angenommen;
  } faelle[] = {
      {1000, 1000, true}, {0, 1000, true}, {1001, 1000, false}, {0, 0, true}, {1000, 0, false}};
  for (const Fall& f : faelle)
    EXPECT_EQ(terminalOwnerAccepted(f.besitzer, f.benutzer), f.angenommen)
        << f.besitzer << " " << f.benutzer;
}

// Opening through a symlink still checks the owner of the terminal it points to. After the
// terminal is handed back to root, the same link opens.
TEST(SerialPort, APseudoTerminalOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the terminal to another user";
  Gegenstelle g;
  ASSERT_EQ(::chown(g.path().c_str(), 65534, static_cast<gid_t>(-1)), 0);
  // Behind a port name, as a planted link would put it.
  const std::string link = qubtest::scratchDir() + "/COM5";
  ASSERT_EQ(::symlink(g.path().c_str(), link.c_str()), 0);
  SerialPort port;
  EXPECT_FALSE(port.open(link, {}));
  EXPECT_NE(port.error().find("another user"), std::string::npos) << port.error();
  EXPECT_FALSE(port.isOpen());
  ASSERT_EQ(::chown(g.path().c_str(), 0, static_cast<gid_t>(-1)), 0);
  EXPECT_TRUE(port.open(link, {})) << port.error();
}

// After the master closes, onHangUp runs exactly once: another 50 ms of events bring neither a
// second hang-up nor a ready-read. Writes are refused from then on.
TEST(SerialPort, AHangUpIsReportedOnceAndStopsTheEvents) {
  Gegenstelle g;
  SerialPort port;
  ASSERT_TRUE(port.open(g.path(), {}));
  int auflegen = 0, lesen = 0;
  port.onHangUp = [&] { ++auflegen; };
  port.onReadyRead = [&] { ++lesen; };
  g.close();
  ASSERT_TRUE(qubtest::waitFor([&] { return auflegen > 0; }));
  qubtest::runEventsFor(50);
  EXPECT_EQ(auflegen, 1);
  EXPECT_EQ(lesen, 0);
  EXPECT_TRUE(port.hungUp());
  EXPECT_FALSE(port.write("x"));
}

// The ready-read handler destroys the port from inside its own callback. The following event run
// checks that nothing is dispatched to the freed port afterwards.
TEST(SerialPort, AHandlerMayFreeItsPort) {
  Gegenstelle g;
  auto port = std::make_unique<SerialPort>();
  ASSERT_TRUE(port->open(g.path(), {}));
  port->onReadyRead = [&] { port.reset(); };
  g.send("x");
  ASSERT_TRUE(qubtest::waitFor([&] { return port == nullptr; }));
  qubtest::runEventsFor(20);
}

// A protocol waits for its answer inside a request: without the event loop.
TEST(SerialPort, WaitsForInputWithoutTheEventLoop) {
  Gegenstelle g;
  SerialPort port;
  ASSERT_TRUE(port.open(g.path(), {}));
  // A timeout of 0 returns false at once when nothing waits.
  EXPECT_FALSE(port.waitForInput(0));
  g.send("ab");
  EXPECT_TRUE(port.waitForInput(qubtest::scaledMs(5000)));
  EXPECT_EQ(port.readAll(), "ab");
  // A hang-up ends the wait at once and shows.
  int auflegen = 0;
  port.onHangUp = [&] { ++auflegen; };
  g.close();
  // A hang-up ends the wait early with false and runs onHangUp. The later wait returns false as
  // well.
  EXPECT_FALSE(port.waitForInput(qubtest::scaledMs(5000)));
  EXPECT_TRUE(port.hungUp());
  EXPECT_EQ(auflegen, 1);
  EXPECT_FALSE(port.waitForInput(qubtest::scaledMs(5000)));
}

// discardInput clears both what the port has already taken in ("alt") and what still waits in the
// device ("noch"). Afterwards only bytes sent later ("neu") are read.
TEST(SerialPort, DiscardDropsWhatCameAndWhatTheDeviceHolds) {
  Gegenstelle g;
  SerialPort port;
  ASSERT_TRUE(port.open(g.path(), {}));
  g.send("alt");
  ASSERT_TRUE(port.waitForInput(qubtest::scaledMs(5000)));
  // A second look at the terminal (no event loop runs, so the port takes nothing in) shows
  // when the next bytes wait in the device.
  const int zweit = ::open(g.path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  g.send("noch");
  // The poll on a second descriptor confirms that "noch" reached the device before the discard. If
  // that open fails, the check is skipped.
  if (zweit >= 0) {
    pollfd p{zweit, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, qubtest::scaledMs(5000)), 1);
    ::close(zweit);
  }
  port.discardInput();
  EXPECT_EQ(port.readAll(), "");
  EXPECT_FALSE(port.waitForInput(0));
  g.send("neu");
  EXPECT_TRUE(port.waitForInput(qubtest::scaledMs(5000)));
  EXPECT_EQ(port.readAll(), "neu");
}

// The hang-up handler frees the port while waitForInput runs on it. The raw pointer p lets the
// wait be called, and it returns false with the unique_ptr already empty.
TEST(SerialPort, AHangUpHandlerMayFreeThePortInsideTheWait) {
  Gegenstelle g;
  auto port = std::make_unique<SerialPort>();
  ASSERT_TRUE(port->open(g.path(), {}));
  port->onHangUp = [&] { port.reset(); };
  SerialPort* p = port.get();
  g.close();
  EXPECT_FALSE(p->waitForInput(qubtest::scaledMs(5000)));
  EXPECT_EQ(port, nullptr);
}

}  // namespace
}  // namespace platform::serial
