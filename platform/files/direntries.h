// The entries of an open folder through the system call alone: no allocation and no library
// state, so that a signal handler may walk a folder too.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace platform::files {

// Calls `f(name)` for each entry of the folder `dirFd` except "." and "..", from its start,
// until `f` returns false. False when the folder could not be read to its end.
template <typename F>
bool forEachEntry(int dirFd, F&& f) {
  // Where getdents64 puts a record's length and its name.
  constexpr std::size_t kLengthAt = 16, kNameAt = 19;
  if (::lseek(dirFd, 0, SEEK_SET) != 0) return false;
  alignas(8) char buffer[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, dirFd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) return false;
    for (long at = 0; at < n;) {
      unsigned short length = 0;
      std::memcpy(&length, buffer + at + kLengthAt, sizeof length);
      const char* name = buffer + at + kNameAt;
      at += length;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      if (!f(name)) return true;
    }
  }
}

}  // namespace platform::files
