// Shared by the fuzz harnesses: a private scratch folder, and the check that ends a run.
#pragma once

#include <array>
#include <cstddef>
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

// The device's end of a non-blocking descriptor (a terminal pair's far end). Both wait for it
// as long as it takes; a signal only interrupts the wait.
// Writes all of `bytes`; false when the descriptor fails.
bool sendAll(int fd, std::string_view bytes);
// Reads until at least `count` bytes came; fewer when the descriptor ends or fails.
std::string receive(int fd, std::size_t count);

// A fault found: message and abort, so both libFuzzer and the replay report the input.
[[noreturn]] inline void fault(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An input of several files: the first N parts between NUL bytes; missing parts are empty, the
// last takes the rest.
template <std::size_t N>
std::array<std::string_view, N> parts(const std::uint8_t* data, std::size_t size) {
  std::array<std::string_view, N> teile;
  std::string_view rest = bytes(data, size);
  for (std::size_t i = 0; i < N; ++i) {
    const auto nul = i + 1 < N ? rest.find('\0') : std::string_view::npos;
    teile[i] = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
  }
  return teile;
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
