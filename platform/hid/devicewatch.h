// Device changes: a watch on the folder of the device nodes (/dev unless the platform sets
// another) that calls back on the GUI thread when a hidraw node comes, goes or changes its
// rights (a device plugged in or out).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::hid {

// The folder new watches look at; "" gives /dev back.
void setDeviceFolder(const std::string& folder);
std::string deviceFolder();

class DeviceWatch {
 public:
  // Needs a Qt application on the calling (GUI) thread. `changed` runs once per batch of
  // changes; it may destroy the watch.
  explicit DeviceWatch(std::function<void()> changed);
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // False when the folder cannot be watched (nothing is reported then).
  bool active() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform::hid
