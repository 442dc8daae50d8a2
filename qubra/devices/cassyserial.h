// The command protocol of the CASSY-S measurement interface (unit CASSYSerial) over the byte
// link: frames every command with its parameters, waits for its answer with the command's
// time-out, and offers module types, analog inputs, counters, outputs and the recorder with its
// compressed value stream. The device's operations raise ECASSYError with English texts; Befehl,
// ModulTyp and the link never raise. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qubra/devices/usbserial.h"

namespace qubra {

class ECASSYError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The recorder's value stream, item by item; an item cut between two reads is finished by the
// next. Values go to `Werte` up to `Grenze`; the rest are dropped.
class TRecorderstrom {
 public:
  TRecorderstrom(std::int16_t* werte, std::size_t grenze) : Werte_(werte), Grenze_(grenze) {}
  // Takes the bytes up to the end byte 0x20; true once it came (the bytes after it are left).
  bool Bytes(const std::uint8_t* bytes, std::size_t anzahl);
  // Values stored.
  std::size_t Anzahl() const { return Anzahl_; }

 private:
  void Wert();

  std::int16_t* Werte_;
  std::size_t Grenze_;
  std::size_t Anzahl_ = 0;
  std::uint16_t Laufwert_ = 0;
  int Erstes_ = -1;  // first byte of an absolute value still waiting for its second
};

class TCASSYSerial : public TCustomUSBSerial {
 public:
  static constexpr std::size_t kRahmengroesse = 20000;
  static constexpr std::size_t kAntwortgroesse = 40000;
  static constexpr std::size_t kWertegroesse = 37678;
  static constexpr int kEingangA = 0;
  static constexpr int kEingangB = 1;
  static constexpr int kAusgangX = 0;
  static constexpr int kAusgangY = 1;

  TCASSYSerial();

  // Open, and position 1 answers with a module type, or an error id came.
  bool IstVerbunden() override;
  // Sends the frame with the collected parameters (and empties them) and reads `antwortlaenge`
  // bytes after the status byte into the answer buffer.
  virtual bool Befehl(int position, int befehl, int antwortlaenge);

  void ByteAnhaengen(std::uint8_t b);
  void WortAnhaengen(std::uint16_t w);
  void LangAnhaengen(std::uint32_t l);
  // Index 0 is the status byte; outside the buffer 0.
  std::uint8_t AntwortByte(std::size_t i) const;
  std::uint16_t AntwortWort(std::size_t i) const;
  std::uint32_t AntwortLang(std::size_t i) const;

  std::uint8_t ModulTyp(int position);
  void ModulZuruecksetzen(int position);
  double EingangLesen(int position, int eingang, int bereich);
  void RecorderEinstellen(int position, int anzahl, int triggerRoh, int triggerCode,
                          double intervall);
  void RecorderStarten(int position);
  void RecorderStoppen(int position);
  int RecorderZustand(int position);
  // Values decoded into Werte(); at most `anzahl` and the array's size are stored.
  int RecorderLesen(int position, int eingang, int schritt, int anzahl, int erster);
  // Mode 0 switches the counter off; `wert`, `wort`, `b1` and `b2` as the mode needs them.
  void ZaehlerEinstellen(int position, int eingang, int modus, bool zuruecksetzen, double wert = 0,
                         std::uint16_t wort = 0, std::uint8_t b1 = 0, std::uint8_t b2 = 0);
  std::int32_t ZaehlerStand(int position, int eingang);
  void RelaisSetzen(int position, std::uint8_t relais);
  void QuelleSetzen(int position, double faktor);
  void RateSetzen(double rate);
  void AusgangSetzen(int position, int ausgang, std::int16_t wert1, std::int16_t wert2);
  void FunktionsgeneratorSetzen(int position, std::uint8_t form, double amplitude,
                                std::int16_t wert1, std::int16_t wert2, std::uint8_t b);
  void DigitalausgangSetzen(int position, std::uint16_t wort);

  // Raw values and physical values in a range; a raw value stays within 16 bits.
  static double RohAlsWert(int roh, int bereich);
  static int WertAlsRoh(double wert, int bereich);
  // The time-out of a command in ms, before doubling.
  static int Zeitgrenze(int befehl);

  const std::int16_t* Werte() const { return Werte_.data(); }
  std::uint8_t Modultyp(int position) const;
  std::uint8_t Fehlercode = 0;
  std::uint8_t Recorderzustand = 2;

  void setClock(std::unique_ptr<LinkClock> uhr) { Uhr_ = std::move(uhr); }
  LinkClock& clock() { return *Uhr_; }

 private:
  void ModulEinrichten(int position, std::uint8_t typ);
  void AusgangSenden(int position, int ausgang);
  void Pruefen(bool ok, const std::string& text) const;

  std::vector<std::uint8_t> Parameter_;
  std::vector<std::uint8_t> Antwort_ = std::vector<std::uint8_t>(kAntwortgroesse);
  std::vector<std::int16_t> Werte_ = std::vector<std::int16_t>(kWertegroesse);
  std::array<std::uint8_t, 9> Modultyp_{1, 0, 0, 0, 0, 0, 0, 0, 0};
  // Output settings per position, sent when a module is set up.
  std::array<std::uint8_t, 9> Relais_{};
  std::array<double, 9> Quelle_{1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<std::array<std::array<std::int16_t, 2>, 2>, 9> Ausgang_;
  std::array<std::uint16_t, 9> Digital_{};
  double Rate_ = 0.1;
  std::unique_ptr<LinkClock> Uhr_ = systemLinkClock();
};

}  // namespace qubra
