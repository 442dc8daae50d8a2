// An INI file read and written byte for byte: every line that is not changed keeps its bytes,
// values are neither trimmed nor unquoted, and a change rewrites the whole file atomically.
// Sections and keys are compared without case (CP1252 letters) and surrounding blanks. A key
// line is a line of a section that holds "=" and does not start with ";"; its key is the text
// before the first "=", its value everything after it up to the line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // The value of the first line of the key in the section; nullopt when the file, the section
  // or the key is missing.
  std::optional<std::string> readValue(std::string_view section, std::string_view key) const;

  // Replaces the first line of the key (as "key=value", with the file's line end) or adds it at
  // the end of the section, adding the section when missing. False with error() when the file
  // could not be written, and for a key or value that could not be read back (see validKey).
  bool writeValue(std::string_view section, std::string_view key, std::string_view value);

  // Removes every line of the key in the section. True when nothing had to be written or the
  // file was written.
  bool deleteKey(std::string_view section, std::string_view key);

  // The keys of the section in file order, trimmed, each once (first spelling).
  std::vector<std::string> keys(std::string_view section) const;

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
