// cassysim --socket <path> [--product <id>] [--release <bcd hex>] [--module <pos>:<id>]...
//          [--analog <pos>:<A|B>:<raw>,<raw>...]... [--counter <pos>:<A|B>:<step>]...
// Plays a CASSY-S interface with modules at positions 1 to 8 (ids as the device reports them:
// 1 Sensor-CASSY, 2, 7, ..., 128-255 an error id). Prints the path of a new pseudo-terminal as
// the first line of standard output (the serial face) and listens on the Unix socket <path> for
// the test shims, each of which names its role in its first packet:
//   hid-enum  answers "<vendor> <product> <release>" or "none" while unplugged (HID shim)
//   hid       then output reports (report id 0 and 8 bytes) in, input reports (8 bytes) out
//   dll       answers the product id (0 while unplugged), then bytes both ways (library shim)
//   ctl       one answer per request line:
//     fault <command> <kind> [n]  the next frame with that command byte gets the fault: silent,
//                                 cut n (only n bytes), pause n (n bytes, the rest at release),
//                                 status0, noend (stream without 0x20), flood n (n stream bytes
//                                 without end), unplug n (n bytes, then unplugged), hidcount n
//                                 (one HID report that counts 7 but carries n bytes)
//     unplug | replug | release   USB faces closed and refused / accepted again / held bytes
//     stray <hex>                 bytes sent unasked to the face of the last frame
//     quiet                       "1" when every frame received is answered and every byte
//                                 sent was taken by the link
//     frames                      the frames since the last asking, one line each:
//                                 <position> <command> <parameters hex> <raw hex>
//     values <pos> <A|B>          the values of the last recorder stream sent, and its items
// Ends when its last control connection closes, or after 120 seconds.
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cassysim/cassykern.h"

namespace {

using cassysim::Core;
using cassysim::Frame;
using cassysim::FrameParser;
using Bytes = std::vector<std::uint8_t>;

enum class Kind { Pending, Pty, Hid, Dll, Control };

struct Face {
  int fd = -1;
  Kind kind = Kind::Pending;
  FrameParser parser;
  std::deque<std::string> out;  // packets (sockets) or chunks (terminal) not yet sent
  Bytes held;                   // a paused answer's rest
};

struct Fault {
  int command = 0;
  std::string kind;
  std::size_t n = 0;
};

struct Sim {
  Core core;
  int product = 4096;
  int release = 0x0123;
  bool plugged = true;
  int listenFd = -1;
  int ptyHold = -1;
  bool hadControl = false;
  std::vector<std::unique_ptr<Face>> faces;
  std::deque<Fault> faults;
  Face* lastFace = nullptr;

  void flush(Face& f) {
    while (!f.out.empty() && f.fd >= 0) {
      const std::string& s = f.out.front();
      const ssize_t n = f.kind == Kind::Pty
                            ? ::write(f.fd, s.data(), s.size())
                            : ::send(f.fd, s.data(), s.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return;  // full: the rest goes when it can
      if (static_cast<std::size_t>(n) < s.size() && f.kind == Kind::Pty) {
        f.out.front().erase(0, static_cast<std::size_t>(n));
        return;
      }
      f.out.pop_front();
    }
  }

  void packet(Face& f, const std::string& s) {
    f.out.push_back(s);
    flush(f);
  }

  // Answer bytes as the face carries them.
  void send(Face& f, const Bytes& b, std::size_t hidCount = 0) {
    if (b.empty()) return;
    if (f.kind == Kind::Hid) {
      if (hidCount > 0) {
        std::string r(1, '\7');
        r.append(b.begin(), b.begin() + std::min(hidCount, b.size()));
        packet(f, r);
        return;
      }
      for (std::size_t pos = 0; pos < b.size();) {
        std::string r(8, '\0');
        const std::size_t rest = b.size() - pos;
        if (rest >= 8 && b[pos] >= 8) {
          r.assign(b.begin() + pos, b.begin() + pos + 8);
          pos += 8;
        } else {
          const std::size_t n = std::min<std::size_t>(rest, 7);
          r[0] = static_cast<char>(n);
          for (std::size_t i = 0; i < n; ++i) r[1 + i] = static_cast<char>(b[pos + i]);
          pos += n;
        }
        packet(f, r);
      }
      return;
    }
    packet(f, std::string(b.begin(), b.end()));
  }

  void close(Face& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    if (lastFace == &f) lastFace = nullptr;
  }

  void unplug(Face* from) {
    plugged = false;
    for (auto& f : faces)
      if (f->kind == Kind::Hid || f->kind == Kind::Dll) close(*f);
    // A terminal cannot come back under its name: only a fault on it pulls it.
    if (from && from->kind == Kind::Pty) {
      close(*from);
      if (ptyHold >= 0) ::close(ptyHold);
      ptyHold = -1;
    }
  }

  void frame(Face& f, const Frame& fr) {
    Bytes a = core.answer(fr);
    lastFace = &f;
    Fault fault;
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (it->command != fr.command) continue;
      fault = *it;
      faults.erase(it);
      break;
    }
    const std::string& k = fault.kind;
    if (k == "silent") return;
    if (k == "cut" && a.size() > fault.n) a.resize(fault.n);
    if (k == "status0") {
      if (a.empty()) a.push_back(0);
      a[0] = 0;
    }
    if (k == "noend" && !a.empty() && a.back() == 0x20) a.pop_back();
    if (k == "flood" && a.size() >= 2) {
      a.resize(2);
      a.insert(a.end(), fault.n, 0x81);
    }
    if (k == "pause" && a.size() > fault.n) {
      f.held.assign(a.begin() + static_cast<std::ptrdiff_t>(fault.n), a.end());
      a.resize(fault.n);
    }
    if (k == "hidcount") {
      send(f, a, std::max<std::size_t>(fault.n, 1));
      return;
    }
    if (k == "unplug") {
      if (a.size() > fault.n) a.resize(fault.n);
      send(f, a);
      unplug(&f);
      return;
    }
    send(f, a);
  }

  void data(Face& f, const std::uint8_t* p, std::size_t n) {
    if (f.kind == Kind::Hid) {
      // An output report: id, then 8 bytes or a count and up to 7.
      if (n < 2) return;
      if (p[1] < 8)
        n = std::min<std::size_t>(p[1], n - 2), p += 2;
      else
        n = std::min<std::size_t>(8, n - 1), p += 1;
    }
    for (const Frame& fr : f.parser.feed(p, n)) {
      frame(f, fr);
      if (f.fd < 0) return;
    }
  }

  bool quiet() {
    for (auto& f : faces) {
      if (f->fd < 0 || f->kind == Kind::Control || f->kind == Kind::Pending) continue;
      int waiting = 0;
      if (ioctl(f->fd, FIONREAD, &waiting) == 0 && waiting > 0) return false;
      if (!f->out.empty()) return false;
      // Sent, but not yet taken by the other side: the shim's socket still holds it.
      if (f->kind != Kind::Pty && ioctl(f->fd, SIOCOUTQ, &waiting) == 0 && waiting > 0)
        return false;
    }
    // The terminal's input not yet read by the link.
    int unread = 0;
    if (ptyHold >= 0 && ioctl(ptyHold, FIONREAD, &unread) == 0 && unread > 0) return false;
    return true;
  }

  std::string control(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "fault") {
      Fault fault;
      in >> fault.command >> fault.kind;
      in >> fault.n;
      faults.push_back(fault);
      return "ok";
    }
    if (word == "unplug") {
      unplug(nullptr);
      return "ok";
    }
    if (word == "replug") {
      plugged = true;
      return "ok";
    }
    if (word == "release" || word == "stray") {
      Bytes b;
      if (word == "stray") {
        std::string hex;
        in >> hex;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
          b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
      }
      if (!lastFace) return "no face";
      if (word == "release") b.swap(lastFace->held);
      send(*lastFace, b);
      return "ok";
    }
    if (word == "quiet") return quiet() ? "1" : "0";
    if (word == "frames") {
      std::string s;
      for (const std::string& l : core.frames) s += l + "\n";
      core.frames.clear();
      return s;
    }
    if (word == "values") {
      int pos = 0;
      std::string input;
      in >> pos >> input;
      if (pos < 1 || pos > 8) return "";
      std::string s;
      for (std::int16_t v : core.lastStream[pos][input == "B"]) s += std::to_string(v) + ",";
      return s + " " + std::to_string(core.lastKinds[0]) + " " + std::to_string(core.lastKinds[1]) +
             " " + std::to_string(core.lastKinds[2]);
    }
    return "unknown";
  }

  void role(Face& f, const std::string& first) {
    if (first == "ctl") {
      f.kind = Kind::Control;
      hadControl = true;
      packet(f, "ok");
    } else if (first == "hid-enum") {
      packet(f, plugged ? std::to_string(0x0F11) + " " + std::to_string(product) + " " +
                              std::to_string(release)
                        : "none");
      close(f);
    } else if (first == "hid" && plugged) {
      f.kind = Kind::Hid;
      packet(f, "ok");
    } else if (first == "dll" && plugged) {
      f.kind = Kind::Dll;
      packet(f, std::to_string(product));
    } else {
      packet(f, first == "dll" ? "0" : "no");
      close(f);
    }
  }

  void readable(Face& f) {
    std::uint8_t buf[65536];
    const ssize_t n = f.kind == Kind::Pty ? ::read(f.fd, buf, sizeof buf)
                                          : ::recv(f.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      close(f);
      return;
    }
    const auto size = static_cast<std::size_t>(n);
    if (f.kind == Kind::Pending) {
      role(f, std::string(reinterpret_cast<char*>(buf), size));
    } else if (f.kind == Kind::Control) {
      packet(f, control(std::string(reinterpret_cast<char*>(buf), size)));
    } else {
      data(f, buf, size);
    }
  }
};

bool parseTarget(const std::string& s, int& pos, int& input, std::string& rest) {
  // <pos>:<A|B>:<rest>
  if (s.size() < 5 || s[1] != ':' || s[3] != ':') return false;
  pos = s[0] - '0';
  input = s[2] == 'B';
  rest = s.substr(4);
  return pos >= 1 && pos <= 8;
}

int usage() {
  std::fprintf(stderr,
               "usage: cassysim --socket <path> [--product <id>] [--release <bcd hex>] "
               "[--module <pos>:<id>]... [--analog <pos>:<A|B>:<raw>,...]... "
               "[--counter <pos>:<A|B>:<step>]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  Sim sim;
  std::string socketPath;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    int pos = 0, input = 0;
    std::string rest;
    if (key == "--socket") {
      socketPath = value;
    } else if (key == "--product") {
      sim.product = std::atoi(value.c_str());
    } else if (key == "--release") {
      sim.release = static_cast<int>(std::strtol(value.c_str(), nullptr, 16));
    } else if (key == "--module" && value.size() > 2 && value[1] == ':') {
      pos = value[0] - '0';
      if (pos < 1 || pos > 8) return usage();
      sim.core.modules[pos].id = std::atoi(value.c_str() + 2);
    } else if (key == "--analog" && parseTarget(value, pos, input, rest)) {
      std::istringstream in(rest);
      for (std::string v; std::getline(in, v, ',');)
        sim.core.modules[pos].analog[input].push_back(static_cast<std::int16_t>(std::stoi(v)));
    } else if (key == "--counter" && parseTarget(value, pos, input, rest)) {
      sim.core.modules[pos].counterStep[input] = std::atoi(rest.c_str());
    } else {
      return usage();
    }
  }
  if (socketPath.empty() || socketPath.size() >= sizeof(sockaddr_un::sun_path)) return usage();

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  // Held open here too, so that the link may close and reopen the terminal; raw from the start,
  // so that nothing is echoed before the link sets it up.
  sim.ptyHold = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios t{};
  if (sim.ptyHold >= 0 && tcgetattr(sim.ptyHold, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(sim.ptyHold, TCSANOW, &t);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  auto pty = std::make_unique<Face>();
  pty->fd = master;
  pty->kind = Kind::Pty;
  sim.faces.push_back(std::move(pty));

  sim.listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, socketPath.c_str());
  ::unlink(socketPath.c_str());
  if (sim.listenFd < 0 ||
      bind(sim.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(sim.listenFd, 16) != 0)
    return 1;

  std::printf("%s\n", ptsname(master));
  std::fflush(stdout);

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < end) {
    std::vector<pollfd> fds{{sim.listenFd, POLLIN, 0}};
    std::vector<Face*> owners{nullptr};
    for (auto& f : sim.faces) {
      if (f->fd < 0) continue;
      fds.push_back({f->fd, static_cast<short>(POLLIN | (f->out.empty() ? 0 : POLLOUT)), 0});
      owners.push_back(f.get());
    }
    if (poll(fds.data(), fds.size(), 200) < 0) continue;
    if (fds[0].revents & POLLIN) {
      const int c = accept4(sim.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) {
        auto f = std::make_unique<Face>();
        f->fd = c;
        sim.faces.push_back(std::move(f));
      }
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      Face& f = *owners[i];
      if (f.fd < 0) continue;
      if (fds[i].revents & POLLOUT) sim.flush(f);
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) sim.readable(f);
    }
    // Faces closed for good go; the terminal stays while it is held.
    for (auto it = sim.faces.begin(); it != sim.faces.end();) {
      if ((*it)->fd < 0 && sim.lastFace != it->get())
        it = sim.faces.erase(it);
      else
        ++it;
    }
    bool control = false;
    for (auto& f : sim.faces) control = control || f->kind == Kind::Control;
    if (sim.hadControl && !control) break;
  }
  ::unlink(socketPath.c_str());
  return 0;
}
