// Windows bitmaps decoded by this program rather than by Qt's reader: every pixel of the image
// comes from the file or, where run-length data skips pixels, is the palette's first colour.
// The same bytes give the same picture at every decode.
#pragma once

#include <QImage>

#include <cstdint>
#include <string_view>

namespace platform::picture {

// The bitmap as a 32-bit image (with alpha where the file keeps it); a null image for bytes
// that are no whole bitmap (platform::files::bitmapLayout), for a side beyond `maxSide` and for
// an image larger than `maxBytes`.
QImage decodeBitmap(std::string_view bytes, int maxSide, std::uint64_t maxBytes);

}  // namespace platform::picture
