// Paths as the system writes them: "\" and "/" are both separators. Paths built here use the
// native separator. Existing files are found without regard to case, as the original file
// system did ("Wirkon.txt" and "wirkon.txt" name one file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// Every "\" becomes "/".
std::string toNative(std::string_view path);

// Joins folder and name with one separator.
std::string join(std::string_view folder, std::string_view name);

// Folder part without the trailing separator ("" when there is none).
std::string folderOf(std::string_view path);
// Name part after the last separator.
std::string nameOf(std::string_view path);
// Extension with its dot (".pas"), or "" when the name has none.
std::string extensionOf(std::string_view path);
// Replaces (or adds) the extension; `ext` starts with its dot or is empty.
std::string changeExtension(std::string_view path, std::string_view ext);

// The path of an existing file or folder whose name matches `path` without regard to case,
// component by component; an exact match wins. nullopt when nothing matches.
std::optional<std::string> resolveExisting(std::string_view path);

// Whether a file or folder exists under that name, case ignored.
bool existsIgnoreCase(std::string_view path);

// Where a write of a name the user chose goes: the folder as it is on disk (found without regard
// to case), the file name exactly as written. A file whose name differs only in case is another
// file here, and a save must never land on it.
std::string writeTarget(std::string_view path);

// Whether something exists under writeTarget(path): the test for a save's overwrite question.
bool existsAsWritten(std::string_view path);

// Whole file as bytes; nullopt when it cannot be read. Names are resolved case-insensitively.
std::optional<std::string> readFile(std::string_view path);

}  // namespace platform::files
