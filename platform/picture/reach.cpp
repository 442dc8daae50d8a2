#include "platform/picture/reach.h"

#include <algorithm>
#include <cstring>

#include "platform/files/bmpheader.h"
#include "platform/picture/decoding.h"
#include "platform/picture/gifdecoder.h"
#include "platform/picture/jpegdecoder.h"
#include "platform/picture/layout.h"
#include "platform/picture/qtreaders.h"

namespace platform::picture {

namespace {

constexpr std::uint64_t kBeyondAnyFile = std::uint64_t{1} << 60;
// An end chunk: no data, and its check value.
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);

// What a JPEG file may hold for each sample of its frame (width x height x components), all scans
// and whatever follows its end together: noise at the highest quality, each sample on its own,
// takes up to 1.6 bytes in any coding, with a restart marker after every block too.
constexpr std::uint64_t kJpegBytesPerSample = 4;

// What each of a PNG file's rows may take of its image data beside its bytes: a chunk of its own,
// a flush. The data themselves are taken up to twice the rows (deflate stores what it cannot
// compress at a few bytes a 64 KiB block).
constexpr std::uint64_t kPngRowFraming = 64;

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The head ends before what tells the reach: `n` bytes are needed, or for a whole file there is
// no picture.
ReachAnswer shortOf(std::uint64_t n, bool whole) {
  if (whole) return {};
  return ReachAnswer{n, std::nullopt};
}

ReachAnswer reached(Reach r) { return ReachAnswer{0, r}; }

Reach reachOf(const char* format, std::uint64_t bytes, QSize size, std::uint64_t beside = 0) {
  Reach r;
  r.format = format;
  r.bytes = bytes;
  r.size = size;
  r.beside = beside;
  return r;
}

int sideOf(std::uint64_t v) { return static_cast<int>(std::min<std::uint64_t>(v, 1u << 30)); }

}  // namespace

ReachAnswer bitmapReach(std::string_view head, bool whole) {
  constexpr std::uint64_t kLongestHeader = 54;
  if (!startsAs(head, "BM")) return {};
  const std::optional<files::BitmapHeader> h = files::readBitmapHeader(head);
  if (!h) return head.size() < kLongestHeader ? shortOf(kLongestHeader, whole) : ReachAnswer{};
  if (h->width <= 0 || h->height == 0) return {};
  Reach r = reachOf("bmp", files::bitmapFileBound(*h),
                    QSize(sideOf(static_cast<std::uint64_t>(h->width)), sideOf(h->rows())));
  // Run-length data stated longer than its reader walks go on beyond what the pixels need.
  r.tooCostly =
      (h->compression == 1 || h->compression == 2) &&
      h->imageSize > files::runLengthBound(static_cast<std::uint64_t>(h->width), h->rows());
  return reached(r);
}

ReachAnswer pngReach(std::string_view head, bool whole) {
  if (!startsAs(head, kPngSignature)) return {};
  if (head.size() < kPngHeaderBytes) return shortOf(kPngHeaderBytes, whole);
  const std::optional<QSize> size = pngSize(head);
  const std::optional<std::uint64_t> rows = pngImageRowBytes(head);
  if (!size) return {};
  Reach r = reachOf("png", 0, *size);
  // Sides of at most 2^30: the framing of every pass's rows stays within 2 per row and 8 more.
  const std::uint64_t framing = kPngRowFraming * (2 * std::uint64_t(size->height()) + 8);
  const std::uint64_t mostData =
      2 * std::min(rows.value_or(0) + framing, kBeyondAnyFile) + kSlackBytes;
  // Chunks walked by their lengths: those before the image data are skipped whatever they hold;
  // the image data end with the first chunk of another kind after them (the end chunk taken
  // along).
  std::optional<std::uint64_t> dataAt;
  for (std::uint64_t at = kPngSignature.size();;) {
    if (at > head.size() || head.size() - at < 8) {
      if (!whole) return shortOf(at + 8, whole);
      r.bytes = head.size();
      break;
    }
    const std::uint64_t length = bigEndian32(head, at);
    const std::string_view type = head.substr(at + 4, 4);
    if (type == "IDAT") {
      if (!dataAt) dataAt = at;
    } else if (type == "IEND") {
      r.bytes = at + 12;
      break;
    } else if (dataAt) {
      r.bytes = at;
      r.closing = kPngEnd;
      break;
    }
    at += 12 + length;
    if (dataAt && at > *dataAt + mostData) {
      r.bytes = at;
      break;
    }
  }
  if (dataAt && r.bytes > *dataAt + mostData) {
    r.bytes = *dataAt + mostData;
    r.closing = {};
    r.tooCostly = true;
  }
  return reached(r);
}

ReachAnswer jpegReach(std::string_view head, bool whole) {
  if (!startsAs(head, "\xFF\xD8")) return {};
  if (head.size() < 2) return shortOf(2, whole);
  const auto byte = [&head](std::uint64_t at) { return static_cast<unsigned char>(head[at]); };
  std::optional<std::uint64_t> frameAt;  // where the frame header's marker is
  std::uint64_t at = 2;
  for (;;) {
    // As libjpeg, other bytes before a marker are skipped, and so are its fill bytes.
    while (at < head.size() && byte(at) != 0xFF) ++at;
    while (at < head.size() && byte(at) == 0xFF) ++at;
    if (at + 3 > head.size()) return shortOf(at + 3, whole);
    const unsigned marker = byte(at);
    if (marker == 0 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      ++at;  // a stuffed zero, or a marker without a length
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9) return {};  // no picture before its first scan
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && !frameAt) frameAt = at - 1;
    // A length below its own two bytes skips nothing, as libjpeg reads it.
    const std::uint64_t length = std::uint64_t{byte(at + 1)} << 8 | byte(at + 2);
    at += 1 + std::max<std::uint64_t>(length, 2);
    if (marker == 0xDA) break;
  }
  // libjpeg reads the headers up to the first scan's, for the size and what decoding holds.
  if (at > head.size()) return shortOf(at, whole);
  if (!frameAt) return {};
  const JpegHeader h = readJpegHeader(head.substr(0, at));
  if (h.size.isEmpty() || h.components < 1) return {};
  // Sides of at most 65535 and 255 components: no product overflows.
  const std::uint64_t scans = *frameAt +
                              kJpegBytesPerSample * static_cast<std::uint64_t>(h.size.width()) *
                                  static_cast<std::uint64_t>(h.size.height()) *
                                  static_cast<std::uint64_t>(h.components) +
                              kSlackBytes;
  return reached(reachOf("jpeg", std::max(scans, at), h.size, h.coefficientBytes));
}

ReachAnswer gifReach(std::string_view head, bool whole) {
  constexpr std::uint64_t kSignature = 6;
  if (!startsAs(head, "GIF87a") && !startsAs(head, "GIF89a")) return {};
  if (head.size() < kSignature) return shortOf(kSignature, whole);
  std::optional<std::uint64_t> end = gifReadEnd(head);
  if (!end || *end == 0) {
    if (!whole) return shortOf(head.size() + 1, whole);
    if (!end) return {};
    end = head.size();
  }
  const std::optional<QSize> size = gifSize(head);
  return reached(reachOf("gif", *end, size.value_or(QSize())));
}

ReachAnswer iconReach(std::string_view head, bool whole) {
  if (head.size() < kIconDirectoryBytes) return shortOf(kIconDirectoryBytes, whole);
  const char* format = pictureFormat(head);
  if (!format || (std::strcmp(format, "ico") != 0 && std::strcmp(format, "cur") != 0)) return {};
  const IconPictureAnswer first = firstIconPicture(head, whole);
  if (first.need) return shortOf(first.need, whole);
  if (!first.picture) return {};
  const IconPicture& p = *first.picture;
  if (!p.png) {
    // Of at most 256 x 256 pixels at 32 bits and its mask, as the reader takes them.
    constexpr std::uint64_t kLargestBitmap = 256 * 256 * 4 + 256 * 256 / 8;
    return reached(
        reachOf(format, p.offset + files::kBitmapHeaderBytes + kLargestBitmap + files::kBitmapSlack,
                p.size));
  }
  // Its reader is given the picture's stated length of it.
  const std::string_view picture = head.substr(p.offset);
  const bool all = whole || picture.size() >= p.length;
  const ReachAnswer png = pngReach(picture.substr(0, p.length), all);
  if (png.need) return shortOf(p.offset + png.need, whole);
  if (!png.reach) return {};
  // An animated PNG's frames after its image data are not read: its end chunk closes them,
  // within the length the reader is given.
  Reach r = reachOf(format, p.offset + std::min(p.length, png.reach->bytes), p.size);
  if (png.reach->bytes < p.length) r.closing = png.reach->closing;
  r.tooCostly = png.reach->tooCostly;
  return reached(r);
}

ReachAnswer pictureReach(std::string_view head, bool whole) {
  // An icon is told by its directory's first entry.
  constexpr std::uint64_t kTold = 22;
  const char* format = pictureFormat(head);
  if (!format) return head.size() < kTold ? shortOf(kTold, whole) : ReachAnswer{};
  const std::string_view f(format);
  if (f == "bmp") return bitmapReach(head, whole);
  if (f == "png") return pngReach(head, whole);
  if (f == "jpeg") return jpegReach(head, whole);
  if (f == "gif") return gifReach(head, whole);
  return iconReach(head, whole);
}

}  // namespace platform::picture
