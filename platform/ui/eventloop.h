// Processing events until a condition holds: pick loops, splash screens and waits for another
// program. Sleeps in the event loop between events; no busy waiting.
#pragma once

#include <functional>

namespace platform::ui {

// Runs the event loop until `done()` is true (checked after every batch of events) or
// `timeoutMs` has passed (-1: no limit). True when `done()` became true.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = -1);

// The same for a flag that event handlers change.
bool processEventsUntilFlag(const bool& flag, bool expected = true, int timeoutMs = -1);

}  // namespace platform::ui
