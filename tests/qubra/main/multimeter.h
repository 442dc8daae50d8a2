// The multimeter simulator (tools/comsim) on a terminal of its own, for runs that measure.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"

namespace qubtest {

// Starts the simulator; `pfad` gets the terminal's path, which it prints first.
inline std::optional<platform::process::Process> Multimeter(std::string& pfad) {
  platform::process::StartOptions o;
  o.outputFile = scratchDir() + "/comsim.txt";
  auto sim = platform::process::start(binDir() + "/comsim", {"multimeter"}, o);
  if (!sim) return sim;
  EXPECT_TRUE(waitFor([&] {
    const auto t = platform::files::readFile(o.outputFile);
    if (!t || t->find('\n') == std::string::npos) return false;
    pfad = t->substr(0, t->find('\n'));
    return true;
  }));
  return sim;
}

}  // namespace qubtest
