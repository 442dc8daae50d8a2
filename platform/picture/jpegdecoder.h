// JPEG decoding through libjpeg. Errors inside the library end the decoding through a longjmp
// handler, so a damaged file is refused instead of ending the program.
#pragma once

#include <QImage>

#include <string_view>

namespace platform::picture {

// Decodes a whole JPEG file into a 32-bit RGB image. Null when the bytes are no JPEG the library
// decodes, when they end before the picture does, or when a side is 0 or above `maxSide`. With a
// valid `atLeast` the library decodes at the smallest of its scales (1/1 to 1/8) that still
// gives each side at least its value (or the whole side when that is smaller); `fullSize` gets
// the picture's own size.
QImage decodeJpeg(std::string_view bytes, int maxSide, QSize atLeast = QSize(),
                  QSize* fullSize = nullptr);

}  // namespace platform::picture
