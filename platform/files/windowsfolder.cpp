#include "platform/files/windowsfolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/paths.h"

namespace platform::files {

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

std::string windowsFolder() {
  std::string path;
  if (const char* env = std::getenv("QUBRA_WINDIR"); env && *env) {
    path = toNative(env);
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    path = join(home, ".local/share/qubra/windows");
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return makeFolder(path, 0700) ? path : std::string();
}

}  // namespace platform::files
