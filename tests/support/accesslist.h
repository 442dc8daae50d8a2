// Access lists as a test puts them on real files: the bytes of the attribute
// "system.posix_acl_access".
#pragma once

#include <sys/xattr.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/accesslist.h"

namespace qubtest {

// The owner's rwx, `named` (named users and groups), the owning group's `owningGroup`, the mask
// and no rights for others, in the kernel's order (by kind, then by id).
inline std::string accessListBytes(std::vector<platform::files::AccessEntry> named,
                                   std::uint16_t mask, std::uint16_t owningGroup = 0) {
  using E = platform::files::AccessEntry;
  named.insert(named.end(), {{E::owner, 7, 0xffffffff},
                             {E::owningGroup, owningGroup, 0xffffffff},
                             {E::mask, mask, 0xffffffff},
                             {E::other, 0, 0xffffffff}});
  std::sort(named.begin(), named.end(),
            [](const E& a, const E& b) { return std::pair(a.tag, a.id) < std::pair(b.tag, b.id); });
  std::string bytes = {2, 0, 0, 0};
  for (const E& e : named)
    for (const std::uint32_t part :
         {std::uint32_t(e.tag) | std::uint32_t(e.permissions) << 16, e.id})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(part >> (8 * i)));
  return bytes;
}

// Puts the list on `path`; false when the file system keeps none (the test is then skipped).
inline bool setAccessList(const std::string& path, const std::string& bytes) {
  return ::setxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) == 0;
}

}  // namespace qubtest
