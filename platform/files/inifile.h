// An INI file read and written byte for byte: every line that is not changed keeps its bytes,
// values are neither trimmed nor unquoted, and a change rewrites the whole file atomically.
// Sections and keys are compared without case (CP1252 letters) and surrounding blanks. A key
// line is a line of a section that holds "=" and does not start with ";"; its key is the text
// before the first "=", its value everything after it up to the line end.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The text of an INI file in memory, under the same rules: several reads and changes, and one
// write of the whole (IniFile::save), so that a failure never leaves a half-changed file.
class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }

  // As IniFile's.
  std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
  std::vector<std::string> keys(std::string_view section) const;
  bool hasSection(std::string_view section) const;
  // False (nothing changed) for a key, value or section that could not be read back.
  bool writeValue(std::string_view section, std::string_view key, std::string_view value);
  // Adds an empty section when it is missing; false for a name that could not be read back.
  bool addSection(std::string_view section);
  // True when a key was removed.
  bool deleteKey(std::string_view section, std::string_view key);

 private:
  std::string bytes_;
};

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // The value of the first line of the key in the section; nullopt when the file, the section
  // or the key is missing.
  std::optional<std::string> readValue(std::string_view section, std::string_view key) const;

  // Replaces the first line of the key (as "key=value", with the file's line end) or adds it at
  // the end of the section, adding the section when missing. False with error() when the file
  // could not be written, and for a key or value that could not be read back (see validKey). A
  // file that cannot be read is replaced.
  bool writeValue(std::string_view section, std::string_view key, std::string_view value);

  // Removes every line of the key in the section. True when nothing had to be written or the
  // file was written.
  bool deleteKey(std::string_view section, std::string_view key);

  // The keys of the section in file order, trimmed, each once (first spelling).
  std::vector<std::string> keys(std::string_view section) const;

  // The whole file: empty for a missing file; nullopt (with error()) when it exists but cannot
  // be read (a folder in its place, no permission, an I/O error).
  std::optional<IniText> load();
  // Replaces the file with `text` atomically; false with error() and the file untouched.
  bool save(const IniText& text);

  // A change that keeps what other processes wrote meanwhile: under the lock of the file's
  // folder (FolderLock) the file is read again, `change` edits the text and the file is saved
  // when `change` returns true. False with error() when the file could not be read (nothing is
  // changed then) or written. writeValue and deleteKey hold the same lock. `change` must not
  // lock the folder itself.
  bool update(const std::function<bool(IniText&)>& change);

  // Text of the last failure, for messages.
  const std::string& error() const { return error_; }

  // A key that a later read finds again: not empty after trimming, no "=", no line break, and
  // not starting with "[" or ";".
  static bool validKey(std::string_view key);

 private:
  std::string path_;
  std::string error_;
};

}  // namespace platform::files
