// The stand-in for the registry: a per-user file of keys and their string values, under the
// rules of an INI file ("[key path]", then "name=value" lines). Key paths and value names are
// compared without case; a change keeps every other entry byte for byte and replaces the file
// atomically. Only the programs' own few values live here. The file is read and written only
// while its folder is safe (isSafeFolder): at each use, not only when it was chosen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/heldfolder.h"

namespace platform::files {

class Registry {
 public:
  // $QUBRA_WINDIR/registry when $QUBRA_WINDIR is set (tests), else qubra/registry in
  // $XDG_CONFIG_HOME (when absolute) or ~/.config. Empty when no home is known.
  static std::string defaultPath();

  explicit Registry(std::string path = defaultPath()) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // Whether the key can be opened for reading: the file reads and holds it. A file that cannot
  // be read or holds NUL bytes (damaged) has no key.
  bool keyExists(std::string_view key) const;
  // The value; nullopt when the key or the value is missing.
  std::optional<std::string> readString(std::string_view key, std::string_view name) const;
  // Sets the value, creating the key (and the file and its folder) when missing.
  bool writeString(std::string_view key, std::string_view name, std::string_view value);

  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

// Where the registry is read and written. Whoever could write to its folder could plant values
// there (a file name that leads elsewhere), so it is used at `wanted` only when its folder (made
// when missing, mode 0700) is a safe folder of the user (checkFolder: nobody else may rename,
// replace or write to it or a folder above it). Otherwise the registry in the private fallback
// folder takes its place; nothing is read from or written to `wanted`.
struct RegistryChoice {
  std::string path;       // the registry to use; empty when no folder can be used
  std::string wanted;     // as given
  bool fallback = false;  // `path` is not `wanted`
  bool foreign = false;   // `wanted` is refused because another user could change its folder
  FolderCheck refusal;    // when `foreign`: what is at fault
};
RegistryChoice chooseRegistry(std::string wanted = Registry::defaultPath());

}  // namespace platform::files
