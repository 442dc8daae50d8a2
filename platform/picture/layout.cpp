/*
 * Reads the first bytes of picture files to tell their format and size without decoding them:
 * signature checks for BMP, JPEG, PNG and GIF, and the first directory entry for icons and
 * cursors. PNG sides come from the IHDR chunk, big-endian and capped at 2^30. firstIconPicture
 * follows the first entry to its picture, a PNG or a bitmap, and when the bytes end too early it
 * reports how many it needs, unless the caller already holds the whole file.
 */
#include "platform/picture/layout.h"

#include <algorithm>

#include "platform/files/bmpheader.h"

namespace platform::picture {

namespace {

using files::bitmap_detail::le;

// A PNG file's numbers are big-endian.
std::uint32_t pngNumber(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  // Shifts each byte in from the right: bytes 00 00 01 00 give 256. The caller must hold at least
  // four bytes from `at`.
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The bitmap header of an icon's picture as its reader reads it, always in its 40-byte layout.
constexpr std::uint64_t kIconBitmapHeader = 40;

// The most a side of an icon's bitmap may have, as its reader decodes it.
constexpr std::int64_t kLargestIconSide = 256;

// Asks for n bytes only when more can still arrive; with the whole file given, the empty answer
// stands.
IconPictureAnswer needs(std::uint64_t n, bool whole) {
  if (whole) return {};
  return IconPictureAnswer{n, std::nullopt};
}

}  // namespace

bool startsAs(std::string_view head, std::string_view signature) {
  // True while head is a prefix of signature or begins with it: an empty or short head still
  // matches, so it is not refused before enough bytes are read.
  return head.substr(0, signature.size()) == signature.substr(0, head.size());
}

const char* pictureFormat(std::string_view b) {
  if (b.substr(0, 2) == "BM") return "bmp";
  if (b.substr(0, 2) == "\xFF\xD8") return "jpeg";
  if (b.substr(0, 8) == kPngSignature) return "png";
  if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return "gif";
  const std::optional<IconEntry> e = iconEntry(b);
  // An entry too short for a 40-byte bitmap header, or with a nonzero reserved byte, is neither
  // ico nor cur; an icon also needs at most one plane and at most 32 bits a pixel.
  if (e && e->reserved == 0 && e->length >= 40) {
    if (e->type == 1 && e->planes <= 1 && e->bitCount <= 32) return "ico";
    if (e->type == 2) return "cur";
  }
  return nullptr;
}

std::optional<QSize> pngSize(std::string_view head) {
  if (head.size() < 24 || head.substr(0, 8) != kPngSignature || head.substr(12, 4) != "IHDR")
    return std::nullopt;
  const std::uint32_t w = pngNumber(head, 16), h = pngNumber(head, 20);
  // Sides above 2^30 are capped so that they fit an int.
  return QSize(static_cast<int>(std::min<std::uint32_t>(w, 1u << 30)),
               static_cast<int>(std::min<std::uint32_t>(h, 1u << 30)));
}

std::optional<PngHeader> pngHeader(std::string_view head) {
  const std::optional<QSize> size = pngSize(head);
  if (!size || head.size() < kPngHeaderBytes) return std::nullopt;
  PngHeader h;
  h.size = *size;
  // A depth byte above 16 counts as 16.
  h.depth = std::min(static_cast<unsigned char>(head[24]), static_cast<unsigned char>(16));
  h.colourType = static_cast<unsigned char>(head[25]);
  h.interlaced = head[28] == 1;
  return h;
}

std::optional<IconEntry> iconEntry(std::string_view head) {
  // The directory's first two bytes must be zero, with type 1 or 2 after them; the first entry's
  // fields start at byte 6.
  if (head.size() < kIconDirectoryBytes || le(head, 0, 2) != 0) return std::nullopt;
  IconEntry e;
  e.type = le(head, 2, 2);
  if (e.type != 1 && e.type != 2) return std::nullopt;
  e.count = le(head, 4, 2);
  e.width = static_cast<unsigned char>(head[6]);
  e.height = static_cast<unsigned char>(head[7]);
  e.reserved = static_cast<unsigned char>(head[9]);
  e.planes = le(head, 10, 2);
  e.bitCount = le(head, 12, 2);
  e.length = le(head, 14, 4);
  e.offset = le(head, 18, 4);
  return e;
}

IconPictureAnswer firstIconPicture(std::string_view head, bool whole) {
  if (head.size() < kIconDirectoryBytes) return needs(kIconDirectoryBytes, whole);
  const std::optional<IconEntry> e = iconEntry(head);
  if (!e || e->count == 0) return {};
  IconPicture p;
  p.offset = e->offset;
  p.length = e->length;
  // An offset past the bytes read gives an empty view, which startsAs matches as a possible PNG,
  // so the signature's bytes are asked for first.
  const std::string_view picture =
      e->offset < head.size() ? head.substr(e->offset) : std::string_view();
  // Its reader tells a PNG file by its whole signature.
  if (startsAs(picture, kPngSignature)) {
    if (picture.size() < kPngSignature.size())
      return needs(e->offset + kPngSignature.size(), whole);
    // The reader is given the picture's stated length of it.
    if (e->length < kPngHeaderBytes) return {};
    if (picture.size() < kPngHeaderBytes) return needs(e->offset + kPngHeaderBytes, whole);
    const std::optional<PngHeader> h = pngHeader(picture);
    if (!h) return {};
    p.png = true;
    // 8 bytes a pixel for 16-bit depths, 4 for the rest.
    p.bytesPerPixel = h->depth > 8 ? 8 : 4;
    const auto holds = [](std::uint32_t stated, int side) {
      return stated == 0 || static_cast<std::uint32_t>(side) <= stated;
    };
    // The PNG's size is kept only when it fits the sides the entry states; 0 there accepts any
    // side.
    if (holds(e->width, h->size.width()) && holds(e->height, h->size.height())) p.size = h->size;
    return IconPictureAnswer{0, p};
  }
  if (picture.size() < kIconBitmapHeader) return needs(e->offset + kIconBitmapHeader, whole);
  // The bitmap header's height counts the mask's rows too.
  const std::int64_t ownWidth = static_cast<std::int32_t>(le(picture, 4, 4)),
                     ownHeight = static_cast<std::int32_t>(le(picture, 8, 4)) / 2;
  // An entry side of 0 takes the bitmap header's own side instead.
  const std::int64_t width = e->width ? e->width : ownWidth,
                     height = e->height ? e->height : ownHeight;
  if (width < 1 || height < 1 || width > kLargestIconSide || height > kLargestIconSide) return {};
  p.size = QSize(static_cast<int>(width), static_cast<int>(height));
  return IconPictureAnswer{0, p};
}

}  // namespace platform::picture
