/*
 * Turns two rectangles into origin and extent and hands them to the destination's transparent
 * stretch copy.
 */
#include "platform/gdi/transparentcopy.h"

namespace platform::gdi {

void transparentStretchCopy(const DeviceContext& source, DeviceContext& dest,
                            const Rect& sourceRect, ColorRef transparent, const Rect& destRect) {
  // Extents are right minus left, so a rectangle with right before left passes a negative extent.
  dest.transparentStretchBlt(destRect.left, destRect.top, destRect.right - destRect.left,
                             destRect.bottom - destRect.top, source.image(), sourceRect.left,
                             sourceRect.top, sourceRect.right - sourceRect.left,
                             sourceRect.bottom - sourceRect.top, transparent);
}

}  // namespace platform::gdi
