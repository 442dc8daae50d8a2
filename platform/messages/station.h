// The window station: the per-user folder that holds the window registrations, the process
// sockets, the registered names, the clipboard and the named events.
// $XDG_RUNTIME_DIR/qubwin, else (or when that path is too long for the sockets)
// /tmp/qubwin-<uid>; mode 0700 and owned by the user.
#pragma once

#include <string>

namespace platform::messages {

// The station folder, created when missing; empty when it cannot be made safe (wrong owner,
// not a folder). Computed once per process.
const std::string& stationDir();

}  // namespace platform::messages
