// Access lists as a test puts them on real files: the bytes of the attribute
// "system.posix_acl_access"; NFSv4 lists ("system.nfs4_acl") as a test builds them, and access
// list attributes as a test lets the folder checks read them.
#pragma once

#include <limits.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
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

// The bytes of an NFSv4 list as the attribute "system.nfs4_acl" holds them.
inline std::string nfs4AccessListBytes(const std::vector<platform::files::Nfs4AccessEntry>& list) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(v >> shift));
  };
  put(static_cast<std::uint32_t>(list.size()));
  for (const platform::files::Nfs4AccessEntry& e : list) {
    for (const std::uint32_t v :
         {e.type, e.flags, e.access, static_cast<std::uint32_t>(e.who.size())})
      put(v);
    bytes += e.who;
    bytes.append((4 - e.who.size() % 4) % 4, '\0');
  }
  return bytes;
}

// The access list attributes that the folder checks read while the object lives (the kernel's
// again after it): for a file (by its path without links) and attribute name, else for the name
// on every file; what is not set reads as no attribute (ENODATA).
struct Attributes final : platform::files::AttributeSource {
  std::map<std::pair<std::string, std::string>, platform::files::Attribute> byFile;
  std::map<std::string, platform::files::Attribute> byName;

  Attributes() { platform::files::setAttributeSourceForTesting(this); }
  ~Attributes() override { platform::files::setAttributeSourceForTesting(nullptr); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;

  platform::files::Attribute read(int fd, const std::string& path,
                                  const char* name) const override {
    std::string file = path;
    if (fd >= 0) {
      char target[PATH_MAX];
      const ssize_t n =
          ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
      file.assign(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    if (const auto it = byFile.find({file, name}); it != byFile.end()) return it->second;
    if (const auto it = byName.find(name); it != byName.end()) return it->second;
    return {ENODATA, {}};
  }
};

}  // namespace qubtest
