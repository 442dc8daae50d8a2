// The LZRW1/KH block coder: one block of at most 32768 input bytes, either compressed (flag
// 0x40: items in groups of 16 under a big-endian control word; literals, 2-byte copy items,
// 4-byte run items) or stored (flag 0x80 and the input unchanged).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qubra::lzrw1kh {

constexpr std::uint8_t kFlagKomprimiert = 0x40;
constexpr std::uint8_t kFlagGespeichert = 0x80;
constexpr std::size_t kMaxBlock = 32768;

// Codes `eingabe` (at most kMaxBlock bytes) as one block; a compressed form longer than the
// input gives the stored block.
std::string BlockPacken(std::string_view eingabe);

// Decodes one block and appends it to `ausgabe`. Gives the number of bytes decoded, or nullopt
// when the block is damaged (an item cut off, a copy reaching before the output's start, or
// more than `grenze` bytes decoded). A block shorter than 2 bytes gives 0 bytes.
std::optional<std::size_t> BlockEntpacken(std::string_view block, std::string& ausgabe,
                                          std::size_t grenze);

}  // namespace qubra::lzrw1kh
