/*
 * Gives the harnesses one scratch folder per process with the environment pointed into it,
 * whole-file writes, and loops that move bytes over a non-blocking descriptor, retrying on EINTR
 * and otherwise sleeping in poll without a time limit.
 */
#include "tests/fuzz/fuzzhilfen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qubfuzz {

const std::string& scratch() {
  // The lambda runs only on the first call, so every harness in the process shares one folder, and
  // the environment is set before any later use.
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qubfuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the new folder's path.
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
  // A short write counts as failure; the descriptor is still closed.
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

// No time limit of their own: a link that never takes or sends the bytes shows as the fuzzer's
// time-out, and libFuzzer's timer signal would end any wait that one interrupted.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Only EAGAIN or EWOULDBLOCK reach poll; any other error ends the write.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    pollfd p{fd, POLLOUT, 0};
    // EINTR from poll just loops back to another write attempt.
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
  }
  return true;
}

std::string receive(int fd, std::size_t count) {
  std::string bytes;
  char puffer[512];
  while (bytes.size() < count) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n > 0) {
      bytes.append(puffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // When read returns 0 (end of file), the loop stops and fewer than count bytes are returned.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) break;
  }
  return bytes;
}

}  // namespace qubfuzz
