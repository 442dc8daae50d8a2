// The LZH coder: LZSS over a 4096-byte ring buffer (look-ahead 60, threshold 2) with adaptive
// Huffman coding of 314 character codes and a static prefix code for the upper six bits of
// match positions; one continuous bit stream, most significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "qubra/files/lzrw1.h"

namespace qubra::lzh {

// Codes all of `eingabe`; the result is `vorne` followed by the bit stream (no identifier or
// size of its own). Written behind `vorne` in place, so the stream is never held twice.
std::string LZHPacken(std::string_view eingabe, std::string vorne = {});

struct Entpackt {
  std::string daten;
  // False when the stream ended before `groesse` bytes were decoded.
  bool vollstaendig = false;
};

// Decodes until `groesse` bytes are produced. A code that runs past the end of the stream
// reads zero bits; decoding stops when the next code would begin after the stream's end, so a
// size field larger than the coded data cannot make the output grow without bound.
Entpackt LZHEntpacken(std::string_view strom, std::uint32_t groesse);

}  // namespace qubra::lzh
