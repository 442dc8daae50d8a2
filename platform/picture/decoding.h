// What the picture decoders share: why bytes gave no image, and the bounds of what they decode.
#pragma once

#include <QSize>

#include <cstdint>

namespace platform::picture {

enum class DecodeFailure {
  None,
  NotAPicture,  // damaged, cut short, too large, or no picture at all
  Unsupported,  // a kind of picture this program does not read
  TooCostly,    // its file holds far more than its pixels need: decoding it would cost as much
};

// The largest image decoded, in MB. Qt's readers refuse more than 128 MB by default; the callers
// bound the pictures they decode themselves, at 256 MB.
inline constexpr int kAllocationMb = 320;

// Data beyond what a picture's pixels can need that is still read: headers, palettes and the
// like.
inline constexpr std::uint64_t kSlackBytes = 1 << 20;

// Sets `why`, when given.
inline void tell(DecodeFailure* why, DecodeFailure failure) {
  if (why) *why = failure;
}

// Both sides between 1 and `maxSide`.
inline bool sidesFit(QSize s, int maxSide) {
  return s.width() > 0 && s.height() > 0 && s.width() <= maxSide && s.height() <= maxSide;
}

}  // namespace platform::picture
