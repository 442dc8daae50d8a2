#include "platform/picture/gifdecoder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files/bmpheader.h"

namespace platform::picture {

// In a namespace of their own: the module's sources are compiled as one unit.
namespace gif {
namespace {

// What an index beyond the palette shows, as Qt's reader shows it: white, fully transparent.
constexpr QRgb kBeyondPalette = 0x00FFFFFF;

constexpr int kMaxCodes = 4096;

// A picture of no more pixels than any picture of the program may have (8192 x 8192, what a
// user may assign) costs at most what such a picture costs, whatever screen it lies on: tools that
// set a small screen on a picture leave it that. A larger one expands no more than 3 pixels for
// each one shown and a few more for the smallest screens: beyond, decoding would cost far more
// than an honest picture of the screen's pixels.
constexpr std::uint64_t kAnyPicturesPixels = std::uint64_t{8192} * 8192;
constexpr std::uint64_t kExpandedPerShown = 3;
constexpr std::uint64_t kFewPixels = 256;

// The clear codes read beyond the pixels expanded at most: a few.
constexpr std::uint64_t kFewClears = 256;

std::atomic<std::uint64_t> pixelsExpanded{0};

int word(std::string_view b, std::size_t at) {
  return static_cast<int>(files::bitmap_detail::le(b, at, 2));
}

std::size_t colourTableBytes(unsigned char flags) {
  return flags & 0x80 ? 3 * (std::size_t{2} << (flags & 7)) : 0;
}

// Sub-blocks from `at` up to their terminator: the position after it, 0 when the bytes end
// before.
std::size_t afterSubBlocks(std::string_view b, std::size_t at) {
  while (at < b.size()) {
    const std::size_t n = static_cast<unsigned char>(b[at]);
    at += 1 + n;
    if (n == 0) return at <= b.size() ? at : 0;
  }
  return 0;
}

// A GIF file's blocks up to its first picture.
struct Layout {
  int screenWidth = 0, screenHeight = 0;
  unsigned char screenFlags = 0;
  int background = 0;
  std::size_t globalTable = 13;  // where the global colour table lies, when screenFlags has one
  int transparent = -1;          // of the last control extension before the picture
  std::size_t descriptor = 0;    // where the picture's descriptor begins
  int left = 0, top = 0, width = 0, height = 0;
  unsigned char flags = 0;
  std::size_t data = 0;  // the picture's code size byte, its sub-blocks after it
  std::size_t end = 0;   // after its data's terminator; 0 when the bytes end before

  QSize imageSize() const {
    return QSize(screenWidth ? screenWidth : left + width,
                 screenHeight ? screenHeight : top + height);
  }
};

std::optional<Layout> layout(std::string_view b) {
  if (b.size() < 13 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a"))
    return std::nullopt;
  Layout g;
  g.screenWidth = word(b, 6);
  g.screenHeight = word(b, 8);
  g.screenFlags = static_cast<unsigned char>(b[10]);
  g.background = static_cast<unsigned char>(b[11]);
  std::size_t at = 13 + colourTableBytes(g.screenFlags);
  while (at != 0 && b.size() - std::min(at, b.size()) >= 2 && b[at] == '!') {
    const std::size_t blocks = at + 2;
    // A control extension: its first sub-block holds the transparent index and its flag.
    if (static_cast<unsigned char>(b[at + 1]) == 0xF9 && b.size() - blocks >= 5 &&
        static_cast<unsigned char>(b[blocks]) >= 4)
      g.transparent = b[blocks + 1] & 1 ? static_cast<unsigned char>(b[blocks + 4]) : -1;
    at = afterSubBlocks(b, blocks);
  }
  if (at == 0 || at >= b.size() || b[at] != ',' || b.size() - at < 10) return std::nullopt;
  g.descriptor = at;
  g.left = word(b, at + 1);
  g.top = word(b, at + 3);
  g.width = word(b, at + 5);
  g.height = word(b, at + 7);
  g.flags = static_cast<unsigned char>(b[at + 9]);
  g.data = at + 10 + colourTableBytes(g.flags);
  g.end = g.data < b.size() ? afterSubBlocks(b, g.data + 1) : 0;
  return g;
}

// The interlaced passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd
// from 1.
constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};

// Of the picture's first `n` rows, those of a pass.
int rowsOfPass(int pass, int n) {
  return n > kPassStart[pass] ? (n - kPassStart[pass] - 1) / kPassStep[pass] + 1 : 0;
}

// How many of the picture's rows come, in the order of its data, up to and with the last one that
// lands on an image of `image`'s size: decoding stops there. 0 when none does.
int rowsUpToTheLastShown(const Layout& g, QSize image) {
  if (g.width <= 0 || g.height <= 0 || g.left >= image.width() || g.top >= image.height()) return 0;
  const int shown = std::min(g.height, image.height() - g.top);  // its rows 0 to shown - 1
  if (!(g.flags & 0x40)) return shown;
  // All rows of the passes before the last one holding a shown row, and that pass's shown rows.
  int last = 3;
  while (rowsOfPass(last, shown) == 0) --last;
  int rows = rowsOfPass(last, shown);
  for (int pass = 0; pass < last; ++pass) rows += rowsOfPass(pass, g.height);
  return rows;
}

// The picture's pixels as they come, put on the image row by row (in the interlaced order
// where the picture is interlaced), clipped to the image, up to its last row that lands on it.
class Rows {
 public:
  Rows(QImage& image, const Layout& g, const std::vector<QRgb>& colours)
      : bits_(image.bits()),
        bytesPerLine_(image.bytesPerLine()),
        width_(image.width()),
        height_(image.height()),
        colours_(colours),
        left_(g.left),
        right_(g.left + g.width),
        top_(g.top),
        bottom_(g.top + g.height),
        interlaced_(g.flags & 0x40),
        dupRows_(g.transparent < 0),
        x_(g.left),
        y_(g.top),
        rowsLeft_(rowsUpToTheLastShown(g, image.size())) {}

  ~Rows() { pixelsExpanded += expanded_; }

  bool done() const { return rowsLeft_ == 0; }

  std::uint64_t expanded() const { return expanded_; }

  // Puts pixels of these indexes; false once the rows to show are whole.
  bool put(const std::uint8_t* first, const std::uint8_t* last) {
    expanded_ += static_cast<std::uint64_t>(last - first);
    for (const std::uint8_t* p = first; p != last; ++p) {
      if (y_ < height_ && x_ < width_) line(y_)[x_] = colours_[*p];
      if (++x_ == right_) {
        nextRow();
        if (done()) return false;
      }
    }
    return true;
  }

 private:
  QRgb* line(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_); }

  void nextRow() {
    x_ = left_;
    --rowsLeft_;
    if (!interlaced_) {
      ++y_;
      return;
    }
    // Until a later pass comes, a row also fills the rows below it that it stands for, when that
    // hides no transparency.
    static constexpr int kStandsFor[] = {7, 3, 1, 0};
    if (dupRows_ && y_ < height_) {
      const int from = std::min(left_, width_), to = std::min(right_, width_);
      const int last = std::min({y_ + kStandsFor[pass_], bottom_ - 1, height_ - 1});
      for (int r = y_ + 1; r <= last && to > from; ++r)
        std::memcpy(line(r) + from, line(y_) + from,
                    static_cast<std::size_t>(to - from) * sizeof(QRgb));
    }
    y_ += kPassStep[pass_];
    while (y_ >= bottom_ && pass_ < 3) y_ = top_ + kPassStart[++pass_];
  }

  uchar* const bits_;
  const qsizetype bytesPerLine_;
  const int width_, height_;
  const std::vector<QRgb>& colours_;
  const int left_, right_, top_, bottom_;
  const bool interlaced_, dupRows_;
  int x_, y_;
  int rowsLeft_;
  int pass_ = 0;
  std::uint64_t expanded_ = 0;
};

// The picture's LZW codes from its sub-blocks into `rows`, until its rows to show are whole, the
// end code, or the end of its data, also of bytes cut short inside a sub-block. Damaged codes end
// the decoding as the end of its data does. False for data that clear the table far more often
// than they give pixels: each clear code is read and gives none, and no encoder writes more than
// about one a pixel.
bool decodeCodes(std::string_view b, const Layout& g, Rows& rows) {
  const int minWidth = static_cast<unsigned char>(b[g.data]);
  if (minWidth < 1 || minWidth > 11) return true;
  const int clear = 1 << minWidth, endCode = clear + 1;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  std::array<std::uint8_t, kMaxCodes> stack{};
  for (int i = 0; i < clear && i < 256; ++i)
    suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  int next = clear + 2, width = minWidth + 1, old = -1;
  std::uint8_t firstPixel = 0;
  std::uint32_t bits = 0;
  int have = 0;
  std::uint64_t clears = 0;
  std::size_t at = g.data + 1;
  std::size_t blockEnd = at;
  while (!rows.done()) {
    while (have < width) {
      if (at == blockEnd) {
        if (at >= b.size() || b[at] == 0) return true;
        blockEnd = std::min(at + 1 + static_cast<unsigned char>(b[at]), b.size());
        ++at;
        if (at == blockEnd) return true;
      }
      bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at++])) << have;
      have += 8;
    }
    const int code = static_cast<int>(bits & ((1u << width) - 1));
    bits >>= width;
    have -= width;
    if (code == clear) {
      if (++clears > rows.expanded() + kFewClears) return false;
      next = clear + 2;
      width = minWidth + 1;
      old = -1;
      continue;
    }
    if (code == endCode) return true;
    // Literals above 255 (code sizes above 8) show as index 255.
    const auto literal = [](int c) { return static_cast<std::uint8_t>(std::min(c, 255)); };
    if (old < 0) {
      if (code > clear) return true;
      firstPixel = literal(code);
      old = code;
      if (!rows.put(&firstPixel, &firstPixel + 1)) return true;
      continue;
    }
    if (code > next) return true;
    std::size_t sp = stack.size();
    int c = code;
    if (code == next) {
      stack[--sp] = firstPixel;
      c = old;
    }
    while (c > endCode) {
      stack[--sp] = suffix[static_cast<std::size_t>(c)];
      c = prefix[static_cast<std::size_t>(c)];
    }
    firstPixel = literal(c);
    stack[--sp] = firstPixel;
    if (next < kMaxCodes) {
      prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(old);
      suffix[static_cast<std::size_t>(next)] = firstPixel;
      if (++next == 1 << width && width < 12) ++width;
    }
    old = code;
    if (!rows.put(stack.data() + sp, stack.data() + stack.size())) return true;
  }
  return true;
}

}  // namespace
// The most bytes of a picture's descriptor, palette and data that readGif takes: codes of at most
// 12 bits, each at least one pixel, with a byte of framing in 255, for the picture or the screen,
// the larger.
std::uint64_t dataBound(const Layout& g) {
  const QSize size = g.imageSize();
  const std::uint64_t shown = std::uint64_t(size.width()) * std::uint64_t(size.height()),
                      pictured = std::uint64_t(g.width) * std::uint64_t(g.height);
  return 2 * std::max(shown, pictured) + kSlackBytes;
}

}  // namespace gif

std::uint64_t gifPixelsExpanded() { return gif::pixelsExpanded; }

std::optional<QSize> gifSize(std::string_view head) {
  const std::optional<gif::Layout> g = gif::layout(head);
  if (!g) return std::nullopt;
  return g->imageSize();
}

std::optional<std::uint64_t> gifReadEnd(std::string_view head) {
  const std::optional<gif::Layout> g = gif::layout(head);
  if (!g) return std::nullopt;
  // A byte past the bound readGif puts on the picture's data: a file reaching it is refused.
  const std::uint64_t beyond = g->descriptor + gif::dataBound(*g) + 1;
  if (g->end) return std::min<std::uint64_t>(g->end, beyond);
  return head.size() >= beyond ? beyond : 0;
}

QImage readGif(std::string_view bytes, int maxSide, DecodeFailure* why) {
  tell(why, DecodeFailure::NotAPicture);
  const std::optional<gif::Layout> g = gif::layout(bytes);
  // A file cut short shows what its codes give: it needs a byte of them, as Qt's reader does.
  if (!g || (g->end == 0 && bytes.size() < g->data + 3)) return {};
  const QSize size = g->imageSize();
  const std::uint64_t shown = std::uint64_t(size.width()) * std::uint64_t(size.height());
  if (!sidesFit(size, maxSide) || shown * 4 > (std::uint64_t{kAllocationMb} << 20)) return {};
  // What is read is bounded as an early refusal (gif::dataBound). Decoding reads no further than
  // the picture's last row shown; the rest of its data, and the extension blocks before it
  // (comments, XMP and the like), are only skipped by their sub-blocks' lengths.
  const std::uint64_t data = (g->end ? g->end : bytes.size()) - g->descriptor;
  const std::uint64_t pictured = std::uint64_t(g->width) * std::uint64_t(g->height);
  // The rows up to the last one shown are expanded whole, their pixels beside the screen too: a
  // picture far larger than any picture and than its screen would cost far more than the screen's
  // pixels.
  const std::uint64_t expanded =
      std::uint64_t(gif::rowsUpToTheLastShown(*g, size)) * std::uint64_t(g->width);
  if (data > gif::dataBound(*g) || (pictured > gif::kAnyPicturesPixels &&
                                    expanded > gif::kExpandedPerShown * shown + gif::kFewPixels)) {
    tell(why, DecodeFailure::TooCostly);
    return {};
  }

  // The colours of all 256 indexes as Qt's reader gives them: those of the picture's palette
  // (its own, else the global one); beyond it white and transparent. Without any palette,
  // indexes up to the global table's stated size are black and transparent.
  const bool local = g->flags & 0x80;
  const unsigned char tableFlags = local ? g->flags : g->screenFlags;
  const std::size_t stated = std::size_t{2} << (tableFlags & 7);
  const bool hasTable = local || (g->screenFlags & 0x80);
  const std::size_t tableAt = local ? g->descriptor + 10 : g->globalTable;
  std::vector<QRgb> colours(256, gif::kBeyondPalette);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (!hasTable) {
      if (i <= stated) colours[i] = 0;
    } else if (i < stated) {
      const auto c = [&](std::size_t k) {
        return static_cast<unsigned char>(bytes[tableAt + 3 * i + k]);
      };
      colours[i] = qRgb(c(0), c(1), c(2));
    }
  }
  if (g->transparent >= 0) colours[static_cast<std::size_t>(g->transparent)] &= 0x00FFFFFF;

  QImage image(size, g->transparent >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  // Around a picture smaller than the screen: its transparent colour, else the background's
  // when the file has a global palette.
  std::uint32_t fill = 0;
  if (g->left || g->top || g->width < size.width() || g->height < size.height()) {
    if (g->transparent >= 0)
      fill = colours[static_cast<std::size_t>(g->transparent)];
    else if (g->screenFlags & 0x80)
      fill = colours[static_cast<std::size_t>(g->background)];
  }
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line, line + image.width(), fill);
  }
  if (g->width > 0 && g->height > 0) {
    gif::Rows rows(image, *g, colours);
    if (!gif::decodeCodes(bytes, *g, rows)) {
      tell(why, DecodeFailure::TooCostly);
      return {};
    }
  }
  tell(why, DecodeFailure::None);
  return image;
}

}  // namespace platform::picture
