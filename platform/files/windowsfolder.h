// The per-user stand-in for the Windows folder: $QUBRA_WINDIR when set, else
// ~/.local/share/qubra/windows. Created with mode 0700 on first use.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/heldfolder.h"

namespace platform::files {

// The folder's path as set (not created); empty when neither $QUBRA_WINDIR nor $HOME is set.
std::string windowsFolderPath();

// The folder's path; empty when it cannot be created.
std::string windowsFolder();

// Creates `path` and its missing parents; the last component gets `mode`. True when it exists.
bool makeFolder(const std::string& path, unsigned mode = 0700);

// A folder nobody else can reach: created with mode 0700 when missing; an existing one must be a
// real folder (no symbolic link) owned by this user and is set to 0700. False otherwise.
bool makePrivateFolder(const std::string& path);

// The user's cache folder: $XDG_CACHE_HOME when absolute, else ~/.cache ($HOME, else the user's
// home from the password database); not created. Empty when no home is known.
std::string userCacheFolder();

// The user's home: $HOME when absolute, else from the password database; empty when unknown.
std::string userHomeFolder();

// An XDG base folder: `variable` when it holds an absolute path, else `underHome` in the home
// ("XDG_DATA_HOME", ".local/share"); not created. Empty when no home is known.
std::string userXdgFolder(const char* variable, std::string_view underHome);

// The user's own folder for files that cannot go into the Windows folder: "qubra" under
// $XDG_RUNTIME_DIR (when that is a private folder of the user), else under $XDG_CACHE_HOME or
// ~/.cache; made private. Empty when none can be made so.
std::string privateFallbackFolder();

// The temp folder "QUBTemp" that the main program runs its core program from and that the model
// editor takes as its default exchange folder: in the Windows folder when QUBTemp there is a
// private folder (created 0700; an existing one must be this user's own folder, no link; it is set
// to 0700) that no other user can rename or replace (see isSafeFolder), else in the private
// fallback folder. Both programs choose by this one rule.
struct TempFolderChoice {
  std::string path;       // the folder to use, without links; empty when none could be made
  std::string wanted;     // QUBTemp in the Windows folder (empty without a Windows folder path)
  bool fallback = false;  // `path` is not `wanted`
  bool foreign = false;   // `wanted` is another user's, a symbolic link, or in a folder that
                          // another user can change
  FolderCheck refusal;    // when `foreign`: what is at fault
  HeldFolder folder;      // `path`, held open
};
TempFolderChoice chooseTempFolder();

// QUBTemp in the private fallback folder, held open; invalid when none can be made safe.
HeldFolder privateTempFolder();

}  // namespace platform::files
