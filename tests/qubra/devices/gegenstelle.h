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
#include "tests/support/testenv.h"

namespace qubra::testhilfen {

class Gegenstelle {
 public:
  // Makes "COM<port>" lead to the new terminal.
  explicit Gegenstelle(int port = 1) : Variable_("QUBRA_COM" + std::to_string(port)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    setenv(Variable_.c_str(), ptsname(master_), 1);
  }
  ~Gegenstelle() {
    schliessen();
    unsetenv(Variable_.c_str());
  }
  void senden(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string lesen() {
    std::string out;
    char buf[4096];
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) out.append(buf, n);
    fcntl(master_, F_SETFL, flags);
    return out;
  }
  void schliessen() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  std::string Variable_;
  int master_ = -1;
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
