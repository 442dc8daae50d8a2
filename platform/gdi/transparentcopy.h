// The masked stretch copy between device contexts that leaves one colour of the source out, as
// pictures with a key colour are drawn over a background.
#pragma once

#include "platform/gdi/devicecontext.h"

namespace platform::gdi {

// Copies the source rectangle stretched onto the destination rectangle (a negative extent
// mirrors, as with StretchBlt); source pixels of `transparent` leave the destination unchanged.
// The destination's clipping applies; the source may be the destination itself.
void transparentStretchCopy(const DeviceContext& source, DeviceContext& dest,
                            const Rect& sourceRect, ColorRef transparent, const Rect& destRect);

}  // namespace platform::gdi
