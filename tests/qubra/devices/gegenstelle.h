// The far end of a pseudo-terminal that a test plays as the instrument, and the COM port that
// leads to it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "tests/platform/serial/ptypeer.h"
#include "tests/support/testenv.h"

namespace qubra::testhilfen {

class Gegenstelle : public qubtest::PtyPeer {
 public:
  // Makes "COM<port>" lead to the new terminal.
  explicit Gegenstelle(int port = 1) : Variable_("QUBRA_COM" + std::to_string(port)) {
    setenv(Variable_.c_str(), path().c_str(), 1);
  }
  ~Gegenstelle() { unsetenv(Variable_.c_str()); }
  void senden(std::string_view bytes) { send(bytes); }
  std::string lesen() { return receive(); }
  void schliessen() { close(); }

 private:
  std::string Variable_;
};

// An instrument simulator from tools/ (comsim) on a terminal of its own; `pfad` gets the
// terminal's path, which it prints first.
inline std::optional<platform::process::Process> Simulator(const std::vector<std::string>& args,
                                                           std::string& pfad) {
  platform::process::StartOptions o;
  o.outputFile = qubtest::scratchDir() + "/comsim.txt";
  auto sim = platform::process::start(qubtest::binDir() + "/comsim", args, o);
  if (!sim) return sim;
  const bool da = qubtest::waitFor([&] {
    const auto t = platform::files::readFile(o.outputFile);
    if (!t || t->find('\n') == std::string::npos) return false;
    pfad = t->substr(0, t->find('\n'));
    return true;
  });
  EXPECT_TRUE(da);
  return sim;
}

}  // namespace qubra::testhilfen
