// The program's built-in pictures: thirty small drawings on white, each found by its resource
// name without regard to case. Each drawing's ink ends at the picture's table size (its last
// column and row hold ink), so that measuring the ink gives the table's size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/gdi/gdiobjects.h"

namespace qubra {

struct TBitmapgroesse {
  std::uint8_t breite, hoehe;
};
// The sizes of pictures 1..30 (index 0 is picture 1): these, not the drawings, fix the size.
inline constexpr std::array<TBitmapgroesse, 30> Bitmapgroessen{
    {{53, 27},  {30, 17}, {69, 20}, {68, 17}, {70, 38}, {30, 44}, {42, 20}, {22, 22},
     {22, 22},  {72, 39}, {16, 49}, {16, 49}, {53, 53}, {72, 17}, {72, 40}, {52, 25},
     {140, 64}, {43, 43}, {30, 55}, {64, 38}, {72, 50}, {32, 72}, {21, 51}, {72, 39},
     {20, 14},  {19, 10}, {20, 15}, {23, 15}, {42, 36}, {1, 1}}};

// The resource name of built-in picture 1..30; empty outside.
std::string_view Bitmapname(std::int32_t nummer);
// The picture of that resource name (any case); nullptr for an unknown name.
const platform::gdi::Bitmap* Bitmapressource(std::string_view name);

}  // namespace qubra
