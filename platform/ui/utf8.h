// The programs keep text as UTF-8 std::string; widgets take QString.
#pragma once

#include <QString>
#include <string>

namespace platform::ui {

inline QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
inline QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace platform::ui
