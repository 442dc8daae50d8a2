/*
 * Frames and sends CASSY-S commands, reads their answers and decodes the recorder's value stream.
 * Parameters are collected by ByteAnhaengen, WortAnhaengen and LangAnhaengen, and the next Befehl
 * takes them, so they must be appended just before the command they belong to. Befehl escapes the
 * frame, writes it and reads the status byte plus the answer into Antwort_, which the
 * AntwortByte/Wort/Lang readers then pick apart. The device operations wrap Befehl in Pruefen,
 * which turns a false result into ECASSYError. ModulTyp caches each position's type and, when it
 * changes, resends the relay, source, output, digital and rate settings stored by the setters.
 */
#include "qubra/devices/cassyserial.h"

#include <cmath>
#include <string>

namespace qubra {

namespace {

// Module address per position; position 0 addresses all modules at once.
constexpr std::uint8_t kAdresse[9] = {0x00, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80};
constexpr std::uint8_t kESC = 27;
// The product whose answers take twice as long on USB.
constexpr int kLangsamesProdukt = 4128;
// Time allowed between two bytes of the recorder's stream.
constexpr std::int64_t kStromgrenzeMs = 50;

// Rounded and kept within the field it is sent in (NaN gives 0).
double gerundetIn(double v, double min, double max) {
  if (std::isnan(v)) return 0;
  return std::round(std::fmin(std::fmax(v, min), max));
}
std::uint16_t wort16(double v) { return static_cast<std::uint16_t>(gerundetIn(v, 0, 65535)); }
std::uint8_t byte8(double v) { return static_cast<std::uint8_t>(gerundetIn(v, 0, 255)); }
// The bounds are exact as doubles; a product such as 12.345 * 100 rounds half away from zero to
// 1235.
std::int32_t lang32(double v) {
  return static_cast<std::int32_t>(gerundetIn(v, -2147483648.0, 2147483647.0));
}

// Full scale of a range, looked up with bits 0, 1, 2 and 7 cleared (the current ranges 144 to 240
// meet 16 to 112); 0 when the range has none (the raw value is the value then).
double Skalenendwert(int bereich) {
  // Bit 8 is kept: range 264 maps to 1, while 145 (128 + 16 + 1) loses bits 7 and 0 and reads as
  // 16, giving 3.
  switch (bereich & ~0x87) {
    case 8:
      return 100;
    case 40:
      return 30;
    case 72:
    case 0:
      return 10;
    case 104:
    case 16:
    case 32:
      return 3;
    case 64:
    case 48:
    case 264:
    case 296:
    case 320:
    case 328:
    case 352:
    case 360:
      return 1;
    case 96:
    case 80:
      return 0.3;
    case 112:
      return 0.1;
    default:
      return 0;
  }
}

std::string Nummer(int position) { return std::to_string(position); }

}  // namespace

// ---- Recorder stream ----

bool TRecorderstrom::Bytes(const std::uint8_t* bytes, std::size_t anzahl) {
  // Reads the low `bits` bits as two's complement; with 3 bits, 6 becomes 6 - 8 = -2, and with 7
  // bits, 0x7F becomes -1.
  const auto vorzeichen = [](int feld, int bits) {
    return feld >= (1 << (bits - 1)) ? feld - (1 << bits) : feld;
  };
  for (std::size_t i = 0; i < anzahl; ++i) {
    const std::uint8_t b = bytes[i];
    // The pending first byte is checked first, so the second byte of an absolute value is taken
    // whatever it is, even 0x20. Erstes_ lasts across calls, so an item split over two reads still
    // completes. Example: 0x1F then 0xFF gives 0x1FFF = 8191, which is 8191 - 8192 = -1.
    if (Erstes_ >= 0) {
      // A 13-bit two's-complement value: bits 12-8 from the first byte, 7-0 from this one.
      Laufwert_ = static_cast<std::uint16_t>(vorzeichen(((Erstes_ & 0x1F) << 8) | b, 13));
      Erstes_ = -1;
      Wert();
    } else if (b < 0x20) {
      Erstes_ = b;
    } else if (b == 0x20) {
      return true;
    } else if (b >= 0x80) {
      // Deltas wrap Laufwert_ modulo 65536; the cast in Wert turns 0 + (-1) = 65535 back into -1.
      Laufwert_ = static_cast<std::uint16_t>(Laufwert_ + vorzeichen(b & 0x7F, 7));
      Wert();
    } else if (b >= 0x40) {
      // Bits 5-3 and 2-0 are two deltas, each stored as its own value; 0x4F gives +1 and then -1.
      Laufwert_ = static_cast<std::uint16_t>(Laufwert_ + vorzeichen((b >> 3) & 7, 3));
      Wert();
      Laufwert_ = static_cast<std::uint16_t>(Laufwert_ + vorzeichen(b & 7, 3));
      Wert();
    }
    // 0x21-0x3F carry no item.
  }
  // No end byte in this chunk; the decoding state waits for the next call.
  return false;
}

void TRecorderstrom::Wert() {
  // Values past Grenze_ are neither stored nor counted, but the running value keeps following the
  // stream.
  if (Anzahl_ < Grenze_) Werte_[Anzahl_++] = static_cast<std::int16_t>(Laufwert_);
}

// ---- Protocol ----

TCASSYSerial::TCASSYSerial() {
  // Every output starts as the pair -2048/2047, which ModulEinrichten sends to types 2 and 4 until
  // AusgangSetzen stores other values.
  for (auto& ausgaenge : Ausgang_)
    for (auto& a : ausgaenge) a = {-2048, 2047};
  SetBaudrate(38400);
  SetUSBProdukt(4096);
  SetDLLName("CASSY.DLL");
}

// Sends a type query to position 1 and may set that module up again, so this check talks to the
// device. Fehlercode is kept from earlier answers.
bool TCASSYSerial::IstVerbunden() { return IstOffen() && (ModulTyp(1) != 0 || Fehlercode != 0); }

// Example: command 88 allows 100000 ms, and Befehl doubles that for the slow USB product.
int TCASSYSerial::Zeitgrenze(int befehl) {
  switch (befehl) {
    case 3:
    case 4:
    case 15:
      return 4000;
    case 10:
    case 11:
    case 45:
    case 46:
      return 200;
    case 50:
      return 1000;
    case 88:
    case 92:
    case 93:
      return 100000;
    default:
      return 100;
  }
}

// Parameters stop at 19997 bytes; any later bytes are lost and the command goes out shorter.
void TCASSYSerial::ByteAnhaengen(std::uint8_t b) {
  // Room for the frame head in the frame buffer; more is dropped.
  if (Parameter_.size() + 3 < kRahmengroesse) Parameter_.push_back(b);
}

// Big-endian: 0x1234 goes out as 0x12 and then 0x34; LangAnhaengen likewise sends its high word
// first.
void TCASSYSerial::WortAnhaengen(std::uint16_t w) {
  ByteAnhaengen(static_cast<std::uint8_t>(w >> 8));
  ByteAnhaengen(static_cast<std::uint8_t>(w));
}

void TCASSYSerial::LangAnhaengen(std::uint32_t l) {
  WortAnhaengen(static_cast<std::uint16_t>(l >> 16));
  WortAnhaengen(static_cast<std::uint16_t>(l));
}

// Antwort_ is never cleared, so indices past the current answer but inside the buffer still hold
// bytes of earlier answers.
std::uint8_t TCASSYSerial::AntwortByte(std::size_t i) const {
  return i < Antwort_.size() ? Antwort_[i] : 0;
}

std::uint16_t TCASSYSerial::AntwortWort(std::size_t i) const {
  return static_cast<std::uint16_t>(AntwortByte(i) << 8 | AntwortByte(i + 1));
}

std::uint32_t TCASSYSerial::AntwortLang(std::size_t i) const {
  return static_cast<std::uint32_t>(AntwortWort(i)) << 16 | AntwortWort(i + 2);
}

bool TCASSYSerial::Befehl(int position, int befehl, int antwortlaenge) {
  std::vector<std::uint8_t> parameter;
  // Taking the parameters out first empties Parameter_ on every return path, so leftovers can
  // never lead the next command.
  parameter.swap(Parameter_);
  if (!IstOffen() || position < 0 || position > 8) return false;

  // From the command byte on every ESC goes twice; the address is never ESC.
  std::vector<std::uint8_t> rahmen{kESC, kAdresse[position]};
  rahmen.reserve(3 + 2 * parameter.size());
  const auto anhaengen = [&rahmen](std::uint8_t b) {
    rahmen.push_back(b);
    if (b == kESC) rahmen.push_back(kESC);
  };
  anhaengen(static_cast<std::uint8_t>(befehl));
  for (std::uint8_t b : parameter) anhaengen(b);
  Schreiben(rahmen.data(), static_cast<int>(rahmen.size()));
  if (!IstOffen()) return false;  // the write failed

  // Broadcasts and resets answer nothing.
  if (position == 0 || befehl == 0 || befehl == 13) {
    Uhr_->pause(25);
    return true;
  }

  // The status byte plus the answer, with negative lengths read as 0; ModulTyp's length 2 waits
  // for 3 bytes.
  const std::size_t soll = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(antwortlaenge, 0)) + 1, kAntwortgroesse);
  int grenze = Zeitgrenze(befehl);
  if (USB() && ProduktId() == kLangsamesProdukt) grenze *= 2;
  const auto warten = [this](int ms) { return waitForInput(ms); };
  std::size_t da = 0;
  // The deadline is renewed after every chunk, so the time-out limits each silence, not the whole
  // answer.
  std::int64_t frist = Uhr_->nowMs() + grenze;
  while (da < soll) {
    int n = Lesen(Antwort_.data() + da, static_cast<int>(soll - da));
    if (n <= 0) {
      const std::int64_t jetzt = Uhr_->nowMs();
      if (jetzt < frist) {
        Uhr_->wait(warten, static_cast<int>(frist - jetzt));
        continue;
      }
      // The time-out passed without a byte: one last read.
      n = Lesen(Antwort_.data() + da, static_cast<int>(soll - da));
      if (n <= 0) return false;
    }
    // A first byte of 0 fails the command, and the rest of the answer is not read here.
    if (da == 0 && Antwort_[0] == 0) return false;
    da += static_cast<std::size_t>(n);
    frist = Uhr_->nowMs() + grenze;
  }
  return true;
}

void TCASSYSerial::Pruefen(bool ok, const std::string& text) const {
  if (!ok) throw ECASSYError(text);
}

// Cached only, with no device traffic; position 0 starts as type 1.
std::uint8_t TCASSYSerial::Modultyp(int position) const {
  return position >= 0 && position <= 8 ? Modultyp_[position] : 0;
}

std::uint8_t TCASSYSerial::ModulTyp(int position) {
  std::uint8_t typ = 0;
  bool fehlerId = false;
  // A failed command gives type 0. Error ids of 128 and above store 256 - id, so id 253 gives
  // Fehlercode 3, and unknown ids below 128 become type 9.
  if (Befehl(position, 1, 2)) {
    const std::uint8_t id = AntwortByte(1);
    switch (id) {
      case 1:
        typ = 1;
        break;
      case 2:
        typ = 2;
        break;
      case 7:
        typ = 4;
        break;
      case 11:
        typ = 5;
        break;
      case 12:
        typ = 6;
        break;
      case 13:
        typ = 7;
        break;
      case 64:
        typ = 8;
        break;
      default:
        if (id >= 128) {
          fehlerId = true;
          Fehlercode = static_cast<std::uint8_t>(256 - id);
          typ = 0;
        } else {
          typ = 9;
        }
    }
  }
  // Setup runs only when the type changed or an error id came; a throw from it stops the remaining
  // setup steps.
  if (position >= 0 && position <= 8 && (typ != Modultyp_[position] || fehlerId)) {
    Modultyp_[position] = typ;
    try {
      ModulEinrichten(position, typ);
    } catch (const ECASSYError&) {
      // A module that refuses its settings still counts as found.
    }
  }
  return typ;
}

// Each call goes through Pruefen, so the first failing step ends the setup; type 1, for example,
// switches both counters off (mode 0) and resends rate, relay and source.
void TCASSYSerial::ModulEinrichten(int p, std::uint8_t typ) {
  switch (typ) {
    case 1:
      RecorderStoppen(p);
      ZaehlerEinstellen(p, kEingangA, 0, false);
      ZaehlerEinstellen(p, kEingangB, 0, false);
      RateSetzen(Rate_);
      RelaisSetzen(p, Relais_[p]);
      QuelleSetzen(p, Quelle_[p]);
      break;
    case 2:
      RecorderStoppen(p);
      AusgangSenden(p, kAusgangX);
      FunktionsgeneratorSetzen(p, 7, 0, 0, 0, 0);
      break;
    case 4:
      DigitalausgangSetzen(p, Digital_[p]);
      RecorderStoppen(p);
      AusgangSenden(p, kAusgangX);
      AusgangSenden(p, kAusgangY);
      FunktionsgeneratorSetzen(p, 7, 0, 0, 0, 0);
      break;
    case 6:
      ZaehlerEinstellen(p, kEingangA, 0, false);
      RateSetzen(Rate_);
      break;
    case 7:
      ModulZuruecksetzen(p);
      break;
    default:
      break;
  }
}

void TCASSYSerial::ModulZuruecksetzen(int position) {
  Befehl(position, 0, 0);
  // Command 0 is answered without a read, and the 250 ms pause follows it.
  Uhr_->pause(250);
}

double TCASSYSerial::EingangLesen(int position, int eingang, int bereich) {
  ByteAnhaengen(static_cast<std::uint8_t>(bereich));
  // Command 18 reads input A and 19 reads B. The signed answer word at bytes 1-2 is scaled, so raw
  // 1000 with full scale 10 gives 5.
  Pruefen(Befehl(position, 18 + (eingang != kEingangA), 2),
          std::string("Invalid input ") + (eingang != kEingangA ? "B" : "A") + Nummer(position));
  return RohAlsWert(static_cast<std::int16_t>(AntwortWort(1)), bereich);
}

void TCASSYSerial::RecorderEinstellen(int position, int anzahl, int triggerRoh, int triggerCode,
                                      double intervall) {
  // Interval word, count word, trigger code byte and trigger word, in that order; intervall 0.0001
  // gives 10, and anything over 0.65535 clamps to 65535.
  WortAnhaengen(wort16(intervall * 100000));
  WortAnhaengen(wort16(anzahl));
  ByteAnhaengen(static_cast<std::uint8_t>(triggerCode));
  // A trigger of -1 goes out as 0xFFFF.
  WortAnhaengen(
      static_cast<std::uint16_t>(static_cast<std::int16_t>(gerundetIn(triggerRoh, -32768, 32767))));
  Pruefen(Befehl(position, 26, 0), "Oscilloscope error in CASSY " + Nummer(position));
}

void TCASSYSerial::RecorderStarten(int position) {
  // One broadcast starts every recorder.
  Pruefen(Befehl(0, 27, 0), "Oscilloscope error in CASSY " + Nummer(position));
}

void TCASSYSerial::RecorderStoppen(int position) {
  Pruefen(Befehl(position, 28, 0), "Oscilloscope error in CASSY " + Nummer(position));
}

int TCASSYSerial::RecorderZustand(int position) {
  Pruefen(Befehl(position, 29, 3), "Oscilloscope error in CASSY " + Nummer(position));
  // Status first, then the state byte kept in Recorderzustand, then the returned word at bytes
  // 2-3.
  Recorderzustand = AntwortByte(1);
  return AntwortWort(2);
}

int TCASSYSerial::RecorderLesen(int position, int eingang, int schritt, int anzahl, int erster) {
  WortAnhaengen(static_cast<std::uint16_t>(erster));
  WortAnhaengen(static_cast<std::uint16_t>(anzahl));
  WortAnhaengen(static_cast<std::uint16_t>(schritt));
  Pruefen(Befehl(position, 30 + (eingang != kEingangA), 1),
          "Oscilloscope error in CASSY " + Nummer(position));
  Recorderzustand = AntwortByte(1);

  const std::string abbruch = "Transmission error in CASSY " + Nummer(position);
  // With anzahl 0 or below nothing is stored, but the stream is still read up to its end byte.
  TRecorderstrom strom(Werte_.data(),
                       anzahl > 0 ? std::min<std::size_t>(anzahl, kWertegroesse) : 0);
  const auto warten = [this](int ms) { return waitForInput(ms); };
  // The stream goes behind the status and state bytes.
  std::size_t frei = 2;
  std::int64_t letztes = Uhr_->nowMs();
  // Each chunk is decoded as it arrives, and bytes after the end byte are ignored. After more than
  // 50 ms without a byte, one last empty read throws.
  for (;;) {
    if (frei >= kAntwortgroesse) {
      // Full without an end byte: nothing more is taken, and the time-out ends the reading.
      const std::int64_t still = Uhr_->nowMs() - letztes;
      // Makes sure more than 50 ms of silence have passed before the error.
      if (still <= kStromgrenzeMs) Uhr_->pause(static_cast<int>(kStromgrenzeMs + 1 - still));
      throw ECASSYError(abbruch);
    }
    const int platz = static_cast<int>(kAntwortgroesse - frei);
    int n = Lesen(Antwort_.data() + frei, platz);
    if (n <= 0) {
      const std::int64_t still = Uhr_->nowMs() - letztes;
      if (still <= kStromgrenzeMs) {
        Uhr_->wait(warten, static_cast<int>(kStromgrenzeMs + 1 - still));
        continue;
      }
      n = Lesen(Antwort_.data() + frei, platz);
      if (n <= 0) throw ECASSYError(abbruch);
    }
    if (strom.Bytes(Antwort_.data() + frei, static_cast<std::size_t>(n)))
      return static_cast<int>(strom.Anzahl());
    frei += static_cast<std::size_t>(n);
    letztes = Uhr_->nowMs();
  }
}

void TCASSYSerial::ZaehlerEinstellen(int position, int eingang, int modus, bool zuruecksetzen,
                                     double wert, std::uint16_t wort, std::uint8_t b1,
                                     std::uint8_t b2) {
  // Bit 7 carries the reset flag, so mode 1 with reset sends 129.
  ByteAnhaengen(static_cast<std::uint8_t>(modus + (zuruecksetzen ? 128 : 0)));
  switch (modus) {
    case 1:
    case 6:
      LangAnhaengen(static_cast<std::uint32_t>(lang32(wert * 100)));
      break;
    case 3:
    case 4:
    case 5:
      WortAnhaengen(wort);
      ByteAnhaengen(b1);
      ByteAnhaengen(b2);
      break;
    case 8:
      WortAnhaengen(wort);
      ByteAnhaengen(byte8(wert * 100));
      ByteAnhaengen(b1);
      break;
    default:
      WortAnhaengen(0);
      WortAnhaengen(0);
  }
  // Command 34 sets counter A and 35 sets counter B.
  Pruefen(Befehl(position, 34 + (eingang != kEingangA), 0),
          "Timer error in CASSY " + Nummer(position));
}

std::int32_t TCASSYSerial::ZaehlerStand(int position, int eingang) {
  Pruefen(Befehl(position, 39 + (eingang != kEingangA), 10),
          "Timer error in CASSY " + Nummer(position));
  // Ten answer bytes follow the status; the count is the 32-bit value at bytes 7-10.
  return static_cast<std::int32_t>(AntwortLang(7));
}

void TCASSYSerial::RelaisSetzen(int position, std::uint8_t relais) {
  // Stored before sending, so even a refused relay setting is resent when the module is set up
  // again.
  if (position >= 0 && position <= 8) Relais_[position] = relais;
  ByteAnhaengen(relais);
  Pruefen(Befehl(position, 43, 0), "Invalid relay R" + Nummer(position));
}

void TCASSYSerial::QuelleSetzen(int position, double faktor) {
  // Values snap to the ends: 0.03 becomes 0 and 0.97 becomes 1, while 0.5 goes out as the byte 50.
  if (faktor < 0.05)
    faktor = 0;
  else if (faktor > 0.95)
    faktor = 1.0;
  if (position >= 0 && position <= 8) Quelle_[position] = faktor;
  ByteAnhaengen(byte8(faktor * 100));
  Pruefen(Befehl(position, 44, 0), "Invalid source S" + Nummer(position));
}

void TCASSYSerial::RateSetzen(double rate) {
  Rate_ = rate;
  // Rate_ is kept even when nothing is sent; below 0.001 or NaN nothing goes out. Otherwise 0.1
  // broadcasts 100, and the result goes unchecked, so this never throws.
  if (!(rate >= 0.001)) return;
  WortAnhaengen(wort16(rate * 1000));
  Befehl(0, 47, 0);
}

void TCASSYSerial::AusgangSetzen(int position, int ausgang, std::int16_t wert1,
                                 std::int16_t wert2) {
  // Any value other than kAusgangX selects Y.
  const int a = ausgang != kAusgangX;
  if (position >= 0 && position <= 8) {
    auto& gespeichert = Ausgang_[position][a];
    // Unchanged pairs send nothing. The new pair is stored before sending, so after a failed send
    // the same pair is not retried.
    if (gespeichert[0] == wert1 && gespeichert[1] == wert2) return;
    gespeichert = {wert1, wert2};
    AusgangSenden(position, a);
    return;
  }
  Pruefen(false, std::string("Invalid output ") + (a ? "Y" : "X") + Nummer(position));
}

// Sends the second value first, with command 49 for X and 65 for Y; the position is not checked,
// so callers keep it in 0..8.
void TCASSYSerial::AusgangSenden(int position, int ausgang) {
  const auto& w = Ausgang_[position][ausgang];
  WortAnhaengen(static_cast<std::uint16_t>(w[1]));
  WortAnhaengen(static_cast<std::uint16_t>(w[0]));
  Pruefen(Befehl(position, ausgang == kAusgangX ? 49 : 65, 0),
          std::string("Invalid output ") + (ausgang == kAusgangX ? "X" : "Y") + Nummer(position));
}

void TCASSYSerial::FunktionsgeneratorSetzen(int position, std::uint8_t form, double amplitude,
                                            std::int16_t wert1, std::int16_t wert2,
                                            std::uint8_t b) {
  // Form byte, amplitude * 1000 as 32 bits, two words and one byte; ModulEinrichten uses form 7
  // with all zeros.
  ByteAnhaengen(form);
  LangAnhaengen(static_cast<std::uint32_t>(lang32(amplitude * 1000)));
  WortAnhaengen(static_cast<std::uint16_t>(wert1));
  WortAnhaengen(static_cast<std::uint16_t>(wert2));
  ByteAnhaengen(b);
  Pruefen(Befehl(position, 50, 0), "Function generator error in CASSY " + Nummer(position));
}

void TCASSYSerial::DigitalausgangSetzen(int position, std::uint16_t wort) {
  if (position >= 0 && position <= 8) Digital_[position] = wort;
  WortAnhaengen(wort);
  Pruefen(Befehl(position, 83, 0), "Invalid digital output at CASSY " + Nummer(position));
}

double TCASSYSerial::RohAlsWert(int roh, int bereich) {
  const double skala = Skalenendwert(bereich);
  // Raw 2000 is full scale: raw -500 in range 8 (full scale 100) gives -25.
  return skala == 0 ? roh : roh / 2000.0 * skala;
}

int TCASSYSerial::WertAlsRoh(double wert, int bereich) {
  const double skala = Skalenendwert(bereich);
  // Example: 5 with full scale 10 gives raw 1000, while 20 with full scale 1 would be 40000 and
  // clamps to 32767.
  return static_cast<int>(gerundetIn(skala == 0 ? wert : wert * 2000 / skala, -32768, 32767));
}

}  // namespace qubra
