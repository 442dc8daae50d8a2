/*
 * Opens a serial terminal and runs it without blocking: open() checks and locks the device,
 * configure() applies the requested settings and notes what the device refused, and two socket
 * notifiers then drive reading and writing. readReady() appends incoming bytes to received and
 * calls onReadyRead. write() queues into pending and flush() drains it, with the write notifier
 * enabled only while bytes wait. A read or write error, or a hang-up reported by poll, goes to
 * hangUp(), which disables both notifiers once and calls onHangUp. Callbacks may destroy the port,
 * so code that runs after them checks the shared alive flag first.
 */
#include "platform/serial/serialport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/serial/customrate.h"

namespace platform::serial {
namespace {

// Upper bound on pending. write() refuses the whole call rather than a part of it: 60 KiB waiting
// plus 5 KiB offered is 66560 bytes, above 65536, so nothing is queued.
constexpr std::size_t kMaxPendingWrite = 64 * 1024;
// Bytes kept for a reader that does not take them; older ones are dropped beyond this.
constexpr std::size_t kMaxReceived = 1024 * 1024;

// A function-local static, so the sink exists before any port logs whatever the order of static
// initialisation; an empty sink means the stderr fallback in logLine.
std::function<void(const std::string&)>& logSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void logLine(const std::string& line) {
  if (logSink())
    logSink()(line);
  else
    std::fprintf(stderr, "serial: %s\n", line.c_str());
}

struct Rate {
  int baud;
  speed_t constant;
};
// The rates that have a termios constant of their own; every other rate goes through
// setCustomRate.
constexpr Rate kRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};

// Linear search in which B0 means not found; configure turns a request for 0 into 9600 before
// asking, so B0 is never used here as a real rate.
speed_t rateConstant(int baud) {
  for (const Rate& r : kRates)
    if (r.baud == baud) return r.constant;
  return B0;
}

// configure passes only 5..8 after clamping; any other value falls to CS8.
tcflag_t sizeFlag(int bits) {
  switch (bits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

// Inverse of sizeFlag, used to read back what the device kept; an unexpected CSIZE pattern reads
// as 8.
int sizeBits(tcflag_t flags) {
  switch (flags & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

const char* parityName(Parity p) {
  switch (p) {
    case Parity::Odd:
      return "odd";
    case Parity::Even:
      return "even";
    case Parity::Mark:
      return "mark";
    case Parity::Space:
      return "space";
    case Parity::None:
      break;
  }
  return "none";
}

// Mark and space use CMSPAR: with it, PARODD selects a parity bit stuck at 1 and its absence a bit
// stuck at 0. The same bits are compared when configure reads the settings back.
tcflag_t parityFlags(Parity p) {
  switch (p) {
    case Parity::Odd:
      return PARENB | PARODD;
    case Parity::Even:
      return PARENB;
    case Parity::Mark:
      return PARENB | CMSPAR | PARODD;
    case Parity::Space:
      return PARENB | CMSPAR;
    case Parity::None:
      break;
  }
  return 0;
}

}  // namespace

// Owner 0 passes for any user; otherwise only an exact match does, so user 1000 is refused a
// terminal owned by 1001.
bool terminalOwnerAccepted(uid_t owner, uid_t user) { return owner == user || owner == 0; }

// Examples: "com3" with no variable and no setting gives /dev/ttyS2; "COM007" uses key COM7;
// "COM0", "COM1234", "COM1x" and a bare "COM" come back unchanged.
std::string resolvePortName(std::string_view name,
                            const std::function<std::string(const std::string&)>& setting) {
  const auto upper = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
  if (name.size() > 3 && upper(name[0]) == 'C' && upper(name[1]) == 'O' && upper(name[2]) == 'M') {
    const std::string_view digits = name.substr(3);
    // At most three digits, which keeps atoi far from overflow; a longer tail or a non-digit
    // leaves n at 0 and the name is returned as given.
    bool allDigits = digits.size() <= 3;
    for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
    const int n = allDigits ? std::atoi(std::string(digits).c_str()) : 0;
    if (n >= 1) {
      // The key is rebuilt from n, so "com007" and "COM7" look up the same variable and setting.
      const std::string key = "COM" + std::to_string(n);
      // A variable that is set but empty does not count and falls through to the setting.
      if (const char* env = std::getenv(("QUBRA_" + key).c_str()); env && *env) return env;
      if (setting) {
        std::string fromSetting = setting(key);
        if (!fromSetting.empty()) return fromSetting;
      }
      // COM numbering starts at 1 and device numbering at 0: COM1 maps to /dev/ttyS0.
      return "/dev/ttyS" + std::to_string(n - 1);
    }
  }
  return std::string(name);
}

void setLogSink(std::function<void(const std::string&)> sink) { logSink() = std::move(sink); }

// True only for rates listed in kRates; 0 and rates such as 250000 give false.
bool SerialPort::isStandardRate(int baudRate) { return rateConstant(baudRate) != B0; }

struct SerialPort::Impl {
  int fd = -1;
  // Set once by hangUp and reset only by open(); while it is set, write, flush and waitForInput do
  // nothing.
  bool hungUp = false;
  std::string path;
  PortSettings requested;
  // Cleared at each open; one entry for each approximation or refusal that configure finds.
  std::vector<std::string> notes;
  std::string error;
  // Bytes read but not yet taken by readAll; held to kMaxReceived by dropping the oldest.
  std::string received;
  // Bytes accepted by write() that the device has not taken yet.
  std::string pending;
  // Owned here but handed to deleteLater in close(), because close may run inside their own
  // activated signal.
  std::unique_ptr<QSocketNotifier> readNotifier;
  std::unique_ptr<QSocketNotifier> writeNotifier;
  // Cleared when the port goes; a callback may free the port, so nothing follows one unchecked.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // Keeps the text for notes() and logs it with the device path in front.
  void note(const std::string& text) {
    notes.push_back(text);
    logLine(path + ": " + text);
  }

  bool configure();
  void readReady(SerialPort& port);
  void flush(SerialPort& port);
  void hangUp(SerialPort& port);
};

// Starts from the device's current attributes, makes them raw and applies the request. Only a
// failing tcgetattr (no terminal) or tcsetattr sets error and returns false; a refused rate, size,
// parity, stop bit setting or modem line only adds a note.
bool SerialPort::Impl::configure() {
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    error = std::string("no serial device: ") + std::strerror(errno);
    return false;
  }
  cfmakeraw(&t);
  // Clears flow control and input parity checking that raw mode leaves partly in place, so that
  // only the request below decides them.
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  // CLOCAL ignores modem status so reads do not wait for carrier, CREAD enables the receiver, and
  // HUPCL lowers the modem lines on the last close.
  t.c_cflag |= CLOCAL | CREAD | HUPCL;
  // A size outside 5..8 becomes 8 with a note: 9 gives CS8.
  const int bits = requested.dataBits >= 5 && requested.dataBits <= 8 ? requested.dataBits : 8;
  if (bits != requested.dataBits)
    note("data bits " + std::to_string(requested.dataBits) + " unknown, 8 used");
  t.c_cflag |= sizeFlag(bits);
  const tcflag_t parity = parityFlags(requested.parity);
  t.c_cflag |= parity;
  // Input parity checking is on only when a parity bit is sent.
  if (parity != 0) t.c_iflag |= INPCK;
  // Both Two and OneAndHalf set CSTOPB; termios has no setting for 1.5.
  if (requested.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
  if (requested.stopBits == StopBits::OneAndHalf) note("1.5 stop bits set as 2");
  // With both at 0, read returns at once with whatever is buffered, possibly nothing, which the
  // drain loop in readReady relies on.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;

  int baud = requested.baudRate;
  if (baud == 0) {
    note("no rate given, 9600 used");
    baud = 9600;
  }
  // A rate with a constant is set here through termios. Any other rate is applied by setCustomRate
  // after tcsetattr, so that tcsetattr cannot replace it.
  const speed_t constant = rateConstant(baud);
  if (constant != B0) {
    cfsetispeed(&t, constant);
    cfsetospeed(&t, constant);
  }
  // Stale bytes go before the new settings take effect, not after: a peer that waits for them
  // may already be sending.
  tcflush(fd, TCIOFLUSH);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    error = std::string("settings refused: ") + std::strerror(errno);
    return false;
  }
  // A refused custom rate only adds a note; the port stays open at the speed it had before.
  if (constant == B0 && !setCustomRate(fd, baud))
    note("rate " + std::to_string(baud) + " refused by the device");

  // What the device really took.
  termios now{};
  // Reads the attributes back and compares each one with the request; a pseudo-terminal keeps CS8
  // without parity, so its notes come from here.
  if (tcgetattr(fd, &now) == 0) {
    if (sizeBits(now.c_cflag) != bits)
      note("data bits " + std::to_string(bits) + " refused, device keeps " +
           std::to_string(sizeBits(now.c_cflag)));
    if ((now.c_cflag & (PARENB | PARODD | CMSPAR)) != parity)
      note(std::string("parity ") + parityName(requested.parity) + " refused");
    // Compares whether CSTOPB is set with whether more than one stop bit was asked for.
    if (((now.c_cflag & CSTOPB) != 0) != (requested.stopBits != StopBits::One))
      note("stop bits refused");
  }

  // Raises or lowers one modem line; a failure such as a pseudo-terminal without modem lines is a
  // note, not an error.
  const auto modemLine = [&](int line, bool on, const char* name) {
    int bitsArg = line;
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bitsArg) != 0)
      note(std::string(name) + (on ? " on" : " off") + " refused: " + std::strerror(errno));
  };
  modemLine(TIOCM_DTR, requested.dtr, "DTR");
  modemLine(TIOCM_RTS, requested.rts, "RTS");
  return true;
}

// Reads until the device would block, because one 4096-byte read may not empty it and the notifier
// signals readiness only. NUL bytes are skipped one by one when discardNul is set.
void SerialPort::Impl::readReady(SerialPort& port) {
  char buf[4096];
  bool got = false;
  bool ended = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i)
        if (buf[i] != '\0' || !requested.discardNul) received.push_back(buf[i]);
      got = true;
      continue;
    }
    // An interrupted read is simply retried.
    if (n < 0 && errno == EINTR) continue;
    // Nothing more to read for now; the notifier calls again when bytes arrive.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n == 0) {
      // A terminal without a minimum count reads 0 when it is empty; only a hang-up flagged
      // by poll ends it.
      pollfd p{fd, POLLIN, 0};
      // Only when nothing arrived in this pass: bytes that came before the end are delivered
      // first, and the still readable descriptor brings the hang-up on the next call.
      ended = !got && poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
      break;
    }
    // An error: EIO once the other side of a pseudo-terminal closed, or the device went away.
    ended = true;
    break;
  }
  // Keeps the newest kMaxReceived bytes: at 1 MiB plus 10 bytes the first 10 are erased.
  if (received.size() > kMaxReceived) received.erase(0, received.size() - kMaxReceived);
  // Copied before onReadyRead, which may destroy the port; hangUp runs only if the destructor has
  // not cleared the flag.
  const std::shared_ptr<bool> guard = alive;
  if (got && port.onReadyRead) port.onReadyRead();
  if (ended && *guard) hangUp(port);
}

// Only the first call acts: it disables both notifiers, drops unsent bytes and calls onHangUp;
// later calls from the read or write path return at once. received is kept, so bytes read before
// the hang-up can still be taken.
void SerialPort::Impl::hangUp(SerialPort& port) {
  if (hungUp) return;
  hungUp = true;
  // Off at once: a hung-up descriptor stays readable and would spin the event loop.
  if (readNotifier) readNotifier->setEnabled(false);
  if (writeNotifier) writeNotifier->setEnabled(false);
  pending.clear();
  logLine(path + ": device hung up");
  if (port.onHangUp) port.onHangUp();
}

// Writes pending until it is empty or the device would block; a partial write erases only what was
// taken, so 100 queued and 40 accepted leave 60 for the next try. Any other result, a return of 0
// included, ends in hangUp.
void SerialPort::Impl::flush(SerialPort& port) {
  while (!pending.empty() && fd >= 0 && !hungUp) {
    const ssize_t n = ::write(fd, pending.data(), pending.size());
    if (n > 0) {
      pending.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    hangUp(port);
    return;
  }
  // On only while bytes wait; an idle terminal is always writable and would wake the event loop
  // without end.
  if (writeNotifier) writeNotifier->setEnabled(!pending.empty() && !hungUp);
}

SerialPort::SerialPort() : d_(std::make_unique<Impl>()) {}

// Cleared before close, so a readReady or waitForInput running beneath a callback that deletes the
// port stops touching it.
SerialPort::~SerialPort() {
  *d_->alive = false;
  close();
}

// Closes any previous device and resets the state first, so a failed open leaves the port closed
// with error() set. The checks run in order (open, isatty, owner, flock), and each failure closes
// the descriptor it opened.
bool SerialPort::open(const std::string& devicePath, const PortSettings& settings) {
  close();
  d_->path = devicePath;
  d_->requested = settings;
  d_->notes.clear();
  d_->error.clear();
  d_->hungUp = false;
  // O_NOCTTY keeps the device from becoming the controlling terminal; O_NONBLOCK makes open not
  // wait for carrier and makes reads and writes return EAGAIN instead of blocking.
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    d_->error = devicePath + ": " + std::strerror(errno);
    return false;
  }
  if (!isatty(fd)) {
    d_->error = devicePath + ": no serial device";
    ::close(fd);
    return false;
  }
  // Checked on the terminal that was opened, so a link swapped meanwhile changes nothing.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !terminalOwnerAccepted(st.st_uid, ::geteuid())) {
    d_->error = devicePath + ": terminal of another user";
    ::close(fd);
    return false;
  }
  // A non-blocking exclusive flock: a second open of the same device, in this process or another,
  // fails with "in use".
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    d_->error = devicePath + ": in use";
    ::close(fd);
    return false;
  }
  // Also puts the terminal in exclusive mode against further opens.
  ioctl(fd, TIOCEXCL);
  d_->fd = fd;
  // On failure configure's message gets the path in front, and close() gives back the descriptor,
  // the lock and the exclusive mode.
  if (!d_->configure()) {
    d_->error = devicePath + ": " + d_->error;
    close();
    return false;
  }
  // Made only after configure succeeded; the lambdas capture this, so close() disconnects them
  // before the port can go.
  d_->readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(d_->readNotifier.get(), &QSocketNotifier::activated,
                   [this] { d_->readReady(*this); });
  d_->writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  // Starts off; flush enables it when a write leaves bytes queued.
  d_->writeNotifier->setEnabled(false);
  QObject::connect(d_->writeNotifier.get(), &QSocketNotifier::activated,
                   [this] { d_->flush(*this); });
  return true;
}

void SerialPort::close() {
  // The notifiers may be emitting right now (a handler closing its port): they go later.
  for (auto* n : {&d_->readNotifier, &d_->writeNotifier}) {
    if (!*n) continue;
    (*n)->setEnabled(false);
    (*n)->disconnect();
    // release empties the unique_ptr at once, so a later open makes new notifiers while the old
    // ones wait for deleteLater.
    n->release()->deleteLater();
  }
  if (d_->fd >= 0) {
    // Ends the exclusive mode set in open before the descriptor closes.
    ioctl(d_->fd, TIOCNXCL);
    ::close(d_->fd);  // also gives the lock back
    d_->fd = -1;
  }
  // Unsent and untaken bytes are dropped; notes, error, path and hungUp stay readable until the
  // next open.
  d_->pending.clear();
  d_->received.clear();
}

bool SerialPort::isOpen() const { return d_->fd >= 0; }
bool SerialPort::hungUp() const { return d_->hungUp; }
const std::string& SerialPort::devicePath() const { return d_->path; }
const PortSettings& SerialPort::requested() const { return d_->requested; }
const std::vector<std::string>& SerialPort::notes() const { return d_->notes; }
const std::string& SerialPort::error() const { return d_->error; }

// All or nothing: a call that would pass kMaxPendingWrite queues nothing. Accepted bytes are
// flushed at once, and true means queued, not sent; a hang-up met during that flush still returns
// true.
bool SerialPort::write(std::string_view bytes) {
  if (d_->fd < 0 || d_->hungUp) return false;
  if (d_->pending.size() + bytes.size() > kMaxPendingWrite) return false;
  d_->pending.append(bytes);
  d_->flush(*this);
  return true;
}

std::string SerialPort::readAll() {
  std::string out;
  // The swap hands over the buffer without copying it and leaves received empty.
  out.swap(d_->received);
  return out;
}

void SerialPort::discardInput() {
  // Drops the kernel's input queue as well as bytes already read; with the port closed only
  // received is cleared.
  if (d_->fd >= 0) tcflush(d_->fd, TCIFLUSH);
  d_->received.clear();
}

// Returns at once when bytes are already buffered. Otherwise polls the descriptor itself for up to
// ms milliseconds, and a negative ms polls without waiting. An interrupted poll restarts the full
// wait.
bool SerialPort::waitForInput(int ms) {
  if (!d_->received.empty()) return true;
  if (d_->fd < 0 || d_->hungUp) return false;
  pollfd p{d_->fd, POLLIN, 0};
  int n;
  while ((n = poll(&p, 1, ms < 0 ? 0 : ms)) < 0 && errno == EINTR) {
  }
  // Takes the bytes as the notifier would (a hang-up shows here too); its callbacks may free
  // the port.
  const std::shared_ptr<bool> guard = d_->alive;
  // Ready input or a hang-up is handled by readReady exactly as the notifier would, so callbacks
  // fire from here as well.
  if (n > 0) d_->readReady(*this);
  // guard is read first: if a callback destroyed the port, d_ must not be touched.
  return *guard && !d_->received.empty();
}

}  // namespace platform::serial
