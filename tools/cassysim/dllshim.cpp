// "CASSY.DLL" for the tests: the driver library's four functions (C signatures of ours) over the
// CASSY-S simulator whose socket $CASSYSIM_DLL names; without it no device is connected.
//   int Connect(void)                        the product id when a device is there, else 0
//   void Disconnect(void)
//   int Write(const unsigned char*, int)     non-zero when the bytes went
//   int Read(unsigned char*, int max)        the bytes there now (never waits)
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "tools/cassysim/shimsocket.h"

namespace {
std::mutex lock;
int fd = -1;
std::string pending;

void drop() {
  if (fd >= 0) close(fd);
  fd = -1;
  pending.clear();
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int Connect(void) {
  std::lock_guard<std::mutex> g(lock);
  drop();
  std::string reply;
  fd = cassysim::connectAs(getenv("CASSYSIM_DLL"), "dll", reply);
  const int product = fd >= 0 ? std::atoi(reply.c_str()) : 0;
  if (product == 0) drop();
  return product;
}

__attribute__((visibility("default"))) void Disconnect(void) {
  std::lock_guard<std::mutex> g(lock);
  drop();
}

__attribute__((visibility("default"))) int Write(const unsigned char* bytes, int count) {
  std::lock_guard<std::mutex> g(lock);
  if (fd < 0 || count < 0) return 0;
  if (send(fd, bytes, static_cast<size_t>(count), MSG_NOSIGNAL) != count) {
    drop();
    return 0;
  }
  return 1;
}

__attribute__((visibility("default"))) int Read(unsigned char* buffer, int max) {
  std::lock_guard<std::mutex> g(lock);
  if (fd < 0 || max <= 0) return 0;
  if (pending.empty()) {
    static char buf[1 << 17];
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) {
      drop();
      return 0;
    }
    if (n > 0) pending.assign(buf, static_cast<size_t>(n));
  }
  const size_t n = std::min(pending.size(), static_cast<size_t>(max));
  std::memcpy(buffer, pending.data(), n);
  pending.erase(0, n);
  return static_cast<int>(n);
}

}  // extern "C"
