/*
 * Connects the program to a measuring interface over one of three LinkRoute kinds: a driver
 * library loaded from the program folder, a USB HID device found by vendor and product id, or a
 * serial port. TCustomUSBSerial picks the route in Oeffnen, and its setters close and reopen the
 * link when a setting used by the open route changes. The HID route has a reader thread that fills
 * a ring of reports and a writer thread that sends one report at a time; the GUI thread drains the
 * ring and waits on both. A device-change watch calls GeraeteGeaendert to reopen an unplugged USB
 * link.
 */
#include "qubra/devices/usbserial.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCursor>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files/paths.h"
#include "platform/hid/devicewatch.h"
#include "platform/hid/hid.h"
#include "platform/serial/serialport.h"
#include "platform/ui/screencursor.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/portpath.h"

namespace qubra {

namespace {

using Zeitpunkt = std::chrono::steady_clock::time_point;

// Function-local statics, so the sink and the said set exist on first use, whatever the order of
// static initialisation.
std::function<void(const std::string&)>& linkLogSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

// The notes said so far: each is said once a program run (every link would repeat it).
std::set<std::string>& linkLogSaid() {
  static std::set<std::string> said;
  return said;
}

// A line already said is dropped. With no sink set, the line goes to stderr.
void linkLog(const std::string& line) {
  if (!linkLogSaid().insert(line).second) return;
  if (linkLogSink())
    linkLogSink()(line);
  else
    std::fprintf(stderr, "CASSY-S: %s\n", line.c_str());
}

void napMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SystemLinkClock : public LinkClock {
 public:
  std::int64_t nowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // wait only calls waitOnLink with the full time; this clock adds no waiting of its own.
  void wait(const std::function<bool(int)>& waitOnLink, int ms) override { waitOnLink(ms); }
  void pause(int ms) override { napMs(ms); }
};

// ---- USB by HID ----

// One input report as it came: report id 0 in front (hidraw drops it), then up to 32 bytes.
struct THidSlot {
  // Byte 0 stays 0 for the report id, bytes 1..32 take what the device read, and Laenge counts
  // both.
  std::array<std::uint8_t, 33> Daten{};
  std::size_t Laenge = 0;
};

// Slices in which the reader waits for a report, so that ending it never hangs.
constexpr int kLesescheibeMs = 50;
// A write that takes longer counts as failed.
constexpr int kSchreibgrenzeMs = 500;

// Reads reports into a ring of 256 slots: `Kopf` is written by this thread only, `Ende` by the
// GUI thread only, so the ring needs no lock. A failed read (the device went) ends the thread.
class TUSBReadThread {
 public:
  TUSBReadThread(platform::hid::Device& geraet) : Geraet_(geraet) {
    Faden_ = std::thread([this] { Laufen(); });
  }
  ~TUSBReadThread() {
    {
      std::lock_guard<std::mutex> g(Sperre_);
      Halt_ = true;
    }
    Ereignis_.notify_all();
    Faden_.join();
  }

  // The ring is indexed by uint8, so Kopf and Ende wrap from 255 to 0 by themselves. One slot
  // stays unused: the ring is full when Kopf+1 equals Ende and empty when they are equal, so at
  // most 255 reports wait.
  std::array<THidSlot, 256> Ring;
  std::atomic<std::uint8_t> Kopf{0};
  std::atomic<std::uint8_t> Ende{0};
  std::atomic<bool> Beendet{false};

  bool Leer() const { return Kopf.load(std::memory_order_acquire) == Ende.load(); }

  // GUI thread: sleeps until a report is there or `ms` passed.
  bool Abwarten(int ms) {
    std::unique_lock<std::mutex> l(Sperre_);
    // A negative time is taken as 0. The predicate is rechecked after every wake, so true means a
    // report is waiting.
    return Ereignis_.wait_for(l, std::chrono::milliseconds(std::max(ms, 0)),
                              [this] { return !Leer(); });
  }

 private:
  void Laufen() {
    for (;;) {
      const std::uint8_t k = Kopf.load(std::memory_order_relaxed);
      if (static_cast<std::uint8_t>(k + 1) == Ende.load(std::memory_order_acquire)) {
        // Full: wait for the GUI thread to take reports.
        std::unique_lock<std::mutex> l(Sperre_);
        // While the ring is full, the thread rechecks every 10 ms and returns as soon as the
        // destructor sets Halt_.
        if (Ereignis_.wait_for(l, std::chrono::milliseconds(10), [this] { return Halt_; })) return;
        continue;
      }
      {
        std::lock_guard<std::mutex> g(Sperre_);
        if (Halt_) return;
      }
      THidSlot& s = Ring[k];
      // The 50 ms slice bounds how long the destructor's join waits. A timeout returns 0, and the
      // loop then checks Halt_ again.
      const int n = Geraet_.read(s.Daten.data() + 1, s.Daten.size() - 1, kLesescheibeMs);
      if (n < 0) {
        // Unplugged: every further read would fail at once; the device-change hook reopens.
        Beendet.store(true);
        Ereignis_.notify_all();
        return;
      }
      if (n == 0) continue;
      s.Daten[0] = 0;
      s.Laenge = static_cast<std::size_t>(n) + 1;
      {
        std::lock_guard<std::mutex> g(Sperre_);
        // Kopf moves under the mutex so that Abwarten cannot find the ring empty and then miss
        // this notify before it sleeps.
        Kopf.store(static_cast<std::uint8_t>(k + 1), std::memory_order_release);
      }
      Ereignis_.notify_all();
    }
  }

  platform::hid::Device& Geraet_;
  std::mutex Sperre_;
  std::condition_variable Ereignis_;
  bool Halt_ = false;
  std::thread Faden_;
};

// Writes one report at a time for the GUI thread, which waits until it went.
class TUSBWriteThread {
 public:
  TUSBWriteThread(platform::hid::Device& geraet) : Geraet_(geraet) {
    Faden_ = std::thread([this] { Laufen(); });
  }
  ~TUSBWriteThread() {
    {
      std::lock_guard<std::mutex> g(Sperre_);
      Halt_ = true;
    }
    Ereignis_.notify_all();
    Faden_.join();
  }

  std::atomic<bool> Beendet{false};

  // GUI thread: false when the report did not go in time or the thread has ended.
  bool Senden(const THidBericht& bericht) {
    std::unique_lock<std::mutex> l(Sperre_);
    // Once the thread is marked ended, writes fail at once without waiting.
    if (Beendet.load()) return false;
    Bericht_ = bericht;
    Ansteht_ = true;
    Ereignis_.notify_all();
    const bool fertig = Ereignis_.wait_for(l, std::chrono::milliseconds(kSchreibgrenzeMs),
                                           [this] { return !Ansteht_ || Beendet.load(); });
    // A write slower than 500 ms marks the thread ended. The link then counts as unplugged, and
    // later writes fail at once.
    if (!fertig) Beendet.store(true);
    return fertig && !Ansteht_ && !Beendet.load();
  }

 private:
  void Laufen() {
    std::unique_lock<std::mutex> l(Sperre_);
    for (;;) {
      Ereignis_.wait(l, [this] { return Ansteht_ || Halt_; });
      if (Halt_) return;
      const THidBericht bericht = Bericht_;
      // The lock is released during the device write, so Senden can time out and the destructor
      // can set Halt_ meanwhile.
      l.unlock();
      const int n = Geraet_.write(bericht.data(), bericht.size());
      l.lock();
      Ansteht_ = false;
      // A failed write ends the thread. Senden sees Beendet, and the route reports unplugged.
      if (n < 0) Beendet.store(true);
      Ereignis_.notify_all();
      if (n < 0) return;
    }
  }

  platform::hid::Device& Geraet_;
  std::mutex Sperre_;
  std::condition_variable Ereignis_;
  bool Halt_ = false;
  bool Ansteht_ = false;
  THidBericht Bericht_{};
  std::thread Faden_;
};

class HidRoute : public LinkRoute {
 public:
  explicit HidRoute(std::unique_ptr<platform::hid::Device> geraet)
      : Geraet_(std::move(geraet)),
        Leser_(std::make_unique<TUSBReadThread>(*Geraet_)),
        Schreiber_(std::make_unique<TUSBWriteThread>(*Geraet_)) {}
  ~HidRoute() override {
    // Both threads end before the handle is closed.
    Leser_.reset();
    Schreiber_.reset();
    Geraet_.reset();
  }

  void discardInput() override {
    // Drops every queued report by moving Ende up to Kopf, and also drops the rest of the report
    // being read out.
    Leser_->Ende.store(Leser_->Kopf.load(std::memory_order_acquire));
    Rest_ = 0;
  }
  bool write(const std::uint8_t* bytes, std::size_t count) override {
    if (unplugged()) return false;
    for (const THidBericht& b : hidReports(bytes, count))
      if (!Schreiber_->Senden(b)) return false;
    return true;
  }
  std::size_t read(std::uint8_t* puffer, std::size_t max) override {
    if (Rest_ == 0 && !Leser_->Leer()) {
      const std::uint8_t e = Leser_->Ende.load();
      const THidSlot& s = Leser_->Ring[e];
      // The slot is copied out before Ende moves past it, because after that the reader thread may
      // overwrite it.
      Puffer_ = s.Daten;
      const THidDaten d = hidReportData(Puffer_.data(), s.Laenge);
      Anfang_ = d.Anfang;
      Rest_ = d.Anzahl;
      Leser_->Ende.store(static_cast<std::uint8_t>(e + 1), std::memory_order_release);
    }
    // When max is smaller than the report, the report is handed out in pieces. The next report is
    // taken only when this one is used up.
    const std::size_t n = std::min(max, Rest_);
    std::memcpy(puffer, Puffer_.data() + Anfang_, n);
    Anfang_ += n;
    Rest_ -= n;
    return n;
  }
  bool waitForInput(int ms) override {
    if (Rest_ > 0) return true;
    return Leser_->Abwarten(ms);
  }
  // The end of either thread counts as unplugged, whether it came from a failed read, a failed
  // write or a slow write.
  bool unplugged() const override { return Leser_->Beendet.load() || Schreiber_->Beendet.load(); }

 private:
  std::unique_ptr<platform::hid::Device> Geraet_;
  std::unique_ptr<TUSBReadThread> Leser_;
  std::unique_ptr<TUSBWriteThread> Schreiber_;
  // The report being read out (GUI thread).
  std::array<std::uint8_t, 33> Puffer_{};
  std::size_t Anfang_ = 0;
  std::size_t Rest_ = 0;
};

// ---- Serial port ----

class SerialRoute : public LinkRoute {
 public:
  // Always 8 data bits, no parity, one stop bit, DTR on and RTS off; only the rate varies.
  bool open(const std::string& pfad, int baud) {
    platform::serial::PortSettings s;
    s.baudRate = baud;
    s.dataBits = 8;
    s.parity = platform::serial::Parity::None;
    s.stopBits = platform::serial::StopBits::One;
    s.dtr = true;
    s.rts = false;
    return Port_.open(pfad, s);
  }

  void discardInput() override {
    // Also notices a hang-up, so that the write after it fails.
    Port_.waitForInput(0);
    Port_.discardInput();
    Rest_.clear();
  }
  bool write(const std::uint8_t* bytes, std::size_t count) override {
    return Port_.write({reinterpret_cast<const char*>(bytes), count});
  }
  std::size_t read(std::uint8_t* puffer, std::size_t max) override {
    if (Rest_.empty()) {
      // Waits zero ms before readAll, then hands out what it got in pieces of at most max.
      Port_.waitForInput(0);
      Rest_ = Port_.readAll();
    }
    const std::size_t n = std::min(max, Rest_.size());
    std::memcpy(puffer, Rest_.data(), n);
    Rest_.erase(0, n);
    return n;
  }
  bool waitForInput(int ms) override {
    if (!Rest_.empty()) return true;
    if (Port_.waitForInput(ms)) return true;
    // A hung-up port answers at once; nothing will come.
    if (Port_.hungUp()) napMs(ms);
    return false;
  }
  bool unplugged() const override { return Port_.hungUp(); }

 private:
  platform::serial::SerialPort Port_;
  std::string Rest_;
};

// ---- Driver library ----

class LibraryRoute : public LinkRoute {
 public:
  // The library's Write and Read pointers. BibliothekFreigeben closes this route before it unloads
  // the library.
  LibraryRoute(int (*schreiben)(const unsigned char*, int), int (*lesen)(unsigned char*, int))
      : Write_(schreiben), Read_(lesen) {}

  // At most 64 reads of 256 bytes, 16384 bytes in all, are thrown away, along with anything
  // waitForInput kept.
  void discardInput() override {
    Vorrat_.clear();
    std::uint8_t weg[256];
    // The library has no purge: read off what is there (bounded, a streaming device never ends).
    for (int i = 0; i < 64 && libraryRead(weg, sizeof weg) > 0; ++i) {
    }
  }
  bool write(const std::uint8_t* bytes, std::size_t count) override {
    // A nonzero return from the library counts as success.
    return Write_(bytes, static_cast<int>(count)) != 0;
  }
  std::size_t read(std::uint8_t* puffer, std::size_t max) override {
    // Bytes kept by waitForInput come first. The library is read directly only when none are kept.
    if (Vorrat_.empty()) return libraryRead(puffer, max);
    const std::size_t n = std::min(max, Vorrat_.size());
    std::memcpy(puffer, Vorrat_.data(), n);
    Vorrat_.erase(Vorrat_.begin(), Vorrat_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  bool waitForInput(int ms) override {
    if (!Vorrat_.empty()) return true;
    // The library's Read does not wait: short naps between reads.
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      std::uint8_t b[256];
      const std::size_t n = libraryRead(b, sizeof b);
      if (n > 0) {
        Vorrat_.insert(Vorrat_.end(), b, b + n);
        return true;
      }
      const auto jetzt = std::chrono::steady_clock::now();
      if (jetzt >= ende) return false;
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - jetzt);
      // Each nap lasts at most 2 ms. With less than a millisecond left, the rounded rest is 0 and
      // the nap is 1 ms. A negative ms still makes one read before returning false.
      std::this_thread::sleep_for(
          std::min(rest + std::chrono::milliseconds(1), std::chrono::milliseconds(2)));
    }
  }

 private:
  std::size_t libraryRead(std::uint8_t* puffer, std::size_t max) {
    // The request is capped at 1<<20 bytes so that it fits an int, and a zero or negative result
    // reads as 0.
    const int n = Read_(puffer, static_cast<int>(std::min<std::size_t>(max, 1 << 20)));
    // A count outside the buffer is not believed.
    return n > 0 ? std::min(static_cast<std::size_t>(n), max) : 0;
  }

  int (*Write_)(const unsigned char*, int);
  int (*Read_)(unsigned char*, int);
  std::vector<std::uint8_t> Vorrat_;
};

// Converts four BCD digits to their decimal value: 0x0102 gives 102 and 0x1234 gives 1234.
int bcdDezimal(std::uint16_t bcd) {
  return ((bcd >> 12) & 0xF) * 1000 + ((bcd >> 8) & 0xF) * 100 + ((bcd >> 4) & 0xF) * 10 +
         (bcd & 0xF);
}

// The port number of "COMn" (n from 1), else 0.
int comNummer(const std::string& name) {
  // Accepts 'COM' in any letter case plus one to three digits. 'com12' gives 12, while 'COM',
  // 'COMx' and 'COM1234' give 0, and so does 'COM0'.
  if (name.size() < 4 || name.size() > 6) return 0;
  if (std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(name[2])) != 'M')
    return 0;
  int n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

std::string programmordner() {
  // When Programmverzeichnis is not set, uses the folder of the running executable from
  // /proc/self/exe. Returns empty when that link cannot be read.
  if (!Programmverzeichnis.empty()) return Programmverzeichnis;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

// Splits bytes into reports in two forms. Eight or more bytes starting with a value of at least 8
// go raw into bytes 1..8. Anything else goes as a length byte below 8 followed by up to 7 bytes.
// For example, 10 bytes starting with 5 give one report of length 7 and one of length 3.
// hidReportData tells the two forms apart by the same test on byte 1.
std::vector<THidBericht> hidReports(const std::uint8_t* bytes, std::size_t count) {
  std::vector<THidBericht> out;
  std::size_t pos = 0;
  while (pos < count) {
    THidBericht b{};
    const std::size_t rest = count - pos;
    if (rest >= 8 && bytes[pos] >= 8) {
      std::memcpy(b.data() + 1, bytes + pos, 8);
      pos += 8;
    } else {
      const std::size_t n = std::min<std::size_t>(rest, 7);
      b[1] = static_cast<std::uint8_t>(n);
      std::memcpy(b.data() + 2, bytes + pos, n);
      pos += n;
    }
    out.push_back(b);
  }
  return out;
}

// Finds where the data of a received report lies. If byte 1 is below 8, it is a count of data
// bytes starting at byte 2, clipped to the report; otherwise bytes 1..8 are data. For example,
// {0,3,a,b,c} with length 5 gives start 2 and count 3. A report shorter than 2 bytes gives a
// default THidDaten.
THidDaten hidReportData(const std::uint8_t* bericht, std::size_t laenge) {
  if (laenge < 2) return {};
  if (bericht[1] < 8) return {2, std::min<std::size_t>(bericht[1], laenge - 2)};
  return {1, std::min<std::size_t>(8, laenge - 1)};
}

std::unique_ptr<LinkClock> systemLinkClock() { return std::make_unique<SystemLinkClock>(); }

// Clearing the said set lets the new sink hear every note again.
void setLinkLog(std::function<void(const std::string&)> sink) {
  linkLogSink() = std::move(sink);
  linkLogSaid().clear();
}

// The watch is made only when a Qt application exists. Without one, there is no device-change
// callback.
TCustomUSBSerial::TCustomUSBSerial() {
  if (QCoreApplication::instance())
    Wache_ = std::make_unique<platform::hid::DeviceWatch>([this] { GeraeteGeaendert(); });
}

// The watch stops first, so no device-change call runs during teardown. The link is closed before
// the library is freed because a library route calls into the library.
TCustomUSBSerial::~TCustomUSBSerial() {
  Wache_.reset();
  Schliessen();
  BibliothekFreigeben();
}

bool TCustomUSBSerial::GeraetAblehnen(const std::string&) { return false; }

bool TCustomUSBSerial::IstVerbunden() { return IstOffen(); }

bool TCustomUSBSerial::IstOffen() const { return Weg_ != nullptr; }

bool TCustomUSBSerial::UeberBibliothek() const { return Weg_ && BibliothekWert_ != 0; }

void TCustomUSBSerial::Oeffnen() {
  if (IstOffen()) return;
  // Both values are reset so that values from an earlier link do not carry over into this one.
  BibliothekWert_ = 0;
  Version_ = 0;
  if (USB_)
    UsbOeffnen();
  else
    SeriellOeffnen();
}

void TCustomUSBSerial::UsbOeffnen() {
  if (Bibliothek_) {
    // A nonzero Connect result is kept as BibliothekWert_ and returned by ProduktId. Zero falls
    // through to HID.
    const int wert = Connect_();
    if (wert != 0) {
      BibliothekWert_ = wert;
      Weg_ = std::make_unique<LibraryRoute>(Write_, Read_);
      Geraetepfad_ = DLLName_;
      return;
    }
  } else if (!BibliotheksNotiz_.empty()) {
    // Said only when USB is asked for: most runs use no CASSY-S at all.
    linkLog(BibliotheksNotiz_);
  }
  if (!platform::hid::available()) {
    linkLog("USB by HID is unavailable: " + platform::hid::unavailableReason());
    return;
  }
  for (const platform::hid::DeviceInfo& info :
       platform::hid::enumerate(kHerstellerId, static_cast<std::uint16_t>(Produkt_))) {
    // A rejected path is replaced by an empty one before opening.
    const std::string pfad = GeraetAblehnen(info.path) ? std::string() : info.path;
    auto geraet = platform::hid::Device::open(pfad);
    if (!geraet) continue;
    if (info.vendorId != kHerstellerId || info.productId != Produkt_) continue;
    // The BCD release number becomes the version; for example, 0x0102 gives 102.
    Version_ = bcdDezimal(info.releaseNumber);
    Geraetepfad_ = pfad;
    Weg_ = std::make_unique<HidRoute>(std::move(geraet));
    return;
  }
}

void TCustomUSBSerial::SeriellOeffnen() {
  const int n = comNummer(CommPort_);
  // A 'COMn' name with n of at least 1 maps through comPortPath. Any other name is used as the
  // device path itself.
  const std::string pfad = n >= 1 ? comPortPath(n) : CommPort_;
  if (pfad.empty()) return;
  auto weg = std::make_unique<SerialRoute>();
  if (!weg->open(pfad, Baudrate_)) return;
  Geraetepfad_ = pfad;
  Weg_ = std::move(weg);
}

void TCustomUSBSerial::Schliessen() {
  // Disconnect is called only for a library route. HID and serial routes close when they are
  // destroyed.
  if (UeberBibliothek() && Disconnect_) Disconnect_();
  Weg_.reset();
  BibliothekWert_ = 0;
  Geraetepfad_.clear();
}

void TCustomUSBSerial::Schreiben(const std::uint8_t* bytes, int anzahl) {
  if (!Weg_ || anzahl <= 0) return;
  // Everything received before the write is dropped, so the reply read afterwards holds only bytes
  // that came after it. A failed write closes the link.
  Weg_->discardInput();
  if (!Weg_->write(bytes, static_cast<std::size_t>(anzahl))) Schliessen();
}

int TCustomUSBSerial::Lesen(std::uint8_t* puffer, int max) {
  if (!Weg_ || max <= 0) return 0;
  return static_cast<int>(Weg_->read(puffer, static_cast<std::size_t>(max)));
}

bool TCustomUSBSerial::waitForInput(int ms) {
  if (Weg_) return Weg_->waitForInput(ms);
  // With no link it still waits the full time, so polling loops keep their pace.
  napMs(ms);
  return false;
}

bool TCustomUSBSerial::unplugged() const { return Weg_ && Weg_->unplugged(); }

void TCustomUSBSerial::setRouteForTesting(std::unique_ptr<LinkRoute> route) {
  Schliessen();
  Weg_ = std::move(route);
}

int TCustomUSBSerial::ProduktId() const {
  if (!USB_ || !IstOffen()) return 0;
  // Returns the library's Connect value for a library route, and the configured product id
  // otherwise. Returns 0 when the link is not USB or not open.
  return UeberBibliothek() ? BibliothekWert_ : Produkt_;
}

void TCustomUSBSerial::SetCommPort(const std::string& name) {
  // Ignored while AutoPort_ is set. The name 'COM0' selects USB.
  if (AutoPort_ || name == CommPort_) return;
  Schliessen();
  CommPort_ = name;
  USB_ = name == "COM0";
  Oeffnen();
}

void TCustomUSBSerial::SetUSB(bool an) {
  if (AutoPort_ || an == USB_) return;
  Schliessen();
  USB_ = an;
  CommPort_ = an ? "COM0" : "";
  Oeffnen();
}

void TCustomUSBSerial::SetBaudrate(int baud) {
  if (baud == Baudrate_) return;
  Baudrate_ = baud;
  // The rate matters only for a serial link, so only an open serial link reopens. Otherwise the
  // rate is kept for the next open.
  if (!USB_ && IstOffen()) {
    Schliessen();
    Oeffnen();
  }
}

void TCustomUSBSerial::SetUSBProdukt(int id) {
  if (id == Produkt_) return;
  Produkt_ = id;
  // Only an open USB link reopens with the new id.
  if (USB_ && IstOffen()) {
    Schliessen();
    Oeffnen();
  }
}

void TCustomUSBSerial::SetDLLName(const std::string& name) {
  if (name == DLLName_) return;
  // A USB link is closed before the old library is unloaded, because the link may be running
  // through it.
  if (USB_) Schliessen();
  BibliothekFreigeben();
  DLLName_ = name;
  BibliothekLaden();
  if (USB_) Oeffnen();
}

void TCustomUSBSerial::BibliothekLaden() {
  BibliotheksNotiz_.clear();
  if (DLLName_.empty()) return;
  const std::string nicht = ": the driver-library route is unused";
  // Only a file of the program folder, never a search of the system's folders.
  if (DLLName_.find('/') != std::string::npos || DLLName_ == "." || DLLName_ == "..") {
    BibliotheksNotiz_ = DLLName_ + " is no file name" + nicht;
    return;
  }
  const std::string ordner = programmordner();
  // resolveExisting gives no path when the file is absent, so a missing library only leaves a
  // note.
  const auto pfad = platform::files::resolveExisting(platform::files::join(ordner, DLLName_));
  if (ordner.empty() || !pfad) {
    BibliotheksNotiz_ = DLLName_ + " is not in the program folder " + ordner + nicht;
    return;
  }
  // RTLD_NOW resolves the library's symbols at load time, so unresolved dependencies fail here
  // instead of at the first call.
  void* h = dlopen(pfad->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* e = dlerror();
    BibliotheksNotiz_ = std::string(e ? e : *pfad) + nicht;
    return;
  }
  Connect_ = reinterpret_cast<int (*)()>(dlsym(h, "Connect"));
  Disconnect_ = reinterpret_cast<void (*)()>(dlsym(h, "Disconnect"));
  Write_ = reinterpret_cast<int (*)(const unsigned char*, int)>(dlsym(h, "Write"));
  Read_ = reinterpret_cast<int (*)(unsigned char*, int)>(dlsym(h, "Read"));
  if (!Connect_ || !Disconnect_ || !Write_ || !Read_) {
    BibliotheksNotiz_ = *pfad + " lacks Connect, Disconnect, Write or Read" + nicht;
    // The handle is set only so that BibliothekFreigeben closes it and clears all four pointers.
    Bibliothek_ = h;
    BibliothekFreigeben();
    return;
  }
  Bibliothek_ = h;
}

void TCustomUSBSerial::BibliothekFreigeben() {
  // A library route is closed before dlclose, because its Write and Read point into the library.
  if (UeberBibliothek()) Schliessen();
  if (Bibliothek_) dlclose(Bibliothek_);
  Bibliothek_ = nullptr;
  Connect_ = nullptr;
  Disconnect_ = nullptr;
  Write_ = nullptr;
  Read_ = nullptr;
}

void TCustomUSBSerial::GeraeteGeaendert() {
  if (USB_) {
    if (UeberBibliothek()) {
      // For a library route, a device change asks Connect again. A result of zero drops the route
      // without calling Disconnect and leaves Weg_ empty until the next Oeffnen.
      BibliothekWert_ = Connect_();
      if (BibliothekWert_ == 0) {
        Weg_.reset();
        Geraetepfad_.clear();
      }
    } else {
      // A USB route that has lost its device is closed, and a closed USB link tries to open again,
      // so replugging the device reconnects it.
      if (unplugged()) Schliessen();
      if (!IstOffen()) Oeffnen();
    }
  }
  // Called on every device change, whether the link is USB or not.
  if (OnDevNodesChanged) OnDevNodesChanged();
}

void TCustomUSBSerial::SetAutoPort(bool an) {
  if (an == AutoPort_) return;
  // Switching off only clears the flag; the current link stays open.
  if (!an) {
    AutoPort_ = false;
    return;
  }
  // A wait cursor is set only when a Qt application exists and no cursor is already set, and only
  // in that case is it reset afterwards.
  const bool eigenerCursor = QCoreApplication::instance() && !platform::ui::screenCursorSet();
  if (eigenerCursor) platform::ui::setScreenCursor(QCursor(Qt::WaitCursor));
  const std::string vorher = CommPort_;
  bool gefunden = false;
  // Tries COM0, which means USB, then COM1 to COM9, stopping at the first link that opens. It
  // writes CommPort_ and USB_ directly and calls Oeffnen for each.
  for (int n = 0; n <= 9 && !gefunden; ++n) {
    Schliessen();
    CommPort_ = "COM" + std::to_string(n);
    USB_ = n == 0;
    Oeffnen();
    gefunden = IstVerbunden();
  }
  // If nothing is found, the link stays closed and the previous port name and USB choice are
  // restored.
  if (!gefunden) {
    Schliessen();
    CommPort_ = vorher;
    USB_ = vorher == "COM0";
  }
  // Set last; from here on, SetCommPort and SetUSB are ignored.
  AutoPort_ = true;
  if (eigenerCursor) platform::ui::resetScreenCursor();
}

}  // namespace qubra
