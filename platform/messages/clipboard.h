// The clipboard of registered formats, shared by the processes of the session through the window
// station. Private to our programs (not the desktop clipboard). The lock is held from
// openClipboard to closeClipboard; the data lives in shared memory of the station, marked while
// it is written, so a writer that died half-way leaves an empty clipboard, never a torn block.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/messages/types.h"

namespace platform::messages {

// Same table as registerWindowMessage.
UINT registerClipboardFormat(std::string_view name);

// False when another process (or another window of this one) has the clipboard open.
bool openClipboard(HWND owner);
bool closeClipboard();
// The calls below need the clipboard open by this process; they fail otherwise.
bool emptyClipboard();
bool setClipboardData(UINT format, std::string_view bytes);
std::optional<std::string> getClipboardData(UINT format);
bool isClipboardFormatAvailable(UINT format);

}  // namespace platform::messages
