#include "platform/gdi/syscolors.h"

#include <array>

namespace platform::gdi {

namespace {

// The standard scheme: grey 3D faces, navy captions, black text on white windows.
constexpr std::array<ColorRef, 29> kStandardScheme = {
    rgb(192, 192, 192),  // scroll bar
    rgb(0, 128, 128),    // desktop
    rgb(0, 0, 128),      // active caption
    rgb(128, 128, 128),  // inactive caption
    rgb(192, 192, 192),  // menu
    rgb(255, 255, 255),  // window
    rgb(0, 0, 0),        // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(255, 255, 255),  // caption text
    rgb(192, 192, 192),  // active border
    rgb(192, 192, 192),  // inactive border
    rgb(128, 128, 128),  // application workspace
    rgb(0, 0, 128),      // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(192, 192, 192),  // button face
    rgb(128, 128, 128),  // button shadow
    rgb(128, 128, 128),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(192, 192, 192),  // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(0, 0, 0),        // 3D dark shadow
    rgb(192, 192, 192),  // 3D light
    rgb(0, 0, 0),        // tooltip text
    rgb(255, 255, 225),  // tooltip background
    rgb(0, 0, 0),        // (unused)
    rgb(0, 0, 255),      // hot-tracked item
    rgb(0, 0, 128),      // active caption gradient
    rgb(128, 128, 128),  // inactive caption gradient
};

}  // namespace

ColorRef sysColor(int index) {
  if (index < 0 || index >= static_cast<int>(kStandardScheme.size())) return color::black;
  return kStandardScheme[static_cast<std::size_t>(index)];
}

ColorRef colorToRgb(std::uint32_t color) {
  if ((color & 0xFF000000u) == 0x80000000u) return sysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

}  // namespace platform::gdi
