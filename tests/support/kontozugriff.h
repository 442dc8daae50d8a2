// File access as an ordinary account, for cases about what the modes of files refuse: root may
// write and open any file, an account only what the modes allow. Root's tests give the case's
// folders to the account and take its identity for file access on this thread (setfsuid); a test
// run by any other user is such an account already, and nothing changes.
#pragma once

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/paths.h"

namespace qubtest {

// The account, with a group of its own of the same number; in no group of root's.
inline constexpr uid_t kGewoehnlichesKonto = 2001;

class AlsKonto {
 public:
  // `ordner` and all in them become the account's; the folders above them become passable.
  explicit AlsKonto(const std::vector<std::string>& ordner) {
    if (::geteuid() != 0) return;
    for (const std::string& o : ordner) {
      std::error_code fehler;
      for (auto i = std::filesystem::recursive_directory_iterator(o, fehler);
           !fehler && i != std::filesystem::recursive_directory_iterator(); i.increment(fehler))
        (void)::lchown(i->path().c_str(), kGewoehnlichesKonto, kGewoehnlichesKonto);
      (void)::chown(o.c_str(), kGewoehnlichesKonto, kGewoehnlichesKonto);
      for (std::string oben = platform::files::folderOf(o); oben.size() > 1;
           oben = platform::files::folderOf(oben)) {
        struct stat st {};
        if (::stat(oben.c_str(), &st) != 0 || (st.st_mode & 0001) != 0) continue;
        durchgaenge_.emplace_back(oben, st.st_mode & 07777);
        (void)::chmod(oben.c_str(), (st.st_mode & 07777) | 0111);
      }
    }
    ::setfsgid(kGewoehnlichesKonto);
    ::setfsuid(kGewoehnlichesKonto);
    aktiv_ = true;
  }
  ~AlsKonto() {
    if (!aktiv_) return;
    ::setfsuid(0);
    ::setfsgid(0);
    for (auto i = durchgaenge_.rbegin(); i != durchgaenge_.rend(); ++i)
      (void)::chmod(i->first.c_str(), i->second);
  }
  AlsKonto(const AlsKonto&) = delete;
  AlsKonto& operator=(const AlsKonto&) = delete;

 private:
  bool aktiv_ = false;
  std::vector<std::pair<std::string, mode_t>> durchgaenge_;
};

// Files and folders made read-only as a CD or a read-only share shows them (a file 0444, an
// executable file or a folder 0555) for the object's life; then their modes come back, so that
// the case's folder can be removed.
class Schreibschutz {
 public:
  explicit Schreibschutz(const std::vector<std::string>& pfade) {
    for (const std::string& p : pfade) {
      struct stat st {};
      if (::stat(p.c_str(), &st) != 0) continue;
      alt_.emplace_back(p, st.st_mode & 07777);
      const bool ausfuehrbar = S_ISDIR(st.st_mode) || (st.st_mode & 0100) != 0;
      (void)::chmod(p.c_str(), ausfuehrbar ? 0555 : 0444);
    }
  }
  ~Schreibschutz() {
    for (const auto& [pfad, modus] : alt_) (void)::chmod(pfad.c_str(), modus);
  }
  Schreibschutz(const Schreibschutz&) = delete;
  Schreibschutz& operator=(const Schreibschutz&) = delete;

 private:
  std::vector<std::pair<std::string, mode_t>> alt_;
};

}  // namespace qubtest
