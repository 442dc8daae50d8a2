// PNG files and icons, decoded by Qt's readers, which are given only what the picture's pixels
// are made of, so that their work stays about what the pixel count bounds: of a PNG file the
// chunks of the image (not its texts and colour profiles, which the reader would inflate however
// small the picture is), of an icon the first picture. A file whose image data, or chunks the
// reader is given, are far more than its pixels can need is refused as too costly, and so is a
// PNG file whose image data inflate to more than its rows (the reader would inflate them to
// their end, up to a thousand times their bytes; they are inflated here only up to the rows), or
// whose chunks and deflate blocks together cost more than four times its rows do (each chunk's
// framing, each block's header and the code tables it may bring cost their work however little
// they hold: a stream of empty blocks would cost the reader without end); what is only skipped
// (the data of a PNG file's other chunks) costs its bytes, which the file's size bounds.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/picture/decoding.h"
#include "platform/picture/layout.h"

namespace platform::picture {

// The bytes of the rows a PNG file's image data inflate to (each row of each pass of an
// interlaced picture, with its filter byte); nullopt when `head` holds no whole header.
std::optional<std::uint64_t> pngImageRowBytes(std::string_view head);

// Each gives a null image for bytes that are no picture of its kind, for a side above `maxSide`
// (known before decoding where the header states it), and for a file too costly; `why` says
// which.
QImage readPng(std::string_view bytes, int maxSide, DecodeFailure* why = nullptr);
// An icon or cursor file: its first picture, as Qt's reader gives it (a PNG file there as
// readPng reads it), where its directory tells its size (firstIconPicture).
QImage readIcon(std::string_view bytes, int maxSide, DecodeFailure* why = nullptr);

}  // namespace platform::picture
