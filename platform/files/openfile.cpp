#include "platform/files/openfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files/paths.h"

namespace platform::files {

OpenFile::OpenFile(std::string_view path) {
  const std::optional<std::string> resolved = resolveExisting(path);
  if (!resolved) return;
  // Without blocking: opening a pipe would wait for a writer.
  const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  struct stat st {};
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
  if (fd_ < 0) return false;
  while (bytes.size() < size) {
    const std::size_t from = bytes.size();
    bytes.resize(static_cast<std::size_t>(size));
    const ssize_t n = ::pread(fd_, bytes.data() + from, size - from, static_cast<off_t>(from));
    bytes.resize(from + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
  }
  return true;
}

}  // namespace platform::files
