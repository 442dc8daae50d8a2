// Serial ports over termios: non-blocking, received bytes announced on the GUI thread by a
// socket notifier, writes that never block (queued and sent as the device takes them).
//
// A port is opened exclusively (flock, which also holds against root; TIOCEXCL alone does not):
// a second open of the same device fails. The settings asked for are recorded as asked; what the
// device could not take (a pseudo-terminal keeps 8 data bits without parity and has no modem
// lines) and the approximations made (1.5 stop bits as 2, no rate as 9600) are noted and logged.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

struct PortSettings {
  int baudRate = 9600;  // 0: no rate given, the port runs at 9600
  int dataBits = 8;     // 5..8
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;
  bool dtr = true;
  bool rts = true;
  bool discardNul = false;  // received NUL bytes are dropped
};

// The device path of a port name. "COM" + n (n from 1, without case): $QUBRA_COMn, else
// `setting("COMn")` when that is not empty, else /dev/ttyS(n-1). Any other name is a path.
std::string resolvePortName(std::string_view name,
                            const std::function<std::string(const std::string&)>& setting = {});

// A terminal is used only when it belongs to the user or to root (real ports do): another
// user's pseudo-terminal behind a port name would let that user feed readings.
bool terminalOwnerAccepted(uid_t owner, uid_t user);

// Where notes about ports go; by default standard error. Empty: the default.
void setLogSink(std::function<void(const std::string&)> sink);

class SerialPort {
 public:
  SerialPort();
  ~SerialPort();  // closes
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device with the settings; false with error() when it cannot be opened, is in use,
  // is no terminal or is a terminal of another user. Needs a Qt application on the calling (GUI)
  // thread.
  bool open(const std::string& devicePath, const PortSettings& settings);
  void close();
  bool isOpen() const;
  // True once the device hung up (the other side closed); no further events come then.
  bool hungUp() const;

  const std::string& devicePath() const;
  const PortSettings& requested() const;
  // What the device could not take, one line each (also logged).
  const std::vector<std::string>& notes() const;
  const std::string& error() const;

  // Queues the bytes and sends what the device takes now. False (nothing queued) when the port
  // is closed or hung up, or more than 64 KiB are still waiting.
  bool write(std::string_view bytes);
  // Takes the received bytes out.
  std::string readAll();

  // For protocols that wait for their answer inside a request, outside the event loop:
  // drops every byte received so far (also what the device still holds), and waits up to `ms`
  // for bytes, polling the device itself. True when received bytes are there to take.
  void discardInput();
  bool waitForInput(int ms);

  // Called on the GUI thread when bytes arrived, and once when the device hung up.
  std::function<void()> onReadyRead;
  std::function<void()> onHangUp;

  // The rates the port knows by a constant of its own; the others are set by termios2.
  static bool isStandardRate(int baudRate);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform::serial
