#include "platform/picture/bitmapdecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "platform/files/bmpheader.h"

namespace platform::picture {

namespace {

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits: its bits, shifted down
// to at most 8, looked up. Fewer than 8 bits repeat into the low ones, so that the largest value
// gives 255; widening them bit by bit took up to eight steps a channel, for every pixel.
class Channel {
 public:
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    if (!mask) return;
    const int shift = std::countr_zero(mask), width = std::bit_width(mask >> shift);
    shift_ = width > 8 ? shift + width - 8 : shift;
    for (std::uint32_t v = 0; v < 256; ++v) {
      if (width >= 8) {
        widened_[v] = static_cast<std::uint8_t>(v);
        continue;
      }
      if (v >= (1u << width)) break;
      std::uint32_t out = 0;
      for (int at = 8 - width;; at -= width) {
        out |= at >= 0 ? v << at : v >> -at;
        if (at <= 0) break;
      }
      widened_[v] = static_cast<std::uint8_t>(out);
    }
  }
  std::uint32_t operator()(std::uint32_t pixel) const {
    return widened_[(pixel & mask_) >> shift_];
  }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  std::array<std::uint8_t, 256> widened_{};  // by the value shifted down (none: all 0)
};

std::uint32_t littleEndian(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

QImage decodeBitmap(std::string_view bytes, int maxSide, std::uint64_t maxBytes,
                    DecodeFailure* why) {
  tell(why, DecodeFailure::NotAPicture);
  const std::optional<files::BitmapLayout> layout = files::bitmapParts(bytes);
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
  const qsizetype perLine = image.bytesPerLine();
  uchar* const stored0 = image.bits() + (h.height > 0 ? (hgt - 1) * perLine : 0);
  const qsizetype step = h.height > 0 ? -perLine : perLine;
  const auto line = [stored0, step](std::uint64_t stored) {
    return reinterpret_cast<QRgb*>(stored0 + static_cast<qsizetype>(stored) * step);
  };

  if (layout->runLength()) {
    // One walk puts the runs and fills what the data skip with the palette's first colour as it
    // passes it (runs come in order and never overlap): the image is filled once. Data that are
    // not whole give no picture.
    const bool eight = h.bits == 8;
    std::uint64_t doneRow = 0, doneX = 0;  // the first pixel not yet given, in the walk's order
    const auto fillTo = [&](std::uint64_t row, std::uint64_t x) {
      for (; doneRow < row; ++doneRow, doneX = 0)
        std::fill(line(doneRow) + doneX, line(doneRow) + w, palette[0]);
      if (x > doneX) std::fill(line(row) + doneX, line(row) + x, palette[0]);
    };
    const files::RunLengthEnd end = files::walkRunLength(
        bytes.substr(h.offset), h.bits, static_cast<std::uint64_t>(w), rows,
        [&](std::uint64_t row, std::uint64_t x, std::uint32_t n, const char* src, bool repeated) {
          if (row != doneRow || x != doneX) fillTo(row, x);
          doneX = x + n;
          QRgb* out = line(row) + x;
          const auto* s = reinterpret_cast<const unsigned char*>(src);
          if (repeated && eight) {
            // Encoders write noise as runs of one pixel each.
            if (n == 1)
              *out = palette[s[0]];
            else
              std::fill_n(out, n, palette[s[0]]);
            return;
          }
          for (std::uint32_t i = 0; i < n; ++i) {
            const unsigned char b = repeated ? s[0] : s[eight ? i : i / 2];
            const unsigned index = eight ? b : i % 2 ? b & 0x0f : b >> 4;
            out[i] = palette[index];
          }
        });
    if (end != files::RunLengthEnd::Whole) {
      if (end == files::RunLengthEnd::TooLong) tell(why, DecodeFailure::TooCostly);
      return {};
    }
    fillTo(rows, 0);
    tell(why, DecodeFailure::None);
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
        const bool plain = h.bits == 32 && layout->red == 0xff0000 && layout->green == 0xff00 &&
                           layout->blue == 0xff;
        // Without an alpha mask every pixel is opaque: its channel gives 0, so 255 is added.
        const std::uint32_t opaque = layout->alpha ? 0 : 0xff;
        const auto pixels = [&]<int n>() {
          for (int x = 0; x < w; ++x, s += n) {
            const std::uint32_t v = littleEndian(s, n);
            const std::uint32_t a = alpha(v) | opaque;
            out[x] = plain ? (v & 0xffffff) | (a << 24) : qRgba(red(v), green(v), blue(v), a);
          }
        };
        if (h.bits == 16)
          pixels.template operator()<2>();
        else
          pixels.template operator()<4>();
      }
    }
  }
  tell(why, DecodeFailure::None);
  return image;
}

}  // namespace platform::picture
