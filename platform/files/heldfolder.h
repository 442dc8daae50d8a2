// A private folder that programs are run from, held open for the program's life. A path alone
// is not enough: whoever can rename an entry of a folder above it can put a folder of their own
// under the same name between two uses. So the way to the folder is checked (no other user can
// rename or replace any part of it), and before each use the path must still lead to the folder
// that was opened; what is run from it is opened through the held descriptor.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/files/accounts.h"

namespace platform::files {

// Why another user could rename or replace a folder, or that nobody can.
enum class FolderRisk {
  none,          // safe
  missing,       // no folder under the path (any more)
  link,          // the path's last part is a symbolic link
  replaced,      // the path leads to another folder than the one held
  otherOwner,    // `where` belongs to another user
  openToOthers,  // others may write to `where`: by its mode or access list, or through a group
                 // that is not the user's alone
};

struct FolderCheck {
  FolderRisk risk = FolderRisk::none;
  std::string where;  // the folder at fault: the folder itself or one above it, without links
  bool safe() const { return risk == FolderRisk::none; }
};

// No other user can rename or replace the folder or anything above it: the folder and every
// folder above it (the way without links, as the kernel resolves it) are owned by this user or
// root, and nobody else may write to them (othersMayWrite: by the mode bits and the access list;
// a group counts as nobody else only when it is the user's own, see groupHoldsOnlyUser).
// A sticky folder (as /tmp) may be writable by all when the entry below it belongs to this user
// or root. `checkFolder` says what is at fault; a missing folder is not safe.
FolderCheck checkFolder(const std::string& path);
bool isSafeFolder(const std::string& path);

// A new entry of this user in `folder` would be safe: the folder may also be sticky and writable
// by all, the rest as isSafeFolder.
FolderCheck checkForOwnEntries(const std::string& folder);
bool isSafeForOwnEntries(const std::string& folder);

// Why `path` cannot be held as a folder of this user (HeldFolder): a symbolic link, another
// user's entry, or what checkFolder finds at it or above it; `replaced` when all of that looks
// safe now (it changed between two looks). `missing` also for an entry of the user that is no
// folder.
FolderCheck refusalOf(const std::string& path);

class HeldFolder {
 public:
  HeldFolder() = default;
  // Opens `path` (no link as its last part), which must be a safe folder (isSafeFolder) of this
  // user; invalid otherwise. `path()` is then the folder's path without links.
  explicit HeldFolder(const std::string& path);
  HeldFolder(HeldFolder&& other) noexcept;
  HeldFolder& operator=(HeldFolder&& other) noexcept;
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder();

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // The path still leads to the held folder, and the folder and the way to it are still safe;
  // `check` says what changed.
  FolderCheck check() const;
  bool unchanged() const { return check().safe(); }

  // Opens the entry `name` for reading without following a link; -1 unless it is a regular
  // file of this user that nobody else can write to (its group only when the user alone is in
  // it). The descriptor closes on exec.
  int openOwnFile(std::string_view name) const;

  // Copies the files that openOwnFile opens from the held folder into `target` (executable ones
  // stay executable). False when one could not be copied, or when others can write to the held
  // folder (then nothing is copied).
  bool copyFilesTo(const HeldFolder& target) const;

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace platform::files
