// GIF files decoded by this program: the first picture only, with the result Qt's reader gives
// for it (size, format, the colours of indexes beyond the palette, what fills the screen around
// the picture), and with work bounded by the pixels shown or by those any picture may have:
// decoding stops at the picture's last row that lands on the screen, and what codes follow are
// not expanded (each could stand for thousands of pixels).
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/picture/decoding.h"

namespace platform::picture {

// The size of the image readGif makes of a GIF file: its logical screen, where a side of it is 0
// the picture's extent on that side; nullopt when `head` does not reach the picture's descriptor.
std::optional<QSize> gifSize(std::string_view head);

// How far readGif reads a GIF file that begins with `head`: to the end of its first picture's
// data, or a byte past the most data it takes of a picture (it refuses more as too costly). 0 when
// `head` ends before either; nullopt when it is no GIF file or ends before the picture's
// descriptor.
std::optional<std::uint64_t> gifReadEnd(std::string_view head);

// The file's first picture on its logical screen: 32-bit RGB, with alpha when the picture has a
// transparent index (then the screen around the picture is transparent, else the background
// colour). The picture is clipped to the screen. Data that end before the picture's pixels, also
// bytes cut short inside them (a download broken off), leave the rest of it as the screen around
// it, black and transparent where the picture covers the screen, as Qt's reader does.
//
// A null image for bytes that are no GIF file, that end before the first byte of the picture's
// codes, for a side of 0 or above `maxSide`, for an image above kAllocationMb; and, too costly,
// for a file whose first picture holds more than 2 bytes a pixel (of the picture or of the
// screen, the larger) and 1 MiB of data, whose first picture has more pixels than 8192 x 8192 and
// its rows up to the last one on the screen more than 3 pixels a screen pixel and 256, or whose
// codes clear their table more than once a pixel and 256 times. `why` says which.
QImage readGif(std::string_view bytes, int maxSide, DecodeFailure* why = nullptr);

// The pixels readGif has expanded from codes in this process, so far: the measure of its work.
std::uint64_t gifPixelsExpanded();

}  // namespace platform::picture
