// The LZH coder: LZSS over a 4096-byte ring buffer (look-ahead 60, threshold 2) with adaptive
// Huffman coding of 314 character codes and a static prefix code for the upper six bits of
// match positions; one continuous bit stream, most significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The same step by step: each step decodes on from where the last one stopped, so a prefix
// grown step by step costs what it holds.
class Dekoder {
 public:
  Dekoder(std::string_view strom, std::uint32_t groesse);
  ~Dekoder();
  Dekoder(const Dekoder&) = delete;
  Dekoder& operator=(const Dekoder&) = delete;
  // Decodes on until at least `bis` bytes (no more than `groesse`) are decoded or the stream
  // ends; a match may end past `bis`.
  void weiter(std::uint32_t bis);
  // What is decoded so far.
  std::string_view daten() const;
  bool vollstaendig() const;  // `groesse` bytes decoded
  bool amEnde() const;        // nothing more to decode
  // The decoded bytes, taken out.
  std::string nehmen();

 private:
  struct Zustand;
  std::unique_ptr<Zustand> z_;
};

}  // namespace qubra::lzh
