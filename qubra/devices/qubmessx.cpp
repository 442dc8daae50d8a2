/*
 * Keeps the COM-port instrument definitions in devices.ini and runs the instruments on COM1..COM4.
 * A definition is written as one value of ten fields joined by Feldtrenner, with texts converted
 * to CP1252. DefinitionAusText splits and checks a stored value on the way back, and marks bad or
 * missing fields in Korrekt instead of failing. ComGeraetOeffnen reads an alias's definition,
 * builds a TComDevice and keeps it in ComGeraete. Oeffnen opens the serial port and an optional
 * poll timer, and each chunk the port delivers goes through Empfangen, which updates the
 * AktuellerWert that ComMesswert hands out.
 */
#include "qubra/devices/qubmessx.h"

#include <QTimer>

#include <charconv>
#include <cmath>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/serial/serialport.h"
#include "platform/text/cp1252.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/portpath.h"

namespace qubra {

// Owns the open devices. Slot 0 stays empty so that the port number is the index, and replacing or
// resetting a slot destroys that device's port and timer.
std::array<std::unique_ptr<TComDevice>, 5> ComGeraete;

namespace {

constexpr std::string_view kSektion = "Devices";
// A stored value needs at least this many fields to count as complete. Any further fields are
// ignored.
constexpr std::size_t kFelder = 10;
constexpr std::size_t kMaxZahltext = 255;

// Text of the last failed write or delete. GeraetSchreiben and GeraetLoeschen each clear it first,
// and GeraetedateiFehler returns it.
std::string gLetzterFehler;

// A whole decimal integer, locale-free: optional sign and digits, nothing else.
std::optional<std::int64_t> GanzeZahl(std::string_view s) {
  // std::from_chars accepts a leading '-' but not '+', so one '+' is stripped here. '+5' gives 5,
  // while '+-5' and '++5' are refused.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty() || s.front() == '+') return std::nullopt;
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A reading as the device sent it: "." as decimal separator, no locale. nullopt when it is no
// number or lies beyond what a Real48 holds.
std::optional<double> Messzahl(std::string_view s) {
  // One sign at most: "+-5" is no number.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty() || s.front() == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  // The bound is (2 − 2^−39)·2^126, computed once. A value of larger magnitude counts as no
  // reading.
  static const double kGroesste = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  if (std::fabs(v) > kGroesste) return std::nullopt;
  return v;
}

// Builds a new IniFile object for each call; none is kept between calls.
platform::files::IniFile Datei() { return platform::files::IniFile(Geraetedateiname()); }

std::string NachCp1252(const std::string& utf8) { return platform::cp1252::fromUtf8(utf8); }

}  // namespace

// ---- Definitions ----

std::string DefinitionAlsText(const TGeraetedefinition& d) {
  // The field order here must match the indexes DefinitionAusText reads, from 0 Firma to 9
  // Abfrageintervall.
  const std::string t(1, Feldtrenner);
  return NachCp1252(d.Firma) + t + NachCp1252(d.Name) + t + std::to_string(d.Baudrate) + t +
         std::to_string(d.Stopbits) + t + std::to_string(d.Datenbits) + t +
         std::to_string(d.Paritaet) + t + NachCp1252(d.InitText) + t + NachCp1252(d.Datenformat) +
         t + NachCp1252(d.Sendekommando) + t + std::to_string(d.Abfrageintervall);
}

TGelesenesGeraet DefinitionAusText(std::string_view wert) {
  // Split on the raw bytes: a CP1252 text never holds 0xFF once converted to UTF-8.
  std::vector<std::string_view> f;
  // Every separator ends a field and the tail after the last one is a field too, so two separators
  // in a row give an empty field.
  for (std::size_t pos = 0;;) {
    const std::size_t t = wert.find(Feldtrenner, pos);
    f.push_back(wert.substr(pos, t == std::string_view::npos ? std::string_view::npos : t - pos));
    if (t == std::string_view::npos) break;
    pos = t + 1;
  }
  TGelesenesGeraet g;
  // Fewer than ten fields marks the result incorrect, yet the fields that are present are still
  // taken. For example, an empty value gives one empty field, so Korrekt is false and only Firma
  // is set (to empty).
  g.Korrekt = f.size() >= kFelder;
  const auto text = [&](std::size_t i, std::string& ziel) {
    if (i < f.size()) ziel = platform::cp1252::toUtf8(f[i]);
  };
  // A field that is not a whole number, or lies outside 0..max, keeps the field's default and
  // marks the result incorrect. A missing field only keeps the default, because the count check
  // above has already marked it.
  const auto zahl = [&](std::size_t i, std::int64_t max, auto& ziel) {
    if (i >= f.size()) return;
    const auto v = GanzeZahl(f[i]);
    if (v && *v >= 0 && *v <= max)
      ziel = static_cast<std::remove_reference_t<decltype(ziel)>>(*v);
    else
      g.Korrekt = false;
  };
  TGeraetedefinition& d = g.Definition;
  text(0, d.Firma);
  text(1, d.Name);
  // Baudrate must be an index into Baudraten, so 0..15.
  zahl(2, static_cast<std::int64_t>(Baudraten.size()) - 1, d.Baudrate);
  zahl(3, 2, d.Stopbits);
  zahl(4, 3, d.Datenbits);
  zahl(5, 4, d.Paritaet);
  text(6, d.InitText);
  text(7, d.Datenformat);
  text(8, d.Sendekommando);
  // The poll interval may be any non-negative int32 number of milliseconds.
  zahl(9, INT32_MAX, d.Abfrageintervall);
  return g;
}

// ---- devices.ini ----

std::string Geraetedateiname() { return platform::files::join(Programmverzeichnis, "devices.ini"); }

bool GeraetealiasGueltig(std::string_view alias) {
  return platform::files::IniFile::validKey(NachCp1252(std::string(alias)));
}

bool GeraetVorhanden(std::string_view alias) {
  // The key is looked up in its CP1252 form, as it was stored. A key with an empty value counts as
  // absent.
  const auto v = Datei().readValue(kSektion, NachCp1252(std::string(alias)));
  return v && !v->empty();
}

std::optional<TGelesenesGeraet> GeraetLesen(std::string_view alias) {
  const auto v = Datei().readValue(kSektion, NachCp1252(std::string(alias)));
  // A present key always yields a result, even an incorrect one, so the caller can show what it
  // holds.
  if (!v) return std::nullopt;
  return DefinitionAusText(*v);
}

bool GeraetSchreiben(std::string_view alterAlias, std::string_view alias,
                     const TGeraetedefinition& d) {
  gLetzterFehler.clear();
  if (!GeraetealiasGueltig(alias)) return false;
  auto datei = Datei();
  // The new key first: when it cannot be written, the old one is still there.
  const std::string key = NachCp1252(std::string(alias));
  if (!datei.writeValue(kSektion, key, DefinitionAlsText(d))) {
    gLetzterFehler = datei.error();
    return false;
  }
  const std::string alt = NachCp1252(std::string(alterAlias));
  // An old alias that equals the new one apart from letter case is left alone, so renaming 'abc'
  // to 'ABC' does not delete what was just written. An empty old alias means a new device, and
  // nothing is deleted.
  if (!alt.empty() && !platform::cp1252::equalsIgnoreCase(alt, key) &&
      !datei.deleteKey(kSektion, alt)) {
    gLetzterFehler = datei.error();
    return false;
  }
  return true;
}

bool GeraetLoeschen(std::string_view alias) {
  gLetzterFehler.clear();
  auto datei = Datei();
  if (datei.deleteKey(kSektion, NachCp1252(std::string(alias)))) return true;
  gLetzterFehler = datei.error();
  return false;
}

std::vector<std::string> GeraeteListe() {
  std::vector<std::string> out;
  // Keys are converted from CP1252 to UTF-8, the form that GeraetLesen and GeraetLoeschen expect.
  for (const std::string& k : Datei().keys(kSektion)) out.push_back(platform::cp1252::toUtf8(k));
  return out;
}

std::string GeraetedateiFehler() { return gLetzterFehler; }

// ---- Devices ----

TComDevice::TComDevice(int port, const TGeraetedefinition& definition)
    : Nummer_(port), Definition_(definition) {}

TComDevice::~TComDevice() = default;

bool TComDevice::Oeffnen() {
  using namespace platform::serial;
  PortSettings s;
  const auto& d = Definition_;
  // An index outside Baudraten gives rate 0, the same as index 0 (Custom).
  s.baudRate = d.Baudrate >= 0 && static_cast<std::size_t>(d.Baudrate) < Baudraten.size()
                   ? Baudraten[static_cast<std::size_t>(d.Baudrate)]
                   : 0;
  // Any value other than 1 or 2 means one stop bit.
  s.stopBits = d.Stopbits == 1   ? StopBits::OneAndHalf
               : d.Stopbits == 2 ? StopBits::Two
                                 : StopBits::One;
  // Index 0..3 maps to 5..8 data bits, so 3 gives 8. Anything above 3 also gives 8.
  s.dataBits = d.Datenbits <= 3 ? 5 + d.Datenbits : 8;
  constexpr Parity kParitaeten[] = {Parity::None, Parity::Odd, Parity::Even, Parity::Mark,
                                    Parity::Space};
  // An index beyond the table means no parity.
  s.parity = d.Paritaet <= 4 ? kParitaeten[d.Paritaet] : Parity::None;
  s.dtr = true;
  s.rts = false;
  s.discardNul = true;
  auto port = std::make_unique<SerialPort>();
  if (!port->open(comPortPath(Nummer_), s)) return false;
  // Each received chunk goes straight to Empfangen.
  port->onReadyRead = [this] { Empfangen(Port_->readAll()); };
  Port_ = std::move(port);
  // Polling runs only when there is both an interval and a send command. Each timeout sends
  // Sendekommando, and the answer arrives through Empfangen like any other data.
  if (d.Abfrageintervall != 0 && !d.Sendekommando.empty()) {
    Abfragetimer_ = std::make_unique<QTimer>();
    Abfragetimer_->setInterval(d.Abfrageintervall);
    QObject::connect(Abfragetimer_.get(), &QTimer::timeout,
                     [this] { Senden(Definition_.Sendekommando); });
    Abfragetimer_->start();
  }
  return true;
}

void TComDevice::Initialisieren() {
  if (!Definition_.InitText.empty()) Senden(Definition_.InitText);
}

void TComDevice::Senden(std::string_view utf8) {
  if (Port_) Port_->write(platform::cp1252::fromUtf8(utf8));
}

// Collects number characters, reading ',' as '.', until some other non-space character ends the
// reading. For example, '12,5 mV' collects '12.5', skips the space, takes 'm' as milli, and 'V'
// ends the reading, giving 0.0125. A text that is no number, such as '--', leaves AktuellerWert as
// it was but is still cleared.
void TComDevice::Empfangen(std::string_view zeichen) {
  for (char c : zeichen) {
    if (c == ',') c = '.';
    const bool zahlzeichen = c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    // After an 'm', a number character is not collected. It ends the reading below and is itself
    // dropped.
    if (zahlzeichen && !Milli_) {
      // A device that floods digits cannot grow the text beyond a short string.
      if (Zahltext_.size() < kMaxZahltext) Zahltext_.push_back(c);
      ZiffernEmpfangen_ = true;
      continue;
    }
    if (c == ' ') continue;
    // An 'm' counts only after digits. Before them it is ignored like any other character.
    if (c == 'm' && ZiffernEmpfangen_) {
      Milli_ = true;
      continue;
    }
    // Any other character arriving while nothing is collected is ignored, so line ends and unit
    // text between readings do nothing.
    if (Zahltext_.empty()) continue;
    if (auto v = Messzahl(Zahltext_)) {
      if (Milli_) *v /= 1000;
      AktuellerWert = platform::Real48::fromDouble(*v);
    }
    Zahltext_.clear();
    ZiffernEmpfangen_ = false;
    Milli_ = false;
  }
}

TComDevice* ComGeraetOeffnen(int port, std::string_view alias) {
  if (port < 1 || port > 4) return nullptr;
  // The old device on the port is freed first, so a failed open leaves the port without a device.
  ComGeraete[static_cast<std::size_t>(port)].reset();
  // GeraetVorhanden is checked first, so the GeraetLesen result used below is present. An
  // incorrect definition still opens with the fields it has.
  if (!GeraetVorhanden(alias)) return nullptr;
  const auto g = GeraetLesen(alias);
  auto geraet = std::make_unique<TComDevice>(port, g->Definition);
  if (!geraet->Oeffnen()) return nullptr;
  ComGeraete[static_cast<std::size_t>(port)] = std::move(geraet);
  return ComGeraete[static_cast<std::size_t>(port)].get();
}

void ComGeraetInitialisieren(int port) {
  if (port < 1 || port > 4) return;
  if (auto& g = ComGeraete[static_cast<std::size_t>(port)]) g->Initialisieren();
}

platform::Real48 ComMesswert(int port) {
  if (port < 1 || port > 4) return {};
  const auto& g = ComGeraete[static_cast<std::size_t>(port)];
  // A port with no device reads as a default Real48.
  return g ? g->AktuellerWert : platform::Real48();
}

void ComGeraeteFreigeben() {
  for (auto& g : ComGeraete) g.reset();
}

void resetQubmessx() {
  ComGeraeteFreigeben();
  gLetzterFehler.clear();
}
// Registered during static initialisation. The reset frees all devices and clears the last error
// text.
const bool kQubmessxZurueckgesetzt = registerReset(&resetQubmessx);

}  // namespace qubra
