// The byte link to a CASSY-S interface (unit USBSerial). It reaches the device by USB HID, by
// the driver library "CASSY.DLL" from the program folder, or by a serial port at 38400 baud, and
// offers open, close, write and read; frames and commands come with TCASSYSerial.
//
// USB by HID runs through a reader thread and a writer thread; they touch only their ring slots,
// `Kopf`, their pending report and their events, never the message transport. Everything else
// runs on the GUI thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::hid {
class DeviceWatch;
}

namespace qubra {

// ---- HID reports ----
// Both directions: report id 0, then 8 bytes. A chunk of 8 bytes whose first byte is 8 or more
// follows the id directly; otherwise the byte after the id counts the data bytes (1..7).
constexpr std::size_t kHidBerichtlaenge = 9;
using THidBericht = std::array<std::uint8_t, kHidBerichtlaenge>;
std::vector<THidBericht> hidReports(const std::uint8_t* bytes, std::size_t count);

// Where the data of an input report lie (`laenge` bytes came, the report id first): never
// beyond the bytes that came, whatever the count says.
struct THidDaten {
  std::size_t Anfang = 0;
  std::size_t Anzahl = 0;
};
THidDaten hidReportData(const std::uint8_t* bericht, std::size_t laenge);

// ---- Routes ----
// One way to the device, held by the link while it is open; tests put their own in.
class LinkRoute {
 public:
  virtual ~LinkRoute() = default;
  // Drops what came before a send.
  virtual void discardInput() = 0;
  // False when the bytes could not all go (the link closes then).
  virtual bool write(const std::uint8_t* bytes, std::size_t count) = 0;
  // What is there now, at most `max` bytes; never waits.
  virtual std::size_t read(std::uint8_t* buffer, std::size_t max) = 0;
  // Sleeps until input is there or `ms` passed (never returns early without input); true when
  // input is there.
  virtual bool waitForInput(int ms) = 0;
  // The device went: reads stay empty, the next write fails.
  virtual bool unplugged() const { return false; }
};

// The time base of the protocol's waits: answer time-outs and pauses. Tests put their own in.
class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual std::int64_t nowMs() = 0;
  // Sleeps up to `ms` on the link (`waitOnLink` is its own wait, true when input came).
  virtual void wait(const std::function<bool(int ms)>& waitOnLink, int ms) = 0;
  virtual void pause(int ms) = 0;
};
std::unique_ptr<LinkClock> systemLinkClock();

// Where the link's notes go (a missing library, ...); by default standard error. Empty: the
// default. Each note is said once (a new sink hears them again); the library's note when USB is
// asked for.
void setLinkLog(std::function<void(const std::string&)> sink);

class TCustomUSBSerial {
 public:
  static constexpr std::uint16_t kHerstellerId = 0x0F11;

  TCustomUSBSerial();
  virtual ~TCustomUSBSerial();
  TCustomUSBSerial(const TCustomUSBSerial&) = delete;
  TCustomUSBSerial& operator=(const TCustomUSBSerial&) = delete;

  // Is a found HID device path to be skipped.
  virtual bool GeraetAblehnen(const std::string& pfad);
  // Sends the bytes (input that came before is dropped); nothing when closed. A failed write
  // closes the link.
  virtual void Schreiben(const std::uint8_t* bytes, int anzahl);
  // The bytes there now, at most `max`; 0 when nothing is there. Never waits.
  virtual int Lesen(std::uint8_t* puffer, int max);
  virtual bool IstVerbunden();

  void Oeffnen();
  void Schliessen();
  bool IstOffen() const;

  bool AutoPort() const { return AutoPort_; }
  // On: tries USB and then COM1 to COM9 until IstVerbunden; none answers: the name before, closed.
  void SetAutoPort(bool an);
  const std::string& CommPort() const { return CommPort_; }
  void SetCommPort(const std::string& name);
  bool USB() const { return USB_; }
  void SetUSB(bool an);
  const std::string& DLLName() const { return DLLName_; }
  void SetDLLName(const std::string& name);
  int Baudrate() const { return Baudrate_; }
  void SetBaudrate(int baud);
  // The USB product id looked for.
  int USBProdukt() const { return Produkt_; }
  void SetUSBProdukt(int id);
  // The USB product in use: the library's value when it is connected, else the product id; 0
  // for a closed or serial link.
  int ProduktId() const;
  // The device's version: the decimal value of its four BCD digits.
  int Version() const { return Version_; }
  // The device path of the open link ("" when closed).
  const std::string& Geraetepfad() const { return Geraetepfad_; }

  // Called after a device change (the system assigns none).
  std::function<void()> OnDevNodesChanged;
  // A device came or went: a closed (or unplugged) USB link opens again, a library link asks
  // its library again.
  void GeraeteGeaendert();

  // Sleeps on the link until input is there or `ms` passed.
  bool waitForInput(int ms);
  // The USB device went (its reader ended); the next write closes the link.
  bool unplugged() const;
  // Opens the link over the route (tests).
  void setRouteForTesting(std::unique_ptr<LinkRoute> route);

 private:
  void UsbOeffnen();
  void SeriellOeffnen();
  void BibliothekLaden();
  void BibliothekFreigeben();
  bool UeberBibliothek() const;

  bool AutoPort_ = false;
  std::string CommPort_ = "COMx";
  bool USB_ = false;
  std::string DLLName_;
  int Baudrate_ = 38400;
  int Produkt_ = 0;
  int Version_ = 0;
  std::string Geraetepfad_;
  std::unique_ptr<LinkRoute> Weg_;

  // The driver library and its four functions (C signatures of ours).
  void* Bibliothek_ = nullptr;
  int (*Connect_)() = nullptr;
  void (*Disconnect_)() = nullptr;
  int (*Write_)(const unsigned char*, int) = nullptr;
  int (*Read_)(unsigned char*, int) = nullptr;
  int BibliothekWert_ = 0;
  // Why the library is not in use ("" when it is, or none is named).
  std::string BibliotheksNotiz_;

  std::unique_ptr<platform::hid::DeviceWatch> Wache_;
};

}  // namespace qubra
