// The window station: the per-user folder that holds the window registrations, the process
// sockets, the registered names, the clipboard and the named events.
// $XDG_RUNTIME_DIR/qubwin, else (or when that path is too long for the sockets)
// /tmp/qubwin-<uid>; mode 0700 and owned by the user.
#pragma once

#include <string>

namespace platform::messages {

// The station folder, created when missing; empty when it cannot be made safe (wrong owner,
// not a folder). Computed at first use.
const std::string& stationDir();

// Ends this process's transport (its windows, connections, timers, queued messages and known
// registered names are gone) and takes the station from the environment anew; the transport
// opens again at its next use. For test processes that run many cases, each in its own station.
// Not while a message is being sent or waited for.
void restartTransport();

}  // namespace platform::messages
