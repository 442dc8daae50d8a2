#include "platform/files/windowsfolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

std::string privateFallbackFolder() {
  if (const std::string runtime = fromEnvironment("XDG_RUNTIME_DIR");
      !runtime.empty() && isPrivateFolder(runtime)) {
    const std::string dir = join(toNative(runtime), "qubra");
    if (makePrivateFolder(dir)) return dir;
  }
  const std::string cache = userCacheFolder();
  if (cache.empty()) return {};
  const std::string dir = join(cache, "qubra");
  return makePrivateFolder(dir) ? dir : std::string();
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

TempFolderChoice chooseTempFolder() {
  TempFolderChoice c;
  const std::string windows = windowsFolderPath();
  if (!windows.empty()) {
    c.wanted = join(windows, "QUBTemp");
    if (!windowsFolder().empty() && makeFolder(c.wanted, 0700) &&
        ::access(c.wanted.c_str(), W_OK | X_OK) == 0) {
      c.path = c.wanted;
      return c;
    }
  }
  c.fallback = true;
  if (const std::string own = privateFallbackFolder(); !own.empty()) {
    const std::string temp = join(own, "QUBTemp");
    if (makePrivateFolder(temp) && ::access(temp.c_str(), W_OK | X_OK) == 0) c.path = temp;
  }
  return c;
}

}  // namespace platform::files
