// The shims' way to the simulator: a packet connection to its socket that names its role first.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace cassysim {

// Connects to the socket, sends the role and waits (at most 5 s) for the simulator's first
// answer. -1 when it is not there.
inline int connectAs(const char* socketPath, const char* role, std::string& reply) {
  if (!socketPath || std::strlen(socketPath) >= sizeof(sockaddr_un::sun_path)) return -1;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, socketPath);
  char buf[256];
  pollfd p{fd, POLLIN, 0};
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      send(fd, role, std::strlen(role), MSG_NOSIGNAL) < 0 || poll(&p, 1, 5000) <= 0) {
    close(fd);
    return -1;
  }
  const ssize_t n = recv(fd, buf, sizeof buf, 0);
  if (n <= 0) {
    close(fd);
    return -1;
  }
  reply.assign(buf, static_cast<std::size_t>(n));
  return fd;
}

}  // namespace cassysim
