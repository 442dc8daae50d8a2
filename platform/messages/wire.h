// Internal: the frames between processes. One frame is one SOCK_SEQPACKET packet of exactly
// this size; anything else closes the connection.
#pragma once

#include <cstdint>

namespace platform::messages::detail {

constexpr std::uint32_t kFrameMagic = 0x51574D31;  // "QWM1"

enum FrameKind : std::uint8_t { kSend = 1, kReply = 2, kPost = 3 };

struct Frame {
  std::uint32_t magic = kFrameMagic;
  std::uint8_t kind = 0;
  std::uint8_t reserved[3] = {0, 0, 0};
  std::uint32_t seq = 0;   // kSend: the sender's number; kReply: the number answered
  std::uint32_t hwnd = 0;  // target window (kSend, kPost)
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
  std::int32_t result = 0;  // kReply
};
static_assert(sizeof(Frame) == 32);

}  // namespace platform::messages::detail
