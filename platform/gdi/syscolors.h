// System colours: a colour value with the high byte 0x80 names an entry of the system palette
// (COLOR_WINDOWTEXT, COLOR_BTNFACE ...) instead of red, green and blue. There is no system
// palette to ask on Linux; the standard Windows scheme stands for it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace platform::gdi {

// Indexes of the system palette as the original numbered them.
namespace syscolor {
constexpr int scrollBar = 0;
constexpr int window = 5;
constexpr int windowText = 8;
constexpr int btnFace = 15;
constexpr int btnText = 18;
}  // namespace syscolor

// The colour of a system palette entry; black for an index outside the palette.
ColorRef sysColor(int index);

// A system colour's value, such as the class library writes it (0x80000000 + index).
constexpr std::uint32_t systemColorValue(int index) {
  return 0x80000000u | static_cast<std::uint32_t>(index);
}

// The RGB value a colour value stands for: system colours through the palette, any other value
// by its low three bytes (the palette flags of the high byte are dropped).
ColorRef colorToRgb(std::uint32_t color);

}  // namespace platform::gdi
