// Named events shared by unrelated processes of the session (e.g. "QUBRA_Start_Event"), with the
// life of a Windows event: the event exists while some process holds it open; opening a name
// nobody holds creates it anew with the given initial state. Waiting sleeps (inotify); only where
// no watch can be had does it look again now and then.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::messages {

namespace detail {
class FileWatch;
}

enum class WaitResult { Signalled, Timeout, Failed };

class NamedEvent {
 public:
  // Creates the event or opens the existing one (then `manualReset` and `initialState` are
  // ignored, as with CreateEvent); nullptr when the station is unusable. `existed` tells which.
  // A process that keeps the event's state locked (stopped while it held it) holds up this and
  // every call below by a short patience at most: the call fails then.
  static std::unique_ptr<NamedEvent> create(std::string_view name, bool manualReset,
                                            bool initialState, bool* existed = nullptr);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  bool set();
  bool reset();
  // Waits until signalled, at most `timeoutMs` (-1: no limit). An auto-reset event is reset by
  // the one wait it releases.
  WaitResult wait(int timeoutMs);

  const std::string& name() const { return name_; }

 private:
  NamedEvent() = default;
  // Under the state lock: reads the state, applies `signalled` (-1 leaves it, or the auto reset
  // of a released wait). Gives the state before; nullopt on failure.
  int exchange(int signalled, bool consume);
  std::string name_;
  std::string statePath_;
  int stateFd_ = -1;
  int refFd_ = -1;
  std::unique_ptr<detail::FileWatch> watch_;
};

}  // namespace platform::messages
