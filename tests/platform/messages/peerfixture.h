// A test window in this process and peer programs in others.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "tests/platform/messages/peerprotocol.h"

namespace msgtest {

using namespace platform::messages;

class PeerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts msgpeer with a window of class `className`; its handle once it announced itself.
  // The peer looks for a free handle from `firstHandle` when that is given.
  HWND startPeer(const std::string& className = "TMsgPeer", HWND firstHandle = 0);
  platform::process::Process& peerProcess(size_t i) { return peers_[i]; }

  // Dispatches posted messages until `done()` holds; false after `timeoutMs`.
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

  size_t count(UINT msg) const;

  HWND self = 0;
  std::vector<MSG> log;  // every message the test window got, sent or posted, in order
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> on;  // extra handling per message

 private:
  std::vector<platform::process::Process> peers_;
};

}  // namespace msgtest
