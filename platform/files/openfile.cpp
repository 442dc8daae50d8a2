/*
 * Opens a file found by resolveExisting once and takes its size and time from fstat on that same
 * descriptor, so every later read by position (readAt, readUpTo) sees that one file; fd_ stays -1
 * when any step fails.
 */
#include "platform/files/openfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/paths.h"

namespace platform::files {

OpenFile::OpenFile(std::string_view path) {
  const std::optional<std::string> resolved = resolveExisting(path);
  if (!resolved) return;
  // Without blocking: opening a pipe would wait for a writer.
  const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  struct stat st {};
  // fstat on the open descriptor rather than stat on the name, so what is measured is what was
  // opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  modified_ = static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OpenFile::readUpTo(std::string& bytes, std::uint64_t size) const {
  while (bytes.size() < size) {
    const std::size_t from = bytes.size();
    // Grows to the wanted size, then shrinks to what arrived: for size 100 with 40 bytes read, 40
    // remain and the loop reads on from 40.
    bytes.resize(static_cast<std::size_t>(size));
    const std::optional<std::size_t> n = readAt(from, bytes.data() + from, bytes.size() - from);
    bytes.resize(from + n.value_or(0));
    if (!n) return false;
    // Zero bytes means the file ended before `size`; this still counts as success.
    if (*n == 0) break;
  }
  return true;
}

std::optional<std::size_t> OpenFile::readAt(std::uint64_t offset, char* into,
                                            std::size_t count) const {
  if (fd_ < 0) return std::nullopt;
  for (;;) {
    const ssize_t n = ::pread(fd_, into, count, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    // A read cut short by a signal is retried; any other error ends it.
    if (errno != EINTR) return std::nullopt;
  }
}

}  // namespace platform::files
