#include "platform/picture/picture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/files/bmpheader.h"
#include "platform/files/openfile.h"
#include "platform/files/paths.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/picture/bitmapdecoder.h"
#include "platform/picture/gifdecoder.h"
#include "platform/picture/jpegdecoder.h"
#include "platform/picture/qtreaders.h"
#include "platform/picture/reach.h"

namespace platform::picture {

namespace {

enum class Kind { None, Bitmap, Icon, Jpeg };

std::atomic<std::uint64_t> bytesRead{0};

constexpr std::uint64_t kAllocationBytes = std::uint64_t{kAllocationMb} << 20;

Kind kindOf(std::string_view extension) {
  std::string e(extension);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (e == ".bmp") return Kind::Bitmap;
  if (e == ".ico") return Kind::Icon;
  if (e == ".jpg" || e == ".jpeg") return Kind::Jpeg;
  return Kind::None;
}

// A side as a QSize holds it; larger ones are refused by the side limit anyway.
int side(std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, 1 << 30)); }

std::uint64_t rgbBytes(QSize s) {
  return static_cast<std::uint64_t>(std::max(s.width(), 0)) *
         static_cast<std::uint64_t>(std::max(s.height(), 0)) * 4;
}

// The reduction kept of an image decoded at `decoded`, when it is larger than shown.
std::uint64_t keptBytes(QSize decoded, QSize shownAtMost) {
  if (!shownAtMost.isValid() || shownAtMost.isEmpty()) return 0;
  if (decoded.width() <= shownAtMost.width() && decoded.height() <= shownAtMost.height()) return 0;
  return rgbBytes(decoded.boundedTo(shownAtMost));
}

// The first bytes read of a file: its header and, for most files, all its reader reads. More are
// read in steps that at least double what is read: many small segments cost few reads.
constexpr std::uint64_t kFirstHead = 64 << 10;

// How far the reader of the kind the extension names reads `bytes` (the file's first bytes,
// `whole` when they are all of it).
ReachAnswer readerReach(std::string_view extension, std::string_view bytes, bool whole) {
  switch (kindOf(extension)) {
    case Kind::Bitmap:
      return bitmapReach(bytes, whole);
    case Kind::Icon:
      return iconReach(bytes, whole);
    case Kind::Jpeg:
      return jpegReach(bytes, whole);
    case Kind::None:
      break;
  }
  return {};
}

// Reads on as OpenFile::readUpTo does, counting the bytes read (fileBytesRead).
bool readUpTo(const files::OpenFile& file, std::string& bytes, std::uint64_t size) {
  const std::size_t before = bytes.size();
  const bool ok = file.readUpTo(bytes, size);
  bytesRead += bytes.size() - before;
  return ok;
}

// The picture kinds decoded from bytes, by the names Qt's readers know them.
enum class Format { None, Bitmap, Jpeg, Png, Gif, Icon };

Format formatNamed(std::string_view name) {
  std::string n(name);
  for (char& c : n)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (n == "bmp") return Format::Bitmap;
  if (n == "jpeg" || n == "jpg") return Format::Jpeg;
  if (n == "png") return Format::Png;
  if (n == "gif") return Format::Gif;
  if (n == "ico" || n == "cur") return Format::Icon;
  return Format::None;
}

}  // namespace

bool isPictureExtension(std::string_view extension) { return kindOf(extension) != Kind::None; }

QImage imageFromBytes(std::string_view bytes, const char* format, DecodeFailure* why) {
  if (why) *why = DecodeFailure::NotAPicture;
  if (!format) format = pictureFormat(bytes);
  constexpr int kAnySide = std::numeric_limits<int>::max();
  switch (format ? formatNamed(format) : Format::None) {
    case Format::None:
      if (why) *why = DecodeFailure::Unsupported;
      return {};
    case Format::Bitmap:
      return decodeBitmap(bytes, kAnySide, kAllocationBytes, why);
    case Format::Jpeg:
      return decodeJpeg(bytes, kAnySide, QSize(), nullptr, why);
    case Format::Png:
      return readPng(bytes, kAnySide, why);
    case Format::Gif:
      return readGif(bytes, kAnySide, why);
    case Format::Icon:
      return readIcon(bytes, kAnySide, why);
  }
  return {};
}

std::uint64_t fileBytesRead() { return bytesRead; }

LoadResult Picture::loadFromBytes(std::string_view bytes, std::string_view extension, int maxSide,
                                  QSize shownAtMost) {
  clear();
  QImage image;
  QSize size;
  switch (kindOf(extension)) {
    case Kind::None:
      return LoadResult::NotAPicture;
    case Kind::Bitmap:
      image = decodeBitmap(bytes, maxSide, kAllocationBytes);
      break;
    case Kind::Icon:
      image = readIcon(bytes, maxSide);
      break;
    case Kind::Jpeg:
      image = decodeJpeg(bytes, maxSide, shownAtMost, &size);
      break;
  }
  if (image.isNull()) return LoadResult::NotAPicture;
  size_ = size.isValid() && !size.isEmpty() ? size : image.size();
  if (shownAtMost.isValid() && !shownAtMost.isEmpty() &&
      (image.width() > shownAtMost.width() || image.height() > shownAtMost.height()))
    image = image.scaled(std::min(image.width(), shownAtMost.width()),
                         std::min(image.height(), shownAtMost.height()), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  image_ = std::move(image);
  return LoadResult::Loaded;
}

std::optional<Header> readHeader(std::string_view head, std::string_view extension,
                                 QSize shownAtMost) {
  Header h;
  switch (kindOf(extension)) {
    case Kind::None:
      return std::nullopt;
    case Kind::Bitmap: {
      const std::optional<files::BitmapHeader> i = files::readBitmapHeader(head);
      if (!i || i->width <= 0 || i->height == 0 || i->bits == 0 || i->bits > 32)
        return std::nullopt;
      h.size = QSize(side(i->width), side(static_cast<std::int64_t>(i->rows())));
      h.memory = rgbBytes(h.size) + keptBytes(h.size, shownAtMost);
      return h;
    }
    case Kind::Icon: {
      const std::optional<IconPicture> p = firstIconPicture(head, true).picture;
      if (!p || p->size.isEmpty()) return std::nullopt;
      h.size = p->size;
      h.memory = rgbBytes(h.size) / 4 * p->bytesPerPixel + keptBytes(h.size, shownAtMost);
      return h;
    }
    case Kind::Jpeg: {
      const JpegHeader j = readJpegHeader(head);
      if (j.size.isEmpty()) return std::nullopt;
      h.size = j.size;
      // Decoded at the reduced scale, beside the coefficients a file of many scans keeps.
      const int d = jpegScale(j.size, shownAtMost);
      const QSize decoded((j.size.width() + d - 1) / d, (j.size.height() + d - 1) / d);
      h.memory = rgbBytes(decoded) + keptBytes(decoded, shownAtMost) + j.coefficientBytes;
      return h;
    }
  }
  return std::nullopt;
}

LoadResult Picture::loadFromFile(std::string_view path, int maxSide, QSize shownAtMost,
                                 std::uint64_t memoryLimit) {
  clear();
  // As the original, the kind is chosen before the file is opened.
  const std::string extension = files::extensionOf(path);
  if (kindOf(extension) == Kind::None) return LoadResult::NotAPicture;
  // A pipe or device under a picture's name is no file to read.
  const files::OpenFile file(files::toNative(path));
  if (!file.isOpen()) return LoadResult::CannotOpen;
  const std::uint64_t size = file.size();
  // The headers first, and nothing more until they tell how far the reader reads: what follows
  // (megabytes after a JPEG file's end, an icon's other pictures) is not read.
  std::string bytes;
  ReachAnswer answer;
  for (std::uint64_t want = std::min(kFirstHead, size);;) {
    if (!readUpTo(file, bytes, want)) return LoadResult::CannotOpen;
    answer = readerReach(extension, bytes, bytes.size() < want || want == size);
    if (!answer.need) break;
    want = std::min(std::max<std::uint64_t>(answer.need, 2 * bytes.size()), size);
    // A header further in than the memory allows to read lies in a file larger than that.
    if (want > memoryLimit) return LoadResult::OverLimit;
  }
  const std::optional<Header> header = readHeader(bytes, extension, shownAtMost);
  if (!header || !sidesFit(header->size, maxSide)) return LoadResult::NotAPicture;
  // Bytes whose reach is not told for sure (a damaged entry of an icon, more data than the
  // pixels need) are read whole, as the reader is given them.
  const Reach* reach = answer.reach && !answer.reach->size.isEmpty() && !answer.reach->tooCostly
                           ? &*answer.reach
                           : nullptr;
  const bool cut = reach && reach->bytes < size;
  const std::uint64_t read = cut ? reach->bytes + reach->closing.size() : size;
  if (read > memoryLimit || header->memory > memoryLimit - read) return LoadResult::OverLimit;
  if (!readUpTo(file, bytes, cut ? reach->bytes : size)) return LoadResult::CannotOpen;
  if (cut) {
    // The reader may need an end of its own after what it reads.
    bytes.resize(std::min<std::uint64_t>(bytes.size(), reach->bytes));
    bytes.append(reach->closing);
  }
  return loadFromBytes(bytes, extension, maxSide, shownAtMost);
}

QImage Picture::stretched(int w, int h) const {
  if (w < 1 || h < 1) return {};
  return gdi::onWhite(image_, QSize(w, h));
}

}  // namespace platform::picture
