// A clock the test sets off by hand; the expiry comes from another thread, as the real one's.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "qubra/devices/ftimer.h"

namespace qubra::test {

class THandzeitgeber : public TZeitgeberquelle {
 public:
  // `zaehler`, when given, counts the starts too (read from another thread).
  explicit THandzeitgeber(std::atomic<int>* zaehler = nullptr) : zaehler_(zaehler) {}
  bool Starten(std::uint16_t ms) override {
    ++gestartet;
    if (zaehler_) ++*zaehler_;
    letztes = ms;
    scharf = true;
    return true;
  }
  void Anhalten() override { scharf = false; }
  void Feuern() {
    std::thread([this] { abgelaufen(); }).join();
  }
  int gestartet = 0;
  std::uint16_t letztes = 0;
  bool scharf = false;

 private:
  std::atomic<int>* zaehler_;
};

}  // namespace qubra::test
