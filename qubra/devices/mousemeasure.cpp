/*
 * Turns a serial mouse into a sampled motion sensor. The port's read handler feeds bytes through
 * TMausmeldung, and each complete packet's movement is summed under TSperre. In timer mode each
 * tick normalises the sums into a queued sample that BewegungLesen waits for. In request mode
 * (interval 60000) BewegungLesen normalises and returns the sums gathered since its last call.
 * Lebt_ lets a waiting request notice that the object was destroyed.
 */
#include "qubra/devices/mousemeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/messages/window.h"
#include "platform/serial/serialport.h"
#include "platform/ui/eventloop.h"
#include "qubra/devices/portpath.h"

namespace qubra {

std::int32_t TMouseMeasure::Begrenzt(std::int32_t intervall) {
  return std::clamp(intervall, kMinIntervall, kMaxIntervall);
}

TMouseMeasure::TMouseMeasure(int port, std::int32_t intervall, Umgebung umgebung)
    : Umgebung_(std::move(umgebung)), Abtastintervall_(Begrenzt(intervall)) {
  // Empty hooks fall back to the system tick count and timer, so callers may inject their own.
  if (!Umgebung_.Uhr) Umgebung_.Uhr = [] { return platform::messages::tickCount(); };
  if (!Umgebung_.Zeitgeber) Umgebung_.Zeitgeber = [] { return SystemZeitgeber(); };

  platform::serial::PortSettings s;
  s.baudRate = 1200;
  s.dataBits = 7;
  s.dtr = true;
  s.rts = true;
  auto port_ = std::make_unique<platform::serial::SerialPort>();
  // On a failed open the object stays closed: Offen_ is false, no timer exists, and Zuruecksetzen,
  // which uses Zeitgeber_, is never reached.
  if (!port_->open(comPortPath(port), s)) return;
  port_->onReadyRead = [this] { Empfangen(Schnittstelle_->readAll()); };
  Schnittstelle_ = std::move(port_);
  Offen_ = true;

  Zeitgeber_ = std::make_unique<TFastTimer>(Umgebung_.Zeitgeber());
  Zeitgeber_->SetEnabled(false);
  Zeitgeber_->SetInterval(static_cast<std::uint16_t>(Abtastintervall_));
  Zeitgeber_->SetOnTimer([this] { Abtasten(); });
  Zuruecksetzen();
}

TMouseMeasure::~TMouseMeasure() {
  *Lebt_ = false;
  if (!Offen_) return;
  Offen_ = false;
  Zeitgeber_.reset();
  Schnittstelle_.reset();
  Proben_.clear();
}

void TMouseMeasure::Zuruecksetzen() {
  ErsterAbruf_ = true;
  Zeitgeber_->SetEnabled(false);
  Vergangen_ = 0;
  Meldungen_ = 0;
  SummeX_ = SummeY_ = 0;
  Startzeit_ = Umgebung_.Uhr();
  if (Abtastintervall_ != kAnfragemodus) Zeitgeber_->SetEnabled(true);
  // Expected packets per interval at one packet every 20 ms, so interval 100 gives 5.
  Erwartet_ = Abtastintervall_ / 20.0;
}

bool TMausmeldung::Byte(std::uint8_t b, std::int8_t& dx, std::int8_t& dy) {
  // A byte with 0x40 restarts the packet even mid-packet, which resynchronises after a lost byte.
  if (b & 0x40) Index_ = 0;
  Bytes_[Index_++] = b;
  if (Index_ < 3) return false;
  Index_ = 0;
  if (!(Bytes_[0] & 0x40)) return false;
  // Bits 0-1 of the first byte become the top two bits. For example, first byte 0x43 and second
  // 0x3F give 0xFF, which is dx -1.
  dx = static_cast<std::int8_t>(((Bytes_[0] & 0x03) << 6) | Bytes_[1]);
  dy = static_cast<std::int8_t>(((Bytes_[0] & 0x0C) << 4) | Bytes_[2]);
  return true;
}

void TMouseMeasure::Empfangen(std::string_view bytes) {
  for (const char c : bytes) {
    if (!Offen_) return;
    std::int8_t dx = 0, dy = 0;
    if (!Mausmeldung_.Byte(static_cast<std::uint8_t>(c), dx, dy)) continue;
    // While a tick or request holds the guard, the rest of this chunk is dropped.
    if (!Sperre_.Nehmen()) return;
    ++Meldungen_;
    SummeX_ += dx;
    SummeY_ += dy;
    Sperre_.Freigeben();
  }
}

void TMouseMeasure::Normieren() {
  if (Meldungen_ == 0) {
    SummeX_ = SummeY_ = 0;
    return;
  }
  // Fewer packets than expected mean the mouse reported in bigger steps: scale to the period.
  const auto normiert = [&](std::int32_t& summe) {
    // Only sums of at least twice the expected count are rescaled. With Erwartet_ 5, 3 packets and
    // sum 30, the result is lround(5*30/3) = 50.
    if (std::abs(static_cast<double>(summe)) >= 2 * Erwartet_)
      summe = static_cast<std::int32_t>(std::lround(Erwartet_ * summe / Meldungen_));
  };
  normiert(SummeX_);
  normiert(SummeY_);
}

void TMouseMeasure::Abtasten() {
  if (!Offen_) return;
  Zeitgeber_->SetEnabled(true);
  if (!Sperre_.Nehmen()) return;
  Vergangen_ += Abtastintervall_;
  Normieren();
  Meldungen_ = 0;
  Proben_.push_back({SummeX_, SummeY_});
  SummeX_ = SummeY_ = 0;
  Sperre_.Freigeben();
}

bool TMouseMeasure::BewegungLesen(std::int32_t& x, std::int32_t& y) {
  x = y = 0;
  if (Abtastintervall_ != kAnfragemodus) {
    // Wait for the timer's sample; the run may end (and free this mouse) meanwhile.
    const std::shared_ptr<bool> lebt = Lebt_;
    platform::ui::processEventsUntil([&] { return !*lebt || !Offen_ || !Proben_.empty(); });
    if (!*lebt || !Offen_ || Proben_.empty()) return false;
    // The first request drops the backlog since the reset, keeping only the newest sample, and
    // restarts the clock.
    if (ErsterAbruf_) {
      Vergangen_ = 0;
      Startzeit_ = Umgebung_.Uhr();
      ErsterAbruf_ = false;
      Proben_.erase(Proben_.begin(), Proben_.end() - 1);
    }
    x = Proben_.front().x;
    y = Proben_.front().y;
    Proben_.pop_front();
    return true;
  }
  if (!Offen_ || !Sperre_.Nehmen()) return false;
  const std::uint32_t seitStart = Umgebung_.Uhr() - Startzeit_;
  // The expected count comes from the milliseconds since the previous request, so 200 ms gives 10.
  Erwartet_ = (static_cast<double>(seitStart) - Vergangen_) / 20.0;
  Normieren();
  Vergangen_ = static_cast<std::int32_t>(seitStart);
  Meldungen_ = 0;
  x = SummeX_;
  y = SummeY_;
  SummeX_ = SummeY_ = 0;
  Sperre_.Freigeben();
  return true;
}

void TMouseMeasure::AbtastintervallSetzen(std::int32_t intervall) {
  // The unclamped value is compared. An open mouse restarts its timer and sums.
  if (intervall == Abtastintervall_) return;
  Abtastintervall_ = Begrenzt(intervall);
  if (!Offen_) return;
  Zeitgeber_->SetInterval(static_cast<std::uint16_t>(Abtastintervall_));
  Zuruecksetzen();
}

}  // namespace qubra
