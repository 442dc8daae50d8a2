// A misbehaving peer on the raw socket: rawpeer <socket> flood <window> | rawpeer <socket> silent
// <n> | rawpeer <socket> idle <n> <window>
//   flood:  sends SendMessage frames to <window> and never reads the replies; ends with 0 once
//           disconnected.
//   silent: opens <n> connections and never speaks; sets the event "rawpeer-connected" when
//           all are made and ends with 0 once every one of them was closed by the receiver.
//   idle:   opens <n> connections, sends one SendMessage to <window> on each and reads its
//           answer, then stays idle; sets "rawpeer-connected" then. On the event "rawpeer-more"
//           it opens one more connection and sends one more SendMessage; ends with 0 once that
//           was answered and every idle connection was closed by the receiver.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/messages/namedevent.h"
#include "platform/messages/wire.h"

namespace {

int connectTo(const char* path) {
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  return fd;
}

int flood(const char* path, std::uint32_t window) {
  const int fd = connectTo(path);
  if (fd < 0) return 3;
  platform::messages::detail::Frame f;
  f.kind = platform::messages::detail::kSend;
  f.hwnd = window;
  f.message = 0x0400;
  for (std::uint32_t seq = 1;; ++seq) {
    f.seq = seq;
    if (::send(fd, &f, sizeof f, MSG_NOSIGNAL) < 0) return errno == EINTR ? 4 : 0;
  }
}

// Ends with 0 once every descriptor was closed by the other side.
int waitUntilClosed(std::vector<pollfd>& fds) {
  int open = static_cast<int>(fds.size());
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return 4;
    for (pollfd& p : fds) {
      if (p.fd < 0 || p.revents == 0) continue;
      char buf[64];
      if (::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT) == 0) {
        ::close(p.fd);
        p.fd = -1;
        --open;
      }
    }
  }
  return 0;
}

int silent(const char* path, int n) {
  std::vector<pollfd> fds;
  for (int i = 0; i < n; ++i) {
    const int fd = connectTo(path);
    if (fd < 0) return 3;
    fds.push_back(pollfd{fd, POLLIN, 0});
  }
  auto ev = platform::messages::NamedEvent::create("rawpeer-connected", true, false);
  if (!ev || !ev->set()) return 5;
  return waitUntilClosed(fds);
}

// Sends one SendMessage on `fd` and waits for its answer; false when none comes.
bool ask(int fd, std::uint32_t window, std::uint32_t seq) {
  platform::messages::detail::Frame f;
  f.kind = platform::messages::detail::kSend;
  f.hwnd = window;
  f.message = 0x0400;
  f.seq = seq;
  if (::send(fd, &f, sizeof f, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof f)) return false;
  platform::messages::detail::Frame reply;
  for (;;) {
    const ssize_t n = ::recv(fd, &reply, sizeof reply, 0);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(sizeof reply) &&
           reply.kind == platform::messages::detail::kReply && reply.seq == seq;
  }
}

int idle(const char* path, int n, std::uint32_t window) {
  std::vector<pollfd> fds;
  for (int i = 0; i < n; ++i) {
    const int fd = connectTo(path);
    if (fd < 0 || !ask(fd, window, static_cast<std::uint32_t>(i + 1))) return 3;
    fds.push_back(pollfd{fd, POLLIN, 0});
  }
  auto connected = platform::messages::NamedEvent::create("rawpeer-connected", true, false);
  auto more = platform::messages::NamedEvent::create("rawpeer-more", true, false);
  if (!connected || !more || !connected->set()) return 5;
  if (more->wait(-1) != platform::messages::WaitResult::Signalled) return 5;
  const int extra = connectTo(path);
  if (extra < 0 || !ask(extra, window, 1000)) return 6;
  return waitUntilClosed(fds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string mode = argv[2];
  if (mode == "flood")
    return flood(argv[1], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 0)));
  if (mode == "silent") return silent(argv[1], std::atoi(argv[3]));
  if (mode == "idle" && argc >= 5)
    return idle(argv[1], std::atoi(argv[3]),
                static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 0)));
  return 2;
}
