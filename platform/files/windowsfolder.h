// The per-user stand-in for the Windows folder: $QUBRA_WINDIR when set, else
// ~/.local/share/qubra/windows. Created with mode 0700 on first use.
#pragma once

#include <string>

namespace platform::files {

// The folder's path; empty when it cannot be created.
std::string windowsFolder();

// Creates `path` and its missing parents; the last component gets `mode`. True when it exists.
bool makeFolder(const std::string& path, unsigned mode = 0700);

}  // namespace platform::files
