/*
 * Looks up a MIME type's default desktop entry in two passes. First, each mimeapps.list, in the
 * order associationLists builds, gives its Default Applications value, and the first listed id
 * found as a file in an application folder wins; a list whose ids all fail passes on to the next
 * list. Failing that, the .desktop files of each application folder, sorted by path, are searched
 * for the type in their MimeType list. defaultApplicationCommand then reads the Exec value of the
 * entry found.
 */
#include "platform/desktop/defaultapps.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"

namespace platform::desktop {

namespace files = platform::files;

namespace {

constexpr const char* kDefaultApplications = "Default Applications";

// The absolute folders of a colon-separated XDG list, or of its default when it is unset.
std::vector<std::string> folderList(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // An unset variable and an empty one both fall back to the default list.
  const std::string list = value && *value ? value : fallback;
  std::vector<std::string> folders;
  std::size_t start = 0;
  // "<=" lets an empty last part be looked at and skipped: "/a::b:" yields only "/a", because "b"
  // is relative.
  while (start <= list.size()) {
    const auto end = list.find(':', start);
    // An npos length takes the rest of the string.
    const std::string part = list.substr(start, end == std::string::npos ? end : end - start);
    if (!part.empty() && part[0] == '/') folders.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return folders;
}

// The folders of desktop entries, the user's first.
std::vector<std::string> applicationFolders() {
  std::vector<std::string> folders;
  // userXdgFolder may give an empty string, and then the user's folder is left out.
  if (const std::string home = files::userXdgFolder("XDG_DATA_HOME", ".local/share"); !home.empty())
    folders.push_back(files::join(home, "applications"));
  for (const std::string& d : folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    folders.push_back(files::join(d, "applications"));
  return folders;
}

// mimeapps.list files in the XDG order of precedence.
std::vector<std::string> associationLists() {
  std::vector<std::string> lists;
  if (const std::string home = files::userXdgFolder("XDG_CONFIG_HOME", ".config"); !home.empty())
    lists.push_back(files::join(home, "mimeapps.list"));
  for (const std::string& d : folderList("XDG_CONFIG_DIRS", "/etc/xdg"))
    lists.push_back(files::join(d, "mimeapps.list"));
  // The data folders' lists come last, in the same user-first order as applicationFolders.
  for (const std::string& d : applicationFolders())
    lists.push_back(files::join(d, "mimeapps.list"));
  return lists;
}

std::optional<files::IniText> readIni(const std::string& path) {
  std::error_code ec;
  // A missing file or a directory yields nothing, and the error_code keeps the filesystem call
  // from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto bytes = files::readFile(path);
  if (!bytes) return std::nullopt;
  return files::IniText(std::move(*bytes));
}

std::string trimmed(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.erase(s.begin());
  while (!s.empty() && blank(s.back())) s.pop_back();
  return s;
}

// The items of a ";"-separated list, blanks around them removed, empty ones left out.
std::vector<std::string> listItems(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // "a.desktop; ;b.desktop;" yields the two named items; the blank one and the empty tail are
  // dropped.
  while (start < list.size()) {
    auto end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = trimmed(list.substr(start, end - start));
    if (!item.empty()) items.push_back(item);
    start = end + 1;
  }
  return items;
}

std::optional<std::string> desktopEntry(const std::string& id) {
  // An id must name a file directly inside an application folder, not a path.
  if (id.find('/') != std::string::npos) return std::nullopt;
  // The user's folder is searched first, so the user's entry shadows a system entry with the same
  // id.
  for (const std::string& folder : applicationFolders()) {
    const std::string path = files::join(folder, id);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> defaultApplication(std::string_view mimeType) {
  if (mimeType.empty()) return std::nullopt;
  const std::string type(mimeType);
  for (const std::string& list : associationLists()) {
    const auto ini = readIni(list);
    if (!ini) continue;
    const auto value = ini->readValue(kDefaultApplications, type);
    if (!value) continue;
    for (const std::string& id : listItems(*value))
      if (auto path = desktopEntry(id)) return path;
  }
  for (const std::string& folder : applicationFolders()) {
    std::error_code ec;
    std::vector<std::string> names;
    // A missing or unreadable folder sets ec and yields no entries.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".desktop") names.push_back(e.path().string());
    // Sorting by full path makes the fallback's choice independent of directory order.
    std::sort(names.begin(), names.end());
    for (const std::string& path : names) {
      const auto ini = readIni(path);
      if (!ini) continue;
      const auto types = ini->readValue("Desktop Entry", "MimeType");
      if (!types) continue;
      const auto t = listItems(*types);
      // Exact string match only: no alias or parent type is considered here.
      if (std::find(t.begin(), t.end(), type) != t.end()) return path;
    }
  }
  return std::nullopt;
}

std::optional<std::string> defaultApplicationCommand(std::string_view mimeType) {
  const auto path = defaultApplication(mimeType);
  if (!path) return std::nullopt;
  const auto ini = readIni(*path);
  if (!ini) return std::nullopt;
  const auto exec = ini->readValue("Desktop Entry", "Exec");
  if (!exec) return std::nullopt;
  // Only the blanks around it are removed; any field codes in the Exec value stay as written.
  return trimmed(*exec);
}

}  // namespace platform::desktop
