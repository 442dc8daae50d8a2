// A serial two-button mouse as a two-axis motion sensor: its 3-byte packets (1200 baud, 7 data
// bits) are summed, and movements are delivered per request or per sampling interval.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "qubra/devices/ftimer.h"

namespace platform::serial {
class SerialPort;
}

namespace qubra {

// Guards the sums against re-entry on the one GUI thread (a tick or request handled while a
// request processes messages). Local to the process; taken, it fails at once instead of
// freezing the GUI.
class TSperre {
 public:
  bool Nehmen() {
    if (Genommen_) return false;
    Genommen_ = true;
    return true;
  }
  void Freigeben() { Genommen_ = false; }

 private:
  bool Genommen_ = false;
};

// The packets of a serial two-button mouse, byte by byte: a byte with bit 0x40 starts a packet,
// the third byte ends it. A packet whose first byte lacks the bit (the start was missed) is
// dropped.
class TMausmeldung {
 public:
  // True when the byte completed a packet; its movement is then in dx and dy.
  bool Byte(std::uint8_t b, std::int8_t& dx, std::int8_t& dy);

 private:
  std::uint8_t Bytes_[3] = {};
  int Index_ = 0;
};

class TMouseMeasure {
 public:
  // The interval that means request mode (no sampling timer).
  static constexpr std::int32_t kAnfragemodus = 60000;
  static constexpr std::int32_t kMinIntervall = 20;
  // The timer counts 16-bit milliseconds.
  static constexpr std::int32_t kMaxIntervall = 65535;

  struct Umgebung {
    std::function<std::uint32_t()> Uhr;  // ms; default the monotonic tick count
    std::function<std::unique_ptr<TZeitgeberquelle>()> Zeitgeber;  // default SystemZeitgeber
  };

  TMouseMeasure(int port, std::int32_t intervall, Umgebung umgebung = {});
  ~TMouseMeasure();
  TMouseMeasure(const TMouseMeasure&) = delete;
  TMouseMeasure& operator=(const TMouseMeasure&) = delete;

  bool Offen() const { return Offen_; }
  // The next movement; false with (0, 0) when there is none (port closed, the mouse freed while
  // waiting, or the guard taken).
  bool BewegungLesen(std::int32_t& x, std::int32_t& y);
  void AbtastintervallSetzen(std::int32_t intervall);

  // The receive handler: the bytes that arrived.
  void Empfangen(std::string_view bytes);

  std::int32_t Abtastintervall() const { return Abtastintervall_; }
  std::size_t Probenzahl() const { return Proben_.size(); }
  std::uint32_t Meldungen() const { return Meldungen_; }
  const platform::serial::SerialPort* Schnittstelle() const { return Schnittstelle_.get(); }
  const TFastTimer* Zeitgeber() const { return Zeitgeber_.get(); }

 private:
  struct TProbe {
    std::int32_t x = 0, y = 0;
  };
  static std::int32_t Begrenzt(std::int32_t intervall);
  void Zuruecksetzen();
  void Normieren();
  void Abtasten();

  Umgebung Umgebung_;
  std::unique_ptr<platform::serial::SerialPort> Schnittstelle_;
  bool Offen_ = false;
  TMausmeldung Mausmeldung_;
  std::int32_t SummeX_ = 0, SummeY_ = 0;
  // Packets summed; 32 bits, so a long interval of motion does not wrap.
  std::uint32_t Meldungen_ = 0;
  std::int32_t Abtastintervall_ = kMinIntervall;
  double Erwartet_ = 1;
  std::uint32_t Startzeit_ = 0;
  std::int32_t Vergangen_ = 0;
  bool ErsterAbruf_ = true;
  std::deque<TProbe> Proben_;
  TSperre Sperre_;
  std::unique_ptr<TFastTimer> Zeitgeber_;
  // Cleared on destruction; a request waiting in the event loop checks it before anything else.
  std::shared_ptr<bool> Lebt_ = std::make_shared<bool>(true);
};

}  // namespace qubra
