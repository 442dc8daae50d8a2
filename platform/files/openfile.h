// A regular file opened once for reading, its name found without regard to case. What is learned
// of it (its size, its time, its first bytes) and what is read of it come from the same file,
// whatever becomes of the name meanwhile; a pipe, device or folder under the name is refused,
// not waited on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

class OpenFile {
 public:
  explicit OpenFile(std::string_view path);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // A readable regular file was found and opened.
  bool isOpen() const { return fd_ >= 0; }
  // Its size and modification time (seconds since the epoch) when it was opened.
  std::uint64_t size() const { return size_; }
  std::int64_t modified() const { return modified_; }

  // Reads on from where `bytes` ends until it holds the file's first `size` bytes, or all up to
  // the file's end; false on a read error (`bytes` then holds what was read).
  bool readUpTo(std::string& bytes, std::uint64_t size) const;
  // Reads up to `count` bytes at `offset` into `into`: how many (0 at the file's end), or nullopt
  // on a read error.
  std::optional<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t count) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::int64_t modified_ = 0;
};

}  // namespace platform::files
