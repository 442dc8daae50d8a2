// The CASSY-S simulator (tools/cassysim) for a test: started as the instrument simulators are,
// with its terminal, its socket for the shims and a control connection; the way a link reaches
// it; and a clock that lets protocol time pass only while the simulator has nothing more to say.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "qubra/devices/cassyserial.h"
#include "qubra/devices/usbserial.h"
#include "tests/support/testenv.h"
#include "tools/cassysim/shimsocket.h"

namespace qubra::testhilfen {

class CassySim {
 public:
  explicit CassySim(const std::vector<std::string>& args = {"--module", "1:1"}) {
    static int nummer = 0;
    const std::string name = qubtest::scratchDir() + "/cassy" + std::to_string(++nummer);
    Socket_ = name + ".sock";
    std::vector<std::string> alle{"--socket", Socket_};
    alle.insert(alle.end(), args.begin(), args.end());
    platform::process::StartOptions o;
    o.outputFile = name + ".txt";
    Prozess_ = platform::process::start(qubtest::binDir() + "/cassysim", alle, o);
    EXPECT_TRUE(Prozess_);
    EXPECT_TRUE(qubtest::waitFor([&] {
      const auto t = platform::files::readFile(o.outputFile);
      if (!t || t->find('\n') == std::string::npos) return false;
      Terminal_ = t->substr(0, t->find('\n'));
      return true;
    }));
    std::string antwort;
    Steuerung_ = cassysim::connectAs(Socket_.c_str(), "ctl", antwort);
    EXPECT_GE(Steuerung_, 0);
  }
  ~CassySim() {
    // The simulator ends with its control connection.
    if (Steuerung_ >= 0) ::close(Steuerung_);
    if (Prozess_ && !Prozess_->wait(qubtest::scaledMs(5000))) Prozess_->kill();
  }
  CassySim(const CassySim&) = delete;
  CassySim& operator=(const CassySim&) = delete;

  const std::string& Terminal() const { return Terminal_; }
  const std::string& Socket() const { return Socket_; }

  std::string Befehl(const std::string& zeile) {
    if (Steuerung_ < 0) return {};
    ::send(Steuerung_, zeile.data(), zeile.size(), MSG_NOSIGNAL);
    static char puffer[1 << 16];
    const ssize_t n = ::recv(Steuerung_, puffer, sizeof puffer, 0);
    return n > 0 ? std::string(puffer, static_cast<std::size_t>(n)) : std::string();
  }
  void Fehler(int befehl, const std::string& art, int n = 0) {
    EXPECT_EQ(Befehl("fault " + std::to_string(befehl) + " " + art + " " + std::to_string(n)),
              "ok");
  }
  bool Ruhig() { return Befehl("quiet") == "1"; }
  // The frames received since the last call: "<position> <command> <params hex> <raw hex>".
  std::vector<std::string> Rahmen() {
    std::vector<std::string> out;
    const std::string t = Befehl("frames");
    std::size_t a = 0;
    for (std::size_t e; (e = t.find('\n', a)) != std::string::npos; a = e + 1)
      out.push_back(t.substr(a, e - a));
    return out;
  }

 private:
  std::optional<platform::process::Process> Prozess_;
  std::string Socket_;
  std::string Terminal_;
  int Steuerung_ = -1;
};

// The three ways to the simulator.
enum class Weg { Seriell, Hid, Bibliothek };

inline const char* WegName(Weg w) {
  return w == Weg::Seriell ? "Seriell" : w == Weg::Hid ? "Hid" : "Bibliothek";
}

// Points the link's way at the simulator (the case's environment is restored after it) and
// selects it, which opens the link.
inline void Verbinden(TCustomUSBSerial& link, CassySim& sim, Weg w) {
  if (w == Weg::Seriell) {
    setenv("QUBRA_COM1", sim.Terminal().c_str(), 1);
    link.SetCommPort("COM1");
  } else {
    setenv(w == Weg::Hid ? "CASSYSIM_HID" : "CASSYSIM_DLL", sim.Socket().c_str(), 1);
    link.SetUSB(true);
  }
}

// Protocol time that passes only when the link had no input for a real moment while the
// simulator was quiet, so a slow machine never times an answer out and a silent device costs
// no real waiting.
class TSimuhr : public LinkClock {
 public:
  explicit TSimuhr(CassySim& sim) : Sim_(sim) {}
  std::int64_t nowMs() override { return Jetzt; }
  void wait(const std::function<bool(int)>& aufLink, int ms) override {
    const auto ende =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(qubtest::scaledMs(10000));
    while (std::chrono::steady_clock::now() < ende) {
      const bool ruhig = Sim_.Ruhig();
      if (aufLink(qubtest::scaledMs(50))) return;
      if (ruhig) break;
    }
    Jetzt += ms;
    Gewartet += ms;
  }
  void pause(int ms) override {
    Jetzt += ms;
    Pausen.push_back(ms);
  }
  std::int64_t Jetzt = 1000000;
  std::int64_t Gewartet = 0;  // time passed in waits for input
  std::vector<int> Pausen;

 private:
  CassySim& Sim_;
};

}  // namespace qubra::testhilfen
