/*
 * Runs DeviceWatch on a temporary folder set with setDeviceFolder. The callback must fire for each
 * hidraw node created or removed and not for other nodes, a missing folder must give an inactive
 * watch, and the callback may destroy its own watch.
 */
#include "platform/hid/devicewatch.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <string>

#include "tests/support/testenv.h"

namespace platform::hid {
namespace {

// Resets the device folder before every case, so each case starts from the default /dev that the
// first test checks.
const bool kOrdnerZurueck = qubtest::beforeEachCase([] { setDeviceFolder(""); });

TEST(DeviceWatch, HidrawNodesComingAndGoingAreReported) {
  EXPECT_EQ(deviceFolder(), "/dev");
  const std::string ordner = qubtest::makeTempDir("dev");
  setDeviceFolder(ordner);
  int meldungen = 0;
  DeviceWatch wache([&] { ++meldungen; });
  ASSERT_TRUE(wache.active());
  // Other nodes are no device change of ours.
  qubtest::writeFile(ordner + "/ttyUSB0", "");
  qubtest::runEventsFor(50);
  EXPECT_EQ(meldungen, 0);
  qubtest::writeFile(ordner + "/hidraw2", "");
  ASSERT_TRUE(qubtest::waitFor([&] { return meldungen == 1; }));
  ::remove((ordner + "/hidraw2").c_str());
  ASSERT_TRUE(qubtest::waitFor([&] { return meldungen == 2; }));
}

TEST(DeviceWatch, AMissingFolderIsNoWatchAndTheCallbackMayEndTheWatch) {
  setDeviceFolder(qubtest::scratchDir() + "/fehlt");
  EXPECT_FALSE(DeviceWatch([] {}).active());

  const std::string ordner = qubtest::makeTempDir("dev");
  setDeviceFolder(ordner);
  std::unique_ptr<DeviceWatch> wache;
  // The callback resets the pointer that owns the watch; the later hidraw1 write and event run
  // then happen with the watch already destroyed.
  wache = std::make_unique<DeviceWatch>([&] { wache.reset(); });
  qubtest::writeFile(ordner + "/hidraw0", "");
  ASSERT_TRUE(qubtest::waitFor([&] { return wache == nullptr; }));
  qubtest::writeFile(ordner + "/hidraw1", "");
  qubtest::runEventsFor(20);
}

}  // namespace
}  // namespace platform::hid
