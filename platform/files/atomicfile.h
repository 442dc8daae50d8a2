// Replacing a file so that a failed write leaves the previous good file as it was: the new
// content goes to a temporary file in the same folder, which is renamed over the target only
// when everything was written.
#pragma once

#include <string>
#include <string_view>

namespace platform::files {

// What a commit waits for. `Durable`: the bytes are on the disk before the rename (a file the
// user keeps). `Scratch`: the rename alone, still all or nothing for every reader, but a power
// loss may lose it (a working copy in the temp folder, which no restart reads again).
enum class Durability { Durable, Scratch };

// Which file a target names. `AnyCase`: an existing file whose name differs only in case is the
// one replaced (the programs' own files, matched as the original file system did). `AsWritten`:
// a name the user chose, exactly as written (writeTarget in paths.h).
enum class TargetName { AnyCase, AsWritten };

class AtomicFile {
 public:
  // Opens a temporary file beside `target`; check ok(). An existing target's mode and group (where
  // the user may give it) pass to the new file.
  explicit AtomicFile(std::string target, Durability durability = Durability::Durable,
                      TargetName name = TargetName::AnyCase);
  ~AtomicFile();  // discards the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  bool write(std::string_view bytes);
  // Flushes and renames over the target; false (and the target untouched) on any failure.
  bool commit();
  // Drops what was written; the target stays as it was.
  void discard();
  // The mode of the file when it is new (no target was there to take the mode from).
  void setModeIfNew(unsigned mode);
  // The mode of the file, also when it replaces a target (whose mode it would keep otherwise).
  void setMode(unsigned mode);
  // Text of the last system error, for messages.
  const std::string& error() const { return error_; }

 private:
  std::string target_;
  std::string temp_;
  Durability durability_;
  int fd_ = -1;
  bool replaces_ = false;
  bool failed_ = false;
  std::string error_;
};

// Writes `bytes` to `path` atomically; `name` says which existing file the path names.
bool writeFileAtomic(std::string_view path, std::string_view bytes, std::string* error = nullptr,
                     Durability durability = Durability::Durable,
                     TargetName name = TargetName::AnyCase);

}  // namespace platform::files
