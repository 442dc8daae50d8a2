#include "platform/files/registry.h"

#include <cstdlib>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"

namespace platform::files {
namespace {

// The file's entries; nullopt when it cannot be read or is damaged, or when another user could
// have put it there.
std::optional<IniText> entries(const std::string& path) {
  if (path.empty() || !isSafeFolder(folderOf(path))) return std::nullopt;
  IniFile file(path);
  auto text = file.load();
  if (!text || text->bytes().find('\0') != std::string::npos) return std::nullopt;
  return text;
}

}  // namespace

std::string Registry::defaultPath() {
  if (const char* windir = std::getenv("QUBRA_WINDIR"); windir && *windir)
    return join(windir, "registry");
  const std::string config = userXdgFolder("XDG_CONFIG_HOME", ".config");
  if (config.empty()) return {};
  return join(join(config, "qubra"), "registry");
}

RegistryChoice chooseRegistry(std::string wanted) {
  RegistryChoice c;
  c.wanted = std::move(wanted);
  if (c.wanted.empty()) return c;
  const std::string folder = folderOf(c.wanted);
  FolderCheck check =
      makeFolder(folder, 0700) ? checkFolder(folder) : FolderCheck{FolderRisk::missing, folder};
  if (check.safe()) {
    c.path = c.wanted;
    return c;
  }
  // A folder that cannot be made holds nothing to distrust: only the fallback, no refusal.
  c.foreign = check.risk != FolderRisk::missing;
  if (c.foreign) c.refusal = std::move(check);
  c.fallback = true;
  if (const std::string own = privateFallbackFolder(); !own.empty() && isSafeFolder(own))
    c.path = join(own, "registry");
  return c;
}

bool Registry::keyExists(std::string_view key) const {
  const auto text = entries(path_);
  return text && text->hasSection(key);
}

std::optional<std::string> Registry::readString(std::string_view key, std::string_view name) const {
  const auto text = entries(path_);
  if (!text) return std::nullopt;
  return text->readValue(key, name);
}

bool Registry::writeString(std::string_view key, std::string_view name, std::string_view value) {
  error_.clear();
  if (path_.empty()) {
    error_ = "no home folder";
    return false;
  }
  if (!makeFolder(folderOf(path_))) {
    error_ = "folder cannot be created";
    return false;
  }
  if (!isSafeFolder(folderOf(path_))) {
    error_ = "other users could change the folder";
    return false;
  }
  // Read again under the folder's lock, so that a value another program stored meanwhile stays.
  IniFile file(path_);
  bool stored = true;
  if (!file.update([&](IniText& text) {
        // A new file gets the desktop's line ends.
        if (text.bytes().empty()) text = IniText("[" + std::string(key) + "]\n");
        return stored = text.writeValue(key, name, value);
      }))
    error_ = file.error();
  else if (!stored)
    error_ = "value cannot be stored";
  return error_.empty();
}

}  // namespace platform::files
