/*
 * Checks that colorToRgb resolves system-colour values through the standard scheme, gives black
 * for an index outside the palette, and returns plain RGB values unchanged, dropping the
 * 0x02000000 flag.
 */
#include "platform/gdi/syscolors.h"

#include <gtest/gtest.h>

namespace platform::gdi {
namespace {

TEST(Syscolors, SystemValuesGoThroughTheStandardSchemeOthersKeepTheirRgb) {
  struct Fall {
    std::uint32_t wert;
    ColorRef rgbWert;
  };
  const Fall faelle[] = {
      {systemColorValue(syscolor::windowText), color::black},
      {systemColorValue(syscolor::window), color::white},
      {systemColorValue(syscolor::btnFace), color::silver},
      {systemColorValue(200), color::black},  // outside the palette
      {rgb(1, 2, 3), rgb(1, 2, 3)},
      {0x02000000u | rgb(255, 0, 0), color::red},  // palette-relative flag dropped
  };
  // Each failure prints the input value in hex, so the failing case can be identified.
  for (const Fall& f : faelle) EXPECT_EQ(colorToRgb(f.wert), f.rgbWert) << std::hex << f.wert;
}

}  // namespace
}  // namespace platform::gdi
