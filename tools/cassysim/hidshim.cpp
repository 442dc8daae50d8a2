// libhidapi-hidraw.so.0 for the tests: the hidapi functions that platform/hid binds, over the
// CASSY-S simulator whose socket $CASSYSIM_HID names (no device without it). A report read
// returns the 8 bytes without report id, as hidraw does; a device the simulator dropped fails
// every read. cassysim_hid_reads_after_failure() counts the reads made on a device after one of
// its reads failed (a reader that does not end spins there).
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/hid/hiddeviceinfo.h"
#include "tools/cassysim/shimsocket.h"

extern "C" {

using hid_device_info = platform::hid::DeviceInfoEntry;

// Once a read fails, failed stays set and every later read or write on this device returns -1.
struct hid_device {
  int fd;
  std::atomic<bool> failed;
};

namespace {
// Shared by all devices and never reset.
std::atomic<int> readsAfterFailure{0};
std::atomic<int> openDevices{0};
// Paths from hid_enumerate are this prefix followed by the socket path; hid_open_path accepts only
// those.
constexpr const char* kPrefix = "cassysim:";
}  // namespace

__attribute__((visibility("default"))) int hid_init(void) { return 0; }
__attribute__((visibility("default"))) int hid_exit(void) { return 0; }

// Each call opens a fresh hid-enum connection and closes it after the reply. A reply of "none", or
// any reply without three numbers, yields no device. A vendor or product of 0 matches anything,
// and at most one entry is returned.
__attribute__((visibility("default"))) hid_device_info* hid_enumerate(unsigned short vendor,
                                                                      unsigned short product) {
  const char* socketPath = getenv("CASSYSIM_HID");
  std::string reply;
  const int fd = cassysim::connectAs(socketPath, "hid-enum", reply);
  if (fd < 0) return nullptr;
  close(fd);
  unsigned v = 0, p = 0, r = 0;
  if (std::sscanf(reply.c_str(), "%u %u %u", &v, &p, &r) != 3) return nullptr;
  if ((vendor != 0 && vendor != v) || (product != 0 && product != p)) return nullptr;
  // calloc zeroes next and the unset fields, so the list ends after this one entry.
  auto* info = static_cast<hid_device_info*>(calloc(1, sizeof(hid_device_info)));
  info->path = strdup((std::string(kPrefix) + socketPath).c_str());
  info->vendor_id = static_cast<unsigned short>(v);
  info->product_id = static_cast<unsigned short>(p);
  info->release_number = static_cast<unsigned short>(r);
  return info;
}

__attribute__((visibility("default"))) void hid_free_enumeration(hid_device_info* list) {
  while (list) {
    hid_device_info* next = list->next;
    free(list->path);
    free(list);
    list = next;
  }
}

__attribute__((visibility("default"))) hid_device* hid_open_path(const char* path) {
  if (!path || std::strncmp(path, kPrefix, std::strlen(kPrefix)) != 0) return nullptr;
  std::string reply;
  const int fd = cassysim::connectAs(path + std::strlen(kPrefix), "hid", reply);
  if (fd < 0) return nullptr;
  // Any reply other than "ok", such as "no" while unplugged, closes the socket and gives no
  // device.
  if (reply != "ok") {
    close(fd);
    return nullptr;
  }
  ++openDevices;
  return new hid_device{fd, {false}};
}

__attribute__((visibility("default"))) int hid_write(hid_device* d, const unsigned char* data,
                                                     size_t length) {
  if (d->failed) return -1;
  // Each send is one packet, which the simulator reads as report id and data.
  const ssize_t n = send(d->fd, data, length, MSG_NOSIGNAL);
  return n < 0 ? -1 : static_cast<int>(n);
}

__attribute__((visibility("default"))) int hid_read_timeout(hid_device* d, unsigned char* data,
                                                            size_t length, int ms) {
  if (d->failed) {
    ++readsAfterFailure;
    return -1;
  }
  pollfd p{d->fd, POLLIN, 0};
  // A timeout returns 0 without marking failure; -1 from hid_read waits without limit.
  const int r = poll(&p, 1, ms);
  if (r == 0) return 0;
  const ssize_t n = r > 0 ? recv(d->fd, data, length, 0) : -1;
  // A poll error, a closed simulator (recv gives 0) or a receive error marks the device failed.
  if (n <= 0) {
    d->failed = true;
    return -1;
  }
  return static_cast<int>(n);
}

__attribute__((visibility("default"))) int hid_read(hid_device* d, unsigned char* data,
                                                    size_t length) {
  return hid_read_timeout(d, data, length, -1);
}

__attribute__((visibility("default"))) void hid_close(hid_device* d) {
  if (!d) return;
  close(d->fd);
  delete d;
  // Incremented in hid_open_path, so after every open has been matched by a close this reads 0.
  --openDevices;
}

// The same text for any device.
__attribute__((visibility("default"))) const wchar_t* hid_error(hid_device*) { return L"cassysim"; }

__attribute__((visibility("default"))) int cassysim_hid_reads_after_failure(void) {
  return readsAfterFailure.load();
}

__attribute__((visibility("default"))) int cassysim_hid_open_devices(void) {
  return openDevices.load();
}

}  // extern "C"
