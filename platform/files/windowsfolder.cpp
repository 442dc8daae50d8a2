#include "platform/files/windowsfolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files/paths.h"

namespace platform::files {

namespace {

std::string fromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

// A real folder of this user that only the user can reach.
bool isPrivateFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 0077) == 0;
}

}  // namespace

bool makeFolder(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = folderOf(path);
  if (!parent.empty() && parent != path && !makeFolder(parent, 0755)) return false;
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  ::chmod(path.c_str(), mode);
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  const std::string parent = folderOf(path);
  if (!parent.empty() && parent != path && !makeFolder(parent, 0700)) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // lstat: a symbolic link planted under the name is refused, not followed.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) return false;
  return isPrivateFolder(path);
}

std::string userHomeFolder() {
  std::string home = fromEnvironment("HOME");
  if (home.empty() || home[0] != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/') return {};
    home = pw->pw_dir;
  }
  return home;
}

std::string userXdgFolder(const char* variable, std::string_view underHome) {
  std::string dir = fromEnvironment(variable);
  if (dir.empty() || dir[0] != '/') {
    const std::string home = userHomeFolder();
    if (home.empty()) return {};
    dir = join(home, underHome);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string userCacheFolder() { return userXdgFolder("XDG_CACHE_HOME", ".cache"); }

namespace {

// Where the private fallback folder may lie, in order: under $XDG_RUNTIME_DIR when that is a
// private folder of the user, else under the cache folder.
std::vector<std::string> fallbackCandidates() {
  std::vector<std::string> out;
  if (const std::string runtime = fromEnvironment("XDG_RUNTIME_DIR");
      !runtime.empty() && isPrivateFolder(runtime))
    out.push_back(join(toNative(runtime), "qubra"));
  if (const std::string cache = userCacheFolder(); !cache.empty())
    out.push_back(join(cache, "qubra"));
  return out;
}

}  // namespace

std::string privateFallbackFolder() {
  for (const std::string& dir : fallbackCandidates())
    if (makePrivateFolder(dir)) return dir;
  return {};
}

std::string windowsFolderPath() {
  std::string path = fromEnvironment("QUBRA_WINDIR");
  if (!path.empty()) {
    path = toNative(path);
  } else {
    const std::string home = fromEnvironment("HOME");
    if (home.empty()) return {};
    path = join(home, ".local/share/qubra/windows");
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string windowsFolder() {
  const std::string path = windowsFolderPath();
  return makeFolder(path, 0700) ? path : std::string();
}

HeldFolder privateTempFolder() {
  for (const std::string& dir : fallbackCandidates()) {
    const std::string temp = join(dir, "QUBTemp");
    if (!makePrivateFolder(dir) || !makePrivateFolder(temp) ||
        ::access(temp.c_str(), W_OK | X_OK) != 0)
      continue;
    if (HeldFolder held(temp); held.valid()) return held;
  }
  return {};
}

TempFolderChoice chooseTempFolder() {
  TempFolderChoice c;
  const std::string windows = windowsFolderPath();
  if (!windows.empty()) {
    c.wanted = join(windows, "QUBTemp");
    if (!windowsFolder().empty()) {
      // Nothing is made in a folder where another user could swap it for one of their own.
      if (FolderCheck way = checkForOwnEntries(windows); !way.safe()) {
        c.foreign = true;
        c.refusal = std::move(way);
      } else if (makePrivateFolder(c.wanted) && ::access(c.wanted.c_str(), W_OK | X_OK) == 0) {
        c.folder = HeldFolder(c.wanted);
        if (c.folder.valid()) {
          c.path = c.folder.path();
          return c;
        }
        c.foreign = true;
        c.refusal = refusalOf(c.wanted);
      } else if (FolderCheck why = refusalOf(c.wanted);
                 why.risk == FolderRisk::link || why.risk == FolderRisk::otherOwner) {
        // Not made or not writable for a cause of the user's own (a file under the name, no
        // rights) is a plain fallback; another user's doing is refused as such.
        c.foreign = true;
        c.refusal = std::move(why);
      }
    }
  }
  c.fallback = true;
  c.folder = privateTempFolder();
  c.path = c.folder.path();
  return c;
}

}  // namespace platform::files
