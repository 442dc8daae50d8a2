// The window station: the per-user folder that holds the window registrations, the process
// sockets, the registered names, the clipboard and the named events.
// $XDG_RUNTIME_DIR/qubwin, else (when that path is too long for the sockets, or is another user's
// folder, a link, or in a folder that others can change) qubwin in the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache), never a shared folder where another user could take the name
// first or rename it; mode 0700 and owned by the user.
// Every program finds it by this rule.
#pragma once

#include <string>

#include "platform/files/heldfolder.h"

namespace platform::messages {

// The station folder, created when missing; empty when it cannot be made safe (wrong owner,
// not a folder). Computed at first use.
const std::string& stationDir();

// A station folder that stationDir() passed over: another user's, a link, or in a folder that
// others can change. The programs tell the user about it.
struct StationRefusal {
  std::string folder;                  // the station folder by the rule; empty when none was
  platform::files::FolderCheck cause;  // what is at fault, there or above it
};
StationRefusal refusedStation();

// Ends this process's transport (its windows, connections, timers, queued messages and known
// registered names are gone) and takes the station from the environment anew; the transport
// opens again at its next use. For test processes that run many cases, each in its own station.
// Not while a message is being sent or waited for.
void restartTransport();

// Removes the process sockets ("p" + pid) of processes that are gone (a killed process leaves its
// socket behind). Run at start; returns how many were removed.
int removeStaleSockets();

}  // namespace platform::messages
