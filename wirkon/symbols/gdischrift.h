// A label font of the diagram as the drawing layer selects it.
#pragma once

#include "platform/gdi/gdiobjects.h"
#include "wirkon/core/zustream.h"

namespace wirkon::symbols {

// Face, character height and style bits of the font; its colour is the text colour, which the
// caller sets on the device context.
platform::gdi::Font GdiSchrift(const core::TFont& font);

}  // namespace wirkon::symbols
