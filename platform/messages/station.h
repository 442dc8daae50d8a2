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

// Removes the process sockets ("p" + pid) of processes that are gone (a killed process leaves its
// socket behind). Run at start; returns how many were removed.
int removeStaleSockets();

}  // namespace platform::messages
