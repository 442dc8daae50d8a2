#include "platform/files/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/paths.h"

namespace platform::files {

AtomicFile::AtomicFile(std::string target, Durability durability, TargetName name)
    : target_(toNative(target)), durability_(durability) {
  if (name == TargetName::AsWritten)
    target_ = writeTarget(target_);
  else if (auto existing = resolveExisting(target_))
    target_ = *existing;
  std::string folder = folderOf(target_);
  temp_ = join(folder.empty() ? "." : folder, "." + nameOf(target_) + ".XXXXXX");
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    temp_.clear();
    return;
  }
  // Keep the target's permissions and its group, so that a file shared through its group stays
  // writable for the others; a new file gets the usual 0644 less the umask. The group comes
  // first (a change of owner clears the set-id bits). A group the user may not give (EPERM)
  // stays the user's own: the file is still saved.
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    replaces_ = true;
    (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(fd_, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::setModeIfNew(unsigned mode) {
  if (fd_ >= 0 && !replaces_) ::fchmod(fd_, static_cast<mode_t>(mode & 07777));
}

void AtomicFile::setMode(unsigned mode) {
  if (fd_ >= 0) ::fchmod(fd_, static_cast<mode_t>(mode & 07777));
}

bool AtomicFile::write(std::string_view bytes) {
  if (!ok()) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      failed_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicFile::commit() {
  if (!ok()) {
    discard();
    return false;
  }
  bool good = durability_ == Durability::Scratch || ::fsync(fd_) == 0;
  if (::close(fd_) != 0) good = false;
  fd_ = -1;
  if (good && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  error_ = std::strerror(errno);
  failed_ = true;
  discard();
  return false;
}

void AtomicFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool writeFileAtomic(std::string_view path, std::string_view bytes, std::string* error,
                     Durability durability, TargetName name) {
  AtomicFile file{std::string(path), durability, name};
  const bool good = file.write(bytes) && file.commit();
  if (!good && error) *error = file.error();
  return good;
}

}  // namespace platform::files
