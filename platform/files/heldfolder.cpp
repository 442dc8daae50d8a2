/*
 * Checks whether another user could rename or replace a folder or any folder above it, and holds a
 * folder open so that later uses go through its descriptor instead of its path. checkFolder and
 * checkForOwnEntries resolve links with realpath, then walk up through wayCheck, which carries the
 * owner of the entry below so a sticky folder is judged by it. HeldFolder opens the folder without
 * following a final link, then requires that the opened folder, the resolved path and the way
 * above all agree. check() repeats that comparison before each use. openOwnFile and copyFilesTo
 * open entries relative to the held descriptor.
 */
#include "platform/files/heldfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/accesslist.h"

namespace platform::files {

namespace {

// Accepts only this process's effective user or root (uid 0) as an owner along the way.
bool trustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

// The path without links, as the kernel resolves it now; empty when it does not resolve.
std::string withoutLinks(const std::string& path) {
  // realpath with a null buffer returns a malloc'd string, so it is copied and then freed.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

// Drops the last part: "/a/b" gives "/a". Both "/a" (slash at 0) and a path without any slash give
// "/".
std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// The folders from `folder` (a path without links) up to the root; `entryOwner` owns the entry
// below `folder`. Each must be a real folder of this user or root that no one else can write to,
// or a sticky one above an entry of this user or root.
FolderCheck wayCheck(std::string folder, uid_t entryOwner) {
  for (;;) {
    struct stat st;
    // The path was resolved earlier, so a link or non-folder found here now means the way changed
    // since; that is reported as missing.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return {FolderRisk::missing, folder};
    if (!trustedOwner(st.st_uid)) return {FolderRisk::otherOwner, folder};
    // A sticky folder writable by others is accepted only when the entry below belongs to this
    // user or root, because others there cannot rename that entry away.
    if (!((st.st_mode & S_ISVTX) != 0 && trustedOwner(entryOwner)) &&
        othersMayWrite(st, accessListAt(folder)))
      return {FolderRisk::openToOthers, folder};
    if (folder == "/") return {};
    folder = parentOf(folder);
    // One level up, the folder just checked becomes the entry whose owner decides the sticky case.
    // For /tmp/x owned by the user, sticky /tmp passes.
    entryOwner = st.st_uid;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder open as `fd` is one of this user that nobody else can write to, not removed.
bool closedFolderOfUser(int fd, const struct stat& st) {
  // A removed folder that is still held open has a link count of 0.
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink > 0 &&
         !othersMayWrite(st, accessListOf(fd));
}

// Repeats short writes and retries on EINTR. A write of 0 bytes counts as failure so the loop
// cannot spin forever.
bool writeAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

// Reads 64 KiB blocks until end of file; false on any read or write error.
bool copyContent(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!writeAll(to, buffer, n)) return false;
  }
}

}  // namespace

FolderCheck checkFolder(const std::string& path) {
  const std::string real = withoutLinks(path);
  struct stat st;
  if (real.empty() || ::lstat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {FolderRisk::missing, real.empty() ? path : real};
  if (!trustedOwner(st.st_uid)) return {FolderRisk::otherOwner, real};
  if (othersMayWrite(st, accessListAt(real))) return {FolderRisk::openToOthers, real};
  // The folder itself gets no sticky exception. Its parents are checked with its owner as the
  // entry owner, and "/" has no parent.
  return real == "/" ? FolderCheck{} : wayCheck(parentOf(real), st.st_uid);
}

bool isSafeFolder(const std::string& path) { return checkFolder(path).safe(); }

FolderCheck checkForOwnEntries(const std::string& folder) {
  const std::string real = withoutLinks(folder);
  if (real.empty()) return {FolderRisk::missing, folder};
  // Passes this user as the owner of the future entry, so the folder itself may be sticky and open
  // to all.
  return wayCheck(real, ::geteuid());
}

bool isSafeForOwnEntries(const std::string& folder) { return checkForOwnEntries(folder).safe(); }

FolderCheck refusalOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {FolderRisk::missing, path};
  if (S_ISLNK(st.st_mode)) return {FolderRisk::link, path};
  if (st.st_uid != ::geteuid()) return {FolderRisk::otherOwner, path};
  FolderCheck check = checkFolder(path);
  // Each part looks acceptable now, so something changed between the constructor's look and this
  // one.
  if (check.safe()) check = {FolderRisk::replaced, path};
  return check;
}

HeldFolder::HeldFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held, named;
  const std::string real = withoutLinks(path);
  // Requires the opened folder to be the user's own and closed to others, and the resolved path to
  // name that same inode, so a swap between open and realpath is caught. On any failure fd_ stays
  // -1.
  if (::fstat(fd, &held) != 0 || !closedFolderOfUser(fd, held) || real.empty() || real == "/" ||
      ::lstat(real.c_str(), &named) != 0 || !sameFile(held, named) ||
      !wayCheck(parentOf(real), held.st_uid).safe()) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  path_ = real;
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  // The moved-from object ends invalid with an empty path, so its destructor closes nothing.
  other.fd_ = -1;
  other.path_.clear();
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.path_.clear();
  }
  return *this;
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

FolderCheck HeldFolder::check() const {
  struct stat held, named;
  if (fd_ < 0 || ::fstat(fd_, &held) != 0 || held.st_nlink == 0 ||
      ::lstat(path_.c_str(), &named) != 0)
    return {FolderRisk::missing, path_};
  if (S_ISLNK(named.st_mode)) return {FolderRisk::link, path_};
  // The path now leads to a different inode than the one held open.
  if (!sameFile(held, named)) return {FolderRisk::replaced, path_};
  if (held.st_uid != ::geteuid()) return {FolderRisk::otherOwner, path_};
  if (othersMayWrite(held, accessListOf(fd_))) return {FolderRisk::openToOthers, path_};
  return wayCheck(parentOf(path_), held.st_uid);
}

int HeldFolder::openOwnFile(std::string_view name) const {
  // The name must be a single entry of the held folder, and openat resolves it against fd_, not
  // against the path.
  if (fd_ < 0 || name.empty() || name == "." || name == ".." ||
      name.find('/') != std::string_view::npos)
    return -1;
  // Non-blocking: a pipe under the name must not hang the open.
  const int fd = ::openat(fd_, std::string(name).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      othersMayWrite(st, accessListOf(fd))) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool HeldFolder::copyFilesTo(const HeldFolder& target) const {
  // Files of a folder that others could write to are not carried anywhere.
  struct stat held;
  if (fd_ < 0 || target.fd_ < 0 || ::fstat(fd_, &held) != 0 || !closedFolderOfUser(fd_, held))
    return false;
  // fdopendir takes over its descriptor and closedir closes it, so a second descriptor of "." is
  // used to keep fd_ open.
  const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  bool ok = true;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    const int from = openOwnFile(name);
    if (from < 0) continue;  // no regular file of the user: not ours to carry over
    struct stat st;
    const bool executable = ::fstat(from, &st) == 0 && (st.st_mode & S_IXUSR) != 0;
    // O_NOFOLLOW makes a link under the name in the target fail the open rather than write
    // elsewhere. O_TRUNC overwrites an existing file.
    const int to = ::openat(target.fd_, e->d_name,
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // fchmod is needed because the create mode applies only to new files and passes through the
    // umask. The trailing `ok` keeps an earlier failure while later files are still copied.
    ok = to >= 0 && ::fchmod(to, executable ? 0700 : 0600) == 0 && copyContent(from, to) && ok;
    // A failing close counts as a failed copy.
    if (to >= 0 && ::close(to) != 0) ok = false;
    ::close(from);
  }
  ::closedir(dir);
  return ok;
}

}  // namespace platform::files
