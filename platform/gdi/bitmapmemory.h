// Images for window bitmaps. Every output window keeps several client- or screen-sized bitmaps,
// made anew at each project load; touching their fresh memory page by page costs more than
// drawing them. Large images therefore lie in memory that the kernel may back with huge pages.
#pragma once

#include <QImage>

namespace platform::gdi {

// A w x h image (at least 1 x 1) of a 32-bit format, every pixel `fill` (0xAARRGGBB).
QImage newBitmap(int w, int h, QImage::Format format, unsigned fill);

}  // namespace platform::gdi
