// A file shared through its group, as in a class folder: mode 0664 and a group other than the
// user's own, under the common umask 022 (which a new file would take).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace qubtest {

// Sets the umask for the life of the object.
class Umaske {
 public:
  explicit Umaske(mode_t maske) : alt_(::umask(maske)) {}
  ~Umaske() { ::umask(alt_); }
  Umaske(const Umaske&) = delete;
  Umaske& operator=(const Umaske&) = delete;

 private:
  mode_t alt_;
};

// A group other than the user's own that a file of the user may be given: for root any, else a
// supplementary group. None when the user has no other group.
inline std::optional<gid_t> fremdeGruppe() {
  const gid_t eigene = ::getegid();
  if (::geteuid() == 0) return eigene == 4242 ? 4243 : 4242;
  std::vector<gid_t> gruppen(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int n = ::getgroups(static_cast<int>(gruppen.size()), gruppen.data());
  for (int i = 0; i < n; ++i)
    if (gruppen[static_cast<std::size_t>(i)] != eigene) return gruppen[static_cast<std::size_t>(i)];
  return std::nullopt;
}

struct Rechte {
  mode_t modus = 0;
  gid_t gruppe = 0;
  ino_t inode = 0;
  bool operator==(const Rechte&) const = default;
};

inline Rechte rechteVon(const std::string& pfad) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return {};
  return {static_cast<mode_t>(st.st_mode & 07777), st.st_gid, st.st_ino};
}

// Makes the file 0664 in the other group (where there is one); gives what it then has.
inline Rechte gemeinsamMachen(const std::string& pfad) {
  if (const auto g = fremdeGruppe()) (void)::chown(pfad.c_str(), static_cast<uid_t>(-1), *g);
  ::chmod(pfad.c_str(), 0664);
  return rechteVon(pfad);
}

}  // namespace qubtest
