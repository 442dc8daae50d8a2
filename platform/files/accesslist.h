// A file's access control list as the kernel keeps it in the attribute
// "system.posix_acl_access", and whether it lets anyone but the user write.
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

// The access list's bytes of a file by descriptor or by path (not following a link): empty when
// it has none; nullopt when it cannot be read.
std::optional<std::string> accessListOf(int fd);
std::optional<std::string> accessListAt(const std::string& path);

// Someone other than this user may write to the file with status `st` and access list bytes
// `accessList` (empty: none): all, a named user or a named group other than the user's own
// private group (groupHoldsOnlyUser), or the file's group unless it is that group. A list that
// cannot be read counts as open.
bool othersMayWrite(const struct stat& st, const std::optional<std::string>& accessList);

}  // namespace platform::files
