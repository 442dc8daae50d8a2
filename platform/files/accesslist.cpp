/*
 * Reads a file's access control list from extended attributes and judges whether anyone besides
 * the current user may write the file. accessListFrom tries the POSIX attribute first and turns to
 * the NFSv4 one only when the file system does not support POSIX lists, sorting the outcome into
 * none, posix, nfs4, unseen or unreadable. The parsers decode the raw bytes (little-endian POSIX
 * entries, big-endian NFSv4 entries with padded names) and reject anything malformed.
 * othersMayWrite combines the parsed entries with the stat mode bits. Reads go through a
 * replaceable AttributeSource, so tests can supply the bytes.
 */
#include "platform/files/accesslist.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <utility>

#include "platform/files/accounts.h"

namespace platform::files {

namespace {

constexpr const char* kPosixAttribute = "system.posix_acl_access";
constexpr const char* kNfs4Attribute = "system.nfs4_acl";
// The header is one version word that must equal kVersion; each POSIX entry after it takes 8
// bytes.
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeader = 4, kEntry = 8;
// Type, flags, mask and the name's length.
constexpr std::size_t kNfs4EntryHead = 16;

// Least significant byte first: the bytes 01 00 read with size 2 give 1.
std::uint32_t little(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t v = 0;
  for (std::size_t i = size; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Most significant byte first, always four bytes.
std::uint32_t big(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// `get(buffer, size)` as getxattr: the size first, then the bytes; the attribute may grow in
// between.
template <typename Get>
Attribute readAttribute(Get get) {
  // An ERANGE means the attribute grew between the size query and the read, so the query is
  // repeated, at most 8 times; any other error returns at once with its errno.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return {errno, {}};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t n = get(bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.resize(static_cast<std::size_t>(n));
      return {0, std::move(bytes)};
    }
    if (errno != ERANGE) return {errno, {}};
  }
  return {ERANGE, {}};
}

class KernelAttributes final : public AttributeSource {
 public:
  Attribute read(int fd, const std::string& path, const char* name) const override {
    // With a descriptor the read goes through it; otherwise it goes by path with lgetxattr, which
    // reads a symbolic link itself rather than its target.
    if (fd >= 0)
      return readAttribute(
          [&](char* buffer, std::size_t size) { return ::fgetxattr(fd, name, buffer, size); });
    return readAttribute([&](char* buffer, std::size_t size) {
      return ::lgetxattr(path.c_str(), name, buffer, size);
    });
  }
};

// Stored and loaded atomically; null selects the kernel source.
std::atomic<const AttributeSource*> attributesForTesting{nullptr};

const AttributeSource& attributes() {
  static const KernelAttributes kernel;
  const AttributeSource* testing = attributesForTesting.load();
  return testing ? *testing : kernel;
}

// The POSIX list; where the file system keeps none (an NFSv4 mount answers so), the NFSv4 list.
AccessList accessListFrom(int fd, const std::string& path) {
  const AttributeSource& source = attributes();
  Attribute posix = source.read(fd, path, kPosixAttribute);
  // A present POSIX list is returned as read; ENODATA means the file has none.
  if (posix.error == 0) return {AccessList::posix, std::move(posix.bytes)};
  if (posix.error == ENODATA) return {AccessList::none, {}};
  // Only ENOTSUP moves on to the NFSv4 attribute; any other error makes the list unreadable.
  if (posix.error != ENOTSUP) return {AccessList::unreadable, {}};
  Attribute nfs4 = source.read(fd, path, kNfs4Attribute);
  if (nfs4.error == 0) return {AccessList::nfs4, std::move(nfs4.bytes)};
  // Neither list is visible, which othersMayWrite judges from the mode bits alone.
  if (nfs4.error == ENODATA || nfs4.error == ENOTSUP) return {AccessList::unseen, {}};
  return {AccessList::unreadable, {}};
}

bool posixOthersMayWrite(const struct stat& st, std::string_view bytes) {
  const auto entries = parseAccessList(bytes);
  // A list that cannot be parsed counts as writable by others.
  if (!entries) return true;
  // Without a mask the named entries count as they stand.
  std::uint16_t mask = 0xffff;
  for (const AccessEntry& e : *entries)
    if (e.tag == AccessEntry::mask) mask = e.permissions;
  for (const AccessEntry& e : *entries) {
    const bool writes = (e.permissions & AccessEntry::write) != 0;
    // The mask limits only named users, the owning group and named groups; the owner entry is
    // ignored and the other entry is checked unmasked.
    const bool masked = writes && (mask & AccessEntry::write) != 0;
    switch (e.tag) {
      case AccessEntry::user:
        // A named user entry that may write counts unless it names the effective user.
        if (masked && e.id != ::geteuid()) return true;
        break;
      case AccessEntry::owningGroup:
        // A group that may write counts only when it holds someone besides the user.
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

bool nfs4OthersMayWrite(const struct stat& st, std::string_view bytes) {
  const auto entries = parseNfs4AccessList(bytes);
  if (!entries) return true;
  // The rights denied so far, to one name (a special name such as "GROUP@" whatever its group
  // flag says) and to everyone: no later entry gives those to them.
  std::map<std::pair<std::string_view, bool>, std::uint32_t> denied;
  std::uint32_t deniedToAll = 0;
  for (const Nfs4AccessEntry& e : *entries) {
    // Inherit-only entries apply to children, not to this file.
    if ((e.flags & Nfs4AccessEntry::inheritOnly) != 0) continue;
    const bool special = !e.who.empty() && e.who.back() == '@';
    const std::pair<std::string_view, bool> who(
        e.who, !special && (e.flags & Nfs4AccessEntry::identifierGroup) != 0);
    if (e.type == Nfs4AccessEntry::deny) {
      (e.who == "EVERYONE@" ? deniedToAll : denied[who]) |= e.access;
      continue;
    }
    if (e.type != Nfs4AccessEntry::allow) continue;  // audit and alarm entries give nothing
    const auto before = denied.find(who);
    // Only writing bits count, minus those already denied to everyone or to this same name; a deny
    // that comes after an allow takes nothing back.
    const std::uint32_t given = e.access & Nfs4AccessEntry::writing & ~deniedToAll &
                                ~(before == denied.end() ? 0 : before->second);
    // Apart from OWNER@ and a GROUP@ whose group holds only the user, any entry still giving a
    // writing right counts.
    if (given == 0 || e.who == "OWNER@") continue;
    if (e.who == "GROUP@" && groupHoldsOnlyUser(st.st_gid)) continue;
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::vector<AccessEntry>> parseAccessList(std::string_view bytes) {
  // The size must be the header plus whole entries: 4 + 3 × 8 = 28 bytes passes, 27 bytes fails.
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

std::optional<std::vector<Nfs4AccessEntry>> parseNfs4AccessList(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const std::uint32_t count = big(bytes, 0);
  // Each entry takes at least 16 bytes, so a count larger than the bytes can hold is refused
  // before reserve sizes the vector from it.
  if (count > (bytes.size() - 4) / kNfs4EntryHead) return std::nullopt;
  std::vector<Nfs4AccessEntry> entries;
  entries.reserve(count);
  std::size_t at = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < kNfs4EntryHead) return std::nullopt;
    Nfs4AccessEntry e;
    e.type = big(bytes, at);
    e.flags = big(bytes, at + 4);
    e.access = big(bytes, at + 8);
    // Held in 64 bits, so adding 3 for the padding cannot overflow.
    const std::uint64_t length = big(bytes, at + 12);
    at += kNfs4EntryHead;
    // Names are padded to a multiple of four: a length of 5 gives 8.
    const std::uint64_t padded = (length + 3) & ~std::uint64_t{3};
    if (e.type > Nfs4AccessEntry::alarm || padded > bytes.size() - at) return std::nullopt;
    e.who.assign(bytes.substr(at, length));
    // The padding bytes must all be zero.
    for (std::size_t p = at + length; p < at + padded; ++p)
      if (bytes[p] != '\0') return std::nullopt;
    at += padded;
    entries.push_back(std::move(e));
  }
  // Bytes left over after the last entry make the whole list invalid.
  if (at != bytes.size()) return std::nullopt;
  return entries;
}

AccessList accessListOf(int fd) { return accessListFrom(fd, {}); }

// A descriptor of -1 makes the read go by path.
AccessList accessListAt(const std::string& path) { return accessListFrom(-1, path); }

bool othersMayWrite(const struct stat& st, const AccessList& list) {
  // An unreadable list or the world-write bit decides at once.
  if (list.kind == AccessList::unreadable || (st.st_mode & S_IWOTH) != 0) return true;
  switch (list.kind) {
    case AccessList::none:
      // Without a list, the group-write bit matters only when the group holds someone besides the
      // user.
      return (st.st_mode & S_IWGRP) != 0 && !groupHoldsOnlyUser(st.st_gid);
    case AccessList::posix:
      return posixOthersMayWrite(st, list.bytes);
    case AccessList::nfs4:
      return nfs4OthersMayWrite(st, list.bytes);
    case AccessList::unseen:
      // Only a list read as empty tells that the group is all there is to the group's rights.
      return (st.st_mode & S_IWGRP) != 0;
    default:
      // Any other kind counts as writable.
      return true;
  }
}

// The pointer itself is stored; passing null restores the kernel source.
void setAttributeSourceForTesting(const AttributeSource* source) {
  attributesForTesting.store(source);
}

}  // namespace platform::files
