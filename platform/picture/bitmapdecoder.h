// Windows bitmaps decoded by this program rather than by Qt's reader: every pixel of the image
// comes from the file or, where run-length data skips pixels, is the palette's first colour.
// The same bytes give the same picture at every decode.
#pragma once

#include <QImage>

#include <cstdint>
#include <string_view>

#include "platform/picture/decoding.h"

namespace platform::picture {

// The bitmap as a 32-bit image (with alpha where the file keeps it); a null image for bytes
// that are no whole bitmap (platform::files::bitmapLayout), for a side beyond `maxSide` and for
// an image larger than `maxBytes`, known before any pixel is decoded. Its work is about its
// pixels': a pixel of any depth and bit fields costs a few steps, and run-length data are walked
// once and no further than their pixels need (platform::files::runLengthBound); data that go on
// beyond are too costly. `why` says why there is no image.
QImage decodeBitmap(std::string_view bytes, int maxSide, std::uint64_t maxBytes,
                    DecodeFailure* why = nullptr);

}  // namespace platform::picture
