// USB HID devices through the hidraw build of hidapi, bound by name at run time
// (libhidapi-hidraw.so.0) the first time it is needed: without the library no device is found
// and nothing else changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::hid {

struct DeviceInfo {
  std::string path;
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t releaseNumber = 0;  // BCD, as the device reports it
};

// Whether the library is bound; binds it on first use.
bool available();
// Why it is not bound ("" when it is).
std::string unavailableReason();

// The present devices with this vendor and product id.
std::vector<DeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId);

// One open device. A reader thread and a writer thread may use it at the same time; it is
// destroyed after both ended.
class Device {
 public:
  // Null when the path cannot be opened (or the library is missing).
  static std::unique_ptr<Device> open(const std::string& path);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Writes one output report, its report id first. Bytes written, -1 on failure.
  int write(const std::uint8_t* data, std::size_t size);
  // Reads one input report waiting at most `ms`: bytes read (hidraw drops the report id), 0
  // when none came in time, -1 on failure (the device is gone).
  int read(std::uint8_t* data, std::size_t size, int ms);

  struct Api;  // the bound functions

 private:
  Device(const Api* api, void* handle) : api_(api), handle_(handle) {}
  const Api* api_;
  void* handle_;
};

// For tests: the library file bound at the next use instead ("" for the default name).
void setLibraryForTesting(const std::string& name);

}  // namespace platform::hid
