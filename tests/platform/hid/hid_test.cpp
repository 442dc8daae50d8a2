/*
 * Tests the hid binding that is loaded at run time. A shim library is bound in its place and talks
 * over a socket to the cassysim simulator, through which the device is enumerated, opened, written
 * and read. Another test binds a missing library and then one without the needed functions.
 * setLibraryForTesting is reset before each case and in TearDown, so a binding never carries over
 * into the next case.
 */
#include "platform/hid/hid.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"

namespace platform::hid {
namespace {

const bool kBindungZurueck = qubtest::beforeEachCase([] { setLibraryForTesting(""); });

class Hid : public ::testing::Test {
 protected:
  // The shim bound in place of the library, with the simulator (a Sensor-CASSY at position 1)
  // behind it.
  void SimulatorStarten() {
    setLibraryForTesting(qubtest::binDir() + "/../tests/hidshim/libhidapi-hidraw.so.0");
    socket_ = qubtest::scratchDir() + "/hid.sock";
    process::StartOptions o;
    o.outputFile = qubtest::scratchDir() + "/cassysim.txt";
    sim_ = process::start(qubtest::binDir() + "/cassysim",
                          {"--socket", socket_, "--module", "1:1", "--release", "0215"}, o);
    ASSERT_TRUE(sim_);
    // Start-up counts as done once the simulator's output file holds a full line; only after that
    // is CASSYSIM_HID pointed at the socket.
    ASSERT_TRUE(qubtest::waitFor([&] {
      const auto t = files::readFile(o.outputFile);
      return t && t->find('\n') != std::string::npos;
    }));
    setenv("CASSYSIM_HID", socket_.c_str(), 1);
  }
  void TearDown() override {
    if (sim_) sim_->kill();
    setLibraryForTesting("");
  }
  std::string socket_;
  std::optional<process::Process> sim_;
};

TEST_F(Hid, FindsOpensWritesAndReadsReports) {
  SimulatorStarten();
  ASSERT_TRUE(available()) << unavailableReason();
  // Enumeration filters by both ids: product 4097 finds nothing, and 4096 finds the single
  // simulated device.
  EXPECT_TRUE(enumerate(0x0F11, 4097).empty());
  const auto geraete = enumerate(0x0F11, 4096);
  ASSERT_EQ(geraete.size(), 1u);
  EXPECT_EQ(geraete[0].vendorId, 0x0F11);
  EXPECT_EQ(geraete[0].productId, 4096);
  EXPECT_EQ(geraete[0].releaseNumber, 0x0215);

  auto d = Device::open(geraete[0].path);
  ASSERT_NE(d, nullptr);
  // Module type of position 1: report id 0, count 3, the frame.
  const std::uint8_t bericht[9] = {0, 3, 27, 0xFF, 1, 0, 0, 0, 0};
  EXPECT_EQ(d->write(bericht, sizeof bericht), 9);
  std::uint8_t ein[32] = {};
  const int n = d->read(ein, sizeof ein, qubtest::scaledMs(5000));
  // The written report starts with its report id byte, but read returns only the 8 data bytes that
  // follow it.
  ASSERT_EQ(n, 8) << "without report id";
  EXPECT_EQ(ein[0], 3);
  EXPECT_EQ(ein[1], 1);
  EXPECT_EQ(ein[2], 1);
  // Nothing more: the wait ends empty.
  EXPECT_EQ(d->read(ein, sizeof ein, 10), 0);
  // The device goes: reads fail.
  sim_->kill();
  sim_->wait();
  // Once the simulator is killed, read returns -1, which differs from the 0 returned earlier when
  // the wait ended empty.
  EXPECT_EQ(d->read(ein, sizeof ein, qubtest::scaledMs(5000)), -1);
  EXPECT_EQ(Device::open(""), nullptr);
}

TEST_F(Hid, WithoutTheLibraryNothingIsFoundAndNothingOpens) {
  setLibraryForTesting("libkeinhid.so.0");
  EXPECT_FALSE(available());
  EXPECT_NE(unavailableReason().find("libkeinhid.so.0"), std::string::npos);
  EXPECT_TRUE(enumerate(0x0F11, 4096).empty());
  EXPECT_EQ(Device::open("/dev/hidraw0"), nullptr);
  // A library without the functions is no binding either.
  setLibraryForTesting("libc.so.6");
  EXPECT_FALSE(available());
  // libc loads, but binding fails on the missing hid_init function, and the reason names it.
  EXPECT_NE(unavailableReason().find("no hid_init"), std::string::npos);
}

}  // namespace
}  // namespace platform::hid
