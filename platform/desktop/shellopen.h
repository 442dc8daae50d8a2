// Opening a file with the desktop's application for its type, as FindExecutable and WinExec did
// on the original system: the file's type decides whether an application is there, xdg-open
// starts it.
#pragma once

#include <string>

namespace platform::desktop {

// The desktop entry of the default application for the file's MIME type (by name and content);
// empty when the file does not exist or its type has none.
std::string findExecutable(const std::string& file);

// Starts xdg-open with the file as its one argument and leaves it running on its own. A WinExec
// code: 33 when it started, 2 when xdg-open is not installed.
unsigned openWithDefault(const std::string& file);

}  // namespace platform::desktop
