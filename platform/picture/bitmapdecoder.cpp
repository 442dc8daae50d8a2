#include "platform/picture/bitmapdecoder.h"

#include <array>
#include <bit>

#include "platform/files/bmpheader.h"

namespace platform::picture {

namespace {

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
class Channel {
 public:
  explicit Channel(std::uint32_t mask)
      : mask_(mask),
        shift_(mask ? std::countr_zero(mask) : 0),
        width_(mask ? std::bit_width(mask >> shift_) : 0) {}
  std::uint32_t operator()(std::uint32_t pixel) const {
    if (width_ == 0) return 0;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    if (width_ >= 8) return v >> (width_ - 8);
    // Fewer bits repeat into the low ones, so that the largest value gives 255.
    std::uint32_t out = 0;
    for (int at = 8 - width_;; at -= width_) {
      out |= at >= 0 ? v << at : v >> -at;
      if (at <= 0) break;
    }
    return out;
  }

 private:
  std::uint32_t mask_;
  int shift_, width_;
};

std::uint32_t littleEndian(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

QImage decodeBitmap(std::string_view bytes, int maxSide, std::uint64_t maxBytes) {
  const std::optional<files::BitmapLayout> layout = files::bitmapLayout(bytes);
  if (!layout) return {};
  const files::BitmapHeader& h = layout->header;
  const std::uint64_t rows = h.rows();
  if (h.width > maxSide || rows > static_cast<std::uint64_t>(maxSide) ||
      static_cast<std::uint64_t>(h.width) * rows * 4 > maxBytes)
    return {};
  const int w = static_cast<int>(h.width), hgt = static_cast<int>(rows);
  QImage image(w, hgt, layout->alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());

  // Indices past the palette show black, as Qt shows them.
  std::array<QRgb, 256> palette;
  palette.fill(qRgb(0, 0, 0));
  for (std::uint32_t i = 0; i < layout->colours; ++i) {
    const unsigned char* e = data + layout->paletteAt + std::uint64_t{i} * layout->paletteEntry;
    palette[i] = qRgb(e[2], e[1], e[0]);
  }
  // The image row of a stored row: stored from the bottom up unless the height is negative.
  const auto line = [&](std::uint64_t stored) {
    return reinterpret_cast<QRgb*>(image.scanLine(h.height > 0 ? hgt - 1 - static_cast<int>(stored)
                                                               : static_cast<int>(stored)));
  };

  if (layout->runLength()) {
    image.fill(palette[0]);
    const bool eight = h.bits == 8;
    files::walkRunLength(
        bytes.substr(h.offset), h.bits, static_cast<std::uint64_t>(w), rows,
        [&](std::uint64_t row, std::uint64_t x, std::uint32_t n, const char* src, bool repeated) {
          QRgb* out = line(row) + x;
          const auto* s = reinterpret_cast<const unsigned char*>(src);
          for (std::uint32_t i = 0; i < n; ++i) {
            const unsigned char b = repeated ? s[0] : s[eight ? i : i / 2];
            const unsigned index = eight ? b : i % 2 ? b & 0x0f : b >> 4;
            out[i] = palette[index];
          }
        });
    return image;
  }

  const Channel red(layout->red), green(layout->green), blue(layout->blue), alpha(layout->alpha);
  const std::uint64_t stride = h.stride();
  for (std::uint64_t r = 0; r < rows; ++r) {
    const unsigned char* s = data + h.offset + r * stride;
    QRgb* out = line(r);
    switch (h.bits) {
      case 1:
        for (int x = 0; x < w; ++x) out[x] = palette[(s[x / 8] >> (7 - x % 8)) & 1];
        break;
      case 4:
        for (int x = 0; x < w; ++x) out[x] = palette[x % 2 ? s[x / 2] & 0x0f : s[x / 2] >> 4];
        break;
      case 8:
        for (int x = 0; x < w; ++x) out[x] = palette[s[x]];
        break;
      case 24:
        for (int x = 0; x < w; ++x, s += 3) out[x] = qRgb(s[2], s[1], s[0]);
        break;
      default: {
        const int n = h.bits == 16 ? 2 : 4;
        const bool plain = h.bits == 32 && layout->red == 0xff0000 && layout->green == 0xff00 &&
                           layout->blue == 0xff;
        for (int x = 0; x < w; ++x, s += n) {
          const std::uint32_t v = littleEndian(s, n);
          const std::uint32_t a = layout->alpha ? alpha(v) : 0xff;
          out[x] = plain ? (v & 0xffffff) | (a << 24) : qRgba(red(v), green(v), blue(v), a);
        }
      }
    }
  }
  return image;
}

}  // namespace platform::picture
