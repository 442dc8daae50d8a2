/*
 * Watches the device folder through inotify and calls a callback when an entry whose name starts
 * with hidraw is created, deleted, moved or changes attributes. A Qt socket notifier wakes on the
 * inotify descriptor, and drain reads every queued event and reports whether any named a hidraw
 * node. A descriptor of -1 marks a watch that could not be set up, as active reports.
 */
#include "platform/hid/devicewatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cstring>

namespace platform::hid {

namespace {

std::string& folderSetting() {
  static std::string folder;
  return folder;
}

}  // namespace

void setDeviceFolder(const std::string& folder) { folderSetting() = folder; }

std::string deviceFolder() { return folderSetting().empty() ? "/dev" : folderSetting(); }

struct DeviceWatch::Impl {
  int fd = -1;
  std::function<void()> changed;
  std::unique_ptr<QSocketNotifier> notifier;

  bool drain() {
    alignas(inotify_event) char buf[4096];
    bool hidraw = false;
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      // The descriptor is non-blocking, so read ends the loop once the queue is empty.
      if (n <= 0) break;
      // Events vary in length: a header followed by len name bytes.
      for (ssize_t i = 0; i + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
        if (e->len > 0 && std::strncmp(e->name, "hidraw", 6) == 0) hidraw = true;
        i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return hidraw;
  }
};

DeviceWatch::DeviceWatch(std::function<void()> changed) : d_(std::make_unique<Impl>()) {
  d_->changed = std::move(changed);
  d_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (d_->fd < 0) return;
  if (inotify_add_watch(d_->fd, deviceFolder().c_str(),
                        IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM) < 0) {
    ::close(d_->fd);
    d_->fd = -1;
    return;
  }
  d_->notifier = std::make_unique<QSocketNotifier>(d_->fd, QSocketNotifier::Read);
  Impl* impl = d_.get();
  QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [impl] {
    if (impl->drain() && impl->changed) {
      // A copy: the callback may destroy the watch and with it `changed`; nothing follows it.
      const std::function<void()> call = impl->changed;
      call();
    }
  });
}

DeviceWatch::~DeviceWatch() {
  if (d_->notifier) {
    d_->notifier->setEnabled(false);
    d_->notifier->disconnect();
    // Deleted later, since the destructor may run inside the notifier's own signal.
    d_->notifier.release()->deleteLater();
  }
  if (d_->fd >= 0) ::close(d_->fd);
}

bool DeviceWatch::active() const { return d_->fd >= 0; }

}  // namespace platform::hid
