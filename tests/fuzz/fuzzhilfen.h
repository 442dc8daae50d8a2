// Shared by the fuzz harnesses: a private scratch folder, and the check that ends a run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qubfuzz {

// A fresh folder of this process (made once); XDG_RUNTIME_DIR, HOME and the Windows folder
// point into it, so no harness touches the user's files.
const std::string& scratch();

// Writes a whole file; false when it could not.
bool writeFile(const std::string& path, std::string_view bytes);

// A fault found: message and abort, so both libFuzzer and the replay report the input.
[[noreturn]] inline void fault(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Container files: the size field (bytes 32..35) follows the input, so that a reader gets past
// its size check to the records.
inline void containerSizeFollowsInput(std::string& bytes, std::size_t headerSize) {
  if (bytes.size() < headerSize) return;
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(bytes.size() >> (8 * i));
}

}  // namespace qubfuzz

#define QUBFUZZ_CHECK(cond)               \
  do {                                    \
    if (!(cond)) ::qubfuzz::fault(#cond); \
  } while (0)
