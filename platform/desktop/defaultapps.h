// The desktop's default application of a MIME type, found the way freedesktop.org desktops find
// it: the first mimeapps.list (the user's configuration, the system's, then the data folders')
// that names an existing desktop entry for the type, else the first desktop entry (by folder,
// then by name) whose MimeType lists it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::desktop {

// The path of the type's default desktop entry; nothing when there is none.
std::optional<std::string> defaultApplication(std::string_view mimeType);

// The Exec line of the type's default desktop entry (blanks around it removed); nothing when
// there is no entry or it has no Exec line.
std::optional<std::string> defaultApplicationCommand(std::string_view mimeType);

}  // namespace platform::desktop
