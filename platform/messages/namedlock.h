// Named locks shared by unrelated processes of the session: one holder at a time, granted in the
// order the places in the queue were taken, and free again when the holder lets go or ends (a
// crash included). One who waits and ends, or leaves its place, lets nobody past the holder.
// For a short exchange between processes that must not interleave with another of its kind.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::messages {

class NamedLock {
 public:
  enum class Turn { Held, TimedOut, Failed };

  // Takes a place at the end of the queue, waiting only while another takes its own, at most
  // `timeoutMs` (-1: no limit); nullptr when that fails (the station is unusable, a file cannot
  // be made or written, or the time is up: then nothing is queued, and `error`, when given, gets
  // the errno, ETIMEDOUT for the time).
  static std::unique_ptr<NamedLock> join(std::string_view name, int* error = nullptr,
                                         int timeoutMs = -1);
  // Waits for the turn until everyone with an earlier place has let go or ended, at most
  // `timeoutMs` (-1: no limit, 0: only looks). After TimedOut the place is kept for another wait;
  // after Failed (`error` gets the errno) nothing is held. Where no inotify watch can be had, it
  // looks again now and then instead.
  Turn wait(int timeoutMs, int* error = nullptr);
  // join and wait without a limit; nullptr when either fails.
  static std::unique_ptr<NamedLock> acquire(std::string_view name);

  bool held() const { return held_; }
  // Lets go when held; otherwise leaves the queue, and the one after waits for those before.
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

 private:
  NamedLock(int fd, std::string dir, std::string stem, std::string own, std::string before)
      : fd_(fd),
        dir_(std::move(dir)),
        stem_(std::move(stem)),
        own_(std::move(own)),
        before_(std::move(before)) {}
  bool takeTurn();
  int fd_;
  std::string dir_;
  std::string stem_;
  std::string own_;     // this place's file in the station
  std::string before_;  // the file of the place before, as far as it is known to live
  bool held_ = false;
};

}  // namespace platform::messages
