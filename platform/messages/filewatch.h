// Internal: sleeping until a file of the station changes, with or without inotify.
#pragma once

#include <cstdint>
#include <string>

namespace platform::messages::detail {

// Wakes on a change of the watched files through inotify. Where no watch can be had (the user's
// inotify instances or watches are used up, no descriptor is left), it looks again after a short
// while instead: a wait then still ends, only a little later.
class FileWatch {
 public:
  FileWatch() = default;
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches `path` for `mask` as well; false when no watch could be set up (then no sleep relies
  // on the watches).
  bool add(const std::string& path, std::uint32_t mask);
  // Drops the notices so far: a change after this wakes the next sleep.
  void drain();
  // Sleeps until a notice comes or `ms` have passed (-1: no limit); without a watch at most a
  // short while that grows with each sleep. False when the sleep itself fails.
  bool sleep(int ms);

 private:
  int fd_ = -1;
  bool watched_ = false;
  int pauseMs_ = 1;
};

}  // namespace platform::messages::detail
