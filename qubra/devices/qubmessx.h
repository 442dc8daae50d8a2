// User-defined COM-port instruments: their definitions in devices.ini (program folder, section
// "Devices", one key per alias, the ten fields joined by the byte 0xFF) and the device objects
// that poll an instrument and turn the text it sends into its current value.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/real48.h"

class QTimer;

namespace platform::serial {
class SerialPort;
}

namespace qubra {

// One definition; texts UTF-8 inside the program, CP1252 in the file and on the wire.
struct TGeraetedefinition {
  std::string Firma;
  std::string Name;
  std::int32_t Baudrate = 0;   // index into the rate list, 0 Custom
  std::uint8_t Stopbits = 0;   // 0 one, 1 one and a half, 2 two
  std::uint8_t Datenbits = 0;  // 0 five .. 3 eight
  std::uint8_t Paritaet = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::string InitText;
  std::string Datenformat;
  std::string Sendekommando;
  std::int32_t Abfrageintervall = 0;  // ms, 0: no polling

  friend bool operator==(const TGeraetedefinition&, const TGeraetedefinition&) = default;
};

// The rates behind the Baudrate index (0 Custom: none stored).
inline constexpr std::array<std::int32_t, 16> Baudraten = {
    0,     110,   300,   600,   1200,  2400,   4800,   9600,
    14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};

// A stored value read back: the fields it has, and whether it is complete and every number and
// list index is valid. An incorrect definition refuses the run's start ("nicht korrekt
// eingerichtet") and still opens in the definition dialog with what it has.
struct TGelesenesGeraet {
  TGeraetedefinition Definition;
  bool Korrekt = false;
};

// The value text of a definition, and a value text read back (fields split at 0xFF first).
std::string DefinitionAlsText(const TGeraetedefinition& d);
TGelesenesGeraet DefinitionAusText(std::string_view wert);

// The byte that separates the fields; no text field may hold it ("ÿ" in CP1252).
constexpr char Feldtrenner = '\xFF';

// devices.ini in the program folder.
std::string Geraetedateiname();

bool GeraetVorhanden(std::string_view alias);
// nullopt when the key is missing.
std::optional<TGelesenesGeraet> GeraetLesen(std::string_view alias);
// Deletes the old alias's key (when not empty), then writes the alias's key. False when the file
// could not be written or the alias could not be found again as a key (see GeraetealiasGueltig).
bool GeraetSchreiben(std::string_view alterAlias, std::string_view alias,
                     const TGeraetedefinition& d);
bool GeraetLoeschen(std::string_view alias);
std::vector<std::string> GeraeteListe();
// An alias that can be stored and found again: not empty, no "=", no leading "[" or ";".
bool GeraetealiasGueltig(std::string_view alias);
// The system's text of the last failed write, for messages.
std::string GeraetedateiFehler();

// One instrument on a COM port.
class TComDevice {
 public:
  TComDevice(int port, const TGeraetedefinition& definition);
  ~TComDevice();
  TComDevice(const TComDevice&) = delete;
  TComDevice& operator=(const TComDevice&) = delete;

  // Opens the port with the definition's settings and starts polling; false when the port
  // cannot be opened.
  bool Oeffnen();
  // Sends the init text (when not empty).
  void Initialisieren();

  // The receive handler: turns the characters into readings.
  void Empfangen(std::string_view zeichen);

  const TGeraetedefinition& Definition() const { return Definition_; }
  platform::Real48 AktuellerWert;
  const platform::serial::SerialPort* Schnittstelle() const { return Port_.get(); }
  bool Abfrage() const { return Abfragetimer_ != nullptr; }

 private:
  void Senden(std::string_view utf8);

  int Nummer_;
  TGeraetedefinition Definition_;
  std::unique_ptr<platform::serial::SerialPort> Port_;
  std::unique_ptr<QTimer> Abfragetimer_;
  std::string Zahltext_;  // at most 255 characters
  bool ZiffernEmpfangen_ = false;
  bool Milli_ = false;
};

// The devices of COM1..COM4 (index 1..4; 0 unused).
extern std::array<std::unique_ptr<TComDevice>, 5> ComGeraete;

// Frees a device on the port, opens the alias's device there; nullptr when the alias is missing
// or the port cannot be opened.
TComDevice* ComGeraetOeffnen(int port, std::string_view alias);
void ComGeraetInitialisieren(int port);
platform::Real48 ComMesswert(int port);
void ComGeraeteFreigeben();

void resetQubmessx();

}  // namespace qubra
