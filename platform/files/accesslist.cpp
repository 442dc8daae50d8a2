#include "platform/files/accesslist.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/accounts.h"

namespace platform::files {

namespace {

constexpr const char* kAttribute = "system.posix_acl_access";
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeader = 4, kEntry = 8;

std::uint32_t little(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t v = 0;
  for (std::size_t i = size; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// `get(buffer, size)` as getxattr: the size first, then the bytes; the attribute may grow in
// between.
template <typename Get>
std::optional<std::string> readAttribute(Get get) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) {
      // No list, or a file system without lists: the mode bits are all there is.
      if (errno == ENODATA || errno == ENOTSUP) return std::string();
      return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t n = get(bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.resize(static_cast<std::size_t>(n));
      return bytes;
    }
    if (errno == ENODATA || errno == ENOTSUP) return std::string();
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<AccessEntry>> parseAccessList(std::string_view bytes) {
  if (bytes.size() < kHeader || (bytes.size() - kHeader) % kEntry != 0 ||
      little(bytes, 0, 4) != kVersion)
    return std::nullopt;
  std::vector<AccessEntry> entries;
  for (std::size_t at = kHeader; at < bytes.size(); at += kEntry) {
    AccessEntry e;
    e.tag = static_cast<std::uint16_t>(little(bytes, at, 2));
    e.permissions = static_cast<std::uint16_t>(little(bytes, at + 2, 2));
    e.id = little(bytes, at + 4, 4);
    switch (e.tag) {
      case AccessEntry::owner:
      case AccessEntry::user:
      case AccessEntry::owningGroup:
      case AccessEntry::group:
      case AccessEntry::mask:
      case AccessEntry::other:
        break;
      default:
        return std::nullopt;  // an entry nobody can judge
    }
    entries.push_back(e);
  }
  return entries;
}

std::optional<std::string> accessListOf(int fd) {
  return readAttribute(
      [fd](char* buffer, std::size_t size) { return ::fgetxattr(fd, kAttribute, buffer, size); });
}

std::optional<std::string> accessListAt(const std::string& path) {
  return readAttribute([&path](char* buffer, std::size_t size) {
    return ::lgetxattr(path.c_str(), kAttribute, buffer, size);
  });
}

bool othersMayWrite(const struct stat& st, const std::optional<std::string>& accessList) {
  if (!accessList || (st.st_mode & S_IWOTH) != 0) return true;
  if (accessList->empty()) return (st.st_mode & S_IWGRP) != 0 && !groupHoldsOnlyUser(st.st_gid);
  const auto entries = parseAccessList(*accessList);
  if (!entries) return true;
  // Without a mask the named entries count as they stand.
  std::uint16_t mask = 0xffff;
  for (const AccessEntry& e : *entries)
    if (e.tag == AccessEntry::mask) mask = e.permissions;
  for (const AccessEntry& e : *entries) {
    const bool writes = (e.permissions & AccessEntry::write) != 0;
    const bool masked = writes && (mask & AccessEntry::write) != 0;
    switch (e.tag) {
      case AccessEntry::user:
        if (masked && e.id != ::geteuid()) return true;
        break;
      case AccessEntry::owningGroup:
        if (masked && !groupHoldsOnlyUser(st.st_gid)) return true;
        break;
      case AccessEntry::group:
        if (masked && !groupHoldsOnlyUser(static_cast<gid_t>(e.id))) return true;
        break;
      case AccessEntry::other:
        if (writes) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace platform::files
