/*
 * Binds hidapi at run time and routes enumeration, opening, reading, writing and closing through
 * the bound function table. The first call to api() loads the library under the mutex and fetches
 * its symbols. It remembers either the table or the reason it failed, so later calls return at
 * once. Each Device keeps the table it was opened with. setLibraryForTesting only clears the
 * current pointer, so an open Device keeps using its old table, which stays in `kept`.
 */
#include "platform/hid/hid.h"

#include <dlfcn.h>

#include <cwchar>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/hid/hiddeviceinfo.h"

namespace platform::hid {

namespace {

constexpr const char* kLibraryName = "libhidapi-hidraw.so.0";

}  // namespace

// Filled only by fetch from the hid_* symbols of the same names; a Device holds a pointer to one
// of these for its whole life.
struct Device::Api {
  int (*init)();
  DeviceInfoEntry* (*enumerate)(unsigned short, unsigned short);
  void (*freeEnumeration)(DeviceInfoEntry*);
  void* (*openPath)(const char*);
  int (*write)(void*, const unsigned char*, std::size_t);
  int (*readTimeout)(void*, unsigned char*, std::size_t, int);
  void (*close)(void*);
};

namespace {

struct Binding {
  std::mutex lock;
  std::string name = kLibraryName;
  bool tried = false;
  const Device::Api* api = nullptr;
  // Every binding made stays for the life of the process: open devices use it from their
  // threads, also after a test bound another library.
  std::vector<std::unique_ptr<Device::Api>> kept;
  std::string reason;
};

// Never destroyed: a link that outlives the others at exit still closes its device through it.
Binding& binding() {
  // Allocated and never deleted, so no exit-time destructor runs on it.
  static Binding& b = *new Binding;
  return b;
}

template <class F>
bool fetch(void* lib, const char* symbol, F& into, std::string& reason) {
  // The && chain in api() stops at the first missing symbol, so `reason` names only that one.
  into = reinterpret_cast<F>(dlsym(lib, symbol));
  if (!into) reason = binding().name + ": no " + symbol;
  return into != nullptr;
}

const Device::Api* api() {
  Binding& b = binding();
  std::lock_guard<std::mutex> guard(b.lock);
  // `tried` is set before the attempt, so a failure is not retried until setLibraryForTesting
  // clears it.
  if (b.tried) return b.api;
  b.tried = true;
  void* lib = dlopen(b.name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    // The loader's own message is preferred; the name alone is the fallback when dlerror gives
    // none.
    b.reason = e ? e : b.name + ": not found";
    return nullptr;
  }
  auto a = std::make_unique<Device::Api>();
  const bool all = fetch(lib, "hid_init", a->init, b.reason) &&
                   fetch(lib, "hid_enumerate", a->enumerate, b.reason) &&
                   fetch(lib, "hid_free_enumeration", a->freeEnumeration, b.reason) &&
                   fetch(lib, "hid_open_path", a->openPath, b.reason) &&
                   fetch(lib, "hid_write", a->write, b.reason) &&
                   fetch(lib, "hid_read_timeout", a->readTimeout, b.reason) &&
                   fetch(lib, "hid_close", a->close, b.reason);
  if (!all || a->init() != 0) {
    // When a symbol was missing, fetch has already written the reason, so only a failed init is
    // reported here.
    if (all) b.reason = b.name + ": hid_init failed";
    dlclose(lib);
    return nullptr;
  }
  b.api = a.get();
  b.kept.push_back(std::move(a));
  return b.api;
}

}  // namespace

bool available() { return api() != nullptr; }

std::string unavailableReason() {
  if (api()) return {};
  // Read under the lock because setLibraryForTesting may clear or rebind at the same time.
  std::lock_guard<std::mutex> guard(binding().lock);
  return binding().reason;
}

std::vector<DeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<DeviceInfo> out;
  const Device::Api* a = api();
  if (!a) return out;
  DeviceInfoEntry* list = a->enumerate(vendorId, productId);
  for (const DeviceInfoEntry* d = list; d; d = d->next)
    out.push_back({d->path ? d->path : "", d->vendor_id, d->product_id, d->release_number});
  // The list is freed only after every path has been copied into a std::string.
  if (list) a->freeEnumeration(list);
  return out;
}

std::unique_ptr<Device> Device::open(const std::string& path) {
  const Api* a = api();
  if (!a || path.empty()) return nullptr;
  void* handle = a->openPath(path.c_str());
  if (!handle) return nullptr;
  return std::unique_ptr<Device>(new Device(a, handle));
}

Device::~Device() { api_->close(handle_); }

int Device::write(const std::uint8_t* data, std::size_t size) {
  return api_->write(handle_, data, size);
}

int Device::read(std::uint8_t* data, std::size_t size, int ms) {
  const int n = api_->readTimeout(handle_, data, size, ms);
  // A library that reports more than the buffer holds is not believed.
  return n > static_cast<int>(size) ? static_cast<int>(size) : n;
}

void setLibraryForTesting(const std::string& name) {
  Binding& b = binding();
  std::lock_guard<std::mutex> guard(b.lock);
  b.name = name.empty() ? kLibraryName : name;
  b.tried = false;
  b.api = nullptr;  // the old one stays bound for devices still open
  b.reason.clear();
}

}  // namespace platform::hid
