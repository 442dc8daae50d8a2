// The header of a Windows bitmap as every check before decoding reads it: the size a picture
// will take and whether its pixel data is all there. Qt reads the old core header's sides as
// signed 16-bit numbers; so does this reader, so that no check admits what Qt then decodes
// differently. Header only and without Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::files {

struct BitmapHeader {
  std::uint32_t headerSize = 0;
  std::uint64_t offset = 0;  // where the pixel data starts
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: stored top-down
  std::uint32_t bits = 0, compression = 0, imageSize = 0;

  std::uint64_t rows() const { return static_cast<std::uint64_t>(height < 0 ? -height : height); }
  // The pixel data the header asks for: whole rows of plain data, or the stated size of
  // run-length data.
  std::uint64_t pixelBytes() const {
    if (compression == 0 || compression == 3 || compression == 6)
      return (static_cast<std::uint64_t>(width < 0 ? 0 : width) * bits + 31) / 32 * 4 * rows();
    return imageSize;
  }
};

// nullopt for bytes that are no bitmap file or too short for the header they name.
inline std::optional<BitmapHeader> readBitmapHeader(std::string_view b) {
  const auto le = [&b](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  BitmapHeader h;
  h.offset = le(10, 4);
  h.headerSize = le(14, 4);
  if (h.headerSize == 12 && b.size() >= 26) {
    h.width = static_cast<std::int16_t>(le(18, 2));
    h.height = static_cast<std::int16_t>(le(20, 2));
    h.bits = le(24, 2);
  } else if (h.headerSize >= 40 && b.size() >= 54) {
    h.width = static_cast<std::int32_t>(le(18, 4));
    h.height = static_cast<std::int32_t>(le(22, 4));
    h.bits = le(28, 2);
    h.compression = le(30, 4);
    h.imageSize = le(34, 4);
  } else {
    return std::nullopt;
  }
  return h;
}

// Whether the bitmap's pixel data is there in full. Qt's reader decodes a bitmap whose data
// ends early and leaves the missing rows as the allocator gave them: such bytes are no picture.
inline bool bitmapComplete(std::string_view b) {
  const auto h = readBitmapHeader(b);
  if (!h || h->width <= 0 || h->height == 0 || h->bits == 0 || h->bits > 32 ||
      h->offset < 14u + h->headerSize)
    return false;
  return h->offset + h->pixelBytes() <= b.size();
}

}  // namespace platform::files
