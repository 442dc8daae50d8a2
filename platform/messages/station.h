// The window station: the per-user folder that holds the window registrations, the process
// sockets, the registered names, the clipboard and the named events.
// $XDG_RUNTIME_DIR/qubwin, else (or when that path is too long for the sockets) qubwin in the
// user's cache folder ($XDG_CACHE_HOME or ~/.cache), never a shared folder where another user
// could take the name first; mode 0700 and owned by the user. Every program finds it by this rule.
#pragma once

#include <string>

namespace platform::messages {

// The station folder, created when missing; empty when it cannot be made safe (wrong owner,
// not a folder). Computed once per process.
const std::string& stationDir();

}  // namespace platform::messages
