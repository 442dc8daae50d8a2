// The header of a Windows bitmap as every check before decoding reads it: the size a picture
// will take and whether its pixel data is all there. The old core header's sides are signed
// 16-bit numbers here, as in every reader of this program. Header only and without Qt.
#pragma once

#include <algorithm>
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
  std::uint32_t coloursUsed = 0;  // palette entries stated; 0: as many as the bits allow

  std::uint64_t rows() const { return static_cast<std::uint64_t>(height < 0 ? -height : height); }
  // Bytes of one stored row of plain pixel data.
  std::uint64_t stride() const {
    return (static_cast<std::uint64_t>(width < 0 ? 0 : width) * bits + 31) / 32 * 4;
  }
  // The pixel data the header asks for: whole rows of plain data, or the stated size of
  // run-length data.
  std::uint64_t pixelBytes() const {
    if (compression == 0 || compression == 3 || compression == 6) return stride() * rows();
    return imageSize;
  }
};

namespace bitmap_detail {

inline std::uint32_t le(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace bitmap_detail

// nullopt for bytes that are no bitmap file or too short for the header they name.
inline std::optional<BitmapHeader> readBitmapHeader(std::string_view b) {
  using bitmap_detail::le;
  if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  BitmapHeader h;
  h.offset = le(b, 10, 4);
  h.headerSize = le(b, 14, 4);
  if (h.headerSize == 12 && b.size() >= 26) {
    h.width = static_cast<std::int16_t>(le(b, 18, 2));
    h.height = static_cast<std::int16_t>(le(b, 20, 2));
    h.bits = le(b, 24, 2);
  } else if (h.headerSize >= 40 && b.size() >= 54) {
    h.width = static_cast<std::int32_t>(le(b, 18, 4));
    h.height = static_cast<std::int32_t>(le(b, 22, 4));
    h.bits = le(b, 28, 2);
    h.compression = le(b, 30, 4);
    h.imageSize = le(b, 34, 4);
    h.coloursUsed = le(b, 46, 4);
  } else {
    return std::nullopt;
  }
  return h;
}

// Where the parts of a bitmap lie that this program decodes: every part named is in the bytes,
// the palette and masks lie before the pixel data, and run-length data ends before the bytes do.
struct BitmapLayout {
  BitmapHeader header;
  std::uint64_t paletteAt = 0;
  std::uint32_t colours = 0;       // palette entries, for up to 8 bits a pixel
  std::uint32_t paletteEntry = 4;  // bytes of one entry: 3 in the old core header
  std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;  // masks for 16 and 32 bits
  bool runLength() const { return header.compression == 1 || header.compression == 2; }
};

// Bytes beyond what a bitmap's pixels need that are still read or walked, as the other picture
// readers allow beside their pixels: a colour profile, a gap before the pixels, stray bytes after
// them, run-length codes beyond the most the pixels need.
inline constexpr std::uint64_t kBitmapSlack = 1 << 20;
// The largest headers, bit-field masks and palette in front of a bitmap's pixels.
inline constexpr std::uint64_t kBitmapHeaderBytes = 14 + 124 + 1024;

// The most run-length data a bitmap `width` wide and `rows` high is walked for: 3 bytes a pixel
// and 4 a row, and kBitmapSlack. Encoders write at most 2 a pixel (a run of one for each pixel of
// noise, or three pixels by themselves) besides an end of line a row, 3 where they skip pixels
// one by one. Each code costs a like step, and each pixel is written once: data within this bound
// cost about what a picture of runs of one costs.
inline std::uint64_t runLengthBound(std::uint64_t width, std::uint64_t rows) {
  constexpr std::uint64_t kMost = std::uint64_t{1} << 60;  // far beyond any file
  if (rows > 0 && width + 2 > kMost / 4 / rows) return kMost;
  return (3 * width + 4) * rows + kBitmapSlack;
}

// The most bytes a bitmap file of this header is read for: its largest headers and palette, its
// pixel data (run-length data as far as runLengthBound walks them), and kBitmapSlack besides. Its
// decoder reads nothing beyond; bytes that only a kind it does not decode would read (JPEG or PNG
// inside) are not bounded here.
inline std::uint64_t bitmapFileBound(const BitmapHeader& h) {
  constexpr std::uint64_t kMost = std::uint64_t{1} << 60;
  const std::uint64_t width = static_cast<std::uint64_t>(h.width < 0 ? 0 : h.width),
                      rows = h.rows();
  std::uint64_t pixels = 0;
  if (h.compression == 1 || h.compression == 2) {
    pixels = runLengthBound(width, rows);
  } else if (h.compression == 0 || h.compression == 3 || h.compression == 6) {
    if (rows > 0 && h.stride() > kMost / rows) return kMost;
    pixels = h.stride() * rows + kBitmapSlack;
  } else {
    return kMost;
  }
  return kBitmapHeaderBytes + std::min(pixels, kMost);
}

enum class RunLengthEnd {
  Whole,     // the end code, or past the last row
  CutShort,  // the bytes end before either
  TooLong,   // more data walked than runLengthBound allows
};

// Walks run-length data (8 or 4 bits a pixel) of a bitmap `width` wide and `rows` high, the
// bottom row first, no further than runLengthBound. For each run that lands in the picture calls
// put(row from the bottom, x, count, bytes, repeated): `repeated` runs repeat the pixel(s) of
// bytes[0], others take their pixels from `bytes` in order. Runs never overlap: each pixel is put
// at most once. Pixels the data skips are left to the caller.
template <class Put>
RunLengthEnd walkRunLength(std::string_view d, std::uint32_t bits, std::uint64_t width,
                           std::uint64_t rows, Put&& put) {
  // Codes that lie beyond the bound are not walked: the data are cut there.
  const std::uint64_t bound = runLengthBound(width, rows);
  const bool cut = d.size() > bound;
  const std::size_t size = cut ? static_cast<std::size_t>(bound) : d.size();
  const RunLengthEnd shortEnd = cut ? RunLengthEnd::TooLong : RunLengthEnd::CutShort;
  const auto* const q = reinterpret_cast<const unsigned char*>(d.data());
  const auto u = [q](std::size_t at) { return q[at]; };
  std::size_t p = 0;
  std::uint64_t x = 0, y = 0;
  while (y < rows) {
    if (size - p < 2) return shortEnd;
    const unsigned count = u(p), value = u(p + 1);
    p += 2;
    if (count > 0) {
      if (x < width)
        put(y, x, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, width - x)),
            d.data() + p - 1, true);
      x += count;
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return RunLengthEnd::Whole;
    } else if (value == 2) {
      if (size - p < 2) return shortEnd;
      x += u(p);
      y += u(p + 1);
      p += 2;
    } else {
      std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
      bytes += bytes & 1;  // absolute runs keep to 16-bit words
      if (size - p < bytes) return shortEnd;
      if (x < width)
        put(y, x, static_cast<std::uint32_t>(std::min<std::uint64_t>(value, width - x)),
            d.data() + p, false);
      x += value;
      p += bytes;
    }
  }
  return RunLengthEnd::Whole;
}

// The parts of a bitmap as its headers place them, checked against the bytes, its run-length data
// not walked (bitmapLayout walks them); nullopt for bytes that are no bitmap this program
// decodes.
inline std::optional<BitmapLayout> bitmapParts(std::string_view b) {
  using bitmap_detail::le;
  const std::optional<BitmapHeader> h = readBitmapHeader(b);
  if (!h || h->width <= 0 || h->height == 0) return std::nullopt;
  BitmapLayout l;
  l.header = *h;
  const std::uint32_t hs = h->headerSize, bits = h->bits, comp = h->compression;
  if (b.size() < 14u + std::uint64_t{hs}) return std::nullopt;
  std::uint64_t at = 14u + std::uint64_t{hs};
  if (hs == 12) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
    l.paletteEntry = 3;
  } else if (hs == 40 || hs == 52 || hs == 56 || hs == 64 || hs == 108 || hs == 124) {
    const bool plain = comp == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                     bits == 24 || bits == 32);
    const bool fields = (comp == 3 || comp == 6) && (bits == 16 || bits == 32);
    const bool runs = (comp == 1 && bits == 8) || (comp == 2 && bits == 4);
    if (!plain && !fields && !runs) return std::nullopt;
    // Run-length data is stored from the bottom row up only.
    if (runs && h->height < 0) return std::nullopt;
    const bool inHeader = hs == 52 || hs == 56 || hs == 108 || hs == 124;
    const bool alphaInHeader = inHeader && hs != 52;
    // A 52-byte header holds three masks only: the alpha mask that compression 6 names has no
    // place there (reading it would read past the header, and past a file that ends with it).
    if (comp == 6 && hs == 52) return std::nullopt;
    if (fields) {
      std::uint64_t masksAt = 54;
      if (!inHeader) {
        masksAt = at;
        at += comp == 6 ? 16 : 12;
        if (b.size() < at) return std::nullopt;
      }
      l.red = le(b, masksAt, 4);
      l.green = le(b, masksAt + 4, 4);
      l.blue = le(b, masksAt + 8, 4);
      if (comp == 6 || alphaInHeader) l.alpha = le(b, masksAt + 12, 4);
    } else if (bits == 16) {
      l.red = 0x7c00, l.green = 0x03e0, l.blue = 0x001f;
    } else if (bits >= 24) {
      l.red = 0xff0000, l.green = 0xff00, l.blue = 0xff;
      // A 32-bit bitmap whose newer header names the top byte as alpha keeps its transparency.
      if (bits == 32 && alphaInHeader && le(b, 66, 4) == 0xff000000u) l.alpha = 0xff000000u;
    }
  } else {
    return std::nullopt;
  }
  if (bits <= 8) {
    l.colours = hs != 12 && h->coloursUsed ? h->coloursUsed : 1u << bits;
    if (l.colours > 256) return std::nullopt;
  }
  l.paletteAt = at;
  at += std::uint64_t{l.colours} * l.paletteEntry;
  if (h->offset < at || h->offset > b.size() || h->pixelBytes() > b.size() - h->offset)
    return std::nullopt;
  return l;
}

// nullopt for bytes that are no bitmap this program decodes in full. Qt's reader leaves pixels
// as the allocator gave them where the data ends early, where the pixel offset lies inside the
// palette or masks, and where run-length data skips pixels: the decoder of this program
// (platform/picture) reads only what this layout admits. Run-length data that go on beyond
// runLengthBound are none either; `tooLong`, when given, tells them.
inline std::optional<BitmapLayout> bitmapLayout(std::string_view b, bool* tooLong = nullptr) {
  if (tooLong) *tooLong = false;
  std::optional<BitmapLayout> l = bitmapParts(b);
  if (!l || !l->runLength()) return l;
  const BitmapHeader& h = l->header;
  const RunLengthEnd end =
      walkRunLength(b.substr(h.offset), h.bits, static_cast<std::uint64_t>(h.width), h.rows(),
                    [](std::uint64_t, std::uint64_t, std::uint32_t, const char*, bool) {});
  if (end == RunLengthEnd::Whole) return l;
  if (tooLong) *tooLong = end == RunLengthEnd::TooLong;
  return std::nullopt;
}

// Whether the bitmap is there in full, as its decoder reads it (see bitmapLayout).
inline bool bitmapComplete(std::string_view b) { return bitmapLayout(b).has_value(); }

}  // namespace platform::files
