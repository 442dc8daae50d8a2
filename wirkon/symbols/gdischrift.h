// A label font of the diagram as the drawing layer selects it.
#pragma once

#include <string>

#include "platform/gdi/gdiobjects.h"
#include "wirkon/core/zustream.h"

namespace wirkon::symbols {

// Face, character height and style bits of the font; its colour is the text colour, which the
// caller sets on the device context.
platform::gdi::Font GdiSchrift(const core::TFont& font);

// The installed family that draws the font (a Windows face by its stand-in), as texts name it.
std::string Schriftfamilie(const core::TFont& font);

}  // namespace wirkon::symbols
