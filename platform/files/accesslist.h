// A file's access control list as the kernel shows it, and whether it lets anyone but the user
// write: a POSIX list in the attribute "system.posix_acl_access", or on an NFSv4 mount the
// server's list in "system.nfs4_acl".
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

struct AccessEntry {
  enum Tag : std::uint16_t {
    owner = 0x01,        // the file's owner (mode bits)
    user = 0x02,         // a named user
    owningGroup = 0x04,  // the file's group (its bits, within the mask)
    group = 0x08,        // a named group
    mask = 0x10,         // the most that named entries and the owning group get
    other = 0x20,
  };
  static constexpr std::uint16_t write = 0x02;
  std::uint16_t tag = 0;
  std::uint16_t permissions = 0;
  std::uint32_t id = 0;  // of a named user or group
};

// The entries of the attribute's bytes (version 2, little-endian entries of eight bytes);
// nullopt when the bytes are not such a list.
std::optional<std::vector<AccessEntry>> parseAccessList(std::string_view bytes);

// One entry of an NFSv4 list. The server checks a request against the entries in order: the
// first entry for the requester that names a right allows or denies it.
struct Nfs4AccessEntry {
  enum Type : std::uint32_t { allow = 0, deny = 1, audit = 2, alarm = 3 };
  // Flags.
  static constexpr std::uint32_t inheritOnly = 0x08;      // only for entries made inside it
  static constexpr std::uint32_t identifierGroup = 0x40;  // `who` is a group
  // Rights to change a folder's entries or a file's content, or to take those rights: write
  // (add a file), append (add a folder), delete an entry, delete it, change its list or owner.
  static constexpr std::uint32_t writing =
      0x00000002 | 0x00000004 | 0x00000040 | 0x00010000 | 0x00040000 | 0x00080000;
  std::uint32_t type = allow;
  std::uint32_t flags = 0;
  std::uint32_t access = 0;
  std::string who;  // "OWNER@", "GROUP@", "EVERYONE@", or a user or group as the server names it
};

// The entries of "system.nfs4_acl" (XDR, big-endian: the count, then per entry type, flags,
// access mask and the name as length, bytes and zeros up to a multiple of four); nullopt when the
// bytes are not exactly such a list or an entry's type is unknown.
std::optional<std::vector<Nfs4AccessEntry>> parseNfs4AccessList(std::string_view bytes);

// A file's access list as read from it.
struct AccessList {
  enum Kind : std::uint8_t {
    none,        // the file has none: the mode bits are all there is
    posix,       // `bytes` are "system.posix_acl_access"
    nfs4,        // `bytes` are "system.nfs4_acl"
    unseen,      // the file system shows no list (a server may still keep one of its own)
    unreadable,  // reading it failed
  };
  Kind kind = unreadable;
  std::string bytes;
};

// The access list of a file by descriptor or by path (not following a link): the POSIX list, and
// where the file system keeps none, the NFSv4 list.
AccessList accessListOf(int fd);
AccessList accessListAt(const std::string& path);

// Someone other than this user may write to the file with status `st` and access list `list`:
// all, a named user or a named group other than the user's own private group
// (groupHoldsOnlyUser), or the file's group unless it is that group. In an NFSv4 list any entry
// but the owner's that allows a right to write (and that no earlier entry denies to the same or
// to everyone) counts, the owning group's unless it is the user's private group. A list that
// cannot be read or understood counts as open; where the file system shows none, so does writing
// by the group.
bool othersMayWrite(const struct stat& st, const AccessList& list);

// One attribute of a file as getxattr reads it: its bytes, or the error (errno) that stopped it.
struct Attribute {
  int error = 0;
  std::string bytes;
};

// Where the access lists are read from: the kernel, or in tests a source of their own.
class AttributeSource {
 public:
  virtual ~AttributeSource() = default;
  // The attribute `name` of the file open as `fd`, or when `fd` < 0 of the entry at `path`.
  virtual Attribute read(int fd, const std::string& path, const char* name) const = 0;
};

// For tests: the source read from now on (nullptr: the kernel). Not owned.
void setAttributeSourceForTesting(const AttributeSource* source);

}  // namespace platform::files
