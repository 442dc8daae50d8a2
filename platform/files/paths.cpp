/*
 * Turns "\" into "/", splits and joins paths, and finds existing names without case by walking a
 * path one component at a time, listing a folder only where the exact spelling is missing.
 * writeTarget resolves only the folder part, so a save keeps the name as typed; readFile reads the
 * resolved path whole.
 */
#include "platform/files/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/text/cp1252.h"

namespace platform::files {
namespace {

bool isSep(char c) { return c == '/' || c == '\\'; }

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Names on disk are UTF-8; compare them as CP1252 text folded to upper case.
bool sameNameIgnoreCase(std::string_view a, std::string_view b) {
  return cp1252::equalsIgnoreCase(cp1252::fromUtf8(a), cp1252::fromUtf8(b));
}

std::optional<std::string> findInFolder(const std::string& folder, std::string_view name) {
  // An empty folder stands for the current folder, the start of a relative path.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(dir)) {
    if (sameNameIgnoreCase(entry->d_name, name)) {
      found = entry->d_name;
      // When two names differ only in case, the listing order decides which one is found.
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::string toNative(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string join(std::string_view folder, std::string_view name) {
  std::string out = toNative(folder);
  std::string_view rest = name;
  while (!rest.empty() && isSep(rest.front())) rest.remove_prefix(1);
  if (!out.empty() && out.back() != '/') out.push_back('/');
  out += toNative(rest);
  return out;
}

std::string folderOf(std::string_view path) {
  const auto pos = path.find_last_of("/\\");
  if (pos == std::string_view::npos) return {};
  // A name directly under the root keeps "/" as its folder: folderOf("/x") is "/".
  if (pos == 0) return "/";
  return std::string(path.substr(0, pos));
}

std::string nameOf(std::string_view path) {
  const auto pos = path.find_last_of("/\\");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string extensionOf(std::string_view path) {
  const std::string name = nameOf(path);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return name.substr(dot);
}

std::string changeExtension(std::string_view path, std::string_view ext) {
  const auto sep = path.find_last_of("/\\");
  const auto dot = path.rfind('.');
  std::string out(path);
  // A dot counts only after the last separator: changeExtension("a.b/c", ".pas") gives
  // "a.b/c.pas".
  if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep))
    out.resize(dot);
  out += ext;
  return out;
}

std::optional<std::string> resolveExisting(std::string_view path) {
  const std::string native = toNative(path);
  if (native.empty()) return std::nullopt;
  // An exact match needs no folder listing.
  if (exists(native)) return native;

  std::vector<std::string> parts;
  std::string current;
  for (char c : native) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  parts.push_back(current);

  // An absolute path starts from "/", a relative one from the current folder.
  std::string resolved = native.front() == '/' ? "/" : "";
  for (const std::string& part : parts) {
    // Empty parts from "//" or a trailing "/" are skipped, as is ".".
    if (part.empty() || part == ".") continue;
    const std::string candidate = resolved.empty() ? part : join(resolved, part);
    // Example: "Data/Wirkon.txt" with "data/wirkon.txt" on disk: "Data" does not exist, so the
    // listing of the current folder gives "data", then the listing of "data" gives "wirkon.txt".
    if (part == ".." || exists(candidate)) {
      resolved = candidate;
      continue;
    }
    const auto found = findInFolder(resolved, part);
    if (!found) return std::nullopt;
    resolved = resolved.empty() ? *found : join(resolved, *found);
  }
  // ".." steps were taken unchecked, so the whole result is tested once more.
  if (!exists(resolved)) return std::nullopt;
  return resolved;
}

bool existsIgnoreCase(std::string_view path) { return resolveExisting(path).has_value(); }

std::string writeTarget(std::string_view path) {
  const std::string native = toNative(path);
  const std::string folder = folderOf(native);
  const std::string name = nameOf(native);
  // A bare name or a path ending in a separator is returned as written.
  if (folder.empty() || name.empty()) return native;
  const auto found = resolveExisting(folder);
  // When the folder cannot be found, the write goes to the path as given.
  return found ? join(*found, name) : native;
}

bool existsAsWritten(std::string_view path) { return exists(writeTarget(path)); }

std::optional<std::string> readFile(std::string_view path) {
  const auto resolved = resolveExisting(path);
  if (!resolved) return std::nullopt;
  std::ifstream in(*resolved, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  // Only bad() counts as failure here.
  if (in.bad()) return std::nullopt;
  return std::move(buf).str();
}

}  // namespace platform::files
