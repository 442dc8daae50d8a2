// The real wirkon started by a test: its frame found in the window station, menu items chosen
// through the menu test seam, and its end waited for while its messages are served.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
#include "tests/support/testenv.h"

namespace qubtest {

struct Wirkonprozess {
  std::optional<platform::process::Process> prozess;
  platform::messages::HWND rahmen = 0;

  explicit Wirkonprozess(const std::string& programm,
                         const std::vector<std::string>& argumente = {}) {
    platform::process::StartOptions o;
    o.outputFile = scratchDir() + "/wirkon-ausgabe.txt";
    prozess = platform::process::start(programm, argumente, o);
    EXPECT_TRUE(prozess);
    EXPECT_TRUE(waitFor([&] {
      rahmen = platform::messages::findWindow("THauptfenster", "Wirkon 1.5d");
      return rahmen != 0;
    }));
  }
  // Chooses a menu item once the frame has it (its menus come after the frame itself).
  void Menue(const std::string& titel) {
    namespace msg = platform::messages;
    const msg::UINT m = msg::registerWindowMessage(platform::ui::menuTestMessageName(titel));
    EXPECT_TRUE(waitFor([&] { return msg::sendMessage(rahmen, m, 0, 0) == 1; })) << titel;
  }
  // Serves the messages the program sends while it ends (its sign-off).
  std::optional<int> Ende() {
    waitFor([&] { return !prozess->running(); }, 20000);
    return prozess->wait(0);
  }
};

}  // namespace qubtest
