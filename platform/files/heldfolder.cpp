#include "platform/files/heldfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform::files {

namespace {

bool trustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

// A growing buffer for the reentrant database calls.
template <typename Call>
int withBuffer(std::vector<char>& buffer, Call call) {
  buffer.resize(4096);
  for (;;) {
    const int error = call(buffer.data(), buffer.size());
    if (error != ERANGE || buffer.size() >= (std::size_t{1} << 24)) return error;
    buffer.resize(buffer.size() * 4);
  }
}

class SystemAccounts final : public AccountDatabase {
 public:
  std::optional<std::vector<std::string>> listedMembers(gid_t gid) const override {
    std::vector<char> buffer;
    struct group entry {};
    struct group* found = nullptr;
    if (withBuffer(
            buffer,
            [&](char* b, std::size_t n) { return ::getgrgid_r(gid, &entry, b, n, &found); }) != 0 ||
        !found)
      return std::nullopt;
    std::vector<std::string> names;
    for (char** m = entry.gr_mem; m && *m; ++m) names.emplace_back(*m);
    return names;
  }

  std::optional<std::vector<uid_t>> primaryMembers(gid_t gid) const override {
    // The enumeration's position is shared by the whole process.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::vector<uid_t> members;
    std::vector<char> buffer;
    ::setpwent();
    int error = 0;
    for (;;) {
      struct passwd entry {};
      struct passwd* found = nullptr;
      error = withBuffer(
          buffer, [&](char* b, std::size_t n) { return ::getpwent_r(&entry, b, n, &found); });
      if (error != 0 || !found) break;
      if (entry.pw_gid == gid) members.push_back(entry.pw_uid);
    }
    ::endpwent();
    // The end of the list reads as ENOENT; anything else left accounts unread.
    if (error != 0 && error != ENOENT) return std::nullopt;
    return members;
  }

  std::string accountName(uid_t uid) const override {
    std::vector<char> buffer;
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (withBuffer(
            buffer,
            [&](char* b, std::size_t n) { return ::getpwuid_r(uid, &entry, b, n, &found); }) != 0 ||
        !found || !entry.pw_name)
      return {};
    return entry.pw_name;
  }
};

std::atomic<const AccountDatabase*> accountsForTesting{nullptr};

const AccountDatabase& accounts() {
  const AccountDatabase* database = accountsForTesting.load();
  return database ? *database : systemAccounts();
}

// Someone other than this user may write to it: all, or a group the user is not alone in.
bool othersMayWrite(const struct stat& st) {
  return (st.st_mode & S_IWOTH) != 0 ||
         ((st.st_mode & S_IWGRP) != 0 && !groupHoldsOnlyUser(st.st_gid));
}

// The path without links, as the kernel resolves it now; empty when it does not resolve.
std::string withoutLinks(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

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
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return {FolderRisk::missing, folder};
    if (!trustedOwner(st.st_uid)) return {FolderRisk::otherOwner, folder};
    if (!((st.st_mode & S_ISVTX) != 0 && trustedOwner(entryOwner)) && othersMayWrite(st))
      return {FolderRisk::openToOthers, folder};
    if (folder == "/") return {};
    folder = parentOf(folder);
    entryOwner = st.st_uid;
  }
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder of this user that nobody else can write to, not removed.
bool closedFolderOfUser(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink > 0 && !othersMayWrite(st);
}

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

const AccountDatabase& systemAccounts() {
  static const SystemAccounts database;
  return database;
}

void setAccountDatabaseForTesting(const AccountDatabase* database) {
  accountsForTesting.store(database);
}

bool groupHoldsOnlyUser(gid_t gid) {
  const uid_t me = ::geteuid();
  const AccountDatabase& database = accounts();
  const auto listed = database.listedMembers(gid);
  if (!listed) return false;
  const auto primary = database.primaryMembers(gid);
  if (!primary) return false;
  bool member = false;
  for (const uid_t uid : *primary) {
    if (uid != me) return false;
    member = true;
  }
  if (!listed->empty()) {
    const std::string name = database.accountName(me);
    for (const std::string& m : *listed) {
      if (name.empty() || m != name) return false;
      member = true;
    }
  }
  // A group of nobody is kept for programs that run with it (setgid), not for this user.
  return member;
}

FolderCheck checkFolder(const std::string& path) {
  const std::string real = withoutLinks(path);
  struct stat st;
  if (real.empty() || ::lstat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {FolderRisk::missing, real.empty() ? path : real};
  if (!trustedOwner(st.st_uid)) return {FolderRisk::otherOwner, real};
  if (othersMayWrite(st)) return {FolderRisk::openToOthers, real};
  return real == "/" ? FolderCheck{} : wayCheck(parentOf(real), st.st_uid);
}

bool isSafeFolder(const std::string& path) { return checkFolder(path).safe(); }

FolderCheck checkForOwnEntries(const std::string& folder) {
  const std::string real = withoutLinks(folder);
  if (real.empty()) return {FolderRisk::missing, folder};
  return wayCheck(real, ::geteuid());
}

bool isSafeForOwnEntries(const std::string& folder) { return checkForOwnEntries(folder).safe(); }

HeldFolder::HeldFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held, named;
  const std::string real = withoutLinks(path);
  if (::fstat(fd, &held) != 0 || !closedFolderOfUser(held) || real.empty() || real == "/" ||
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
  if (!sameFile(held, named)) return {FolderRisk::replaced, path_};
  if (held.st_uid != ::geteuid()) return {FolderRisk::otherOwner, path_};
  if (othersMayWrite(held)) return {FolderRisk::openToOthers, path_};
  return wayCheck(parentOf(path_), held.st_uid);
}

int HeldFolder::openOwnFile(std::string_view name) const {
  if (fd_ < 0 || name.empty() || name == "." || name == ".." ||
      name.find('/') != std::string_view::npos)
    return -1;
  // Non-blocking: a pipe under the name must not hang the open.
  const int fd = ::openat(fd_, std::string(name).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      othersMayWrite(st)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool HeldFolder::copyFilesTo(const HeldFolder& target) const {
  // Files of a folder that others could write to are not carried anywhere.
  struct stat held;
  if (fd_ < 0 || target.fd_ < 0 || ::fstat(fd_, &held) != 0 || !closedFolderOfUser(held))
    return false;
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
    const int to = ::openat(target.fd_, e->d_name,
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    ok = to >= 0 && ::fchmod(to, executable ? 0700 : 0600) == 0 && copyContent(from, to) && ok;
    if (to >= 0 && ::close(to) != 0) ok = false;
    ::close(from);
  }
  ::closedir(dir);
  return ok;
}

}  // namespace platform::files
