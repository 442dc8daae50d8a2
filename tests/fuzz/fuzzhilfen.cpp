#include "tests/fuzz/fuzzhilfen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qubfuzz {

const std::string& scratch() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qubfuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) fault("no scratch folder");
    for (const char* sub : {"/run", "/windows"}) ::mkdir((pattern + sub).c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", (pattern + "/run").c_str(), 1);
    ::setenv("QUBRA_WINDIR", (pattern + "/windows").c_str(), 1);
    ::setenv("HOME", pattern.c_str(), 1);
    return pattern;
  }();
  return dir;
}

bool writeFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

}  // namespace qubfuzz
